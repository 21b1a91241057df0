/*
 * Checks the stride map and its four kernels (copy, multiply, sum, add scaled) against positions
 * computed coordinate by coordinate. A layout, drawn at random or written by hand, gives sizes,
 * strides and a start; one path builds the map from it, the other lists the small position of
 * every large entry. Both then work on the same random tables and must agree. A last test looks
 * inside the map at the levels it keeps after merging dimensions.
 */
#include "inference/stride_map.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/seed_count.h"

namespace stride_map_test {

namespace {

// sizes and strides run in parallel, one element per large dimension. A stride of 0 means the
// small table lacks that dimension, so the large entries along it share one small position. With
// no dimensions, largeSize stays 1: a single entry at start.
struct Layout {
  std::vector<int> sizes;
  std::vector<int64_t> strides;  // small position step per large dimension
  int64_t start = 0;
  int64_t smallSize = 1;  // entries the small table needs
  int64_t largeSize = 1;
};

// Small position of every large entry, by coordinates (first fastest).
std::vector<int64_t> Positions(const Layout& l) {
  std::vector<int64_t> out;
  std::vector<int> c(l.sizes.size(), 0);
  for (int64_t i = 0; i < l.largeSize; i++) {
    int64_t p = l.start;
    for (size_t k = 0; k < c.size(); k++) p += c[k] * l.strides[k];
    out.push_back(p);
    // Advances the coordinates like an odometer: a dimension that reaches its size returns to 0
    // and carries into the next. Sizes {2, 3} give (0,0), (1,0), (0,1) and so on.
    for (size_t k = 0; k < c.size(); k++) {
      if (++c[k] < l.sizes[k]) break;
      c[k] = 0;
    }
  }
  return out;
}

// A large table over some dimensions and a small one over a subset of them in
// a random order, laid out either first fastest or last fastest, optionally
// with extra fixed dimensions (a start offset).
Layout RandomLayout(std::mt19937& rng, int dims, int maxSize) {
  Layout l;
  std::uniform_int_distribution<int> size(1, maxSize);
  std::vector<int> kept;
  for (int k = 0; k < dims; k++) {
    l.sizes.push_back(size(rng));
    l.largeSize *= l.sizes.back();
    if (rng() % 2) kept.push_back(k);
  }
  std::shuffle(kept.begin(), kept.end(), rng);
  bool lastFastest = rng() % 2;
  l.strides.assign(static_cast<size_t>(dims), 0);
  int64_t step = 1;
  if (lastFastest) std::reverse(kept.begin(), kept.end());
  for (int k : kept) {
    // Each kept dimension steps over all those placed before it. Sizes {2, 3} kept in the order 1,
    // 0 give strides {3, 1} and a step of 6.
    l.strides[static_cast<size_t>(k)] = step;
    step *= l.sizes[static_cast<size_t>(k)];
  }
  int fixed = static_cast<int>(rng() % 3);  // dimensions fixed at an outcome
  for (int f = 0; f < fixed; f++) {
    int n = 2 + static_cast<int>(rng() % 3);
    // A fixed dimension adds its chosen outcome times the step to the start and still enlarges the
    // small table. With step 6, n = 2 and outcome 1, start becomes 6 and smallSize 12.
    l.start += static_cast<int64_t>(rng() % static_cast<unsigned>(n)) * step;
    step *= n;
  }
  l.smallSize = step;
  return l;
}

VRK_strideMap MapOf(const Layout& l) {
  VRK_strideMap m;
  m.Build(l.sizes.data(), l.strides.data(), static_cast<int>(l.sizes.size()), l.start);
  return m;
}

// A failed ASSERT returns from this function only, so the calling loop goes on to its next layout;
// the label tells which one failed.
void CheckKernels(const Layout& l, std::mt19937& rng, const std::string& label) {
  VRK_strideMap map = MapOf(l);
  ASSERT_EQ(map.GetLargeCount(), l.largeSize) << label;
  std::vector<int64_t> pos = Positions(l);
  std::uniform_real_distribution<double> u(0.5, 2.0);
  std::vector<double> small(static_cast<size_t>(l.smallSize)), large(static_cast<size_t>(l.largeSize));
  for (double& v : small) v = u(rng);
  for (double& v : large) v = u(rng);

  // The random values lie between 0.5 and 2, so an entry the copy leaves at -1 cannot match.
  std::vector<double> copied(large.size(), -1.0);
  VRK_strideCopy(copied.data(), l.largeSize, small.data(), map);
  std::vector<double> multiplied = large;
  VRK_strideMultiply(multiplied.data(), l.largeSize, small.data(), map);
  // Starting at 0.25 instead of 0 shows that the sums add to what the small table holds, and that
  // positions no large entry reaches stay untouched.
  std::vector<double> summed(small.size(), 0.25), scaled(small.size(), 0.25);
  std::vector<double> wantSum(small.size(), 0.25), wantScaled(small.size(), 0.25);
  VRK_strideSum(large.data(), l.largeSize, summed.data(), map);
  VRK_strideAddScaled(large.data(), l.largeSize, scaled.data(), map, 0.5);
  for (size_t i = 0; i < large.size(); i++) {
    size_t p = static_cast<size_t>(pos[i]);
    ASSERT_EQ(copied[i], small[p]) << label << " entry " << i;
    ASSERT_EQ(multiplied[i], large[i] * small[p]) << label << " entry " << i;
    wantSum[p] += large[i];
    wantScaled[p] += large[i] * 0.5;
  }
  for (size_t p = 0; p < small.size(); p++) {
    // Sums may be added in another order than here, so they get a relative tolerance, while the
    // single copy or product above must match exactly.
    ASSERT_NEAR(summed[p], wantSum[p], 1e-12 * wantSum[p]) << label << " small " << p;
    ASSERT_NEAR(scaled[p], wantScaled[p], 1e-12 * wantScaled[p]) << label << " small " << p;
  }
}

TEST(StrideMap, KernelsAgreeWithCoordinateArithmetic) {
  for (int seed : tarsk_test::Seeds(400)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    // Small dimensions exercise the unrolled blocks, large ones the long runs,
    // many of them tables beyond one block.
    int dims = 1 + seed % 9;
    // For non-negative seeds, those divisible by 3 give 1, 4 or 7 dimensions, so size 12 goes with
    // at most 4: up to 12^4 = 20736 entries, against 3^9 = 19683 for the rest.
    int maxSize = seed % 3 == 0 && dims <= 5 ? 12 : 3;
    CheckKernels(RandomLayout(rng, dims, maxSize), rng, "seed " + std::to_string(seed));
  }
}

TEST(StrideMap, EdgeShapes) {
  std::mt19937 rng(1);
  struct Case {
    const char* what;
    Layout layout;
  };
  auto make = [](std::vector<int> sizes, std::vector<int64_t> strides, int64_t start) {
    Layout l;
    l.sizes = sizes;
    l.strides = strides;
    l.start = start;
    int64_t top = start;
    for (size_t k = 0; k < sizes.size(); k++) {
      l.largeSize *= sizes[k];
      // Strides here are not negative, so the last coordinates reach the highest position. Sizes
      // {3000}, strides {3} and start 1 give 1 + 2999 * 3 = 8998, hence 8999 small entries.
      top += (sizes[k] - 1) * strides[k];
    }
    l.smallSize = top + 1;
    return l;
  };
  const Case cases[] = {
      {"single entry", make({}, {}, 0)},
      {"single entry at an offset", make({1, 1}, {3, 7}, 5)},
      {"everything summed into one entry", make({3, 4, 5}, {0, 0, 0}, 2)},
      {"identity", make({3, 4, 5}, {1, 3, 12}, 0)},
      {"long strided level", make({3000}, {3}, 1)},
      {"long strided level inside", make({2, 2000, 2}, {0, 2, 1}, 0)},
      {"reversed order", make({2, 3, 2, 3}, {18, 6, 3, 1}, 0)},
      {"alternating runs", make({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 0, 2, 0, 4, 0, 8, 0, 16, 0, 32}, 0)},
      {"kept inside skipped", make({16, 16, 3}, {0, 1, 0}, 0)},
  };
  for (const Case& c : cases) CheckKernels(c.layout, rng, c.what);
}

// Dimensions that continue each other's walk become one level; size-1
// dimensions vanish.
TEST(StrideMap, LevelsAreMerged) {
  int sizes[] = {2, 3, 1, 4, 5};
  int64_t strides[] = {1, 2, 99, 0, 0};
  VRK_strideMap m;
  m.Build(sizes, strides, 5, 7);
  // Stride 2 equals 2 * 1, so the first two dimensions join into 6 steps of 1. The size-1
  // dimension drops out with its stride 99, and the two zero strides join into 4 * 5 = 20 steps of
  // 0.
  ASSERT_EQ(m.GetLevelCount(), 2);
  EXPECT_EQ(m.GetLevels()[0].count, 6);
  EXPECT_EQ(m.GetLevels()[0].stride, 1);
  EXPECT_EQ(m.GetLevels()[1].count, 20);
  EXPECT_EQ(m.GetLevels()[1].stride, 0);
  EXPECT_EQ(m.GetStart(), 7);
  // The subset form: nodes 4, 9, 2 (sizes 2, 3, 4) onto node 2 then node 4.
  int outcomes[10] = {0, 0, 4, 0, 2, 0, 0, 0, 0, 3};
  int nodes[] = {4, 9, 2};
  int subset[] = {2, 4};
  m.BuildSubset(nodes, 3, subset, 2, outcomes);
  // Node 2 comes first in the subset and gets stride 1; node 4 follows with stride 4, the size of
  // node 2; node 9 is absent and gets 0. In the large order 4, 9, 2 no stride continues the one
  // before (2 * 4 is not 0, 3 * 0 is not 1), so three levels remain.
  ASSERT_EQ(m.GetLevelCount(), 3);
  EXPECT_EQ(m.GetLevels()[0].stride, 4);
  EXPECT_EQ(m.GetLevels()[1].stride, 0);
  EXPECT_EQ(m.GetLevels()[2].stride, 1);
}

}  // namespace

}  // namespace stride_map_test
