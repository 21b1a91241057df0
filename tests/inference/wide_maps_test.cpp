// Sums, products and copies of extended-range tables by a stride map,
// against the walk entry by entry: products and copies to the bit, sums
// within a double's rounding (they add in another order), on random
// layouts where the small table lacks any of the large one's dimensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "inference/stride_map.h"
#include "inference/stride_walk.h"
#include "inference/wide_entry.h"
#include "inference/wide_kernels.h"
#include "inference/wide_product.h"
#include "inference/wide_sum.h"
#include "support/seed_count.h"
#include "support/wide_width.h"

namespace wide_maps_test {

namespace {

using vrk_wide::ColumnTable;
using vrk_wide::Scaled;

Scaled RandomEntry(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> kind(0, 7), step(-2, 2), power(-256, 255);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  if (kind(rng) == 0) return Scaled();
  return Scaled{std::ldexp(unit(rng), power(rng)), static_cast<double>(step(rng))};
}

ColumnTable RandomTable(std::mt19937_64& rng, size_t n) {
  ColumnTable t;
  t.AssignZeros(n);
  for (size_t j = 0; j < n; j++) t.Set(j, RandomEntry(rng));
  return t;
}

long double Log2(const Scaled& x) {
  return std::log2(static_cast<long double>(x.m)) + 512.0L * static_cast<long double>(x.e);
}

// A large table of up to seven dimensions (sizes 1 to 5, some long enough
// for runs) and a small table over a random subset of them in a random
// order: the map from the large table onto the small one.
struct Layout {
  VRK_strideMap map;
  int64_t large = 1, small = 1;
  std::string text;
};

Layout RandomLayout(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> dims(0, 7), size(1, 5), coin(0, 2), longRun(0, 6);
  Layout layout;
  const int count = dims(rng);
  std::vector<int> sizes(static_cast<size_t>(count));
  std::vector<int> kept;
  for (int d = 0; d < count; d++) {
    sizes[static_cast<size_t>(d)] = longRun(rng) == 0 ? 9 + size(rng) : size(rng);
    layout.large *= sizes[static_cast<size_t>(d)];
    if (coin(rng) != 0) kept.push_back(d);
  }
  std::shuffle(kept.begin(), kept.end(), rng);
  std::vector<int64_t> strides(static_cast<size_t>(count), 0);
  for (int d : kept) {
    strides[static_cast<size_t>(d)] = layout.small;
    layout.small *= sizes[static_cast<size_t>(d)];
  }
  for (int d = 0; d < count; d++)
    layout.text += "(" + std::to_string(sizes[static_cast<size_t>(d)]) + "," +
                   std::to_string(strides[static_cast<size_t>(d)]) + ")";
  layout.map.Build(sizes.data(), strides.data(), count, 0);
  return layout;
}

}  // namespace

TEST(WideMaps, SumsProductsAndCopiesMatchTheWalkEntryByEntry) {
  tarsk_test::WideWidthGuard guard;
  std::mt19937_64 rng(23);
  for (int seed : tarsk_test::Seeds(400)) {
    const Layout layout = RandomLayout(rng);
    const ColumnTable large = RandomTable(rng, static_cast<size_t>(layout.large));
    const ColumnTable small = RandomTable(rng, static_cast<size_t>(layout.small));
    for (int width : {1, 8}) {
      vrk_wide::UseVectorWidth(width);
      const std::string what = "seed " + std::to_string(seed) + " layout " + layout.text + " width " +
                               std::to_string(vrk_wide::VectorWidth());

      // The sum, entry by entry, and by folds.
      ColumnTable expected;
      expected.AssignZeros(small.size());
      VRK_walkMapped(layout.map, [&](int64_t i, int64_t p) {
        Scaled s = expected.Get(static_cast<size_t>(p));
        vrk_wide::Add(s, large.Get(static_cast<size_t>(i)));
        expected.Set(static_cast<size_t>(p), s);
      });
      ColumnTable sum, roomA, roomB;
      sum.AssignZeros(small.size());
      roomA.AssignZeros(large.size());
      roomB.AssignZeros(large.size());
      vrk_wide::SumByMap(large.Data(), layout.map, sum.Data(), roomA.Data(), roomB.Data());
      for (size_t p = 0; p < small.size(); p++) {
        const Scaled want = expected.Get(p), got = sum.Get(p);
        ASSERT_EQ(want.m == 0, got.m == 0) << what << " entry " << p;
        if (want.m != 0) {
          ASSERT_NEAR(static_cast<double>(Log2(got)), static_cast<double>(Log2(want)), 1e-12) << what;
        }
      }

      // The product and the copy, to the bit.
      ColumnTable product = large, byMap = large, pattern;
      VRK_walkMapped(layout.map, [&](int64_t i, int64_t p) {
        product.Set(static_cast<size_t>(i),
                    vrk_wide::Times(large.Get(static_cast<size_t>(i)), small.Get(static_cast<size_t>(p))));
      });
      vrk_wide::TimesByMap(byMap.Data(), layout.map, small.Data(), pattern);
      ColumnTable copy;
      copy.AssignZeros(large.size());
      vrk_wide::CopyByMap(copy.Data(), layout.map, small.Data());
      for (size_t i = 0; i < large.size(); i++) {
        const Scaled want = product.Get(i), got = byMap.Get(i);
        ASSERT_TRUE(std::memcmp(&want, &got, sizeof(Scaled)) == 0) << what << " product entry " << i;
      }
      int64_t at = 0;
      VRK_walkMapped(layout.map, [&](int64_t i, int64_t p) {
        const Scaled want = small.Get(static_cast<size_t>(p)), got = copy.Get(static_cast<size_t>(i));
        if (std::memcmp(&want, &got, sizeof(Scaled)) != 0 && at == 0) at = i + 1;
      });
      ASSERT_EQ(at, 0) << what << " copy entry " << at - 1;
    }
  }
}

}  // namespace wide_maps_test
