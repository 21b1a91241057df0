// The kernels of wide_kernels.h eight entries at a time, for processors
// with AVX-512F (wide_kernels.cpp asks the processor before it calls them):
// wide_kernels_avx512.inc compiled for that instruction set.
#include "inference/wide_kernels_one.h"
#include "inference/wide_kernels_simd.h"

#ifdef TARSK_WIDE_VECTORS

#include <immintrin.h>

// Everything below, and only that, may use AVX-512F: the headers above are
// compiled for every processor.
#pragma GCC push_options
#pragma GCC target("avx512f")

namespace vrk_wide {
namespace avx512 {
#include "inference/wide_kernels_avx512.inc"
}  // namespace avx512
}  // namespace vrk_wide

#pragma GCC pop_options

#endif
