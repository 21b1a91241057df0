// The cycle test of new arcs: an arc is refused with -11 exactly when the
// graph with it would hold a directed cycle, which the tests find with their
// own walks over the parent and child lists.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "network/network.h"
#include "network/node.h"
#include "support/script_speaker.h"
#include "support/seed_count.h"

namespace arc_cycle_test {

namespace {

// Whether target is reached from start along child lists (start itself only
// through a cycle).
bool Reaches(const VRK_network& net, int start, int target) {
  std::vector<char> seen(static_cast<size_t>(net.GetSlotCount()), 0);
  std::vector<int> todo(1, start);
  while (!todo.empty()) {
    int h = todo.back();
    todo.pop_back();
    const VRK_intArray& children = net.GetNode(h)->Children();
    for (int i = 0; i < children.GetSize(); i++) {
      int c = children[i];
      if (c == target) return true;
      if (!seen[c]) {
        seen[c] = 1;
        todo.push_back(c);
      }
    }
  }
  return false;
}

// Whether the graph holds a directed cycle: some node that reaches itself.
bool HasCycle(const VRK_network& net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (Reaches(net, h, h)) return true;
  return false;
}

std::vector<int> Chain(VRK_network& net, int length) {
  std::vector<int> nodes;
  for (int i = 0; i < length; i++) {
    nodes.push_back(net.AddNode(18, ("c" + std::to_string(i)).c_str()));
    if (i > 0) {
      EXPECT_EQ(net.AddArc(nodes[i - 1], nodes[i]), 0) << i;
    }
  }
  return nodes;
}

TEST(ArcCycle, LongChainRefusesEveryArcBackwards) {
  VRK_network net;
  net.SetRelevanceOn(false);
  std::vector<int> chain = Chain(net, 20000);
  int first = chain.front(), last = chain.back(), middle = chain[10000];
  const struct {
    int parent, child, expected;
  } arcs[] = {
      {last, first, -11},    // around the whole chain
      {middle, first, -11},  // around its first half
      {last, middle, -11},   // around its second half
      {chain[2], chain[0], -11},
      {first, last, 0},  // forward: no cycle
      {last, chain[1], -11},
      {middle, last, 0},
  };
  for (const auto& arc : arcs)
    EXPECT_EQ(net.AddArc(arc.parent, arc.child), arc.expected) << arc.parent << " -> " << arc.child;
  EXPECT_EQ(net.GetNode(first)->Parents().GetSize(), 0);
  EXPECT_EQ(net.GetNode(first)->Children().GetSize(), 2);
  EXPECT_EQ(net.GetNode(last)->Children().GetSize(), 0);
  EXPECT_EQ(net.ArcKeepsAcyclic(last, first), 0);
  EXPECT_EQ(net.ArcKeepsAcyclic(first, middle), 1);
  EXPECT_EQ(net.ArcKeepsAcyclic(middle, middle), 0);
  EXPECT_EQ(net.IsAcyclic(), 1);
}

// A node with many children: adjacency is seen from both ends, whichever of
// the two lists of an arc is the shorter.
TEST(ArcCycle, AdjacencyOfACommonCause) {
  VRK_network net;
  int hub = net.AddNode(18, "hub");
  std::vector<int> leaves;
  for (int i = 0; i < 10; i++) {
    leaves.push_back(net.AddNode(18, ("leaf" + std::to_string(i)).c_str()));
    ASSERT_EQ(net.AddArc(hub, leaves.back()), 0);
  }
  int root = net.AddNode(18, "root");
  ASSERT_EQ(net.AddArc(root, hub), 0);
  for (int leaf : leaves) {
    EXPECT_TRUE(net.AreAdjacent(hub, leaf));
    EXPECT_TRUE(net.AreAdjacent(leaf, hub));
    EXPECT_FALSE(net.AreAdjacent(root, leaf));
    EXPECT_FALSE(net.AreAdjacent(leaf, leaves[0] == leaf ? leaves[1] : leaves[0]));
    EXPECT_EQ(net.AddArc(leaf, hub), -2);
    EXPECT_EQ(net.AddArc(hub, leaf), -2);
  }
  EXPECT_TRUE(net.AreAdjacent(root, hub));
  EXPECT_TRUE(net.AreAdjacent(hub, root));
  EXPECT_FALSE(net.AreAdjacent(hub, 999));
  EXPECT_FALSE(net.AreAdjacent(999, hub));
  EXPECT_FALSE(net.AreAdjacent(hub, -1));
  ASSERT_EQ(net.RemoveArc(hub, leaves[3]), 0);
  EXPECT_FALSE(net.AreAdjacent(hub, leaves[3]));
  EXPECT_FALSE(net.AreAdjacent(leaves[3], hub));
  // Turned around, the arc closes no cycle.
  EXPECT_EQ(net.AddArc(leaves[3], hub), 0);
  EXPECT_TRUE(net.AreAdjacent(hub, leaves[3]));
  EXPECT_EQ(net.AddArc(hub, leaves[4]), -2);
  EXPECT_EQ(net.AddArc(leaves[4], root), -11);
}

// A graph that holds a cycle (left by a read without the test) refuses every
// new arc, even one far from the cycle, until the cycle is broken.
TEST(ArcCycle, CycleLeftByAReadRefusesEveryArcUntilBroken) {
  VRK_network net;
  int a = net.AddNode(18, "a"), b = net.AddNode(18, "b"), c = net.AddNode(18, "c");
  int x = net.AddNode(18, "x"), y = net.AddNode(18, "y");
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest);
  ASSERT_EQ(net.AddArc(a, b), 0);
  ASSERT_EQ(net.AddArc(b, c), 0);
  ASSERT_EQ(net.AddArc(c, a), 0);
  net.FinishRead(VRK_network::kDefaultRelevanceOptions);

  EXPECT_EQ(net.AddArc(x, y), -11);
  EXPECT_EQ(net.ArcKeepsAcyclic(x, y), 0);
  // A copy holds the same cycle and answers the same.
  VRK_network copy(net, 0);
  EXPECT_EQ(copy.AddArc(x, y), -11);
  EXPECT_EQ(copy.AddArc(y, x), -11);

  ASSERT_EQ(net.RemoveArc(c, a), 0);
  EXPECT_EQ(net.AddArc(x, y), 0);
  EXPECT_EQ(net.AddArc(c, a), -11);
  EXPECT_EQ(net.AddArc(a, c), 0);
  // Deleting a node of the cycle breaks it too.
  ASSERT_EQ(copy.DeleteNode(b), 0);
  EXPECT_EQ(copy.AddArc(x, y), 0);
  EXPECT_EQ(copy.AddArc(c, a), -2);  // the arc is there already
}

// A read that fails after building a cycle puts the acyclic network back,
// and new arcs are tested against it alone.
TEST(ArcCycle, FailedReadWithACycleLeavesTheTestAsBefore) {
  VRK_network net;
  int a = net.AddNode(18, "a"), b = net.AddNode(18, "b"), c = net.AddNode(18, "c");
  ASSERT_EQ(net.AddArc(a, b), 0);
  tarsk_test::ScriptSpeakerFactory factory;
  net.SetSpeakerFactory(&factory);
  // The script builds p -> q -> r -> p, then fails.
  factory.script = [](VRK_network& n) {
    int p = n.AddNode(18, "p"), q = n.AddNode(18, "q"), r = n.AddNode(18, "r");
    n.AddArc(p, q);
    n.AddArc(q, r);
    n.AddArc(r, p);
    return -127;
  };
  EXPECT_EQ(net.ReadFile("model.xvrk"), -127);
  EXPECT_EQ(net.AddArc(b, c), 0);
  EXPECT_EQ(net.AddArc(c, a), -11);
  // A read that succeeds with the cycle keeps it, and with it the refusals.
  factory.script = [](VRK_network& n) {
    int p = n.AddNode(18, "p"), q = n.AddNode(18, "q"), r = n.AddNode(18, "r");
    n.AddNode(18, "s");
    n.AddNode(18, "t");
    n.AddArc(p, q);
    n.AddArc(q, r);
    return n.AddArc(r, p);
  };
  EXPECT_EQ(net.ReadFile("model.xvrk"), 0);
  EXPECT_EQ(net.AddArc(3, 4), -11);
}

// Seeded random edits of a graph of CPT nodes, with phases in which arcs are
// added without the test (so cycles come and go); every new arc is refused
// with -11 exactly when the graph already holds a cycle or the parent is
// reached from the child.
TEST(ArcCycle, RandomEditsAgreeWithReachability) {
  for (unsigned seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    VRK_network net;
    net.SetRelevanceOn(false);
    for (int i = 0; i < 12; i++) net.AddNode(18, nullptr);
    for (int step = 0; step < 400; step++) {
      std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
      VRK_intArray live;
      net.GetAllNodes(live);
      int op = pick(100);
      if (op < 60 && live.GetSize() >= 2) {
        int p = live[pick(live.GetSize())], c = live[pick(live.GetSize())];
        bool unchecked = (net.GetReadFlags() & VRK_network::kNoCycleTest) != 0;
        int expected;
        bool adjacent = net.GetNode(p)->Children().FindPosition(c) >= 0 ||
                        net.GetNode(c)->Children().FindPosition(p) >= 0;
        ASSERT_EQ(net.AreAdjacent(p, c), adjacent) << p << " and " << c << ", " << where;
        if (p == c || adjacent)
          expected = -2;
        else if (!unchecked && (HasCycle(net) || Reaches(net, c, p)))
          expected = -11;
        else
          expected = 0;
        if (p != c && step % 2 == 1) {
          int keeps = HasCycle(net) || Reaches(net, c, p) ? 0 : 1;
          ASSERT_EQ(net.ArcKeepsAcyclic(p, c), keeps) << p << " -> " << c << ", " << where;
        }
        ASSERT_EQ(net.AddArc(p, c), expected) << p << " -> " << c << ", " << where;
      } else if (op < 80) {
        int h = live[pick(live.GetSize())];
        const VRK_intArray& parents = net.GetNode(h)->Parents();
        if (parents.GetSize() > 0) {
          ASSERT_EQ(net.RemoveArc(parents[pick(parents.GetSize())], h), 0);
        }
      } else if (op < 86 && live.GetSize() > 4) {
        ASSERT_EQ(net.DeleteNode(live[pick(live.GetSize())]), 0);
      } else if (op < 92) {
        net.AddNode(18, nullptr);
      } else if (op < 97) {
        if (net.GetReadFlags() & VRK_network::kNoCycleTest)
          net.FinishRead(VRK_network::kDefaultRelevanceOptions);
        else
          net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest);
      } else {
        VRK_network copy(net, 0);
        net.Copy(copy, 0);
      }
      if (step % 7 == 0) {
        ASSERT_EQ(net.IsAcyclic(), HasCycle(net) ? 0 : 1) << where;
      }
    }
  }
}

}  // namespace

}  // namespace arc_cycle_test
