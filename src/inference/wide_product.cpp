#include "inference/wide_product.h"

#include <algorithm>
#include <cstdint>

#include "inference/stride_walk.h"
#include "inference/wide_kernels.h"

namespace vrk_wide {

namespace {

// A stretch is gathered once for its repeats only up to this many entries
// (the walk's own blocks are no larger).
constexpr int64_t kLongestStretch = kStrideBlock;
// Repeats of a short stretch are multiplied together, as one stretch of at
// least this many entries where the repeats allow it.
constexpr int64_t kShortestProduct = 8;

// The walk entry by entry: runs of contiguous or repeated small entries,
// blocks gathered.
void TimesWalked(Columns large, const VRK_strideMap& map, ConstColumns small) {
  VRK_walkPieces(
      map, map.GetLargeCount(),
      [&](int64_t i, int64_t n, int64_t p, int64_t s) {
        if (s == 1) {
          TimesEach(large + i, small + p, n);
        } else if (s == 0) {
          TimesOne(large + i, small.Get(p), n);
        } else {
          for (int64_t j = 0; j < n; j++) large.Set(i + j, Times(large.Get(i + j), small.Get(p + j * s)));
        }
      },
      [&](int64_t i, int64_t n, int64_t p, const int64_t* offsets) { TimesGathered(large + i, small + p, offsets, n); });
}

}  // namespace

void TimesByMap(Columns large, const VRK_strideMap& map, ConstColumns small, ColumnTable& pattern) {
  const VRK_strideLevel* levels = map.GetLevels();
  const int count = map.GetLevelCount();
  // A first level of repeats, or a long contiguous one, is a run already.
  const bool runs = count == 0 || ((levels[0].stride == 0 || levels[0].stride == 1) && levels[0].count >= kStrideMinRun);
  // The first level above the first that the small table lacks: its
  // entries below are the stretch it repeats.
  int k = 1;
  int64_t stretch = count > 0 ? levels[0].count : 1;
  while (k < count && levels[k].stride != 0 && stretch * levels[k].count <= kLongestStretch) stretch *= levels[k++].count;
  if (runs || k >= count || levels[k].stride != 0) {
    TimesWalked(large, map, small);
    return;
  }
  const int64_t repeats = levels[k].count;
  // Short stretches are repeated r times in the pattern (r dividing the
  // repeats), so that each product covers whole vectors.
  int64_t together = 1;
  while (stretch * together < kShortestProduct && together < repeats) {
    together++;
    while (repeats % together != 0) together++;
  }
  const int64_t width = stretch * together, products = repeats / together;
  int64_t offsets[kLongestStretch];
  VRK_strideFillOffsets(levels, k, offsets);
  pattern.Resize(static_cast<size_t>(width));
  const Columns gathered = pattern.Data();
  VRK_strideOdometer outer(levels + k + 1, count - k - 1);
  const int64_t total = map.GetLargeCount();
  int64_t p = map.GetStart(), madeAt = -1;
  for (int64_t i = 0; i < total; i += stretch * repeats) {
    if (p != madeAt) {
      for (int64_t j = 0; j < stretch; j++) gathered.Set(j, small.Get(p + offsets[j]));
      for (int64_t j = stretch; j < width; j += stretch) {
        std::copy(gathered.m, gathered.m + stretch, gathered.m + j);
        std::copy(gathered.e, gathered.e + stretch, gathered.e + j);
      }
      madeAt = p;
    }
    TimesRepeated(large + i, gathered, width, products);
    p += outer.Step();
  }
}

void CopyByMap(Columns large, const VRK_strideMap& map, ConstColumns small) {
  VRK_walkPieces(
      map, map.GetLargeCount(),
      [&](int64_t i, int64_t n, int64_t p, int64_t s) {
        if (s == 1) {
          std::copy(small.m + p, small.m + p + n, large.m + i);
          std::copy(small.e + p, small.e + p + n, large.e + i);
        } else {
          for (int64_t j = 0; j < n; j++) large.Set(i + j, small.Get(p + j * s));
        }
      },
      [&](int64_t i, int64_t n, int64_t p, const int64_t* offsets) {
        for (int64_t j = 0; j < n; j++) large.Set(i + j, small.Get(p + offsets[j]));
      });
}

}  // namespace vrk_wide
