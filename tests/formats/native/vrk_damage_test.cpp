// Damaged text files fail the read with a located message and leave the
// caller's network as it was; statements the reader does not know stay
// warnings. Before, most damaged files read "successfully" with nodes
// missing, tables left uniform or the network empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace vrk_damage_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::ReadVrkText;
using Entries = std::vector<std::string>;

const std::string kGood =
    "net N\n"                                                         // 1
    "{\n"                                                             // 2
    " node a\n"                                                       // 3
    "  {\n"                                                           // 4
    "   TYPE = CPT;\n"                                                // 5
    "   HEADER = { ID = a; NAME = \"a\"; };\n"                        // 6
    "   PARENTS = ();\n"                                              // 7
    "   DEFINITION =\n"                                               // 8
    "    {\n"                                                         // 9
    "     NAMESTATES = (s0, s1);\n"                                   // 10
    "     PROBABILITIES = (0.4, 0.6);\n"                              // 11
    "    };\n"                                                        // 12
    "  };\n"                                                          // 13
    " node b\n"                                                       // 14
    "  {\n"                                                           // 15
    "   TYPE = CPT;\n"                                                // 16
    "   PARENTS = (a);\n"                                             // 17
    "   DEFINITION = { NAMESTATES = (t0, t1); PROBABILITIES = (0.9, 0.1, 0.2, 0.8); };\n"  // 18
    "  };\n"                                                          // 19
    "};\n";                                                           // 20

std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kGood;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

struct Damage {
  const char* what;
  std::string text;
  int status;
  std::string lastMessage;
};

std::vector<Damage> Damages() {
  return {
      {"cut inside node b", kGood.substr(0, kGood.find("PROBABILITIES = (0.9")), -128,
       "(line 18) : ERROR: The file ends inside a block; it is incomplete"},
      {"cut before the last brace", kGood.substr(0, kGood.rfind('}')), -128,
       "(line 19) : ERROR: The file ends inside a block; it is incomplete"},
      {"cut inside a string", kGood.substr(0, kGood.find("NAME = \"a") + 9), -128,
       "(line 6) : ERROR: The file ends inside a block; it is incomplete"},
      {"a word in a table", Replaced("(0.4, 0.6)", "(half, 0.6)"), -127,
       "(line 11) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"stray byte in a table", Replaced("(0.9, 0.1,", "(0.9, 0.1;"), -127,
       "(line 18) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"stray byte in the outcomes", Replaced("(s0, s1)", "(s0 s1)"), -127,
       "(line 10) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"table of the wrong size", Replaced("(0.4, 0.6)", "(0.4, 0.6, 0.1)"), -127,
       "(line 11) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"node identifier used twice", Replaced(" node b\n", " node a\n"), -127,
       "(line 14) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"parent that does not exist", Replaced("PARENTS = (a)", "PARENTS = (q)"), -127,
       "(line 17) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"unknown node type", Replaced("TYPE = CPT;\n   PARENTS = (a)", "TYPE = CONTINUOUS;\n   PARENTS = (a)"), -127,
       "(line 16) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"stray brace closes node a early", Replaced("NAME = \"a\"; };", "NAME = \"a\"; }; };"), -127,
       "(line 14) : ERROR: The net block ends before the end of the file; the file is damaged"},
      {"a damaged table keyword", Replaced("PROBABILITIES = (0.4, 0.6)", "PROBABILITXES = (0.4, 0.6)"), -127,
       "(line 12) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a damaged outcome keyword", Replaced("NAMESTATES = (s0, s1)", "NAMESTATXS = (s0, s1)"), -127,
       "(line 12) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a damaged definition keyword", Replaced("   DEFINITION =\n", "   DEFINITXON =\n"), -127,
       "(line 13) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a damaged parents keyword", Replaced("PARENTS = (a)", "PARENTX = (a)"), -127,
       "(line 18) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"a damaged node keyword", Replaced(" node b\n", " nodx b\n"), -127,
       "(line 15) : ERROR: Part of the network could not be read; the file is damaged"},
      {"no net block", "garbage\n" + kGood, -127,
       "(line 1) : ERROR: The file does not begin with a net block"},
  };
}

// A network with one node "x" of the kind under a binary parent "p" (a
// multi-attribute utility node under two utility nodes), as a writer
// writes it.
std::string FileWithNodeOfKind(int type) {
  VRK_network net;
  // The qualitative kinds take parents of their own kind only.
  const bool qualitative = type == VRK_nodeDef::kCast || type == VRK_nodeDef::kDemorgan;
  const int p = qualitative ? net.AddNode(type, "p") : tarsk_test::AddCpt(net, "p", 2, {}, {0.3, 0.7});
  if (type == VRK_nodeDef::kMau) {
    const int u1 = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "u1", 0, {p}, {2, 5});
    const int u2 = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "u2", 0, {p}, {1, 4});
    EXPECT_GE(net.AddNode(type, "x"), 0);
    EXPECT_EQ(net.AddArc(u1, net.FindNode("x"), 0), 0);
    EXPECT_EQ(net.AddArc(u2, net.FindNode("x"), 0), 0);
  } else {
    EXPECT_GE(net.AddNode(type, "x"), 0);
    EXPECT_EQ(net.AddArc(p, net.FindNode("x"), 0), 0) << net.GetLogger()->GetLastErrorMessage();
  }
  int status = 0;
  std::string text = tarsk_test::WriteVrkText(net, &status);
  EXPECT_EQ(status, 0);
  return text;
}

}  // namespace

// A statement that gives a node its numbers (its table, its parameters, its
// weights, its equation) may be lost to damage like any line. Whatever the
// kind of node and whichever of its definition statements is lost, the read
// fails, or succeeds with a warning that names the node, the statement and
// the line; it never reads as a whole node made up of defaults.
TEST(VrkDamage, ALostDefinitionLineIsWarnedOrRefusedForEveryKind) {
  const struct {
    const char* kind;
    int type;
  } kinds[] = {{"probability table", VRK_nodeDef::kCpt}, {"truth table", VRK_nodeDef::kTruthTable},
               {"decision", VRK_nodeDef::kDecision},     {"utility", VRK_nodeDef::kUtility},
               {"noisy-MAX", VRK_nodeDef::kNoisyMax},    {"noisy-adder", VRK_nodeDef::kNoisyAdder},
               {"CAST", VRK_nodeDef::kCast},             {"DeMorgan", VRK_nodeDef::kDemorgan},
               {"multi-attribute utility", VRK_nodeDef::kMau}, {"equation", VRK_nodeDef::kEquation}};
  int lost = 0;
  for (const auto& kind : kinds) {
    const std::string file = FileWithNodeOfKind(kind.type);
    const std::string block = tarsk_test::DefinitionBlockOf(file, "x");
    ASSERT_NE(block, "<no node>") << kind.kind;
    const size_t blockAt = file.find(block);
    // Every line of the block that holds a statement: "KEYWORD = ...;".
    for (size_t start = 0; start < block.size();) {
      const size_t end = block.find('\n', start);
      const std::string line = block.substr(start, end - start);
      start = end + 1;
      const size_t first = line.find_first_not_of(' ');
      const size_t equals = line.find(" = ");
      if (first == std::string::npos || equals == std::string::npos || line.back() != ';') continue;
      const std::string keyword = line.substr(first, equals - first);
      std::string damaged = file;
      const size_t at = blockAt + (start - line.size() - 1);
      damaged.erase(at, line.size() + 1);
      const int lineNumber = 1 + static_cast<int>(std::count(damaged.begin(), damaged.begin() + at, '\n'));
      SCOPED_TRACE(std::string(kind.kind) + ", the line of " + keyword + " lost (it was line " +
                   std::to_string(lineNumber) + ")");
      lost++;
      VRK_network net;
      const int status = ReadVrkText(net, damaged);
      if (status < 0) continue;
      // The outcomes' statements are warned of as the states the node keeps.
      const std::string named =
          keyword == "NAMESTATES" || keyword == "NAMECHOICES" ? std::string("states") : keyword;
      bool warned = false;
      for (const std::string& entry : LogEntries(*net.GetLogger()))
        warned = warned || (entry.rfind("-100|(line ", 0) == 0 &&
                            entry.find(": WARNING: Node 'x' has no ") != std::string::npos &&
                            entry.find(named, entry.find(" has no ")) != std::string::npos);
      EXPECT_TRUE(warned) << ::testing::PrintToString(LogEntries(*net.GetLogger()));
    }
  }
  // Every kind but the decision has a statement beside its outcomes.
  EXPECT_GE(lost, 20);
}

// A lost PARENTS line drops the node's arcs: the lists that count the
// parents (a table, weights, types, strengths) no longer fit, and the read
// fails. An equation's parents follow from its equation; a decision's are
// given by that line alone, so nothing shows it lost.
TEST(VrkDamage, ALostParentsLineFailsTheReadForEveryKindWithNumbers) {
  for (int type : {VRK_nodeDef::kCpt, VRK_nodeDef::kTruthTable, VRK_nodeDef::kUtility, VRK_nodeDef::kNoisyMax,
                   VRK_nodeDef::kNoisyAdder, VRK_nodeDef::kCast, VRK_nodeDef::kDemorgan, VRK_nodeDef::kMau,
                   VRK_nodeDef::kEquation}) {
    SCOPED_TRACE(type);
    std::string file = FileWithNodeOfKind(type);
    const size_t node = file.find("\n node x\n");
    const size_t at = file.find("   PARENTS = (", node);
    ASSERT_NE(at, std::string::npos);
    file.erase(at, file.find('\n', at) + 1 - at);
    VRK_network net;
    const int status = ReadVrkText(net, file);
    if (type == VRK_nodeDef::kEquation) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(net.GetNode(net.FindNode("x"))->Parents().GetSize(), 1);
    } else {
      EXPECT_LT(status, 0);
    }
  }
}

TEST(VrkDamage, FailsWithALocatedMessageAndTheNetworkUnchanged) {
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.what);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadVrkText(net, d.text), d.status);
    EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), d.lastMessage);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  }
}

// A statement of a word the reader does not know (what a later writer may
// add) is passed over with one warning per word and block, which counts it;
// the network reads whole. A statement that is no word is an error, which
// fails the read with its code and leaves the network as it was.
TEST(VrkDamage, AnUnknownWordIsAWarningCountedPerBlock) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, Replaced("   TYPE = CPT;\n   PARENTS = (a);",
                                      "   TYPE = CPT;\n   COLOUR = 5;\n   COLOUR = 6; SHADE = 1;\n   COLOUR = 7;\n"
                                      "   PARENTS = (a);")),
            0);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            (Entries{"-100|(line 17) : WARNING: 'COLOUR' : Unknown Node Statement (3 times, lines 17 to 19); passed over",
                     "-100|(line 18) : WARNING: 'SHADE' : Unknown Node Statement; passed over"}));
  EXPECT_EQ(net.GetNumberOfNodes(), 2);
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("b")), (std::vector<double>{0.9, 0.1, 0.2, 0.8}));

  tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
  const std::string before = tarsk_test::WriteXvrk(net);
  net.GetLogger()->Flush();
  EXPECT_EQ(ReadVrkText(net, Replaced("   TYPE = CPT;\n   PARENTS = (a);", "   TYPE = CPT;\n   5 = COLOUR;\n   PARENTS = (a);")),
            -127);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{"-127|(line 17) : ERROR: '5' : Unknown Node Statement"});
  EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
}

// A file that opens but cannot be read names the path and the reason: the
// memory file of a process opens, and its first page cannot be read. (A
// folder is refused when it is opened, as any path that names no file.)
TEST(VrkDamage, AReadErrorNamesThePathAndTheReason) {
  VRK_network net;
  const std::string memory = "/proc/self/mem";
  EXPECT_EQ(tarsk_test::ReadVrk(net, memory), -103);
  bool named = false;
  for (const std::string& entry : LogEntries(*net.GetLogger()))
    if (entry.find("FILE READ FAILED: " + memory + ": Input/output error") != std::string::npos) named = true;
  EXPECT_TRUE(named) << ::testing::PrintToString(LogEntries(*net.GetLogger()));
}

}  // namespace vrk_damage_test
