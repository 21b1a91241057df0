// Scaling entries that sum to `sum` (> 0) so that they sum to 1: multiplied
// by the reciprocal, except where the sum lies below about 5.6e-309 (a
// subnormal one, as evidence of such a probability or tables with entries
// that small give), whose reciprocal is beyond the largest double and would
// make every entry infinite or NaN: those are divided by the sum, which
// keeps their proportions.
#ifndef TARSK_FOUNDATION_SCALE_BY_SUM_H
#define TARSK_FOUNDATION_SCALE_BY_SUM_H

#include <cmath>
#include <limits>

// 1 / sum where that is a finite double; infinity where the sum lies at or
// below 2^-1024 (0, or a subnormal sum), without computing it: the quotient
// would overflow, and the processor's overflow flag, which the exact updates
// watch to learn whether their doubles left the range, would report a
// failure where VRK_scaleBySum only divides instead. Any other sum (NaN and
// negative ones included) gives 1 / sum as computed.
inline double VRK_reciprocalOfSum(double sum) {
  return std::fabs(sum) <= 0x1p-1024 ? std::numeric_limits<double>::infinity() : 1.0 / sum;
}

// out[i] = in[i] / sum for i < n, given `reciprocal` = VRK_reciprocalOfSum
// (sum) (a caller that scales many rows takes their reciprocals together);
// `out` may be `in`.
inline void VRK_scaleBySum(const double* in, double* out, int n, double sum, double reciprocal) {
  if (std::isinf(reciprocal)) {
    for (int i = 0; i < n; i++) out[i] = in[i] / sum;
    return;
  }
  for (int i = 0; i < n; i++) out[i] = in[i] * reciprocal;
}

// out[i] = in[i] / sum for i < n; `out` may be `in`.
inline void VRK_scaleBySum(const double* in, double* out, int n, double sum) {
  VRK_scaleBySum(in, out, n, sum, VRK_reciprocalOfSum(sum));
}

inline void VRK_scaleBySum(double* items, int n, double sum) { VRK_scaleBySum(items, items, n, sum); }

#endif
