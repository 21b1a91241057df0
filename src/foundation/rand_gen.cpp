// The generator itself and the samplers of the common distributions; the
// samplers of truncated, tabulated and discretized densities live in
// rand_gen_densities.cpp.
#include "foundation/rand_gen.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

#include "foundation/scale_by_sum.h"

namespace {

const double kE = 2.718281828459045;
const double kPi = 3.141592653589793;

double NaN() { return std::numeric_limits<double>::quiet_NaN(); }
const double kInfinity = std::numeric_limits<double>::infinity();

// Robert Jenkins' 32-bit integer hash: spreads a small seed over all bits so
// that neighbouring seeds start far apart.
uint32_t JenkinsHash(uint32_t v) {
  v = v * 4097u + 0x7ED55D16u;
  v = (v ^ 0xC761C23Cu) ^ (v >> 19);
  v = v * 33u + 0x165667B1u;
  v = (v + 0xD3A2646Cu) ^ (v << 9);
  v = v * 9u + 0xFD7046C5u;
  v = (v ^ 0xB55A4F09u) ^ (v >> 16);
  return v;
}

// ln(k!) without the process-wide sign variable that lgamma writes: an exact
// sum for small k, Stirling's series (error below 1e-15) beyond.
double LogFactorial(double k) {
  if (k < 20) {
    double r = 0;
    for (double i = 2; i <= k; i++) r += std::log(i);
    return r;
  }
  double n = k + 1;
  double n2 = n * n;
  return (n - 0.5) * std::log(n) - n + 0.9189385332046728 +
         (1.0 / 12 - (1.0 / 360 - 1.0 / (1260 * n2)) / n2) / n;
}

}  // namespace

VRK_randGen::VRK_randGen(int seed) { Seed(seed); }

void VRK_randGen::Seed(int seed) {
  hasCachedNormal_ = false;
  cachedNormal_ = 0;
  x_ = 123456789u;
  y_ = 987654321u;
  z_ = 43219876u;
  c_ = 6543217u;
  uint32_t s = static_cast<uint32_t>(seed);
  if (seed == 0) {
    uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
    s = static_cast<uint32_t>(std::clock()) ^ static_cast<uint32_t>(std::time(nullptr)) ^
        static_cast<uint32_t>(address) ^ static_cast<uint32_t>(address >> 32);
  }
  uint32_t h1 = JenkinsHash(s);
  x_ = 123456789u ^ h1;
  uint32_t h2 = JenkinsHash(h1 ^ 0xA5A5A5A5u);
  y_ = 987654321u ^ h2;
  uint32_t h3 = JenkinsHash(h2 ^ 0xFF1122EEu);
  z_ = 43219876u ^ h3;
  Skip(7);
}

uint32_t VRK_randGen::Next32() {
  x_ = 314527869u * x_ + 1234567u;
  y_ ^= y_ << 5;
  y_ ^= y_ >> 7;
  y_ ^= y_ << 22;
  uint64_t t = 4294584393ull * z_ + c_;
  z_ = static_cast<uint32_t>(t);
  c_ = static_cast<uint32_t>(t >> 32);
  return x_ + y_ + z_;
}

void VRK_randGen::Skip(int n) {
  for (int i = 0; i < n; i++) Next32();
}

double VRK_randGen::Uniform01() {
  uint32_t a = Next32();
  uint32_t b = Next32();
  return (static_cast<double>(a >> 6) * 134217728.0 + static_cast<double>(b >> 5)) *
         (1.0 / 9007199254740992.0);
}

uint32_t VRK_randGen::UniformInt(uint32_t n) {
  uint32_t r = Next32();
  return n == 0 ? 0 : r % n;
}

double VRK_randGen::UniformIntBetween(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return NaN();
  double lo = std::trunc(a);
  double hi = std::trunc(b);
  if (hi < lo) return NaN();
  double width = hi - lo + 1;
  uint32_t r = Next32();
  if (width < 4294967296.0) r %= static_cast<uint32_t>(width);
  return lo + r;
}

double VRK_randGen::Uniform(double a, double b) { return a + (b - a) * Uniform01(); }

double VRK_randGen::Normal(double mu, double sigma) {
  if (sigma < 0) return NaN();
  if (hasCachedNormal_) {
    hasCachedNormal_ = false;
    return mu + cachedNormal_ * sigma;
  }
  double u, v, s;
  do {
    u = 2 * Uniform01() - 1;
    v = 2 * Uniform01() - 1;
    s = u * u + v * v;
  } while (!(s > 0 && s < 1));
  double f = std::sqrt(-2 * std::log(s) / s);
  cachedNormal_ = v * f;
  hasCachedNormal_ = true;
  return mu + u * f * sigma;
}

double VRK_randGen::Gamma(double shape, double scale) {
  if (!(std::isfinite(shape) && shape > 0 && std::isfinite(scale) && scale > 0)) return NaN();
  double a = shape;
  double d;
  if (a < 1) {
    // Mixture proposal: x^(a-1) on (0, 1) with probability c, e^-(x-1) beyond.
    double c = kE / (a + kE);
    for (;;) {
      double u = Uniform01();
      double v = Uniform01();
      if (u < c) {
        d = std::pow(v, 1 / a);
        if (u < c * std::exp(-d)) break;
      } else {
        d = 1 - std::log(v);
        if (u < std::pow(d, a - 1) * (1 - c) + c) break;
      }
    }
  } else if (a <= 6 && a == std::floor(a)) {
    // A sum of `a` exponentials, taken as one logarithm of their product.
    int n = static_cast<int>(a);
    do {
      double p = 1;
      for (int i = 0; i < n; i++) p *= Uniform01();
      d = -std::log(p);
    } while (!std::isfinite(d));
  } else {
    // 2a - 1 overflows for shapes near the largest double; the root does not.
    double s = a < 1e300 ? std::sqrt(2 * a - 1) : std::sqrt(2.0) * std::sqrt(a - 0.5);
    for (;;) {
      double y;
      do {
        y = std::tan(kPi * Uniform01());
        d = (a - 1) + s * y;
      } while (!(d > 0 && d < kInfinity));
      if (!(Uniform01() > (1 + y * y) * std::exp((a - 1) * std::log(d / (a - 1)) - s * y))) break;
    }
  }
  return scale * d;
}

double VRK_randGen::Beta(double a, double b) {
  if (!(std::isfinite(a) && a > 0 && std::isfinite(b) && b > 0)) return NaN();
  double r;
  do {
    double x, y;
    if (a < 1 && b < 1) {
      double u, v;
      do {
        u = Uniform01();
        v = Uniform01();
        x = std::pow(u, 1 / a);
        y = std::pow(v, 1 / b);
      } while (x + y > 1);
      // For tiny parameters both powers underflow to 0 although their
      // quotient is well defined: it is taken from their logarithms then.
      r = x + y > 0 ? x / (x + y) : 1 / (1 + std::exp(std::log(v) / b - std::log(u) / a));
    } else {
      x = Gamma(a, 1);
      y = Gamma(b, 1);
      // x + y overflows when both parameters are huge.
      r = x + y < kInfinity ? x / (x + y) : 1 / (1 + y / x);
    }
  } while (!std::isfinite(r));
  return r;
}

void VRK_randGen::Dirichlet(const double* alphas, int n, double* out) {
  if (n <= 0) return;
  double sum = 0;
  for (int i = 0; i < n; i++) {
    out[i] = alphas[i] == 0 ? 0.0 : Gamma(alphas[i], 1);
    sum += out[i];
  }
  VRK_scaleBySum(out, n, sum);
}

namespace {

// ln U for a uniform U, redrawn while U is 0.
double LogUniform(VRK_randGen& gen) {
  double l;
  do {
    l = std::log(gen.Uniform01());
  } while (!std::isfinite(l));
  return l;
}

}  // namespace

double VRK_randGen::Exponential(double rate) { return -LogUniform(*this) / rate; }

double VRK_randGen::Weibull(double scale, double shape) {
  return scale * std::pow(-LogUniform(*this), 1 / shape);
}

double VRK_randGen::Triangular(double min, double mode, double max) {
  double u = Uniform01();
  if (u <= (mode - min) / (max - min)) return min + std::sqrt((max - min) * (mode - min) * u);
  return max - std::sqrt((max - min) * (max - mode) * (1 - u));
}

double VRK_randGen::Bernoulli(double p) {
  if (!std::isfinite(p)) return NaN();
  return p > Uniform01() ? 1.0 : 0.0;
}

int VRK_randGen::Binomial(int n, double p) {
  int k = 0;
  // A large count is split by the beta-distributed median of its uniforms
  // (Knuth, TAOCP 3.4.1): the count of draws below p among the lower or the
  // upper half, with p rescaled to that half. Each split halves n, so even
  // 2^31 trials cost a few hundred draws instead of one draw each.
  if (n > kBinomialDirectLimit) {
    if (!(p > 0)) return 0;
    if (p >= 1) return n;
    while (n > kBinomialDirectLimit) {
      int a = 1 + n / 2;
      int b = n - a + 1;
      double x = Beta(a, b);
      if (x >= p) {
        n = a - 1;
        p = p / x;
      } else {
        k += a;
        n = b - 1;
        p = (p - x) / (1 - x);
      }
    }
  }
  for (int i = 0; i < n; i++)
    if (p > Uniform01()) k++;
  return k;
}

double VRK_randGen::Poisson(double lambda) {
  if (std::isnan(lambda)) return NaN();
  if (lambda <= 0) return -1;
  if (std::isinf(lambda)) return lambda;
  if (lambda > 700) return PoissonLarge(lambda);
  double limit = std::exp(-lambda);
  double k = -1;
  double q = 1;
  do {
    q *= Uniform01();
    k += 1;
  } while (q > limit);
  return k;
}

// Transformed rejection with squeeze (Hoermann, 1993), for means whose
// exp(-lambda) underflows: the product method would stop at the underflow and
// return about 745 whatever lambda is, after as many draws.
double VRK_randGen::PoissonLarge(double lambda) {
  double slam = std::sqrt(lambda);
  double loglam = std::log(lambda);
  double b = 0.931 + 2.53 * slam;
  double a = -0.059 + 0.02483 * b;
  double invAlpha = 1.1239 + 1.1328 / (b - 3.4);
  double vr = 0.9277 - 3.6224 / (b - 2);
  for (;;) {
    double u = Uniform01() - 0.5;
    double v = Uniform01();
    double us = 0.5 - std::fabs(u);
    double k = std::floor((2 * a / us + b) * u + lambda + 0.43);
    if (us >= 0.07 && v <= vr) return k;
    if (k < 0 || (us < 0.013 && v > us)) continue;
    if (std::log(v) + std::log(invAlpha) - std::log(a / (us * us) + b) <=
        -lambda + k * loglam - LogFactorial(k))
      return k;
  }
}

void VRK_randGen::RandomDistribution(int n, double* out) {
  if (n <= 0) return;
  double sum = 0;
  for (int i = 0; i < n; i++) {
    double u;
    do {
      u = Uniform01();
    } while (u == 0);
    out[i] = u;
    sum += u;
  }
  VRK_scaleBySum(out, n, sum);
}

int VRK_findCumulativeIndex(const double* weights, int n, double x) {
  double cumulative = 0;
  for (int i = 0; i < n; i++) {
    cumulative += weights[i];
    if (x < cumulative) return i;
  }
  return n - 1;
}
