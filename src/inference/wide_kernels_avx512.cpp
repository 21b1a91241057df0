// The kernels of wide_kernels.h eight entries at a time, for processors
// with AVX-512F (wide_kernels.cpp asks the processor before it calls them).
// Masks take the place of the AVX2 form's blends: a masked product or sum
// leaves the entries outside its mask as they were, so that each entry
// still meets exactly the operations of the scalar form.
#include "inference/wide_kernels_one.h"
#include "inference/wide_kernels_simd.h"

#ifdef TARSK_WIDE_VECTORS

#include <immintrin.h>

// Everything below, and only that, may use AVX-512F: the headers above are
// compiled for every processor.
#pragma GCC push_options
#pragma GCC target("avx512f")
// GCC 12's own AVX-512 intrinsics start their results from an undefined
// register, which its uninitialised-use warning reports in every caller.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace vrk_wide {
namespace avx512 {

namespace {

constexpr int64_t kWidth = 8;

struct Vec {
  __m512d m, e;
};
using Index = __m512i;

inline Vec Load(ConstColumns c, int64_t j) { return Vec{_mm512_loadu_pd(c.m + j), _mm512_loadu_pd(c.e + j)}; }
inline void Store(Columns c, int64_t j, const Vec& v) {
  _mm512_storeu_pd(c.m + j, v.m);
  _mm512_storeu_pd(c.e + j, v.e);
}
inline Vec Broadcast(const Scaled& x) { return Vec{_mm512_set1_pd(x.m), _mm512_set1_pd(x.e)}; }
inline Index LoadIndex(const int64_t* at) { return _mm512_loadu_si512(at); }
inline Index StepIndex(Index at, int64_t step) { return _mm512_add_epi64(at, _mm512_set1_epi64(step)); }
inline Vec GatherAt(ConstColumns c, Index at) {
  return Vec{_mm512_i64gather_pd(at, c.m, 8), _mm512_i64gather_pd(at, c.e, 8)};
}
inline Vec Gather(ConstColumns c, const int64_t* offsets) { return GatherAt(c, LoadIndex(offsets)); }

inline Vec TimesV(const Vec& a, const Vec& b) {
  const __m512d one = _mm512_set1_pd(1.0);
  __m512d m = _mm512_mul_pd(a.m, b.m);
  const __mmask8 high = _mm512_cmp_pd_mask(m, _mm512_set1_pd(kHigh), _CMP_GE_OQ);
  const __mmask8 low = _mm512_cmp_pd_mask(m, _mm512_set1_pd(kLow), _CMP_LT_OQ);
  m = _mm512_mask_mul_pd(m, high, m, _mm512_set1_pd(kStepDown));
  m = _mm512_mask_mul_pd(m, low, m, _mm512_set1_pd(kStepUp));
  __m512d e = _mm512_add_pd(a.e, b.e);
  e = _mm512_mask_add_pd(e, high, e, one);
  e = _mm512_mask_sub_pd(e, low, e, one);
  return Vec{m, _mm512_max_pd(e, _mm512_set1_pd(kZeroStep))};
}

// m x AlignFactor(steps): m whole, m a step down, or 0.
inline __m512d Aligned(__m512d m, __m512d steps) {
  const __mmask8 whole = _mm512_cmp_pd_mask(steps, _mm512_setzero_pd(), _CMP_EQ_OQ);
  const __mmask8 oneStep = _mm512_cmp_pd_mask(steps, _mm512_set1_pd(1.0), _CMP_EQ_OQ);
  const __m512d down = _mm512_maskz_mul_pd(oneStep, m, _mm512_set1_pd(kStepDown));
  return _mm512_mask_mov_pd(down, whole, m);
}

inline Vec AddV(const Vec& s, const Vec& x) {
  const __m512d e = _mm512_max_pd(s.e, x.e);
  __m512d m = _mm512_add_pd(Aligned(s.m, _mm512_sub_pd(e, s.e)), Aligned(x.m, _mm512_sub_pd(e, x.e)));
  const __mmask8 high = _mm512_cmp_pd_mask(m, _mm512_set1_pd(kHigh), _CMP_GE_OQ);
  m = _mm512_mask_mul_pd(m, high, m, _mm512_set1_pd(kStepDown));
  return Vec{m, _mm512_mask_add_pd(e, high, e, _mm512_set1_pd(1.0))};
}

}  // namespace

#include "inference/wide_kernels_vector.inc"

}  // namespace avx512
}  // namespace vrk_wide

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif
