#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"
#include "support/seed_count.h"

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

// The decision order from its definition, by brute force over ancestor
// sets: the decisions one by one, each the one of the smallest identifier
// among those whose ancestor decisions are placed; before each, its parents
// not placed yet, each after those of them it descends from, the one of the
// smallest identifier first among those whose ancestors in the group are
// placed; then every other node in the network's topological order. The
// identifiers are a letter part and a number, compared as (text, number).
struct DrawnGraph {
  std::vector<std::pair<std::string, int>> ids;  // per node
  std::vector<bool> decision;
  std::vector<std::vector<int>> parents;
  std::string Id(int i) const {
    return ids[static_cast<size_t>(i)].first + std::to_string(ids[static_cast<size_t>(i)].second);
  }
};

DrawnGraph DrawGraph(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  DrawnGraph g;
  int n = 2 + pick(30);
  const char* prefixes[] = {"A", "B", "X_", "Xa"};
  std::map<std::pair<std::string, int>, bool> used;
  for (int i = 0; i < n; i++) {
    std::pair<std::string, int> id;
    do id = {prefixes[pick(4)], pick(3 * n)}; while (used[id]);
    used[id] = true;
    g.ids.push_back(id);
    g.decision.push_back(pick(3) == 0);
    g.parents.emplace_back();
    // Arcs only from earlier nodes: some dense, some sparse graphs.
    int density = 1 + pick(40);
    for (int p = 0; p < i; p++)
      if (pick(100) < density) g.parents.back().push_back(p);
    std::shuffle(g.parents.back().begin(), g.parents.back().end(), rng);
  }
  return g;
}

std::vector<std::string> OracleDecisionOrder(const DrawnGraph& g, VRK_network& net, const std::vector<int>& handle) {
  size_t n = g.ids.size();
  std::vector<std::vector<bool>> above(n, std::vector<bool>(n, false));  // above[i][j]: j is an ancestor of i
  for (size_t i = 0; i < n; i++) {
    std::vector<int> stack(g.parents[i].begin(), g.parents[i].end());
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      if (above[i][static_cast<size_t>(p)]) continue;
      above[i][static_cast<size_t>(p)] = true;
      for (int q : g.parents[static_cast<size_t>(p)]) stack.push_back(q);
    }
  }
  std::vector<bool> placed(n, false);
  std::vector<std::string> out;
  // Kahn with the smallest identifier among the ready nodes of `set`,
  // ready meaning every ancestor in `set` placed.
  auto placeBySmallest = [&](std::vector<int> set) {
    std::vector<bool> done(n, false);
    while (!set.empty()) {
      size_t best = set.size();
      for (size_t k = 0; k < set.size(); k++) {
        bool ready = true;
        for (int other : set) ready = ready && !above[static_cast<size_t>(set[k])][static_cast<size_t>(other)];
        if (ready && (best == set.size() || g.ids[static_cast<size_t>(set[k])] < g.ids[static_cast<size_t>(set[best])]))
          best = k;
      }
      int h = set[best];
      set.erase(set.begin() + static_cast<long>(best));
      done[static_cast<size_t>(h)] = true;
      out.push_back(g.Id(h));
      placed[static_cast<size_t>(h)] = true;
    }
  };
  std::vector<int> decisions;
  for (size_t i = 0; i < n; i++)
    if (g.decision[i]) decisions.push_back(static_cast<int>(i));
  // The decisions in order first, then per decision its group.
  std::vector<std::string> sequence;
  {
    std::vector<int> left = decisions;
    std::vector<std::string> saved;
    std::swap(saved, out);
    std::vector<bool> keep = placed;
    placeBySmallest(left);
    std::swap(saved, out);
    placed = keep;
    sequence = saved;
  }
  for (const std::string& id : sequence) {
    int d = -1;
    for (size_t i = 0; i < n; i++)
      if (g.Id(static_cast<int>(i)) == id) d = static_cast<int>(i);
    std::vector<int> group;
    for (int p : g.parents[static_cast<size_t>(d)])
      if (!placed[static_cast<size_t>(p)]) group.push_back(p);
    placeBySmallest(group);
    out.push_back(id);
    placed[static_cast<size_t>(d)] = true;
  }
  const VRK_intArray& order = net.GetPartialOrder();
  for (int k = 0; k < order.GetSize(); k++) {
    int i = static_cast<int>(std::find(handle.begin(), handle.end(), order[k]) - handle.begin());
    if (!placed[static_cast<size_t>(i)]) out.push_back(g.Id(i));
  }
  return out;
}

// The decision order and the identifier order against their definitions on
// random graphs, each built with its nodes created in a shuffled order: only
// arcs and identifiers decide them, so every way of building gives the same
// identifier order, and the same order of decisions and of the nodes seen
// before them.
TEST(Orders, DecisionOrderFollowsAncestryThenIdentifiers) {
  int decisions = 0, groups = 0;
  for (int seed : tarsk_test::Seeds(300)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    DrawnGraph g = DrawGraph(rng);
    std::vector<std::string> firstDecisionPart;
    for (int route = 0; route < 2; route++) {
      std::vector<int> creation(g.ids.size());
      for (size_t i = 0; i < creation.size(); i++) creation[i] = static_cast<int>(i);
      if (route == 1) std::shuffle(creation.begin(), creation.end(), rng);
      VRK_network net;
      net.SetAutoUpdate(false);
      std::vector<int> handle(g.ids.size(), -1);
      for (int i : creation)
        handle[static_cast<size_t>(i)] = net.AddNode(g.decision[static_cast<size_t>(i)] ? 17 : 18, g.Id(i).c_str());
      for (size_t i = 0; i < g.ids.size(); i++)
        for (int p : g.parents[i]) ASSERT_EQ(net.AddArc(handle[static_cast<size_t>(p)], handle[i]), 0);
      VRK_intArray order;
      ASSERT_EQ(net.GetDecisionOrder(order), 0);
      std::vector<std::string> got;
      for (int k = 0; k < order.GetSize(); k++) got.push_back(net.GetNode(order[k])->GetId());
      std::vector<std::string> expected = OracleDecisionOrder(g, net, handle);
      ASSERT_EQ(got, expected) << "seed " << seed << " route " << route;
      // The identifier order: each node after its parents, the smallest
      // identifier first among those whose parents are placed.
      std::vector<std::string> byId, expectedById;
      ASSERT_EQ(net.GetIdentifierOrder(order), 0);
      for (int k = 0; k < order.GetSize(); k++) byId.push_back(net.GetNode(order[k])->GetId());
      std::vector<bool> placed(g.ids.size(), false);
      while (expectedById.size() < g.ids.size()) {
        int best = -1;
        for (size_t i = 0; i < g.ids.size(); i++) {
          bool ready = !placed[i];
          for (int p : g.parents[i]) ready = ready && placed[static_cast<size_t>(p)];
          if (ready && (best < 0 || g.ids[i] < g.ids[static_cast<size_t>(best)])) best = static_cast<int>(i);
        }
        placed[static_cast<size_t>(best)] = true;
        expectedById.push_back(g.Id(best));
      }
      EXPECT_EQ(byId, expectedById) << "seed " << seed << " route " << route;
      ASSERT_EQ(net.GetDecisionOrder(order), 0);
      // The part up to the last decision does not depend on the handles.
      size_t end = 0;
      for (size_t k = 0; k < got.size(); k++)
        if (g.decision[static_cast<size_t>(std::find(handle.begin(), handle.end(), order[static_cast<int>(k)]) -
                                           handle.begin())])
          end = k + 1;
      std::vector<std::string> part(got.begin(), got.begin() + static_cast<long>(end));
      if (route == 0) firstDecisionPart = part;
      else EXPECT_EQ(part, firstDecisionPart) << "seed " << seed;
      if (route == 0) {
        for (bool d : g.decision) decisions += d ? 1 : 0;
        groups += static_cast<int>(end) > 0 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(decisions, 100);
  EXPECT_GT(groups, 100);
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
