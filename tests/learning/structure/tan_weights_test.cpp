// TAN's edge weights on random data against the conditional mutual
// information counted here from the records: the weight of (i, j) is N
// times I(i; j | class) in bits, every ordered pair of the variables besides
// the class once, i ascending and then j. A limit that has passed stops the
// weighing before the first variable's pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/structure/tan.h"
#include "learning/structure/time_limit.h"
#include "sampled_data.h"
#include "support/seed_count.h"

namespace tan_weights_test {

namespace {

// N I(x; y | k) in bits, from the records: the sum over the cells seen of
// n_xyk log2(n_xyk n_k / (n_xk n_yk)).
double CountedWeight(const VRK_dataset& data, int x, int y, int k) {
  std::map<std::tuple<int, int, int>, double> xyk;
  std::map<std::pair<int, int>, double> xk, yk;
  std::map<int, double> kk;
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    int a = data.Int(x, r), b = data.Int(y, r), c = data.Int(k, r);
    xyk[std::make_tuple(a, b, c)]++;
    xk[{a, c}]++;
    yk[{b, c}]++;
    kk[c]++;
  }
  double w = 0;
  for (const auto& cell : xyk) {
    int a = std::get<0>(cell.first), b = std::get<1>(cell.first), c = std::get<2>(cell.first);
    w += cell.second * std::log2(cell.second * kk[c] / (xk[{a, c}] * yk[{b, c}]));
  }
  return w;
}

}  // namespace

TEST(TanWeights, ConditionalMutualInformationOfEveryOrderedPair) {
  int pairs = 0;
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    int n = 2 + static_cast<int>(rng() % 8), records = 3 + static_cast<int>(rng() % 120);
    std::vector<std::string> ids;
    std::vector<std::vector<int>> columns(static_cast<size_t>(n));
    for (int v = 0; v < n; v++) {
      ids.push_back("v" + std::to_string(v));
      int states = 2 + static_cast<int>(rng() % 3);
      for (int r = 0; r < records; r++) {
        // Each column copies the one before it now and then.
        int value = v > 0 && rng() % 3 == 0 ? columns[v - 1][r] % states : static_cast<int>(rng() % states);
        columns[static_cast<size_t>(v)].push_back(value);
      }
    }
    VRK_dataset data = tarsk_test::MakeDiscreteData(ids, columns);
    int cls = static_cast<int>(rng() % n);
    VRK_tan tan;
    std::vector<VRK_mstEdge> edges;
    ASSERT_TRUE(tan.ComputeWeights(data, cls, edges));
    size_t k = 0;
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
        if (i == cls || j == cls || i == j) continue;
        ASSERT_LT(k, edges.size()) << seed;
        EXPECT_EQ(edges[k].first, i) << seed;
        EXPECT_EQ(edges[k].second, j) << seed;
        double want = CountedWeight(data, i, j, cls);
        EXPECT_NEAR(edges[k].weight, want, 1e-9 * (1 + std::fabs(want))) << seed << " pair " << i << " " << j;
        k++;
        pairs++;
      }
    EXPECT_EQ(k, edges.size()) << seed;
  }
  EXPECT_GT(pairs, 0);
}

TEST(TanWeights, PassedLimitStopsTheWeighing) {
  VRK_dataset data = tarsk_test::MakeDiscreteData({"a", "b", "c"}, {{0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}});
  VRK_tan tan;
  std::vector<VRK_mstEdge> edges;
  long long weighed = -1;
  VRK_timeLimit passed(1, 10.0);
  EXPECT_FALSE(tan.ComputeWeights(data, 0, edges, &passed, &weighed));
  EXPECT_EQ(weighed, 0);
  VRK_timeLimit open(3600);
  EXPECT_TRUE(tan.ComputeWeights(data, 0, edges, &open, &weighed));
  EXPECT_EQ(weighed, 1);
  EXPECT_EQ(edges.size(), 2u);
}

}  // namespace tan_weights_test
