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

using Lane = __m512d;
struct Vec {
  Lane m, e;
};
using Index = __m512i;

inline Lane LoadLane(const double* at) { return _mm512_loadu_pd(at); }
// rows[k][j] becomes rows[j][k]: pairs of rows interleaved, then their
// 128-bit quarters gathered twice.
inline void Transpose(Lane* rows) {
  __m512d t[8], u[8];
  for (int k = 0; k < 8; k += 2) {
    t[k] = _mm512_unpacklo_pd(rows[k], rows[k + 1]);
    t[k + 1] = _mm512_unpackhi_pd(rows[k], rows[k + 1]);
  }
  // u[0..3]: rows 0-3, columns (0, 4), (2, 6), (1, 5), (3, 7); u[4..7] the same of rows 4-7.
  for (int h = 0; h < 8; h += 4) {
    u[h] = _mm512_shuffle_f64x2(t[h], t[h + 2], _MM_SHUFFLE(2, 0, 2, 0));
    u[h + 1] = _mm512_shuffle_f64x2(t[h], t[h + 2], _MM_SHUFFLE(3, 1, 3, 1));
    u[h + 2] = _mm512_shuffle_f64x2(t[h + 1], t[h + 3], _MM_SHUFFLE(2, 0, 2, 0));
    u[h + 3] = _mm512_shuffle_f64x2(t[h + 1], t[h + 3], _MM_SHUFFLE(3, 1, 3, 1));
  }
  rows[0] = _mm512_shuffle_f64x2(u[0], u[4], _MM_SHUFFLE(2, 0, 2, 0));
  rows[4] = _mm512_shuffle_f64x2(u[0], u[4], _MM_SHUFFLE(3, 1, 3, 1));
  rows[2] = _mm512_shuffle_f64x2(u[1], u[5], _MM_SHUFFLE(2, 0, 2, 0));
  rows[6] = _mm512_shuffle_f64x2(u[1], u[5], _MM_SHUFFLE(3, 1, 3, 1));
  rows[1] = _mm512_shuffle_f64x2(u[2], u[6], _MM_SHUFFLE(2, 0, 2, 0));
  rows[5] = _mm512_shuffle_f64x2(u[2], u[6], _MM_SHUFFLE(3, 1, 3, 1));
  rows[3] = _mm512_shuffle_f64x2(u[3], u[7], _MM_SHUFFLE(2, 0, 2, 0));
  rows[7] = _mm512_shuffle_f64x2(u[3], u[7], _MM_SHUFFLE(3, 1, 3, 1));
}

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

// Settled of wide_entry.h.
inline Vec SettledV(__m512d m, __m512d e) {
  const __m512d one = _mm512_set1_pd(1.0);
  const __mmask8 high = _mm512_cmp_pd_mask(m, _mm512_set1_pd(kHigh), _CMP_GE_OQ);
  const __mmask8 low = _mm512_cmp_pd_mask(m, _mm512_set1_pd(kLow), _CMP_LT_OQ);
  m = _mm512_mask_mul_pd(m, high, m, _mm512_set1_pd(kStepDown));
  m = _mm512_mask_mul_pd(m, low, m, _mm512_set1_pd(kStepUp));
  e = _mm512_mask_add_pd(e, high, e, one);
  e = _mm512_mask_sub_pd(e, low, e, one);
  return Vec{m, _mm512_max_pd(e, _mm512_set1_pd(kZeroStep))};
}

inline Vec TimesV(const Vec& a, const Vec& b) { return SettledV(_mm512_mul_pd(a.m, b.m), _mm512_add_pd(a.e, b.e)); }

// Lanes of a zero divisor are not divided (a masked division raises no
// flag for them) and read 0.
inline Vec OverV(const Vec& a, const Vec& b) {
  const __mmask8 divides = _mm512_cmp_pd_mask(b.m, _mm512_setzero_pd(), _CMP_NEQ_OQ);
  const Vec q = SettledV(_mm512_maskz_div_pd(divides, a.m, b.m), _mm512_sub_pd(a.e, b.e));
  return Vec{_mm512_maskz_mov_pd(divides, q.m), _mm512_mask_mov_pd(_mm512_set1_pd(kZeroStep), divides, q.e)};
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

inline Lane ZeroLane() { return _mm512_setzero_pd(); }
inline Lane ZeroStepLane() { return _mm512_set1_pd(kZeroStep); }
inline Lane MaxLane(Lane a, Lane b) { return _mm512_max_pd(a, b); }
// sum + m x AlignFactor(top - e).
inline Lane AddAligned(Lane sum, Lane m, Lane e, Lane top) {
  return _mm512_add_pd(sum, Aligned(m, _mm512_sub_pd(top, e)));
}
inline Vec FoldedSumV(Lane m, Lane e) {
  const __mmask8 high = _mm512_cmp_pd_mask(m, _mm512_set1_pd(kHigh), _CMP_GE_OQ);
  return Vec{_mm512_mask_mul_pd(m, high, m, _mm512_set1_pd(kStepDown)),
             _mm512_mask_add_pd(e, high, e, _mm512_set1_pd(1.0))};
}

}  // namespace

#include "inference/wide_kernels_vector.inc"

}  // namespace avx512
}  // namespace vrk_wide

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif
