// Equation nodes, multi-attribute utility nodes and user functions in the
// native XML document: a document written by hand is read into exactly the
// values it states, small networks are written as documents spelled out here
// by hand, broken equations and expressions fail with their exact messages,
// and a corpus of such networks survives write, read and write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "equations/equation_def.h"
#include "equations/mau_def.h"
#include "formats/native/xvrk_extension.h"
#include "foundation/matrix.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"
#include "support/network_corpus.h"
#include "support/network_diff.h"
#include "support/xvrk_io.h"
#include "support/seed_count.h"

namespace xvrk_equation_test {

using tarsk_test::EquationOf;
using tarsk_test::LoggedEntries;
using tarsk_test::NodesDocument;
using tarsk_test::ReadXvrk;
using tarsk_test::WriteXvrk;

namespace {

// Checks that equation nodes, multi-attribute utility nodes and user functions pass between XML
// text and a network unchanged. The fixture reads one literal document before each of its tests,
// which compare equations, bounds, intervals, expressions and evidence with what the text states.
// The writing test goes the other way, from a network built by calls to fragments of text. A table
// of faulty documents pairs each with the position and message that end the log. The last tests
// write generated networks, read them back and write them again.
typedef std::vector<std::string> Strings;
// Log entries as code and message in logged order, so one comparison checks the texts and also
// that nothing else was logged.
typedef std::vector<std::pair<int, std::string>> Entries;

const double kInfinity = std::numeric_limits<double>::infinity();

// The numbers here depend on each other. Pressure has three intervals and Alarm two states, so
// Alarm needs 3 * 2 = 6 probabilities. Act is the only decision above Score and has two states, so
// Score needs two expressions although it has three parents. The functions stand before the nodes
// because the equations call them while they are being read.
const char kHandWritten[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tarsk version="1.0" id="Plant">
  <functions>
    <function>twice(x) = 2 * x</function>
    <function>excess(a, b) = Max(a - b, 0)</function>
  </functions>
  <nodes>
    <cpt id="Demand">
      <state id="Low"/>
      <state id="High"/>
      <probabilities>0.25 0.75</probabilities>
    </cpt>
    <equation id="Flow" diagtype="observation">
      <parents>Demand</parents>
      <definition lower="0" upper="100" default="12.5" lowernominal="5">Flow = If(Demand = "High", twice(20), 15)</definition>
    </equation>
    <equation id="Pressure">
      <parents>Flow</parents>
      <definition lower="-10" upper="50" uppernominal="40">Pressure = excess(Flow, 10) / 2 + Normal(0, 0.5)</definition>
      <discretization>
        <interval label="Low" upper="0"/>
        <interval upper="20"/>
        <interval label="High" upper="50"/>
      </discretization>
    </equation>
    <cpt id="Alarm">
      <state id="Off"/>
      <state id="On"/>
      <parents>Pressure</parents>
      <probabilities>1 0 0.5 0.5 0 1</probabilities>
    </cpt>
    <decision id="Act">
      <state id="Wait"/>
      <state id="Vent"/>
    </decision>
    <utility id="Cost">
      <parents>Act</parents>
      <utilities>0 -30</utilities>
    </utility>
    <utility id="Damage">
      <parents>Alarm</parents>
      <utilities>0 -100</utilities>
    </utility>
    <mau id="Total">
      <parents>Cost Damage</parents>
      <weights>0.25 0.75</weights>
    </mau>
    <maux id="Score">
      <parents>Act Damage Cost</parents>
      <expression>Cost + Damage</expression>
      <expression>If(Damage &lt; -50, twice(Cost), Cost)</expression>
    </maux>
  </nodes>
  <cases>
    <case name="Reading">
      <evidence node="Flow" value="35.5"/>
      <evidence node="Pressure" state="12.25"/>
      <evidence node="Demand" state="High"/>
    </case>
  </cases>
</tarsk>
)";

class HandWrittenEquations : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a network that
    // was not read.
    ASSERT_EQ(ReadXvrk(net_, kHandWritten, VRK_noXmlExtension()), 0) << net_.GetLogger()->GetLastErrorMessage();
    // A read can return 0 and still have logged warnings about unknown elements or attributes; the
    // empty log rules these out.
    EXPECT_EQ(LoggedEntries(net_), Entries{});
  }
  // The id must be one in the document: FindNode gives a negative handle for an unknown one, and
  // the helpers below pass the handle on unchecked.
  int Handle(const char* id) { return net_.FindNode(id); }
  VRK_equation& Equation(const char* id) { return *EquationOf(net_, Handle(id)); }
  // The cast is not checked at run time, so the id must be that of a mau or maux element, here
  // Total or Score.
  VRK_mau& Mau(const char* id) { return *static_cast<VRK_mau*>(net_.GetNode(Handle(id))->GetDefinition()); }
  Strings Parents(const char* id) {
    Strings out;
    const VRK_intArray& parents = net_.GetNode(Handle(id))->Parents();
    for (int i = 0; i < parents.GetSize(); i++) out.push_back(net_.GetNode(parents[i])->GetId());
    return out;
  }

  // gtest makes a new fixture object for each test, so a test may change this network without
  // touching the others.
  VRK_network net_;
};

TEST_F(HandWrittenEquations, UserFunctionsAreInstalledAndCalledByTheEquations) {
  std::vector<std::string> texts;
  net_.GetExtFunctions(texts, true);
  // The texts come back in document order and without their spaces, "twice(x) = 2 * x" as
  // "twice(x)=2*x".
  EXPECT_EQ(texts, (Strings{"twice(x)=2*x", "excess(a,b)=Max(a-b,0)"}));
  // Flow is twice(20) = 40 when Demand is High (outcome 1), else 15.
  double value = 0;
  ASSERT_EQ(Equation("Flow").EvaluateWithValues({{"Demand", 1}}, &value), 0);
  EXPECT_EQ(value, 40);
  ASSERT_EQ(Equation("Flow").EvaluateWithValues({{"Demand", 0}}, &value), 0);
  EXPECT_EQ(value, 15);
}

TEST_F(HandWrittenEquations, EquationsBoundsDefaultsAndNominalBounds) {
  VRK_equation& flow = Equation("Flow");
  std::string text;
  flow.GetEquation().ToString(text);
  EXPECT_EQ(text, "Flow=If(Demand=\"High\",twice(20),15)");
  EXPECT_EQ(Parents("Flow"), Strings{"Demand"});
  EXPECT_EQ(flow.GetLowerBound(), 0);
  EXPECT_EQ(flow.GetUpperBound(), 100);
  ASSERT_TRUE(flow.HasDefaultValue());
  double value = 0, lower = 0, upper = 0;
  EXPECT_EQ(flow.GetDefaultValue(value), 0);
  EXPECT_EQ(value, 12.5);
  // An absent nominal bound stays infinite.
  flow.GetNominalBounds(lower, upper);
  EXPECT_EQ(lower, 5);
  EXPECT_EQ(upper, kInfinity);
  EXPECT_FALSE(flow.HasDiscIntervals());
  EXPECT_EQ(net_.GetNode(Handle("Flow"))->GetDiagType(), VRK_node::kDiagObservation);

  VRK_equation& pressure = Equation("Pressure");
  pressure.GetEquation().ToString(text);
  EXPECT_EQ(text, "Pressure=excess(Flow,10)/2+Normal(0,0.5)");
  EXPECT_TRUE(pressure.GetEquation().IsRandom());
  EXPECT_FALSE(pressure.HasDefaultValue());
  pressure.GetNominalBounds(lower, upper);
  // The mirror of Flow: only the upper nominal bound is given, so here the lower one is infinite.
  EXPECT_EQ(lower, -kInfinity);
  EXPECT_EQ(upper, 40);
}

TEST_F(HandWrittenEquations, DiscretizationIntervalsWithTheBoundsOfTheDefinition) {
  VRK_equation& pressure = Equation("Pressure");
  // An interval stores only its upper end. The definition's lower bound -10 starts the first one,
  // which gives -10 to 0, 0 to 20 and 20 to 50; the last end equals the definition's upper bound.
  EXPECT_EQ(pressure.GetLowerBound(), -10);
  EXPECT_EQ(pressure.GetUpperBound(), 50);
  const std::vector<VRK_discInterval>& intervals = pressure.GetDiscIntervals();
  ASSERT_EQ(intervals.size(), 3u);
  EXPECT_EQ(intervals[0].label, "Low");
  EXPECT_EQ(intervals[0].upper, 0);
  EXPECT_EQ(intervals[1].upper, 20);
  EXPECT_EQ(intervals[2].label, "High");
  EXPECT_EQ(intervals[2].upper, 50);
  // The discrete child sees the three intervals as outcomes.
  EXPECT_EQ(tarsk_test::DimensionsOf(net_, Handle("Alarm")), (std::vector<int>{3, 2}));
  // The parent's interval varies slowest: 1 0 for Low, 0.5 0.5 for the unlabelled middle one and 0
  // 1 for High.
  EXPECT_EQ(tarsk_test::TableOf(net_, Handle("Alarm")), (std::vector<double>{1, 0, 0.5, 0.5, 0, 1}));
}

TEST_F(HandWrittenEquations, MultiAttributeUtilityWeightsAndExpressions) {
  // A null expression matrix marks a node that holds weights; Score answers with expressions
  // instead.
  EXPECT_EQ(Mau("Total").GetExpressionMatrix(), nullptr);
  EXPECT_EQ(Parents("Total"), (Strings{"Cost", "Damage"}));
  // The weights are the node's table, one per parent in parent order: 0.25 for Cost and 0.75 for
  // Damage.
  EXPECT_EQ(tarsk_test::TableOf(net_, Handle("Total")), (std::vector<double>{0.25, 0.75}));

  std::vector<std::string> texts;
  ASSERT_EQ(Mau("Score").GetExpressions(texts), 0);
  // One expression per outcome of the decision parent, in outcome order.
  EXPECT_EQ(texts, (Strings{"Cost+Damage", "If(Damage<-50,twice(Cost),Cost)"}));
  // Installing the expressions leaves the parents in the document's order.
  EXPECT_EQ(Parents("Score"), (Strings{"Act", "Damage", "Cost"}));
}

TEST_F(HandWrittenEquations, ContinuousEvidenceOfEquationNodesInSavedCases) {
  const VRK_case& c = *net_.GetCaseLibrary()->GetCase(0);
  ASSERT_EQ(c.GetNumberOfEvidenceNodes(), 3);
  // Starts at a value that is no handle, so a call that leaves its output alone cannot pass.
  int node = -1;
  double value = 0;
  ASSERT_EQ(c.GetValueEvidence(0, node, value), 0);
  EXPECT_EQ(node, Handle("Flow"));
  EXPECT_EQ(value, 35.5);
  // `state` of an equation node is a number too.
  ASSERT_EQ(c.GetValueEvidence(1, node, value), 0);
  EXPECT_EQ(node, Handle("Pressure"));
  EXPECT_EQ(value, 12.25);
  int state = -1;
  // Demand is discrete, so its evidence is an outcome index: High is the second state, hence 1.
  ASSERT_EQ(c.GetEvidence(2, node, state), 0);
  EXPECT_EQ(state, 1);
}

// ---- Writing ---------------------------------------------------------------------------

TEST(EquationWriting, DefinitionAttributesIntervalsAndExpressionsAsTheFormatSpellsThem) {
  VRK_network net;
  int x = tarsk_test::AddEquation(net, "x");
  // No arc is added by hand: naming x in the equation makes x a parent, as the expected parents
  // line shows. So x has to be in the network already.
  int y = tarsk_test::AddEquation(net, "y", "y=x*2");
  // One finite nominal bound is enough to have both attributes written, the infinite one as "inf".
  ASSERT_EQ(EquationOf(net, y)->SetNominalBounds(0, kInfinity), 0);
  int c = tarsk_test::AddCpt(net, "c", 2, {}, {0.5, 0.5});
  int z = tarsk_test::AddEquation(net, "z", "z=If(x<1,1,0)+If(c=\"State1\",2,0)", 0.5, 4);
  VRK_equation& eq = *EquationOf(net, z);
  ASSERT_EQ(eq.SetDefaultValue(-1), 0);
  // The last upper end, 4, equals the upper bound passed with it. The empty label is written as no
  // label attribute at all.
  ASSERT_EQ(eq.SetDiscIntervals({{"lo", 1}, {"", 4}}, 0.5, 4), 0);
  int u = net.AddNode(VRK_nodeDef::kUtility, "u");
  ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{3}), 0);
  int m = net.AddNode(VRK_nodeDef::kMau, "m");
  // The arc comes before the weights because their list holds one number per parent.
  ASSERT_EQ(net.AddArc(u, m), 0);
  ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{0.5}), 0);
  int d = tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "d", 2);
  int e = net.AddNode(VRK_nodeDef::kMau, "e");
  ASSERT_EQ(net.AddArc(d, e), 0);
  std::string error;
  // d has two states, so two expressions are needed. Only the arc from d was added; u becomes the
  // second parent through the expressions, which is why the expected parents are "d u".
  ASSERT_EQ(static_cast<VRK_mau*>(net.GetNode(e)->GetDefinition())->SetExpressions({"2*u", "u-1"}, &error), 0)
      << error;
  ASSERT_TRUE(x >= 0 && c >= 0);

  std::string text = WriteXvrk(net, VRK_noXmlExtension());
  // Fragments and not a whole document, so the text around them may change. Within a fragment the
  // tabs, the order of the attributes and the blank that ends an empty element all count.
  const char* pieces[] = {
      "\t\t<equation id=\"x\">\n"
      "\t\t\t<definition>x=0</definition>\n"
      "\t\t</equation>\n",
      "\t\t<equation id=\"y\">\n"
      "\t\t\t<parents>x</parents>\n"
      "\t\t\t<definition lowernominal=\"0\" uppernominal=\"inf\">y=x*2</definition>\n"
      "\t\t</equation>\n",
      "\t\t<equation id=\"z\">\n"
      "\t\t\t<parents>x c</parents>\n"
      "\t\t\t<definition lower=\"0.5\" upper=\"4\" default=\"-1\">"
      "z=If(x&lt;1,1,0)+If(c=&quot;State1&quot;,2,0)</definition>\n"
      "\t\t\t<discretization>\n"
      "\t\t\t\t<interval label=\"lo\" upper=\"1\" />\n"
      "\t\t\t\t<interval upper=\"4\" />\n"
      "\t\t\t</discretization>\n"
      "\t\t</equation>\n",
      "\t\t<mau id=\"m\">\n"
      "\t\t\t<parents>u</parents>\n"
      "\t\t\t<weights>0.5</weights>\n"
      "\t\t</mau>\n",
      "\t\t<maux id=\"e\">\n"
      "\t\t\t<parents>d u</parents>\n"
      "\t\t\t<expression>2*u</expression>\n"
      "\t\t\t<expression>u-1</expression>\n"
      "\t\t</maux>\n",
  };
  for (const char* piece : pieces) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\nin\n" << text;
}

// ---- Broken equations, expressions and functions -----------------------------------------

struct BadDocument {
  // Also the suffix of the gtest name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::string text;
  int line;
  // Counted from 0, so a tag at the start of its line is at column 0.
  int column;
  // Without the position in front, which the test adds.
  std::string message;
};

// Kept on one line so that what follows has a predictable position. Its two states make a maux
// child need two expressions.
const char kDecision[] = "<decision id=\"d\"><state id=\"a\"/><state id=\"b\"/></decision>";

// Each row holds one fault. Checks that need the whole element, such as unknown nodes, counts and
// the order of intervals, are reported at a closing tag; a fault in a text or an attribute is
// reported on the line that holds it.
std::vector<BadDocument> BadDocuments() {
  auto equation = [](const std::string& definition, const std::string& more = "") {
    return NodesDocument("<equation id=\"e\">" + definition + more + "\n</equation>");
  };
  // The rows state two kinds of position. The opening equation tag has 17 characters and the plain
  // definition tag 12, so the text starts at column 29; "e = 2 +" adds 7, and column 36 is the end
  // of the text. The position within the message counts inside the expression: 7 in that row, but
  // 10 for "e = twice(2)", just past the opening parenthesis, while its column is 29 + 12 = 41.
  return {
      {"DefinitionMissing", equation(""), 4, 0,
       "Required element 'definition' not present in element 'equation'"},
      {"IncompleteRightSide", equation("<definition>e = 2 +</definition>"), 3, 36,
       "Expression parse error at position 7: Factor expected"},
      {"EmptyDefinition", equation("<definition></definition>"), 3, 29,
       "Expression parse error at position 0: Empty expression"},
      {"WrongArgumentCount", equation("<definition>e = If(1, 2)</definition>"), 3, 41,
       "Expression parse error at position 12: Function If requires 3 parameters"},
      {"UnknownFunction", equation("<definition>e = twice(2)</definition>"), 3, 41,
       "Expression parse error at position 10: Unknown function: twice"},
      {"UnknownNode", equation("<definition>e = zz + 1</definition>"), 4, 0,
       "Invalid equation: 'Unknown node identifier: 'zz''"},
      {"NotSolvable", equation("<definition>x = e + 1</definition>"), 4, 0,
       "Invalid equation: 'Can't solve equation for 'e''"},
      {"DecisionInEquation",
       NodesDocument(std::string(kDecision) + "<equation id=\"e\"><definition>e = d</definition>\n</equation>"), 4, 0,
       "Invalid equation: 'Node 'd' cannot be a parent of an equation node'"},
      {"BoundNotANumber", equation("<definition lower=\"low\">e = 1</definition>"), 3, 17,
       "Floating point value expected for attribute 'lower'"},
      {"IntervalWithoutUpper",
       equation("<definition>e = 1</definition>", "<discretization><interval label=\"a\"/>"), 3, 63,
       "Required attribute 'upper' not found in element 'interval'"},
      {"EmptyDiscretization", equation("<definition>e = 1</definition>", "<discretization>\n</discretization>"),
       4, 0, "Required element 'interval' not present in element 'discretization'"},
      {"IntervalsNotRising",
       equation("<definition>e = 1</definition>",
                "<discretization><interval upper=\"0.5\"/><interval upper=\"0.2\"/><interval upper=\"1\"/>"
                "</discretization>"),
       4, 0, "Node 'e': its discretization needs two intervals or more, their labels different and their upper bounds "
       "ascending within the bounds of its equation"},
      {"OneInterval",
       equation("<definition>e = 1</definition>", "<discretization><interval upper=\"1\"/></discretization>"), 4,
       0, "Node 'e': its discretization needs two intervals or more, their labels different and their upper bounds "
       "ascending within the bounds of its equation"},
      {"WeightCount",
       NodesDocument("<utility id=\"u\"><utilities>1</utilities></utility>\n<mau id=\"m\"><parents>u</parents>"
                     "<weights>1 2</weights>\n</mau>"),
       5, 0, "Wrong weights: node 'm' needs 1 number, the list holds 2"},
      {"ExpressionCount",
       NodesDocument(std::string(kDecision) + "<maux id=\"m\"><parents>d</parents><expression>1</expression>\n</maux>"),
       4, 0, "Invalid number of expressions: 1, expected 2"},
      {"ExpressionsMissing", NodesDocument("<maux id=\"m\">\n</maux>"), 4, 0,
       "Invalid number of expressions: 0, expected 1"},
      {"ExpressionSyntax", NodesDocument("<maux id=\"m\"><expression>1 +* 2</expression>\n</maux>"), 3, 31,
       "Expression parse error at position 4: Factor expected"},
      {"ExpressionNamesAChanceNode",
       NodesDocument("<cpt id=\"c\"><state id=\"a\"/><state id=\"b\"/><probabilities>1 0</probabilities></cpt>"
                     "<maux id=\"m\"><expression>c+1</expression>\n</maux>"),
       4, 0,
       "Invalid expressions: 'Invalid expression at index 0: only non-descendant utility/ALU/MAU nodes are "
       "allowed'"},
      {"RandomExpression", NodesDocument("<maux id=\"m\"><expression>Normal(0,1)</expression>\n</maux>"), 4, 0,
       "Invalid expressions: 'Invalid expression at index 0: Random number generators not allowed'"},
      // The functions must come before the nodes that call them.
      {"FunctionDefinedLater",
       NodesDocument("<equation id=\"e\"><definition>e = twice(2)</definition>\n</equation>",
                     "<functions><function>twice(x) = 2 * x</function></functions>\n"),
       3, 41, "Expression parse error at position 10: Unknown function: twice"},
      {"EquationEvidenceNotANumber",
       NodesDocument("<equation id=\"e\"><definition>e = 1</definition></equation>",
                     "<cases><case name=\"c\">\n<evidence node=\"e\" state=\"high\"/>\n</case></cases>\n"),
       6, 0, "Floating point value expected for attribute 'state'"},
  };
}

class BrokenEquations : public ::testing::TestWithParam<BadDocument> {};

TEST_P(BrokenEquations, FailWithTheExactMessageAndPosition) {
  const BadDocument& c = GetParam();
  VRK_network net;
  EXPECT_EQ(ReadXvrk(net, c.text), -103);
  Entries entries = LoggedEntries(net);
  ASSERT_FALSE(entries.empty());
  // Only the last entry is compared, because an equation may log its own message before the
  // reader's.
  EXPECT_EQ(entries.back(), (std::pair<int, std::string>(-103, "Error at " + std::to_string(c.line) + ", " +
                                                                   std::to_string(c.column) + ": " + c.message)));
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenEquations, ::testing::ValuesIn(BadDocuments()),
                         [](const ::testing::TestParamInfo<BadDocument>& info) {
                           return std::string(info.param.name);
                         });

// The equation's own message is logged by the equation too (code -2).
TEST(BrokenEquations, ARefusedEquationLogsTheEquationsMessageFirst) {
  // This plain test can share the fixture's name because the tests of the table are registered
  // under the prefix "Table/".
  VRK_network net;
  EXPECT_EQ(ReadXvrk(net, NodesDocument("<equation id=\"e\"><definition>e = zz</definition>\n</equation>")), -103);
  // The whole log is compared: the equation's text appears once alone and once quoted inside the
  // reader's message.
  EXPECT_EQ(LoggedEntries(net), (Entries{{-2, "Unknown node identifier: 'zz'"},
                                         {-103, "Error at 4, 0: Invalid equation: 'Unknown node identifier: 'zz''"}}));
}

// The texts of `function` elements are collected afresh in each `functions`
// element: one that follows equation nodes installs its own definitions and
// not the equation text the last node left behind.
TEST(FunctionsSection, AFunctionsElementAfterEquationNodesInstallsOnlyItsOwnTexts) {
  VRK_network net;
  std::string text = NodesDocument("<equation id=\"e\"><definition>e = 3</definition></equation>",
                                   "<functions><function>twice(x) = 2 * x</function></functions>\n");
  ASSERT_EQ(ReadXvrk(net, text), 0) << net.GetLogger()->GetLastErrorMessage();
  std::vector<std::string> texts;
  net.GetExtFunctions(texts, true);
  EXPECT_EQ(texts, Strings{"twice(x)=2*x"});
  double value = 0;
  // The equation has no parents, so it needs no values; 3 shows that the later section left it
  // alone.
  EXPECT_EQ(EquationOf(net, net.FindNode("e"))->EvaluateConstant(&value), 0);
  EXPECT_EQ(value, 3);
}

// ---- The corpus ------------------------------------------------------------------------------

class EquationCorpusRoundTrip : public ::testing::TestWithParam<unsigned> {};

// The parameter is the seed of a generated network. The first text is the reference: reading it
// must give an equal network, and writing that network must give the same characters again.
TEST_P(EquationCorpusRoundTrip, WriteReadWriteGivesTheSameDocumentAndAnEqualNetwork) {
  VRK_network original;
  tarsk_test::BuildEquationCorpus(original, GetParam());
  // Set to -1 so that a status the writer did not set cannot pass as success.
  int status = -1;
  std::string first = WriteXvrk(original, nullptr, &status);
  ASSERT_EQ(status, 0);
  VRK_network copy;
  ASSERT_EQ(ReadXvrk(copy, first), 0) << copy.GetLogger()->GetLastErrorMessage() << "\n" << first;
  // The writer must produce no element or attribute unknown to the reader, which would be logged
  // as a warning.
  EXPECT_EQ(LoggedEntries(copy), Entries{});
  EXPECT_EQ(tarsk_test::NetworkDifferences(original, copy), Strings{});
  EXPECT_EQ(WriteXvrk(copy), first);
}

// The end of a gtest range is excluded, so this runs seeds 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, EquationCorpusRoundTrip, ::testing::Range(1u, 41u));

// Keeps the round trip meaningful, since that test would also pass on networks that use none of
// these features.
TEST(EquationCorpusCoverage, TheSeedsUseEveryPartOfEquationAndUtilityNodes) {
  // The texts of the seeds are joined, so a piece has to appear for one seed and not for each.
  std::string all;
  for (unsigned seed : tarsk_test::Seeds(40)) {
    VRK_network net;
    tarsk_test::BuildEquationCorpus(net, seed);
    all += WriteXvrk(net, VRK_noXmlExtension());
  }
  // The blank before an attribute name keeps it from matching the tail of a longer name.
  for (const char* piece :
       {"<functions>", "<equation ", "<definition>", "<definition lower=\"", " default=\"", " lowernominal=\"",
        " uppernominal=\"inf\"", "<discretization>", "<interval label=\"", "<interval upper=\"", "<mau ",
        "<weights>", "<maux ", "<expression>", "f(", "Margin(", "g(", "Normal(0,1)", "&lt;0.5", "=&quot;",
        "<evidence node=\"n", " value=\"", "<cpt ", "<decision ", "<utility "})
    EXPECT_NE(all.find(piece), std::string::npos) << piece;
}

}  // namespace

}  // namespace xvrk_equation_test
