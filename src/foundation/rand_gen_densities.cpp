// Samplers of truncated normals, tabulated densities, metalogs and
// discretizations. Their draw orders are part of the reproducibility contract
// described in rand_gen.h.
#include <cmath>
#include <limits>

#include "foundation/discretized_stats.h"
#include "foundation/metalog.h"
#include "foundation/rand_gen.h"

namespace {

double NaN() { return std::numeric_limits<double>::quiet_NaN(); }

// Standard normal density.
double Phi(double t) { return 0.3989422804014327 * std::exp(-t * t / 2); }

}  // namespace

double VRK_randGen::TruncNormal(double mu, double sigma, double lo, double hi) {
  // A NaN anywhere or a spread that is not positive would leave the
  // rejection loops below without an acceptable candidate for ever.
  if (!(std::isfinite(sigma) && sigma > 0) || !std::isfinite(mu) || std::isnan(lo) ||
      std::isnan(hi))
    return NaN();
  bool loFinite = std::isfinite(lo);
  bool hiFinite = std::isfinite(hi);
  if (!loFinite && !hiFinite) return lo < hi ? Normal(mu, sigma) : NaN();
  double alpha = (lo - mu) / sigma;
  double beta = (hi - mu) / sigma;
  if (!loFinite) {
    if (lo > 0) return NaN();  // [+infinity, hi] is empty
    // Upper tail mirrored onto a lower bound.
    if (beta == -std::numeric_limits<double>::infinity()) return hi;
    return mu - sigma * TruncNormalAbove(-beta);
  }
  if (!hiFinite) {
    if (hi < 0) return NaN();  // [lo, -infinity] is empty
    return TruncNormalLower(mu, sigma, lo);
  }
  if (!(hi > lo)) return NaN();
  // Bounds so far out in units of sigma that a quotient overflows: all the
  // mass sits at the bound nearer to the mean.
  if (alpha == std::numeric_limits<double>::infinity()) return lo;
  if (beta == -std::numeric_limits<double>::infinity()) return hi;
  if (!(beta > alpha)) return NaN();
  return mu + sigma * TruncNormalBetween(alpha, beta);
}

double VRK_randGen::TruncNormalLower(double mu, double sigma, double lo) {
  if (!(std::isfinite(sigma) && sigma > 0) || !std::isfinite(mu) || std::isnan(lo)) return NaN();
  double alpha = (lo - mu) / sigma;
  // A bound so many spreads above the mean that the quotient overflows holds
  // all of the remaining mass.
  if (alpha == std::numeric_limits<double>::infinity()) return lo;
  return mu + sigma * TruncNormalAbove(alpha);
}

// Standard normal restricted to [alpha, +infinity): plain rejection while
// alpha is small, else exponential proposals shifted to alpha.
double VRK_randGen::TruncNormalAbove(double alpha) {
  if (alpha < 0.45) {
    double n;
    do {
      n = Normal(0, 1);
    } while (!(n >= alpha));
    return n;
  }
  double g, v;
  do {
    g = Exponential(alpha) + alpha;
    v = Uniform(0, 1);
  } while (!(v <= std::exp(-(g - alpha) * (g - alpha) / 2)));
  return g;
}

// Standard normal restricted to [alpha, beta], both finite, alpha < beta.
double VRK_randGen::TruncNormalBetween(double alpha, double beta) {
  if (alpha > 0) return TruncNormalPositive(alpha, beta);
  if (beta < 0) return -TruncNormalPositive(-beta, -alpha);
  if (Phi(alpha) <= 0.15 || Phi(beta) <= 0.15) {
    double n;
    do {
      n = Normal(0, 1);
    } while (!(alpha <= n && n <= beta));
    return n;
  }
  // The interval holds 0, where the density peaks, so phi(0) bounds it on
  // every such interval, also on [alpha, 0].
  double m = Phi(0);
  double r, v;
  do {
    r = Uniform(alpha, beta);
    v = Uniform(0, 1);
  } while (!(Phi(r) >= v * m));
  return r;
}

// Standard normal restricted to [alpha, beta] with 0 < alpha < beta.
double VRK_randGen::TruncNormalPositive(double alpha, double beta) {
  double ratio = Phi(alpha) / Phi(beta);
  // Far out both densities underflow to 0; their quotient is still known.
  if (std::isnan(ratio)) ratio = std::exp((beta * beta - alpha * alpha) / 2);
  if (ratio <= 2.18) {
    double m = Phi(alpha);
    double r, v;
    for (;;) {
      r = Uniform(alpha, beta);
      v = Uniform(0, 1);
      // With phi(alpha) underflowed the same test is made relative to it.
      if (m > 0 ? Phi(r) >= v * m : std::exp((alpha * alpha - r * r) / 2) >= v) return r;
    }
  }
  if (alpha < 0.725) {
    double n;
    do {
      n = std::fabs(Normal(0, 1));
    } while (!(alpha <= n && n <= beta));
    return n;
  }
  double g, v;
  do {
    g = Exponential(alpha) + alpha;
    v = Uniform(0, 1);
  } while (!(g <= beta && v <= std::exp(-(g - alpha) * (g - alpha) / 2)));
  return g;
}

double VRK_randGen::Steps(int n, const double* bounds, const double* heights) {
  if (n < 2) return NaN();
  double area = 0;
  for (int i = 0; i < n - 1; i++) area += (bounds[i + 1] - bounds[i]) * heights[i];
  double t = area * Uniform01();
  int step = 0;
  double cumulative = 0;
  for (; step < n - 2; step++) {
    cumulative += (bounds[step + 1] - bounds[step]) * heights[step];
    if (cumulative >= t) break;
  }
  return Uniform(bounds[step], bounds[step + 1]);
}

double VRK_randGen::CustomPDF(int n, const double* xs, const double* ys) {
  if (n < 2) return NaN();
  // Segment weights are twice the trapezoid areas; they are summed twice in
  // the same order instead of being stored, so the scan matches the total.
  double total = 0;
  for (int i = 0; i < n - 1; i++) total += (xs[i + 1] - xs[i]) * (ys[i] + ys[i + 1]);
  double target = Uniform01() * total;
  int seg = n - 2;
  double cumulative = 0;
  for (int i = 0; i < n - 1; i++) {
    cumulative += (xs[i + 1] - xs[i]) * (ys[i] + ys[i + 1]);
    if (target < cumulative) {
      seg = i;
      break;
    }
  }
  double dx = xs[seg + 1] - xs[seg];
  double dy = ys[seg + 1] - ys[seg];
  double v = Uniform01();
  double base = dy > 0 ? ys[seg] : ys[seg + 1];
  double half = std::fabs(dy) / 2;
  double w = Uniform01();
  if (w < base / (half + base)) return xs[seg] + v * dx;
  if (dy > 0) return xs[seg] + std::sqrt(v) * dx;
  return xs[seg + 1] - std::sqrt(1 - v) * dx;
}

double VRK_randGen::Metalog(int k, const double* coefficients, double lo, double hi) {
  if (k < 2 || lo >= hi) return NaN();
  double m = VRK_metalog::Quantile(k, coefficients, Uniform01());
  bool loFinite = std::isfinite(lo);
  bool hiFinite = std::isfinite(hi);
  if (loFinite && hiFinite) {
    double em = std::exp(m);
    if (std::isinf(em)) return hi;  // the quotient below would be inf/inf
    return (hi * em + lo) / (1 + em);
  }
  if (loFinite) return lo + std::exp(m);
  if (hiFinite) return hi - std::exp(-m);
  return m;
}

double VRK_randGen::SampleInterval(int i, int n, const double* bounds,
                                   const double* probabilities) {
  if (i < 0 || i >= n) return NaN();
  double lo = bounds[i];
  double hi = bounds[i + 1];
  if (std::isfinite(lo) && std::isfinite(hi)) return Uniform(lo, hi);
  double sigma, anchor;
  int direction;
  VRK_tailParams(i, n, bounds, probabilities, &sigma, &anchor, &direction);
  return anchor + direction * std::fabs(Normal(0, sigma));
}
