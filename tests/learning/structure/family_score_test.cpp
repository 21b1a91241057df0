// The BDeu family score against log-gamma values computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "learning/structure/count_tree.h"
#include "learning/structure/family_score.h"
#include "sampled_data.h"

namespace family_score_test {

namespace {

TEST(FamilyScore, NodeWithoutParentsByHand) {
  // Counts 3 and 1, N' = 50 (alpha 25), n = 3 nodes, p = 0.2.
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y", "z"}, {{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}});
  VRK_countTree tree(&data);
  std::vector<int> states = {2, 2, 2};
  std::set<int> none;
  VRK_bsFamilyScore family(0, 3, none, &states, &tree, 0.2, 50);
  // Without parents q is 1, so each cell has prior 50 / (2 * 1) = 25: counts 3 and 1 give 28 and
  // 26, and the total of 4 on prior 50 gives 54. The two other nodes are both absent as parents,
  // each adding log(1 - 0.2).
  double expected = std::lgamma(28.0) - std::lgamma(25.0) + std::lgamma(26.0) - std::lgamma(25.0) -
                    (std::lgamma(54.0) - std::lgamma(50.0)) + 2 * std::log(0.8);
  EXPECT_NEAR(family.Score(), expected, 1e-9);
}

TEST(FamilyScore, NodeWithAThreeStateParentByHand) {
  // x (2 states) given y (3 states): q = 3, alpha = 12 / 6 = 2.
  VRK_dataset data = tarsk_test::MakeDiscreteData(
      {"x", "y"}, {{0, 1, 1, 0, 0, 1, 1, 1}, {0, 0, 1, 1, 2, 2, 2, 2}});
  VRK_countTree tree(&data);
  std::vector<int> states = {2, 3};
  std::set<int> parents = {1};
  VRK_bsFamilyScore family(0, 2, parents, &states, &tree, 0.1, 12);
  // The constructor empties the caller's set, so a second family needs its parents filled in
  // again.
  EXPECT_TRUE(parents.empty());  // taken over
  EXPECT_EQ(family.GetQ(), 3);
  EXPECT_DOUBLE_EQ(family.GetAlpha(), 2.0);
  // Cells (y, x): y=0: 1,1; y=1: 1,1; y=2: 1,3; parent counts 2, 2, 4 with
  // prior count 12 / 3 = 4 each.
  auto lg = [](double n, double a) { return std::lgamma(n + a) - std::lgamma(a); };
  // Five cells hold 1 and one holds 3; two parent totals are 2 and one is 4. The only possible
  // parent is present, so the structure prior is log(0.1) with no log(0.9) term.
  double expected = 5 * lg(1, 2) + lg(3, 2) - (2 * lg(2, 4) + lg(4, 4)) + std::log(0.1);
  EXPECT_NEAR(family.Score(), expected, 1e-9);
  std::vector<int> counts;
  // The return value counts the 3 * 2 cells only, while the vector holds nine numbers: the cells
  // with x running fastest, then the three parent totals.
  EXPECT_EQ(family.GetCounts(counts), 6);
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 1, 3, 2, 2, 4}));
}

TEST(FamilyScore, LargeCountsAgreeWithLogGamma) {
  // 1,001 and 2,002 records, and a small cell beside them.
  std::vector<int> x(3003, 0);
  for (int r = 1001; r < 3003; r++) x[r] = 1;
  std::vector<int> y(3003, 0);
  y[0] = 1;
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y"}, {x, y});
  VRK_countTree tree(&data);
  std::vector<int> states = {2, 2};
  std::set<int> none;
  VRK_bsFamilyScore family(0, 2, none, &states, &tree, 0.5, 1);
  // Prior sample size 1 over two states gives 0.5 per cell, and the total is 3003 + 1 = 3004.
  double expected = std::lgamma(1001.5) - std::lgamma(0.5) + std::lgamma(2002.5) - std::lgamma(0.5) -
                    (std::lgamma(3004.0) - std::lgamma(1.0)) + std::log(0.5);
  // The marginal likelihood leaves out the structure prior, so log(1 - 0.5) for the absent parent
  // is added here. The log-gamma terms reach about 21,000, hence a wider tolerance than above.
  EXPECT_NEAR(family.LogMarginalLikelihood() + std::log(0.5), expected, 1e-7);
}

}  // namespace

namespace {

TEST(FamilyScore, HugeTablesScoreAsNotANumber) {
  // 20 parents of 4 states: 2^41 cells are never counted.
  std::vector<std::string> ids;
  std::vector<std::vector<int>> columns;
  for (int v = 0; v < 21; v++) {
    ids.push_back("v" + std::to_string(v));
    columns.push_back({0, 1, 2, 3});
  }
  VRK_dataset data = tarsk_test::MakeDiscreteData(ids, columns);
  VRK_countTree tree(&data);
  std::vector<int> states(21, 4);
  std::set<int> parents;
  // Node 0 is the child, so its 20 parents alone have 4^20 = 2^40 configurations, more than a
  // 32-bit int can index.
  for (int p = 1; p < 21; p++) parents.insert(p);
  VRK_bsFamilyScore family(0, 21, parents, &states, &tree, 0.1, 1);
  // NaN never equals itself, so an equality check could not test for it.
  EXPECT_TRUE(std::isnan(family.Score()));
}

}  // namespace

}  // namespace family_score_test
