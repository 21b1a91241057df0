/*
 * Checks that a node's parent list, copied before arcs are removed, added or reordered, is brought
 * back by one VRK_putParentsBack call with the same members in the same order.
 */
#include "network/parents_put_back.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace parents_put_back_test {

namespace {

using tarsk_test::AddCpt;

std::vector<int> ParentsOf(VRK_network& net, int h) {
  const VRK_intArray& p = net.GetNode(h)->Parents();
  return std::vector<int>(p.Items(), p.Items() + p.GetSize());
}

// x has the parents c, a, b in that order; d is a spare node.
struct Family {
  VRK_network net;
  int a, b, c, d, x;
  Family() {
    a = AddCpt(net, "a", 2);
    b = AddCpt(net, "b", 2);
    c = AddCpt(net, "c", 2);
    d = AddCpt(net, "d", 2);
    // The parents are listed in another order than they were created, so a restore that merely
    // followed creation order would fail the tests.
    x = AddCpt(net, "x", 2, {c, a, b});
  }
};

TEST(ParentsPutBack, UndoesRemovedAndAddedArcsAndTheOrder) {
  Family f;
  VRK_intArray before(f.net.GetNode(f.x)->Parents());
  ASSERT_EQ(f.net.RemoveArc(f.c, f.x), 0);
  ASSERT_EQ(f.net.RemoveArc(f.a, f.x), 0);
  ASSERT_EQ(f.net.AddArc(f.d, f.x), 0);
  ASSERT_EQ(f.net.AddArc(f.a, f.x), 0);
  // From c, a, b the removals leave b, and each new arc appends its parent: a returns, but last.
  ASSERT_EQ(ParentsOf(f.net, f.x), std::vector<int>({f.b, f.d, f.a}));
  VRK_putParentsBack(f.net, f.x, before);
  EXPECT_EQ(ParentsOf(f.net, f.x), std::vector<int>({f.c, f.a, f.b}));
  // The arc must be gone from the child side too, not just from x's parents.
  EXPECT_TRUE(f.net.GetNode(f.d)->Children().GetSize() == 0);
}

TEST(ParentsPutBack, RestoresTheOrderAlone) {
  Family f;
  VRK_intArray before(f.net.GetNode(f.x)->Parents());
  VRK_intArray permutation;
  // Entry i names the old position of the parent that moves to i: old positions 2, 0, 1 of c, a, b
  // give b, c, a.
  for (int i : {2, 0, 1}) permutation.Add(i);
  ASSERT_EQ(f.net.PermuteParents(f.x, permutation), 0);
  ASSERT_EQ(ParentsOf(f.net, f.x), std::vector<int>({f.b, f.c, f.a}));
  VRK_putParentsBack(f.net, f.x, before);
  EXPECT_EQ(ParentsOf(f.net, f.x), std::vector<int>({f.c, f.a, f.b}));
}

TEST(ParentsPutBack, LeavesUnchangedParentsAndUnknownNodesAlone) {
  Family f;
  VRK_intArray before(f.net.GetNode(f.x)->Parents());
  VRK_putParentsBack(f.net, f.x, before);
  EXPECT_EQ(ParentsOf(f.net, f.x), std::vector<int>({f.c, f.a, f.b}));
  VRK_putParentsBack(f.net, 999, before);
  EXPECT_EQ(ParentsOf(f.net, f.x), std::vector<int>({f.c, f.a, f.b}));
}

}  // namespace

}  // namespace parents_put_back_test
