// Products of an extended-range table with a smaller one (a message, a
// node's own table), and copies of the smaller one into it, as a
// VRK_strideMap describes.
//
// Entry by entry, such a product gathers every small entry it needs, a
// vector at a time at best. Where the large table repeats a stretch of the
// small one (a level the small table lacks, above a few levels), the
// stretch is gathered once and each repeat multiplied by it as contiguous
// entries (wide_kernels.h).
#ifndef TARSK_INFERENCE_WIDE_PRODUCT_H
#define TARSK_INFERENCE_WIDE_PRODUCT_H

#include "inference/stride_map.h"
#include "inference/wide_entry.h"

namespace vrk_wide {

// large[i] = large[i] x small[p] for every entry i the map walks, p being
// the small position it gives i. `pattern` holds the gathered stretches
// between calls.
void TimesByMap(Columns large, const VRK_strideMap& map, ConstColumns small, ColumnTable& pattern);

// large[i] = small[p] likewise.
void CopyByMap(Columns large, const VRK_strideMap& map, ConstColumns small);

}  // namespace vrk_wide

#endif
