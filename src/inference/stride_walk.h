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

// Calls f(i, p) for every entry i of the large table the map walks, in
// order, p being the small position the map gives it.
template <class F>
void VRK_walkMapped(const VRK_strideMap& map, F f) {
  const VRK_strideLevel* lv = map.GetLevels();
  const int levels = map.GetLevelCount();
  int64_t p = map.GetStart();
  if (levels == 0) {
    f(int64_t{0}, p);
    return;
  }
  const int64_t count = map.GetLargeCount();
  const int64_t n0 = lv[0].count, s0 = lv[0].stride;
  int64_t block;
  const int m = n0 >= kStrideMinRun ? 0 : VRK_strideBlockLevels(lv, levels, &block);
  if (m == 0) {
    VRK_strideOdometer outer(lv + 1, levels - 1);
    for (int64_t i = 0; i < count; i += n0) {
      for (int64_t j = 0; j < n0; j++) f(i + j, p + j * s0);
      p += outer.Step();
    }
    return;
  }
  int64_t offsets[kStrideBlock];
  VRK_strideFillOffsets(lv, m, offsets);
  VRK_strideOdometer outer(lv + m, levels - m);
  for (int64_t i = 0; i < count; i += block) {
    for (int64_t j = 0; j < block; j++) f(i + j, p + offsets[j]);
    p += outer.Step();
  }
}

#endif
