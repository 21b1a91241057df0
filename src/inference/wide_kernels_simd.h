// The vector forms of the kernels of wide_kernels.h, one set for each
// processor feature they need; wide_kernels.cpp picks one. Each computes
// every entry as the reference one by one (wide_kernels_one.h) does. The
// forms' code lies in wide_kernels_avx2.inc and wide_kernels_avx512.inc,
// which the tests also compile under an emulation of the instructions
// (TARSK_WIDE_VECTOR_KERNELS declares a form's kernels in its namespace).
#ifndef TARSK_INFERENCE_WIDE_KERNELS_SIMD_H
#define TARSK_INFERENCE_WIDE_KERNELS_SIMD_H

#include <cstdint>

#include "inference/wide_entry.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TARSK_WIDE_VECTORS 1
#endif

namespace vrk_wide {

#define TARSK_WIDE_VECTOR_KERNELS                                                                    \
  void TimesEach(Columns a, ConstColumns b, int64_t n);                                              \
  void TimesRepeated(Columns a, ConstColumns b, int64_t width, int64_t repeats);                     \
  void TimesOne(Columns a, const Scaled& b, int64_t n);                                              \
  void TimesGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n);                  \
  void OverEach(Columns a, ConstColumns b, int64_t n);                                               \
  void CopyEach(Columns a, ConstColumns b, int64_t n);                                               \
  void CopyGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n);                   \
  void AddEach(Columns s, ConstColumns x, int64_t n);                                                \
  void FoldRepeats(ConstColumns in, int64_t f, int64_t c, int64_t groups, Columns out);

// Four entries at a time (AVX2).
namespace avx2 {
TARSK_WIDE_VECTOR_KERNELS
// Partial sums by j mod 4 are four lanes of one register.
void AddAll(Scaled& s, ConstColumns x, int64_t n);
}  // namespace avx2

// Eight entries at a time (AVX-512F).
namespace avx512 {
TARSK_WIDE_VECTOR_KERNELS
}  // namespace avx512

}  // namespace vrk_wide

#endif
