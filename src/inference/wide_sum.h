// Sums of an extended-range table onto a smaller one (a message, a
// separator's marginal, a node's posterior), as a VRK_strideMap describes.
//
// Entry by entry, such a sum scatters every large entry to its small one:
// each addition waits on the last one into the same entry, and none can be
// made four at a time. Here the levels of the large table that the small
// one lacks are folded out one by one, outermost first, each fold adding
// its level's repeats of a contiguous stretch into one (four entries at a
// time, wide_kernels.h); what is left meets each small entry once.
#ifndef TARSK_INFERENCE_WIDE_SUM_H
#define TARSK_INFERENCE_WIDE_SUM_H

#include "inference/stride_map.h"
#include "inference/wide_entry.h"

namespace vrk_wide {

// small[p] = small[p] + the sum of the entries of `large` (the map's large
// count of them) that the map takes to p. `roomA` and `roomB` hold the
// folds: each has room for half the large entries (a fold at least halves
// them).
void SumByMap(ConstColumns large, const VRK_strideMap& map, Columns small, Columns roomA, Columns roomB);

}  // namespace vrk_wide

#endif
