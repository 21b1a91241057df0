#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace orders_test {

namespace {

using tarsk_test::AddCpt;

TEST(Orders, AncestorsAndDescendants) {
  VRK_network net;
  // 0 -> 2 -> 3, 1 -> 3, 3 -> 4
  int n0 = AddCpt(net, "n0", 2), n1 = AddCpt(net, "n1", 2);
  int n2 = AddCpt(net, "n2", 2, {n0});
  int n3 = AddCpt(net, "n3", 2, {n2, n1});
  int n4 = AddCpt(net, "n4", 2, {n3});
  VRK_intArray out;
  out.Add(77);
  EXPECT_EQ(net.GetAncestors(n0, out), 0);
  EXPECT_EQ(ToVector(out), std::vector<int>());
  EXPECT_EQ(net.GetAncestors(n4, out), 0);
  EXPECT_EQ(ToVector(out), std::vector<int>({0, 1, 2, 3}));
  EXPECT_EQ(net.GetDescendants(n0, out), 0);
  EXPECT_EQ(ToVector(out), std::vector<int>({2, 3, 4}));
  out.Flush();
  out.Add(77);
  EXPECT_EQ(net.GetAncestors(9, out), -2);
  EXPECT_EQ(ToVector(out), std::vector<int>({77}));
  EXPECT_TRUE(net.AreAdjacent(n3, n1));
  EXPECT_TRUE(net.AreAdjacent(n1, n3));
  EXPECT_FALSE(net.AreAdjacent(n0, n3));
  EXPECT_EQ(net.GetMaxNumberOfParents(), 2);
}

TEST(Orders, SinglyConnected) {
  VRK_network chain;
  int a = AddCpt(chain, "a", 2);
  int b = AddCpt(chain, "b", 2, {a});
  AddCpt(chain, "c", 2, {b});
  EXPECT_EQ(chain.IsSinglyConnected(), 1);

  VRK_network diamond;
  a = AddCpt(diamond, "a", 2);
  b = AddCpt(diamond, "b", 2, {a});
  int c = AddCpt(diamond, "c", 2, {a});
  AddCpt(diamond, "d", 2, {b, c});
  EXPECT_EQ(diamond.IsSinglyConnected(), 0);

  VRK_network forest;  // two separate trees
  a = AddCpt(forest, "a", 2);
  AddCpt(forest, "b", 2, {a});
  c = AddCpt(forest, "c", 2);
  AddCpt(forest, "d", 2, {c});
  EXPECT_EQ(forest.IsSinglyConnected(), 1);
}

TEST(Orders, PartialOrderPlacesParentsFirstAndLowHandlesEarly) {
  VRK_network net;
  // 0 <- 2, 1, 2 <- 3 : node 0 has parent 2, node 2 has parent 3.
  int n0 = AddCpt(net, "n0", 2), n1 = AddCpt(net, "n1", 2), n2 = AddCpt(net, "n2", 2),
      n3 = AddCpt(net, "n3", 2);
  net.AddArc(n2, n0);
  net.AddArc(n3, n2);
  EXPECT_EQ(ToVector(net.GetPartialOrder()), std::vector<int>({3, 2, 0, 1}));
  EXPECT_EQ(net.CheckPartialOrder(), 0);
  VRK_intArray list;
  for (int h : {n1, 7, n0, n3, n0, -1}) list.Add(h);
  EXPECT_EQ(net.SortByPartialOrder(list), 0);
  EXPECT_EQ(ToVector(list), std::vector<int>({3, 0, 1}));
}

TEST(Orders, SortByPartialOrderDropsRepeats) {
  VRK_network net;
  for (int i = 0; i < 6; i++) AddCpt(net, nullptr, 2);
  net.AddArc(2, 5);
  VRK_intArray list;
  for (int h : {5, 2, 5}) list.Add(h);
  net.SortByPartialOrder(list);
  EXPECT_EQ(ToVector(list), std::vector<int>({2, 5}));
}

TEST(Orders, DecisionOrder) {
  VRK_network net;
  int x = AddCpt(net, "x", 2), y = AddCpt(net, "y", 2), z = AddCpt(net, "z", 2);
  int d = tarsk_test::AddNode(net, 17, "d", 2, {x, y});
  (void)z;
  VRK_intArray order;
  EXPECT_EQ(net.GetDecisionOrder(order), 0);
  EXPECT_EQ(ToVector(order), std::vector<int>({x, y, d, z}));
  VRK_intArray list;
  for (int h : {z, d, x}) list.Add(h);
  net.SortByDecisionOrder(list);
  EXPECT_EQ(ToVector(list), std::vector<int>({x, d, z}));

  VRK_network plain;
  for (int i = 0; i < 3; i++) AddCpt(plain, nullptr, 2);
  plain.AddArc(2, 0);
  plain.GetDecisionOrder(order);
  EXPECT_EQ(ToVector(order), ToVector(plain.GetPartialOrder()));
}

TEST(Orders, CostOrderFollowsCostParents) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2);
  net.AddArc(c, a, 1);
  net.AddArc(b, c, 1);
  VRK_intArray order;
  net.GetCostOrder(order);
  EXPECT_EQ(ToVector(order), std::vector<int>({b, c, a}));
  VRK_intArray list;
  list.Add(a);
  list.Add(b);
  net.SortByCostOrder(list);
  EXPECT_EQ(ToVector(list), std::vector<int>({b, a}));
}

TEST(Orders, GraphLevels) {
  VRK_network empty;
  EXPECT_EQ(empty.CountGraphLevels(), 0);
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
  EXPECT_EQ(net.CountGraphLevels(), 0);
  net.AddArc(a, b);
  EXPECT_EQ(net.CountGraphLevels(), 1);
  int c = AddCpt(net, "c", 2, {b});
  AddCpt(net, "d", 2, {a, c});
  EXPECT_EQ(net.CountGraphLevels(), 3);
}

TEST(Orders, ConnectedComponent) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2);
  int d = AddCpt(net, "d", 2, {a, b});
  net.ClearMarks(0x400);
  net.MarkConnectedComponent(b);
  EXPECT_TRUE(net.GetNode(a)->HasMarks(0x400));
  EXPECT_TRUE(net.GetNode(d)->HasMarks(0x400));
  EXPECT_FALSE(net.GetNode(c)->HasMarks(0x400));
}

// A file read without the cycle test can leave a directed cycle behind; the
// walks must end and say so.
TEST(Orders, CyclicGraphIsDetectedNotLoopedOver) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2, {a}), c = AddCpt(net, "c", 2, {b});
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest);
  ASSERT_EQ(net.AddArc(c, a), 0);
  net.FinishRead(0, 463);
  EXPECT_EQ(net.IsAcyclic(), 0);
  const VRK_intArray& order = net.GetPartialOrder();
  EXPECT_EQ(order.GetSize(), 3);
  EXPECT_EQ(net.CheckPartialOrder(), -11);
  EXPECT_EQ(net.CountGraphLevels(), -11);
  VRK_intArray list;
  list.Add(a);
  EXPECT_EQ(net.SortByPartialOrder(list), -11);
  VRK_intArray out;
  EXPECT_EQ(net.GetAncestors(a, out), 0);
  EXPECT_EQ(ToVector(out), std::vector<int>({b, c}));
  EXPECT_EQ(net.GetDescendants(a, out), 0);
  EXPECT_EQ(ToVector(out), std::vector<int>({b, c}));
  EXPECT_EQ(net.IsSinglyConnected(), 0);
  // Evidence and relevance reasoning on the cycle end too.
  EXPECT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  // Once the cycle is broken the order is a true one again.
  EXPECT_EQ(net.RemoveArc(c, a), 0);
  EXPECT_EQ(net.CheckPartialOrder(), 0);
  EXPECT_EQ(net.CountGraphLevels(), 2);
}

// Unrolled dynamic networks have chains of tens of thousands of nodes: every
// walk must keep its own stack.
TEST(Orders, DeepChain) {
  const int n = 20000;
  VRK_network net;
  net.SetRelevanceOn(false);
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
  std::vector<double> identity = {1, 0, 0, 1};
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(18, ("n" + std::to_string(i)).c_str());
    if (i > 0) {
      ASSERT_EQ(net.AddArc(h - 1, h), 0);
      ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(identity), 0);
    }
  }
  net.FinishRead(0, 463);
  net.SetRelevanceOn(true);
  EXPECT_EQ(net.IsAcyclic(), 1);
  EXPECT_EQ(net.IsSinglyConnected(), 1);
  EXPECT_EQ(net.CountGraphLevels(), n - 1);
  EXPECT_EQ(net.GetPartialOrder()[n - 1], n - 1);
  VRK_intArray out;
  net.GetAncestors(n - 1, out);
  EXPECT_EQ(out.GetSize(), n - 1);
  EXPECT_EQ(net.ArcKeepsAcyclic(n - 1, 0), 0);
  VRK_intArray order;
  net.GetDecisionOrder(order);
  EXPECT_EQ(order.GetSize(), n);

  // Evidence at the top propagates deterministically down the whole chain,
  // and relevance reasoning walks all of it.
  for (int h = 0; h < n; h++) net.GetNode(h)->GetValue()->MarkValid();
  ASSERT_EQ(net.GetNode(0)->GetValue()->SetEvidence(1), 0);
  EXPECT_TRUE(net.GetNode(n - 1)->GetValue()->HasPropagatedEvidence());
  EXPECT_EQ(net.GetNode(n - 1)->GetValue()->GetEvidence(), 1);
  ASSERT_EQ(net.GetNode(0)->GetValue()->ClearEvidence(), 0);
  EXPECT_FALSE(net.GetNode(n - 1)->GetValue()->HasEvidence());
  EXPECT_FALSE(net.GetNode(n - 1)->GetValue()->IsValid());
  // From the bottom it propagates upwards.
  ASSERT_EQ(net.GetNode(n - 1)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(net.GetNode(0)->GetValue()->GetEvidence(), 0);
}

}  // namespace

}  // namespace orders_test
