// Damaged and foreign files never read as a success with part of the
// network lost. For every text format a standard network is written, cut
// or changed byte by byte, and read back: the read either fails, with a
// located message and the caller's network as it was, or gives the network
// the file holds (when cut) or at least every node and arc (when a byte is
// changed, which may change a number). Text that is no network at all
// ("hello world", random bytes, an XML document) is refused by every
// reader, and a parent whose table would not fit in memory fails the read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/screen_info.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "support/child_process.h"
#include "support/equation_helpers.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/network_corpus.h"
#include "support/seed_count.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"

namespace reader_damage_test {

namespace {

using tarsk_test::LogText;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

int CountArcs(const VRK_network& net) {
  int arcs = 0;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) arcs += net.GetNode(h)->Parents().GetSize();
  return arcs;
}

// What differs between the two networks in their nodes, parents, outcomes
// and tables; empty when they are the same. Nodes are matched by identifier,
// or with byOrder (for a file that may have lost its names) the nodes of b in
// handle order to those of a parents first, as the writers order them; the
// names of nodes and outcomes are then not compared.
std::string Difference(VRK_network& a, const VRK_network& b, bool byOrder = false) {
  if (a.GetNumberOfNodes() != b.GetNumberOfNodes())
    return std::to_string(b.GetNumberOfNodes()) + " of " + std::to_string(a.GetNumberOfNodes()) + " nodes";
  std::vector<int> as, bs;
  const VRK_intArray& order = a.GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) as.push_back(order[i]);
  for (int h : as) bs.push_back(byOrder ? -1 : b.FindNode(a.GetNode(h)->GetId()));
  if (byOrder) {
    int i = 0;
    for (int h = b.GetFirstNode(); h >= 0; h = b.GetNextNode(h)) bs[i++] = h;
  }
  auto rank = [](const std::vector<int>& handles, int h) {
    for (size_t i = 0; i < handles.size(); i++)
      if (handles[i] == h) return static_cast<int>(i);
    return -1;
  };
  for (size_t n = 0; n < as.size(); n++) {
    const VRK_node* x = a.GetNode(as[n]);
    const std::string at = std::string(" of node ") + x->GetId();
    if (bs[n] < 0) return "node " + std::string(x->GetId()) + " missing";
    const VRK_node* y = b.GetNode(bs[n]);
    if (x->Parents().GetSize() != y->Parents().GetSize()) return "parents" + at;
    for (int p = 0; p < x->Parents().GetSize(); p++)
      if (rank(as, x->Parents()[p]) != rank(bs, y->Parents()[p])) return "parents" + at;
    const VRK_idArray* xs = x->GetDefinition()->GetOutcomeIds();
    const VRK_idArray* ys = y->GetDefinition()->GetOutcomeIds();
    if ((xs == nullptr) != (ys == nullptr) || (xs != nullptr && xs->GetSize() != ys->GetSize())) return "outcomes" + at;
    for (int i = 0; !byOrder && xs != nullptr && i < xs->GetSize(); i++)
      if (std::string((*xs)[i]) != (*ys)[i]) return "outcomes" + at;
    if (x->GetType() != y->GetType()) return "type" + at;
    if (x->GetType() == VRK_nodeDef::kEquation) {
      // An equation node has no table: its equation and bounds stand for it.
      const VRK_equation* xe = static_cast<const VRK_equation*>(x->GetDefinition());
      const VRK_equation* ye = static_cast<const VRK_equation*>(y->GetDefinition());
      double xl, xu, yl, yu, xnl, xnu, ynl, ynu;
      xe->GetBounds(xl, xu);
      ye->GetBounds(yl, yu);
      xe->GetNominalBounds(xnl, xnu);
      ye->GetNominalBounds(ynl, ynu);
      if (tarsk_test::EquationText(a, as[n]) != tarsk_test::EquationText(const_cast<VRK_network&>(b), bs[n]))
        return "equation" + at;
      if (xl != yl || xu != yu || xnl != ynl || xnu != ynu) return "bounds" + at;
      continue;
    }
    const VRK_matrix* xt = x->GetDefinition()->GetExpandedDefinition();
    const VRK_matrix* yt = y->GetDefinition()->GetExpandedDefinition();
    // A kind without a table (a decision) has nothing more to compare.
    if (xt == nullptr && yt == nullptr) continue;
    if (xt == nullptr || yt == nullptr || xt->GetSize() != yt->GetSize()) return "table size" + at;
    for (int i = 0; i < xt->GetSize(); i++)
      if (std::fabs((*xt)[i] - (*yt)[i]) > 1e-6) return "table" + at;
  }
  return "";
}

struct Written {
  std::string extension;
  std::string text;
  size_t firstNode;  // cuts start there
};

// asia in every text format the engine writes, and the KI file of the
// test data (the format is only read).
std::vector<Written> Files(VRK_network& asia) {
  std::vector<Written> out;
  for (const char* extension : {"dne", "dsc", "net", "vrk", "erg", "bif"}) {
    std::string path = TempFilePath(std::string("asia.") + extension);
    EXPECT_EQ(asia.WriteFile(path.c_str()), 0) << extension << LogText(asia);
    std::string text = ReadWholeFile(path);
    // A file cut right after the MSBN header is an empty network.
    size_t first = std::string(extension) == "dsc" ? text.find("node ") + 1 : 1;
    out.push_back({extension, text, first});
  }
  return out;
}

// The text of the file of the extension.
std::string TextOf(const std::vector<Written>& files, const std::string& extension) {
  for (const Written& file : files)
    if (file.extension == extension) return file.text;
  return std::string();
}

// The text with the first from replaced by to; from must stand in it.
std::string Replaced(std::string in, const std::string& from, const std::string& to) {
  size_t at = in.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? in : in.replace(at, from.size(), to);
}

// A failed read keeps the caller's network and says where it failed.
void ExpectRefused(VRK_network& net, const std::string& before, const std::string& what) {
  EXPECT_EQ(tarsk_test::WriteXvrk(net), before) << what;
  EXPECT_GT(net.GetLogger()->GetNumberOfErrors(), 0) << what;
}

VRK_network& Kept(VRK_network& net) {
  tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
  return net;
}

// Reads the damaged text, as a file of the extension, into a network that
// holds "kept": true when the read succeeds. A read that fails must leave
// that network as it was and say why.
bool Reads(const std::string& text, const std::string& extension, const std::string& what, VRK_network& net) {
  std::string path = WriteTempFile("damaged." + extension, text);
  Kept(net);
  const std::string before = tarsk_test::WriteXvrk(net);
  if (net.ReadFile(path.c_str()) == 0) return true;
  ExpectRefused(net, before, what);
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The text with two lines swapped: the first line equal to a after the line
// that holds aAfter, and the first line equal to b after the line that holds
// bAfter (after a's line when bAfter is empty).
std::string Swapped(const std::string& text, const std::string& a, const std::string& b, const std::string& aAfter = "",
                    const std::string& bAfter = "") {
  std::vector<std::string> lines = Lines(text);
  auto find = [&lines](size_t from, const std::string& after, const std::string& line) {
    if (!after.empty())
      while (from < lines.size() && lines[from].find(after) == std::string::npos) from++;
    while (from < lines.size() && lines[from] != line) from++;
    return from;
  };
  size_t i = find(0, aAfter, a);
  size_t j = find(i + 1, bAfter, b);
  EXPECT_LT(j, lines.size()) << a << " / " << b;
  if (j < lines.size()) std::swap(lines[i], lines[j]);
  return Joined(lines);
}

TEST(ReaderDamage, CutFilesFailOrReadWhole) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  for (const Written& file : Files(asia)) {
    int failed = 0;
    for (size_t cut = file.firstNode; cut + 1 < file.text.size(); cut += 5) {
      const std::string what = file.extension + " cut at " + std::to_string(cut);
      VRK_network net;
      if (!Reads(file.text.substr(0, cut), file.extension, what, net)) {
        failed++;
        continue;
      }
      // Only what holds no node, arc or table may be cut off. An Ergo file
      // has no end mark and its sections after the tables may be left out:
      // a cut between them, or inside the last name read, loses names that
      // no reader can miss.
      EXPECT_EQ(Difference(asia, net, file.extension == "erg"), "") << what << "\n" << LogText(net);
    }
    EXPECT_GT(failed, 0) << file.extension;
  }
}

// A line lost from the middle of a file: the read fails, or the line held
// nothing of the nodes, their outcomes, parents and tables. (In an Ergo
// file, whose entries are known by their place alone, a lost names line
// once made the labels read as names, and the read succeeded.) The Netica,
// Hugin and native text formats leave a node's states and table out as
// they please (the engine's default outcomes and a uniform table stand for
// them), so that a line holding only one of these cannot be missed: the
// node keeps its place and parents.
TEST(ReaderDamage, DeletedLinesFailOrReadWhole) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  for (const Written& file : Files(asia)) {
    const std::vector<std::string> lines = Lines(file.text);
    int failed = 0;
    for (size_t i = 0; i < lines.size(); i++) {
      std::vector<std::string> kept = lines;
      kept.erase(kept.begin() + static_cast<long>(i));
      const std::string what = file.extension + " without line " + std::to_string(i + 1) + ": " + lines[i];
      VRK_network net;
      if (!Reads(Joined(kept), file.extension, what, net)) {
        failed++;
        continue;
      }
      const std::string difference = Difference(asia, net);
      const bool optional = lines[i].find("states = (") != std::string::npos ||
                            lines[i].find("NAMESTATES = (") != std::string::npos ||
                            lines[i].find("data = (") != std::string::npos ||
                            lines[i].find("PROBABILITIES = (") != std::string::npos;
      if (optional && difference.rfind("outcomes of", 0) != 0 && difference.rfind("table of", 0) != 0) {
        EXPECT_EQ(difference, "") << what << "\n" << LogText(net);
      }
      if (!optional) {
        EXPECT_EQ(difference, "") << what << "\n" << LogText(net);
      }
      EXPECT_EQ(CountArcs(net), CountArcs(asia)) << what;
    }
    EXPECT_GT(failed, 0) << file.extension;
  }
}

// The same for both native formats and random networks of every node kind:
// a lost line fails the read, or held nothing of the nodes, their outcomes,
// parents and tables, or the node it held part of is named in a warning
// that it lacks a statement and keeps what a new node has there (the
// native text format lets a node's numbers default). What the file gives in
// one place and nothing else counts can go unseen: a decision's parents,
// and, in the native XML format, which gives each outcome a line of its
// own, an outcome of a decision or a truth table without children (no
// table counts a decision's outcomes, and a truth table's rows need not
// name every outcome).
TEST(ReaderDamage, DeletedLinesOfEveryNodeKindFailOrAreWarnedOf) {
  int lines = 0, failed = 0, warned = 0;
  for (int seed : tarsk_test::Seeds(2)) {
    VRK_network original;
    tarsk_test::BuildCorpusNetwork(original, static_cast<unsigned>(seed));
    for (const char* extension : {"vrk", "xvrk"}) {
      const std::string path = TempFilePath(std::string("corpus.") + extension);
      ASSERT_EQ(original.WriteFile(path.c_str()), 0) << LogText(original);
      const std::vector<std::string> all = Lines(ReadWholeFile(path));
      // The file read whole is what a damaged one is held against.
      VRK_network whole;
      ASSERT_EQ(whole.ReadFile(path.c_str()), 0) << LogText(whole);
      for (size_t i = 0; i < all.size(); i++) {
        std::vector<std::string> kept = all;
        kept.erase(kept.begin() + static_cast<long>(i));
        const std::string what = "seed " + std::to_string(seed) + ", " + extension + " without line " +
                                 std::to_string(i + 1) + ": " + all[i];
        lines++;
        VRK_network net;
        if (!Reads(Joined(kept), extension, what, net)) {
          failed++;
          continue;
        }
        const std::string difference = Difference(whole, net);
        if (difference.empty()) continue;
        const std::string node = difference.substr(difference.rfind(" of node ") + 9);
        const int h = whole.FindNode(node.c_str());
        const VRK_node* lost = h >= 0 ? whole.GetNode(h) : nullptr;
        if (lost != nullptr && difference.rfind("parents", 0) == 0 && lost->GetType() == VRK_nodeDef::kDecision)
          continue;
        if (lost != nullptr && difference.rfind("outcomes", 0) == 0 && lost->Children().GetSize() == 0 &&
            (lost->GetType() == VRK_nodeDef::kDecision || lost->GetType() == VRK_nodeDef::kTruthTable) &&
            std::string(extension) == "xvrk")
          continue;
        const bool said = LogText(net).find("WARNING: Node '" + node + "' has no") != std::string::npos;
        EXPECT_TRUE(said) << what << "\n" << difference << "\n" << LogText(net);
        warned += said ? 1 : 0;
      }
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(warned, 0);
  std::printf("[ lost lines ] %d lines, %d reads failed, %d warned of\n", lines, failed, warned);
}

TEST(ReaderDamage, ChangedBytesFailOrKeepEveryNodeAndArc) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  std::vector<Written> files = Files(asia);
  files.push_back({"dxp", ReadWholeFile(Data("formats/demo.dxp")), 0});
  const char replacements[] = {'x', '{', '}', '(', ')', ';', ',', '=', '"', ' ', '\x01', '\xff'};
  std::mt19937 rng(33u);
  for (const Written& file : files) {
    VRK_network original;
    std::string path = WriteTempFile("whole." + file.extension, file.text);
    ASSERT_EQ(original.ReadFile(path.c_str()), 0) << file.extension << LogText(original);
    for (int i = 0; i < 150; i++) {
      std::string text = file.text;
      size_t at = rng() % text.size();
      text[at] = replacements[rng() % sizeof replacements];
      const std::string what = file.extension + " byte " + std::to_string(at) + " -> " + text.substr(at, 1);
      VRK_network net;
      if (!Reads(text, file.extension, what, net)) continue;
      EXPECT_EQ(net.GetNumberOfNodes(), original.GetNumberOfNodes()) << what << "\n" << LogText(net);
      EXPECT_EQ(CountArcs(net), CountArcs(original)) << what << "\n" << LogText(net);
    }
  }
}

// Damage as it happens to files, each with the message that locates it.
TEST(ReaderDamage, ExamplesGiveTheirLocatedMessages) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  const std::vector<Written> files = Files(asia);
  auto text = [&files](const char* extension) { return TextOf(files, extension); };
  auto cutAfter = [](const std::string& in, const std::string& mark) { return in.substr(0, in.find(mark) + mark.size()); };
  const std::string xml = ReadWholeFile(Data("formats/dog.bifxml"));
  const struct {
    const char* what;
    const char* extension;
    std::string text;
    int status;
    const char* message;  // the last message
  } cases[] = {
      {"one byte of the first word", "dne", Replaced(text("dne"), "bnet", "bnxt"), -127,
       "(line 3) : ERROR: The file does not begin with a bnet block"},
      {"a cut inside a states list", "net", cutAfter(text("net"), "states = (\"yes\""), -128,
       "(line 10) : ERROR: The file ends inside a block; it is incomplete"},
      {"a cut inside a node", "dsc", cutAfter(text("dsc"), "node bronc\n{\n"), -128,
       "(line 48) : ERROR: The file ends inside a block; it is incomplete"},
      // Two lines swapped: the block of a node's display takes in the rest
      // of the node, which the reader would pass over.
      {"two lines swapped", "vrk", Replaced(text("vrk"), "    };\n   USER_PROPERTIES = \n", "   USER_PROPERTIES = \n    };\n"),
       -127, "(line 63) : ERROR: Node 'asia' could not be read whole; the file is damaged"},
      {"a table one number short", "erg", Replaced(text("erg"), "4\n0.05\t0.95", "4\n0.05"), -127,
       "(line 24) : ERROR: '0.5' : Expecting the table size"},
      {"an XML document", "dne", xml, -127, "(line 1) : ERROR: The file does not begin with a bnet block"},
      {"an XML document", "dsc", xml, -127,
       "(line 1) : ERROR: The file does not begin with a network header (\"belief network\")"},
      {"an XML document", "dxp", xml, -127, "(line 1) : ERROR: The file does not begin with \"diagnostic network\""},
      {"words", "net", "hello world\n", -127, "(line 1) : ERROR: The file does not begin with a net block"},
      // Two lines swapped: a node in the view of the node before it, and
      // that node's statements where the node stood.
      {"a node line and a view line swapped", "dne", Swapped(text("dne"), "node tub {", "\tvisual V1 {"), -127,
       "(line 21) : ERROR: Part of the network could not be read; the file is damaged"},
      {"the end of a node's view after the next node", "dne",
       Swapped(text("dne"), "\t\t};", "node smoke {", "node tub {"), -127,
       "(line 32) : ERROR: Node 'tub' could not be read whole; the file is damaged"},
      {"a node line and a brace swapped", "dsc", Swapped(text("dsc"), "node asia", "{", "", "probability (dysp"), -127,
       "(line 14) : ERROR: Part of the network could not be read; the file is damaged"},
      {"the end of the net block after the nodes", "net", Swapped(text("net"), "}", "potential (asia)"), -127,
       "(line 4) : ERROR: Part of the network could not be read; the file is damaged"},
      {"the node count and a parent count swapped", "erg", Swapped(text("erg"), "8", "0"), -2,
       "ERROR: The file has no sections"},
      {"the end of a network entry after the next entry", "dxp",
       Swapped(ReadWholeFile(Data("formats/demo.dxp")), "  }", "    FUNCTION : noisymax ;", "  standard \"Sore throat\" parent"),
       -127, "(line 34) : ERROR: Node 'Sore throat' could not be read whole; the file is damaged"},
      {"the end of the network before the variables", "bif", Swapped(text("bif"), std::string("\t\t<NAME>") + asia.Header().GetId() + "</NAME>", "\t</NETWORK>"),
       -103, "Element 'VARIABLE' stands inside 'BIF', where it is lost; the file is damaged"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.what) + " ." + c.extension;
    std::string path = WriteTempFile(std::string("example.") + c.extension, c.text);
    VRK_network net;
    Kept(net);
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status) << what << "\n" << LogText(net);
    EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find(c.message), std::string::npos)
        << what << "\n" << LogText(net) << "\n" << c.text;
    ExpectRefused(net, before, what);
  }
}

// Each kind of damage that once read without a word, in the readers it can
// reach: the read fails naming the line (a row's numbers that do not make
// whole rows, a row that runs into the next, a line of numbers lost), or
// passes over what costs the network nothing with a warning naming the line
// (a position that is not two numbers an int holds, a file cut before its
// centres). Lists that hold whole rows in another nesting read as the rows
// they hold.
TEST(ReaderDamage, EachKindOfDamageIsNamedWithItsLine) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  const std::vector<Written> files = Files(asia);
  auto text = [&files](const char* extension) { return TextOf(files, extension); };
  // "(line <n>) : " of the line that holds the mark in the text.
  auto lineOf = [](const std::string& in, const std::string& mark) {
    size_t at = in.find(mark);
    EXPECT_NE(at, std::string::npos) << mark;
    return "(line " + std::to_string(1 + std::count(in.begin(), in.begin() + static_cast<long>(at), '\n')) + ") : ";
  };
  const std::string dne = text("dne"), dsc = text("dsc"), erg = text("erg"), bif = text("bif");
  const std::string tubRows = "((0.05, 0.95),\n\t\t (0.01, 0.99))";
  const std::string tubCentre = "center = (146, 28);";
  const std::string tubPosition = "<PROPERTY>position = (146, 28)</PROPERTY>";
  // A node whose table is a list of rows, not nested by its two parents.
  const std::string eitherRows = "(((1, 0),\n\t\t (1, 0)),\n\t\t ((1, 0),\n\t\t (0, 1)))";
  // The first table of a file whose entries are 0 and 1: its line of numbers
  // lost, the next table's size and numbers would make it, and the size of
  // the node after it a 0, the mark of noisy parameters.
  const std::string ergo = "2\n3 2\n0\n1 1\n/* Probabilities */\n3\n0.2 0.3 0.5\n6\n1 0 0 1 0.5 0.5\n"
                           "/* Names */\nA B\n/* Labels */\na0 a1 a2\nb0 b1\n/* Centers */\n10 20\n30 40\n";
  const std::string labels = erg.substr(0, erg.find("/*\tCenters"));
  const std::string lost = Replaced(erg, "2\n0.01\t0.99\t\n", "2\n");
  const struct {
    const char* what;
    const char* extension;
    std::string text;
    int status;
    std::string message;
    // The node whose place the file gives badly: it stands where it stands
    // in the file without the place.
    std::string misplaced = "";
    std::string withoutPlace = "";
  } cases[] = {
      {"a number moved into the next row", "dne", Replaced(dne, tubRows, "((0.05),\n\t\t (0.95, 0.01, 0.99))"), -127,
       lineOf(dne, "probs = \n\t\t((0.05") +
           "Can't set probabilities for node [tub]: the lists of its table do not hold whole rows of 2 numbers"},
      {"a row split between two lists", "dne", Replaced(dne, tubRows, "((0.05, 0.95, 0.01), (0.99))"), -127,
       lineOf(dne, "probs = \n\t\t((0.05") +
           "Can't set probabilities for node [tub]: the lists of its table do not hold whole rows of 2 numbers"},
      {"a table as a list of rows", "dne", Replaced(dne, eitherRows, "((1, 0), (1, 0), (1, 0), (0, 1))"), 0, ""},
      {"a table as rows in lists of two", "dne", Replaced(dne, eitherRows, "((1, 0, 1, 0), ((1, 0), 0, 1))"), 0, ""},
      {"a centre of three numbers", "dne", Replaced(dne, tubCentre, "center = (1, 5, 74);"), 0,
       lineOf(dne, tubCentre) + "WARNING: Invalid node center: 3 numbers, where it takes 2; passed over", "tub",
       Replaced(dne, tubCentre, "")},
      {"a centre that is no number", "dne", Replaced(dne, tubCentre, "center = (NaN, 28);"), 0,
       lineOf(dne, tubCentre) + "WARNING: 'NaN' : Expecting a number; passed over", "tub", Replaced(dne, tubCentre, "")},
      {"a centre beyond the doubles", "dne", Replaced(dne, tubCentre, "center = (1e309, 28);"), 0,
       lineOf(dne, tubCentre) + "WARNING: 'inf' : Node center out of range -2147483648 to 2147483647; passed over",
       "tub", Replaced(dne, tubCentre, "")},
      {"a centre beyond the int range", "dne", Replaced(dne, tubCentre, "center = (3e9, 28);"), 0,
       lineOf(dne, tubCentre) +
           "WARNING: '3000000000' : Node center out of range -2147483648 to 2147483647; passed over",
       "tub", Replaced(dne, tubCentre, "")},
      {"a position that is no number", "bif", Replaced(bif, tubPosition, "<PROPERTY>position = (NaN, 28)</PROPERTY>"),
       0,
       lineOf(bif, tubPosition) + "WARNING: Variable 'tub' : its position '(NaN, 28)' holds nan, which is no number "
                                  "of the int range -2147483648 to 2147483647; passed over",
       "tub", Replaced(bif, tubPosition, "")},
      {"an infinite position", "bif", Replaced(bif, tubPosition, "<PROPERTY>position = (inf, 28)</PROPERTY>"), 0,
       lineOf(bif, tubPosition) + "WARNING: Variable 'tub' : its position '(inf, 28)' holds inf", "tub",
       Replaced(bif, tubPosition, "")},
      {"a position beyond the doubles", "bif", Replaced(bif, tubPosition, "<PROPERTY>position = (1e309, 28)</PROPERTY>"),
       0, lineOf(bif, tubPosition) + "WARNING: Variable 'tub' : its position '(1e309, 28)' holds inf", "tub",
       Replaced(bif, tubPosition, "")},
      {"a position beyond the int range", "bif",
       Replaced(bif, tubPosition, "<PROPERTY>position = (3e9, 28)</PROPERTY>"), 0,
       lineOf(bif, tubPosition) + "WARNING: Variable 'tub' : its position '(3e9, 28)' holds 3000000000", "tub",
       Replaced(bif, tubPosition, "")},
      {"a position of three numbers", "bif", Replaced(bif, tubPosition, "<PROPERTY>position = (1, 5, 74)</PROPERTY>"),
       0,
       lineOf(bif, tubPosition) +
           "WARNING: Variable 'tub' : its position '(1, 5, 74)' is not two numbers in parentheses, (x, y); passed over",
       "tub", Replaced(bif, tubPosition, "")},
      {"a number too many in a row", "dsc", Replaced(dsc, "(0) : 0.05, 0.95;", "(0) : 0.05, 0.95, 0.01;"), -127,
       lineOf(dsc, "(0) : 0.05, 0.95;") +
           "ERROR: The row's 3 numbers do not fit in the row (0) of node (\"tub\"), which holds 2"},
      {"a number moved into the next row", "dsc",
       Replaced(dsc, "(0) : 0.05, 0.95;\n    (1) : 0.01, 0.99;", "(0) : 0.05;\n    (1) : 0.95, 0.01, 0.99;"), -127,
       lineOf(dsc, "(1) : 0.01, 0.99;") +
           "ERROR: The row's 3 numbers do not fit in the row (1) of node (\"tub\"), which holds 2"},
      {"a row given twice", "dsc", Replaced(dsc, "(1) : 0.01, 0.99;", "(0) : 0.01, 0.99;"), -127,
       lineOf(dsc, "(1) : 0.01, 0.99;") +
           "ERROR: The row gives number 1 of the table of node (\"tub\"), which an earlier row gave"},
      {"the first line of numbers lost", "erg", lost, -127,
       lineOf(lost, "0.05\t0.95\t0.01") + "ERROR: '0.95' : The table of node (\"Node1\") does not begin a line"},
      {"a line of numbers lost where a size of 0 follows", "erg", Replaced(ergo, "0.2 0.3 0.5\n", ""), -127,
       "(line 8) : ERROR: '0' : The table of node (\"Node1\") does not begin a line"},
      {"a number too many before a table", "erg", Replaced(erg, "0.01\t0.99\t", "0.01\t0.99\t4\t"), -127,
       lineOf(erg, "0.01\t0.99\t") + "ERROR: '4' : The table of node (\"Node1\") does not begin a line"},
      {"a cut inside the last line of labels", "erg", labels.substr(0, labels.rfind("no")) + "n", 0,
       lineOf(labels, "yes\tno\t\n\n\n\n") +
           "WARNING: The file has no Centers section (a file cut short has none); the places of its nodes asia "
           "to dysp stay as they were made"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.what) + " ." + c.extension;
    VRK_network net;
    Kept(net);
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(net.ReadFile(WriteTempFile(std::string("kind.") + c.extension, c.text).c_str()), c.status)
        << what << "\n" << LogText(net);
    if (!c.message.empty()) {
      EXPECT_NE(LogText(net).find(c.message), std::string::npos) << what << "\n" << LogText(net);
    }
    if (c.status != 0) {
      ExpectRefused(net, before, what);
      continue;
    }
    // Only the node's place may differ; the rest is asia's, but for the
    // label cut short.
    if (c.extension != std::string("erg")) {
      EXPECT_EQ(Difference(asia, net), "") << what;
    }
    if (c.message.empty()) {
      EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << what << "\n" << LogText(net);
    }
    if (c.misplaced.empty()) continue;
    VRK_network placeless;
    ASSERT_EQ(placeless.ReadFile(WriteTempFile("placeless." + std::string(c.extension), c.withoutPlace).c_str()), 0)
        << what << "\n" << LogText(placeless);
    const VRK_screenInfo& got = net.GetNode(net.FindNode(c.misplaced.c_str()))->Header().GetScreenInfo();
    const VRK_screenInfo& want = placeless.GetNode(placeless.FindNode(c.misplaced.c_str()))->Header().GetScreenInfo();
    EXPECT_EQ(std::make_pair(got.centerX, got.centerY), std::make_pair(want.centerX, want.centerY)) << what;
    EXPECT_EQ(got.barchartActive, want.barchartActive) << what;
  }
}

// Two lines swapped put a node inside another block, a node's statements
// outside its block, or a block's end after the next node; the skips that
// pass over what the reader does not know would lose the node or part of
// it. Every pair of lines of a small network in every text format of the
// other tools (the native text format has its own tests), and of a KI
// file: the read fails, or it gives every node and arc.
TEST(ReaderDamage, SwappedLinesFailOrKeepEveryNodeAndArc) {
  VRK_network source;
  int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.25, 0.75});
  int b = tarsk_test::AddCpt(source, "b", 3, {}, {0.5, 0.25, 0.25});
  tarsk_test::AddCpt(source, "c", 2, {a, b}, {0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6, 0.5, 0.5, 0.6, 0.4});
  for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h)) {
    source.GetNode(h)->Header().GetUserProperties().AddProperty("note", "x");
    source.GetNode(h)->Header().GetScreenInfo().centerX = 40 * h;
  }
  std::vector<Written> files;
  for (const char* extension : {"dne", "dsc", "net", "erg", "bif"}) {
    std::string path = TempFilePath(std::string("small.") + extension);
    ASSERT_EQ(source.WriteFile(path.c_str()), 0) << extension << LogText(source);
    files.push_back({extension, ReadWholeFile(path), 0});
  }
  files.push_back({"dxp", ReadWholeFile(Data("formats/demo.dxp")), 0});
  for (const Written& file : files) {
    VRK_network original;
    ASSERT_EQ(original.ReadFile(WriteTempFile("whole." + file.extension, file.text).c_str()), 0) << file.extension;
    const std::vector<std::string> lines = Lines(file.text);
    int refused = 0;
    for (size_t i = 0; i < lines.size(); i++) {
      for (size_t j = i + 1; j < lines.size(); j++) {
        if (lines[i] == lines[j]) continue;
        std::vector<std::string> swapped = lines;
        std::swap(swapped[i], swapped[j]);
        const std::string what = file.extension + " lines " + std::to_string(i + 1) + " and " + std::to_string(j + 1);
        VRK_network net;
        if (!Reads(Joined(swapped), file.extension, what, net)) {
          refused++;
          continue;
        }
        ASSERT_EQ(net.GetNumberOfNodes(), original.GetNumberOfNodes()) << what << "\n" << LogText(net);
        ASSERT_EQ(CountArcs(net), CountArcs(original)) << what << "\n" << LogText(net);
      }
    }
    EXPECT_GT(refused, 0) << file.extension;
  }
}

// Native text files whose braces moved: a block that does not close where
// it should swallows what follows it, a node or a statement of a node, which
// its statement loop would pass over as unknown. Each is damage, located at
// the statement that strayed.
TEST(ReaderDamage, StatementsOutsideTheirBlocksInTextFiles) {
  const std::string a = " node a\n  {\n   TYPE = CPT;\n";
  const std::string aTable = "   DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.4, 0.6); };\n";
  const std::string b =
      " node b\n  {\n   TYPE = CPT;\n   PARENTS = (a);\n"
      "   DEFINITION = { NAMESTATES = (t0, t1); PROBABILITIES = (0.9, 0.1, 0.2, 0.8); };\n  };\n";
  auto net = [](const std::string& body) { return "net N\n{\n" + body + "};\n"; };
  const struct {
    const char* what;
    std::string text;
    const char* stray;    // the message at the stray statement
    const char* verdict;  // the last message
  } cases[] = {
      {"the brace that closes a node's documentation moved into the next node",
       net(a + "   DOCUMENTATION =\n    {\n     \"ref\" = \"a.html\";\n" + aTable + "  };\n" +
           " node b\n  {\n   TYPE = CPT;\n    };\n   PARENTS = (a);\n"
           "   DEFINITION = { NAMESTATES = (t0, t1); PROBABILITIES = (0.9, 0.1, 0.2, 0.8); };\n  };\n"),
       "(line 9) : ERROR: 'DEFINITION' : A statement of a node outside its block",
       "(line 9) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"two lines swapped put a node inside another",
       net(a + aTable + " node b\n  };\n  {\n   TYPE = CPT;\n   PARENTS = (a);\n  };\n"),
       "(line 7) : ERROR: 'node' : A node statement inside a block that holds no nodes",
       "(line 7) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a header that does not close before the node's parents",
       net(a + "   HEADER =\n    {\n     ID = a;\n   PARENTS = ();\n" + aTable + "    };\n  };\n" + b),
       "(line 9) : ERROR: 'PARENTS' : A statement of a node outside its block",
       "(line 9) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a table in the diagnosis block",
       net(a + "   DEFINITION = { NAMESTATES = (s0, s1); };\n   EXTRA_DEFINITION =\n    {\n"
               "     DIAGNOSIS_TYPE = AUXILIARY;\n     PROBABILITIES = (0.4, 0.6);\n    };\n  };\n"),
       "(line 10) : ERROR: 'PROBABILITIES' : A statement of a node outside its block",
       "(line 10) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      // The net's block statement takes in the next node, which the skip
      // over the broken statement would pass.
      {"a block's first line moved before a node", net(a + aTable + "  };\n USER_PROPERTIES =\n" + b),
       "(line 9) : ERROR: 'node' : '{' expected", "(line 10) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"a cost that is no number",
       net(a + aTable + "  };\n OBSERVATION_COST =\n  {\n   node a { PARENTS = (); COSTS = (infinite); };\n  };\n"),
       "(line 10) : ERROR: 'infinite' : ')' expected",
       "(line 10) : ERROR: Node 'a' could not be read whole; the file is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = WriteTempFile("stray.vrk", c.text);
    VRK_network net;
    Kept(net);
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(net.ReadFile(path.c_str()), -127) << LogText(net);
    EXPECT_NE(LogText(net).find(c.stray), std::string::npos) << LogText(net);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()), c.verdict) << LogText(net);
    ExpectRefused(net, before, c.what);
  }
}

// Every line that opens or closes a block of asia's native text file, or
// begins a node, moved down by one to 31 lines: the read fails, or every
// node and arc is there. (A brace moved past the next node swallowed it.)
TEST(ReaderDamage, MovedBlockLinesFailOrKeepEveryNodeAndArc) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  std::string text;
  for (const Written& file : Files(asia))
    if (file.extension == "vrk") text = file.text;
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  int moved = 0, failed = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& line = lines[i];
    const bool block = line.find('{') != std::string::npos || line.find('}') != std::string::npos ||
                       line.find(" = ") == line.size() - 3 || line.compare(0, 6, " node ") == 0;
    if (!block) continue;
    for (size_t d : {1, 2, 3, 7, 15, 31}) {
      if (i + d >= lines.size()) break;
      std::vector<std::string> changed = lines;
      changed.erase(changed.begin() + static_cast<long>(i));
      changed.insert(changed.begin() + static_cast<long>(i + d), line);
      std::string damaged;
      for (const std::string& l : changed) damaged += l + "\n";
      if (damaged == text) continue;
      moved++;
      VRK_network net;
      if (net.ReadFile(WriteTempFile("moved.vrk", damaged).c_str()) != 0) {
        failed++;
        continue;
      }
      const std::string what = "line " + std::to_string(i + 1) + " moved by " + std::to_string(d);
      ASSERT_EQ(net.GetNumberOfNodes(), asia.GetNumberOfNodes()) << what << "\n" << LogText(net);
      for (int h = asia.GetFirstNode(); h >= 0; h = asia.GetNextNode(h)) {
        const int k = net.FindNode(asia.GetNode(h)->GetId());
        ASSERT_GE(k, 0) << what;
        ASSERT_EQ(net.GetNode(k)->Parents().GetSize(), asia.GetNode(h)->Parents().GetSize())
            << what << " " << asia.GetNode(h)->GetId() << "\n" << LogText(net);
      }
    }
  }
  EXPECT_GT(moved, 1000) << failed;
  EXPECT_GT(failed, moved / 2) << moved;
}

// What writers of the native text format have always put for NaN and the
// infinities (printf's words) reads back as those values: an infinite cost
// came back as 0 with success.
TEST(ReaderDamage, TheWordsOfNaNAndInfinityReadBack) {
  const std::string text =
      "net N\n{\n"
      " node a { TYPE = CPT; DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.4, 0.6); }; };\n"
      " node u { TYPE = TABLE; PARENTS = (a); DEFINITION = { UTILITIES = (nan, -nan); }; };\n"
      " OBSERVATION_COST = {\n"
      "  node a { PARENTS = (); COSTS = (inf); };\n"
      "  node u { PARENTS = (); COSTS = (-inf); };\n"
      " };\n};\n";
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("words.vrk", text).c_str()), 0) << LogText(net);
  std::vector<double> utilities = tarsk_test::TableOf(net, net.FindNode("u"));
  ASSERT_EQ(utilities.size(), 2u);
  EXPECT_TRUE(std::isnan(utilities[0]) && std::isnan(utilities[1]));
  EXPECT_EQ(net.GetNode(net.FindNode("a"))->GetCost().GetItem(0), HUGE_VAL);
  EXPECT_EQ(net.GetNode(net.FindNode("u"))->GetCost().GetItem(0), -HUGE_VAL);
}

// Text that holds no network, read under every extension.
TEST(ReaderDamage, ForeignTextIsRefusedByEveryReader) {
  std::mt19937 rng(7u);
  std::string noise;
  for (int i = 0; i < 400; i++) noise += static_cast<char>(rng() % 256);
  const std::string xml = ReadWholeFile(Data("formats/dog.bifxml"));
  ASSERT_FALSE(xml.empty());
  struct Input {
    const char* what;
    std::string text;
  };
  const std::vector<Input> inputs = {
      {"words", "hello world\n"},
      {"random bytes", noise},
      {"an XML document", xml},
      {"only a comment", "// nothing here\n"},
  };
  for (const char* extension : {"dne", "dsc", "net", "vrk", "erg", "dxp", "bif"}) {
    for (const Input& input : inputs) {
      // An XML document is what the XMLBIF reader reads.
      if (std::string(extension) == "bif" && std::string(input.what) == "an XML document") continue;
      const std::string what = std::string(input.what) + " as ." + extension;
      std::string path = WriteTempFile(std::string("foreign.") + extension, input.text);
      VRK_network net;
      Kept(net);
      const std::string before = tarsk_test::WriteXvrk(net);
      EXPECT_LT(net.ReadFile(path.c_str()), 0) << what;
      ExpectRefused(net, before, what);
    }
  }
}

// Three parents of 1,300 outcomes give a table of 1300^3 * 2 = 4,394,000,000
// entries (35.2 GB), more than a table may hold on any machine, and more
// numbers than a file of some 30 KB can give: the read fails before any of
// the three arcs builds a table.
TEST(ReaderDamage, AParentTableBeyondMemoryFailsTheRead) {
  const int kStates = 1300;
  std::string names, quoted, probabilities;
  for (int s = 0; s < kStates; s++) {
    names += (s ? ", s" : "s") + std::to_string(s);
    quoted += " \"s" + std::to_string(s) + "\"";
    probabilities += s ? ", 0" : "1";
  }
  std::string dne = "bnet N {\n", net = "net { }\n", netPotentials, dsc = "belief network \"n\"\n", dscObjects;
  for (int p = 0; p < 3; p++) {
    std::string id = "P" + std::to_string(p);
    dne += "node " + id + " { states = (" + names + "); parents = (); probs = (" + probabilities + "); };\n";
    net += "node " + id + " { states = (" + quoted + "); }\n";
    netPotentials += "potential (" + id + ") { }\n";
    dsc += "node " + id + " { type : discrete [ " + std::to_string(kStates) + " ] = {" + quoted + " }; }\n";
    dscObjects += "probability ( " + id + " ) {\n " + probabilities + ";\n}\n";
  }
  dne += "node C { states = (a, b); parents = (P0, P1, P2); };\n};\n";
  net += "node C { states = (\"a\" \"b\"); }\n" + netPotentials + "potential (C | P0 P1 P2) { }\n";
  dsc += "node C { type : discrete [ 2 ] = { \"a\" \"b\" }; }\n" + dscObjects + "probability ( C | P0 P1 P2 ) {\n}\n";
  const struct {
    const char* file;
    std::string text;
    const char* message;
  } cases[] = {
      {"big.dne", dne, "ERROR: Node (\"C\") with 3 parents would have a table of 4394000000 entries (35.2 GB)"},
      {"big.net", net, "ERROR: Node (\"C\") with 3 parents would have a table of 4394000000 entries (35.2 GB)"},
      {"big.dsc", dsc, "ERROR: Node (\"C\") with 3 parents would have a table of 4394000000 entries (35.2 GB)"},
  };
  for (const auto& c : cases) {
    std::string path = WriteTempFile(c.file, c.text);
    // The read builds tables of millions of items: it runs in a child, so
    // that the memory it used does not stay with this process.
    tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
      VRK_network net;
      Kept(net);
      const std::string before = tarsk_test::WriteXvrk(net);
      if (net.ReadFile(path.c_str()) != -127) return 2;
      if (tarsk_test::WriteXvrk(net) != before) return 3;
      const std::string log = LogText(net);
      if (log.find(c.message) == std::string::npos) return 4;
      if (log.find("ERROR: Node 'C' could not be read whole; the file is damaged") == std::string::npos) return 6;
      if (net.GetNumberOfNodes() != 1) return 7;
      return 0;
    });
    ASSERT_TRUE(child.exited) << c.file << " signal " << child.signal;
    EXPECT_EQ(child.status, 0) << c.file;
  }
}

// A word put before the keyword of a node's states ("x states = ...", or a
// character that is no word) left the statement unreadable: passed over, the
// node kept the two outcomes it was made with and the file read as a
// success. Every text reader refuses the node, naming it and the line.
TEST(ReaderDamage, AStatesStatementBehindAStrayWordFailsTheRead) {
  const struct {
    const char* extension;
    const char* text;  // %s: what stands before the keyword, on line 2
  } formats[] = {
      {"net", "net { }\nnode A { label = \"A\"; %s states = (\"low\" \"high\"); }\n"
              "potential (A) { data = (0.2 0.8); }\n"},
      {"dne", "bnet N {\nnode A { kind = NATURE; discrete = TRUE; %s states = (low, high); parents = ();\n"
              "probs = (0.2, 0.8); };\n};\n"},
      {"dsc", "belief network \"n\"\nnode A { %s type : discrete [ 2 ] = { \"low\", \"high\" }; }\n"
              "probability ( A ) {\n 0.2, 0.8;\n}\n"},
      {"vrk", "net N\n{ node A { TYPE = CPT; PARENTS = (); DEFINITION = { %s NAMESTATES = (low, high); "
              "PROBABILITIES = (0.2, 0.8); }; };\n};\n"},
  };
  for (const auto& format : formats) {
    for (const char* stray : {"x", "$", "(", "#", "@"}) {
      char text[512];
      std::snprintf(text, sizeof text, format.text, stray);
      const std::string what = std::string(format.extension) + " with '" + stray + "'";
      VRK_network net;
      Kept(net);
      const std::string before = tarsk_test::WriteXvrk(net);
      const std::string path = WriteTempFile(std::string("stray.") + format.extension, text);
      EXPECT_EQ(net.ReadFile(path.c_str()), -127) << what << "\n" << LogText(net);
      EXPECT_EQ(tarsk_test::WriteXvrk(net), before) << what;
      EXPECT_NE(LogText(net).find("(line 2) : ERROR: Node 'A' could not be read whole"), std::string::npos)
          << what << "\n" << LogText(net);
    }
  }
}

// A native text file in which one identifier holds a character no identifier
// takes ("dy#sp" for dysp in asia) logged two errors and read as a success,
// with a node "dy" and the arc from dysp's parents lost. It fails with the
// first error's code and leaves the network as it was.
TEST(ReaderDamage, ANativeTextReadThatLogsAnErrorFails) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  const std::string path = TempFilePath("asia_damaged.vrk");
  ASSERT_EQ(asia.WriteFile(path.c_str()), 0) << LogText(asia);
  std::string text = ReadWholeFile(path);
  const size_t at = text.find("ID = dysp;");
  ASSERT_NE(at, std::string::npos);
  for (const char* damaged : {"ID = dy#sp;", "ID = dy sp;", "ID = dysp x;"}) {
    std::string changed = text;
    changed.replace(at, std::string("ID = dysp;").size(), damaged);
    VRK_network net;
    Kept(net);
    const std::string before = tarsk_test::WriteXvrk(net);
    const int status = net.ReadFile(WriteTempFile("asia_damaged.vrk", changed).c_str());
    EXPECT_LT(status, 0) << damaged;
    EXPECT_EQ(status, net.GetLogger()->GetError(0)) << damaged << "\n" << LogText(net);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before) << damaged;
  }
}

// A file of a few kilobytes that gives one node 64 binary parents would make
// a table of 2^65 entries. The readers added the arcs one by one, building
// the node's table anew at each, until memory ran out (11 s and 0.8 GB for
// the Hugin file). The table the parents make is held against the file
// first: the read fails at once, naming the node and its table, and leaves
// the network as it was. (The time is in bench/hostile_parent_lists.cpp.)
TEST(ReaderDamage, ParentsWhoseTableTheFileCannotGiveFailAtOnce) {
  const struct {
    const char* extension;
    const char* one;        // the text naming P0 as C's only parent
    const char* separator;  // between the names; null: the text once per parent
  } formats[] = {
      {"net", "potential (C | P0)", " "},   {"dsc", "probability (C | P0)", " "},
      {"dne", "parents = (P0);", ", "},      {"vrk", "PARENTS = (P0);", ", "},
      {"bif", "<GIVEN>P0</GIVEN>", nullptr},
  };
  VRK_network source;
  for (int i = 0; i < 64; i++) tarsk_test::AddCpt(source, ("P" + std::to_string(i)).c_str(), 2, {}, {0.5, 0.5});
  tarsk_test::AddCpt(source, "C", 2, {source.FindNode("P0")}, {0.5, 0.5, 0.5, 0.5});
  for (const auto& format : formats) {
    SCOPED_TRACE(format.extension);
    const std::string path = TempFilePath(std::string("hostile.") + format.extension);
    ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
    std::string text = ReadWholeFile(path);
    const std::string one = format.one;
    const size_t at = text.find(one);
    ASSERT_NE(at, std::string::npos) << text;
    std::string list;
    for (int i = 0; i < 64; i++) {
      std::string name = "P" + std::to_string(i);
      if (format.separator == nullptr) {
        list += std::string(one).replace(one.find("P0"), 2, name);
      } else {
        list += (i > 0 ? format.separator : "") + name;
      }
    }
    text.replace(at, one.size(), format.separator == nullptr ? list : std::string(one).replace(one.find("P0"), 2, list));
    VRK_network net;
    Kept(net);
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_LT(net.ReadFile(WriteTempFile(std::string("hostile.") + format.extension, text).c_str()), 0);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
    // 2 * 2^64 entries, beyond the 2^50 the count stops at.
    EXPECT_NE(LogText(net).find("Node (\"C\") with 64 parents would have a table of more than 1125899906842624 "
                                "entries, but the file of " + std::to_string(text.size()) +
                                " bytes cannot give so many numbers"),
              std::string::npos)
        << LogText(net);
  }
}

// The same for the formats read by hand-built files only. The Ergo reader
// makes its nodes noisy, whose table waits; it built the 2^65 entries when
// the Probabilities section gave the node a table, before it compared the
// size the file gives with the size the parents make, and failed with
// "Table too large" naming no node. The KI reader held no table against the
// file at all.
TEST(ReaderDamage, ParentsWhoseTableTheFileCannotGiveFailAtOnceInReadOnlyFormats) {
  std::string ergStates, ergParents, ergTables, ergList, ergNames, kiNodes, kiEntries, kiList;
  for (int i = 0; i < 64; i++) {
    const std::string id = "P" + std::to_string(i);
    ergStates += "2 ";
    ergParents += "0 ";
    ergTables += "2 0.5 0.5\n";
    ergList += " " + std::to_string(i + 1);
    ergNames += id + " ";
    kiNodes += "  standard " + id + " { type : discrete [ 2 ] = 3 D { standard a { NAME : \"a\"; } "
               "standard b { NAME : \"b\"; } }; }\n";
    kiEntries += "  standard " + id + " parent ( ) { PROB : { ( ) ; 0.5, 0.5 ; } }\n";
    kiList += (i > 0 ? ", " : "") + id;
  }
  const struct {
    const char* extension;
    std::string text;
  } formats[] = {
      // C is node 65; its table size (2) is what a single parent would give.
      {"erg", "65\n" + ergStates + "2\n" + ergParents + "64" + ergList + "\n/* Names */\n" + ergNames +
                  "C\n/* Probabilities */\n" + ergTables + "2 0.5 0.5\n"},
      {"dxp", "diagnostic network \"N\"\nkb { }\nnodes {\n" + kiNodes +
                  "  standard C { type : discrete [ 2 ] = 3 D { standard a { NAME : \"a\"; } "
                  "standard b { NAME : \"b\"; } }; }\n}\nnetwork {\n" +
                  kiEntries + "  standard C parent ( " + kiList + " ) { PROB : { ( ) ; 0.5, 0.5 ; } }\n}\n"},
  };
  for (const auto& format : formats) {
    SCOPED_TRACE(format.extension);
    VRK_network net;
    Kept(net);
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(net.ReadFile(WriteTempFile(std::string("hostile.") + format.extension, format.text).c_str()), -127)
        << LogText(net);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
    EXPECT_NE(LogText(net).find("Node (\"C\") with 64 parents would have a table of more than 1125899906842624 "
                                "entries, but the file of " + std::to_string(format.text.size()) +
                                " bytes cannot give so many numbers"),
              std::string::npos)
        << LogText(net);
  }
}

}  // namespace

}  // namespace reader_damage_test
