// Built-in functions of whole numbers: factorials, binomial and multinomial
// coefficients, greatest common divisor and least common multiple.
#include <cmath>
#include <cstdint>
#include <limits>

#include "equations/std_functions.h"
#include "foundation/number_text.h"

namespace {

// n! of a whole number n in doubles: 0 below 0, 1 up to 1, +infinity from 171
// on (where the product leaves the double range).
double Factorial(double n) {
  if (std::isnan(n)) return n;
  if (n < 0) return 0.0;
  if (n <= 1) return 1.0;
  if (n > 170) return std::numeric_limits<double>::infinity();
  double p = 1.0;
  for (double i = 2; i <= n; i++) p *= i;
  return p;
}

// trunc(|x|) as a 32-bit int; false for NaN and values beyond the int range.
bool Magnitude(double x, int& out) { return VRK_truncToInt(std::fabs(x), out); }

int Gcd(int a, int b) {
  while (b != 0) {
    int r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

double VRK_fnFact(const VRK_stdFunctionFrame& f) { return Factorial(std::trunc(VRK_argValue(f, 0))); }

double VRK_fnFactDouble(const VRK_stdFunctionFrame& f) {
  double n = std::trunc(VRK_argValue(f, 0));
  if (std::isnan(n)) return n;
  if (n < 0) return 0.0;
  if (n <= 1) return 1.0;
  double p = 1.0;
  // Stops once the product has left the double range, so a huge n ends early.
  for (double i = n; i >= 2 && !std::isinf(p); i -= 2) p *= i;
  return p;
}

double VRK_fnCombin(const VRK_stdFunctionFrame& f) {
  double n = std::trunc(std::fabs(VRK_argValue(f, 0)));
  double k = std::trunc(std::fabs(VRK_argValue(f, 1)));
  return Factorial(n) / (Factorial(k) * Factorial(n - k));
}

double VRK_fnMultinomial(const VRK_stdFunctionFrame& f) {
  int count = VRK_argCount(f);
  double sum = 0.0, denominator = 1.0;
  for (int i = 0; i < count; i++) {
    double k = std::trunc(VRK_argValue(f, i));
    sum += k;
    denominator *= Factorial(k);
  }
  return Factorial(sum) / denominator;
}

double VRK_fnGCD(const VRK_stdFunctionFrame& f) {
  int a = 0, b = 0;
  bool aOk = Magnitude(VRK_argValue(f, 0), a);
  bool bOk = Magnitude(VRK_argValue(f, 1), b);
  if (!aOk || !bOk) return VRK_quietNaN();
  return Gcd(a, b);
}

// The product is formed in 64 bits, so it cannot overflow; a multiple of 0 is
// 0 (also LCM(0, 0), where a / GCD(a, b) would divide by zero).
double VRK_fnLCM(const VRK_stdFunctionFrame& f) {
  int a = 0, b = 0;
  bool aOk = Magnitude(VRK_argValue(f, 0), a);
  bool bOk = Magnitude(VRK_argValue(f, 1), b);
  if (!aOk || !bOk) return VRK_quietNaN();
  if (a == 0 || b == 0) return 0.0;
  return static_cast<double>(static_cast<int64_t>(a / Gcd(a, b)) * b);
}
