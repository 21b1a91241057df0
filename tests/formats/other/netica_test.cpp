// Netica text files: hand-written files with the constructs of the format,
// files of other tools, equation translation, broken files with located
// messages, and write -> read round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "equations/node_equation.h"
#include "formats/other/netica_equation.h"
#include "foundation/logger.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace netica_test {

namespace {

using tarsk_test::LogText;
using tarsk_test::TableOf;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

// Windows line endings, a continued string with escapes, a Latin-1 title,
// the three spellings of nested lists, a node whose parent comes later, a
// template and a user block that sets a property twice.
const char kHandFile[] =
    "// ~->[DNET-1]->~\r\n\r\n"
    "bnet Hand {\r\n"
    "comment = \"first \\\r\n\tline \\\"quoted\\\"\";\r\n"
    "title = \"Caf\xe9\";\r\n"
    "visual V1 { windowposn = (1, 2, 3, 4); nodefont = font {shape= \"Arial\"; size= 9;}; };\r\n"
    "node C {\r\n"
    "\tkind = NATURE; discrete = TRUE; chance = CHANCE;\r\n"
    "\tstates = (c1, c2);\r\n"
    "\tparents = (A);\r\n"
    "\tprobs = ((0.2, 0.8) (@imposs, 1));\r\n"
    "\tnumstates = 2;\r\n"
    "\tuser U1 { a = \"x\"; a = \"y\"; };\r\n"
    "\tvisual V1 { center = (10, 20); height = 2; link 1 { path = ((1, 2), (3, 4)); }; };\r\n"
    "\t};\r\n"
    "define node T { kind = NATURE; discrete = TRUE; states = (yes, no); parents = (); probs = (0.5, 0.5); };\r\n"
    "node A (T) { title = \"The A\"; probs = (0.25, 0.75); };\r\n"
    "node B (T) { parents = (A); probs = (0.1, 0.9, 0.3, 0.7); };\r\n"
    "};\r\n";

TEST(NeticaRead, HandWrittenFileGivesNodesTablesAndTexts) {
  std::string path = WriteTempFile("hand.dne", kHandFile);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  EXPECT_STREQ(net.Header().GetId(), "Hand");
  EXPECT_STREQ(net.Header().GetName(), "Caf\xc3\xa9");
  EXPECT_STREQ(net.Header().GetComment(), "first line \"quoted\"");
  int a = net.FindNode("A");
  int b = net.FindNode("B");
  int c = net.FindNode("C");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  EXPECT_STREQ(net.GetNode(a)->Header().GetName(), "The A");
  EXPECT_EQ(TableOf(net, a), (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(TableOf(net, b), (std::vector<double>{0.1, 0.9, 0.3, 0.7}));
  EXPECT_EQ(TableOf(net, c), (std::vector<double>{0.2, 0.8, 0, 1}));
  EXPECT_EQ(net.GetNode(c)->Parents()[0], a);
  const VRK_userProperties& props = net.GetNode(c)->Header().GetUserProperties();
  ASSERT_EQ(props.GetNumberOfProperties(), 1);
  EXPECT_STREQ(props.GetValue(0), "y");
  EXPECT_EQ(net.GetNode(c)->Header().GetScreenInfo().centerX, 10);
  EXPECT_EQ(net.GetNode(c)->Header().GetScreenInfo().centerY, 20);
  const VRK_submodel* main = net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  EXPECT_EQ(std::vector<int>(main->window, main->window + 4), (std::vector<int>{1, 2, 3, 4}));
}

// A state title written as a number keeps every digit it was written with.
TEST(NeticaRead, NumericStateTitlesKeepTheirDigits) {
  std::string path = WriteTempFile("titles.dne",
                                   "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (lo, hi);\n"
                                   "statetitles = (0.123456789, 1e-9); probs = (0.5, 0.5); };\n};\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  const VRK_discDef* def = static_cast<const VRK_discDef*>(net.GetNode(net.FindNode("A"))->GetDefinition());
  EXPECT_STREQ(def->GetOutcomeLabel(0), "0.123456789");
  EXPECT_STREQ(def->GetOutcomeLabel(1), "1e-09");
}

// A template gives every node its statements; a node's own probs replace
// the template's. Tables checked against the file by hand.
TEST(NeticaRead, NodeTemplatesOfAnOldFile) {
  VRK_network net;
  ASSERT_EQ(net.ReadFile(Data("formats/False_Barrier.dnet").c_str(), VRK_network::kFormatNetica), 0) << LogText(net);
  ASSERT_EQ(net.GetNumberOfNodes(), 4);
  EXPECT_EQ(TableOf(net, net.FindNode("A")), (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(TableOf(net, net.FindNode("C")), (std::vector<double>{0.75, 0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25}));
  EXPECT_EQ(TableOf(net, net.FindNode("D")), (std::vector<double>{1, 0, 0, 1, 0, 1, 1, 0}));
}

// State-index literals (#k) stand for one-hot rows; a function table names
// states by name, index or level; levels of discrete nodes are point values.
TEST(NeticaRead, StateIndexLiteralsFunctionTablesAndLevels) {
  VRK_network net;
  ASSERT_EQ(net.ReadFile(Data("formats/state_index_literals.dne").c_str()), 0) << LogText(net);
  int year = net.FindNode("Year");
  EXPECT_EQ(TableOf(net, year), (std::vector<double>{0, 1}));
  std::vector<double> points;
  static_cast<VRK_discDef*>(net.GetNode(year)->GetDefinition())->GetPointValues(points);
  EXPECT_EQ(points, (std::vector<double>{1, 5}));
  EXPECT_EQ(TableOf(net, net.FindNode("Growth")),
            (std::vector<double>{0.6, 0.4, 1, 0, 0.2, 0.8, 0, 1, 0.5, 0.5, 0.3, 0.7}));
  EXPECT_EQ(net.GetNode(net.FindNode("SeasonCode"))->GetType(), 20);
  EXPECT_EQ(TableOf(net, net.FindNode("SeasonCode")), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(TableOf(net, net.FindNode("Rainfall")), (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(TableOf(net, net.FindNode("Reward")), (std::vector<double>{0, -10, 50, 40}));
  EXPECT_EQ(net.GetNode(net.FindNode("Plant"))->GetType(), 17);
}

// A file as the format's tool writes it through its programming interface:
// NodeSet and user blocks straight in the net, a network fragment whose
// inputs are "param" blocks, and the display blocks of the tool's later
// versions. Everything the engine keeps reads; the rest is passed over with
// warnings at most.
const char kToolFile[] =
    "// ~->[DNET-1]->~\n\n"
    "bnet Fragment {\n"
    "AutoCompile = TRUE;\n"
    "autoupdate = TRUE;\n"
    "whenchanged = 1428670000;\n"
    "NodeSet Name {Nodes = (Task, X_Skill_1);};\n"
    "NodeSet Node {BuiltIn = 1; Color = 0xc0c0c0;};\n"
    "user U1 { priorWeight = \"10\"; };\n"
    "visual V1 {\n"
    "\tdefdispform = BELIEFBARS;\n"
    "\tnodelabeling = TITLE;\n"
    "\tNodeMaxNumEntries = 50;\n"
    "\tnodefont = font {shape= \"Arial\"; size= 9;};\n"
    "\tNodeSet Nature {BuiltIn = 1; Color = 0x00f8eed2;};\n"
    "\tPrinterSetting A {\n\t\tmargins = (1270, 1270, 1270, 1270);\n\t\tlandscape = FALSE;\n\t\t};\n"
    "\t};\n"
    "param X_Skill_1 { kind = DISCONNECTED; discrete = TRUE; chance = CHANCE; states = (High, Low);\n"
    "\tlevels = (1, -1); title = \"Skill\"; };\n"
    "param X_Effort { kind = DISCONNECTED; discrete = TRUE; states = (none, some, much); };\n"
    "node Task {\n"
    "\tkind = NATURE;\n\tdiscrete = TRUE;\n\tchance = CHANCE;\n"
    "\tstates = (Right, Wrong);\n"
    "\tparents = (X_Skill_1, X_Effort);\n"
    "\tprobs = \n"
    "\t\t// Right Wrong    // X_Skill_1 X_Effort\n"
    "\t\t(((0.7, 0.3),    // High none\n"
    "\t\t  (0.8, 0.2),\n"
    "\t\t  (0.9, 0.1)),\n"
    "\t\t ((0.2, 0.8),    // Low\n"
    "\t\t  (0.3, 0.7),\n"
    "\t\t  (0.4, 0.6)));\n"
    "\tnumcases = 10;\n"
    "\tEqnDirty = TRUE;\n"
    "\tbelief = (0.55, 0.45);\n"
    // Property names that are also keywords of the format.
    "\tuser U1 { node = \"n\"; states = \"s\"; };\n"
    "\tvisual V1 {\n\t\tcenter = (120, 60);\n\t\theight = 1;\n\t\tlink 1 {\n\t\t\tpath = ((1, 2), (3, 4));\n\t\t\t};\n\t\t};\n"
    "\t};\n"
    "ElimOrder = (X_Skill_1, X_Effort, Task);\n"
    "};\n";

TEST(NeticaRead, FragmentWithParamsAndNetLevelNodeSetsAsTheToolWritesIt) {
  std::string path = WriteTempFile("fragment.dne", kToolFile);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  const VRK_logger* log = net.GetLogger();
  for (int i = 0; i < log->GetNumberOfErrors(); i++) EXPECT_EQ(log->GetError(i), -100) << LogText(net);
  ASSERT_EQ(net.GetNumberOfNodes(), 3) << LogText(net);
  int skill = net.FindNode("X_Skill_1");
  int effort = net.FindNode("X_Effort");
  int task = net.FindNode("Task");
  ASSERT_GE(skill, 0);
  ASSERT_GE(effort, 0);
  ASSERT_GE(task, 0);
  // The inputs of the fragment: chance nodes of their states, uniform, the
  // title as name.
  EXPECT_EQ(net.GetNode(skill)->GetType(), 18);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, skill), (std::vector<std::string>{"High", "Low"}));
  EXPECT_EQ(TableOf(net, skill), (std::vector<double>{0.5, 0.5}));
  EXPECT_STREQ(net.GetNode(skill)->Header().GetName(), "Skill");
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, effort), (std::vector<std::string>{"none", "some", "much"}));
  EXPECT_EQ(TableOf(net, effort), (std::vector<double>{1.0 / 3, 1.0 / 3, 1.0 / 3}));
  EXPECT_STREQ(net.GetNode(effort)->Header().GetName(), "X_Effort");
  // Their child keeps both arcs and its table.
  const VRK_intArray& parents = net.GetNode(task)->Parents();
  ASSERT_EQ(parents.GetSize(), 2);
  EXPECT_EQ(parents[0], skill);
  EXPECT_EQ(parents[1], effort);
  EXPECT_EQ(TableOf(net, task), (std::vector<double>{0.7, 0.3, 0.8, 0.2, 0.9, 0.1, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6}));
  // The user block of the net holds the network's properties; a node's
  // properties may be named like keywords.
  ASSERT_EQ(net.GetUserProperties().GetNumberOfProperties(), 1);
  EXPECT_STREQ(net.GetUserProperties().GetId(0), "priorWeight");
  EXPECT_STREQ(net.GetUserProperties().GetValue(0), "10");
  const VRK_userProperties& props = net.GetNode(task)->Header().GetUserProperties();
  ASSERT_EQ(props.GetNumberOfProperties(), 2);
  EXPECT_STREQ(props.GetValue(0), "n");
  EXPECT_STREQ(props.GetValue(1), "s");
  EXPECT_EQ(net.GetNode(task)->Header().GetScreenInfo().centerX, 120);
  // Display blocks of the net standing outside its view are named in
  // warnings.
  EXPECT_NE(LogText(net).find("(line 7) : WARNING: 'NodeSet' : Statement not used in a net block; passed over"),
            std::string::npos)
      << LogText(net);
}

// Early files give each row of a table without its last number. Expected
// rows computed by hand: the missing number is 1 minus the others. What is
// filled in is said in one warning naming the node, the line of its table
// and the rows' shape.
TEST(NeticaRead, RowsWithoutTheirLastNumberAreCompleted) {
  const std::string parent = "node P { states = (p1, p2); parents = (); probs = (0.5, 0.5); };\n";
  struct Case {
    const char* what;
    std::string node;
    std::vector<double> table;  // empty: the read fails
    const char* shape;          // the rows as the warning gives them
  } cases[] = {
      {"binary child of a binary parent", "node C { states = (y, n); parents = (P); probs = ((0.05), (0.01)); };",
       {0.05, 0.95, 0.01, 0.99}, "2 rows of 1 number for its 2 states"},
      {"the same rows written flat", "node C { states = (y, n); parents = (P); probs = (0.05, 0.01); };",
       {0.05, 0.95, 0.01, 0.99}, "2 rows of 1 number for its 2 states"},
      {"three states without parents", "node C { states = (a, b, c); parents = (); probs = (0.2, 0.3); };",
       {0.2, 0.3, 0.5}, "1 row of 2 numbers for its 3 states"},
      {"a row whose given numbers sum to 1", "node C { states = (a, b, c); parents = (P); probs = ((0.25, 0.75), (0.5, 0.125)); };",
       {0.25, 0.75, 0, 0.5, 0.125, 0.375}, "2 rows of 2 numbers for its 3 states"},
      {"a row whose numbers exceed 1", "node C { states = (a, b, c); parents = (); probs = (0.75, 0.5); };", {}, ""},
      {"a number short of a whole table", "node C { states = (y, n); parents = (P); probs = ((0.05, 0.95), (0.01)); };",
       {}, ""},
      {"a number too many", "node C { states = (y, n); parents = (); probs = (0.05, 0.9, 0.05); };", {}, ""},
      // Titles for two states beside three: which count the rows were
      // written for is open, and no number is made up.
      {"titles of another count than the states",
       "node C { states = (a, b, c); statetitles = (\"x\", \"y\"); parents = (); probs = (0.2, 0.3); };", {}, ""},
      // The count of a whole table, but a number moved from one row's list
      // into the next: the lists do not hold the rows.
      {"a number moved into the next row", "node C { states = (y, n); parents = (P); probs = ((0.05), (0.95, 0.01, 0.99)); };",
       {}, ""},
      // Two parents: each row a list of its own, or lists of the second
      // parent's rows whose numbers cannot be whole rows.
      {"rows nested over two parents",
       "node Q { states = (q1, q2); parents = (); probs = (0.5, 0.5); };\n"
       "node C { states = (y, n); parents = (P, Q); probs = (((0.1), (0.2)), ((0.3), (0.4))); };",
       {0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6}, "4 rows of 1 number for its 2 states"},
      {"lists of the second parent's rows",
       "node Q { states = (q1, q2); parents = (); probs = (0.5, 0.5); };\n"
       "node C { states = (y, n); parents = (P, Q); probs = ((0.5, 0.5), (0.25, 0.5)); };",
       {0.5, 0.5, 0.5, 0.5, 0.25, 0.75, 0.5, 0.5}, "4 rows of 1 number for its 2 states"},
      {"rows of three states nested over one parent",
       "node C { states = (a, b, c); parents = (P); probs = ((0.125, 0.5), (0.25, 0.25)); };",
       {0.125, 0.5, 0.375, 0.25, 0.25, 0.5}, "2 rows of 2 numbers for its 3 states"},
      // Each row a list of its own, in one list rather than nested over the
      // parents.
      {"a list of rows over two parents",
       "node Q { states = (q1, q2); parents = (); probs = (0.5, 0.5); };\n"
       "node C { states = (y, n); parents = (P, Q); probs = ((0.1), (0.2), (0.3), (0.4)); };",
       {0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6}, "4 rows of 1 number for its 2 states"},
  };
  for (const Case& c : cases) {
    std::string path = WriteTempFile("short_rows.dne", "bnet N {\n" + parent + c.node + "\n};\n");
    VRK_network net;
    int status = net.ReadFile(path.c_str());
    if (c.table.empty()) {
      EXPECT_EQ(status, -127) << c.what;
      EXPECT_NE(LogText(net).find("Can't set probabilities for node [C]"), std::string::npos) << c.what << "\n"
                                                                                            << LogText(net);
      continue;
    }
    ASSERT_EQ(status, 0) << c.what << "\n" << LogText(net);
    // Node C stands on the last line, after the bnet line and P's.
    const long line = 3 + std::count(c.node.begin(), c.node.end(), '\n');
    EXPECT_EQ(LogText(net), "-100 (line " + std::to_string(line) + ") : WARNING: Node [C] gives its table in " +
                                c.shape +
                                ", as early files of the format do; the last state's number of each row is "
                                "filled in as 1 minus the others\n")
        << c.what;
    std::vector<double> table = TableOf(net, net.FindNode("C"));
    ASSERT_EQ(table.size(), c.table.size()) << c.what;
    for (size_t i = 0; i < table.size(); i++) EXPECT_NEAR(table[i], c.table[i], 1e-15) << c.what << " item " << i;
  }
}

// A table that lacks a row is not one whose rows each lack their last
// number, though the count is the same: where the lists could be whole rows
// of which some are lost, the read fails naming the node and the line of
// its table.
TEST(NeticaRead, TablesThatMayHaveLostARowAreRefused) {
  const std::string a = "node A { states = (yes, no); parents = (); probs = (0.3, 0.7); };\n";
  const struct {
    std::string node;
    const char* message;
  } cases[] = {
      {"node B { states = (yes, no); parents = (A); probs = ((0.2, 0.8)); };",
       "(line 3) : Can't set probabilities for node [B]: 2 numbers in 1 list, where its table needs 2 rows of 2 numbers"},
      {"node B { states = (yes, no); parents = (A); probs = (0.2, 0.8); };",
       "(line 3) : Can't set probabilities for node [B]: 2 numbers in 1 list, where its table needs 2 rows of 2 numbers"},
      {"node C { states = (x, y, z); parents = (A); probs = ((0.1, 0.2, 0.3, 0.4)); };",
       "(line 3) : Can't set probabilities for node [C]: 4 numbers in 1 list, where its table needs 2 rows of 3 numbers"},
      {"node C { states = (x, y, z); parents = (A); probs = ((0.1, 0.2), (0.3)); };",
       "(line 3) : Can't set probabilities for node [C]: 3 numbers in 2 lists, where its table needs 2 rows of 3 numbers"},
      // Two parents: a list of the second parent's rows that reads as one
      // whole row.
      {"node Q { states = (q1, q2); parents = (); probs = (0.5, 0.5); };\n"
       "node C { states = (y, n); parents = (A, Q); probs = ((0.5, 0.5), (0.25, 0.75)); };",
       "(line 4) : Can't set probabilities for node [C]: 4 numbers in 2 lists, where its table needs 4 rows of 2 numbers"},
  };
  for (const auto& c : cases) {
    std::string path = WriteTempFile("lost_row.dne", "bnet N {\n" + a + c.node + "\n};\n");
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(path.c_str()), -127) << c.node;
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << c.node << "\n" << LogText(net);
    EXPECT_EQ(net.GetNumberOfNodes(), 1) << c.node;
  }
}

// The rows of a table are read in order, whatever lists hold them: one list
// per row (as other tools write them), lists nested over the parents' outcomes
// (as this engine's writer does), a flat list, or lists of several rows. Lists
// that begin or end inside a row hold numbers in the wrong rows: the read
// fails naming the line of the table. Wet's table, by hand: rows (Rain,
// Sprinkler) = (0, 0), (0, 1), (1, 0), (1, 1).
TEST(NeticaRead, TablesGivenAsListsOfRowsAreReadInOrder) {
  const std::string parents =
      "node Rain { states = (yes, no); parents = (); probs = (0.2, 0.8); };\n"
      "node Sprinkler { states = (on, off); parents = (); probs = (0.4, 0.6); };\n";
  const std::vector<double> wet = {0.9, 0.1, 0.0, 0.2, 0.7, 0.1, 0.1, 0.6, 0.3, 0.0, 0.2, 0.8};
  const struct {
    const char* what;
    const char* probs;
    bool reads;
  } cases[] = {
      {"a list of rows", "((0.9, 0.1, 0.0), (0.2, 0.7, 0.1), (0.1, 0.6, 0.3), (0.0, 0.2, 0.8))", true},
      {"rows nested over both parents", "(((0.9, 0.1, 0.0), (0.2, 0.7, 0.1)), ((0.1, 0.6, 0.3), (0.0, 0.2, 0.8)))",
       true},
      {"rows in lists nested over the first parent, each row wrapped twice",
       "((((0.9, 0.1, 0.0)), ((0.2, 0.7, 0.1))), (((0.1, 0.6, 0.3)), ((0.0, 0.2, 0.8))))", true},
      {"a list per outcome of the first parent", "((0.9, 0.1, 0.0, 0.2, 0.7, 0.1), (0.1, 0.6, 0.3, 0.0, 0.2, 0.8))",
       true},
      {"one flat list", "(0.9, 0.1, 0.0, 0.2, 0.7, 0.1, 0.1, 0.6, 0.3, 0.0, 0.2, 0.8)", true},
      {"rows beside lists of rows", "((0.9, 0.1, 0.0), 0.2, 0.7, 0.1, (0.1, 0.6, 0.3, 0.0, 0.2, 0.8))", true},
      {"rows without commas between the lists", "((0.9, 0.1, 0.0) (0.2, 0.7, 0.1) (0.1, 0.6, 0.3) (0.0, 0.2, 0.8))",
       true},
      {"a number moved into the next row", "((0.9, 0.1), (0.0, 0.2, 0.7, 0.1), (0.1, 0.6, 0.3), (0.0, 0.2, 0.8))",
       false},
      {"a list that ends inside a row", "((0.9, 0.1, 0.0, 0.2), 0.7, 0.1, (0.1, 0.6, 0.3), (0.0, 0.2, 0.8))", false},
      {"a list that begins inside a row", "(0.9, 0.1, (0.0, 0.2, 0.7), 0.1, 0.1, 0.6, 0.3, 0.0, 0.2, 0.8)", false},
  };
  for (const auto& c : cases) {
    // The node's block begins on line 4; its table stands on line 6.
    const std::string text = "bnet N {\n" + parents +
                             "node Wet {\n states = (dry, damp, soaked); parents = (Rain, Sprinkler);\n probs = " +
                             c.probs + ";\n };\n};\n";
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    const int status = net.ReadFile(WriteTempFile("rows.dne", text).c_str());
    if (c.reads) {
      ASSERT_EQ(status, 0) << c.what << "\n" << LogText(net);
      EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << c.what << "\n" << LogText(net);
      EXPECT_EQ(TableOf(net, net.FindNode("Wet")), wet) << c.what;
      continue;
    }
    EXPECT_EQ(status, -127) << c.what;
    EXPECT_NE(LogText(net).find("(line 6) : Can't set probabilities for node [Wet]: the lists of its table do not "
                                "hold whole rows of 3 numbers"),
              std::string::npos)
        << c.what << "\n" << LogText(net);
    EXPECT_EQ(net.GetNumberOfNodes(), 1) << c.what;
  }
}

// Every refusal of a table names the line of the statement that gave it,
// where the node's block begins lines before.
TEST(NeticaRead, TableRefusalsNameTheLineOfTheTable) {
  const std::string a = "node A { states = (yes, no); parents = (); probs = (0.3, 0.7); };\n";
  const struct {
    std::string node;
    const char* message;
  } cases[] = {
      {"node B {\n states = (y, n);\n parents = (A);\n probs = (0.2, 0.8, 0.4);\n };",
       "(line 6) : Can't set probabilities for node [B]: 3 numbers in 1 list, where its table needs 2 rows of 2 "
       "numbers"},
      {"node B {\n states = (y, n);\n parents = (A);\n probs = (#0, #2);\n };",
       "(line 6) : ERROR: State index out of range for node [B]"},
      {"node B {\n states = (y, n);\n parents = (A);\n probs = (0.2, 0.8, x, 0.6);\n };",
       "(line 6) : ERROR: 'x' is not a number for node [B]"},
      {"node B {\n chance = DETERMIN;\n states = (y, n);\n parents = (A);\n functable = (y, maybe);\n };",
       "(line 7) : ERROR: Entry 'maybe' of the function table names no state for node [B]"},
      {"node U {\n kind = UTILITY;\n parents = (A);\n functable = (1, 2, 3);\n };",
       "(line 6) : Can't set utilities for node [U]"},
  };
  for (const auto& c : cases) {
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(WriteTempFile("table_line.dne", "bnet N {\n" + a + c.node + "\n};\n").c_str()), -127)
        << c.node;
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << c.node << "\n" << LogText(net);
  }
}

// asia written by the writer reads back; with the second row of tub's table
// deleted it is refused, naming the line of the table.
TEST(NeticaRead, AsiaWithARowOfTubDeletedIsRefused) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0) << LogText(asia);
  std::string path = TempFilePath("asia.dne");
  ASSERT_EQ(asia.WriteFile(path.c_str()), 0) << LogText(asia);
  std::string text = ReadWholeFile(path);
  const size_t tub = text.find("node tub {");
  ASSERT_NE(tub, std::string::npos) << text;
  const size_t first = text.find("(0.05, 0.95)", tub);
  const size_t second = text.find("(0.01, 0.99)", tub);
  ASSERT_NE(first, std::string::npos) << text.substr(tub, 400);
  ASSERT_NE(second, std::string::npos) << text.substr(tub, 400);
  const size_t rowEnd = first + std::string("(0.05, 0.95)").size();
  text.erase(rowEnd, second + std::string("(0.01, 0.99)").size() - rowEnd);
  const size_t probs = text.find("probs =", tub);
  ASSERT_NE(probs, std::string::npos) << text.substr(tub, 400);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(probs), '\n'));
  std::string damaged = WriteTempFile("asia_damaged.dne", text);
  VRK_network net;
  EXPECT_EQ(net.ReadFile(damaged.c_str()), -127);
  EXPECT_NE(LogText(net).find("(line " + std::to_string(line) +
                              ") : Can't set probabilities for node [tub]: 2 numbers in 1 list, where its table "
                              "needs 2 rows of 2 numbers"),
            std::string::npos)
      << LogText(net);
}

// The format's words in another case are those words: files of the format
// spell some of them so (StateComments, ElimOrder).
TEST(NeticaRead, WordsOfTheFormatInAnyCase) {
  const std::string text =
      "BNET N {\n"
      "ElimOrder = (A, B);\n"
      "AUTOUPDATE = TRUE;\n"
      "Node A { Kind = Nature; Discrete = True; Chance = Chance; States = (y, n); Parents = ();\n"
      "  Probs = (@IMPOSS, 1); StateComments = (\"never\", \"always\"); Visual V1 { Center = (5, 6); }; };\n"
      "NODE D { KIND = DECISION; DISCRETE = TRUE; STATES = (go, stay); PARENTS = (A); };\n"
      "node B { kind = nature; chance = determin; states = (y, n); parents = (A); functable = (n, y); };\n"
      "};\n";
  std::string path = WriteTempFile("cases.dne", text);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  const int a = net.FindNode("A");
  ASSERT_GE(a, 0);
  EXPECT_EQ(TableOf(net, a), (std::vector<double>{0, 1}));
  EXPECT_EQ(net.GetNode(a)->Header().GetScreenInfo().centerX, 5);
  EXPECT_EQ(net.GetNode(net.FindNode("D"))->GetType(), 17);
  EXPECT_EQ(net.GetNode(net.FindNode("B"))->GetType(), 20);
  EXPECT_EQ(TableOf(net, net.FindNode("B")), (std::vector<double>{0, 1, 1, 0}));
}

// A node may list a parent the file gives after it: the arc is made, and
// the table read by the parent's states as for a parent given before.
// P(B = y) = 0.4 * 0.1 + 0.6 * 0.7 = 0.46.
TEST(NeticaRead, AParentMayStandAfterItsChild) {
  const std::string text =
      "bnet N {\n"
      "node B { kind = NATURE; discrete = TRUE; states = (y, n); parents = (A);\n"
      "  probs = ((0.1, 0.9), (0.7, 0.3)); };\n"
      "node A { kind = NATURE; discrete = TRUE; states = (a1, a2); parents = (); probs = (0.4, 0.6); };\n"
      "};\n";
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("parent_after.dne", text).c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  const int a = net.FindNode("A");
  const int b = net.FindNode("B");
  ASSERT_EQ(net.GetNode(b)->Parents().GetSize(), 1);
  EXPECT_EQ(net.GetNode(b)->Parents()[0], a);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << LogText(net);
  const std::vector<double> belief = tarsk_test::ValueOf(net, b);
  ASSERT_EQ(belief.size(), 2u);
  EXPECT_NEAR(belief[0], 0.46, 1e-12);
  EXPECT_NEAR(belief[1], 0.54, 1e-12);
}

// A node given only levels gets the engine's default identifiers, which
// name outcomes in every format, with its point values or intervals.
TEST(NeticaRead, NodeGivenOnlyLevelsGetsOutcomeIdentifiers) {
  const struct {
    const char* node;
    std::vector<std::string> ids;
    std::vector<double> levels;
    bool intervals;
  } cases[] = {
      {"node T { discrete = FALSE; levels = (0, 10, 20, 40); parents = (); probs = (0.25, 0.5, 0.25); };",
       {"State0", "State1", "State2"}, {0, 10, 20, 40}, true},
      {"node T { discrete = TRUE; levels = (1, 2.5); parents = (); probs = (0.25, 0.75); };",
       {"State0", "State1"}, {1, 2.5}, false},
      {"node T { discrete = FALSE; chance = DETERMIN; levels = (0, 5, 10); parents = (); functable = (#1); };",
       {"State0", "State1"}, {0, 5, 10}, true},
  };
  for (const auto& c : cases) {
    std::string path = WriteTempFile("levels.dne", std::string("bnet N {\n") + c.node + "\n};\n");
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << c.node << "\n" << LogText(net);
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << c.node << "\n" << LogText(net);
    const int t = net.FindNode("T");
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, t), c.ids) << c.node;
    const VRK_discDef* disc = static_cast<const VRK_discDef*>(net.GetNode(t)->GetDefinition());
    std::vector<double> levels;
    EXPECT_EQ(c.intervals ? disc->GetIntervals(levels) : disc->GetPointValues(levels), 0) << c.node;
    EXPECT_EQ(levels, c.levels) << c.node;
  }
}

TEST(NeticaEquation, CallsAreTranslatedToTheEnginesFunctions) {
  struct Case {
    const char* netica;
    const char* engine;
  };
  const Case cases[] = {
      {"X (A) = NormalDist (X, A, 1)", "X=(Normal(A,1))"},
      {"X = TriangularEnd3Dist (X, 0, 1, 3)", "X=(Triangular(0,1,3))"},
      {"X = clip (a, b, c)", "X=(Trim(c,a,b))"},
      {"X = plus (a, b, c, d)", "X=(Sum(a,b,c,d))"},
      {"X = binomial (5, 2)", "X=(Combin(5,2))"},
      {"X = sqrt (a) + Normal (0, 1)", "X=(Sqrt(a)+Normal(0,1))"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    ASSERT_TRUE(VRK_translateNeticaEquation("X", c.netica, out, error)) << c.netica << ": " << error;
    std::string compact;
    for (char ch : out)
      if (ch != ' ') compact += ch;
    EXPECT_EQ(compact, c.engine) << c.netica;
  }
  const char* refused[] = {"X = plus (a)", "X = NormalDist (X, 1)", "X = normaldist (X, 0, 1)", "X NormalDist (X, 0, 1)"};
  for (const char* text : refused) {
    std::string out, error;
    EXPECT_FALSE(VRK_translateNeticaEquation("X", text, out, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(NeticaRead, ContinuousNodeWithEquationAndLevelsBecomesAnEquationNode) {
  std::string path = WriteTempFile(
      "equation.dne",
      "bnet E {\nnode A { kind = NATURE; discrete = FALSE; parents = (); equation = \"A = UniformDist (A, 0, 1)\"; };\n"
      "node X { kind = NATURE; discrete = FALSE; parents = (A); states = (lo, hi); levels = (0, 5, 10);\n"
      "  equation = \"X (A) = \\\n\tNormalDist (X, A, 1)\"; };\n};\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  int x = net.FindNode("X");
  ASSERT_EQ(net.GetNode(x)->GetType(), 4);
  std::string text;
  static_cast<VRK_equation*>(net.GetNode(x)->GetDefinition())->GetEquation().ToString(text);
  std::string compact;
  for (char ch : text)
    if (ch != ' ') compact += ch;
  EXPECT_EQ(compact, "X=Normal(A,1)");
}

using BrokenCase = tarsk_test::BrokenFile;

TEST(NeticaRead, BrokenFilesGiveLocatedMessages) {
  const std::string a = "node A { kind = NATURE; discrete = TRUE; states = (y, n); parents = (); probs = (0.5, 0.5); };\n";
  const std::vector<BrokenCase> cases = {
      {"bnet N {\n" + a + "node B { parents = (A); delays = (1); };\n};\n", -127,
       "(line 3) : ERROR: 'delays' : Time-delay links of dynamic networks are not supported"},
      // A statement passed over that costs the network nothing is a
      // warning.
      {"bnet N {\n" + a + "node B {\n colour = red;\n states = (y, n);\n probs = (0.5, 0.5);\n};\n};\n", 0,
       "-100 (line 4) : WARNING: 'colour' : Unknown Node Statement; passed over"},
      // An unknown statement may be the table whose keyword the damage changed.
      {"bnet N {\n" + a + "node B {\n states = (y, n);\n prxbs = (0.5, 0.5);\n};\n};\n", -127,
       "(line 3) : ERROR: Node [B] has no table, but a statement that is not known"},
      {"bnet N {\nshape = round;\n};\n", 0, "-100 (line 2) : WARNING: 'shape' : Unknown Net Statement; passed over"},
      {"bnet N {\nvisual V1 {\n windowposn = (1, 2, 3);\n};\n};\n", 0,
       "-100 (line 3) : WARNING: Wrong Window Position; passed over"},
      {"bnet N {\nvisual V1 {\n tint = 3;\n};\n};\n", 0,
       "-100 (line 3) : WARNING: 'tint' : Unknown Visual Net Statement; passed over"},
      {"bnet N {\nnode B { states = (y, n); visual V1 { tint = 3; }; };\n};\n", 0,
       "-100 (line 2) : WARNING: 'tint' : Unknown Visual Node Statement; passed over"},
      {"bnet N {\nnode B { states = (y, n); title = 3; };\n};\n", 0,
       "-100 (line 2) : WARNING: '3' : String expected; passed over"},
      {"bnet N {\nnode B { states = (y, n); probs = (@Impos, 1); };\n};\n", -127, "(line 2) : ERROR: '@Impos' : Unknown marker"},
      {"bnet N {\nnode B { states = (y, n); parents = (Z); };\n};\n", -127, "(line 2) : Can't create arc from [Z] to [B]"},
      {"bnet N {\n" + a + "};\n", 0, ""},
      {"bnet N {\nnode B { states = (y, n); probs = (0.5, 0.25, 0.25); };\n};\n", -127,
       "(line 2) : Can't set probabilities for node [B]"},
      {"bnet N {\n" + a + "node B { chance = DETERMIN; states = (y, n); parents = (A); functable = (y, maybe); };\n};\n", -127,
       "(line 3) : ERROR: Entry 'maybe' of the function table names no state for node [B]"},
      {"bnet N {\nnode B { states = (y, n); levels = (0, 1, 2, 3, 4); };\n};\n", -127,
       "(line 2) : Inconsistent level count 5 for node [B]"},
      {"bnet N {\nnode B { visual V1 { center = (1); }; states = (y, n); };\n};\n", 0,
       "-100 (line 2) : WARNING: Invalid node center: 1 number, where it takes 2; passed over"},
      {"bnet {\n};\n", -127, "(line 1) : ERROR: '{' : Identifier expected"},
      // The lines "node T {" and "visual V1 {" swapped: T stands in the
      // view of the net, and T's statements in the net's view.
      {"bnet N {\n" + a + "visual V1 {\n kind = NATURE;\n states = (y, n);\n parents = (A);\n probs = ((0.5, 0.5), (0.1, 0.9));\n"
       " node T {\n  center = (1, 2);\n  };\n };\n};\n", -127,
       "(line 4) : ERROR: 'kind' : A statement of a node stands outside its node block"},
      {"bnet N {\n" + a + "visual V1 {\n defdispform = BELIEFBARS;\n node T {\n  center = (1, 2);\n  };\n };\n};\n", -127,
       "(line 5) : ERROR: 'node' : A node cannot stand inside another block"},
      // A node block not closed before the next node.
      {"bnet N {\nnode B { states = (y, n); probs = (0.5, 0.5);\n" + a + "};\n};\n", -127,
       "(line 3) : ERROR: 'node' : A node cannot stand inside another block"},
      // A node block closed early: its parents and table stand in the net.
      {"bnet N {\n" + a + "node B { states = (y, n); };\n parents = (A);\n probs = ((0.5, 0.5), (0.1, 0.9));\n};\n", -127,
       "(line 4) : ERROR: 'parents' : A statement of a node stands outside its node block"},
      // ... or in its user block.
      {"bnet N {\n" + a + "node B { states = (y, n); user U1 {\n parents = (A);\n probs = ((0.5, 0.5), (0.1, 0.9)); }; };\n};\n",
       -127, "(line 4) : ERROR: 'parents' : A statement of a node stands outside its node block"},
      // A node in a display block of the net that is passed over.
      {"bnet N {\nNodeSet Name {Nodes = (A);\n" + a + "};\n};\n", -127,
       "(line 3) : ERROR: 'node' : A node cannot stand inside another block"},
      // Statements of the format standing where they mean nothing: warnings.
      {"bnet N {\n" + a + "belief = (0.5, 0.5);\nvisual V1 { numcases = 3; };\n};\n", 0,
       "(line 4) : WARNING: 'numcases' : Statement not used in a visual block; passed over"},
  };
  // A read that succeeds passed over only what cost it nothing: warnings.
  tarsk_test::ExpectBrokenFiles("dne", cases, [](const BrokenCase& c, VRK_network& net) {
    for (int i = 0; c.status == 0 && i < net.GetLogger()->GetNumberOfErrors(); i++)
      EXPECT_EQ(net.GetLogger()->GetError(i), -100) << c.text << "\n" << LogText(net);
  });
}

// A word the reader does not know, repeated in a block, is said once for
// the block when it ends: at the line where it first stood, with how often
// and up to which line. A node of thousands of such statements gives one
// warning per word (in the order first met), and each block counts its
// own, in the net block too.
TEST(NeticaRead, StatementsPassedOverAreCountedOncePerWordAndBlock) {
  const int kLines = 3000;
  std::string text = "bnet N {\nhue = 1;\nnode A {\n\tstates = (y, n);\n\tparents = ();\n";
  for (int i = 0; i < kLines; i++) text += i % 3 == 2 ? "\tbar = 2;\n" : "\tfoo = " + std::to_string(i) + ";\n";
  text += "\tprobs = (0.25, 0.75);\n\t};\nhue = 2;\nnode B {\n\tstates = (y, n);\n\tparents = (A);\n"
          "\tfoo = 1;\n\tprobs = (0.5, 0.5, 0.1, 0.9);\n\t};\n};\n";
  const std::string path = WriteTempFile("passed_over.dne", text);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("A")), (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("B")), (std::vector<double>{0.5, 0.5, 0.1, 0.9}));
  // Node A's statements stand on lines 6 to 3005: foo on two lines of
  // three (2,000 of them, the last on line 3004), bar on every third
  // (1,000, from line 8 to 3005).
  EXPECT_EQ(LogText(net),
            "-100 (line 6) : WARNING: 'foo' : Unknown Node Statement (2000 times, lines 6 to 3004); passed over\n"
            "-100 (line 8) : WARNING: 'bar' : Unknown Node Statement (1000 times, lines 8 to 3005); passed over\n"
            "-100 (line 3012) : WARNING: 'foo' : Unknown Node Statement; passed over\n"
            "-100 (line 2) : WARNING: 'hue' : Unknown Net Statement (2 times, lines 2 to 3008); passed over\n");
}

TEST(NeticaRead, FileWithoutBnetIsRefused) {
  std::string path = WriteTempFile("none.dne", "// ~->[DNET-1]->~\nnet N { };\n");
  VRK_network net;
  tarsk_test::AddCpt(net, "kept", 3);
  EXPECT_EQ(net.ReadFile(path.c_str()), -127);
  EXPECT_EQ(LogText(net), "-127 (line 2) : ERROR: The file does not begin with a bnet block\n");
  EXPECT_GE(net.FindNode("kept"), 0);
}

TEST(NeticaWrite, RoundTripKeepsEveryTableOfAStandardNetwork) {
  VRK_network source;
  ASSERT_EQ(source.ReadFile(Data("insurance.xvrk").c_str()), 0);
  std::string path = TempFilePath("insurance.dne");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  tarsk_test::ExpectSameTables(source, back, 0);
}

TEST(NeticaWrite, EveryKindOfNodeTheFormatHoldsReadsBack) {
  VRK_network source;
  source.Header().SetName("name with \"quotes\"");
  int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.25, 0.75});
  int b = tarsk_test::AddCpt(source, "b", 3, {}, {0.5, 0.25, 0.25});
  int noisy = tarsk_test::AddNode(source, 146, "noisy", 2, {a, b});
  int truth = tarsk_test::AddNode(source, 20, "truth", 2, {a}, {0, 1, 1, 0});
  int d = tarsk_test::AddWithOutcomes(source, 17, "d", {"go", "stay"}, {noisy, truth});
  int u = tarsk_test::AddNode(source, 8, "u", 0, {d, a}, {3, -1, 0.5, 2});
  source.GetNode(a)->Header().SetName("back\\slash and \"quote\"");
  source.GetNode(a)->Header().GetUserProperties().AddProperty("note", "say \"hi\"");
  // A property whose value is empty is a property all the same.
  source.GetNode(a)->Header().GetUserProperties().AddProperty("empty", "");
  std::vector<double> points = {1.5, 7};
  static_cast<VRK_discDef*>(source.GetNode(a)->GetDefinition())->SetPointValues(points);
  std::string path = TempFilePath("kinds.dne");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  EXPECT_STREQ(back.Header().GetName(), "name with \"quotes\"");
  int ba = back.FindNode("a");
  EXPECT_STREQ(back.GetNode(ba)->Header().GetName(), "back\\slash and \"quote\"");
  const VRK_userProperties& props = back.GetNode(ba)->Header().GetUserProperties();
  ASSERT_EQ(props.GetNumberOfProperties(), 2);
  EXPECT_STREQ(props.GetId(0), "note");
  EXPECT_STREQ(props.GetValue(0), "say \"hi\"");
  EXPECT_STREQ(props.GetId(1), "empty");
  EXPECT_STREQ(props.GetValue(1), "");
  std::vector<double> readPoints;
  static_cast<VRK_discDef*>(back.GetNode(ba)->GetDefinition())->GetPointValues(readPoints);
  EXPECT_EQ(readPoints, points);
  EXPECT_EQ(back.GetNode(back.FindNode("truth"))->GetType(), 20);
  EXPECT_EQ(TableOf(back, back.FindNode("truth")), (std::vector<double>{0, 1, 1, 0}));
  EXPECT_EQ(back.GetNode(back.FindNode("d"))->GetType(), 17);
  EXPECT_EQ(TableOf(back, back.FindNode("u")), (std::vector<double>{3, -1, 0.5, 2}));
  EXPECT_EQ(TableOf(back, back.FindNode("noisy")), tarsk_test::ExpandedOf(source, noisy));
  (void)u;
}

TEST(NeticaWrite, EquationNodesAreRefusedBeforeAnyOutput) {
  VRK_network net;
  tarsk_test::AddCpt(net, "a", 2);
  tarsk_test::AddNode(net, 4, "eq", 0);
  std::string path = WriteTempFile("kept.dne", "old content");
  EXPECT_EQ(net.WriteFile(path.c_str()), -2);
  // The node, its kind and what the format holds.
  EXPECT_NE(LogText(net).find("Node 'eq': ERROR: This Network cannot be saved in Netica format: it is an equation node, "
                              "and the format holds chance, deterministic, decision and utility nodes only"),
            std::string::npos)
      << LogText(net);
  EXPECT_EQ(ReadWholeFile(path), "old content");
}

}  // namespace

}  // namespace netica_test
