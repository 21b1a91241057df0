#include <gtest/gtest.h>

#include <vector>

#include "definitions/node_def.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace costs_test {

namespace {

using tarsk_test::AddCpt;

std::vector<double> Costs(const VRK_network& net, int handle) {
  const VRK_matrix& table = net.GetNode(handle)->GetCost();
  return std::vector<double>(table.GetItems().Items(),
                             table.GetItems().Items() + table.GetSize());
}

std::vector<int> Dims(const VRK_network& net, int handle) {
  const VRK_intArray& dims = net.GetNode(handle)->GetCost().GetDimensions();
  return std::vector<int>(dims.Items(), dims.Items() + dims.GetSize());
}

std::vector<int> List(const VRK_intArray& list) {
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

VRK_doubleArray Doubles(std::initializer_list<double> values) {
  VRK_doubleArray out;
  for (double v : values) out.Add(v);
  return out;
}

TEST(ObservationCosts, NodeWithoutCostData) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  VRK_node* node = net.GetNode(a);
  EXPECT_EQ(Dims(net, a), (std::vector<int>{1}));
  EXPECT_EQ(Costs(net, a), (std::vector<double>{0.0}));
  EXPECT_EQ(node->GetCostParents().GetSize(), 0);
  EXPECT_EQ(node->GetCostChildren().GetSize(), 0);
  EXPECT_EQ(node->SetCost(Doubles({0.0})), 0);
  EXPECT_EQ(node->GetCostInfo(), nullptr);
  EXPECT_EQ(node->SetCost(Doubles({1.0, 2.0})), -2);
  EXPECT_EQ(node->SetCostValues({}), -2);
  EXPECT_EQ(node->GetCostInfo(), nullptr);
  EXPECT_EQ(node->SetCostValues({7.5}), 0);
  ASSERT_NE(node->GetCostInfo(), nullptr);
  EXPECT_EQ(Costs(net, a), (std::vector<double>{7.5}));
  // With a record the count must match.
  EXPECT_EQ(node->SetCost(Doubles({1.0, 2.0})), -4);
  EXPECT_EQ(Costs(net, a), (std::vector<double>{7.5}));
}

TEST(ObservationCosts, TablesFollowCostArcsAndParentOutcomes) {
  VRK_network net;
  int a = AddCpt(net, "a", 3), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2);
  ASSERT_EQ(net.GetNode(c)->SetCost(Doubles({5.0})), 0);
  ASSERT_EQ(net.AddArc(a, c, 1), 0);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{3, 1}));
  ASSERT_EQ(net.AddArc(b, c, 1), 0);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(Costs(net, c), std::vector<double>(6, 5.0));
  EXPECT_EQ(List(net.GetNode(a)->GetCostChildren()), (std::vector<int>{c}));

  // Cost of (a, b) = 10a + b, last dimension fastest.
  VRK_node* child = net.GetNode(c);
  ASSERT_EQ(child->SetCost(Doubles({0, 1, 10, 11, 20, 21})), 0);
  VRK_matrix wrongShape;
  int sizes[] = {2, 3, 1};
  wrongShape.Setup(sizes, 3);
  EXPECT_EQ(child->SetCost(wrongShape), -4);

  // A new outcome of a at position 1 costs 0; the others keep their costs.
  ASSERT_EQ(net.GetNode(a)->GetDefinition()->InsertOutcome(1, "new"), 0);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{4, 2, 1}));
  EXPECT_EQ(Costs(net, c), (std::vector<double>{0, 1, 0, 0, 10, 11, 20, 21}));
  // An outcome appended at the end costs 0 too.
  ASSERT_EQ(net.GetNode(b)->GetDefinition()->AddOutcome("b2"), 0);
  EXPECT_EQ(Costs(net, c), (std::vector<double>{0, 1, 0, 0, 0, 0, 10, 11, 0, 20, 21, 0}));
  // b's outcomes reordered (2, 0, 1): new position i holds old outcome perm[i].
  VRK_intArray perm;
  for (int i : {2, 0, 1}) perm.Add(i);
  ASSERT_EQ(net.GetNode(b)->GetDefinition()->ChangeOrderOfOutcomes(perm), 0);
  EXPECT_EQ(Costs(net, c), (std::vector<double>{0, 0, 1, 0, 0, 0, 0, 10, 11, 0, 20, 21}));
  // a's outcome 0 removed.
  ASSERT_EQ(net.GetNode(a)->GetDefinition()->RemoveOutcome(0), 0);
  EXPECT_EQ(Costs(net, c), (std::vector<double>{0, 0, 0, 0, 10, 11, 0, 20, 21}));
  // Removing a's cost arc keeps the costs of a's first outcome.
  ASSERT_EQ(net.RemoveArc(a, c, 1), 0);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{3, 1}));
  EXPECT_EQ(Costs(net, c), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(net.GetNode(a)->GetCostChildren().GetSize(), 0);
  // The record stays after the last cost arc goes.
  ASSERT_EQ(net.RemoveArc(b, c, 1), 0);
  EXPECT_NE(net.GetNode(c)->GetCostInfo(), nullptr);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{1}));
}

TEST(ObservationCosts, RefusedCostArcs) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), c = AddCpt(net, "c", 2);
  int u = net.AddNode(8, "u");
  struct Case {
    int parent, child, code;
  } cases[] = {{a, a, -2}, {a, 42, -2}, {-1, c, -2}, {u, c, -19}, {c, u, -19}};
  for (const Case& k : cases) EXPECT_EQ(net.AddArc(k.parent, k.child, 1), k.code);
  ASSERT_EQ(net.AddArc(a, c, 1), 0);
  EXPECT_EQ(net.AddArc(a, c, 1), -32);
  EXPECT_EQ(net.RemoveArc(c, a, 1), -2);
  EXPECT_EQ(net.GetNode(a)->GetCostParents().GetSize(), 0);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{2, 1}));
}

TEST(ObservationCosts, CostDescendants) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2),
      d = AddCpt(net, "d", 2);
  VRK_intArray out;
  out.Add(99);
  EXPECT_EQ(net.GetCostDescendants(a, out), 0);
  EXPECT_EQ(out.GetSize(), 0);
  net.AddArc(a, c, 1);
  net.AddArc(c, b, 1);
  net.AddArc(d, a, 1);
  EXPECT_EQ(net.GetCostDescendants(a, out), 0);
  EXPECT_EQ(List(out), (std::vector<int>{b, c}));
  // A cost cycle leads back to the start node.
  net.AddArc(b, a, 1);
  EXPECT_EQ(net.GetCostDescendants(a, out), 0);
  EXPECT_EQ(List(out), (std::vector<int>{a, b, c}));
  EXPECT_EQ(net.GetCostDescendants(17, out), -2);
  EXPECT_EQ(out.GetSize(), 0);
}

TEST(ObservationCosts, DeletingANodeRemovesItsCostArcsBothWays) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 3), c = AddCpt(net, "c", 2),
      e = AddCpt(net, "e", 2);
  net.AddArc(a, b, 1);
  net.AddArc(b, c, 1);
  net.AddArc(e, b, 1);
  net.AddArc(e, c, 1);
  net.GetNode(a)->Header().GetUserProperties().AddProperty("DIAG_TESTGROUPCOST", "TRUE");
  net.GetNode(e)->Header().GetUserProperties().AddProperty("DIAG_TESTGROUPCOST", "True");
  ASSERT_EQ(net.DeleteNode(b), 0);
  EXPECT_EQ(net.GetNode(a)->GetCostChildren().GetSize(), 0);
  EXPECT_EQ(List(net.GetNode(c)->GetCostParents()), (std::vector<int>{e}));
  EXPECT_EQ(Dims(net, c), (std::vector<int>{2, 1}));
  // a lost its last cost child; e still has one.
  EXPECT_FALSE(net.IsTestGroupCost(a));
  EXPECT_EQ(net.GetNode(a)->Header().GetUserProperties().FindProperty("DIAG_TESTGROUPCOST"), -2);
  EXPECT_TRUE(net.IsTestGroupCost(e));
}

// A cost parent's dimension follows its outcome count through a change of
// definition type. The child c has cost parents b (2 outcomes) and p (3
// outcomes), with cost(b, p) = 10b + p; p changes type.
TEST(ObservationCosts, TablesFollowATypeChangeOfACostParent) {
  const std::vector<double> kCosts = {0, 1, 2, 10, 11, 12};
  struct Case {
    const char* what;
    int type;
    std::vector<int> dims;
    std::vector<double> costs;
    bool keepsArc;
  } cases[] = {
      // Three outcomes stay three: nothing moves.
      {"noisy-MAX", VRK_nodeDef::kNoisyMax, {2, 3, 1}, kCosts, true},
      {"truth table", VRK_nodeDef::kTruthTable, {2, 3, 1}, kCosts, true},
      {"decision", VRK_nodeDef::kDecision, {2, 3, 1}, kCosts, true},
      // Two outcomes ("True"/"False" and the like): p's last outcome goes.
      {"DeMorgan", VRK_nodeDef::kDemorgan, {2, 2, 1}, {0, 1, 10, 11}, true},
      {"CAST", VRK_nodeDef::kCast, {2, 2, 1}, {0, 1, 10, 11}, true},
      // No outcomes: the arc goes as if removed, keeping p's first outcome.
      {"utility", VRK_nodeDef::kUtility, {2, 1}, {0, 10}, false},
      {"MAU", VRK_nodeDef::kMau, {2, 1}, {0, 10}, false},
      {"equation", VRK_nodeDef::kEquation, {2, 1}, {0, 10}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    VRK_network net;
    int b = AddCpt(net, "b", 2), p = AddCpt(net, "p", 3), c = AddCpt(net, "c", 2);
    ASSERT_EQ(net.AddArc(b, c, 1), 0);
    ASSERT_EQ(net.AddArc(p, c, 1), 0);
    ASSERT_EQ(net.GetNode(c)->SetCostValues(kCosts), 0);
    net.GetNode(p)->Header().GetUserProperties().AddProperty("DIAG_TESTGROUPCOST", "true");
    ASSERT_EQ(net.GetNode(p)->ChangeType(k.type), 0);
    ASSERT_EQ(net.GetNode(p)->GetType(), k.type);
    EXPECT_EQ(Dims(net, c), k.dims);
    EXPECT_EQ(Costs(net, c), k.costs);
    const std::vector<int> parents = k.keepsArc ? std::vector<int>{b, p} : std::vector<int>{b};
    EXPECT_EQ(List(net.GetNode(c)->GetCostParents()), parents);
    EXPECT_EQ(List(net.GetNode(p)->GetCostChildren()), k.keepsArc ? std::vector<int>{c} : std::vector<int>{});
    // The removal follows the rule of a removed arc for test groups too.
    EXPECT_EQ(net.IsTestGroupCost(p), k.keepsArc);
    // The table takes costs of its shape again.
    std::vector<double> ones(k.costs.size(), 1.0);
    EXPECT_EQ(net.GetNode(c)->SetCostValues(ones), 0);
  }
}

// A cost child that loses its outcomes loses its cost arcs, as a node
// without outcomes cannot get one; its table keeps the costs of its parents'
// first outcomes. A node without outcomes is no cost parent either, until it
// has outcomes again.
TEST(ObservationCosts, ANodeWithoutOutcomesHasNoCostArcs) {
  VRK_network net;
  int b = AddCpt(net, "b", 2), p = AddCpt(net, "p", 3), c = AddCpt(net, "c", 2),
      d = AddCpt(net, "d", 2);
  ASSERT_EQ(net.AddArc(b, c, 1), 0);
  ASSERT_EQ(net.AddArc(p, c, 1), 0);
  ASSERT_EQ(net.AddArc(c, d, 1), 0);
  ASSERT_EQ(net.GetNode(c)->SetCostValues({5, 6, 7, 8, 9, 10}), 0);
  ASSERT_EQ(net.GetNode(d)->SetCostValues({3, 4}), 0);
  ASSERT_EQ(net.GetNode(c)->ChangeType(VRK_nodeDef::kUtility), 0);
  EXPECT_EQ(net.GetNode(c)->GetCostParents().GetSize(), 0);
  EXPECT_EQ(net.GetNode(c)->GetCostChildren().GetSize(), 0);
  EXPECT_EQ(net.GetNode(b)->GetCostChildren().GetSize(), 0);
  EXPECT_EQ(net.GetNode(p)->GetCostChildren().GetSize(), 0);
  EXPECT_EQ(net.GetNode(d)->GetCostParents().GetSize(), 0);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{1}));
  EXPECT_EQ(Costs(net, c), (std::vector<double>{5}));
  EXPECT_EQ(Dims(net, d), (std::vector<int>{1}));
  EXPECT_EQ(Costs(net, d), (std::vector<double>{3}));
  EXPECT_EQ(net.AddArc(p, c, 1), -19);
  // Back to a chance node with two outcomes: arcs may be added again.
  ASSERT_EQ(net.GetNode(c)->ChangeType(VRK_nodeDef::kCpt), 0);
  EXPECT_EQ(net.AddArc(p, c, 1), 0);
  EXPECT_EQ(Dims(net, c), (std::vector<int>{3, 1}));
  EXPECT_EQ(Costs(net, c), (std::vector<double>{5, 5, 5}));
}

}  // namespace

}  // namespace costs_test
