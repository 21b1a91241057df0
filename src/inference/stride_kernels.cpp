// The four table kernels of the junction tree. Each walks the large table
// once, front to back. Three shapes of walk cover every map:
// - runs: the innermost level is long and either skips the small table
//   (stride 0: one small entry per run) or follows it (stride 1: contiguous
//   element-wise work); the inner loops are plain and vectorise;
// - blocks: short innermost levels are unrolled into a block of up to
//   kStrideBlock large entries whose small offsets are computed once per call, and
//   an odometer moves the block over the outer levels;
// - a single long strided level.
// Sums into the small table group the block's entries by their small entry
// and accumulate each group in a register, so no store waits on the one
// before it.
#include <cstring>

#include "inference/run_sum.h"
#include "inference/stride_map.h"
#include "inference/stride_walk.h"

namespace {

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
  VRK_walkPieces(
      map, count,
      [&](int64_t i, int64_t n, int64_t p, int64_t s) {
        if (s == 0)
          Op::Broadcast(large + i, n, small[p]);
        else if (s == 1)
          Op::Vector(large + i, n, small + p);
        else
          Op::Strided(large + i, n, small + p, s);
      },
      [&](int64_t i, int64_t n, int64_t p, const int64_t* offsets) { Op::Gather(large + i, n, small + p, offsets); });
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
  if ((s0 == 0 || s0 == 1) && (n0 >= kStrideMinRun || L == 1)) {
    VRK_strideOdometer outer(lv + 1, L - 1);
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
  int m = VRK_strideBlockLevels(lv, L, &block);
  if (m == 0) {
    VRK_strideOdometer outer(lv + 1, L - 1);
    for (int64_t i = 0; i < count; i += n0) {
      const double* l = large + i;
      for (int64_t j = 0; j < n0; j++) p[j * s0] += Scaled ? l[j] * factor : l[j];
      p += outer.Step();
    }
    return;
  }
  // Split the block's levels into kept ones (groups: one small entry each)
  // and skipped ones (the members of a group).
  VRK_strideLevel kept[kStrideMaxLevels], keptLarge[kStrideMaxLevels], skipLarge[kStrideMaxLevels];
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
  int64_t targets[kStrideBlock], groupStarts[kStrideBlock], members[kStrideBlock];
  VRK_strideFillOffsets(kept, keptCount, targets);
  VRK_strideFillOffsets(keptLarge, keptCount, groupStarts);
  VRK_strideFillOffsets(skipLarge, skipCount, members);
  int64_t groups = 1, groupSize = 1;
  for (int k = 0; k < keptCount; k++) groups *= kept[k].count;
  for (int k = 0; k < skipCount; k++) groupSize *= skipLarge[k].count;
  VRK_strideOdometer outer(lv + m, L - m);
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
