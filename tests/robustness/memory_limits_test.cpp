// No out-of-memory death: a file that declares a table far larger than what
// it gives is refused before the table is allocated, and tables or junction
// trees beyond the memory the system can give, or beyond the clique-weight
// limit, are refused with -42 and a message that gives the size needed.
// Everything that could allocate much runs in a child process under an
// address-space limit, so that a fault shows as a failed test and never
// takes the machine's memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/lazy_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "foundation/user_properties.h"
#include "learning/data/instance_counts.h"
#include "network/network.h"
#include "network/node.h"
#include "support/child_process.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace memory_limits_test {

namespace {

// A node of the type given with `count` binary parents named <prefix>0,
// <prefix>1, ...; its handle.
int AddWithParents(VRK_network& net, int type, const char* id, const char* prefix, int count) {
  int child = net.AddNode(type, id);
  for (int p = 0; p < count; p++)
    net.AddArc(net.AddNode(18, (prefix + std::to_string(p)).c_str()), child, 0);
  return child;
}

// Three parents of 1,000 outcomes and a child of two: 2,000,000,000 entries
// (14.9 GB) declared by some 80 KB of text that gives two numbers.
std::string HostileDocument() {
  std::string nodes;
  for (int p = 0; p < 3; p++) {
    nodes += "<cpt id=\"p" + std::to_string(p) + "\">";
    std::string probabilities;
    for (int s = 0; s < 1000; s++) {
      nodes += "<state id=\"s" + std::to_string(s) + "\"/>";
      probabilities += "0.001 ";
    }
    nodes += "<probabilities>" + probabilities + "</probabilities></cpt>\n";
  }
  nodes +=
      "<cpt id=\"c\"><state id=\"a\"/><state id=\"b\"/><parents>p0 p1 p2</parents>"
      "<probabilities>0.5 0.5</probabilities></cpt>\n";
  return "<tarsk version=\"1.0\" id=\"N\"><nodes>\n" + nodes + "</nodes></tarsk>\n";
}

// A grid of binary nodes, `side` wide and `rows` high, each with its left
// and upper neighbours as parents: its junction tree has cliques of about
// side + 1 nodes.
void BuildGrid(VRK_network& net, int side, int rows) {
  std::vector<int> h(side * rows);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < side; c++) {
      std::string id = "g" + std::to_string(r) + "_" + std::to_string(c);
      h[r * side + c] = net.AddNode(18, id.c_str());
      if (c > 0) net.AddArc(h[r * side + c - 1], h[r * side + c], 0);
      if (r > 0) net.AddArc(h[(r - 1) * side + c], h[r * side + c], 0);
    }
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST(MemoryLimits, AHostileDeclarationIsRefusedQuicklyWithBoundedMemory) {
  const std::string document = HostileDocument();
  ASSERT_LT(document.size(), 100000u);
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    // Where the sanitizer allows it, a fault gets a refused allocation
    // rather than the machine's memory.
    tarsk_test::LimitAddressSpace(2LL << 30);
    VRK_network net;
    if (tarsk_test::ReadXvrk(net, document) != -103) return 2;
    std::string message = net.GetLogger()->GetLastErrorMessage();
    // 2 * 10^9 entries of 8 bytes: 16 * 10^9 bytes.
    if (message.find("Node 'c' declares a table of 2000000000 entries (16.0 GB), but the document gives 2") ==
        std::string::npos)
      return 3;
    return net.GetNumberOfNodes() == 0 ? 0 : 4;
  });
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
  // What the read took beside the test process copied into the child: never
  // the table's gigabytes.
  EXPECT_LT(child.peakRssKb - child.startRssKb, 200 * 1024);
}

// The text format adds the arcs before it reads the table: the table that
// would grow to 16 GB (1000^3 * 2 = 2 * 10^9 entries) is held against what
// the file can give first, and refused with its size before any arc is
// added.
TEST(MemoryLimits, ATableBeyondTheMemoryAvailableIsRefusedWithItsSize) {
  std::string text = "net N\n{\n";
  std::string states, probabilities;
  for (int s = 0; s < 1000; s++) {
    states += (s ? ", s" : "s") + std::to_string(s);
    probabilities += s ? ", 0.001" : "0.001";
  }
  for (int p = 0; p < 3; p++)
    text += " node p" + std::to_string(p) + " { TYPE = CPT; DEFINITION = { NAMESTATES = (" + states +
            "); PROBABILITIES = (" + probabilities + "); }; };\n";
  text += " node c { TYPE = CPT; PARENTS = (p0, p1, p2); DEFINITION = { NAMESTATES = (a, b); }; };\n};\n";
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    if (!tarsk_test::LimitAddressSpace(1LL << 30)) return 100;
    VRK_network net;
    if (tarsk_test::ReadVrkText(net, text) != -127) return 2;
    std::vector<std::string> log = tarsk_test::LogEntries(*net.GetLogger());
    for (const std::string& entry : log)
      if (StartsWith(entry, "-127|(line 6) : ERROR: Node (\"c\") with 3 parents would have a table of "
                            "2000000000 entries (16.0 GB), but the file of ") &&
          entry.find(" bytes cannot give so many numbers; the file is damaged") != std::string::npos)
        return 0;
    return 3;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
  EXPECT_LT(child.peakRssKb - child.startRssKb, 200 * 1024);
}

// The tree of a grid 14 wide and 60 high keeps more than 100 MB of stored
// cliques, separators and messages, besides its cliques of 2^17 entries and
// more, which are rebuilt and never stored.
TEST(MemoryLimits, AJunctionTreeBeyondTheMemoryAvailableIsRefusedWithItsSize) {
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    VRK_network net;
    BuildGrid(net, 14, 60);
    net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "1");
    // Its 7 * 10^8 entries are far above the default clique-weight limit.
    net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "-1");
    if (!tarsk_test::LimitAddressSpace(48LL << 20)) return 100;
    if (net.UpdateBeliefs() != -42) return 2;
    std::string message = net.GetLogger()->GetLastErrorMessage();
    if (!StartsWith(message, "The junction tree needs ")) return 3;
    // What the update keeps, the entries in all, and where they come from.
    if (message.find(std::string(tarsk_test::kLeftUnderLimit) + "; the update would keep ") == std::string::npos)
      return 4;
    if (message.find(" entries of messages and merged tables, 8 bytes each; its largest clique, of the nodes ") ==
        std::string::npos)
      return 5;
    return 0;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

namespace {

const char* const kWrittenFormats[] = {"xvrk", "vrk", "dne", "net", "dsc", "erg", "bif"};

// A binary node "big" with 18 binary parents: its table of 2^19 numbers
// takes 4 MB, and its text in any format more than that. The rows differ,
// so that a table read back is a real check.
void BuildLargeTable(VRK_network& net) {
  std::vector<int> parents;
  for (int p = 0; p < 18; p++) {
    std::string id = "p" + std::to_string(p);
    parents.push_back(net.AddNode(18, id.c_str()));
  }
  int big = net.AddNode(18, "big");
  for (int p : parents) ASSERT_EQ(net.AddArc(p, big, 0), 0);
  std::vector<double> table;
  for (int row = 0; row < (1 << 18); row++) {
    const double q = ((row * 7919) % 997) / 997.0;
    table.push_back(q);
    table.push_back(1 - q);
  }
  ASSERT_EQ(net.GetNode(big)->GetDefinition()->SetDefinition(table), 0);
}

}  // namespace

// The writers stream a table: with room for much less than its text, every
// format writes the file and it reads back whole. A text in memory cannot be
// written in pieces: it fails with -42, naming the node. (The native XML
// writer built each number list as one line, and the process ended when the
// memory for it was refused.)
TEST(MemoryLimits, WritersStreamATableLargerThanTheMemoryLeft) {
  VRK_network net;
  BuildLargeTable(net);
  const std::vector<double> table = tarsk_test::TableOf(net, net.FindNode("big"));
  for (const char* format : kWrittenFormats) {
    SCOPED_TRACE(format);
    const std::string path = TempFilePath(std::string("large.") + format);
    tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
      if (!tarsk_test::LimitAddressSpace(1LL << 20)) return 100;
      if (net.WriteFile(path.c_str()) != 0) return 2;
      return 0;
    });
    if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    ASSERT_EQ(child.status, 0);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << tarsk_test::LogText(back);
    const std::vector<double> read = tarsk_test::TableOf(back, back.FindNode("big"));
    EXPECT_TRUE(read == table);
  }
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    tarsk_test::LimitAddressSpace(1LL << 20);
    std::string text = "old";
    if (net.WriteString(text, nullptr) != -42) return 2;
    if (!text.empty()) return 3;
    const std::string message = net.GetLogger()->GetLastErrorMessage();
    // Where it failed, how large the text had grown, what its growth asked
    // for and what was left: the room under the limit, which ran out.
    if (!StartsWith(message, "Out of memory while writing node 'big' into a text, which had reached ")) return 4;
    if (message.find(": it asked for ") == std::string::npos) return 5;
    return message.find(tarsk_test::kLeftUnderLimit) != std::string::npos ||
                   message.find(tarsk_test::kLeftUnderLimitAfterWith) != std::string::npos
               ? 0
               : 6;
  });
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

// Likelihood weighting keeps a cumulative copy of every table it samples
// from: with no room for it the update fails with -42 and the size needed.
TEST(MemoryLimits, ASamplerWithoutRoomForItsTablesSaysHowMuchItNeeds) {
  // A binary node with 22 binary parents: a table of 2^23 entries (67.1 MB).
  VRK_network net;
  AddWithParents(net, 18, "big", "p", 22);
  net.SetDefaultBNAlgorithm(3);
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    if (!tarsk_test::LimitAddressSpace(16LL << 20)) return 100;
    if (net.UpdateBeliefs() != -42) return 2;
    const std::string message = net.GetLogger()->GetLastErrorMessage();
    // 2^23 entries of the big table and 2 of each of its 22 parents, 8 bytes each.
    if (!StartsWith(message, "The sampler's cumulative copy of the probability tables needs 67.1 MB, but only "))
      return 3;
    return message.find(tarsk_test::kLeftUnderLimit) != std::string::npos ? 0 : 4;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

// Where a writer needs memory of a node's size beside the table (the
// resulting states of a truth table, one per column, listed by the native
// writers), a write with too little memory left either succeeds whole or
// fails with -42, naming the node, and leaves the old file as it was.
TEST(MemoryLimits, AWriteThatMemoryCannotHoldNamesTheNodeAndKeepsTheOldFile) {
  VRK_network net;
  std::vector<int> parents;
  for (int p = 0; p < 18; p++) {
    std::string id = "p" + std::to_string(p);
    parents.push_back(net.AddNode(18, id.c_str()));
  }
  int truth = net.AddNode(20, "truth");
  for (int p : parents) ASSERT_EQ(net.AddArc(p, truth, 0), 0);
  const std::vector<double> table = tarsk_test::TableOf(net, truth);
  for (const char* format : kWrittenFormats) {
    SCOPED_TRACE(format);
    const std::string path = TempFilePath(std::string("truth.") + format);
    VRK_network old;
    tarsk_test::AddCpt(old, "old", 2);
    ASSERT_EQ(old.WriteFile(path.c_str()), 0);
    const std::string oldFile = ReadWholeFile(path);
    tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
      if (!tarsk_test::LimitAddressSpace(1LL << 20)) return 100;
      const int status = net.WriteFile(path.c_str());
      if (status == 0) return 0;
      if (status != -42) return 2;
      const std::string message = net.GetLogger()->GetLastErrorMessage();
      return message.find("while writing node 'truth'") != std::string::npos ? 1 : 3;
    });
    if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    ASSERT_LE(child.status, 1);
    if (child.status == 1) {
      EXPECT_EQ(ReadWholeFile(path), oldFile);
      continue;
    }
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << tarsk_test::LogText(back);
    EXPECT_TRUE(tarsk_test::TableOf(back, back.FindNode("truth")) == table);
  }
}

// a -> b -> c, binary: cliques {a, b} and {b, c}, 4 + 4 = 8 entries, by hand.
TEST(MemoryLimits, TheCliqueWeightLimitIsReportedWithTheSizeNeeded) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  int b = tarsk_test::AddCpt(net, "b", 2, {a});
  tarsk_test::AddCpt(net, "c", 2, {b});
  net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "3");
  net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "1");
  EXPECT_EQ(net.UpdateBeliefs(), -42);
  // The entries by hand, at 8 bytes each, and the first clique of the two
  // largest (a is eliminated first).
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "The junction tree needs 8 clique table entries (64 bytes at 8 bytes each), more than the "
               "clique-weight limit of 3; its largest clique, of the nodes 'a' and 'b', has 4 table entries");
  // Within the limit the same network updates.
  VRK_userProperties& properties = net.GetUserProperties();
  properties.SetValue(properties.FindProperty("VRK_CLUSTERING_INITIAL_THRESHOLD"), "8");
  EXPECT_EQ(net.UpdateBeliefs(), 0);
}

namespace {

// The bytes of a size as VRK_byteText writes it ("12.9 MB"); -1 when the
// text does not start with one.
double ParsedBytes(const std::string& text) {
  double number = 0;
  char unit[8] = {0};
  if (std::sscanf(text.c_str(), "%lf %7s", &number, unit) != 2) return -1;
  const std::string u = unit;
  if (u.rfind("bytes", 0) == 0) return number;
  if (u.rfind("kB", 0) == 0) return number * 1e3;
  if (u.rfind("MB", 0) == 0) return number * 1e6;
  if (u.rfind("GB", 0) == 0) return number * 1e9;
  return -1;
}

// 0 when the message says "<prefix><need>, and only <left> of address space
// is left under the process's limit" with the need above what is left;
// otherwise where it differs.
int SaysNeedAndLeft(const std::string& message, const std::string& prefix) {
  if (!StartsWith(message, prefix)) return 10;
  const double need = ParsedBytes(message.substr(prefix.size()));
  const std::string only = ", and only ";
  size_t at = message.find(only, prefix.size());
  if (need <= 0 || at == std::string::npos) return 11;
  const double left = ParsedBytes(message.substr(at + only.size()));
  if (left < 0 || message.find(tarsk_test::kLeftUnderLimit, at) == std::string::npos) return 12;
  return need > left ? 0 : 13;
}

}  // namespace

// With relevance decomposition open (the default), the grid's trees are
// built smaller and smaller under an address-space limit of 8 MB more than
// the process maps: one whose tables the system refuses says what the tree
// needs and what is left (before, only "Out of memory while updating
// beliefs").
TEST(MemoryLimits, AnUpdateThatMemoryRefusesSaysWhatItNeedsAndWhatIsLeft) {
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    VRK_network net;
    BuildGrid(net, 14, 60);
    net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "-1");
    if (!tarsk_test::LimitAddressSpace(8LL << 20)) return 100;
    if (net.UpdateBeliefs() != -42) return 2;
    return SaysNeedAndLeft(net.GetLogger()->GetLastErrorMessage(),
                           "Out of memory while updating beliefs in a junction tree: it needs ");
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

// A copy of a network holding a table of 2^23 entries (67.1 MB at 8 bytes
// each, by hand) under a limit of 16 MB more than the process maps: the copy
// fails saying what it needs and what is left, and leaves an empty network
// that takes new nodes.
TEST(MemoryLimits, ACopyThatMemoryRefusesSaysWhatItNeedsAndWhatIsLeft) {
  VRK_network net;
  AddWithParents(net, 18, "big", "p", 22);
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    VRK_network copy;
    copy.AddNode(18, "old");
    if (!tarsk_test::LimitAddressSpace(16LL << 20)) return 100;
    std::string message;
    try {
      copy = net;
      return 2;
    } catch (const std::bad_alloc& e) {
      message = e.what();
    }
    int said = SaysNeedAndLeft(message, "Out of memory while copying the network: it needs ");
    if (said != 0) return said;
    if (message.find("it needs 67.1 MB,") == std::string::npos) return 3;
    if (copy.GetFirstNode() >= 0) return 4;
    return copy.AddNode(18, "fresh") >= 0 ? 0 : 5;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

namespace {

// One refusal to provoke: the network, built in the test process, and the
// operation, run in a child under a limit of 16 MB more than it maps.
struct RefusalCase {
  const char* name;
  std::function<void(VRK_network&)> build;
  std::function<int(VRK_network&)> run;
  const char* prefix;  // up to the size needed
  const char* need;    // the size needed, worked out by hand
};

// What an edit refused for want of memory must leave as it was: each node's
// type, outcome count, parents and table (its size and its entries, weighed
// by their places, so that nothing is copied under the limit).
struct NodeState {
  int type;
  int outcomes;
  std::vector<int> parents;
  int entries;
  double weighed;
  bool operator==(const NodeState& o) const {
    return type == o.type && outcomes == o.outcomes && parents == o.parents && entries == o.entries &&
           weighed == o.weighed;
  }
};

std::vector<NodeState> StateOf(VRK_network& net) {
  std::vector<NodeState> out;
  out.reserve(64);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* node = net.GetNode(h);
    NodeState state{node->GetType(), node->GetDefinition()->GetNumberOfOutcomes(), {}, 0, 0};
    for (int i = 0; i < node->Parents().GetSize(); i++) state.parents.push_back(node->Parents()[i]);
    if (const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix()) {
      state.entries = table->GetSize();
      for (int i = 0; i < state.entries; i++) state.weighed += table->GetItems()[i] * (1 + i % 7);
    }
    out.push_back(state);
  }
  return out;
}

// Builds the case's network in this process and runs its operation in a
// child under the limit: the operation must be refused -42 saying what it
// needs (the size worked out by hand) and what is left and, where
// `unchanged`, leave every node as it was. The child's outcome (status 100:
// no address-space limit can be set).
tarsk_test::ChildOutcome RunRefusal(const RefusalCase& c, bool unchanged) {
  VRK_network net;
  c.build(net);
  const std::vector<NodeState> before = StateOf(net);
  return tarsk_test::RunInChild([&] {
    if (!tarsk_test::LimitAddressSpace(16LL << 20)) return 100;
    if (c.run(net) != -42) return 2;
    const std::string text = net.GetLogger()->GetLastErrorMessage();
    int said = SaysNeedAndLeft(text, c.prefix);
    if (said != 0) return said;
    if (!StartsWith(text, std::string(c.prefix) + c.need + ",")) return 3;
    return !unchanged || StateOf(net) == before ? 0 : 4;
  });
}

}  // namespace

// Operations that needed more memory than was left said at most that memory
// had run out. Each now says what it needs and what is left; the sizes come
// from the outcome counts, 8 bytes an entry: a binary node with 22 binary
// parents has 2^23 entries, 67,108,864 bytes.
TEST(MemoryLimits, RefusalsOfFindingsArcsAndSearchesSayWhatTheyNeedAndWhatIsLeft) {
  const auto bigNoisyChild = [](VRK_network& net) { AddWithParents(net, VRK_nodeDef::kNoisyMax, "big", "p", 22); };
  const auto bigTable = [](VRK_network& net) { AddWithParents(net, 18, "big", "p", 22); };
  // x with parents a0..a10 above its child c with parents b0..b10.
  const auto xAboveC = [](VRK_network& net) {
    int x = AddWithParents(net, 18, "x", "a", 11);
    int c = AddWithParents(net, 18, "c", "b", 11);
    net.AddArc(x, c, 0);
  };
  // Counts for the intervals, made before the limit: they take 2^22 ints.
  VRK_instanceCounts counts;
  const RefusalCase cases[] = {
      // Propagation expands the noisy-MAX child's table in full: 2^23
      // entries, and the parent's own two, 67,108,880 bytes.
      {"finding", bigNoisyChild,
       [](VRK_network& net) { return net.GetNode(net.FindNode("p0"))->GetValue()->SetEvidence(0); },
       "Out of memory while working out what the finding implies: it needs ", "67.1 MB"},
      // A node set from outside reads only its child's table.
      {"intervention", bigNoisyChild,
       [](VRK_network& net) { return net.GetNode(net.FindNode("p0"))->GetValue()->ControlValue(0); },
       "Out of memory while working out what the intervention implies: it needs ", "67.1 MB"},
      // 21 parents have a table of 2^22 entries; the 22nd doubles it.
      {"arc added",
       [](VRK_network& net) {
         AddWithParents(net, 18, "big", "p", 21);
         net.AddNode(18, "q");
       },
       [](VRK_network& net) { return net.AddArc(net.FindNode("q"), net.FindNode("big"), 0); },
       "Out of memory while adding the arc from 'q' to 'big': it needs ", "67.1 MB"},
      // x has parents a0..a10 and its child c has b0..b10: c's new table is
      // over the 22 of them.
      {"marginalization",
       xAboveC,
       [](VRK_network& net) { return net.MarginalizeNode(net.FindNode("x"), nullptr); },
       "Out of memory while marginalizing a node: it needs ", "67.1 MB"},
      // Reversed, x takes c's 11 other parents and c itself (2^24 entries)
      // and c takes x's 11 (2^23): 201,326,592 bytes.
      {"arc reversal",
       xAboveC,
       [](VRK_network& net) { return net.ReverseArc(net.FindNode("x"), net.FindNode("c")); },
       "Out of memory while reversing an arc: it needs ", "201.3 MB"},
      // The search's copy: the table and 23 nodes' records.
      {"annealed MAP", bigTable,
       [](VRK_network& net) {
         VRK_intArray nodes, states;
         nodes.Add(net.FindNode("big"));
         return net.AnnealedMAP({}, nodes, states, nullptr, nullptr, 1, nullptr);
       },
       "Out of memory in the annealed MAP search: it needs ", "67.1 MB"},
      // The resampled copy and the tables it is drawn from, twice the table.
      {"confidence intervals",
       [&](VRK_network& net) {
         bigTable(net);
         counts.SetUniform(net, 1);
       },
       [&](VRK_network& net) {
         VRK_intArray nodes;
         nodes.Add(net.FindNode("big"));
         std::vector<std::vector<std::pair<double, double>>> intervals;
         return net.CalcConfidenceIntervals(nodes, counts, 10, intervals, 0.9);
       },
       "Out of memory while computing confidence intervals: it needs ", "134.2 MB"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    tarsk_test::ChildOutcome child = RunRefusal(c, false);
    if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.status, 0);
  }
}


// An edit that grows a table held entry by entry made it whatever the
// memory left (a child of 40,000 outcomes under a parent of 40,000 took
// 11 GB and minutes before it ended): the memory is asked for before the
// table is made, and the edit is refused -42 with what it needs and what is
// left, the network as it was. Sizes by hand, 8 bytes an entry.
TEST(MemoryLimits, EditsThatGrowATableBeyondTheMemoryLeftAreRefusedBeforeAnythingChanges) {
  // c with two outcomes under p of 4,096: growing c to 4,096 outcomes makes
  // a table of 2^24 entries, 134,217,728 bytes.
  const auto wideParent = [](VRK_network& net) {
    int p = net.AddNode(18, "p");
    net.GetNode(p)->GetDefinition()->SetNumberOfOutcomes(4096);
    net.AddArc(p, net.AddNode(18, "c"), 0);
  };
  const auto outcomeIds = [](int n) {
    VRK_stringArray ids;
    for (int i = 0; i < n; i++) ids.Add(("s" + std::to_string(i)).c_str());
    return ids;
  };
  const RefusalCase cases[] = {
      {"outcomes set", wideParent,
       [&](VRK_network& net) {
         VRK_intArray map;
         for (int i = 0; i < 4096; i++) map.Add(i < 2 ? i : -1);
         return net.GetNode(net.FindNode("c"))->GetDefinition()->ChangeOrderOfOutcomesWithAddAndRemove(
             outcomeIds(4096), map);
       },
       "Out of memory while setting the outcomes of node 'c' (4096 outcomes): it needs ", "134.2 MB"},
      {"number of outcomes", wideParent,
       [](VRK_network& net) {
         return net.GetNode(net.FindNode("c"))->GetDefinition()->SetNumberOfOutcomes(4096);
       },
       "Out of memory while setting the number of outcomes of node 'c' (4096 outcomes): it needs ", "134.2 MB"},
      // p0 is one of big's 22 binary parents (2^23 entries): a third outcome
      // makes 3 * 2^22 entries there and 3 in p0's own table, 100,663,320
      // bytes.
      {"outcome added", [](VRK_network& net) { AddWithParents(net, 18, "big", "p", 22); },
       [](VRK_network& net) { return net.GetNode(net.FindNode("p0"))->GetDefinition()->AddOutcome("third"); },
       "Out of memory while adding an outcome to node 'p0' (3 outcomes): it needs ", "100.7 MB"},
      {"outcome inserted", [](VRK_network& net) { AddWithParents(net, 18, "big", "p", 22); },
       [](VRK_network& net) {
         return net.GetNode(net.FindNode("p0"))->GetDefinition()->InsertOutcome(0, "first");
       },
       "Out of memory while inserting an outcome into node 'p0' (3 outcomes): it needs ", "100.7 MB"},
      // A utility holds one value a row, 2^22 entries under its 22 binary
      // parents; as a chance node of two outcomes it holds 2^23 entries,
      // made beside a copy of the old table: 100,663,296 bytes. (A decision
      // keeps none of its parents as another type: see the next test.)
      {"type changed", [](VRK_network& net) { AddWithParents(net, VRK_nodeDef::kUtility, "u", "p", 22); },
       [](VRK_network& net) { return net.GetNode(net.FindNode("u"))->ChangeType(18); },
       "Out of memory while giving node 'u' the type 18: it needs ", "100.7 MB"},
      // The plate node c under 21 binary parents (2^22 entries): its table
      // of order 1 starts as its own and takes c of the slice before, 2^23
      // entries.
      {"temporal arc added",
       [](VRK_network& net) {
         int c = AddWithParents(net, 18, "c", "p", 21);
         net.SetTemporalType(c, VRK_node::kPlate);
       },
       [](VRK_network& net) { return net.AddTemporalArc(net.FindNode("c"), net.FindNode("c"), 1); },
       "Out of memory while adding the temporal arc from 'c' to 'c' of order 1: it needs ", "67.1 MB"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    tarsk_test::ChildOutcome child = RunRefusal(c, true);
    if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.status, 0);
  }
}

// A decision's parents are the information its choice is made with, arcs
// that its conversion to any other type removes: as a chance node or a
// truth table it holds two entries over no parents, however many parents it
// had. The memory check sized that table over the parents it loses (2^28
// entries, 2.1 GB, for 27 binary parents) and refused the edit under a limit
// the two entries fit with room to spare.
TEST(MemoryLimits, ADecisionMadeAChanceNodeIsSizedWithoutTheParentsItLoses) {
  // A chance node starts uniform; a truth table takes the uniform row made
  // deterministic, the tie going to the first outcome.
  const struct {
    int type;
    double first, second;
  } conversions[] = {{VRK_nodeDef::kCpt, 0.5, 0.5}, {VRK_nodeDef::kTruthTable, 1, 0}};
  for (const auto& conversion : conversions) {
    const int type = conversion.type;
    SCOPED_TRACE(type);
    VRK_network net;
    const int d = AddWithParents(net, VRK_nodeDef::kDecision, "d", "p", 27);
    tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
      if (!tarsk_test::LimitAddressSpace(16LL << 20)) return 100;
      if (net.GetNode(d)->ChangeType(type) != 0) return 2;
      const VRK_node* node = net.GetNode(d);
      if (node->GetType() != type || node->Parents().GetSize() != 0) return 3;
      for (int p = 0; p < 27; p++)
        if (net.GetNode(net.FindNode(("p" + std::to_string(p)).c_str()))->Children().GetSize() != 0) return 4;
      const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
      if (table == nullptr || table->GetSize() != 2) return 5;
      return (*table)[0] == conversion.first && (*table)[1] == conversion.second ? 0 : 6;
    });
    if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.status, 0);
  }
}

// A noisy-MAX node of 64 binary parents stands for a table of 2^65 =
// 36893488147419103232 entries over 2^64 = 18446744073709551616 parent
// configurations, more than any table can index: each operation that needs
// the table is refused naming the node and that size (before, the size
// arithmetic's own text: "VRK_smulThrowOnOverflow").
TEST(MemoryLimits, AComputedTableBeyondAnyTablesSizeIsRefusedNamingTheNode) {
  VRK_network net;
  AddWithParents(net, VRK_nodeDef::kNoisyMax, "X", "p", 64);
  const std::string table =
      "the table of node 'X' would have 36893488147419103232 entries (2 outcomes in each of the "
      "18446744073709551616 configurations of its 64 parents), more than the 2147483647 one table can hold";
  EXPECT_EQ(net.UpdateBeliefs(), -42);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()), "The relevant sub-networks could not be built: " + table);
  for (const char* format : {"dne", "net", "dsc", "erg", "bif"}) {
    const std::string path = TempFilePath(std::string("huge.") + format);
    int status = net.WriteFile(path.c_str());
    const std::string message = net.GetLogger()->GetLastErrorMessage();
    if (status == -42) {
      EXPECT_EQ(message, "Table too large: " + table) << format;
    } else {
      // Formats that have no place for the node say so before its table.
      EXPECT_NE(status, 0) << format;
      EXPECT_NE(message.find("'X'"), std::string::npos) << format << ": " << message;
    }
    EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr) << format;
  }
  // A finding on a parent is worked out through X's table: refused, and
  // taken back.
  VRK_nodeVal* p0 = net.GetNode(net.FindNode("p0"))->GetValue();
  EXPECT_EQ(p0->SetEvidence(0), -42);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "Table too large while working out what the finding implies: " + table);
  EXPECT_FALSE(p0->HasEvidence());
  VRK_lazyDef* def = static_cast<VRK_lazyDef*>(net.GetNode(net.FindNode("X"))->GetDefinition());
  try {
    def->GetExpandedDefinition();
    FAIL() << "the table was computed";
  } catch (const std::overflow_error& e) {
    EXPECT_EQ(e.what(), table);
  }
  // The parameters are kept and written where a format holds them.
  std::string text;
  EXPECT_EQ(net.WriteString(text), 0);
}

// With 28 binary parents the table fits a table's size, 2^29 = 536870912
// entries, 4,294,967,296 bytes (4.3 GB): beyond the memory left it is
// refused with the node and the size, before anything is allocated.
TEST(MemoryLimits, AComputedTableBeyondTheMemoryLeftIsRefusedNamingTheNode) {
  VRK_network net;
  AddWithParents(net, VRK_nodeDef::kNoisyMax, "X", "p", 28);
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    if (!tarsk_test::LimitAddressSpace(16LL << 20)) return 100;
    if (net.UpdateBeliefs() != -42) return 2;
    const std::string message = net.GetLogger()->GetLastErrorMessage();
    if (!StartsWith(message, "The table of node 'X' needs 4.3 GB, but only ")) return 3;
    return message.find(std::string(tarsk_test::kLeftUnderLimit) + " (536870912 entries of 8 bytes)") !=
                   std::string::npos
               ? 0
               : 4;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

// The posteriors kept for their ranks have a cap of 2^26 numbers: 2^26
// samples of a binary node need 2^27 * 8 = 1,073,741,824 bytes against the
// 2^26 * 8 = 536,870,912 that may be kept. Half as many samples fit.
TEST(MemoryLimits, TooManySamplesForConfidenceIntervalsSayWhatTheyNeedAndWhatMayBeKept) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2, {}, {0.3, 0.7});
  VRK_instanceCounts counts;
  ASSERT_EQ(counts.SetUniform(net, 5), 0);
  VRK_intArray nodes;
  nodes.Add(a);
  std::vector<std::vector<std::pair<double, double>>> intervals;
  EXPECT_EQ(net.CalcConfidenceIntervals(nodes, counts, 1 << 26, intervals, 0.9), -42);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "Too many samples for confidence intervals: the posteriors kept for their ranks need 1.1 GB, and at "
               "most 536.9 MB may be kept");
  EXPECT_TRUE(intervals.empty());
}

// x (parent a, 50,000 outcomes) -> c (parent b, 50,000 outcomes): without x,
// c's table is over a and b, 50,000^2 = 2,500,000,000 configurations, more
// than the 2^31 - 1 a marginalization goes through. The network stays as it
// was.
TEST(MemoryLimits, AMarginalizationBeyondWhatCanBeComputedSaysHowManyConfigurations) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 50000);
  int b = tarsk_test::AddCpt(net, "b", 50000);
  int x = tarsk_test::AddCpt(net, "x", 2, {a});
  tarsk_test::AddCpt(net, "c", 2, {b, x});
  EXPECT_EQ(net.MarginalizeNode(x, nullptr), -42);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "Node x cannot be marginalized: the new tables need 2500000000 parent configurations, and at most "
               "2147483647 can be computed");
  EXPECT_EQ(net.FindNode("x"), x);
  EXPECT_EQ(net.GetNode(net.FindNode("c"))->Parents().GetSize(), 2);
}

}  // namespace memory_limits_test
