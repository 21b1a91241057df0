#include "inference/wide_sum.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "inference/stride_walk.h"
#include "inference/wide_kernels.h"

namespace vrk_wide {

namespace {

// A fold adds stretches of at least this many entries where its level
// allows (a level of c repeats of f entries is read as c / r repeats of
// r f), so that each addition covers whole vectors.
constexpr int64_t kFoldWidth = 8;

// Up to kStrideMaxLevels levels, each of which may be split once.
constexpr int kMaxLevels = 2 * kStrideMaxLevels;

struct Levels {
  VRK_strideLevel at[kMaxLevels];
  int count = 0;
  void Remove(int k) {
    for (int q = k + 1; q < count; q++) at[q - 1] = at[q];
    count--;
  }
  // Level k of c repeats becomes r repeats (level k) of c / r (level k + 1).
  void Split(int k, int64_t r) {
    if (count >= kMaxLevels) throw std::logic_error("A sum's levels cannot be split further");
    for (int q = count; q > k + 1; q--) at[q] = at[q - 1];
    at[k + 1] = VRK_strideLevel{at[k].count / r, at[k].stride};
    at[k].count = r;
    count++;
  }
  int64_t Entries(int from, int to) const {
    int64_t n = 1;
    for (int q = from; q < to; q++) n *= at[q].count;
    return n;
  }
};

// The least r > 1 dividing c with r f at least kFoldWidth, or 0 for none
// below c.
int64_t WidthSplit(int64_t f, int64_t c) {
  for (int64_t r = 2; r < c; r++)
    if (c % r == 0 && r * f >= kFoldWidth) return r;
  return 0;
}

}  // namespace

void SumByMap(ConstColumns large, const VRK_strideMap& map, Columns small, Columns roomA, Columns roomB) {
  Levels levels;
  for (int k = 0; k < map.GetLevelCount(); k++) levels.at[levels.count++] = map.GetLevels()[k];
  ConstColumns current = large;
  Columns out = roomA, spare = roomB;
  for (;;) {
    int k = levels.count - 1;
    while (k >= 0 && levels.at[k].stride != 0) k--;
    if (k < 0) break;
    const int64_t f = levels.Entries(0, k), c = levels.at[k].count;
    if (f < kFoldWidth) {
      const int64_t r = WidthSplit(f, c);
      if (r > 0) {
        // The outer part (c / r repeats of r f) is folded first.
        levels.Split(k, r);
        continue;
      }
    }
    const int64_t groups = levels.Entries(k + 1, levels.count);
    FoldRepeats(current, f, c, groups, out);
    levels.Remove(k);
    current = out;
    std::swap(out, spare);
  }
  // Every level left moves the small position: each entry left has a small
  // entry of its own.
  int sizes[kMaxLevels];
  int64_t strides[kMaxLevels];
  for (int q = 0; q < levels.count; q++) {
    sizes[q] = static_cast<int>(levels.at[q].count);
    strides[q] = levels.at[q].stride;
  }
  VRK_strideMap rest;
  rest.Build(sizes, strides, levels.count, map.GetStart());
  VRK_walkPieces(
      rest, rest.GetLargeCount(),
      [&](int64_t i, int64_t n, int64_t p, int64_t s) {
        if (s == 1) {
          AddEach(small + p, current + i, n);
          return;
        }
        for (int64_t j = 0; j < n; j++) {
          Scaled sum = small.Get(p + j * s);
          Add(sum, current.Get(i + j));
          small.Set(p + j * s, sum);
        }
      },
      [&](int64_t i, int64_t n, int64_t p, const int64_t* offsets) {
        for (int64_t j = 0; j < n; j++) {
          Scaled sum = small.Get(p + offsets[j]);
          Add(sum, current.Get(i + j));
          small.Set(p + offsets[j], sum);
        }
      });
}

}  // namespace vrk_wide
