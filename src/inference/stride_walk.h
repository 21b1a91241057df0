// The walk over a large table that a VRK_strideMap describes, shared by the
// junction tree's kernels (stride_kernels.cpp) and the extended-range pass:
// an odometer over the outer levels, and the short innermost levels unrolled
// into blocks of up to kStrideBlock entries whose small offsets are computed
// once per walk.
#ifndef TARSK_INFERENCE_STRIDE_WALK_H
#define TARSK_INFERENCE_STRIDE_WALK_H

#include <cstdint>

#include "inference/stride_map.h"

// An innermost level at least this long is walked as a run of its own.
constexpr int64_t kStrideMinRun = 8;
constexpr int64_t kStrideBlock = 1024;
// Dimensions of size >= 2 in a table of < 2^63 entries.
constexpr int kStrideMaxLevels = 64;

// Steps over the outer levels; Step() is how far the small position moves
// from one inner unit of work to the next.
class VRK_strideOdometer {
 public:
  VRK_strideOdometer(const VRK_strideLevel* levels, int count) : levels_(levels), count_(count) {
    for (int k = 0; k < count; k++) counters_[k] = 0;
  }
  int64_t Step() {
    int64_t delta = 0;
    for (int k = 0; k < count_; k++) {
      delta += levels_[k].stride;
      if (++counters_[k] < levels_[k].count) return delta;
      counters_[k] = 0;
      delta -= levels_[k].stride * levels_[k].count;
    }
    return delta;
  }

 private:
  const VRK_strideLevel* levels_;
  int count_;
  int64_t counters_[kStrideMaxLevels];
};

// Number of innermost levels that fit in one block, and the block's size.
inline int VRK_strideBlockLevels(const VRK_strideLevel* levels, int count, int64_t* blockSize) {
  int m = 0;
  int64_t b = 1;
  while (m < count && b * levels[m].count <= kStrideBlock) b *= levels[m++].count;
  *blockSize = b;
  return m;
}

// offsets[j] = small offset of the j-th entry of a block made of the levels.
inline void VRK_strideFillOffsets(const VRK_strideLevel* levels, int count, int64_t* offsets) {
  offsets[0] = 0;
  int64_t filled = 1;
  for (int k = 0; k < count; k++) {
    for (int64_t t = 1; t < levels[k].count; t++) {
      int64_t shift = t * levels[k].stride;
      int64_t* to = offsets + t * filled;
      for (int64_t j = 0; j < filled; j++) to[j] = offsets[j] + shift;
    }
    filled *= levels[k].count;
  }
}

// Walks the `count` entries of the large table the map describes, front to
// back, in pieces:
// - run(i, n, p, s): the n entries from i fall on the small positions p,
//   p + s, p + 2s, ... (a level long enough to be worth a loop of its own:
//   s 0 or 1, or a level too long for a block);
// - block(i, n, p, offsets): the n entries from i fall on p + offsets[j].
template <class Run, class Block>
void VRK_walkPieces(const VRK_strideMap& map, int64_t count, Run run, Block block) {
  const VRK_strideLevel* lv = map.GetLevels();
  const int levels = map.GetLevelCount();
  int64_t p = map.GetStart();
  if (count <= 0) return;
  if (levels == 0) {
    run(int64_t{0}, int64_t{1}, p, int64_t{0});
    return;
  }
  const int64_t n0 = lv[0].count, s0 = lv[0].stride;
  int64_t size = 0;
  const int m = (s0 == 0 || s0 == 1) && (n0 >= kStrideMinRun || levels == 1)
                    ? 0
                    : VRK_strideBlockLevels(lv, levels, &size);
  if (m == 0) {
    VRK_strideOdometer outer(lv + 1, levels - 1);
    for (int64_t i = 0; i < count; i += n0) {
      run(i, n0, p, s0);
      p += outer.Step();
    }
    return;
  }
  int64_t offsets[kStrideBlock];
  VRK_strideFillOffsets(lv, m, offsets);
  VRK_strideOdometer outer(lv + m, levels - m);
  for (int64_t i = 0; i < count; i += size) {
    block(i, size, p, static_cast<const int64_t*>(offsets));
    p += outer.Step();
  }
}

// Calls f(i, p) for every entry i of the large table the map walks, in
// order, p being the small position the map gives it.
template <class F>
void VRK_walkMapped(const VRK_strideMap& map, F f) {
  VRK_walkPieces(
      map, map.GetLargeCount(),
      [&](int64_t i, int64_t n, int64_t p, int64_t s) {
        for (int64_t j = 0; j < n; j++) f(i + j, p + j * s);
      },
      [&](int64_t i, int64_t n, int64_t p, const int64_t* offsets) {
        for (int64_t j = 0; j < n; j++) f(i + j, p + offsets[j]);
      });
}

#endif
