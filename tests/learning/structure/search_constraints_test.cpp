// Arc constraints and random start structures of the Bayesian search.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "learning/structure/arc_constraints.h"
#include "learning/structure/random_structure.h"

namespace search_constraints_test {

namespace {

using Structure = VRK_bsArcConstraints::Structure;
constexpr int kAdd = VRK_bsArcConstraints::Add, kReverse = VRK_bsArcConstraints::Reverse,
              kDelete = VRK_bsArcConstraints::Delete;

// Entry [a][b] is 1 for the arc a -> b, so a row lists a node's children and a column its parents.
// An empty arc list still gives a full n by n matrix of zeros.
Structure Arcs(int n, const std::vector<std::pair<int, int>>& arcs) {
  Structure s(static_cast<size_t>(n), std::vector<short>(static_cast<size_t>(n), 0));
  for (auto a : arcs) s[a.first][a.second] = 1;
  return s;
}

TEST(ArcConstraints, ChainPermissions) {
  VRK_bsArcConstraints c(3, 5);
  c.Update(Arcs(3, {{0, 1}, {1, 2}}));
  // The later node comes first here: the path 0 -> 1 -> 2 has two arcs and is asked for as (2, 0).
  // Adding 2 -> 0 would close it into a cycle, while 0 -> 2 runs along it.
  EXPECT_EQ(c.PathLength(2, 0), 2);
  EXPECT_FALSE(c.IsOperationAllowed(2, 0, kAdd));
  EXPECT_TRUE(c.IsOperationAllowed(0, 2, kAdd));
  // A reversal is named by the arc it would produce: (2, 1) turns the existing 1 -> 2 into 2 -> 1.
  EXPECT_TRUE(c.IsOperationAllowed(2, 1, kReverse));
  EXPECT_TRUE(c.IsOperationAllowed(1, 0, kReverse));
  c.Update(Arcs(3, {{0, 1}, {1, 2}, {0, 2}}));
  EXPECT_FALSE(c.IsOperationAllowed(2, 0, kReverse));  // 0 -> 1 -> 2 remains
  EXPECT_FALSE(c.IsOperationAllowed(0, 1, 3));
}

TEST(ArcConstraints, ParentLimitCyclesAndMarks) {
  VRK_bsArcConstraints limited(3, 1);
  limited.Update(Arcs(3, {{0, 2}}));
  // Node 2 already has its one permitted parent, 0, so a second is refused; deleting at the limit
  // still works.
  EXPECT_FALSE(limited.IsOperationAllowed(1, 2, kAdd));
  EXPECT_TRUE(limited.IsOperationAllowed(0, 2, kDelete));

  VRK_bsArcConstraints cyclic(2, 5);
  cyclic.Update(Arcs(2, {{0, 1}, {1, 0}}));
  EXPECT_FALSE(cyclic.IsAcyclic());
  // On a cyclic structure even the deletion that would break the cycle is refused.
  EXPECT_FALSE(cyclic.IsOperationAllowed(0, 1, kDelete));

  VRK_bsArcConstraints marked(5, 5);
  EXPECT_EQ(marked.GetMark(3, 3), 2);
  EXPECT_EQ(marked.GetMark(3, 4), 0);
  // An index out of range reads as forbidden (2), like the diagonal.
  EXPECT_EQ(marked.GetMark(-1, 0), 2);
  marked.SetMark(0, 1, 1, 0);  // forced 0 -> 1, free 1 -> 0
  marked.Update(Arcs(5, {}));
  EXPECT_TRUE(marked.IsOperationAllowed(0, 1, kAdd));
  marked.Update(Arcs(5, {{0, 1}}));
  EXPECT_FALSE(marked.IsOperationAllowed(0, 1, kDelete));
  EXPECT_FALSE(marked.IsOperationAllowed(1, 0, kReverse));
  EXPECT_FALSE(marked.IsOperationAllowed(1, 0, kAdd));  // rule: free against forced
}

TEST(ArcConstraints, MergeKeepsTheDiagonalForbidden) {
  VRK_bsArcConstraints c(2, 5);
  c.ClearMarks();
  // The merged matrix holds 0 at (0, 0) and (1, 1), yet the 2 at (0, 0) must survive; off the
  // diagonal its marks are taken over.
  c.MergeMarks({{0, 2}, {1, 0}});
  EXPECT_EQ(c.GetMark(0, 0), 2);
  EXPECT_EQ(c.GetMark(0, 1), 2);
  EXPECT_EQ(c.GetMark(1, 0), 1);
}

TEST(RandomStructure, SameSeedSameSequence) {
  VRK_randomStructure a(1234, 3), b(1234, 3);
  for (int k = 0; k < 5; k++) {
    VRK_randomStructure::Matrix x, y;
    a.Generate(8, x, 0.3);
    b.Generate(8, y, 0.3);
    EXPECT_EQ(x, y);
    VRK_bsArcConstraints c(8, 3);
    c.Update(x);
    EXPECT_TRUE(c.IsAcyclic());
  }
  VRK_randomStructure other(99, 3);
  VRK_randomStructure::Matrix x, y;
  // A fresh generator is needed because a and b have already advanced by five draws.
  VRK_randomStructure again(1234, 3);
  again.Generate(8, x, 0.3);
  other.Generate(8, y, 0.3);
  EXPECT_NE(x, y);
}

TEST(RandomStructure, LinkProbabilityOneGivesTheCompleteOrderDag) {
  VRK_randomStructure gen(5, 5);
  VRK_randomStructure::Matrix m;
  gen.Generate(8, m, 1.0);
  std::vector<int> parents(8, 0);
  for (int a = 0; a < 8; a++)
    for (int b = 0; b < 8; b++) parents[b] += m[a][b];
  // The node order is random, so only the sorted parent counts are fixed: the node at position p
  // has min(p, 5) parents, giving 0 to 4 and then 5 three times.
  std::sort(parents.begin(), parents.end());
  EXPECT_EQ(parents, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 5}));
  VRK_randomStructure::Matrix none;
  gen.Generate(0, none, 0.5);
  EXPECT_TRUE(none.empty());
}

TEST(RandomStructure, MarksKeepForcedArcsAndNeverDrawForbiddenOnes) {
  VRK_randomStructure gen(77, 5);
  for (int k = 0; k < 20; k++) {
    // 0 -> 1 forced, 2 -> 3 forbidden, diagonal forbidden.
    VRK_randomStructure::Matrix m(4, std::vector<short>(4, 0));
    // Generate reads m as marks and overwrites it with arcs, so the marks are set anew in each
    // round; a forbidden 2 comes back as 0.
    for (int i = 0; i < 4; i++) m[i][i] = 2;
    m[0][1] = 1;
    m[2][3] = 2;
    gen.Generate(4, m, 0.9);
    EXPECT_EQ(m[0][1], 1);
    EXPECT_EQ(m[2][3], 0);
    VRK_bsArcConstraints c(4, 5);
    c.Update(m);
    EXPECT_TRUE(c.IsAcyclic());
  }
  VRK_randomStructure::Matrix only(2, std::vector<short>(2, 0));
  only[0][1] = only[1][0] = 1;  // p = 0: exactly the forced arcs, both kept
  gen.Generate(2, only, 0);
  EXPECT_EQ(only[0][1] + only[1][0], 2);
}

TEST(RandomStructure, NoArcAlongTheOrderClosesACycleThroughForcedArcsAgainstIt) {
  // Forced 2 -> 1 -> 0 and forbidden 2 -> 0: whenever the order puts 0
  // before 2, the arc 0 -> 2 would close a cycle; it is never drawn.
  VRK_randomStructure gen(31, 5);
  for (int k = 0; k < 40; k++) {
    VRK_randomStructure::Matrix m(3, std::vector<short>(3, 0));
    for (int i = 0; i < 3; i++) m[i][i] = 2;
    m[2][1] = m[1][0] = 1;
    m[2][0] = 2;
    // With probability 1.0 no permitted arc is left out by chance, so a missing 0 -> 2 is due to
    // the cycle rule or the order.
    gen.Generate(3, m, 1.0);
    EXPECT_EQ(m[2][1], 1);
    EXPECT_EQ(m[1][0], 1);
    EXPECT_EQ(m[0][2] + m[2][0], 0) << "draw " << k;
  }
}

}  // namespace

}  // namespace search_constraints_test
