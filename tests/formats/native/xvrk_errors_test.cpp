// Malformed documents: each read fails with -103 and logs, as its last entry,
// code -103 and the exact message with the line and column where the reader
// stopped. Unknown elements and attributes are warnings and the read goes on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/native/xvrk_extension.h"
#include "formats/native/xvrk_speaker.h"
#include "foundation/logger.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_reader.h"
#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/xvrk_io.h"

namespace xvrk_errors_test {

using tarsk_test::LoggedEntries;
using tarsk_test::ReadXvrk;

namespace {

// Feeds the reader faulty documents and checks how it fails and what it leaves in the network.
// Simple faults are rows of one table: helper functions compose a document with known line breaks,
// and a parameterized test reads it and compares the end of the log with the row. The tests after
// the table need more than a message, such as dropping the lines of a written node one by one,
// looking at the network after a failure, or closing a cycle through a caller's extension. Two
// tests cover content that is unknown but accepted, and the last one refuses entity declarations.
typedef std::vector<std::pair<int, std::string>> Entries;

// One faulty document with the place and the message at which its read must stop. Lines count from
// 1 and columns from 0, so a tag at the start of the body is at 3, 0.
struct BadDocument {
  // Serves as the gtest name as well: unique in the table, and made of letters, digits or
  // underscores.
  const char* name;
  // May break off after the fault without its closing tags, since the reader stops at the fault
  // and does not get to the rest.
  std::string text;
  int line;
  int column;
  // Only the part after the position; the test puts "Error at" with the line and column in front.
  std::string message;
};

// The root and `nodes` on lines 1 and 2; the body starts on line 3.
std::string Nodes(const std::string& body, const std::string& after = "") {
  return tarsk_test::NodesDocument(body, after);
}

// Two outcomes, so a node without parents needs 2 probabilities, and a list of intervals needs 3
// bounds.
const char kTwoStates[] = "<state id=\"x\"/><state id=\"y\"/>";

// A node p3 with three outcomes on its own line.
const std::string kParent3 =
    "<cpt id=\"p3\"><state id=\"s0\"/><state id=\"s1\"/><state id=\"s2\"/>"
    "<probabilities>1 0 0</probabilities></cpt>\n";
// Two DeMorgan nodes without parents on one line.
const std::string kTwoDemorgans =
    "<demorgan id=\"d0\"><priorbelief>0.5</priorbelief></demorgan><demorgan id=\"d1\">"
    "<priorbelief>0.5</priorbelief></demorgan>\n";
// The right size for a node of two outcomes under p3: two numbers for each of the 3 parent
// outcomes and two more, 2 * (3 + 1) = 8.
const char kEightNumbers[] = "0.5 0.5 0.5 0.5 0 1 0.5 0.5";
// The same for a parent with two outcomes: 2 * (2 + 1) = 6.
const char kSixNumbers[] = "0.5 0.5 0 1 0.5 0.5";

// A noisy-MAX node with two outcomes and the parent p3, over three lines.
std::string NoisyMax(const std::string& strengths, const std::string& parameters) {
  return "<noisymax id=\"n\"><state id=\"u\"/><state id=\"v\"/><parents>p3</parents><strengths>" +
         strengths + "</strengths>\n<parameters>" + parameters + "</parameters>\n</noisymax>";
}

// A noisy-adder node with two outcomes and the parent a, over two lines.
std::string NoisyAdder(const std::string& states, const std::string& weights,
                       const std::string& parameters) {
  return "<noisyadder id=\"n\"><state id=\"u\"/><state id=\"v\"/><parents>a</parents><dstates>" +
         states + "</dstates><weights>" + weights + "</weights><parameters>" + parameters +
         "</parameters>\n</noisyadder>";
}

std::vector<BadDocument> Cases() {
  // A complete decision on one line, with no line break at its end. It serves as a parent, as the
  // node that evidence and costs name, and, used twice, as the duplicate. A row that puts another
  // node behind it adds the break itself.
  std::string ab = std::string("<decision id=\"a\">") + kTwoStates + "</decision>";
  // The column of a bad list entry depends on when the entry is complete. At the end of a list
  // that is known only at the closing tag: the opening probabilities tag has 15 characters and
  // "0.5 0.5x" 8, which gives column 23. In "0.5x 0.5" the blank already ends the bad entry, and
  // the expected column is 15, the start of the text. The element number in the message counts
  // from 1.
  return {
      {"RootName", "<net version=\"1.0\" id=\"N\"/>", 1, 0,
       "Unknown root element 'net', expected 'tarsk'"},
      {"EmptyText", "", 1, 0, "no element found"},
      // A data file given the network's extension.
      {"DataFile", "Rain,Sprinkler\nyes,no\n", 1, 0, "not an XML document: syntax error before its first element"},
      {"MalformedXml", Nodes("<cpt id=\"a\">\n</decision>"), 4, 2, "mismatched tag"},
      {"MissingRootId", "<tarsk version=\"1.0\"/>", 1, 0,
       "Required attribute 'id' not found in element 'tarsk'"},
      {"IntegerAttribute", "<tarsk version=\"1.0\" id=\"N\" numsamples=\"many\"/>", 1, 0,
       "Integer value expected for attribute 'numsamples'"},
      {"BoolAttribute", "<tarsk version=\"1.0\" id=\"N\" discavoidzero=\"yes\"/>", 1, 0,
       "'true' or 'false' expected as value of boolean attribute 'discavoidzero'"},
      {"TwoNodeSections", "<tarsk version=\"1.0\" id=\"N\">\n<nodes/>\n<nodes/>\n</tarsk>", 3, 0,
       "Multiple occurences of 'nodes' not allowed in 'tarsk'"},
      {"NetworkProperty",
       "<tarsk version=\"1.0\" id=\"N\">\n<properties>\n<property id=\"1bad\">v</property>\n"
       "</properties>\n</tarsk>",
       3, 21, "Can't add network property: '1bad'"},
      {"EpisOrder",
       "<tarsk version=\"1.0\" id=\"N\">\n<algparams>\n<epis proplen=\"5\" numstates1=\"8\" "
       "numstates2=\"8\" numstates3=\"20\" eps1=\"0.006\" eps2=\"0.0001\" eps3=\"5e-05\" "
       "eps4=\"5e-05\"/>\n</algparams>\n</tarsk>",
       3, 0, "Invalid EPIS parameters"},
      {"EpisReal",
       "<tarsk version=\"1.0\" id=\"N\">\n<algparams>\n<epis proplen=\"5\" numstates1=\"5\" "
       "numstates2=\"8\" numstates3=\"20\" eps1=\"small\" eps2=\"0.0001\" eps3=\"5e-05\" "
       "eps4=\"5e-05\"/>\n</algparams>\n</tarsk>",
       3, 0, "Floating point value expected for attribute 'eps1'"},
      {"FunctionDefinition",
       "<tarsk version=\"1.0\" id=\"N\">\n<functions>\n<function>f(x) = x + z</function>\n"
       "</functions>\n</tarsk>",
       4, 0, "Invalid function defintion: 'f(x) = x + z': z: not a function parameter at position 11"},
      {"MissingNodeId", Nodes("<cpt>"), 3, 0, "Required attribute 'id' not found in element 'cpt'"},
      {"DiagType", Nodes("<cpt id=\"a\" diagtype=\"x\">"), 3, 0, "Unknown diagnosis node type: 'x'"},
      {"DynamicType", Nodes("<cpt id=\"a\" dynamic=\"later\">"), 3, 0,
       "Unknown dynamic node type: 'later'"},
      {"TargetWord", Nodes("<cpt id=\"a\" target=\"1\">"), 3, 0,
       "'true' or 'false' expected as value of boolean attribute 'target'"},
      {"DuplicatedNode", Nodes(ab + "\n" + ab), 4, 0, "Duplicated node identifier: 'a'"},
      {"ParentNotFound", Nodes("<cpt id=\"a\">\n<state id=\"x\"/>\n<parents>b</parents>"), 5, 10,
       "Node parent not found: 'b'"},
      {"ParentIsItself", Nodes("<cpt id=\"a\">\n<parents>a</parents>\n</cpt>"), 5, 0,
       "Node 'a': the arc from its parent 'a' cannot be added"},
      {"DuplicateParent", Nodes(ab + "\n<cpt id=\"b\">\n<parents>a a</parents>"), 5, 12,
       "Duplicate parent: 'a'"},
      {"ArcTypeRefused",
       Nodes("<utility id=\"u\"><utilities>1</utilities></utility>\n<cpt id=\"c\">" +
             std::string(kTwoStates) + "<parents>u</parents>\n<probabilities>1 0 </probabilities>\n</cpt>"),
       6, 0, "Node 'c': the arc from its parent 'u' cannot be added"},
      {"DuplicateState", Nodes("<cpt id=\"a\">\n<state id=\"x\"/>\n<state id=\"x\"/>"), 5, 0,
       "Duplicate state identifier: 'x'"},
      {"DuplicateDefault",
       Nodes("<cpt id=\"a\">\n<state id=\"x\" default=\"true\"/>\n<state id=\"y\" default=\"true\"/>"),
       5, 0, "Duplicate default state attribute at state: 'y'"},
      {"InvalidStateId",
       Nodes("<cpt id=\"a\"><state id=\"1x\"/><state id=\"y\"/>\n<probabilities>1 0</probabilities>\n</cpt>"),
       5, 0, "Invalid state id: 1x"},
      {"MixedEmptyStates",
       Nodes("<cpt id=\"a\"><state id=\"\"/><state id=\"y\"/>\n<intervals>0 1 2</intervals>\n</cpt>"),
       5, 0, "Both empty and non-empty state ids found."},
      {"EmptyStatesWithoutIntervals",
       Nodes("<cpt id=\"a\"><state id=\"\"/><state id=\"\"/>\n<probabilities>1 0</probabilities>\n</cpt>"),
       5, 0, "Empty state ids can only be used with intervals"},
      {"NoStates", Nodes("<cpt id=\"a\">\n<probabilities>1</probabilities>\n</cpt>"), 5, 0,
       "Too few states: node 'a' has 0 states, and needs 2 at least"},
      {"IntervalsAndPoints",
       Nodes(std::string("<cpt id=\"a\">") + kTwoStates +
             "\n<intervals>0 1 2</intervals><pointvalues>1 2</pointvalues>\n</cpt>"),
       5, 0, "Intervals and point values cannot be defined for the same node"},
      {"IntervalsDescending",
       Nodes(std::string("<cpt id=\"a\">") + kTwoStates + "\n<intervals>3 2 1</intervals>\n</cpt>"),
       5, 0, "Wrong intervals: node 'a' has 2 states and needs 3 bounds in ascending order, the list (line 4) holds 3"},
      // A state element lost: the bounds of three intervals with two states
      // (the reader made up a third state, "State2", without a word).
      {"IntervalsOneBoundTooMany",
       Nodes(std::string("<cpt id=\"a\">") + kTwoStates +
             "\n<intervals>0 2 5 inf</intervals>\n<probabilities>0.2 0.3 0.5</probabilities>\n</cpt>"),
       6, 0, "Wrong intervals: node 'a' has 2 states and needs 3 bounds in ascending order, the list (line 4) holds 4"},
      {"IntervalsOneBoundTooFew",
       Nodes("<cpt id=\"a\"><state id=\"x\"/><state id=\"y\"/><state id=\"z\"/>\n\n<intervals>0 2 5</intervals>\n"
             "<probabilities>0.2 0.3 0.5</probabilities>\n</cpt>"),
       7, 0, "Wrong intervals: node 'a' has 3 states and needs 4 bounds in ascending order, the list (line 5) holds 3"},
      {"IntervalsOfEmptyStatesOneBoundTooMany",
       Nodes("<cpt id=\"a\"><state id=\"\"/><state id=\"\"/>\n<intervals>0 2 5 inf</intervals>\n"
             "<probabilities>0.2 0.3 0.5</probabilities>\n</cpt>"),
       6, 0, "Wrong intervals: node 'a' has 2 states and needs 3 bounds in ascending order, the list (line 4) holds 4"},
      {"PointValueCount",
       Nodes(std::string("<cpt id=\"a\">") + kTwoStates + "\n<pointvalues>1 2 3</pointvalues>\n</cpt>"),
       5, 0, "Wrong point values: node 'a' has 2 states and 3 point values"},
      {"ProbabilityCount",
       Nodes(std::string("<cpt id=\"a\">") + kTwoStates + "\n<probabilities>0.5 0.25 0.25</probabilities>\n</cpt>"),
       5, 0, "Wrong probability table: node 'a' needs 2 numbers, the list holds 3"},
      {"ProbabilitiesMissing", Nodes(std::string("<cpt id=\"a\">") + kTwoStates + "\n</cpt>"), 4, 0,
       "Wrong probability table: node 'a' needs 2 numbers, the list holds 0"},
      {"NumberWithLetterLast",
       Nodes(std::string("<cpt id=\"a\">") + kTwoStates + "\n<probabilities>0.5 0.5x</probabilities>"),
       4, 23, "Can't read list of doubles, failed at element 2"},
      {"NumberWithLetterFirst",
       Nodes(std::string("<cpt id=\"a\">") + kTwoStates + "\n<probabilities>0.5x 0.5</probabilities>"),
       4, 15, "Can't read list of doubles, failed at element 1"},
      {"ResultingStateCount",
       Nodes(ab + "\n<deterministic id=\"d\"><state id=\"A\"/><state id=\"B\"/><parents>a</parents>\n"
                  "<resultingstates>B</resultingstates>\n</deterministic>"),
       6, 0, "Invalid number of resulting states: 1, expected 2"},
      {"ResultingStateUnknown",
       Nodes(ab + "\n<deterministic id=\"d\"><state id=\"A\"/><state id=\"B\"/><parents>a</parents>\n"
                  "<resultingstates>B C</resultingstates>\n</deterministic>"),
       6, 0, "Invalid resulting state: C"},
      {"UtilityCount", Nodes("<utility id=\"u\">\n<utilities>1 2</utilities>\n</utility>"), 5, 0,
       "Wrong utility table: node 'u' needs 1 number, the list holds 2"},
      {"NodeProperty",
       Nodes("<decision id=\"a\">" + std::string(kTwoStates) + "\n<property id=\"\">v</property>"), 4,
       17, "Can't add node property: ''"},
      {"CostNodeUnknown", Nodes(ab, "<observationcost>\n<node id=\"zz\"><cost>0</cost></node>\n</observationcost>\n"),
       6, 0, "Invalid node identifier: 'zz'"},
      {"CostArcToItself",
       Nodes(ab, "<observationcost>\n<node id=\"a\"><parents>a</parents><cost>0 0</cost>\n</node>\n</observationcost>\n"),
       7, 0, "Node 'a': the cost arc from 'a' cannot be added"},
      {"CostCount", Nodes(ab, "<observationcost>\n<node id=\"a\"><cost>1 2</cost>\n</node>\n</observationcost>\n"),
       7, 0, "Node 'a': its observation costs need one number per configuration of its cost parents, the list holds 2"},
      {"CostToken", Nodes(ab, "<observationcost>\n<node id=\"a\"><cost>n/a2</cost></node>\n</observationcost>\n"),
       6, 23, "Can't read list of doubles, failed at element 1"},
      {"AdderFunction", Nodes("<noisyadder id=\"n\" function=\"max\">"), 3, 0,
       "Invalid noisy adder function: 'max'"},
      {"StrengthsRepeat", Nodes(kParent3 + NoisyMax("0 0 1", kEightNumbers)), 6, 0,
       "Node 'n': the strengths of its parent 'p3' must place each of its 3 outcomes once, at 0 to 2"},
      {"StrengthsOutOfRange", Nodes(kParent3 + NoisyMax("0 5 1", kEightNumbers)), 6, 0,
       "Node 'n': the strengths of its parent 'p3' must place each of its 3 outcomes once, at 0 to 2"},
      {"StrengthsShort", Nodes(kParent3 + NoisyMax("0 1", kEightNumbers)), 6, 0,
       "Node 'n': the strengths list ends before the 3 outcomes of its parent 'p3'"},
      {"StrengthsToken", Nodes(kParent3 + NoisyMax("0 x 2", kEightNumbers)), 4, 79,
       "Can't read list of integers, failed at element 2"},
      {"NoisyMaxParameterCount", Nodes(kParent3 + NoisyMax("0 1 2", "0.5 0.5 1")), 6, 0,
       "Invalid weights vector size 3, expected 8"},
      {"AdderStatesCount", Nodes(ab + "\n" + NoisyAdder("0", "1 1", kSixNumbers)), 5, 0,
       "Size of distinguished state vector is invalid: 1, expected 2"},
      {"AdderState", Nodes(ab + "\n" + NoisyAdder("7 0", "1 1", kSixNumbers)), 5, 0,
       "Node 'n': its distinguished state 7 is not one of its 2 outcomes"},
      {"AdderParentState", Nodes(ab + "\n" + NoisyAdder("0 9", "1 1", kSixNumbers)), 5, 0,
       "Node 'n': the distinguished state 9 of its parent 'a' is not one of its 2 outcomes"},
      {"AdderWeightsCount", Nodes(ab + "\n" + NoisyAdder("0 1", "1", kSixNumbers)), 5, 0,
       "Size of weights vector is invalid: 1, expected 2"},
      {"AdderParameterCount", Nodes(ab + "\n" + NoisyAdder("0 1", "1 1", "0.5 0.5 0 1 0.5")), 5, 0,
       "Size of CI parameters vector is invalid: 5, expected 6"},
      {"CastWithoutPositiveWeights",
       Nodes("<cast id=\"c0\"><baseline>0.5</baseline></cast>\n<cast id=\"c\"><parents>c0</parents>"
             "<baseline>0.5</baseline>\n</cast>"),
       5, 0, "Node 'c' needs one positive weight per parent (1), the list holds 0"},
      {"CastNegativeWeightsCount",
       Nodes("<cast id=\"c0\"><baseline>0.5</baseline></cast>\n<cast id=\"c\"><parents>c0</parents>"
             "<pweights>0.1</pweights><nweights>0.1 0.2</nweights><baseline>0.5</baseline>\n</cast>"),
       5, 0, "Node 'c' needs one negative weight per parent (1), the list holds 2"},
      {"CastBaselineText", Nodes("<cast id=\"c\"><baseline>0.5x</baseline>"), 3, 27,
       "Can't read baseline"},
      {"CastBaselineRange", Nodes("<cast id=\"c\"><baseline>1.5</baseline>\n</cast>"), 4, 0,
       "Node 'c': its baseline must be a number from 0 to 1"},
      {"CastBaselineMissing", Nodes("<cast id=\"c\">\n</cast>"), 4, 0, "Node 'c': its baseline must be a number from 0 to 1"},
      {"DemorganType",
       Nodes(kTwoDemorgans + "<demorgan id=\"d\"><parents>d0 d1</parents>\n<types>cause maybe</types>"), 5,
       18, "Invalid parent type 'maybe' at element 2"},
      {"DemorganPriorRange", Nodes("<demorgan id=\"d\"><priorbelief>2</priorbelief>\n</demorgan>"), 4,
       0, "Node 'd': its prior belief must be a number from 0 to 1"},
      {"DemorganPriorText", Nodes("<demorgan id=\"d\"><priorbelief>high</priorbelief>"), 3, 34,
       "Can't read prior belief"},
      {"DemorganWeightsCount",
       Nodes(kTwoDemorgans + "<demorgan id=\"d\"><parents>d0 d1</parents><types>cause cause</types>"
                             "<weights>0.5</weights><priorbelief>0.5</priorbelief>\n</demorgan>"),
       5, 0, "Node 'd' needs one weight per parent (2), the list holds 1"},
      // A lost parents element beside the lists that name the parents would
      // drop the arcs: refused as a count that does not match.
      {"DemorganParentsLost",
       Nodes(kTwoDemorgans + "<demorgan id=\"d\"><types>cause cause</types>"
                             "<weights>0.5 0.5</weights><priorbelief>0.5</priorbelief>\n</demorgan>"),
       5, 0, "Node 'd' needs one weight per parent (0), the list holds 2"},
      {"DemorganParentsLostBesideTypes",
       Nodes(kTwoDemorgans + "<demorgan id=\"d\"><types>cause</types><priorbelief>0.5</priorbelief>\n</demorgan>"),
       5, 0, "Node 'd' needs one parent type per parent (0), the list holds 1"},
      {"CastParentsLost",
       Nodes("<cast id=\"c0\"><baseline>0.5</baseline></cast>\n<cast id=\"c\">"
             "<pweights>0.1</pweights><nweights>0.2</nweights><baseline>0.5</baseline>\n</cast>"),
       5, 0, "Node 'c' needs one positive weight per parent (0), the list holds 1"},
      {"CastParentsLostBesideNegativeWeights",
       Nodes("<cast id=\"c0\"><baseline>0.5</baseline></cast>\n<cast id=\"c\">"
             "<nweights>0.2</nweights><baseline>0.5</baseline>\n</cast>"),
       5, 0, "Node 'c' needs one negative weight per parent (0), the list holds 1"},
      {"NoisyMaxStrengthsBeyondItsParents", Nodes(kParent3 + NoisyMax("0 1 2 0 1", kEightNumbers)), 6, 0,
       "Node 'n': the strengths list holds 5 entries, beyond the 3 outcomes of its parents"},
      {"DemorganTypesCount",
       Nodes(kTwoDemorgans + "<demorgan id=\"d\"><parents>d0 d1</parents><types>cause</types>"
                             "<weights>0.5 0.5</weights><priorbelief>0.5</priorbelief>\n</demorgan>"),
       5, 0, "Node 'd' needs one parent type per parent (2), the list holds 1"},
      {"DuplicateCaseName",
       Nodes(ab, "<cases>\n<case name=\"c\"/>\n<case name=\"c\"/>\n</cases>\n"), 7, 0,
       "Duplicate case name: 'c'"},
      // Named by no character, or not named at all: no duplicate of anything.
      {"EmptyCaseName", Nodes(ab, "<cases>\n<case name=\"c\"/>\n<case name=\"\"/>\n</cases>\n"), 7, 0,
       "Empty case name: a case is named by one character or more"},
      {"UnnamedCase", Nodes(ab, "<cases>\n<case/>\n</cases>\n"), 6, 0,
       "Required attribute 'name' not found in element 'case'"},
      {"CaseTimeNotInteger", Nodes(ab, "<cases>\n<case name=\"c\" created=\"noon\"/>\n</cases>\n"), 6,
       0, "Integer value expected for attribute 'created'"},
      {"EvidenceNodeUnknown",
       Nodes(ab, "<cases><case name=\"c\">\n<evidence node=\"zz\" state=\"x\"/>\n</case></cases>\n"), 6,
       0, "Invalid node identifier: 'zz'"},
      {"EvidenceOutcomeUnknown",
       Nodes(ab, "<cases><case name=\"c\">\n<evidence node=\"a\" state=\"nope\"/>\n</case></cases>\n"),
       6, 0, "Invalid outcome identifier: 'nope'"},
      {"EvidenceIndexNotInteger",
       Nodes(ab, "<cases><case name=\"c\">\n<evidence node=\"a\" state=\"1a\"/>\n</case></cases>\n"), 6,
       0, "Invalid outcome index, expected an integer"},
      {"EvidenceValueNotNumber",
       Nodes(ab, "<cases><case name=\"c\">\n<evidence node=\"a\" value=\"much\"/>\n</case></cases>\n"),
       6, 0, "Floating point value expected for attribute 'value'"},
      {"ValueEvidenceRefused",
       Nodes(ab, "<cases><case name=\"c\">\n<evidence node=\"a\" value=\"1.5\"/>\n</case></cases>\n"), 6,
       0, "Cannot add case evidence for node: 'a'"},
      {"SecondEvidenceOfANode",
       Nodes(ab, "<cases><case name=\"c\">\n<evidence node=\"a\" state=\"x\"/><evidence node=\"a\" "
                 "state=\"y\"/>\n</case></cases>\n"),
       6, 30, "Cannot add case evidence for node: 'a'"},
      {"TemporalEvidenceOfAnOrdinaryNode",
       Nodes(ab, "<cases><case name=\"c\">\n<evidence node=\"a\" state=\"x\" slice=\"2\"/>\n</case></cases>\n"),
       6, 0, "Cannot add case evidence for node: 'a'"},
      {"VirtualEvidenceCount",
       Nodes(ab, "<cases><case name=\"c\">\n<virtevidence node=\"a\">0.5</virtevidence>\n</case></cases>\n"),
       6, 26, "Can't add case virtual evidence for node: 'a'"},
      {"VirtualEvidenceNodeUnknown",
       Nodes(ab, "<cases><case name=\"c\">\n<virtevidence node=\"b\">0.5 1</virtevidence>\n</case></cases>\n"),
       6, 0, "Invalid node identifier: 'b'"},
      {"TemporalVirtualEvidence",
       Nodes(ab, "<cases><case name=\"c\">\n<virtevidence node=\"a\" slice=\"1\">0.5 1</virtevidence>\n"
                 "</case></cases>\n"),
       6, 38, "Can't add case temporal virtual evidence for node: 'a'"},
      {"VirtualEvidenceNumber",
       Nodes(ab, "<cases><case name=\"c\">\n<virtevidence node=\"a\">0.5 one</virtevidence>\n</case></cases>\n"),
       6, 30, "Can't read list of doubles, failed at element 2"},
      {"CaseTargetUnknown",
       Nodes(ab, "<cases><case name=\"c\">\n<target node=\"zz\"/>\n</case></cases>\n"), 6, 0,
       "Can't add target node: 'zz'"},
      {"LayoutMissing", Nodes(ab, "<extensions>\n</extensions>\n"), 6, 0,
       "Required element 'pelko' not present in element 'extensions'"},
  };
}

class MalformedDocument : public ::testing::TestWithParam<BadDocument> {};

TEST_P(MalformedDocument, FailsWithTheExactMessageAndPosition) {
  const BadDocument& c = GetParam();
  VRK_network net;
  EXPECT_EQ(ReadXvrk(net, c.text), -103);
  Entries entries = LoggedEntries(net);
  // The lines below use the last entry, which an empty vector does not have, so the test must stop
  // here.
  ASSERT_FALSE(entries.empty());
  // Other entries may come before the fatal one, so the row is compared with the end of the log.
  EXPECT_EQ(entries.back().first, -103);
  EXPECT_EQ(entries.back().second, "Error at " + std::to_string(c.line) + ", " +
                                       std::to_string(c.column) + ": " + c.message);
  // Only the first fatal error is logged, and no summary warning follows.
  int fatal = 0;
  // The comparison adds 1 for an entry with code -103 and 0 for another.
  for (const auto& entry : entries) fatal += entry.first == -103;
  EXPECT_EQ(fatal, 1);
}

// The generator names each test after its row, so a failure ends in "/RootName" or the like and
// not in an index.
INSTANTIATE_TEST_SUITE_P(Table, MalformedDocument, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadDocument>& info) {
                           return std::string(info.param.name);
                         });

// Every line of a node's element may be lost to damage: whatever the kind
// of node, the lost line fails the read, since each list is held against
// the parents and states the others give (a node whose parents are lost
// while its weights stay among them). Two lines are no loss: an equation's
// parents follow from its equation, and a decision's parents are the only
// place its information arcs are given, which no other line can show lost.
TEST(MalformedDocument, ALostLineOfANodeFailsTheReadForEveryKind) {
  // The kinds that fit one scheme: a node x with a single parent. A kind added here may also need
  // its own choice of parent below, because not every kind accepts an ordinary chance node as
  // parent.
  const int kinds[] = {VRK_nodeDef::kCpt,      VRK_nodeDef::kTruthTable, VRK_nodeDef::kUtility,
                       VRK_nodeDef::kNoisyMax, VRK_nodeDef::kCast,       VRK_nodeDef::kDemorgan,
                       VRK_nodeDef::kNoisyAdder, VRK_nodeDef::kMau,      VRK_nodeDef::kEquation,
                       VRK_nodeDef::kDecision};
  // Counts the lines tried over all kinds, for the check at the end.
  int lines = 0;
  for (int type : kinds) {
    VRK_network net;
    // The qualitative kinds take parents of their own kind only; a
    // multi-attribute utility node takes utility nodes.
    const bool qualitative = type == VRK_nodeDef::kCast || type == VRK_nodeDef::kDemorgan;
    // For the qualitative kinds p has the same type as x; for the others it is a chance node with
    // two outcomes.
    int parent = qualitative ? net.AddNode(type, "p") : tarsk_test::AddCpt(net, "p", 2, {}, {0.4, 0.6});
    // Puts a utility node between p and x. The braces still hold the handle of p, since they are
    // evaluated before the assignment, so u gets p as its parent and one value for each of its two
    // outcomes, 3 and 5.
    if (type == VRK_nodeDef::kMau) parent = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "u", 0, {parent}, {3, 5});
    const int x = net.AddNode(type, "x");
    // Nothing but the arc is set on x, so its lists have the sizes that its default definition and
    // this one parent give them.
    ASSERT_EQ(net.AddArc(parent, x, 0), 0) << type;
    const std::string text = tarsk_test::WriteXvrk(net, VRK_noXmlExtension());
    // Finds the opening tag of x by its end, which works while the id is the last attribute
    // written.
    const size_t open = text.find("id=\"x\">");
    // Each child of x is expected on one line, with its closing tag behind its text, so the first
    // closing tag that stands behind tabs alone is that of x.
    const size_t close = text.find("\t\t</", open);
    // Runs from the line after the opening tag to the line before the closing one. Those two stay,
    // since without them the text would not be well-formed XML and the lists would not be tested.
    // The step to the next line is taken inside the body.
    for (size_t start = text.find('\n', open) + 1; start < close;) {
      const size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      // Each round cuts from a new copy, so one line is missing at a time and the offsets into the
      // intact text stay valid.
      std::string damaged = text;
      // The added 1 takes the line break too, so no empty line is left behind.
      damaged.erase(start, end - start + 1);
      // Moves on before the read, so the checks below have to use the saved line and not this
      // offset.
      start = end + 1;
      // Without this a failure would show only the two codes and not the kind of node or the line
      // that was lost.
      SCOPED_TRACE(std::to_string(type) + ", lost:" + line);
      lines++;
      VRK_network read;
      const int status = ReadXvrk(read, damaged, VRK_noXmlExtension());
      // The two exceptions concern this line only: the loss of another line from an equation or a
      // decision must fail like the rest.
      const bool parents = line.find("<parents>") != std::string::npos;
      if (parents && type == VRK_nodeDef::kEquation) {
        EXPECT_EQ(status, 0);
        // The equation still names its parent, so the arc is made from the equation and the node
        // ends up with one parent as before.
        EXPECT_EQ(read.GetNode(read.FindNode("x"))->Parents().GetSize(), 1);
      } else if (!(parents && type == VRK_nodeDef::kDecision)) {
        // For the parents line of a decision neither success nor failure is checked.
        EXPECT_EQ(status, -103);
      }
    }
  }
  // Shows that the loops did their work: if the search for x no longer matched the written form,
  // few or no lines would be tried and the expectations above would not be reached. Thirty is an
  // average of three lines for each of the ten kinds.
  EXPECT_GE(lines, 30);
}

TEST(MalformedDocument, VersionsAboveOneAreRefused) {
  VRK_network net;
  EXPECT_EQ(ReadXvrk(net, "<tarsk version=\"1.1\" id=\"N\"/>"), -103);
  EXPECT_EQ(net.GetLogger()->GetLastError(), -103);
  // A search from the back that starts at position 0 can match only at the beginning, so this
  // compares the start of the message and leaves open what follows the expected version.
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage())
                .rfind("Error at 1, 0: Invalid version number '1.1', expected 1.0", 0),
            0u);
  VRK_network older;
  // A lower version is accepted, and a root without any section is already a complete document.
  EXPECT_EQ(ReadXvrk(older, "<tarsk version=\"0.9\" id=\"N\"/>"), 0);
}

TEST(MalformedDocument, AFileNameShowsInTheMessageAndAMissingFileFails) {
  VRK_network net;
  EXPECT_EQ(tarsk_test::ReadXvrkFile(net, "/nonexistent/dir/net.xvrk"), -103);
  // There is no line or column because no text was opened. The end of the message is the system's
  // own wording for a missing file, so it depends on the platform.
  EXPECT_EQ(LoggedEntries(net),
            (Entries{{-103, "Can't open file /nonexistent/dir/net.xvrk: No such file or directory"}}));
}

// The reader undoes nothing; it is the network's read that puts the network
// back as it was.
TEST(MalformedDocument, TheReaderLeavesWhatItReadBeforeTheError) {
  std::string text = Nodes(std::string("<cpt id=\"a\">") + kTwoStates +
                           "<probabilities>0.25 0.75</probabilities></cpt>\n<cpt id=\"b\" diagtype=\"x\">");
  VRK_network net;
  // Reads through the speaker directly, without the network's own read around it, so a stays in
  // the network after the error.
  VRK_xvrkSpeaker speaker(&net);
  EXPECT_EQ(speaker.ReadString(text.c_str()), -103);
  ASSERT_EQ(net.GetNumberOfNodes(), 1);
  // The first node added to an empty network has handle 0, so this is a and not a part of b.
  EXPECT_EQ(net.FindNode("a"), 0);
  // The same text through the network's read: it fails with the same code, but a is gone again.
  VRK_network guarded;
  EXPECT_EQ(ReadXvrk(guarded, text), -103);
  EXPECT_EQ(guarded.GetNumberOfNodes(), 0);
}

// ---- Unknown content --------------------------------------------------------------

TEST(UnknownContent, UnknownElementsAndAttributesAreWarningsAndTheReadSucceeds) {
  VRK_network net;
  // One unknown attribute on a known element and one unknown element that holds a known one, on
  // separate lines so that the two warnings differ in their position.
  std::string text = Nodes(std::string("<cpt id=\"a\" colour=\"red\">") + kTwoStates +
                           "<probabilities>0.25 0.75</probabilities></cpt>\n"
                           "<gadget id=\"g\"><cpt id=\"hidden\"/></gadget>");
  ASSERT_EQ(ReadXvrk(net, text), 0);
  // One warning for each unknown name in document order, then a summary whose trailing blank is
  // part of the text. An attribute is located at the start of its element, hence 3, 0 for
  // "colour". The cpt inside the gadget gives no warning of its own.
  EXPECT_EQ(LoggedEntries(net),
            (Entries{{-100, "Warning: Ignored unknown attribute 'colour' in 'cpt' at 3, 0"},
                     {-100, "Warning: Ignored unknown element 'gadget' at 4, 0"},
                     {-100, "XML contains unknown elements and/or attributes. "}}));
  // The unknown element is skipped with everything inside it.
  EXPECT_EQ(net.GetNumberOfNodes(), 1);
  // The unknown attribute costs the node nothing: its table is read as usual.
  EXPECT_EQ(tarsk_test::TableOf(net, 0), (std::vector<double>{0.25, 0.75}));
}

TEST(UnknownContent, WithoutExtensionTheLayoutElementIsUnknown) {
  VRK_network net;
  std::string text = Nodes(std::string("<cpt id=\"a\">") + kTwoStates +
                               "<probabilities>0.25 0.75</probabilities></cpt>",
                           "<extensions>\n<pelko version=\"1.0\" name=\"Renamed\"><node id=\"a\"><name>x</name>"
                           "</node></pelko>\n</extensions>\n");
  ASSERT_EQ(ReadXvrk(net, text, VRK_noXmlExtension()), 0);
  EXPECT_EQ(LoggedEntries(net),
            (Entries{{-100, "Warning: Ignored unknown element 'pelko' at 6, 0"},
                     {-100, "XML contains unknown elements and/or attributes. "}}));
  // The names inside the skipped element, "Renamed" and "x", must not get through: the network
  // keeps its default name, and the node is still named after its id.
  EXPECT_STREQ(net.Header().GetName(), "Unnamed");
  EXPECT_STREQ(net.GetNode(0)->Header().GetName(), "a");
}

// ---- Arcs that close a cycle --------------------------------------------------------

// A caller's extension whose element adds an arc from c to a, after the
// document made the chain a -> b -> c.
class ArcExtension {
 public:
  // The binding makes the reader call OnStart on this object when it meets an arcs element. It is
  // given the object's address, so the extension has to stay in place and outlive the read.
  explicit ArcExtension(VRK_network* net)
      : net_(net), binding_(this, "arcs", 0, &ArcExtension::OnStart) {}
  // The network accepts the arc although it closes the cycle a, b, c, a; the check at the end of
  // the document is what finds it. The handles can be looked up here because the extensions
  // section comes after the nodes.
  void OnStart(IXmlReader&) {
    EXPECT_EQ(net_->AddArc(net_->FindNode("c"), net_->FindNode("a")), 0);
  }
  // Points into this object and hands over no ownership.
  XmlBinding* Binding() { return &binding_; }

 private:
  // Must be the network the document is read into, since the handles are looked up in it.
  VRK_network* net_;
  XmlHandler<ArcExtension> binding_;
};

TEST(Cycles, ADocumentWhoseArcsCloseACycleIsRefused) {
  VRK_network net;
  ArcExtension extension(&net);
  std::string text = Nodes(std::string("<cpt id=\"a\">") + kTwoStates +
                               "<probabilities>0.5 0.5</probabilities></cpt>\n<cpt id=\"b\">" +
                               kTwoStates + "<parents>a</parents><probabilities>1 0 0 1</probabilities></cpt>\n"
                               "<cpt id=\"c\">" + kTwoStates +
                               "<parents>b</parents><probabilities>1 0 0 1</probabilities></cpt>",
                           "<extensions><arcs/></extensions>\n");
  // The element of the extension is known to the reader through this binding, so it is handled and
  // not skipped with a warning as in the test above.
  EXPECT_EQ(ReadXvrk(net, text, extension.Binding()), -103);
  Entries entries = LoggedEntries(net);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().second.rfind("Error at 8, 0: Directed cycle of arcs through node: '", 0), 0u)
      << entries.back().second;
  // All three nodes lie on the cycle, and which of them the message names is left open.
  const std::string& message = entries.back().second;
  EXPECT_TRUE(message.find("'a'") != std::string::npos || message.find("'b'") != std::string::npos ||
              message.find("'c'") != std::string::npos);
}

}  // namespace

// ---- Entities ---------------------------------------------------------------------

// An internal entity that expands to markup would add a node the document
// does not show; the native format never needs entities, so a document that
// declares one is refused where the declaration stands, and the caller's
// network stays as it was. External entities are never fetched.
TEST(Entities, DocumentsThatDeclareEntitiesAreRefused) {
  // Complete as a node, so nothing but the refusal of the entity can keep it out. It uses double
  // quotes throughout, which allows the single quotes around the entity value below.
  const std::string injected =
      "<cpt id=\"evil\"><state id=\"x\"/><state id=\"y\"/><probabilities>0.5 0.5</probabilities></cpt>";
  struct Case {
    const char* what;
    std::string declaration;
    std::string message;
  } cases[] = {
      {"internal entity with markup", "<!ENTITY n '" + injected + "'>",
       "Entity declarations are not accepted (entity 'n')"},
      {"external entity", "<!ENTITY n SYSTEM 'file:///etc/hostname'>",
       "Entity declarations are not accepted (entity 'n')"},
      {"parameter entity", "<!ENTITY % p 'x'>", "Entity declarations are not accepted (entity 'p')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE tarsk [" + c.declaration +
                                 "]>\n<tarsk version=\"1.0\" id=\"N\"><nodes>&n;</nodes></tarsk>\n";
    VRK_network net;
    // The network holds a node before the read, so a failed read that emptied or replaced it would
    // show.
    tarsk_test::AddCpt(net, "kept", 2);
    // The written text is the reference for the comparison after the read; it covers the content
    // of the network and not just the number of its nodes.
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadXvrk(net, document), -103);
    // Located on the line of the declaration.
    const std::string message = net.GetLogger()->GetLastErrorMessage();
    // Only the line is fixed; the column is left open.
    EXPECT_EQ(message.rfind("Error at 2, ", 0), 0u) << message;
    // Cuts behind the first colon and blank, which end the position, and compares the rest in
    // full.
    EXPECT_EQ(message.substr(message.find(": ") + 2), c.message);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
    // A negative handle means that no node has this id.
    EXPECT_LT(net.FindNode("evil"), 0);
  }
}

}  // namespace xvrk_errors_test
