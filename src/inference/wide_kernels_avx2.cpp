// The kernels of wide_kernels.h four entries at a time, for processors with
// AVX2 (wide_kernels.cpp asks the processor before it calls them):
// wide_kernels_avx2.inc compiled for that instruction set.
#include "inference/wide_kernels_one.h"
#include "inference/wide_kernels_simd.h"

#ifdef TARSK_WIDE_VECTORS

#include <immintrin.h>

// Everything below, and only that, may use AVX2: the headers above are
// compiled for every processor.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace vrk_wide {
namespace avx2 {
#include "inference/wide_kernels_avx2.inc"
}  // namespace avx2
}  // namespace vrk_wide

#pragma GCC pop_options

#endif
