// Scaling entries that sum to `sum` (> 0) so that they sum to 1: multiplied
// by the reciprocal, except where the sum lies below about 5.6e-309 (a
// subnormal one, as evidence of such a probability or tables with entries
// that small give), whose reciprocal is beyond the largest double and would
// make every entry infinite or NaN: those are divided by the sum, which
// keeps their proportions.
#ifndef TARSK_FOUNDATION_SCALE_BY_SUM_H
#define TARSK_FOUNDATION_SCALE_BY_SUM_H

#include <cmath>

// out[i] = in[i] / sum for i < n, given `reciprocal` = 1 / sum (a caller
// that scales many rows takes their reciprocals together); `out` may be `in`.
inline void VRK_scaleBySum(const double* in, double* out, int n, double sum, double reciprocal) {
  if (std::isinf(reciprocal)) {
    for (int i = 0; i < n; i++) out[i] = in[i] / sum;
    return;
  }
  for (int i = 0; i < n; i++) out[i] = in[i] * reciprocal;
}

// out[i] = in[i] / sum for i < n; `out` may be `in`.
inline void VRK_scaleBySum(const double* in, double* out, int n, double sum) {
  VRK_scaleBySum(in, out, n, sum, 1.0 / sum);
}

inline void VRK_scaleBySum(double* items, int n, double sum) { VRK_scaleBySum(items, items, n, sum); }

#endif
