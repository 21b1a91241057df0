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

// A product or a copy of small entries into large ones: for contiguous
// entries, one entry repeated, gathered entries, and a single entry.
struct Multiplying {
  static void Each(Columns a, ConstColumns b, int64_t n) { TimesEach(a, b, n); }
  static void One(Columns a, const Scaled& b, int64_t n) { TimesOne(a, b, n); }
  static void Gathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n) {
    TimesGathered(a, b, offsets, n);
  }
  static void Single(Columns a, int64_t i, const Scaled& b) { a.Set(i, Times(a.Get(i), b)); }
};
struct Copying {
  static void Each(Columns a, ConstColumns b, int64_t n) { CopyEach(a, b, n); }
  static void One(Columns a, const Scaled& b, int64_t n) {
    std::fill(a.m, a.m + n, b.m);
    std::fill(a.e, a.e + n, b.e);
  }
  static void Gathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n) {
    CopyGathered(a, b, offsets, n);
  }
  static void Single(Columns a, int64_t i, const Scaled& b) { a.Set(i, b); }
};

// The walk entry by entry: runs of contiguous or repeated small entries,
// blocks gathered.
template <class Kernel>
void Walked(Columns large, const VRK_strideMap& map, ConstColumns small) {
  VRK_walkPieces(
      map, map.GetLargeCount(),
      [&](int64_t i, int64_t n, int64_t p, int64_t s) {
        if (s == 1) {
          Kernel::Each(large + i, small + p, n);
        } else if (s == 0) {
          Kernel::One(large + i, small.Get(p), n);
        } else {
          for (int64_t j = 0; j < n; j++) Kernel::Single(large, i + j, small.Get(p + j * s));
        }
      },
      [&](int64_t i, int64_t n, int64_t p, const int64_t* offsets) {
        Kernel::Gathered(large + i, small + p, offsets, n);
      });
}

// Where the large table repeats a stretch of small entries (a level the
// small table lacks, above a stretch of at most kLongestStretch entries,
// the levels below it, which may lack some too), the stretch is gathered
// once for all its repeats, and `repeated(i, stretch, width, count)` applies
// it to the `count` runs of `width` entries from large entry i. (A copy
// gains nothing by it: its gathers are all its work.) Of such
// levels, the one whose repeats cover the most entries. False, and nothing
// done, where no level repeats a stretch over kPatternWorth entries or more:
// there the walk's own gathers cost no more.
template <class Repeated>
bool ByPattern(const VRK_strideMap& map, ConstColumns small, ColumnTable& pattern, Repeated repeated) {
  const VRK_strideLevel* levels = map.GetLevels();
  const int count = map.GetLevelCount();
  int k = -1;
  int64_t stretch = 0, below = count > 0 ? levels[0].count : 1;
  for (int q = 1; q < count && below <= kLongestStretch; below *= levels[q++].count)
    if (levels[q].stride == 0 && (k < 0 || below * levels[q].count > stretch * levels[k].count)) {
      k = q;
      stretch = below;
    }
  if (k < 0 || stretch * levels[k].count < kPatternWorth) return false;
  const int64_t repeats = levels[k].count;
  // Short stretches are repeated r times in the pattern (r dividing the
  // repeats), so that each run covers whole vectors.
  int64_t together = 1;
  while (stretch * together < kShortestProduct && together < repeats) {
    together++;
    while (repeats % together != 0) together++;
  }
  if (stretch * together > kLongestStretch) together = 1;
  const int64_t width = stretch * together, runs = repeats / together;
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
    repeated(i, gathered, width, runs);
    p += outer.Step();
  }
  return true;
}

}  // namespace

void TimesByMap(Columns large, const VRK_strideMap& map, ConstColumns small, ColumnTable& pattern) {
  const bool done = ByPattern(map, small, pattern, [&](int64_t i, ConstColumns stretch, int64_t width, int64_t runs) {
    TimesRepeated(large + i, stretch, width, runs);
  });
  if (!done) Walked<Multiplying>(large, map, small);
}

void CopyByMap(Columns large, const VRK_strideMap& map, ConstColumns small) { Walked<Copying>(large, map, small); }

}  // namespace vrk_wide
