/*
 * Turns the layouts of a large and a small table into the merged levels that a walk steps through.
 * BuildSubset works out one small-table stride per large dimension and hands them to Build, which
 * replaces whatever the map held before.
 */
#include "inference/stride_map.h"

void VRK_strideMap::Build(const int* sizes, const int64_t* smallStrides, int count,
                          int64_t start) {
  levels_.Flush();
  start_ = start;
  for (int k = 0; k < count; k++) {
    int64_t n = sizes[k], s = smallStrides[k];
    if (n == 1) continue;
    int last = levels_.GetSize() - 1;
    // A dimension that continues the previous level's walk (both skipped, or
    // the next block of a kept run) extends that level instead of adding one.
    if (last >= 0 && levels_[last].stride * levels_[last].count == s) {
      // Sizes 2 and 3 with strides 1 and 2: 1 * 2 equals the second stride, so one level of count
      // 6 and stride 1 remains.
      levels_[last].count *= n;
      continue;
    }
    levels_.Add(VRK_strideLevel{n, s});
  }
}

void VRK_strideMap::BuildSubset(const int* nodes, int count, const int* subset, int subsetCount,
                                const int* outcomes) {
  int sizes[64];
  int64_t strides[64];
  int64_t subsetStrides[64];
  int64_t step = 1;
  for (int j = 0; j < subsetCount; j++) {
    subsetStrides[j] = step;
    step *= outcomes[subset[j]];
  }
  for (int k = 0; k < count; k++) {
    sizes[k] = outcomes[nodes[k]];
    strides[k] = 0;
    for (int j = 0; j < subsetCount; j++)
      if (subset[j] == nodes[k]) {
        strides[k] = subsetStrides[j];
        break;
      }
  }
  Build(sizes, strides, count, 0);
}

int64_t VRK_strideMap::GetLargeCount() const {
  // A map without levels still stands for one large entry, so the product starts at 1.
  int64_t n = 1;
  for (int k = 0; k < levels_.GetSize(); k++) n *= levels_[k].count;
  return n;
}
