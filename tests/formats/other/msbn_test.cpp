// MSBN files: rows placed by their parent configuration, files of other
// tools, one model in three formats, broken rows with located messages and
// write -> read round trips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace msbn_test {

namespace {

using tarsk_test::LogText;
using tarsk_test::TableOf;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

// The rows list the first parent fastest; the configurations place them:
// table by hand for B | A, C with A slowest.
TEST(MsbnRead, RowsArePlacedByTheirConfiguration) {
  VRK_network net;
  ASSERT_EQ(net.ReadFile(Data("formats/ab_cb_unfaithful.dsc").c_str()), 0) << LogText(net);
  // The states 0 and 1 become identifiers, which is said node by node.
  EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
            (std::vector<std::string>{
                "-100|(line 3) : WARNING: Node (\"A\") has state names that are no identifiers; '0' becomes 'x0', '1' "
                "becomes 'x1'",
                "-100|(line 6) : WARNING: Node (\"B\") has state names that are no identifiers; '0' becomes 'x0', '1' "
                "becomes 'x1'",
                "-100|(line 9) : WARNING: Node (\"C\") has state names that are no identifiers; '0' becomes 'x0', '1' "
                "becomes 'x1'"}));
  EXPECT_STREQ(net.Header().GetName(), "ab_cb");
  int b = net.FindNode("B");
  ASSERT_GE(b, 0);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, b), (std::vector<std::string>{"x0", "x1"}));
  EXPECT_EQ(TableOf(net, b), (std::vector<double>{0.1, 0.9, 0.9, 0.1, 0.5, 0.5, 0.7, 0.3}));
  EXPECT_EQ(TableOf(net, net.FindNode("A")), (std::vector<double>{0.6666667, 0.3333333}));
}

// The same model written by one tool in three formats reads into the same
// network.
TEST(MsbnRead, OneModelInThreeFormatsGivesTheSameTables) {
  VRK_network dsc, net, dne;
  ASSERT_EQ(dsc.ReadFile(Data("formats/habitat_reference.dsc").c_str()), 0) << LogText(dsc);
  ASSERT_EQ(net.ReadFile(Data("formats/habitat_reference.net").c_str()), 0) << LogText(net);
  ASSERT_EQ(dne.ReadFile(Data("formats/habitat_reference.dne").c_str()), 0) << LogText(dne);
  ASSERT_EQ(dsc.GetNumberOfNodes(), 7);
  tarsk_test::ExpectSameTables(dsc, net, 1e-15);
  tarsk_test::ExpectSameTables(dsc, dne, 1e-15);
  // SoilMoisture given Climate = normal, Irrigation = high, from the file.
  std::vector<double> soil = TableOf(dsc, dsc.FindNode("SoilMoisture"));
  EXPECT_EQ(std::vector<double>(soil.begin() + 9, soil.begin() + 12), (std::vector<double>{0.1, 0.4, 0.5}));
}

using BrokenCase = tarsk_test::BrokenFile;

// Positions read from the file never reach outside the table: rows with a
// configuration of the wrong length, an index out of range or too many
// numbers are refused with their line. Every error fails the read (the
// network stays as it was); an object or statement of a word the reader does
// not know is passed over with a warning, unless its node then lacks a type.
TEST(MsbnRead, FaultyRowsAndObjectsAreReportedWithTheirLine) {
  const std::string nodes =
      "belief network \"n\"\nnode A { type : discrete [ 2 ] = { \"y\", \"n\" }; }\n"
      "node B { type : discrete [ 2 ] = { \"y\", \"n\" }; }\n"
      "probability ( A ) {\n 0.5, 0.5;\n}\n";  // lines 4-6
  const std::string b = "probability ( B | A ) {\n (0) : 0.5, 0.5;\n (1) : 0.5, 0.5;\n}\n";
  const std::string c = "probability ( C ) {\n 0.5, 0.5;\n}\n";
  const std::vector<BrokenCase> cases = {
      {nodes + "probability ( B | A ) {\n (2) : 0.5, 0.5;\n}\n", -127, "(line 8) : ERROR: Invalid coordinates"},
      {nodes + "probability ( B | A ) {\n (-1) : 0.5, 0.5;\n}\n", -127, "(line 8) : ERROR: Invalid coordinates"},
      {nodes + "probability ( B | A ) {\n (0, 2) : 0.5, 0.5;\n}\n", -127, "(line 8) : ERROR: Invalid coordinates"},
      {nodes + "probability ( B | A ) {\n (0, 0, 0) : 0.5, 0.5;\n}\n", -127, "(line 8) : ERROR: Invalid coordinates"},
      {nodes + "probability ( B | A ) {\n (1) : 0.5, 0.5, 0.5;\n}\n", -127,
       "(line 8) : ERROR: The row's 3 numbers do not fit in the row (1) of node (\"B\"), which holds 2"},
      // A number too many in a row that a row after it overwrote would be
      // lost without a word; in a row without configuration it runs past
      // the table.
      {nodes + "probability ( B | A ) {\n (0) : 0.9, 0.1, 0.7;\n (1) : 0.3, 0.7;\n}\n", -127,
       "(line 8) : ERROR: The row's 3 numbers do not fit in the row (0) of node (\"B\"), which holds 2"},
      {nodes + "probability ( B ) {\n 0.9, 0.1, 0.7;\n}\n", -127,
       "(line 8) : ERROR: The row's 3 numbers do not fit in the table of node (\"B\")"},
      // A row given twice, or rows that overlap: the later numbers would
      // take the earlier's places.
      {nodes + "probability ( B | A ) {\n (0) : 0.9, 0.1;\n (0) : 0.3, 0.7;\n}\n", -127,
       "(line 9) : ERROR: The row gives number 1 of the table of node (\"B\"), which an earlier row gave"},
      {nodes + "probability ( B | A ) {\n (0, 1) : 0.1, 0.3;\n (1) : 0.3, 0.7;\n}\n", -127,
       "(line 9) : ERROR: The row gives number 3 of the table of node (\"B\"), which an earlier row gave"},
      {nodes + "probability ( B | A ) {\n (1) : 0.5, 0.5;\n}\n", -127,
       "(line 9) : ERROR: The table of node (\"B\") lacks 2 of its 4 numbers"},
      {nodes + b + "probability ( C ) {\n 1;\n}\n", -127, "(line 11) : ERROR: Node (\"C\") not found"},
      {nodes + "probability ( B | C ) {\n}\n", -127, "(line 7) : ERROR: Couldn't add arc from parent node (\"C\")"},
      {nodes + "probability ( B | A )\n", -127, "(line 7) : ERROR: The probability of node (\"B\") has no table"},
      {nodes, -127, "(line 3) : ERROR: Node (\"B\") has no probability, utility or information"},
      {nodes + b + "node C { type : discrete [ 3 ] = { \"a\", \"b\" }; }\n" + c, -127,
       "(line 11) : ERROR: '3' : Size of list doesn't match number of outcomes. Using list size"},
      {nodes + b + "node C { type : discrete [ 2 ] = { \"a\", \"b\" } position : (1, 2); }\n" + c, -127,
       "(line 11) : ERROR: Node 'C' could not be read whole; the file is damaged"},
      {nodes + b + "}\nnode C { }\n" + c, -127,
       "(line 11) : ERROR: The network ends before the end of the file; the file is damaged"},
      {nodes + "probability ( B | A ) {\n (0) : 0.5, 0.5;\n", -128,
       "(line 8) : ERROR: The file ends inside a block; it is incomplete"},
      {"hello world\n", -127, "(line 1) : ERROR: The file does not begin with a network header (\"belief network\")"},
      {nodes + b + "decision ( B ) {\n}\n", 0, "(line 11) : WARNING: 'decision' : Unknown Object; passed over"},
      {nodes + b + "node C { colour : red; type : discrete [ 2 ] = { \"a\", \"b\" }; }\n" + c, 0,
       "(line 11) : WARNING: 'colour' : Unknown Node Statement; passed over"},
      {nodes + b + "node C { name : ; \"C\"; type : discrete [ 2 ] = { \"a\", \"b\" }; }\n" + c, -127,
       "(line 11) : ERROR: ';' : String expected"},
      // A node block closed by "};": the ";" is no object, and what the
      // skip after it passes over is lost.
      {nodes + b + "node C { type : discrete [ 2 ] = { \"a\", \"b\" }; };\n" + c, -127,
       "(line 11) : ERROR: ';' : Unknown Object"},
      {nodes + b + "node C { txpe : discrete [ 2 ] = { \"a\", \"b\" }; }\n" + c, -127,
       "(line 11) : ERROR: Node (\"C\") has no type, but a statement that is not known"},
      {nodes + b + "node C { position : (10); }\n" + c, -2, "(line 11) : ERROR: Wrong position coordinates"},
  };
  tarsk_test::ExpectBrokenFiles("dsc", cases);
}

// A row's configuration may end with the node's own outcome: (1, 0) for a
// node with one parent of two outcomes fills items 2 and 3, where the
// writer puts them; a row without configuration fills from the first item.
TEST(MsbnRead, RowsWithTheNodesOwnCoordinate) {
  const std::string head =
      "belief network \"n\"\nnode A { type : discrete [ 2 ] = { \"y\", \"n\" }; }\n"
      "node B { type : discrete [ 3 ] = { \"u\", \"v\", \"w\" }; }\n"
      "probability ( A ) {\n 0.25, 0.75;\n}\n";
  struct Case {
    std::string rows;
    std::vector<double> table;
  };
  const std::vector<Case> cases = {
      {" (1, 0) : 0.3, 0.3, 0.4;\n (0, 0) : 0.1, 0.2, 0.7;\n", {0.1, 0.2, 0.7, 0.3, 0.3, 0.4}},
      {" (0) : 0.1, 0.2, 0.7;\n (1) : 0.3, 0.3, 0.4;\n", {0.1, 0.2, 0.7, 0.3, 0.3, 0.4}},
      // A row may begin inside the node's distribution.
      {" (1, 1) : 0.5, 0.2;\n (0, 0) : 0.1, 0.2, 0.7, 0.3;\n", {0.1, 0.2, 0.7, 0.3, 0.5, 0.2}},
      {" 0.1, 0.2, 0.7, 0.6, 0.3, 0.1;\n", {0.1, 0.2, 0.7, 0.6, 0.3, 0.1}},
  };
  for (const Case& c : cases) {
    std::string path = WriteTempFile("own.dsc", head + "probability ( B | A ) {\n" + c.rows + "}\n");
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << c.rows << LogText(net);
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
    EXPECT_EQ(TableOf(net, net.FindNode("B")), c.table) << c.rows;
  }
}

// A decision has no table: its information object names its parents, with
// no body or an empty one. A row that gives numbers there (placed by any
// configuration, or none) is refused with its line, as is a table given by
// a function, a default row that does not fit, and a second object of one
// node, which would replace its kind, parents and table.
TEST(MsbnRead, DecisionRowsFunctionsAndSecondObjectsAreRefused) {
  const std::string nodes =
      "belief network \"n\"\nnode A { type : discrete [ 2 ] = { \"y\", \"n\" }; }\n"
      "node B { type : discrete [ 2 ] = { \"y\", \"n\" }; }\n"
      "probability ( A ) {\n 0.5, 0.5;\n}\n";  // lines 4-6
  const std::string noPlace = "(line 8) : ERROR: Node (\"B\") is a decision, which has no table; the row's 2 numbers "
                              "have no place";
  const std::vector<BrokenCase> cases = {
      {nodes + "information ( B | A ) {\n (0) : 0.5, 0.5;\n}\n", -127, noPlace},
      {nodes + "information ( B | A ) {\n (1) : 0.5, 0.5;\n}\n", -127, noPlace},
      {nodes + "information ( B | A ) {\n (7) : 0.5, 0.5;\n}\n", -127, noPlace},
      {nodes + "information ( B | A ) {\n (0, 0) : 0.5, 0.5;\n}\n", -127, noPlace},
      {nodes + "information ( B ) {\n () : 0.5, 0.5;\n}\n", -127, noPlace},
      {nodes + "information ( B ) {\n 0.5, 0.5;\n}\n", -127, noPlace},
      {nodes + "information ( B | A ) {\n () : 0.5, 0.5;\n}\n", -127, "(line 8) : ERROR: Invalid coordinates"},
      {nodes + "information ( B | A ) {\n default : 0.5, 0.5;\n}\n", -127,
       "(line 8) : ERROR: Node (\"B\") is a decision, which has no table; its default row has no place"},
      {nodes + "probability ( B | A ) {\n function : max;\n}\n", -127,
       "(line 8) : ERROR: The table of node (\"B\") is given by the function 'max', which this reader cannot compute; "
       "give the table's rows instead"},
      {nodes + "probability ( B | A ) {\n default : 0.5, 0.3, 0.2;\n}\n", -127,
       "(line 8) : ERROR: The default row of node (\"B\") gives 3 numbers; each of its rows holds 2"},
      {nodes + "probability ( B | A ) {\n default : 0.5, 0.5;\n default : 0.1, 0.9;\n}\n", -127,
       "(line 9) : ERROR: Node (\"B\") has a second default row (the first stands at line 8)"},
      {nodes + "probability ( B ) {\n 0.5, 0.5;\n}\nprobability ( B | A ) {\n 0.5, 0.5, 0.1, 0.9;\n}\n", -127,
       "(line 10) : ERROR: Node (\"B\") has a second object (the first stands at line 7); each node has one"},
      // Made a decision after its table was read, A would lose its states'
      // table without a word.
      {nodes + "information ( B | A );\ninformation ( A );\n", -127,
       "(line 8) : ERROR: Node (\"A\") has a second object (the first stands at line 4); each node has one"},
      {nodes + "information ( B | A );\nutility ( A ) {\n 1;\n}\n", -127,
       "(line 8) : ERROR: Node (\"A\") has a second object (the first stands at line 4); each node has one"},
  };
  tarsk_test::ExpectBrokenFiles("dsc", cases);
}

// Forms the engine never writes that other tools' files hold: a decision
// with a body that gives no numbers, a default row that fills every row no
// other row gives (before or after them), the kind words "diagnostic" and
// "trouble", and a node statement given twice, whose later one is kept with
// a warning, as are a utility's states, which a utility cannot keep.
TEST(MsbnRead, DefaultRowsDecisionBodiesAndRepeatedStatements) {
  const std::string head =
      "node A { type : discrete [ 3 ] = { \"x\", \"y\", \"z\" }; }\n"
      "node B { type : discrete [ 2 ] = { \"y\", \"n\" }; }\n"
      "probability ( A ) {\n 0.2, 0.3, 0.5;\n}\n";  // lines 2-6
  struct Case {
    std::string text;
    std::vector<double> table;  // of B
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"belief network \"n\"\n" + head + "probability ( B | A ) {\n (1) : 0.9, 0.1;\n default : 0.3, 0.7;\n}\n",
       {0.3, 0.7, 0.9, 0.1, 0.3, 0.7}, {}},
      {"diagnostic network \"n\"\n" + head + "probability ( B | A ) {\n default : 0.3, 0.7;\n (2, 0) : 0.6, 0.4;\n}\n",
       {0.3, 0.7, 0.3, 0.7, 0.6, 0.4}, {}},
      {"trouble network \"n\"\n" + head + "probability ( B | A ) {\n default : 0.3, 0.7;\n}\n",
       {0.3, 0.7, 0.3, 0.7, 0.3, 0.7}, {}},
      {"belief network \"n\"\n" + head +
           "probability ( B | A ) {\n (0) : 0.1, 0.9;\n (1) : 0.2, 0.8;\n (2) : 0.4, 0.6;\n default : 0.3, 0.7;\n}\n",
       {0.1, 0.9, 0.2, 0.8, 0.4, 0.6}, {}},
      {"belief network \"n\"\nnode A {\n name : \"first\";\n type : discrete [ 2 ] = { \"a\", \"b\" };\n name : \"A\";\n"
       " type : discrete [ 3 ] = { \"x\", \"y\", \"z\" };\n position : (1, 2);\n position : (3, 4);\n}\n"
       "node B { type : discrete [ 2 ] = { \"y\", \"n\" }; }\n"
       "probability ( A ) {\n 0.2, 0.3, 0.5;\n}\nprobability ( B | A ) {\n default : 0.3, 0.7;\n}\n",
       {0.3, 0.7, 0.3, 0.7, 0.3, 0.7},
       {"-100|(line 5) : WARNING: Node (\"A\") gives its 'name' a second time (first at line 3); the later one is kept",
        "-100|(line 6) : WARNING: Node (\"A\") gives its 'type' a second time (first at line 4); the later one is kept",
        "-100|(line 8) : WARNING: Node (\"A\") gives its 'position' a second time (first at line 7); the later one is "
        "kept"}},
  };
  for (const Case& c : cases) {
    std::string path = WriteTempFile("default.dsc", c.text);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << c.text << LogText(net);
    EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()), c.warnings) << c.text;
    EXPECT_EQ(TableOf(net, net.FindNode("B")), c.table) << c.text;
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, net.FindNode("A")), (std::vector<std::string>{"x", "y", "z"}));
  }
  // A decision whose body gives no numbers, and a utility whose block gave
  // states.
  const std::string diagram =
      "belief network \"n\"\n" + head + "node U {\n type : discrete [ 3 ] = { \"a\", \"b\", \"c\" };\n}\n"
      "information ( B | A ) {\n (0) : ;\n}\nutility ( U | B ) {\n (0) : 4;\n (1) : -2;\n}\n";
  std::string path = WriteTempFile("diagram.dsc", diagram);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
            (std::vector<std::string>{"-100|(line 8) : WARNING: Node (\"U\") is a utility (line 13), which has no "
                                      "states; the states its type statement gives are not kept"}));
  EXPECT_EQ(net.GetNode(net.FindNode("B"))->GetType(), 17);
  EXPECT_EQ(net.GetNode(net.FindNode("B"))->Parents().GetSize(), 1);
  EXPECT_EQ(TableOf(net, net.FindNode("U")), (std::vector<double>{4, -2}));
}

TEST(MsbnRead, FileWithoutHeaderIsRefused) {
  const struct {
    const char* text;
    int status;
  } cases[] = {{"", -102}, {"network \"x\"\n", -127}, {"<?xml version=\"1.0\"?>\n<BIF/>\n", -127}};
  for (const auto& c : cases) {
    std::string path = WriteTempFile("empty.dsc", c.text);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status) << c.text;
    EXPECT_EQ(net.GetNumberOfNodes(), 1);
  }
}

TEST(MsbnWrite, RoundTripKeepsEveryTableOfAStandardNetwork) {
  VRK_network source;
  ASSERT_EQ(source.ReadFile(Data("win95pts.xvrk").c_str()), 0);
  std::string path = TempFilePath("win95pts.dsc");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  tarsk_test::ExpectSameTables(source, back, 0);
}

TEST(MsbnWrite, InfluenceDiagramAndNamesReadBack) {
  VRK_network source;
  source.Header().SetName("a \"quoted\" name");
  int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.25, 0.75});
  int d = tarsk_test::AddWithOutcomes(source, 17, "d", {"go", "stay"}, {a});
  tarsk_test::AddNode(source, 8, "u", 0, {d, a}, {3, -1, 0.5, 2});
  source.GetNode(a)->Header().SetName("the \"a\"");
  std::string path = TempFilePath("diagram.dsc");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  tarsk_test::ExpectSameTables(source, back, 0);
  EXPECT_STREQ(back.Header().GetName(), "a \"quoted\" name");
  EXPECT_STREQ(back.GetNode(back.FindNode("a"))->Header().GetName(), "the \"a\"");
}

TEST(MsbnWrite, EquationNodesAreRefusedBeforeAnyOutput) {
  VRK_network net;
  tarsk_test::AddCpt(net, "a", 2);
  tarsk_test::AddNode(net, 4, "eq", 0);
  std::string path = WriteTempFile("kept.dsc", "old content");
  EXPECT_EQ(net.WriteFile(path.c_str()), -2);
  // The node, its kind and what the format holds.
  EXPECT_NE(LogText(net).find("Node 'eq': ERROR: This Network cannot be saved in MSBN format: it is an equation node, "
                              "and the format holds chance, deterministic, decision and utility nodes only"),
            std::string::npos)
      << LogText(net);
  EXPECT_EQ(ReadWholeFile(path), "old content");
}

}  // namespace

}  // namespace msbn_test
