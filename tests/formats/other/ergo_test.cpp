// Ergo files: hand-written files from the format's layout (no file of
// another tool exists in the shared collection), cumulative noisy-MAX
// parameters computed by hand, broken files and round trips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/ci_def.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/vrk_io.h"
#include "support/temp_files.h"

namespace ergo_test {

namespace {

using tarsk_test::LogText;
using tarsk_test::TableOf;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

// rain -> wet <- sprinkler, with sections in the order the format's tool
// writes them and a header abbreviated to "Prob".
const char kThreeNodes[] =
    "3\n\n2\t2\t3\t\n\n"
    "0\n0\n2\t1\t2\n\n"
    "/*\tProb\t*/\n"
    "2\n0.2\t0.8\t\n"
    "2\n0.5\t0.5\t\n"
    "12\n1 0 0  0.1 0.6 0.3  0.2 0.3 0.5  0 0.5 0.5\n"
    "/*\tNames\t*/\nrain\tsprinkler\twet.grass\n"
    "/*\tLabels\t*/\nyes no\non off\ndry damp soaked\n"
    "/*\tCenters\t*/\n10\t20\n30\t40\n50\t60\n";

TEST(ErgoRead, HandWrittenFileGivesTablesNamesLabelsAndCentres) {
  std::string path = WriteTempFile("three.erg", kThreeNodes);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  int rain = net.FindNode("rain");
  int wet = net.FindNode("wet_grass");
  ASSERT_GE(rain, 0);
  ASSERT_GE(wet, 0);
  EXPECT_STREQ(net.GetNode(wet)->Header().GetName(), "wet.grass");
  EXPECT_EQ(net.GetNode(wet)->GetType(), 18);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, wet), (std::vector<std::string>{"dry", "damp", "soaked"}));
  EXPECT_EQ(TableOf(net, rain), (std::vector<double>{0.2, 0.8}));
  EXPECT_EQ(TableOf(net, wet), (std::vector<double>{1, 0, 0, 0.1, 0.6, 0.3, 0.2, 0.3, 0.5, 0, 0.5, 0.5}));
  EXPECT_EQ(net.GetNode(wet)->Parents()[1], net.FindNode("sprinkler"));
  EXPECT_EQ(net.GetNode(wet)->Header().GetScreenInfo().centerX, 50);
  EXPECT_EQ(net.GetNode(wet)->Header().GetScreenInfo().centerY, 60);
}

// Cumulative parameters by hand: leak value 0.1 gives the leak row 0.9, 0.1;
// the parent's first outcome with value 0.8 gives 1, 0.2 normalized.
TEST(ErgoRead, NoisyParametersFromCumulativeValues) {
  std::string path = WriteTempFile("noisy.erg",
                                   "2\n2 2\n0\n1 1\n/* Probabilities */\n2\n0.5 0.5\n0\n0.1\n0.8\n"
                                   "/* Labels */\nyes no\nhigh low\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  int child = net.GetNextNode(net.GetFirstNode());
  ASSERT_EQ(net.GetNode(child)->GetType(), 146);
  const VRK_matrix& p = static_cast<VRK_ciDef*>(net.GetNode(child)->GetDefinition())->GetParameters();
  ASSERT_EQ(p.GetSize(), 6);
  EXPECT_NEAR(p[0], 1 / 1.2, 1e-15);
  EXPECT_NEAR(p[1], 0.2 / 1.2, 1e-15);
  EXPECT_NEAR(p[4], 0.9, 1e-15);
  EXPECT_NEAR(p[5], 0.1, 1e-15);
  // Noisy-MAX nodes carry their labels last to first.
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, child), (std::vector<std::string>{"low", "high"}));

  // A leak row of three outcomes from 0.1 and 0.3 is 1 - 0.3, 0.3 - 0.1 and
  // 0.1, whose sum is 1 but for rounding: the row keeps these numbers.
  path = WriteTempFile("leak.erg", "1\n3\n0\n/* Probabilities */\n0\n0.1 0.3\n");
  VRK_network leak;
  ASSERT_EQ(leak.ReadFile(path.c_str()), 0) << LogText(leak);
  const VRK_matrix& row = static_cast<VRK_ciDef*>(leak.GetNode(leak.GetFirstNode())->GetDefinition())->GetParameters();
  ASSERT_EQ(row.GetSize(), 3);
  EXPECT_EQ(row[0], 1 - 0.3);
  EXPECT_EQ(row[1], 0.3 - 0.1);
  EXPECT_EQ(row[2], 0.1);
}

TEST(ErgoRead, OnlyANodeCountOfZeroGivesAnEmptyNetwork) {
  std::string path = WriteTempFile("zero.erg", "0\n");
  VRK_network net;
  EXPECT_EQ(net.ReadFile(path.c_str()), 0);
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
}

using BrokenCase = tarsk_test::BrokenFile;

TEST(ErgoRead, BrokenFilesGiveLocatedMessages) {
  const std::vector<BrokenCase> cases = {
      // Parent positions outside the file's nodes are refused, never used.
      {"2\n2 2\n0\n1 3\n", -2, "(line 4) : ERROR: '3' : Parent number out of range 1 to 2"},
      {"2\n2 2\n0\n1 0\n", -2, "(line 4) : ERROR: '0' : Parent number out of range 1 to 2"},
      {"-1\n", -2, "(line 1) : ERROR: (\"-1\") : Invalid number of nodes"},
      // Each node takes two numbers at least: 50 nodes need more than 6 bytes.
      {"50\n2 2\n", -2, "(line 1) : ERROR: (\"50\") : Invalid number of nodes"},
      {"2\n2 2\n0\nx\n", -127, "(line 4) : ERROR: 'x' : Expecting the number of parents"},
      {"1\n2\n0\n", -2, "ERROR: The file has no sections"},
      {"1\n2\n0\n/* Foo */\n2 0.5 0.5\n", -127, "(line 4) : ERROR: (\"Foo\") : Unknown Section"},
      // A file that ends where an entry should stand is incomplete: -128,
      // whatever the entry (never the tokenizer's own end-of-input code).
      {"1\n2\n0\n/* Probabilities */\n2 0.5\n", -128,
       "(line 5) : ERROR: The file ends where a number of node (\"Node0\") should stand; it is incomplete"},
      {"2\n\n2\t2\n", -128, "(line 3) : ERROR: The file ends where the number of parents should stand; it is incomplete"},
      {"1\n2\n0\n/* Probabilities */\n", -128,
       "(line 4) : ERROR: The file ends where the table size should stand; it is incomplete"},
      {"1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Names */\n", -128,
       "(line 6) : ERROR: The file ends where the name of node (\"Node0\") should stand; it is incomplete"},
      {"1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Labels */\na\n", -128,
       "(line 7) : ERROR: The file ends where a state label of node (\"Node0\") should stand; it is incomplete"},
      {"1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Lab", -128,
       "(line 6) : ERROR: The file ends where the rest of a section header should stand; it is incomplete"},
      {"hello world\n", -127, "(line 1) : ERROR: 'hello' : Expecting the number of nodes"},
      // Damage that loses an arc or a table fails the read with the code of
      // its message.
      {"1\n2\n0\n/* Probabilities */\n3 0.5 0.5 0\n", -2,
       "(line 5) : ERROR:'3' : Invalid table size of node (\"Node0\"), which needs 2 numbers"},
      // An arc the network refuses fails the read with one code whatever
      // the network's own: a node its own parent, a cycle of two or of
      // three nodes.
      {"2\n2 2\n0\n1 2\n/* Probabilities */\n2 0.5 0.5\n4 0.5 0.5 0.5 0.5\n", -127,
       "(line 4) : ERROR: Couldn't Add Arc From Parent Node (\"Node1\")"},
      {"2\n2 2\n1 2\n1 1\n/* Probabilities */\n4 0.5 0.5 0.5 0.5\n4 0.5 0.5 0.5 0.5\n", -127,
       "(line 4) : ERROR: Couldn't Add Arc From Parent Node (\"Node0\")"},
      {"3\n2 2 2\n1 3\n1 1\n1 2\n/* Probabilities */\n4 0.5 0.5 0.5 0.5\n4 0.5 0.5 0.5 0.5\n4 0.5 0.5 0.5 0.5\n",
       -127, "(line 5) : ERROR: Couldn't Add Arc From Parent Node (\"Node1\")"},
      {"1\n2\n0\n/* Names */\nA\n", -2, "ERROR: The file has no Probabilities section"},
      // A cumulative noisy value outside 0 to 1 is damage, not clamped.
      {"1\n3\n0\n/* Probabilities */\n0\n0.1 1.3\n", -2,
       "(line 6) : ERROR: Node (\"Node0\") has the noisy value 1.3, outside 0 to 1"},
      {"1\n3\n0\n/* Probabilities */\n0\n-0.2 0.3\n", -2,
       "(line 6) : ERROR: Node (\"Node0\") has the noisy value -0.2, outside 0 to 1"},
      {"1\n3\n0\n/* Probabilities */\n0\n0.4 0.3\n", -2,
       "(line 6) : ERROR: Node (\"Node0\") has cumulative noisy values that decrease"},
      {"1\n2\n0\n/* Probabilities */\n2 0.5 0.5 0.5\n/* Names */\nA\n", -127,
       "(line 5) : ERROR: The last section ends before the end of the file; the file is damaged"},
  };
  tarsk_test::ExpectBrokenFiles("erg", cases);
}

// A section given again replaces what the first gave of every node: the
// later is kept, with a warning naming the section and both lines.
TEST(ErgoRead, ASectionGivenAgainIsWarnedOfAndTheLaterKept) {
  const std::string file =
      "2\n2 2\n0\n1 1\n/* Probabilities */\n2 0.5 0.5\n4 0.1 0.9 0.2 0.8\n"  // lines 1-7
      "/* Labels */\na b\nc d\n/* Labels */\ne f\ng h\n"                       // lines 8-13
      "/* Probabilities */\n2 0.4 0.6\n4 0.3 0.7 0.2 0.8\n/* Names */\nA B\n/* Centers */\n1 2\n3 4\n";
  std::string path = WriteTempFile("again.erg", file);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
            (std::vector<std::string>{
                "-100|(line 11) : WARNING: The file gives a second Labels section (the first stands at line 8); the "
                "later one is kept",
                "-100|(line 14) : WARNING: The file gives a second Probabilities section (the first stands at line 5); "
                "the later one is kept"}));
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, net.FindNode("A")), (std::vector<std::string>{"e", "f"}));
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, net.FindNode("B")), (std::vector<std::string>{"g", "h"}));
  EXPECT_EQ(TableOf(net, net.FindNode("A")), (std::vector<double>{0.4, 0.6}));
  EXPECT_EQ(TableOf(net, net.FindNode("B")), (std::vector<double>{0.3, 0.7, 0.2, 0.8}));
}

// Names and labels are words of any form: states named 0, 1 and 2 (which
// the format's tokens take for numbers) are read as labels, made into
// identifiers with a warning.
TEST(ErgoRead, NumbersAreNamesAndLabelsToo) {
  std::string path = WriteTempFile(
      "numbers.erg", "1\n3\n0\n/* Probabilities */\n3 0.2 0.3 0.5\n/* Names */\n7\n/* Labels */\n0 1 2.5\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  ASSERT_EQ(net.GetNumberOfNodes(), 1);
  const int node = net.GetFirstNode();
  EXPECT_STREQ(net.GetNode(node)->GetId(), "x7");
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, node), (std::vector<std::string>{"x0", "x1", "x2_5"}));
  EXPECT_NE(LogText(net).find("(line 9) : WARNING: Node (\"x7\") has state names that are no identifiers; '0' becomes "
                              "'x0', '1' becomes 'x1', '2.5' becomes 'x2_5'"),
            std::string::npos)
      << LogText(net);
}

// A file of five nodes as the format's tool writes it, with the lines a
// test deletes in turn.
std::string FiveNodes(const std::string& left_out) {
  const std::vector<std::string> lines = {
      "5",
      "2\t2\t2\t2\t3",
      "0", "1\t1", "1\t1", "2\t2\t3", "1\t4",
      "/*\tProbabilities\t*/",
      "2", "0.3\t0.7",
      "4", "0.9\t0.1\t0.2\t0.8",
      "4", "0.6\t0.4\t0.5\t0.5",
      "8", "0.99\t0.01\t0.7\t0.3\t0.8\t0.2\t0.1\t0.9",
      "6", "0.2\t0.3\t0.5\t0.6\t0.3\t0.1",
      "/*\tNames\t*/",
      "cloudy\train\tsprinkler\twet\tslippery",
      "/*\tLabels\t*/",
      "yes\tno", "yes\tno", "on\toff", "yes\tno", "low\tmid\thigh",
      "/*\tCenters\t*/",
      "10\t20", "30\t40", "50\t60", "70\t80", "90\t100"};
  std::string text;
  for (const std::string& line : lines)
    if (line != left_out) text += line + "\n";
  return text;
}

// An error inside a section ends the read with its code, and the caller's
// network stays as it was: a names line deleted once left the labels read
// as names and the nodes named Node0 to Node4.
TEST(ErgoRead, AnErrorInsideASectionEndsTheRead) {
  {
    std::string path = WriteTempFile("five.erg", FiveNodes(""));
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
    EXPECT_EQ(TableOf(net, net.FindNode("slippery")), (std::vector<double>{0.2, 0.3, 0.5, 0.6, 0.3, 0.1}));
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, net.FindNode("slippery")),
              (std::vector<std::string>{"low", "mid", "high"}));
  }
  const std::vector<BrokenCase> cases = {
      {FiveNodes("cloudy\train\tsprinkler\twet\tslippery"), -127, "(line 20) : ERROR: '/' : Identifier expected"},
      {FiveNodes("on\toff"), -127, "(line 26) : ERROR: '/' : Identifier expected"},
      // A line of numbers lost: the next table's size is read as a number
      // of this one, and its first number as its size.
      {FiveNodes("0.6\t0.4\t0.5\t0.5"), -127,
       "(line 15) : ERROR: '0.3' : The table of node (\"Node3\") does not begin a line"},
      {FiveNodes("/*\tNames\t*/"), -127,
       "(line 19) : ERROR: The last section ends before the end of the file; the file is damaged"},
      {FiveNodes("2\t2\t2\t2\t3"), -2, "(line 2) : ERROR: '0' : Invalid number of states"},
      // A section the reader does not know ends the read, even when another
      // section follows it.
      {"1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Foo */\n/* Names */\nA\n", -127,
       "(line 6) : ERROR: (\"Foo\") : Unknown Section"},
      {"1\n0\n0\n/* Probabilities */\n2 0.5 0.5\n", -2, "(line 2) : ERROR: '0' : Invalid number of states"},
      {"2\n2 2\n0\n-1\n/* Probabilities */\n2 0.5 0.5\n2 0.5 0.5\n", -2,
       "(line 4) : ERROR:'-1' : Invalid number of parents"},
  };
  tarsk_test::ExpectBrokenFiles("erg", cases);
}

// Names are made into identifiers that stay apart: two names that give the
// same identifier, and names that the nodes' first identifiers (Node0,
// Node1, ...) hold in another order.
TEST(ErgoRead, NamesGiveIdentifiersThatStayApart) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> ids;
    const char* warning;  // "" for none
  } cases[] = {
      {{"Node2", "Node1", "Node0"}, {"Node2", "Node1", "Node0"}, ""},
      {{"wet-grass", "wet_grass", "wet.grass"}, {"wet_grass", "wet_grass_2", "wet_grass_3"},
       "(line 9) : WARNING: [wet_grass] Duplicated Identifier; the node is given the identifier wet_grass_2"},
      {{"A", "A", "Node0"}, {"A", "A_2", "Node0"}, "WARNING: [A] Duplicated Identifier; the node is given the identifier A_2"},
  };
  for (const Case& c : cases) {
    const std::string written = c.names[0] + " " + c.names[1] + " " + c.names[2];
    std::string path = WriteTempFile(
        "names.erg", "3\n2 2 2\n0 0 0\n/* Probabilities */\n2 0.5 0.5\n2 0.5 0.5\n2 0.5 0.5\n/* Names */\n" +
                         written + "\n/* Labels */\na b\na b\na b\n/* Centers */\n0 0\n10 0\n20 0\n");
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << written << "\n" << LogText(net);
    std::vector<std::string> ids, names;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
      ids.push_back(net.GetNode(h)->GetId());
      names.push_back(net.GetNode(h)->Header().GetName());
    }
    EXPECT_EQ(ids, c.ids) << written;
    EXPECT_EQ(names, c.names) << written;
    if (c.warning[0] == '\0') {
      EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << written << "\n" << LogText(net);
    } else {
      EXPECT_NE(LogText(net).find(c.warning), std::string::npos) << written << "\n" << LogText(net);
      EXPECT_EQ(net.GetLogger()->GetLastError(), -100) << LogText(net);
    }
  }
}

// Centres that the section leaves out keep the nodes where they were made;
// a warning says so, and the tables and names are read.
TEST(ErgoRead, ShortCentersSectionIsAWarning) {
  std::string text = FiveNodes("90\t100");
  std::string path = WriteTempFile("centres.erg", text.substr(0, text.size() - 3));
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(LogText(net),
            "-100 (line 31) : WARNING: The Centers section ends before the centre of node (\"wet\"); it and the "
            "nodes after it keep their positions\n");
  EXPECT_EQ(net.GetNode(net.FindNode("sprinkler"))->Header().GetScreenInfo().centerY, 60);
  EXPECT_EQ(TableOf(net, net.FindNode("slippery")), (std::vector<double>{0.2, 0.3, 0.5, 0.6, 0.3, 0.1}));
}

TEST(ErgoWrite, RoundTripKeepsEveryTableOfAStandardNetwork) {
  VRK_network source;
  ASSERT_EQ(source.ReadFile(Data("child.xvrk").c_str()), 0);
  std::string path = TempFilePath("child.erg");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  tarsk_test::ExpectSameTables(source, back, 0);
}

TEST(ErgoWrite, DecisionNodesAreRefusedBeforeAnyOutput) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  tarsk_test::AddWithOutcomes(net, 17, "d", {"go", "stay"}, {a});
  std::string path = WriteTempFile("kept.erg", "old content");
  EXPECT_EQ(net.WriteFile(path.c_str()), -2);
  EXPECT_NE(LogText(net).find("Node 'd': ERROR: This Network cannot be saved in Ergo format"), std::string::npos)
      << LogText(net);
  EXPECT_EQ(ReadWholeFile(path), "old content");
}

}  // namespace

}  // namespace ergo_test
