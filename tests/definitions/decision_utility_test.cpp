/*
 * Checks how utility tables, decision nodes and expected utility values behave when the network
 * around them changes. Each test builds a small network, edits it through node or definition
 * calls, and compares the flat table cell by cell, with the last parent varying fastest. A utility
 * table has one cell per configuration of its parents, so edits to a parent add or drop whole
 * blocks, while a decision node has no table to edit. The undefined marker is an ordinary number
 * inside these tables, and several cases pin down where it is kept and where it takes part in
 * arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/decision.h"
#include "definitions/expected_utility.h"
#include "definitions/utility.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace decision_utility_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DimensionsOf;
using tarsk_test::TableOf;

const double kUndefined = VRK_UNDEFINED_VALUE;

// The cast is unchecked, so h must be a utility node at the time of the call; after ChangeType the
// tests read the node through the general helpers instead.
VRK_utility* Utility(VRK_network& net, int h) {
  return static_cast<VRK_utility*>(net.GetNode(h)->GetDefinition());
}

// Type 8 has no outcomes of its own, hence the 0. Without a table the new node keeps its default
// cells of 1.
int AddUtility(VRK_network& net, const char* id, std::initializer_list<int> parents,
               const std::vector<double>& table = {}) {
  return tarsk_test::AddNode(net, 8, id, 0, parents, table);
}

TEST(Utility, NewTableAndParentEdits) {
  VRK_network net;
  int p = AddCpt(net, "p", 2), q = AddCpt(net, "q", 3);
  int u = AddUtility(net, "u", {p, q});
  EXPECT_EQ(DimensionsOf(net, u), std::vector<int>({2, 3, 1}));
  EXPECT_EQ(TableOf(net, u), std::vector<double>(6, 1.0));
  EXPECT_STREQ(Utility(net, u)->GetTypeName(), "TABLE");
  ASSERT_EQ(Utility(net, u)->SetDefinition(std::vector<double>{1, 2, 3, 4, 5, 6}), 0);
  ASSERT_EQ(net.GetNode(p)->GetDefinition()->InsertOutcome(1, "mid"), 0);
  // The new middle state of p gets one cell per state of q, filled with 0 and not with the 1 of a
  // new table.
  EXPECT_EQ(TableOf(net, u), std::vector<double>({1, 2, 3, 0, 0, 0, 4, 5, 6}));
  ASSERT_EQ(net.GetNode(q)->GetDefinition()->RemoveOutcome(0), 0);
  // Dropping q's first state takes the first cell out of each block of three: 1, 0 and 4 go.
  EXPECT_EQ(TableOf(net, u), std::vector<double>({2, 3, 0, 0, 5, 6}));
  ASSERT_EQ(net.RemoveArc(p, u), 0);
  EXPECT_EQ(TableOf(net, u), std::vector<double>({2, 3}));
  EXPECT_EQ(Utility(net, u)->MakeUniform(), 0);
  EXPECT_EQ(TableOf(net, u), std::vector<double>({1, 1}));
  VRK_randGen gen(5);
  ASSERT_EQ(Utility(net, u)->Randomize(gen), 0);
  // Each row is a single cell, so scaling rows to sum to 1 would make every cell 1; the strict
  // upper bound rules that out.
  for (double v : TableOf(net, u)) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
}

// Cells become (v - min) / (max - min): with 10, 20, 40 the middle one is 10 / 30. Where all cells
// are equal that would divide by zero, and the result is 1 instead.
TEST(Utility, Normalization) {
  const struct {
    std::vector<double> before, after;
  } cases[] = {
      {{10, 20, 40}, {0, 1.0 / 3, 1}},
      {{5, 5}, {1, 1}},
      {{0, 0.5, 1}, {0, 0.5, 1}},
      {{kUndefined, kUndefined}, {1, 1}},
  };
  for (const auto& c : cases) {
    VRK_network net;
    int p = AddCpt(net, "p", static_cast<int>(c.before.size()));
    int u = AddUtility(net, "u", {p}, c.before);
    ASSERT_EQ(Utility(net, u)->NormalizeUtilities(), 0);
    std::vector<double> t = TableOf(net, u);
    for (size_t i = 0; i < t.size(); i++) EXPECT_DOUBLE_EQ(t[i], c.after[i]);
  }
  // An undefined cell keeps its marker while the others are rescaled.
  VRK_network net;
  int p = AddCpt(net, "p", 3);
  int u = AddUtility(net, "u", {p}, {10, kUndefined, 40});
  // The marker counts as a number when the minimum is taken, so it is also the lower end of the
  // scale that the defined cells are mapped with.
  EXPECT_EQ(Utility(net, u)->GetMinUtility(), kUndefined);
  EXPECT_EQ(Utility(net, u)->GetMaxUtility(), 40);
  Utility(net, u)->NormalizeUtilities();
  std::vector<double> t = TableOf(net, u);
  EXPECT_DOUBLE_EQ(t[0], (10 - kUndefined) / (40 - kUndefined));
  EXPECT_EQ(t[1], kUndefined);
  EXPECT_EQ(t[2], 1.0);
}

TEST(Utility, ParentRelevance) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
  int u = AddUtility(net, "u", {a, b}, {0, 5, 0, 100});
  bool relevant = false;
  ASSERT_EQ(Utility(net, u)->IsParentRelevant(1, relevant, 0.1), 0);
  EXPECT_TRUE(relevant);
  ASSERT_EQ(Utility(net, u)->IsParentRelevant(0, relevant, 0.1), 0);
  EXPECT_TRUE(relevant);
  // With a range of 6, switching b moves the utility by 5 (about 0.83 of it) and switching a by 1
  // (about 0.17). Only b passes 0.5, so the threshold is not compared with the plain difference,
  // which is 1 for a.
  Utility(net, u)->SetDefinition(std::vector<double>{0, 5, 1, 6});
  ASSERT_EQ(Utility(net, u)->IsParentRelevant(1, relevant, 0.5), 0);
  EXPECT_TRUE(relevant);
  ASSERT_EQ(Utility(net, u)->IsParentRelevant(0, relevant, 0.5), 0);
  EXPECT_FALSE(relevant);
  EXPECT_EQ(Utility(net, u)->IsParentRelevant(3, relevant, 0.5), -2);
  Utility(net, u)->SetDefinition(std::vector<double>{2, 2, 2, 2});
  // Set to true first so that the false below must have been written by the call.
  relevant = true;
  ASSERT_EQ(Utility(net, u)->IsParentRelevant(0, relevant, 0.0), 0);
  EXPECT_FALSE(relevant);
  bool arc = true;
  EXPECT_EQ(net.GetNode(u)->GetDefinition()->IsParentRelevant(1, arc, 0.0), 0);
  EXPECT_FALSE(arc);
}

TEST(Utility, ConversionToAChanceNode) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int u = AddUtility(net, "u", {p}, {0, 10});
  ASSERT_EQ(net.GetNode(u)->ChangeType(18), 0);
  // The normalized utility, 0 and then 1, is the probability of the first outcome, and the second
  // gets the rest.
  EXPECT_EQ(TableOf(net, u), std::vector<double>({0, 1, 1, 0}));
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, u), std::vector<std::string>({"State0", "State1"}));
  int v = AddUtility(net, "v", {p}, {3, 3});
  ASSERT_EQ(net.GetNode(v)->ChangeType(18), 0);
  // Equal utilities give uniform rows, although NormalizeUtilities would turn them into 1.
  EXPECT_EQ(TableOf(net, v), std::vector<double>(4, 0.5));
  // And back: one utility per configuration of the parents.
  ASSERT_EQ(net.GetNode(v)->ChangeType(8), 0);
  EXPECT_EQ(DimensionsOf(net, v), std::vector<int>({2, 1}));
  EXPECT_EQ(TableOf(net, v), std::vector<double>({1, 1}));
}

TEST(Decision, DefinitionWithoutATable) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 3);
  int d = tarsk_test::AddNode(net, 17, "d", 3, {a, b});
  VRK_nodeDef* def = net.GetNode(d)->GetDefinition();
  EXPECT_STREQ(def->GetTypeName(), "LIST");
  EXPECT_EQ(def->GetDefinitionMatrix(), nullptr);
  EXPECT_EQ(def->SetDefinition(std::vector<double>{1}), -51);
  EXPECT_EQ(def->MakeUniform(), -51);
  VRK_randGen gen(1);
  EXPECT_EQ(def->Randomize(gen), -51);
  VRK_intArray swap;
  swap.Add(1);
  swap.Add(0);
  EXPECT_EQ(def->ChangeOrderOfParents(swap), -51);
  // Succeeds where the calls above are refused: a new parent state leaves a decision with nothing
  // to resize.
  EXPECT_EQ(def->AddParentOutcome(a, 0), 0);
  EXPECT_EQ(def->GetNumberOfDiscreteStates(), 3);
  EXPECT_EQ(net.GetNode(d)->GetValue()->GetType(), 6);

  // As another type it has no informational arcs.
  ASSERT_EQ(net.GetNode(d)->ChangeType(18), 0);
  EXPECT_EQ(net.GetNode(d)->Parents().GetSize(), 0);
  EXPECT_EQ(net.GetNode(a)->Children().GetSize(), 0);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, d), std::vector<std::string>({"Choice0", "Choice1", "Choice2"}));
  // Three cells and not 18, because the parents are gone before the table is laid out; the choices
  // keep their ids as outcomes.
  EXPECT_EQ(TableOf(net, d), std::vector<double>(3, 1.0 / 3));
}

TEST(ExpectedUtility, Rescaling) {
  const struct {
    std::vector<double> items;
    // Rescale maps the range a to b onto c to d. Items outside a to b widen it: 1.5 stretches 0..1
    // to 0..1.5, so 0.2 becomes 10 + 0.2 * 20 / 1.5, and 2 and 4 stretch the empty range 3..3 to
    // 2..4.
    double a, b, c, d;
    std::vector<double> expected;
  } cases[] = {
      {{0, 0.5, 1}, 0, 1, 10, 30, {10, 20, 30}},
      {{0, 0.5, 1}, 0, 1, 5, 5, {5, 5, 5}},
      {{0.2, 0.7}, 0, 1, 0, 1, {0.2, 0.7}},
      {{0.2, 1.5}, 0, 1, 10, 30, {10 + 0.2 * 20 / 1.5, 30}},
      {{0.2, kUndefined, 1}, 0, 1, 10, 30, {14, kUndefined, 30}},
      // A constant table keeps the marker of configurations never evaluated.
      {{0.4, kUndefined}, 0, 1, 5, 5, {5, kUndefined}},
      {{2, 4}, 3, 3, 0, 1, {0, 1}},
  };
  VRK_network net;
  int u = AddUtility(net, "u", {});
  VRK_expectedUtility* value = static_cast<VRK_expectedUtility*>(net.GetNode(u)->GetValue());
  EXPECT_EQ(tarsk_test::ValueOf(net, u).size(), 1u);
  EXPECT_EQ(value->GetType(), 4);
  EXPECT_EQ(value->SetEvidence(0), -51);
  EXPECT_EQ(value->GetEvidence(), -51);
  EXPECT_EQ(value->GetEvidenceId(), nullptr);
  for (const auto& c : cases) {
    // The matrix belongs to the node's value, so each case resizes and refills the same table in
    // place.
    VRK_matrix* table = value->GetMatrix();
    VRK_intArray size;
    size.Add(static_cast<int>(c.items.size()));
    table->Setup(size.Items(), 1);
    for (size_t i = 0; i < c.items.size(); i++) (*table)[static_cast<int>(i)] = c.items[i];
    ASSERT_EQ(value->Rescale(c.a, c.b, c.c, c.d), 0);
    for (size_t i = 0; i < c.items.size(); i++) EXPECT_DOUBLE_EQ((*table)[static_cast<int>(i)], c.expected[i]);
  }
  // The last case left two cells; clearing the indexing parents brings the value back to one.
  value->ClearIndexingParents();
  EXPECT_EQ(tarsk_test::ValueOf(net, u).size(), 1u);
}

}  // namespace

}  // namespace decision_utility_test
