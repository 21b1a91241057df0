// The four table kernels of the junction tree. Each walks the large table
// once, front to back. Three shapes of walk cover every map:
// - runs: the innermost level is long and either skips the small table
//   (stride 0: one small entry per run) or follows it (stride 1: contiguous
//   element-wise work); the inner loops are plain and vectorise;
// - blocks: short innermost levels are unrolled into a block of up to
//   kBlock large entries whose small offsets are computed once per call, and
//   an odometer moves the block over the outer levels;
// - a single long strided level.
// Sums into the small table group the block's entries by their small entry
// and accumulate each group in a register, so no store waits on the one
// before it.
#include <cstring>

#include "inference/run_sum.h"
#include "inference/stride_map.h"

namespace {

const int64_t kMinRun = 8;
const int64_t kBlock = 1024;
const int kMaxLevels = 64;  // dimensions of size >= 2 in a table of < 2^63 entries

// Steps over the outer levels; Step() is how far the small position moves
// from one inner unit of work to the next.
class Odometer {
 public:
  Odometer(const VRK_strideLevel* levels, int count) : levels_(levels), count_(count) {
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
  int64_t counters_[kMaxLevels];
};

// Number of innermost levels that fit in one block, and the block's size.
int BlockLevels(const VRK_strideLevel* levels, int count, int64_t* blockSize) {
  int m = 0;
  int64_t b = 1;
  while (m < count && b * levels[m].count <= kBlock) b *= levels[m++].count;
  *blockSize = b;
  return m;
}

// offsets[j] = small offset of the j-th entry of a block made of the levels.
void FillOffsets(const VRK_strideLevel* levels, int count, int64_t* offsets) {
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

struct CopyOp {
  static void Broadcast(double* l, int64_t n, double v) {
    for (int64_t j = 0; j < n; j++) l[j] = v;
  }
  static void Vector(double* l, int64_t n, const double* s) {
    std::memcpy(l, s, static_cast<size_t>(n) * sizeof(double));
  }
  static void Strided(double* l, int64_t n, const double* s, int64_t stride) {
    for (int64_t j = 0; j < n; j++) l[j] = s[j * stride];
  }
  static void Gather(double* l, int64_t n, const double* s, const int64_t* offsets) {
    for (int64_t j = 0; j < n; j++) l[j] = s[offsets[j]];
  }
};

struct MultiplyOp {
  static void Broadcast(double* l, int64_t n, double v) {
    for (int64_t j = 0; j < n; j++) l[j] *= v;
  }
  static void Vector(double* l, int64_t n, const double* s) {
    for (int64_t j = 0; j < n; j++) l[j] *= s[j];
  }
  static void Strided(double* l, int64_t n, const double* s, int64_t stride) {
    for (int64_t j = 0; j < n; j++) l[j] *= s[j * stride];
  }
  static void Gather(double* l, int64_t n, const double* s, const int64_t* offsets) {
    for (int64_t j = 0; j < n; j++) l[j] *= s[offsets[j]];
  }
};

// large[i] op= small[p] over the whole large table.
template <class Op>
void GatherWalk(double* large, int64_t count, const double* small, const VRK_strideMap& map) {
  const VRK_strideLevel* lv = map.GetLevels();
  int L = map.GetLevelCount();
  const double* p = small + map.GetStart();
  if (count <= 0) return;
  if (L == 0) {
    Op::Broadcast(large, 1, *p);
    return;
  }
  int64_t n0 = lv[0].count, s0 = lv[0].stride;
  if ((s0 == 0 || s0 == 1) && (n0 >= kMinRun || L == 1)) {
    Odometer outer(lv + 1, L - 1);
    for (int64_t i = 0; i < count; i += n0) {
      if (s0 == 0)
        Op::Broadcast(large + i, n0, *p);
      else
        Op::Vector(large + i, n0, p);
      p += outer.Step();
    }
    return;
  }
  int64_t block;
  int m = BlockLevels(lv, L, &block);
  if (m == 0) {
    Odometer outer(lv + 1, L - 1);
    for (int64_t i = 0; i < count; i += n0) {
      Op::Strided(large + i, n0, p, s0);
      p += outer.Step();
    }
    return;
  }
  int64_t offsets[kBlock];
  FillOffsets(lv, m, offsets);
  Odometer outer(lv + m, L - m);
  for (int64_t i = 0; i < count; i += block) {
    Op::Gather(large + i, block, p, offsets);
    p += outer.Step();
  }
}

// small[p] += large[i] (times factor when Scaled) over the whole large table.
template <bool Scaled>
void ReduceWalk(const double* large, int64_t count, double* small, const VRK_strideMap& map,
                double factor) {
  const VRK_strideLevel* lv = map.GetLevels();
  int L = map.GetLevelCount();
  double* p = small + map.GetStart();
  if (count <= 0) return;
  if (L == 0) {
    *p += Scaled ? large[0] * factor : large[0];
    return;
  }
  int64_t n0 = lv[0].count, s0 = lv[0].stride;
  if ((s0 == 0 || s0 == 1) && (n0 >= kMinRun || L == 1)) {
    Odometer outer(lv + 1, L - 1);
    for (int64_t i = 0; i < count; i += n0) {
      const double* l = large + i;
      if (s0 == 0) {
        double sum = VRK_sumRun(l, n0);
        *p += Scaled ? sum * factor : sum;
      } else if (Scaled) {
        for (int64_t j = 0; j < n0; j++) p[j] += l[j] * factor;
      } else {
        for (int64_t j = 0; j < n0; j++) p[j] += l[j];
      }
      p += outer.Step();
    }
    return;
  }
  int64_t block;
  int m = BlockLevels(lv, L, &block);
  if (m == 0) {
    Odometer outer(lv + 1, L - 1);
    for (int64_t i = 0; i < count; i += n0) {
      const double* l = large + i;
      for (int64_t j = 0; j < n0; j++) p[j * s0] += Scaled ? l[j] * factor : l[j];
      p += outer.Step();
    }
    return;
  }
  // Split the block's levels into kept ones (groups: one small entry each)
  // and skipped ones (the members of a group).
  VRK_strideLevel kept[kMaxLevels], keptLarge[kMaxLevels], skipLarge[kMaxLevels];
  int keptCount = 0, skipCount = 0;
  int64_t largeStride = 1;
  for (int k = 0; k < m; k++) {
    if (lv[k].stride != 0) {
      kept[keptCount] = lv[k];
      keptLarge[keptCount++] = VRK_strideLevel{lv[k].count, largeStride};
    } else {
      skipLarge[skipCount++] = VRK_strideLevel{lv[k].count, largeStride};
    }
    largeStride *= lv[k].count;
  }
  int64_t targets[kBlock], groupStarts[kBlock], members[kBlock];
  FillOffsets(kept, keptCount, targets);
  FillOffsets(keptLarge, keptCount, groupStarts);
  FillOffsets(skipLarge, skipCount, members);
  int64_t groups = 1, groupSize = 1;
  for (int k = 0; k < keptCount; k++) groups *= kept[k].count;
  for (int k = 0; k < skipCount; k++) groupSize *= skipLarge[k].count;
  Odometer outer(lv + m, L - m);
  for (int64_t i = 0; i < count; i += block) {
    const double* l = large + i;
    for (int64_t g = 0; g < groups; g++) {
      const double* base = l + groupStarts[g];
      double sum = 0;
      for (int64_t t = 0; t < groupSize; t++) sum += base[members[t]];
      p[targets[g]] += Scaled ? sum * factor : sum;
    }
    p += outer.Step();
  }
}

}  // namespace

void VRK_strideCopy(double* large, int64_t count, const double* small, const VRK_strideMap& map) {
  GatherWalk<CopyOp>(large, count, small, map);
}

void VRK_strideMultiply(double* large, int64_t count, const double* small,
                        const VRK_strideMap& map) {
  GatherWalk<MultiplyOp>(large, count, small, map);
}

void VRK_strideSum(const double* large, int64_t count, double* small, const VRK_strideMap& map) {
  ReduceWalk<false>(large, count, small, map, 1.0);
}

void VRK_strideAddScaled(const double* large, int64_t count, double* small,
                         const VRK_strideMap& map, double factor) {
  ReduceWalk<true>(large, count, small, map, factor);
}
