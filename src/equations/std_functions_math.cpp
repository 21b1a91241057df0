// Built-in functions of one or a few numbers: elementary functions, rounding,
// the normal density and distribution function, and constants.
#include <cmath>
#include <limits>

#include "equations/std_functions.h"

namespace {

const double kPi = 3.141592653589793;
const double kTwoPow52 = 4503599627370496.0;  // beyond it every double is whole

}  // namespace

// Arguments outside a function's domain go to the C library unchecked: Acos(2) and Ln(-1) give
// NaN, Ln(0) gives minus infinity. Angles are in radians.
double VRK_fnAbs(const VRK_stdFunctionFrame& f) { return std::fabs(VRK_argValue(f, 0)); }
double VRK_fnAcos(const VRK_stdFunctionFrame& f) { return std::acos(VRK_argValue(f, 0)); }
double VRK_fnAsin(const VRK_stdFunctionFrame& f) { return std::asin(VRK_argValue(f, 0)); }
double VRK_fnAtan(const VRK_stdFunctionFrame& f) { return std::atan(VRK_argValue(f, 0)); }
double VRK_fnCos(const VRK_stdFunctionFrame& f) { return std::cos(VRK_argValue(f, 0)); }
double VRK_fnCosh(const VRK_stdFunctionFrame& f) { return std::cosh(VRK_argValue(f, 0)); }
double VRK_fnErf(const VRK_stdFunctionFrame& f) { return std::erf(VRK_argValue(f, 0)); }
double VRK_fnExp(const VRK_stdFunctionFrame& f) { return std::exp(VRK_argValue(f, 0)); }
double VRK_fnLn(const VRK_stdFunctionFrame& f) { return std::log(VRK_argValue(f, 0)); }
double VRK_fnLog10(const VRK_stdFunctionFrame& f) { return std::log10(VRK_argValue(f, 0)); }
double VRK_fnPow10(const VRK_stdFunctionFrame& f) { return std::pow(10.0, VRK_argValue(f, 0)); }
double VRK_fnSin(const VRK_stdFunctionFrame& f) { return std::sin(VRK_argValue(f, 0)); }
double VRK_fnSinh(const VRK_stdFunctionFrame& f) { return std::sinh(VRK_argValue(f, 0)); }
double VRK_fnSqrt(const VRK_stdFunctionFrame& f) { return std::sqrt(VRK_argValue(f, 0)); }
double VRK_fnTan(const VRK_stdFunctionFrame& f) { return std::tan(VRK_argValue(f, 0)); }
double VRK_fnTanh(const VRK_stdFunctionFrame& f) { return std::tanh(VRK_argValue(f, 0)); }
double VRK_fnSqrtPi(const VRK_stdFunctionFrame& f) { return std::sqrt(VRK_argValue(f, 0) * kPi); }
double VRK_fnPi(const VRK_stdFunctionFrame&) { return kPi; }
double VRK_fnInf(const VRK_stdFunctionFrame&) { return std::numeric_limits<double>::infinity(); }

// The argument is evaluated once because it may be a random draw: two evaluations would multiply
// two different draws instead of squaring one.
double VRK_fnSqr(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  return x * x;
}

double VRK_fnAtan2(const VRK_stdFunctionFrame& f) {
  // Stored first because C++ does not fix the order in which call arguments are evaluated; with
  // random arguments that order decides which draw goes where.
  double y = VRK_argValue(f, 0);
  return std::atan2(y, VRK_argValue(f, 1));
}

// Logarithm of x to the base given second: Log(8, 2) is ln 8 / ln 2 = 3.
double VRK_fnLog(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  return std::log(x) / std::log(VRK_argValue(f, 1));
}

// The result takes the sign of x: Mod(-7, 3) is -1. A divisor of 0 gives NaN.
double VRK_fnMod(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  return std::fmod(x, VRK_argValue(f, 1));
}

// Halves round up: 2.5 gives 3, -2.5 gives -2.
double VRK_fnRound(const VRK_stdFunctionFrame& f) {
  double y = VRK_argValue(f, 0) + 0.5;
  // NaN and infinities fail the comparison and come back as they are.
  return std::fabs(y) < kTwoPow52 ? std::floor(y) : y;
}

double VRK_fnTruncate(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  return std::fabs(x) < kTwoPow52 ? std::trunc(x) : x;
}

// NaN fails both comparisons and gives 0.
double VRK_fnSign(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  if (x > 0) return 1.0;
  if (x < 0) return -1.0;
  return 0.0;
}

// The lower bound is tested first, so it wins when the bounds are crossed: Trim(5, 8, 3) gives 8.
double VRK_fnTrim(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  double lo = VRK_argValue(f, 1);
  double hi = VRK_argValue(f, 2);
  if (x < lo) return lo;
  if (hi < x) return hi;
  return x;
}

// ln Gamma(x) by the Lanczos series, for x > 0.
double VRK_fnGammaln(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  double ser = 1.000000000190015 + 76.18009172947146 / (x + 1) - 86.50532032941678 / (x + 2) +
               24.01409824083091 / (x + 3) - 1.231739572450155 / (x + 4) + 0.001208650973866179 / (x + 5) -
               5.395239384953e-6 / (x + 6);
  // Dividing by x turns the series for Gamma(x + 1) into Gamma(x). The power and exponential
  // factors are combined as logarithms, so a large x does not overflow as Gamma itself would.
  return std::log(2.5066282746310007 * ser / x) - (x + 5.5 - (x + 0.5) * std::log(x + 5.5));
}

double VRK_fnNormalCDF(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  double mu = VRK_argValue(f, 1);
  double sigma = VRK_argValue(f, 2);
  // erf runs from -1 to 1, so adding 1 and halving gives 0 to 1, with 0.5 at x = mu.
  return (std::erf((x - mu) / (sigma * 1.4142135623730951)) + 1) * 0.5;
}

double VRK_fnNormalPDF(const VRK_stdFunctionFrame& f) {
  double x = VRK_argValue(f, 0);
  double mu = VRK_argValue(f, 1);
  double sigma = VRK_argValue(f, 2);
  double z = (x - mu) / sigma;
  // Dividing by sigma keeps the area at 1: the peak is about 0.399 for sigma 1 and 0.199 for sigma
  // 2.
  return std::exp(-0.5 * z * z) * 0.3989422804014327 / sigma;
}
