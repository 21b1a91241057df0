// The kernels of wide_kernels.h four entries at a time, for processors with
// AVX2 (wide_kernels.cpp asks the processor before it calls them).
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

namespace {

constexpr int64_t kWidth = 4;

using Lane = __m256d;
struct Vec {
  Lane m, e;
};
using Index = __m256i;

inline Lane LoadLane(const double* at) { return _mm256_loadu_pd(at); }
// rows[k][j] becomes rows[j][k].
inline void Transpose(Lane* rows) {
  const __m256d t0 = _mm256_unpacklo_pd(rows[0], rows[1]), t1 = _mm256_unpackhi_pd(rows[0], rows[1]);
  const __m256d t2 = _mm256_unpacklo_pd(rows[2], rows[3]), t3 = _mm256_unpackhi_pd(rows[2], rows[3]);
  rows[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  rows[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
  rows[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
  rows[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

inline Vec Load(ConstColumns c, int64_t j) { return Vec{_mm256_loadu_pd(c.m + j), _mm256_loadu_pd(c.e + j)}; }
inline void Store(Columns c, int64_t j, const Vec& v) {
  _mm256_storeu_pd(c.m + j, v.m);
  _mm256_storeu_pd(c.e + j, v.e);
}
inline Vec Broadcast(const Scaled& x) { return Vec{_mm256_set1_pd(x.m), _mm256_set1_pd(x.e)}; }
inline Index LoadIndex(const int64_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
inline Index StepIndex(Index at, int64_t step) { return _mm256_add_epi64(at, _mm256_set1_epi64x(step)); }
inline Vec GatherAt(ConstColumns c, Index at) {
  return Vec{_mm256_i64gather_pd(c.m, at, 8), _mm256_i64gather_pd(c.e, at, 8)};
}
inline Vec Gather(ConstColumns c, const int64_t* offsets) { return GatherAt(c, LoadIndex(offsets)); }

// Settled of wide_entry.h. A comparison's mask and-ed with 1 is the 0 or 1
// that the scalar form adds to an exponent.
inline Vec SettledV(__m256d m, __m256d e) {
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d high = _mm256_cmp_pd(m, _mm256_set1_pd(kHigh), _CMP_GE_OQ);
  const __m256d low = _mm256_cmp_pd(m, _mm256_set1_pd(kLow), _CMP_LT_OQ);
  __m256d factor = _mm256_blendv_pd(one, _mm256_set1_pd(kStepDown), high);
  factor = _mm256_blendv_pd(factor, _mm256_set1_pd(kStepUp), low);
  e = _mm256_sub_pd(_mm256_add_pd(e, _mm256_and_pd(high, one)), _mm256_and_pd(low, one));
  return Vec{_mm256_mul_pd(m, factor), _mm256_max_pd(e, _mm256_set1_pd(kZeroStep))};
}

inline Vec TimesV(const Vec& a, const Vec& b) { return SettledV(_mm256_mul_pd(a.m, b.m), _mm256_add_pd(a.e, b.e)); }

// A zero divisor is made 1 before the division (so that no lane divides by
// zero, which would raise the processor's flags) and its quotient 0.
inline Vec OverV(const Vec& a, const Vec& b) {
  const __m256d zero = _mm256_cmp_pd(b.m, _mm256_setzero_pd(), _CMP_EQ_OQ);
  const __m256d divisor = _mm256_blendv_pd(b.m, _mm256_set1_pd(1.0), zero);
  const Vec q = SettledV(_mm256_div_pd(a.m, divisor), _mm256_sub_pd(a.e, b.e));
  return Vec{_mm256_blendv_pd(q.m, _mm256_setzero_pd(), zero),
             _mm256_blendv_pd(q.e, _mm256_set1_pd(kZeroStep), zero)};
}

// AlignFactor of wide_entry.h.
inline __m256d Align(__m256d steps) {
  const __m256d whole = _mm256_and_pd(_mm256_cmp_pd(steps, _mm256_setzero_pd(), _CMP_EQ_OQ), _mm256_set1_pd(1.0));
  const __m256d one = _mm256_and_pd(_mm256_cmp_pd(steps, _mm256_set1_pd(1.0), _CMP_EQ_OQ), _mm256_set1_pd(kStepDown));
  return _mm256_or_pd(whole, one);
}

inline Vec AddV(const Vec& s, const Vec& x) {
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d e = _mm256_max_pd(s.e, x.e);
  __m256d m = _mm256_add_pd(_mm256_mul_pd(s.m, Align(_mm256_sub_pd(e, s.e))),
                            _mm256_mul_pd(x.m, Align(_mm256_sub_pd(e, x.e))));
  const __m256d high = _mm256_cmp_pd(m, _mm256_set1_pd(kHigh), _CMP_GE_OQ);
  m = _mm256_mul_pd(m, _mm256_blendv_pd(one, _mm256_set1_pd(kStepDown), high));
  return Vec{m, _mm256_add_pd(e, _mm256_and_pd(high, one))};
}

inline Lane ZeroLane() { return _mm256_setzero_pd(); }
inline Lane ZeroStepLane() { return _mm256_set1_pd(kZeroStep); }
inline Lane MaxLane(Lane a, Lane b) { return _mm256_max_pd(a, b); }
// sum + m x AlignFactor(top - e).
inline Lane AddAligned(Lane sum, Lane m, Lane e, Lane top) {
  return _mm256_add_pd(sum, _mm256_mul_pd(m, Align(_mm256_sub_pd(top, e))));
}
inline Vec FoldedSumV(Lane m, Lane e) {
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d high = _mm256_cmp_pd(m, _mm256_set1_pd(kHigh), _CMP_GE_OQ);
  return Vec{_mm256_mul_pd(m, _mm256_blendv_pd(one, _mm256_set1_pd(kStepDown), high)),
             _mm256_add_pd(e, _mm256_and_pd(high, one))};
}

}  // namespace

#include "inference/wide_kernels_vector.inc"

void AddAll(Scaled& s, ConstColumns x, int64_t n) {
  Scaled partial[4];
  Vec sums = Broadcast(Scaled());
  int64_t j = 0;
  for (; j + 4 <= n; j += 4) sums = AddV(sums, Load(x, j));
  double m[4], e[4];
  _mm256_storeu_pd(m, sums.m);
  _mm256_storeu_pd(e, sums.e);
  for (int k = 0; k < 4; k++) partial[k] = Scaled{m[k], e[k]};
  one::AddToPartials(partial, x, j, n);
  one::AddPartials(s, partial);
}

}  // namespace avx2
}  // namespace vrk_wide

#pragma GCC pop_options

#endif
