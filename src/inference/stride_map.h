// VRK_strideMap: how a position in a small table moves while a large table
// is walked entry by entry, so that messages, marginals and family tables are
// combined in one linear pass over the large table with no per-entry index
// arithmetic.
//
// The large table's dimensions (first fastest) are grouped into levels: a
// level is a run of `count` steps during which the small position advances
// by `stride` per step (stride 0: a dimension the small table does not have).
// Adjacent dimensions that continue each other's stride are merged into one
// level and dimensions of size 1 vanish, so runs are as long as the two
// layouts allow.
#ifndef TARSK_INFERENCE_STRIDE_MAP_H
#define TARSK_INFERENCE_STRIDE_MAP_H

#include <cstdint>

#include "foundation/small_array.h"

struct VRK_strideLevel {
  int64_t count;
  int64_t stride;
};

class VRK_strideMap {
 public:
  // Large dimension k has size sizes[k] (k = 0 fastest) and moves the small
  // position by smallStrides[k]; `start` is the small position of the first
  // large entry.
  void Build(const int* sizes, const int64_t* smallStrides, int count, int64_t start);
  // The map of a table over `nodes` (first fastest, sizes from `outcomes`
  // indexed by node) onto its marginal over `subset` (any order, first
  // fastest). Every subset node must occur in `nodes`.
  void BuildSubset(const int* nodes, int count, const int* subset, int subsetCount,
                   const int* outcomes);
  void Clear() {
    levels_.Flush();
    start_ = 0;
  }

  int GetLevelCount() const { return levels_.GetSize(); }
  const VRK_strideLevel* GetLevels() const { return levels_.Items(); }
  int64_t GetStart() const { return start_; }
  // Number of large entries the map walks.
  int64_t GetLargeCount() const;

 private:
  VRK_smallArray<VRK_strideLevel, 4> levels_;
  int64_t start_ = 0;
};

// The kernels walk all `count` entries of the large table once; p is the
// small position the map gives for large entry i.
// large[i] = small[p]
void VRK_strideCopy(double* large, int64_t count, const double* small, const VRK_strideMap& map);
// large[i] *= small[p]
void VRK_strideMultiply(double* large, int64_t count, const double* small,
                        const VRK_strideMap& map);
// small[p] += large[i]
void VRK_strideSum(const double* large, int64_t count, double* small, const VRK_strideMap& map);
// small[p] += large[i] * factor
void VRK_strideAddScaled(const double* large, int64_t count, double* small,
                         const VRK_strideMap& map, double factor);

#endif
