/*
 * Computes the mean, the standard deviation and random draws for a quantity known only by interval
 * bounds and probabilities. A finite interval is treated as uniform; for an unbounded one,
 * VRK_tailParams supplies the spread, anchor and direction of a half-normal tail, which the mean,
 * the deviation and the sampler all share. The sampler works these out once in Init, which has to
 * come before Sample.
 */
#include "foundation/discretized_stats.h"

#include <cmath>
#include <limits>

#include "foundation/rand_gen.h"

namespace {

const double kSqrt2OverPi = 0.7978845608028654;
const double kTwoSqrt2OverPi = 1.5957691216057308;

double Probability(const double* probabilities, int i, int n) {
  return probabilities ? probabilities[i] : 1.0 / n;
}

bool Bounded(const double* bounds, int i) {
  return std::isfinite(bounds[i]) && std::isfinite(bounds[i + 1]);
}

}  // namespace

int VRK_findInterval(const double* bounds, int m, double x) {
  if (m < 2) return -3;
  // The negated form also turns away NaN.
  if (!(x >= bounds[0] && x <= bounds[m - 1])) return -2;
  for (int i = 0; i < m - 1; i++) {
    // With bounds 0, 1, 1, 2, the value 1 skips interval 0 and gives 1, the zero-width one, while
    // 1.5 gives 2; the value 2 matches nothing and falls through to m - 2.
    if (bounds[i] < bounds[i + 1]) {
      if (x < bounds[i + 1]) return i;
    } else if (bounds[i] == x && bounds[i + 1] == x) {
      return i;
    }
  }
  return m - 2;
}

void VRK_tailParams(int i, int n, const double* bounds, const double* probabilities, double* sigma,
                    double* anchor, int* direction) {
  if (std::isfinite(bounds[i])) {
    *anchor = bounds[i];
    *direction = 1;
    // Two intervals that are both unbounded have no finite width to match. Making each sigma twice
    // the interval's own probability gives both tails the same density at the shared bound.
    if (n < 2) {
      *sigma = std::numeric_limits<double>::quiet_NaN();
    } else if (n == 2 && !std::isfinite(bounds[0])) {
      *sigma = 2 * Probability(probabilities, 1, n);
    } else {
      // The tail's density at its anchor is p * sqrt(2/pi) / sigma; setting it equal to the
      // neighbour's probability / w gives sigma. With equal probabilities and w = 10, sigma is
      // about 7.98.
      double w = bounds[n - 1] - bounds[n - 2];
      *sigma = w * Probability(probabilities, n - 1, n) * kSqrt2OverPi /
               Probability(probabilities, n - 2, n);
    }
  } else {
    *anchor = bounds[i + 1];
    *direction = -1;
    if (n < 2) {
      *sigma = std::numeric_limits<double>::quiet_NaN();
    } else if (n == 2 && !std::isfinite(bounds[2])) {
      *sigma = 2 * Probability(probabilities, 0, n);
    } else {
      double w = bounds[2] - bounds[1];
      *sigma =
          w * Probability(probabilities, 0, n) * kSqrt2OverPi / Probability(probabilities, 1, n);
    }
  }
}

double VRK_discretizedMean(int n, const double* bounds, const double* probabilities) {
  double mean = 0;
  for (int i = 0; i < n; i++) {
    double p = Probability(probabilities, i, n);
    // Skipped rather than weighted by 0, because a NaN sigma, as from 0 / 0 when the neighbour is
    // empty too, would survive the product.
    if (p == 0) continue;
    if (Bounded(bounds, i)) {
      mean += p * (bounds[i] + bounds[i + 1]) / 2;
    } else {
      double sigma, anchor;
      int direction;
      VRK_tailParams(i, n, bounds, probabilities, &sigma, &anchor, &direction);
      mean += p * (anchor + direction * sigma * kSqrt2OverPi);
    }
  }
  return mean;
}

double VRK_discretizedStdDev(int n, const double* bounds, const double* probabilities) {
  if (n <= 0) return 0;
  double s2 = 0;
  for (int i = 0; i < n; i++) {
    double p = Probability(probabilities, i, n);
    if (p == 0) continue;
    if (Bounded(bounds, i)) {
      double a = bounds[i];
      double b = bounds[i + 1];
      // Second moment of a uniform interval: 3 for [0, 3].
      s2 += p * (a * a + a * b + b * b) / 3;
    } else {
      double sigma, anchor;
      int direction;
      VRK_tailParams(i, n, bounds, probabilities, &sigma, &anchor, &direction);
      // Second moment of the tail, the expansion of (anchor + direction * |z|)^2 with z normal of
      // spread sigma.
      s2 += p * (sigma * sigma + anchor * (anchor + kTwoSqrt2OverPi * direction * sigma));
    }
  }
  double mean = VRK_discretizedMean(n, bounds, probabilities);
  double variance = s2 - mean * mean;
  // A point mass leaves a rounding residue of either sign; a variance cannot
  // be negative.
  if (variance < 0) variance = 0;
  return std::sqrt(variance);
}

VRK_intervalSampler::VRK_intervalSampler()
    : lo(0), hi(0), unbounded(false), sigma(0), direction(1), anchor(0) {}

void VRK_intervalSampler::Init(int i, const double* bounds, int count,
                               const double* probabilities) {
  lo = bounds[i];
  hi = bounds[i + 1];
  unbounded = !(std::isfinite(lo) && std::isfinite(hi));
  sigma = 0;
  direction = 1;
  anchor = 0;
  // count is the number of bounds, whereas VRK_tailParams wants the number of intervals.
  if (unbounded) VRK_tailParams(i, count - 1, bounds, probabilities, &sigma, &anchor, &direction);
}

double VRK_intervalSampler::Sample(VRK_randGen& generator) const {
  if (!unbounded) return generator.Uniform(lo, hi);
  return anchor + direction * std::fabs(generator.Normal(0, sigma));
}
