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
// A stretch is gathered once for its repeats where they cover at least
// this many entries.
constexpr int64_t kPatternWorth = 32;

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
  // The first level above the first that the small table lacks: its
  // entries below are the stretch it repeats.
  int k = 1;
  int64_t stretch = count > 0 ? levels[0].count : 1;
  while (k < count && levels[k].stride != 0 && stretch * levels[k].count <= kLongestStretch) stretch *= levels[k++].count;
  // Where a stretch and its repeats are few, the walk's own gathers cost
  // no more than gathering the stretch once and multiplying its repeats.
  if (count == 0 || k >= count || levels[k].stride != 0 || stretch * levels[k].count < kPatternWorth) {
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
  if (stretch * together > kLongestStretch) together = 1;
  const int64_t width = stretch * together, products = repeats / together;
  // The small positions of the pattern's entries, relative to the
  // stretch's first.
  int64_t offsets[kLongestStretch];
  VRK_strideFillOffsets(levels, k, offsets);
  for (int64_t j = stretch; j < width; j++) offsets[j] = offsets[j - stretch];
  pattern.Resize(static_cast<size_t>(width));
  const Columns gathered = pattern.Data();
  VRK_strideOdometer outer(levels + k + 1, count - k - 1);
  const int64_t total = map.GetLargeCount();
  int64_t p = map.GetStart(), madeAt = -1;
  for (int64_t i = 0; i < total; i += stretch * repeats) {
    if (p != madeAt) {
      CopyGathered(gathered, small + p, offsets, width);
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
          CopyEach(large + i, small + p, n);
        } else if (s == 0) {
          std::fill(large.m + i, large.m + i + n, small.m[p]);
          std::fill(large.e + i, large.e + i + n, small.e[p]);
        } else {
          for (int64_t j = 0; j < n; j++) large.Set(i + j, small.Get(p + j * s));
        }
      },
      [&](int64_t i, int64_t n, int64_t p, const int64_t* offsets) { CopyGathered(large + i, small + p, offsets, n); });
}

}  // namespace vrk_wide
