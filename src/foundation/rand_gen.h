// VRK_randGen: the engine's only source of randomness.
//
// A small JKISS generator (linear congruential + xorshift + multiply-with-carry)
// with samplers for every distribution that sampling, the random functions of
// the equation language and learning draw from. Results must be reproducible
// from a seed across runs and builds, so every sampler below draws a fixed
// sequence of uniforms: changing the order or number of draws of any sampler
// changes every later value a seeded network produces. The draw order of each
// sampler is written next to its declaration; U is one Uniform01 draw.
#ifndef TARSK_FOUNDATION_RAND_GEN_H
#define TARSK_FOUNDATION_RAND_GEN_H

#include <cstdint>

class VRK_randGen {
 public:
  // Seeds with Seed(seed); seed 0 seeds from the clock and the object's address.
  explicit VRK_randGen(int seed = 0);

  // Restarts the sequence of a seed: resets the state, hashes the seed into it,
  // forgets a cached normal deviate and discards 7 draws. Seed 0 mixes the
  // wall clock, the processor clock and this object's address, so that two
  // generators seeded with 0 in one run still differ.
  void Seed(int seed);

  // The next 32-bit value (one draw).
  uint32_t Next32();
  // Draws and discards n values (nothing for n <= 0).
  void Skip(int n);

  // Double in [0, 1) with 53 random bits from two draws; the smallest step is 2^-53.
  double Uniform01();
  // Next32() modulo n (one draw). There is no value in an empty range: n = 0
  // still consumes its draw, so the stream stays aligned, and returns 0.
  uint32_t UniformInt(uint32_t n);
  // A whole number between trunc(a) and trunc(b), both included, as a double
  // (one draw): trunc(a) + Next32() modulo the range width. NaN without a draw
  // when a bound is not finite or the range is empty (trunc(b) < trunc(a)). The
  // full 32-bit width is drawn unreduced; wider ranges reach only their first
  // 2^32 values.
  double UniformIntBetween(double a, double b);
  // a + (b - a) * U.
  double Uniform(double a, double b);

  // Polar method: pairs (u, v) = (2U - 1, 2U - 1) until 0 < u^2 + v^2 < 1;
  // returns mu + u*f*sigma and keeps the standard deviate v*f for the next call,
  // which scales it by its own mu and sigma. NaN without a draw when sigma < 0.
  double Normal(double mu, double sigma);
  // Normal deviate restricted to [lo, hi]; lo may be -infinity, hi +infinity.
  // Rejection from a normal, exponential or uniform proposal depending on where
  // the interval lies. NaN without a draw for an empty interval, a NaN bound or
  // a sigma that is not finite and > 0.
  double TruncNormal(double mu, double sigma, double lo, double hi);
  // Normal deviate restricted to [lo, +infinity).
  double TruncNormalLower(double mu, double sigma, double lo);

  // Gamma(shape, 1) * scale. Shape < 1: two-part rejection (U, U per pass);
  // integer shape 1..6: -ln of the product of `shape` uniforms; otherwise the
  // tangent method (U for the tangent, redrawn while the candidate is <= 0,
  // then U for the test). NaN unless both parameters are finite and > 0.
  double Gamma(double shape, double scale);
  // Beta(a, b): both below 1 by U^(1/a), U^(1/b) rejection, otherwise from
  // Gamma(a, 1) then Gamma(b, 1). NaN unless both are finite and > 0.
  double Beta(double a, double b);
  // out[i] = Gamma(alphas[i], 1) in order (0 and no draw for a zero alpha),
  // then normalized to sum 1. Nothing for n <= 0.
  void Dirichlet(const double* alphas, int n, double* out);
  // -ln(U) / rate, U redrawn while ln U is not finite.
  double Exponential(double rate);
  // scale * (-ln U)^(1/shape), U redrawn as for Exponential.
  double Weibull(double scale, double shape);
  // Inverse distribution function at one U; the caller keeps min < max.
  double Triangular(double min, double mode, double max);
  // 1.0 when p > U, else 0.0; NaN without a draw for a NaN or infinite p.
  double Bernoulli(double p);
  // Number of n draws with p > U; 0 without drawing for n <= 0. Counts above
  // kBinomialDirectLimit are first split by beta draws (so that any count
  // costs at most a few thousand draws).
  static constexpr int kBinomialDirectLimit = 1024;
  int Binomial(int n, double p);
  // Count of a Poisson(lambda) variable as a double: -1 when lambda <= 0, NaN
  // for NaN, +infinity for +infinity. Up to lambda = 700 the product of
  // uniforms is compared with exp(-lambda) (result + 1 draws); beyond, where
  // exp(-lambda) leaves the double range, transformed rejection with two U per
  // pass, so large means stay exact in distribution and fast.
  double Poisson(double lambda);

  // Step density over n bounds (n >= 2) and n - 1 heights: one U picks a step
  // by its area, a second places the value uniformly inside it.
  // NaN without a draw for fewer than two bounds.
  double Steps(int n, const double* bounds, const double* heights);
  // Piecewise-linear density through n points (n >= 2, xs ascending): U picks a
  // segment by its trapezoid area, then V (position) and W (rectangle or
  // triangle part). NaN without a draw for fewer than two points.
  double CustomPDF(int n, const double* xs, const double* densities);
  // Metalog deviate: the quantile of the k coefficients at one U, mapped into
  // (lo, hi) when those bounds are finite. NaN without a draw when k < 2 or
  // lo >= hi; an infinite or NaN bound leaves that side open.
  double Metalog(int k, const double* coefficients, double lo, double hi);
  // A value inside interval i of a discretization with n intervals (n + 1
  // bounds): uniform in a bounded interval; a half-normal tail from the finite
  // bound outwards in an unbounded end interval.
  double SampleInterval(int i, int n, const double* bounds, const double* probabilities);
  // n positive proportions summing to 1: n U draws (an exact 0 is redrawn),
  // normalized. Nothing for n <= 0.
  void RandomDistribution(int n, double* out);

 private:
  double TruncNormalAbove(double alpha);  // standard deviate >= alpha
  double TruncNormalBetween(double alpha, double beta);
  double TruncNormalPositive(double alpha, double beta);  // 0 < alpha < beta
  double PoissonLarge(double lambda);

  uint32_t x_;
  uint32_t y_;
  uint32_t z_;
  uint32_t c_;
  double cachedNormal_;
  bool hasCachedNormal_;
};

// The first i with x < w[0] + ... + w[i]; n - 1 when there is none (so -1 for
// an empty list). Picks an index with probability proportional to its weight
// when x is U times the total weight.
int VRK_findCumulativeIndex(const double* weights, int n, double x);

#endif
