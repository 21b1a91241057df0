// Hugin net files: a hand-written file with the constructs other tools
// write, broken files with their located messages, and write -> read round
// trips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "foundation/screen_info.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace hugin_test {

namespace {

using tarsk_test::LogText;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

const char kHandFile[] =
    "\n"
    "net\n"
    "{\n"
    "    node_size = (80 40);\n"
    "    HR_Grid_X = \"10\";\n"
    "    name = unnamedBN;\n"
    "}\n"
    "\n"
    "node Rain\n"
    "{\n"
    "\tlabel = \"It \\\"rains\\\"\";\n"
    "\tposition = (100 200);\n"
    "\tstates = (\"yes\" \"no\");\n"
    "\tHR_Desc = \"Weather\";\n"
    "\tsubtype = boolean;\n"
    "}\n"
    "discrete node K01.00 { label = \"\"; position = (300 50); states = (0 1 2); subtype = number;"
    " state_values = (0 5 10); }\n"
    "decision Go { states = (\"go\" \"stay\"); }\n"
    "utility U { }\n"
    "potential ( Rain ) { data = ( 0.2 0.8 );\texperience = 12; }\n"
    "potential (K01.00 | Rain)\n"
    "{\n"
    "    data\n"
    "     = (( 0.5 0.25 0.25 )\t%  Rain=yes\n"
    "        ( 0.125 0.125 0.75 ));\t%  Rain=no\n"
    "    model_nodes = ();\n"
    "    model_data = ( );\n"
    "}\n"
    "potential (Go | K01.00) { }\n"
    "potential (U | Go Rain) { data = (( 10 -5 ) ( 0 1e1 )); }\n";

TEST(HuginRead, HandWrittenFileGivesNodesTablesAndAttributes) {
  std::string path = WriteTempFile("hand.net", kHandFile);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  // The net block's name names the network; its tool's settings are
  // passed over, and the states 0, 1 and 2 become identifiers, which is said.
  EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
            (std::vector<std::string>{"-100|(line 5) : WARNING: 'HR_Grid_X' : Setting of the format's tool; passed over",
                                      "-100|(line 17) : WARNING: Node (\"K01_00\") has state names that are no "
                                      "identifiers; '0' becomes 'x0', '1' becomes 'x1', '2' becomes 'x2'"}));
  EXPECT_STREQ(net.Header().GetId(), "unnamedBN");
  int rain = net.FindNode("Rain");
  int k = net.FindNode("K01_00");
  int go = net.FindNode("Go");
  int u = net.FindNode("U");
  ASSERT_GE(rain, 0);
  ASSERT_GE(k, 0);
  ASSERT_GE(go, 0);
  ASSERT_GE(u, 0);
  EXPECT_STREQ(net.GetNode(rain)->Header().GetName(), "It \"rains\"");
  EXPECT_STREQ(net.GetNode(k)->Header().GetName(), "K01.00");  // label "" keeps the name
  EXPECT_EQ(net.GetNode(go)->GetType(), 17);
  EXPECT_EQ(net.GetNode(u)->GetType(), 8);
  EXPECT_STREQ(net.GetNode(rain)->Header().GetUserProperties().GetValue(0), "Weather");
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, k), (std::vector<std::string>{"x0", "x1", "x2"}));
  std::vector<double> points;
  static_cast<VRK_discDef*>(net.GetNode(k)->GetDefinition())->GetPointValues(points);
  EXPECT_EQ(points, (std::vector<double>{0, 5, 10}));
  EXPECT_EQ(tarsk_test::TableOf(net, k), (std::vector<double>{0.5, 0.25, 0.25, 0.125, 0.125, 0.75}));
  EXPECT_EQ(tarsk_test::TableOf(net, u), (std::vector<double>{10, -5, 0, 10}));
  EXPECT_EQ(net.GetNode(go)->Parents()[0], k);
  EXPECT_EQ(net.GetNode(u)->Parents()[0], go);
  // The format's vertical axis points up, the engine's down: mirrored so that
  // the top edge of the highest box (Rain: 200 + 40 / 2) comes to 0; Go and U
  // have no position and stand at the file's origin.
  EXPECT_EQ(net.GetNode(rain)->Header().GetScreenInfo().centerY, 220 - 200);
  EXPECT_EQ(net.GetNode(k)->Header().GetScreenInfo().centerY, 220 - 50);
  EXPECT_EQ(net.GetNode(go)->Header().GetScreenInfo().centerY, 220);
  EXPECT_EQ(net.GetNode(rain)->Header().GetScreenInfo().centerX, 100);
  EXPECT_EQ(net.GetNode(k)->Header().GetScreenInfo().height, 40);
}

// Single-state nodes get an impossible second state; posteriors of the rest
// stay those of the file: P(B = yes) = 0.3 given the one state of A.
TEST(HuginRead, SingleStateNodeGetsAnImpossibleSecondState) {
  std::string path = WriteTempFile(
      "single.net",
      "net { }\nnode A { states = (\"only\"); }\nnode B { states = (\"yes\" \"no\"); }\nnode C { states = (\"one\"); }\n"
      "potential (A) { data = (1); }\npotential (B | A) { data = ((0.3 0.7)); }\npotential (C) { }\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  int a = net.FindNode("A");
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, a), (std::vector<std::string>{"only", "impossible"}));
  EXPECT_EQ(tarsk_test::TableOf(net, a), (std::vector<double>{1, 0}));
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("B")), (std::vector<double>{0.3, 0.7, 0.5, 0.5}));
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("C")), (std::vector<double>{1, 0}));  // no data
  EXPECT_NE(LogText(net).find("-100 (line 2) : WARNING: Node (\"A\") has a single state"), std::string::npos)
      << LogText(net);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_NEAR(tarsk_test::ValueOf(net, net.FindNode("B"))[0], 0.3, 1e-12);
}

using BrokenCase = tarsk_test::BrokenFile;

TEST(HuginRead, BrokenFilesGiveLocatedMessages) {
  const std::string nodes = "net { }\nnode A { states = (\"y\" \"n\"); }\nnode B { states = (\"y\" \"n\"); }\n";
  const std::vector<BrokenCase> cases = {
      // What the engine cannot express fails the read.
      {"class C {\n}\n", -127, "(line 1) : ERROR: 'class' : Object-oriented class files are not supported"},
      {"net { }\ncontinuous node X { }\n", -127, "(line 2) : ERROR: 'continuous' : Continuous nodes not supported (yet)"},
      {"net { }\nfunction node X { }\n", -127, "(line 2) : ERROR: 'function' : Function and instance nodes are not supported"},
      {"net { }\ndecision D { states = (\"one\"); }\n", -127,
       "(line 2) : ERROR: 'D' : A decision with a single option is not supported"},
      {"net { }\nnode A { states = (\"y\" \"n\"); model_data = (x); }\n", -127,
       "(line 2) : ERROR: 'model_data' : Tables defined by expressions are not supported"},
      {nodes + "potential (A B) { }\n", -127, "(line 4) : ERROR: 'A' : Undirected arcs not (yet) supported"},
      {nodes + "potential (A) {\n model_data = ( A + 1 );\n}\n", -127,
       "(line 5) : ERROR: 'model_data' : Tables defined by expressions are not supported"},
      {nodes + "table (A) { }\n", -127, "(line 4) : ERROR: 'table' : Unknown Statement"},
      {"net {\n", -127, "(line 1) : ERROR: End of File : Expecting '}'"},
      // Damage that loses a node, a parent, a table or a potential is
      // reported where it is and fails the read once the file is read.
      {nodes + "potential (A) {\n data = (0.2 0.3 0.5);\n}\npotential (B) { }\n", -127,
       "(line 5) : ERROR: The table of node (\"A\") needs 2 numbers, the data holds 3"},
      {nodes + "potential (X | A) { }\n", -127, "(line 4) : ERROR: Node (\"X\") not found"},
      {nodes + "potential (A) { }\npotential (B | X) { }\n", -127,
       "(line 5) : ERROR: Couldn't add arc from parent node (\"X\")"},
      {nodes + "potential (A) { data = ((0.5 x)); }\npotential (B) { }\n", -127, "(line 4) : ERROR: 'x' : Unexpected"},
      {nodes + "potential (A) { }\n", -127, "(line 3) : ERROR: Node (\"B\") has no potential"},
      {"net { }\ndiscrete chance A { }\n", -127, "(line 2) : ERROR: 'chance' : Unknown Node Type"},
      {nodes + "potential (A) { data = (0.5 0.5); }\npotential (B", -128,
       "(line 5) : ERROR: The file ends inside a block; it is incomplete"},
      {"hello world\n", -127, "(line 1) : ERROR: The file does not begin with a net block"},
      {"% only a comment\n", -127, "(line 1) : ERROR: The file does not begin with a net block"},
      // Faults that lose nothing of the network are reported; the rest of
      // the file is read.
      {nodes + "potential (A) {\n values = (1);\n data = (0.5 0.5);\n}\npotential (B) { }\n", 0,
       "(line 5) : WARNING: 'values' : Unknown potential statement; passed over"},
      // An unknown statement may be the data or the states whose keyword
      // the damage changed.
      {nodes + "potential (A) {\n dxta = (0.5 0.5);\n}\npotential (B) { }\n", -127,
       "(line 6) : ERROR: The potential of node (\"A\") has no data, but a statement that is not known"},
      {"net { }\nnode A { stxtes = (\"y\" \"n\"); }\npotential (A) { data = (0.5 0.5); }\n", -127,
       "(line 2) : ERROR: Node (\"A\") has no states, but an attribute that is not known"},
      // A place or size of the display that cannot be read costs the
      // network nothing: passed over with a warning.
      {"net { }\nnode A { position = (1); states = (\"y\" \"n\"); }\npotential (A) { }\n", 0,
       "(line 2) : WARNING: 'position' : Node (\"A\") gives (1), which is not two numbers of the range -2147483648 to "
       "2147483647; passed over"},
      {"net { }\nnode A { position = (1 2 3); states = (\"y\" \"n\"); }\npotential (A) { }\n", 0,
       "(line 2) : WARNING: 'position' : Node (\"A\") gives (1 2 3), which is not two numbers"},
      {"net { node_size = (80); }\n", 0,
       "(line 1) : WARNING: 'node_size' : The net block gives (80), which is not two numbers"},
  };
  tarsk_test::ExpectBrokenFiles("net", cases);
}

// A row whose decimals sum to 1 up to rounding keeps its very numbers, as
// does one written with six digits, which misses 1 by no more than the
// update's check of tables lets a row miss it (5e-6), and a row holding a
// negative number; the format's other rows are weights, scaled here to sum
// 1 (expected values worked out by hand).
TEST(HuginRead, RowsThatAreDistributionsKeepTheirNumbers) {
  struct Case {
    const char* data;
    std::vector<double> table;
    double tolerance = 0;
  } cases[] = {
      // Six digits: 0.999999, and 0.99999999; these rows were scaled.
      {"(0.333333 0.333333 0.333333)", {0.333333, 0.333333, 0.333333}},
      {"(0.99 0.00999999 0)", {0.99, 0.00999999, 0}},
      {"(0.997 0.003000021 0)", {0.997, 0.003000021, 0}},
      // Percentages, and a row that misses 1 by 6e-6: weights.
      {"(20 30 50)", {0.2, 0.3, 0.5}, 1e-16},
      {"(0.499997 0.499997 0)", {0.5, 0.5, 0}, 1e-16},
      // 0.3 + 0.6 + 0.1 is 0.9999999999999999 in doubles; scaling gave
      // 0.30000000000000004, 0.6000000000000001, 0.10000000000000003.
      {"(0.3 0.6 0.1)", {0.3, 0.6, 0.1}},
      {"(0.7 0.2 0.1)", {0.7, 0.2, 0.1}},
      {"(0.333333333333 0.333333333333 0.333333333334)", {0.333333333333, 0.333333333333, 0.333333333334}},
      {"(0.9999999995 0 0)", {0.9999999995, 0, 0}},
      {"(3 1 4)", {0.375, 0.125, 0.5}},
      {"(0.25 0.25 0)", {0.5, 0.5, 0}},
      {"(0 0 0)", {1.0 / 3, 1.0 / 3, 1.0 / 3}},
      // No weights: scaled, -0.375 0.625 0.25 would read as -0.75 1.25 0.5, a
      // table with other numbers than the file's; kept, the table's check
      // names the negative entry.
      {"(-0.375 0.625 0.25)", {-0.375, 0.625, 0.25}},
  };
  for (const Case& c : cases) {
    std::string path = WriteTempFile("rows.net", std::string("net { }\nnode A { states = (\"x\" \"y\" \"z\"); }\n"
                                                             "potential (A) { data = ") + c.data + "; }\n");
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << c.data << "\n" << LogText(net);
    const std::vector<double> table = tarsk_test::TableOf(net, net.FindNode("A"));
    ASSERT_EQ(table.size(), c.table.size()) << c.data;
    // Exact: the numbers themselves, or their sum a power of two; else
    // within the rounding of the scaling.
    for (size_t i = 0; i < table.size(); i++) EXPECT_NEAR(table[i], c.table[i], c.tolerance) << c.data << " item " << i;
  }
}

// What the format's grammar allows and files of its tool hold: names that
// begin with '_' (made into identifiers, the name kept) and numbers that end
// in their point.
TEST(HuginRead, NamesWithAnUnderscoreFirstAndNumbersEndingInTheirPoint) {
  const std::string text =
      "net\n{\n node_size = (80. 40);\n}\nnode _a\n{\n states = (\"y\" \"n\");\n position = (10. 20);\n}\n"
      "node B\n{\n states = (\"y\" \"n\");\n}\npotential (_a) { data = (1. 0.); }\n"
      "potential (B | _a) { data = ((0.5 0.5) (0 1.)); }\n";
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("underscore.net", text).c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  const int a = net.FindNode("x_a");
  ASSERT_GE(a, 0);
  EXPECT_STREQ(net.GetNode(a)->Header().GetName(), "_a");
  EXPECT_EQ(tarsk_test::TableOf(net, a), (std::vector<double>{1, 0}));
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("B")), (std::vector<double>{0.5, 0.5, 0, 1}));
  EXPECT_EQ(net.GetNode(a)->Header().GetScreenInfo().centerX, 10);
}

TEST(HuginRead, LongNamesAndAttributesDoNotOverflow) {
  std::string longName(5000, 'a');
  std::string text = "net { " + longName + " = \"1\"; }\nnode " + longName + " { " + longName + " = \"" +
                     std::string(9000, 'v') + "\"; states = (\"" + longName + "\" \"b\"); }\npotential (" + longName +
                     ") { }\n";
  std::string path = WriteTempFile("long.net", text);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  int h = net.FindNode(longName.c_str());
  ASSERT_GE(h, 0);
  EXPECT_EQ(std::string(net.GetNode(h)->Header().GetUserProperties().GetValue(0)), std::string(9000, 'v'));
}

// The reader takes a row that is no distribution for weights and scales it:
// the writer writes it so, and the file read back and written again is the
// same file. A table the update refuses for such a row updates once read
// back; rows within 5e-6 of 1 keep their numbers. (By hand: (1, 3) scaled
// is (0.25, 0.75), (0, 0) uniform.)
TEST(HuginWrite, RowsOfWeightsAreWrittenAsTheReaderReadsThem) {
  VRK_network source;
  const int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.333333, 0.666666});
  tarsk_test::AddCpt(source, "b", 2, {a}, {1, 3, 0, 0});
  ASSERT_EQ(source.UpdateBeliefs(), -4);
  const std::string path = TempFilePath("weights.net");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  // The network written keeps its numbers.
  EXPECT_EQ(tarsk_test::TableOf(source, source.FindNode("b")), (std::vector<double>{1, 3, 0, 0}));
  EXPECT_NE(ReadWholeFile(path).find("data = ((0.25 0.75)\n            (0.5 0.5));"), std::string::npos)
      << ReadWholeFile(path);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(tarsk_test::TableOf(back, back.FindNode("a")), (std::vector<double>{0.333333, 0.666666}));
  EXPECT_EQ(tarsk_test::TableOf(back, back.FindNode("b")), (std::vector<double>{0.25, 0.75, 0.5, 0.5}));
  EXPECT_EQ(back.UpdateBeliefs(), 0) << LogText(back);
  const std::string again = TempFilePath("weights_again.net");
  ASSERT_EQ(back.WriteFile(again.c_str()), 0) << LogText(back);
  EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(path));
}

TEST(HuginWrite, RoundTripKeepsEveryTableOfAStandardNetwork) {
  VRK_network source;
  ASSERT_EQ(source.ReadFile(Data("hailfinder.xvrk").c_str()), 0);
  std::string path = TempFilePath("hailfinder.net");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  tarsk_test::ExpectSameTables(source, back, 1e-15);
}

TEST(HuginWrite, InfluenceDiagramNamesAndComputedTablesReadBack) {
  VRK_network source;
  int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.25, 0.75});
  int b = tarsk_test::AddCpt(source, "b", 3, {}, {0.5, 0.25, 0.25});
  int noisy = tarsk_test::AddNode(source, 146, "noisy", 2, {a, b});
  int d = tarsk_test::AddWithOutcomes(source, 17, "d", {"go", "stay"}, {noisy});
  int u = tarsk_test::AddNode(source, 8, "u", 0, {d, a}, {3, -1, 0.5, 2});
  source.GetNode(a)->Header().SetName("quote \" and back\\slash");
  source.GetNode(a)->Header().GetUserProperties().AddProperty("note", "say \"hi\"");
  std::string path = TempFilePath("diagram.net");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_STREQ(back.GetNode(back.FindNode("a"))->Header().GetName(), "quote \" and back\\slash");
  EXPECT_STREQ(back.GetNode(back.FindNode("a"))->Header().GetUserProperties().GetValue(0), "say \"hi\"");
  EXPECT_EQ(back.GetNode(back.FindNode("d"))->GetType(), 17);
  EXPECT_EQ(tarsk_test::TableOf(back, back.FindNode("u")), (std::vector<double>{3, -1, 0.5, 2}));
  // The noisy-MAX node comes back as the CPT it computes.
  std::vector<double> expanded = tarsk_test::ExpandedOf(source, noisy);
  std::vector<double> read = tarsk_test::TableOf(back, back.FindNode("noisy"));
  ASSERT_EQ(read.size(), expanded.size());
  for (size_t i = 0; i < read.size(); i++) EXPECT_NEAR(read[i], expanded[i], 1e-15);
  (void)u;
}

std::string Position(VRK_network& net, const char* id) {
  const VRK_screenInfo& s = net.GetNode(net.FindNode(id))->Header().GetScreenInfo();
  return std::to_string(s.centerX) + "," + std::to_string(s.centerY);
}

// The file's y axis points up. A file read is mirrored so that the top edge
// of the highest box lies at 0; a network written is mirrored about its
// lowest centre, whatever its boxes' heights, so that a file read and
// written again is the same file.
TEST(HuginLayout, PositionsAreMirroredTheSameWayOnEveryReadAndWrite) {
  const char kFile[] =
      "net { node_size = (80 40); }\n"
      "node A { position = (100 200); states = (\"y\" \"n\"); }\n"
      "node B { position = (50 120); states = (\"y\" \"n\"); }\n"
      "node C { position = (-30 -60); states = (\"y\" \"n\"); }\n"
      "potential (A) { data = (0.5 0.5); }\npotential (B | A) { data = ((0.5 0.5) (0.5 0.5)); }\n"
      "potential (C) { data = (0.5 0.5); }\n";
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("layout.net", kFile).c_str()), 0) << LogText(net);
  // The top edge: 200 + 40 / 2 = 220, less each file y.
  EXPECT_EQ(Position(net, "A"), "100,20");
  EXPECT_EQ(Position(net, "B"), "50,100");
  EXPECT_EQ(Position(net, "C"), "-30,280");
  std::string first = TempFilePath("layout-1.net");
  ASSERT_EQ(net.WriteFile(first.c_str()), 0) << LogText(net);
  // The lowest centre (C, 280) at y = 0.
  std::string text = ReadWholeFile(first);
  EXPECT_NE(text.find("position = (100 260);"), std::string::npos) << text;
  EXPECT_NE(text.find("position = (50 180);"), std::string::npos) << text;
  EXPECT_NE(text.find("position = (-30 0);"), std::string::npos) << text;
  VRK_network back;
  ASSERT_EQ(back.ReadFile(first.c_str()), 0) << LogText(back);
  for (const char* id : {"A", "B", "C"}) EXPECT_EQ(Position(back, id), Position(net, id)) << id;

  // Boxes of another height than the format's one size: the first write and
  // the write of the file read back are the same file.
  VRK_network own;
  int a = tarsk_test::AddCpt(own, "a", 2, {}, {0.25, 0.75});
  int b = tarsk_test::AddCpt(own, "b", 2, {a}, {0.5, 0.5, 0.125, 0.875});
  int heights[] = {30, 50};
  int centres[][2] = {{55, 45}, {170, 130}};
  for (int i = 0; i < 2; i++) {
    VRK_screenInfo& s = own.GetNode(i == 0 ? a : b)->Header().GetScreenInfo();
    s.centerX = centres[i][0];
    s.centerY = centres[i][1];
    s.width = 70;
    s.height = heights[i];
  }
  std::string once = TempFilePath("own-1.net"), twice = TempFilePath("own-2.net");
  ASSERT_EQ(own.WriteFile(once.c_str()), 0) << LogText(own);
  VRK_network read;
  ASSERT_EQ(read.ReadFile(once.c_str()), 0) << LogText(read);
  ASSERT_EQ(read.WriteFile(twice.c_str()), 0) << LogText(read);
  EXPECT_EQ(ReadWholeFile(twice), ReadWholeFile(once));
  EXPECT_NE(ReadWholeFile(once).find("position = (55 85);"), std::string::npos) << ReadWholeFile(once);
  EXPECT_NE(ReadWholeFile(once).find("position = (170 0);"), std::string::npos) << ReadWholeFile(once);
}

const double kInf = std::numeric_limits<double>::infinity();

// A node's interval bounds, or with `points` its point values.
std::vector<double> ValuesOf(const VRK_network& net, const char* id, bool points = false) {
  std::vector<double> out;
  const auto* def = dynamic_cast<const VRK_discDef*>(net.GetNode(net.FindNode(id))->GetDefinition());
  EXPECT_EQ(points ? def->GetPointValues(out) : def->GetIntervals(out), 0) << id;
  return out;
}

std::vector<double> IntervalsOf(const VRK_network& net, const char* id) { return ValuesOf(net, id); }
std::vector<double> PointValuesOf(const VRK_network& net, const char* id) { return ValuesOf(net, id, true); }

// Interval nodes bound their outer intervals by "-infinity" and "infinity";
// a sign before anything else is no number and is refused.
TEST(HuginRead, StateValuesTakeTheInfinityWords) {
  const std::string head = "net\n{\n}\nnode A\n{\n states = (\"lo\" \"mid\" \"hi\");\n subtype = interval;\n";
  const std::string tail = "}\npotential (A) { data = (0.2 0.3 0.5); }\n";
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("open.net", head + " state_values = (-infinity 0 10 infinity);\n" + tail).c_str()),
            0)
      << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  EXPECT_EQ(IntervalsOf(net, "A"), (std::vector<double>{-kInf, 0, 10, kInf}));
  VRK_network bad;
  EXPECT_EQ(bad.ReadFile(WriteTempFile("sign.net", head + " state_values = (- 0 10 20);\n" + tail).c_str()), -127);
  EXPECT_NE(LogText(bad).find("(line 8) : ERROR: '0' : 'infinity' expected"), std::string::npos) << LogText(bad);
  // A sign before a character the tokenizer cannot read ended in a loop that
  // stepped back over the number before the sign.
  VRK_network unreadable;
  EXPECT_EQ(unreadable.ReadFile(WriteTempFile("sign_unknown.net", "net\n{\n    node_size = (1e309 -\xcd" "3e9)324); }\n")
                                    .c_str()),
            -127);
}

// A numbered node's values and an interval node's bounds, open ends among
// them, are written as subtype and state_values, and read back the same; a
// value that is no number has no spelling there, and the write is refused
// before any output.
TEST(HuginWrite, StateValuesAndIntervalsReadBack) {
  VRK_network source;
  const int n = tarsk_test::AddCpt(source, "n", 3, {}, {0.2, 0.3, 0.5});
  const int iv = tarsk_test::AddCpt(source, "iv", 3, {n}, {0.1, 0.2, 0.7, 0.3, 0.3, 0.4, 0.5, 0.25, 0.25});
  tarsk_test::AddCpt(source, "plain", 2, {iv}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  auto* numbered = dynamic_cast<VRK_discDef*>(source.GetNode(n)->GetDefinition());
  auto* interval = dynamic_cast<VRK_discDef*>(source.GetNode(iv)->GetDefinition());
  // The ends of the doubles as well: the smallest subnormal and the largest
  // magnitude keep every bit through the text.
  const double kMax = std::numeric_limits<double>::max();
  const double kTiny = std::numeric_limits<double>::denorm_min();
  ASSERT_EQ(numbered->SetPointValues(std::vector<double>{kTiny, 0.1, -kMax}), 0);
  ASSERT_EQ(interval->SetIntervals(std::vector<double>{-kInf, 0.1, 7, kInf}, false), 0);
  const std::string path = TempFilePath("values.net");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  const std::string text = ReadWholeFile(path);
  EXPECT_NE(text.find("    subtype = number;\n    state_values = (5e-324 0.1 -1.7976931348623157e+308);\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    subtype = interval;\n    state_values = (-infinity 0.1 7 infinity);\n"),
            std::string::npos)
      << text;
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  EXPECT_EQ(PointValuesOf(back, "n"), (std::vector<double>{kTiny, 0.1, -kMax}));
  EXPECT_EQ(IntervalsOf(back, "iv"), (std::vector<double>{-kInf, 0.1, 7, kInf}));
  std::vector<double> none;
  const auto* plain = dynamic_cast<const VRK_discDef*>(back.GetNode(back.FindNode("plain"))->GetDefinition());
  EXPECT_NE(plain->GetPointValues(none), 0);
  EXPECT_NE(plain->GetIntervals(none), 0);
  const std::string again = TempFilePath("values_again.net");
  ASSERT_EQ(back.WriteFile(again.c_str()), 0) << LogText(back);
  EXPECT_EQ(ReadWholeFile(again), text);

  ASSERT_EQ(numbered->SetPointValues(std::vector<double>{1, std::nan(""), 3}), 0);
  const std::string kept = WriteTempFile("nan_values.net", "old content");
  EXPECT_EQ(source.WriteFile(kept.c_str()), -2);
  EXPECT_NE(LogText(source).find("Node 'n': ERROR: This Network cannot be saved in Hugin format: a value of its states "
                                 "is not a number"),
            std::string::npos)
      << LogText(source);
  EXPECT_EQ(ReadWholeFile(kept), "old content");
}

TEST(HuginWrite, NodesTheFormatCannotHoldAreRefusedBeforeAnyOutput) {
  VRK_network net;
  tarsk_test::AddCpt(net, "a", 2);
  tarsk_test::AddNode(net, 4, "eq", 0);
  std::string path = WriteTempFile("kept.net", "old content");
  EXPECT_EQ(net.WriteFile(path.c_str()), -2);
  // The node, its kind and what the format holds.
  EXPECT_NE(LogText(net).find("Node 'eq': ERROR: This Network cannot be saved in Hugin format: it is an equation node, "
                              "and the format holds chance, deterministic, decision and utility nodes only"),
            std::string::npos)
      << LogText(net);
  EXPECT_EQ(ReadWholeFile(path), "old content");
}

}  // namespace

}  // namespace hugin_test
