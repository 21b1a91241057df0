#include "inference/changed_rows.h"

#include <algorithm>
#include <cmath>

double VRK_rowTestMargin(double rows) { return std::log(100 * std::max(rows, 1.0)); }

bool VRK_evidenceChangedRow(const double* sums, const double* squares, const double* own, int n,
                            double margin) {
  double s1 = 0, s2 = 0;
  int support = 0;
  for (int k = 0; k < n; k++) {
    s1 += sums[k];
    s2 += squares[k];
    if (own[k] > 0) support++;
  }
  if (!(s1 > 0) || !(s2 > 0)) return false;
  double m = s1 / s2 * s1;
  // KL(c || p) <= ln(1 + chi^2(c || p)) <= chi^2(c || p): most rows are
  // settled without a logarithm.
  double chi = 0;
  for (int k = 0; k < n; k++) {
    // A sample of an outcome the own row forbids weighs 0 and is never
    // summed; should one be, the row is plainly not the own row.
    if (!(own[k] > 0)) {
      if (sums[k] > 0) return true;
      continue;
    }
    double d = sums[k] / s1 - own[k];
    chi += d * d / own[k];
  }
  // A row that allows one outcome has nothing to learn.
  if (support < 2 || !(m * chi > margin)) return false;
  double divergence = 0;
  for (int k = 0; k < n; k++) {
    if (!(sums[k] > 0)) continue;
    double c = sums[k] / s1;
    divergence += c * std::log(c / own[k]);
  }
  double k = support;
  double fits = std::min(m * std::log(k), std::lgamma(m + k) - std::lgamma(m + 1) - std::lgamma(k));
  return m * divergence > fits + margin;
}
