#include "support/wide_kernels_emulated.h"

#include <cstring>

#include "inference/wide_kernels_one.h"

// The intrinsics under their own names, each one lane at a time: the
// engine's vector forms compile here unchanged for a processor that may
// have neither instruction set. Built with -ffp-contract=off, as the
// engine's kernels are, so that no product and sum of a lane is fused.
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx2.h>
#include <simde/x86/avx512.h>

namespace vrk_wide {

namespace emulated_avx2 {
#include "inference/wide_kernels_avx2.inc"
}  // namespace emulated_avx2

namespace emulated_avx512 {
#ifndef _mm512_mask_i64gather_pd
// Not in every version of the emulation: each lane of the mask read from
// its address, the others kept from `src`.
inline simde__m512d _mm512_mask_i64gather_pd(simde__m512d src, simde__mmask8 mask, simde__m512i index,
                                             const void* base, int scale) {
  int64_t at[8];
  double lanes[8];
  simde_mm512_storeu_si512(at, index);
  simde_mm512_storeu_pd(lanes, src);
  for (int k = 0; k < 8; k++)
    if (mask & (1u << k)) std::memcpy(&lanes[k], static_cast<const char*>(base) + at[k] * scale, sizeof(double));
  return simde_mm512_loadu_pd(lanes);
}
#endif
#include "inference/wide_kernels_avx512.inc"
}  // namespace emulated_avx512

}  // namespace vrk_wide
