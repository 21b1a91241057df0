// Built-in functions that draw random numbers, from the frame's generator:
// the evaluation context's, or the shared default one.
#include <cmath>

#include "equations/std_functions.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"

double VRK_fnBernoulli(const VRK_stdFunctionFrame& f) { return f.generator->Bernoulli(VRK_argValue(f, 0)); }

double VRK_fnExponential(const VRK_stdFunctionFrame& f) { return f.generator->Exponential(VRK_argValue(f, 0)); }

double VRK_fnPoisson(const VRK_stdFunctionFrame& f) { return f.generator->Poisson(VRK_argValue(f, 0)); }

double VRK_fnBeta(const VRK_stdFunctionFrame& f) {
  double a = VRK_argValue(f, 0);
  return f.generator->Beta(a, VRK_argValue(f, 1));
}

double VRK_fnGamma(const VRK_stdFunctionFrame& f) {
  double shape = VRK_argValue(f, 0);
  return f.generator->Gamma(shape, VRK_argValue(f, 1));
}

double VRK_fnNormal(const VRK_stdFunctionFrame& f) {
  double mu = VRK_argValue(f, 0);
  return f.generator->Normal(mu, VRK_argValue(f, 1));
}

double VRK_fnUniform(const VRK_stdFunctionFrame& f) {
  double a = VRK_argValue(f, 0);
  return f.generator->Uniform(a, VRK_argValue(f, 1));
}

double VRK_fnWeibull(const VRK_stdFunctionFrame& f) {
  double lambda = VRK_argValue(f, 0);
  return f.generator->Weibull(lambda, VRK_argValue(f, 1));
}

double VRK_fnLognormal(const VRK_stdFunctionFrame& f) {
  double mu = VRK_argValue(f, 0);
  double sigma = VRK_argValue(f, 1);
  return std::exp(f.generator->Normal(0, 1) * sigma + mu);
}

// The number of trunc(n) trials with p > U. A trial count that is not a
// number has no answer (NaN, nothing drawn).
double VRK_fnBinomial(const VRK_stdFunctionFrame& f) {
  double n = std::trunc(VRK_argValue(f, 0));
  double p = VRK_argValue(f, 1);
  if (std::isnan(n)) return VRK_quietNaN();
  int trials = n > 2147483647.0 ? 2147483647 : (n < 0 ? 0 : static_cast<int>(n));
  return f.generator->Binomial(trials, p);
}

// A whole number from trunc(a) to trunc(b). An empty range (b below a) or a
// bound that is not finite gives NaN without a draw; it must never reach a
// modulo by zero.
double VRK_fnUniformInt(const VRK_stdFunctionFrame& f) {
  double a = VRK_argValue(f, 0);
  return f.generator->UniformIntBetween(a, VRK_argValue(f, 1));
}

// The inversion needs min < max; a range of one point holds only that point.
double VRK_fnTriangular(const VRK_stdFunctionFrame& f) {
  double min = VRK_argValue(f, 0);
  double mode = VRK_argValue(f, 1);
  double max = VRK_argValue(f, 2);
  if (!(min < max)) return min == max && mode == min ? min : VRK_quietNaN();
  return f.generator->Triangular(min, mode, max);
}

double VRK_fnTruncNormal(const VRK_stdFunctionFrame& f) {
  double mu = VRK_argValue(f, 0);
  double sigma = VRK_argValue(f, 1);
  double lo = VRK_argValue(f, 2);
  if (VRK_argCount(f) < 4) return f.generator->TruncNormalLower(mu, sigma, lo);
  return f.generator->TruncNormal(mu, sigma, lo, VRK_argValue(f, 3));
}

// CustomPDF(x1..xm, f1..fm): a draw from the piecewise-linear density.
double VRK_fnCustomPDF(const VRK_stdFunctionFrame& f) {
  VRK_argumentBuffer values;
  int count = VRK_argCount(f);
  VRK_collectArguments(f, 0, count, values);
  int m = count / 2;
  return f.generator->CustomPDF(m, values.Items(), values.Items() + m);
}

// Steps(b0..bk, h1..hk): a step chosen by its area, then a value inside it.
double VRK_fnSteps(const VRK_stdFunctionFrame& f) {
  VRK_argumentBuffer values;
  int count = VRK_argCount(f);
  VRK_collectArguments(f, 0, count, values);
  int k = (count - 1) / 2;
  return f.generator->Steps(k + 1, values.Items(), values.Items() + k + 1);
}

// Discrete(d1..dm, w1..wm): all weights, one draw, then only the chosen value.
double VRK_fnDiscrete(const VRK_stdFunctionFrame& f) {
  int m = VRK_argCount(f) / 2;
  if (m < 1) return VRK_quietNaN();
  VRK_argumentBuffer weights;
  VRK_collectArguments(f, m, m, weights);
  double total = 0;
  for (int i = 0; i < m; i++) total += weights[i];
  double u = f.generator->Uniform01() * total;
  return VRK_argValue(f, VRK_findCumulativeIndex(weights.Items(), m, u));
}

// MetalogA(lo, hi, a1..ak): a draw from the metalog with these coefficients.
double VRK_fnMetalogA(const VRK_stdFunctionFrame& f) {
  int k = VRK_argCount(f) - 2;
  VRK_smallArray<double, 32> coefficients;
  coefficients.SetSize(k < 0 ? 0 : k);
  for (int i = 0; i < k; i++) coefficients[i] = VRK_argValue(f, 2 + i);
  double hi = VRK_argValue(f, 1);
  double lo = VRK_argValue(f, 0);
  return f.generator->Metalog(k, coefficients.Items(), lo, hi);
}
