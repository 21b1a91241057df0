// Learned patterns: graph tests, orientation into a DAG, networks from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/structure/pattern.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"

namespace pattern_test {

namespace {

VRK_pattern Build(int n, const std::vector<std::vector<int>>& marks) {
  VRK_pattern p;
  p.SetSize(n);
  for (const auto& m : marks) p.SetEdge(m[0], m[1], m[2]);
  return p;
}

VRK_pattern Undirected(int n, const std::vector<std::pair<int, int>>& edges) {
  VRK_pattern p;
  p.SetSize(n);
  for (auto e : edges) {
    p.SetEdge(e.first, e.second, 1);
    p.SetEdge(e.second, e.first, 1);
  }
  return p;
}

// The arcs of a DAG pattern as "a>b" texts, row by row.
std::vector<std::string> Arcs(const VRK_pattern& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.GetSize(); i++)
    for (int j = 0; j < p.GetSize(); j++)
      if (p.GetEdge(i, j) == 2) out.push_back(std::to_string(i) + ">" + std::to_string(j));
  return out;
}

TEST(Pattern, CycleAndDagTests) {
  VRK_pattern empty;
  EXPECT_EQ(empty.GetSize(), 0);
  EXPECT_FALSE(empty.HasCycle());
  EXPECT_TRUE(empty.IsDAG());
  VRK_pattern twoWay = Build(2, {{0, 1, 2}, {1, 0, 2}});
  EXPECT_FALSE(twoWay.IsDAG());
  EXPECT_FALSE(twoWay.HasCycle());  // two-way arcs are never followed
  VRK_pattern cycle = Build(3, {{0, 1, 2}, {1, 2, 2}, {2, 0, 2}});
  EXPECT_TRUE(cycle.HasCycle());
  EXPECT_FALSE(cycle.IsDAG());
  VRK_pattern single = Build(2, {{0, 1, 1}});
  EXPECT_FALSE(single.HasCycle());
  EXPECT_FALSE(single.IsDAG());
  EXPECT_TRUE(single.HasDirectedPath(1, 1));
}

TEST(Pattern, SetSizeKeepsTheOverlap) {
  VRK_pattern p = Build(2, {{0, 1, 2}, {1, 0, 1}, {0, 0, 1}});
  p.SetSize(3);
  EXPECT_EQ(p.GetEdge(0, 1), 2);
  EXPECT_EQ(p.GetEdge(1, 0), 1);
  EXPECT_EQ(p.GetEdge(2, 1), 0);
  EXPECT_EQ(p.GetEdge(1, 2), 0);
  p.SetSize(1);
  EXPECT_EQ(p.GetSize(), 1);
  EXPECT_EQ(p.GetEdge(0, 0), 1);
}

TEST(Pattern, OrientationCases) {
  struct Case {
    const char* name;
    VRK_pattern input;
    std::vector<std::string> arcs;
  };
  std::vector<Case> cases = {
      // The consistent extension removes 0 first (1 -> 0), then 1 (2 -> 1).
      {"chain", Undirected(3, {{0, 1}, {1, 2}}), {"1>0", "2>1"}},
      // A chordless four-cycle has no consistent extension: the layer
      // fallback orients from the lower index to the higher.
      {"four-cycle", Undirected(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}), {"0>1", "0>3", "1>2", "2>3"}},
      {"two-way arc", Build(2, {{0, 1, 2}, {1, 0, 2}}), {"0>1"}},
      // Arcs stay; the undirected edge avoids a new collider at 1.
      {"arc then edge", Build(3, {{0, 1, 2}, {1, 2, 1}, {2, 1, 1}}), {"0>1", "1>2"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_pattern out;
    ASSERT_EQ(OrientPatternToDag(c.input, out), 0);
    EXPECT_TRUE(out.IsDAG());
    EXPECT_EQ(Arcs(out), c.arcs);
  }
}

TEST(Pattern, CyclicArcsCannotBeOriented) {
  VRK_pattern cycle = Build(3, {{0, 1, 2}, {1, 2, 2}, {2, 0, 2}});
  VRK_pattern before = cycle;
  EXPECT_FALSE(cycle.ToDAG());
  EXPECT_EQ(Arcs(cycle), Arcs(before));
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y", "z"}, {{0, 1}, {1, 0}, {0, 1}});
  VRK_network net;
  EXPECT_FALSE(cycle.MakeNetwork(data, net));
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
}

TEST(Pattern, MakeNetworkOrientsAndNamesNodes) {
  VRK_dataset data = tarsk_test::MakeDiscreteData({"1st", "y", "z"}, {{0, 1}, {1, 0}, {0, 1}});
  VRK_pattern p = Undirected(3, {{0, 1}, {1, 2}});
  VRK_network net;
  ASSERT_TRUE(p.MakeNetwork(data, net));
  EXPECT_TRUE(p.IsDAG());  // the pattern itself now holds the DAG
  ASSERT_EQ(net.GetNumberOfNodes(), 3);
  EXPECT_STREQ(net.GetNode(0)->Header().GetId(), "x1st");
  EXPECT_STREQ(net.GetNode(0)->Header().GetName(), "1st");
  EXPECT_EQ(net.GetNode(1)->Parents().GetSize(), 1);
  EXPECT_EQ(net.GetNode(1)->Parents()[0], 2);
  EXPECT_EQ(net.GetNode(0)->Parents()[0], 1);
  const VRK_idArray* states = net.GetNode(0)->GetDefinition()->GetOutcomeIds();
  EXPECT_STREQ((*states)[0], "s0");
  // A data set with fewer variables than the pattern is refused.
  VRK_dataset small = tarsk_test::MakeDiscreteData({"x"}, {{0, 1}});
  VRK_network other;
  EXPECT_FALSE(p.MakeNetwork(small, other));
  EXPECT_EQ(other.GetNumberOfNodes(), 0);
}

TEST(Pattern, SetFromNetworkWithAFreedSlot) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  int b = tarsk_test::AddCpt(net, "b", 2);
  int c = tarsk_test::AddCpt(net, "c", 2, {a});
  net.DeleteNode(b);
  VRK_pattern p;
  p.Set(net);  // handle 2 must have its row although only 2 nodes live
  ASSERT_EQ(p.GetSize(), 3);
  EXPECT_EQ(p.GetEdge(a, c), 2);
  EXPECT_EQ(p.GetEdge(c, a), 0);
}

}  // namespace

}  // namespace pattern_test
