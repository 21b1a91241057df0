/*
 * Builds small networks around a MAU node and checks that its definition and its value stay in
 * step with the parents. The definition holds either a table of weights, with one entry per
 * utility parent for each configuration of the decision parents, or a matrix with one expression
 * per configuration, which then decides itself who the utility parents are. Edits to arcs,
 * outcomes, node types and ids must reshape whichever of the two is in use. To check a value, a
 * test sets the indexing parents, fills the parents' utilities by hand and calls Compute, which
 * combines those utilities with the definition. Refused edits must leave parents, weights and
 * expressions as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "equations/expression.h"
#include "equations/expression_matrix.h"
#include "equations/mau_def.h"
#include "equations/mau_value.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace mau_test {

namespace {

using tarsk_test::DimensionsOf;
using tarsk_test::ParentsOf;
using tarsk_test::TableOf;

// The casts here and in MauValue are unchecked, so the handle must belong to a MAU node; any other
// node type would give undefined behavior.
VRK_mau* Mau(VRK_network& net, int h) { return static_cast<VRK_mau*>(net.GetNode(h)->GetDefinition()); }
VRK_mauExpectedUtility* MauValue(VRK_network& net, int h) {
  return static_cast<VRK_mauExpectedUtility*>(net.GetNode(h)->GetValue());
}

// Works only while expressions are installed. With weights in use GetExpressions returns an error,
// and the expectation here fails.
std::vector<std::string> Texts(VRK_network& net, int h) {
  std::vector<std::string> texts;
  EXPECT_EQ(Mau(net, h)->GetExpressions(texts), 0);
  return texts;
}

// The ASSERT leaves only this helper and not the calling test, which goes on with the old weights.
// The vector lists the utility parents of the first decision configuration, then those of the
// next.
void SetWeights(VRK_network& net, int h, const std::vector<double>& w) {
  ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(w), 0);
}

std::vector<double> Values(VRK_network& net, int h) { return tarsk_test::ValueOf(net, h); }

// The item count must match the matrix as it stands, so indexing parents have to be added before
// the utilities are filled in.
void SetUtilities(VRK_network& net, int h, const std::vector<double>& items) {
  ASSERT_EQ(net.GetNode(h)->GetValue()->GetMatrix()->SetItemsFromVector(items), 0);
}

TEST(Mau, WeightsFollowParentAndOutcomeEdits) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int b = net.AddNode(8, "B");
  int c = net.AddNode(8, "C");
  int d = net.AddNode(17, "D");
  int m = net.AddNode(520, "M");
  EXPECT_STREQ(Mau(net, m)->GetTypeName(), "MAU");
  EXPECT_TRUE(DimensionsOf(net, m).empty());
  ASSERT_EQ(net.AddArc(a, m), 0);
  // A new utility parent enters with weight 1, which makes the unweighted sum the default.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1}));
  ASSERT_EQ(net.AddArc(b, m), 0);
  SetWeights(net, m, {2, 0.5});
  ASSERT_EQ(net.AddArc(d, m), 0);
  EXPECT_EQ(DimensionsOf(net, m), std::vector<int>({2, 2}));
  // The new decision has two outcomes and each of them gets a copy of the existing weights, so the
  // results stay the same until someone edits a row.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({2, 0.5, 2, 0.5}));
  ASSERT_EQ(net.AddArc(c, m), 0);
  // C adds a column of ones at the end of each row: {2, 0.5} becomes {2, 0.5, 1}. D was added
  // before C, yet its dimension still comes first.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({2, 0.5, 1, 2, 0.5, 1}));
  ASSERT_EQ(net.GetNode(d)->GetDefinition()->AddOutcome("third"), 0);
  // A new outcome gets a row of ones and not a copy of an existing row. In expression mode the
  // first cell is copied instead.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({2, 0.5, 1, 2, 0.5, 1, 1, 1, 1}));
  VRK_intArray reversed;
  for (int i : {2, 1, 0}) reversed.Add(i);
  ASSERT_EQ(net.GetNode(d)->GetDefinition()->ChangeOrderOfOutcomes(reversed), 0);
  // Whole rows move with their outcomes, so the row of ones, last before, is now first.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1, 1, 1, 2, 0.5, 1, 2, 0.5, 1}));
  ASSERT_EQ(net.GetNode(d)->GetDefinition()->RemoveOutcome(0), 0);
  // Removing outcome 0 has just dropped the row of ones. Removing B now takes the middle entry out
  // of both remaining rows, {2, 0.5, 1} to {2, 1}.
  ASSERT_EQ(net.RemoveArc(b, m), 0);
  EXPECT_EQ(TableOf(net, m), std::vector<double>({2, 1, 2, 1}));
  // Parent order: the decision dimension stays first, the utility entries
  // follow their parents.
  VRK_intArray permutation;
  for (int i : {2, 1, 0}) permutation.Add(i);  // A, D, C -> C, D, A
  ASSERT_EQ(ParentsOf(net, m), std::vector<int>({a, d, c}));
  ASSERT_EQ(net.PermuteParents(m, permutation), 0);
  // Each row held A's 2 before C's 1. C now comes before A, so each row reads {1, 2}, while D's
  // dimension does not move.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1, 2, 1, 2}));
  ASSERT_EQ(net.RemoveArc(d, m), 0);
  EXPECT_EQ(DimensionsOf(net, m), std::vector<int>({2}));
  // Of the two rows, which are equal here, one stays.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1, 2}));
  // A parent that is neither a decision nor a utility node is refused.
  EXPECT_EQ(net.AddArc(net.AddNode(18, "chance"), m), -51);
}

TEST(Mau, ExpressionsFollowParentAndOutcomeEdits) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int b = net.AddNode(8, "B");
  int c = net.AddNode(8, "C");
  int d = net.AddNode(17, "D");
  int m = net.AddNode(520, "M");
  ASSERT_EQ(net.AddArc(d, m), 0);
  std::string error;
  // Neither A nor B has an arc to M yet: installing the expressions adds the missing ones. A is
  // listed before B, although the first text names B first.
  ASSERT_EQ(Mau(net, m)->SetExpressions({"B+A", "2*A"}, &error), 0) << error;
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({d, a, b}));
  // The weight table still exists in this mode, shaped by two outcomes and two utility parents,
  // with all entries 1.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1, 1, 1, 1}));

  ASSERT_EQ(net.AddArc(c, m), 0);
  // An arc added by hand must show in the expressions, so the new parent is added as a term to
  // each cell.
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"B+A+C", "2*A+C"}));
  // A removed parent's utility reads 0 in the expressions that named it.
  ASSERT_EQ(net.RemoveArc(a, m), 0);
  // As a plain summand A simply disappears, B+A+C to B+C, but as a factor it leaves a 0 behind,
  // 2*A to 2*0.
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"B+C", "2*0+C"}));
  // The expressions refer to parents by id, so a rename has to reach each cell.
  ASSERT_EQ(net.GetNode(b)->Header().SetId("Beta"), 0);
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"Beta+C", "2*0+C"}));

  // A new decision outcome copies the first cell.
  ASSERT_EQ(net.GetNode(d)->GetDefinition()->AddOutcome("third"), 0);
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"Beta+C", "2*0+C", "Beta+C"}));
  // Removing an outcome drops its cells, then the utility parents no cell
  // names any more.
  ASSERT_EQ(Mau(net, m)->SetExpressions({"Beta", "C", "Beta"}, &error), 0) << error;
  // Outcome 1 holds the only cell that names C, so C also loses its arc to M.
  ASSERT_EQ(net.GetNode(d)->GetDefinition()->RemoveOutcome(1), 0);
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"Beta", "Beta"}));
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({d, b}));
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1, 1}));

  // Removing the only decision keeps the first outcome's expression.
  ASSERT_EQ(Mau(net, m)->SetExpressions({"Beta*2", "Beta*3"}, &error), 0) << error;
  ASSERT_EQ(net.RemoveArc(d, m), 0);
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"Beta*2"}));
  // A decision added again spreads the single cell over its outcomes.
  ASSERT_EQ(net.AddArc(d, m), 0);
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"Beta*2", "Beta*2"}));
  int e = net.AddNode(17, "E");
  ASSERT_EQ(net.GetNode(e)->GetDefinition()->AddOutcome("x"), 0);
  // This makes C a parent again and gives the two cells different texts, so that the spreading in
  // the next step can be seen.
  ASSERT_EQ(Mau(net, m)->SetExpressions({"Beta", "C"}, &error), 0) << error;
  ASSERT_EQ(net.AddArc(e, m), 0);
  // E has three outcomes and becomes the last decision dimension, the one that changes fastest.
  // Each old cell is therefore repeated three times in a row, instead of the pair being repeated
  // as a block.
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"Beta", "Beta", "Beta", "C", "C", "C"}));
}

// A parent that changes between the decision and the utility role moves to
// the other part of the weight table.
TEST(Mau, WeightsFollowAParentChangingRole) {
  VRK_network net;
  int d = net.AddNode(17, "D");
  int m = net.AddNode(520, "M");
  ASSERT_EQ(net.AddArc(d, m), 0);
  // The 2 counts D's outcomes here; there is no utility parent yet.
  EXPECT_EQ(DimensionsOf(net, m), std::vector<int>({2}));
  ASSERT_EQ(net.GetNode(d)->ChangeType(8), 0);
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({d}));
  // The arc is still there, but D now counts as a utility parent, so the table shrinks to one
  // weight for it.
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1}));
  ASSERT_EQ(net.GetNode(d)->ChangeType(17), 0);
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({d}));
  EXPECT_EQ(DimensionsOf(net, m), std::vector<int>({2}));
}

TEST(Mau, InstallingExpressions) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int b = net.AddNode(8, "B");
  int c = net.AddNode(8, "C");
  int m = net.AddNode(520, "M");
  ASSERT_EQ(net.AddArc(c, m), 0);
  std::vector<std::string> untouched = {"keep"};
  // With weights in use there are no expressions to return: the call reports an error and leaves
  // the caller's vector alone.
  EXPECT_EQ(Mau(net, m)->GetExpressions(untouched), -51);
  EXPECT_EQ(untouched, std::vector<std::string>({"keep"}));
  std::string error;
  ASSERT_EQ(Mau(net, m)->SetExpressions({"B * 0.5 + A"}, &error), 0);
  // C had an arc but no cell names it, so installing the expression drops it as well as adding A
  // and B.
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({a, b}));
  EXPECT_EQ(TableOf(net, m), std::vector<double>({1, 1}));
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"B*0.5+A"}));
  // Back to weights mode: parents and weights stay.
  EXPECT_EQ(Mau(net, m)->SetExpressions({}, &error), 0);
  EXPECT_EQ(Mau(net, m)->GetExpressionMatrix(), nullptr);
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({a, b}));

  // A prepared matrix is the file readers' way in.
  VRK_expressionMatrix prepared;
  // Gives the matrix the shape that M's decision parents call for. With no decision parent that is
  // a single cell.
  Mau(net, m)->PrepareExpressionMatrix(prepared);
  EXPECT_EQ(prepared.GetNumberOfCells(), 1);
  prepared.SetCell(0, VRK_expression::Parse("C-A", nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(Mau(net, m)->SetExpressionMatrix(&prepared, &error), 0);
  // The same parent rules apply as for texts: B is dropped and C added.
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({a, c}));
  EXPECT_EQ(Texts(net, m), std::vector<std::string>({"C-A"}));
}

TEST(Mau, RefusedExpressionsChangeNothing) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int b = net.AddNode(8, "B");
  int ch = net.AddNode(18, "Ch");
  int d = net.AddNode(17, "D");
  int d2 = net.AddNode(17, "D2");
  // D has two outcomes and D2 now three, which makes 2 * 3 = 6 configurations and so six
  // expressions.
  ASSERT_EQ(net.GetNode(d2)->GetDefinition()->AddOutcome("x"), 0);
  int m = net.AddNode(520, "M");
  int below = net.AddNode(520, "Below");
  // This makes Below a descendant of M. Using it in M's expressions would close a cycle.
  ASSERT_EQ(net.AddArc(m, below), 0);
  ASSERT_EQ(net.AddArc(d, m), 0);
  ASSERT_EQ(net.AddArc(d2, m), 0);
  ASSERT_EQ(net.AddArc(a, m), 0);
  SetWeights(net, m, {1, 2, 3, 4, 5, 6});
  const std::vector<double> weights = TableOf(net, m);
  int position = -1;
  std::string parseMessage;
  // The parser itself supplies the expected position and message, so this test does not depend on
  // the parser's wording.
  ASSERT_EQ(VRK_expression::Parse("A+", &position, &parseMessage, nullptr, nullptr), nullptr);
  // Code -2 stands for a wrong size or a text that cannot be parsed, -1 for an expression that
  // parses but may not be used here. In the last row both index 1 and index 2 are at fault and
  // index 1 is reported: the first offending cell wins.
  const struct {
    std::vector<std::string> texts;
    int code;
    std::string error;
  } cases[] = {
      {{"A", "B"}, -2,
       "Wrong vector size: node 'M' needs 6 expressions, one per configuration of its decision parents, not 2"},
      {{"A", "A+", "A", "A", "A", "A"}, -2,
       "Can't parse expression at index 1, error at position " + std::to_string(position) + ": " + parseMessage},
      {{"A", "B", "M+A", "A", "A", "A"}, -1, "Invalid expression at index 2: self-references not allowed"},
      {{"A", "B", "A", "Ch", "A", "A"}, -1,
       "Invalid expression at index 3: only non-descendant utility/ALU/MAU nodes are allowed"},
      {{"A", "B", "A", "A", "D", "A"}, -1,
       "Invalid expression at index 4: only non-descendant utility/ALU/MAU nodes are allowed"},
      {{"A", "Below", "A", "A", "A", "A"}, -1,
       "Invalid expression at index 1: only non-descendant utility/ALU/MAU nodes are allowed"},
      {{"A", "B", "A", "A", "A", "Q"}, -1, "Invalid expression at index 5: unknown identifier 'Q'"},
      {{"A", "Normal(A, 1)", "Q", "A", "A", "A"}, -1,
       "Invalid expression at index 1: Random number generators not allowed"},
  };
  // All cases share one network, so each row also relies on the refusals before it having left
  // nothing behind. The preset "old" shows that the message is replaced and not appended to.
  for (const auto& c : cases) {
    std::string error = "old";
    EXPECT_EQ(Mau(net, m)->SetExpressions(c.texts, &error), c.code) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ParentsOf(net, m), std::vector<int>({d, d2, a}));
    EXPECT_EQ(TableOf(net, m), weights);
    EXPECT_EQ(Mau(net, m)->GetExpressionMatrix(), nullptr);
  }
  // A matrix that never went through PrepareExpressionMatrix does not have the shape M needs.
  VRK_expressionMatrix wrong;
  std::string error;
  EXPECT_EQ(Mau(net, m)->SetExpressionMatrix(&wrong, &error), -2);
  EXPECT_EQ(error, "Wrong matrix dimensions");
  // Text 1 belongs to D's first and D2's second outcome.
  ASSERT_EQ(Mau(net, m)->SetExpressions({"A", "B", "A", "A", "A", "A"}, &error), 0) << error;
  // B is named in just one of the six cells, and that is enough to make it a parent.
  EXPECT_EQ(ParentsOf(net, m), std::vector<int>({d, d2, a, b}));
  (void)ch;
}

TEST(Mau, ValueIsTheWeightedSumOfTheParentsUtilities) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int b = net.AddNode(8, "B");
  int d = net.AddNode(17, "D");
  int m = net.AddNode(520, "M");
  EXPECT_EQ(MauValue(net, m)->GetType(), 7);
  // No utility parent: 0.
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  EXPECT_EQ(Values(net, m), std::vector<double>({0}));

  for (int h : {d, a, b}) ASSERT_EQ(net.AddArc(h, m), 0);
  // The row {2, 0.5} is for D's first outcome and {1, 1} for the second, each in the order A, B.
  SetWeights(net, m, {2, 0.5, 1, 1});
  // Indexing all three values by D gives each matrix two items, one per outcome. It has to happen
  // before the utilities are set, because it decides how many items they take.
  for (int h : {a, b, m}) ASSERT_EQ(net.GetNode(h)->GetValue()->AddIndexingParent(d), 0);
  SetUtilities(net, a, {3, 5});
  SetUtilities(net, b, {4, -2});
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  EXPECT_EQ(Values(net, m), std::vector<double>({2 * 3 + 0.5 * 4, 5 - 2}));
  // Compute fills the matrix but does not mark the value as valid.
  EXPECT_FALSE(MauValue(net, m)->IsValid());

  // The undefined marker of one parent makes the whole item undefined.
  SetUtilities(net, a, {VRK_UNDEFINED_VALUE, 5});
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  // Only the item that reads the marker is affected. The second is still 5 - 2 = 3.
  EXPECT_EQ(Values(net, m), std::vector<double>({VRK_UNDEFINED_VALUE, 3}));

  std::string error;
  // The first expression has its minus on the root, so the expected -(3 + 4) = -7 also checks that
  // the sign of the whole expression counts. In the second the marker must come through the
  // product unchanged instead of being multiplied by -2.
  ASSERT_EQ(Mau(net, m)->SetExpressions({"-(A+B)", "A*B"}, &error), 0) << error;
  SetUtilities(net, a, {3, VRK_UNDEFINED_VALUE});
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  EXPECT_EQ(Values(net, m), std::vector<double>({-7, VRK_UNDEFINED_VALUE}));

  // Without indexing parents a single item is left, and the value counts as not valid until it is
  // computed again.
  MauValue(net, m)->ClearIndexingParents();
  EXPECT_EQ(Values(net, m).size(), 1u);
  EXPECT_FALSE(MauValue(net, m)->IsValid());
}

// A decision that is no indexing parent selects its cell by its evidence.
TEST(Mau, DecisionEvidenceSelectsTheCell) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int d = net.AddNode(17, "D");
  int m = net.AddNode(520, "M");
  for (int h : {d, a}) ASSERT_EQ(net.AddArc(h, m), 0);
  SetWeights(net, m, {2, -1});
  SetUtilities(net, a, {4});
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  // Outcome 1 selects the weight -1, so the single item is -1 * 4 = -4.
  EXPECT_EQ(Values(net, m), std::vector<double>({-4}));
  std::string error;
  // The evidence stays set, so the same outcome now selects A*A, which gives 16.
  ASSERT_EQ(Mau(net, m)->SetExpressions({"A", "A*A"}, &error), 0) << error;
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  EXPECT_EQ(Values(net, m), std::vector<double>({16}));
}

// A node turned into a MAU node keeps its decision parent; its weights get
// the shape of its parents, so that its value reads them in range.
TEST(Mau, ConvertedNodesGetShapedWeights) {
  VRK_network net;
  int d = net.AddNode(17, "D");
  int p = tarsk_test::AddCpt(net, "p", 2);
  int x = tarsk_test::AddCpt(net, "x", 2, {d, p});
  ASSERT_EQ(net.GetNode(x)->ChangeType(520), 0);
  // The change of type drops p, which a MAU node cannot have as a parent, and the old table's
  // shape must go with it.
  EXPECT_EQ(ParentsOf(net, x), std::vector<int>({d}));
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({2}));
  EXPECT_EQ(TableOf(net, x), std::vector<double>({1, 1}));
  int u = net.AddNode(8, "U");
  ASSERT_EQ(net.AddArc(u, x), 0);
  // The utility parent adds a second dimension, of size 1 because there is only one.
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({2, 1}));
  SetWeights(net, x, {3, 5});
  SetUtilities(net, u, {2});
  ASSERT_EQ(net.GetNode(x)->GetValue()->AddIndexingParent(d), 0);
  ASSERT_EQ(MauValue(net, x)->Compute(), 0);
  // U is not indexed by D, so its single utility 2 serves both outcomes: 3 * 2 and 5 * 2.
  EXPECT_EQ(Values(net, x), std::vector<double>({6, 10}));
}

TEST(Mau, CopiesCarryWeightsAndExpressions) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int m = net.AddNode(520, "M");
  std::string error;
  ASSERT_EQ(Mau(net, m)->SetExpressions({"A*3"}, &error), 0);
  VRK_network copy(net);
  // Handles are the same in the copied network, so m can be used for both.
  EXPECT_EQ(Texts(copy, m), std::vector<std::string>({"A*3"}));
  EXPECT_EQ(ParentsOf(copy, m), std::vector<int>({a}));
  EXPECT_EQ(TableOf(copy, m), std::vector<double>({1}));
}

// MAU expressions may call deterministic user functions only.
TEST(Mau, ExpressionsFollowTheNetworksUserFunctions) {
  VRK_network net;
  int a = net.AddNode(8, "A");
  int m = net.AddNode(520, "M");
  std::string message;
  int index = -1, position = -1;
  // The functions must be installed first, because the expression is parsed against the network's
  // current set.
  ASSERT_EQ(net.SetExtFunctions({"f(p) = p * 2"}, &index, &position, &message), 0) << message;
  ASSERT_EQ(Mau(net, m)->SetExpressions({"f(A)"}, &message), 0) << message;
  SetUtilities(net, a, {4});
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  EXPECT_EQ(Values(net, m), std::vector<double>({8}));
  // Replacing the set switches the calls inside the installed expression, with no need to set it
  // again: the value goes from 4 * 2 = 8 to 4 + 1 = 5.
  ASSERT_EQ(net.SetExtFunctions({"f(p) = p + 1"}, &index, &position, &message), 0) << message;
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  EXPECT_EQ(Values(net, m), std::vector<double>({5}));
  // M refuses a random function, and that rejects the set for the whole network. The last Compute
  // in this test still gives 5, from the earlier definition.
  EXPECT_EQ(net.SetExtFunctions({"f(p) = p + Normal(0, 1)"}, &index, &position, &message), -4);
  const std::string suffix = " in node M";
  // Must stop the test here: on a shorter message the subtraction in the next statement would wrap
  // around and substr would throw.
  ASSERT_GE(message.size(), suffix.size());
  EXPECT_EQ(message.substr(message.size() - suffix.size()), suffix) << message;
  ASSERT_EQ(MauValue(net, m)->Compute(), 0);
  EXPECT_EQ(Values(net, m), std::vector<double>({5}));
}

}  // namespace

}  // namespace mau_test
