#include "inference/changed_rows.h"

#include <algorithm>
#include <cmath>

double VRK_rowTestMargin(double rows) { return std::log(100 * std::max(rows, 1.0)); }

double VRK_logFitsBound(double m, int outcomes) {
  double k = outcomes;
  if (outcomes < 2) return 0;
  double sequences = m * std::log(k);
  double counts = std::lgamma(m + k) - std::lgamma(m + 1) - std::lgamma(k);
  // ((k - 1) / 2) ln(m / 2) + ln(Gamma(1/2) / Gamma(k / 2)) + sqrt(2) k
  // Gamma(k / 2) / (3 Gamma(k / 2 - 1/2) sqrt(m)): the sum's expansion to
  // its second term (Szpankowski), just above the exact sum wherever it is
  // the least of the three.
  double expansion = (k - 1) / 2 * std::log(m / 2) + std::lgamma(0.5) - std::lgamma(k / 2) +
                     std::sqrt(2.0) * k * std::exp(std::lgamma(k / 2) - std::lgamma(k / 2 - 0.5)) /
                         (3 * std::sqrt(m));
  return std::min(sequences, std::min(counts, expansion));
}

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
  return m * divergence > VRK_logFitsBound(m, support) + margin;
}
