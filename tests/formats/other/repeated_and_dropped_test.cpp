// What the Hugin, Netica and XMLBIF readers did with a statement given twice
// and with parts of a node the engine has no place for: each is said,
// naming the statement and its line, or the read is refused. A statement
// that shapes a node (its states, its table) given twice, otherwise, leaves
// it open which the file means: refused. The same again, a text or a place
// given twice: the last is kept, said. A decision's table and a utility
// node's states: not kept, said (numbers all alike, which tools write for a
// decision, say nothing and go without a word).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace repeated_and_dropped_test {

namespace {

using tarsk_test::BrokenFile;
using tarsk_test::LogText;

std::vector<std::string> OutcomesOf(const VRK_network& net, const char* id) {
  std::vector<std::string> out;
  const VRK_idArray* ids = net.GetNode(net.FindNode(id))->GetDefinition()->GetOutcomeIds();
  for (int i = 0; ids != nullptr && i < ids->GetSize(); i++) out.push_back((*ids)[i]);
  return out;
}

// A read that succeeds says nothing but what the case names.
void ExpectOnlyMessage(const BrokenFile& c, VRK_network& net) {
  if (c.status != 0) return;
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), c.message.empty() ? 0 : 1) << LogText(net);
}

const std::string kHuginA = "net\n{\n}\nnode A\n{\n";

TEST(RepeatedAndDropped, Hugin) {
  const std::string potentialA = "potential (A) { data = (0.3 0.7); }\n";
  const std::string potentialA3 = "potential (A) { data = (0.2 0.3 0.5); }\n";
  const std::vector<BrokenFile> cases = {
      // States twice: otherwise refused, before any table is read; the same
      // again kept.
      {kHuginA + " states = (\"a0\");\n states = (\"a0\" \"a1\");\n}\npotential (A) { }\n", -127,
       "(line 7) : ERROR: 'states' : Node (\"A\") gives it a second time (first at line 6); which one holds cannot "
       "be told"},
      {kHuginA + " states = (\"a0\");\n states = (\"a0\" \"a1\");\n}\n" + potentialA, -127,
       "(line 7) : ERROR: 'states' : Node (\"A\") gives it a second time (first at line 6)"},
      {kHuginA + " states = (\"y\" \"n\");\n states = (\"y\" \"n\");\n}\n" + potentialA, 0,
       "(line 7) : WARNING: 'states' : Node (\"A\") gives it a second time (first at line 6); the last is kept"},
      // A label, a position, a subtype or a free attribute twice: the last.
      {kHuginA + " label = \"one\";\n states = (\"y\" \"n\");\n label = \"two\";\n}\n" + potentialA, 0,
       "(line 8) : WARNING: 'label' : Node (\"A\") gives it a second time (first at line 6); the last is kept"},
      {kHuginA + " states = (\"y\" \"n\");\n note = \"a\";\n note = \"b\";\n}\n" + potentialA, 0,
       "(line 8) : WARNING: 'note' : Node (\"A\") gives it a second time (first at line 7); the last is kept"},
      // The table twice in a potential, and a potential twice.
      {kHuginA + " states = (\"y\" \"n\");\n}\npotential (A)\n{\n data = (0.3 0.7);\n data = (0.6 0.4);\n}\n", -127,
       "(line 11) : ERROR: 'data' : The potential of node (\"A\") gives its table a second time (first at line 10), "
       "otherwise; which one holds cannot be told"},
      {kHuginA + " states = (\"y\" \"n\");\n}\npotential (A)\n{\n data = (0.3 0.7);\n data = (0.3 0.7);\n}\n", 0,
       "(line 11) : WARNING: 'data' : The potential of node (\"A\") gives its table a second time (first at line "
       "10); the last is kept"},
      {kHuginA + " states = (\"y\" \"n\");\n}\n" + potentialA + potentialA, -127,
       "(line 9) : ERROR: 'potential' : The node (\"A\") is given a second potential (first at line 8)"},
      // A decision's table: a policy the engine does not keep; ones (what
      // tools write) say nothing.
      {"net\n{\n}\nnode A\n{\n states = (\"y\" \"n\");\n}\ndecision D\n{\n states = (\"go\" \"stay\");\n}\n" +
           potentialA + "potential (D | A)\n{\n data = ((1 0) (0 1));\n}\n",
       0, "(line 15) : WARNING: 'data' : Node (\"D\") is a decision, which holds no table; its numbers are not kept"},
      {"net\n{\n}\nnode A\n{\n states = (\"y\" \"n\");\n}\ndecision D\n{\n states = (\"go\" \"stay\");\n}\n" +
           potentialA + "potential (D | A)\n{\n data = ((1 1) (1 1));\n}\n",
       0, ""},
      // A utility node's states.
      {"net\n{\n}\nutility U\n{\n states = (\"u1\" \"u2\");\n}\npotential (U) { data = (5); }\n", 0,
       "(line 6) : WARNING: 'states' : Node (\"U\") is a utility node, which has no states; passed over"},
      // State values that do not fit the states, before or after them,
      // with or without a subtype, and those of a utility node (whose
      // reading crashed).
      {kHuginA + " subtype = number;\n state_values = (1 2);\n states = (\"a\" \"b\" \"c\");\n}\n" + potentialA3,
       0,
       "(line 7) : WARNING: 'state_values' : Node (\"A\") gives 2 values for its 3 states, where its subtype number "
       "takes one per state; passed over"},
      {kHuginA + " states = (\"a\" \"b\" \"c\");\n state_values = (1 2);\n}\n" + potentialA3, 0,
       "(line 7) : WARNING: 'state_values' : Node (\"A\") gives 2 values for its 3 states, which are neither one "
       "value per state nor the bounds of their intervals; passed over"},
      {kHuginA + " states = (\"a\" \"b\");\n subtype = boolean;\n state_values = (0 1);\n}\n" + potentialA, 0,
       "(line 8) : WARNING: 'state_values' : Node (\"A\") is of subtype boolean, whose states take no values; passed "
       "over"},
      {"net\n{\n}\nutility U\n{\n subtype = number;\n state_values = ();\n}\npotential (U) { data = (5); }\n", 0,
       "(line 7) : WARNING: 'state_values' : Node (\"U\") is a utility node, which has no states; passed over"},
      {"net\n{\n}\nutility U\n{\n subtype = interval;\n state_values = (0);\n}\npotential (U) { data = (5); }\n", 0,
       "(line 7) : WARNING: 'state_values' : Node (\"U\") is a utility node, which has no states; passed over"},
  };
  tarsk_test::ExpectBrokenFiles("net", cases, ExpectOnlyMessage);
}

// State values that fit are kept: one per state with the subtype number (or
// no subtype), the bounds of the intervals with interval (or no subtype and
// one more value than states).
TEST(RepeatedAndDropped, HuginStateValuesThatFitAreKept) {
  struct Case {
    const char* attributes;
    bool points;
    std::vector<double> values;
  } cases[] = {
      {" subtype = number;\n state_values = (1 2.5 4);\n", true, {1, 2.5, 4}},
      {" state_values = (1 2.5 4);\n", true, {1, 2.5, 4}},
      {" subtype = interval;\n state_values = (0 1 2 10);\n", false, {0, 1, 2, 10}},
      {" state_values = (0 1 2 10);\n", false, {0, 1, 2, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    VRK_network net;
    const std::string text =
        kHuginA + " states = (\"a\" \"b\" \"c\");\n" + c.attributes + "}\npotential (A) { data = (0.2 0.3 0.5); }\n";
    ASSERT_EQ(net.ReadFile(WriteTempFile("values.net", text).c_str()), 0) << LogText(net);
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
    const VRK_discDef* def = dynamic_cast<const VRK_discDef*>(net.GetNode(net.FindNode("A"))->GetDefinition());
    std::vector<double> got;
    EXPECT_EQ(c.points ? def->GetPointValues(got) : def->GetIntervals(got), 0);
    EXPECT_EQ(got, c.values);
  }
}

// Renaming repeats renames no name the file gives once: ("a" "a" "x2")
// reads as (a, x3, x2); the XMLBIF outcomes 1, x1, 1 as (x2, x1, x3).
TEST(RepeatedAndDropped, ARepeatGetsANameNoStateHas) {
  VRK_network hugin;
  ASSERT_EQ(hugin.ReadFile(WriteTempFile("repeats.net", kHuginA + " states = (\"a\" \"a\" \"x2\");\n}\n"
                                                                   "potential (A) { data = (0.2 0.3 0.5); }\n")
                               .c_str()),
            0)
      << LogText(hugin);
  EXPECT_EQ(OutcomesOf(hugin, "A"), (std::vector<std::string>{"a", "x3", "x2"}));
  EXPECT_EQ(LogText(hugin),
            "-100 (line 6) : WARNING: Node (\"A\") lists a state name twice (or names that become one identifier); "
            "'a' becomes 'x3'\n");
  VRK_network xmlbif;
  const std::string bif =
      "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\"><NETWORK><NAME>n</NAME>\n<VARIABLE TYPE=\"nature\"><NAME>A</NAME>"
      "<OUTCOME>1</OUTCOME><OUTCOME>x1</OUTCOME><OUTCOME>1</OUTCOME></VARIABLE>\n<DEFINITION><FOR>A</FOR>"
      "<TABLE>0.2 0.3 0.5</TABLE></DEFINITION></NETWORK></BIF>\n";
  ASSERT_EQ(xmlbif.ReadFile(WriteTempFile("repeats.bif", bif).c_str()), 0) << LogText(xmlbif);
  EXPECT_EQ(OutcomesOf(xmlbif, "A"), (std::vector<std::string>{"x2", "x1", "x3"}));
}

// The Hugin net block's name and label name the network; the settings of
// the format's tool (HR_..., software) are passed over as such.
TEST(RepeatedAndDropped, HuginNetBlockNamesTheNetwork) {
  VRK_network net;
  const std::string text =
      "net\n{\n name = \"river model\";\n label = \"The River\";\n software = \"x 1.0\";\n HR_Grid_X = \"10\";\n}\n"
      "node A\n{\n states = (\"y\" \"n\");\n}\npotential (A) { data = (0.5 0.5); }\n";
  ASSERT_EQ(net.ReadFile(WriteTempFile("named.net", text).c_str()), 0) << LogText(net);
  EXPECT_STREQ(net.Header().GetId(), "river_model");
  EXPECT_STREQ(net.Header().GetName(), "The River");
  EXPECT_EQ(LogText(net),
            "-100 (line 5) : WARNING: 'software' : Setting of the format's tool; passed over\n"
            "-100 (line 6) : WARNING: 'HR_Grid_X' : Setting of the format's tool; passed over\n");
}

const std::string kNeticaA = "bnet N {\nnode A { kind = NATURE; discrete = TRUE; chance = CHANCE; states = (y, n);\n"
                             " parents = (); probs = (0.3, 0.7); };\n";

TEST(RepeatedAndDropped, Netica) {
  const std::vector<BrokenFile> cases = {
      {"bnet N {\nnode A {\n kind = NATURE;\n discrete = TRUE;\n kind = DECISION;\n states = (y, n);\n"
       " parents = ();\n probs = (0.3, 0.7);\n };\n};\n",
       -127,
       "(line 5) : ERROR: 'kind' : Node [A] gives it a second time (first at line 3), otherwise; which one holds "
       "cannot be told"},
      {"bnet N {\nnode A {\n kind = NATURE;\n kind = NATURE;\n discrete = TRUE;\n states = (y, n);\n"
       " parents = ();\n probs = (0.3, 0.7);\n };\n};\n",
       0, "(line 4) : WARNING: 'kind' : Node [A] gives it a second time (first at line 3); the last is kept"},
      {"bnet N {\nnode A {\n title = \"one\";\n discrete = TRUE;\n states = (y, n);\n parents = ();\n"
       " probs = (0.3, 0.7);\n title = \"two\";\n };\n};\n",
       0, "(line 8) : WARNING: 'title' : Node [A] gives it a second time (first at line 3); the last is kept"},
      // A decision's table, a utility node's states.
      {kNeticaA + "node D {\n kind = DECISION;\n discrete = TRUE;\n states = (go, stay);\n parents = (A);\n"
                  " probs = ((1, 0), (0, 1));\n };\n};\n",
       0, "(line 9) : WARNING: 'probs' : Node [D] is a decision, which holds no table; its entries are not kept"},
      {kNeticaA + "node D {\n kind = DECISION;\n discrete = TRUE;\n states = (go, stay);\n parents = (A);\n"
                  " probs = ((1, 1), (1, 1));\n };\n};\n",
       0, ""},
      {kNeticaA + "node U {\n kind = UTILITY;\n discrete = FALSE;\n states = (u1, u2);\n parents = (A);\n"
                  " functable = (5, 7);\n };\n};\n",
       0, "(line 4) : WARNING: 'states' : Node [U] is a utility node, which has no states; passed over"},
      // A function table beside the probabilities: said where the two
      // disagree, silent where they agree.
      {kNeticaA + "node B {\n kind = NATURE;\n discrete = TRUE;\n chance = CHANCE;\n states = (b1, b2);\n"
                  " parents = (A);\n probs = ((0.9, 0.1), (0.2, 0.8));\n functable = (b1, b2);\n };\n};\n",
       0,
       "(line 11) : WARNING: 'functable' : Node [B] gives probabilities and a function table that does not agree "
       "with them; the probabilities are kept, the function table is not"},
      {kNeticaA + "node B {\n kind = NATURE;\n discrete = TRUE;\n chance = DETERMIN;\n states = (b1, b2);\n"
                  " parents = (A);\n probs = ((0, 1), (1, 0));\n functable = (b2, b1);\n };\n};\n",
       0, ""},
      // Deterministic in word but not in its probabilities: a chance node.
      {kNeticaA + "node B {\n kind = NATURE;\n discrete = TRUE;\n chance = DETERMIN;\n states = (b1, b2);\n"
                  " parents = (A);\n probs = ((0.9, 0.1), (0, 1));\n };\n};\n",
       0,
       "(line 10) : WARNING: Node [B] is deterministic (chance = DETERMIN), but row 0 of its table is (0.9, 0.1), "
       "not one state; it is read as a chance node"},
      // A function table names states called by numbers, and numbers end
      // in their point.
      {kNeticaA + "node B {\n kind = NATURE;\n discrete = TRUE;\n chance = DETERMIN;\n states = (0, 1);\n"
                  " parents = (A);\n functable = (1, 0);\n };\nnode C { kind = NATURE; discrete = TRUE;"
                  " states = (c1, c2); parents = (); probs = (1., 0.); };\n};\n",
       0, "(line 4) : WARNING: Node [B] has state names that are no identifiers; '0' becomes 'x0', '1' becomes 'x1'"},
  };
  tarsk_test::ExpectBrokenFiles("dne", cases, [](const BrokenFile& c, VRK_network& net) {
    ExpectOnlyMessage(c, net);
    if (c.status != 0) return;
    if (c.message.find("read as a chance node") != std::string::npos) {
      EXPECT_EQ(net.GetNode(net.FindNode("B"))->GetType(), VRK_nodeDef::kCpt);
    }
    if (c.message.find("'0' becomes 'x0'") != std::string::npos) {
      EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("B")), (std::vector<double>{0, 1, 1, 0}));
      EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("C")), (std::vector<double>{1, 0}));
    }
  });
}

const std::string kBifHead = "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\">\n<NETWORK>\n<NAME>n</NAME>\n";
const std::string kBifA =
    "<VARIABLE TYPE=\"nature\"><NAME>A</NAME><OUTCOME>y</OUTCOME><OUTCOME>n</OUTCOME></VARIABLE>\n";

TEST(RepeatedAndDropped, Xmlbif) {
  const std::string defA = "<DEFINITION><FOR>A</FOR><TABLE>0.3 0.7</TABLE></DEFINITION>\n";
  const std::string end = "</NETWORK>\n</BIF>\n";
  const std::string decision =
      "<VARIABLE TYPE=\"decision\"><NAME>D</NAME><OUTCOME>go</OUTCOME><OUTCOME>stay</OUTCOME></VARIABLE>\n";
  const std::vector<BrokenFile> cases = {
      {kBifHead + kBifA + defA + "<DEFINITION><FOR>A</FOR><TABLE>0.6 0.4</TABLE></DEFINITION>\n" + end, -103,
       "Variable 'A' has a second DEFINITION (the first at line 6); which one holds cannot be told"},
      // A decision lists its information parents again: no contradiction;
      // its table is a policy the engine does not keep.
      {kBifHead + kBifA + decision + defA + "<DEFINITION><FOR>D</FOR><GIVEN>A</GIVEN></DEFINITION>\n" +
           "<DEFINITION><FOR>D</FOR><GIVEN>A</GIVEN></DEFINITION>\n" + end,
       0, ""},
      {kBifHead + kBifA + decision + defA + "<DEFINITION><FOR>D</FOR><GIVEN>A</GIVEN><TABLE>1 0 0 1</TABLE></DEFINITION>\n" +
           end,
       0, "(line 8) : WARNING: 'TABLE' : Variable 'D' is a decision, which holds no table; its numbers are not kept"},
      {kBifHead + kBifA + "<VARIABLE TYPE=\"utility\"><NAME>U</NAME><OUTCOME>a</OUTCOME><OUTCOME>b</OUTCOME>"
                          "</VARIABLE>\n" + defA + "<DEFINITION><FOR>U</FOR><GIVEN>A</GIVEN><TABLE>5 7</TABLE></DEFINITION>\n" +
           end,
       0,
       "(line 6) : WARNING: 'OUTCOME' : Variable 'U' is a utility node, which has no outcomes; its 2 outcomes are not "
       "kept"},
      // FOR, GIVEN and TABLE in any order; PROBABILITY for DEFINITION; a
      // VARIABLE without TYPE is "nature", as the format's DTD says.
      {kBifHead + kBifA + "<VARIABLE><NAME>B</NAME><OUTCOME>b1</OUTCOME><OUTCOME>b2</OUTCOME></VARIABLE>\n" + defA +
           "<PROBABILITY><TABLE>0.9 0.1 0.2 0.8</TABLE><GIVEN>A</GIVEN><FOR>B</FOR></PROBABILITY>\n" + end,
       0, ""},
  };
  tarsk_test::ExpectBrokenFiles("bif", cases, [](const BrokenFile& c, VRK_network& net) {
    ExpectOnlyMessage(c, net);
    if (c.status == 0 && c.message.empty() && net.FindNode("B") >= 0) {
      EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("B")), (std::vector<double>{0.9, 0.1, 0.2, 0.8}));
    }
  });
}

}  // namespace

}  // namespace repeated_and_dropped_test
