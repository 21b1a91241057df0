// The vector forms of the extended-range kernels (wide_kernels_avx2.inc,
// wide_kernels_avx512.inc) compiled for any x86-64 processor, their
// instructions emulated one lane at a time (SIMDe): the tests run both
// forms against the one-by-one form whatever the machine has, where the
// engine itself runs only what the processor can.
#ifndef TARSK_TEST_SUPPORT_WIDE_KERNELS_EMULATED_H
#define TARSK_TEST_SUPPORT_WIDE_KERNELS_EMULATED_H

#include "inference/wide_kernels_simd.h"

namespace vrk_wide {

namespace emulated_avx2 {
TARSK_WIDE_VECTOR_KERNELS
void AddAll(Scaled& s, ConstColumns x, int64_t n);
}  // namespace emulated_avx2

namespace emulated_avx512 {
TARSK_WIDE_VECTOR_KERNELS
}  // namespace emulated_avx512

}  // namespace vrk_wide

#endif
