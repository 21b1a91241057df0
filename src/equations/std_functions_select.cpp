// Built-in functions over argument lists: logic (only the arguments needed
// for the answer are evaluated), selection, and running aggregates.
#include "equations/std_functions.h"

double VRK_fnAnd(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  for (int i = 0; i < n; i++) {
    double v = VRK_argValue(f, i);
    if (v == 0) return v;  // NaN counts as true
  }
  return 1.0;
}

double VRK_fnOr(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  for (int i = 0; i < n; i++)
    if (VRK_argValue(f, i) != 0) return 1.0;  // NaN counts as true
  return 0.0;
}

double VRK_fnXor(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  int odd = 0;
  for (int i = 0; i < n; i++)
    if (VRK_argValue(f, i) != 0) odd ^= 1;
  return odd;
}

double VRK_fnIf(const VRK_stdFunctionFrame& f) {
  return VRK_argValue(f, 0) != 0 ? VRK_argValue(f, 1) : VRK_argValue(f, 2);
}

// Choose(i, v0, v1, ...): v[trunc(i)], 0 out of range.
double VRK_fnChoose(const VRK_stdFunctionFrame& f) {
  int i = 0;
  if (!VRK_truncToInt(VRK_argValue(f, 0), i)) return 0.0;
  if (i < 0 || i >= VRK_argCount(f) - 1) return 0.0;
  return VRK_argValue(f, i + 1);
}

// Switch(x, c1, r1, c2, r2, ..., [default]).
double VRK_fnSwitch(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  double x = VRK_argValue(f, 0);
  for (int i = 1; i + 1 < n; i += 2)
    if (x == VRK_argValue(f, i)) return VRK_argValue(f, i + 1);
  return n % 2 == 0 ? VRK_argValue(f, n - 1) : 0.0;
}

// A NaN after the first argument is skipped; a NaN first argument stays.
double VRK_fnMax(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  double r = VRK_argValue(f, 0);
  for (int i = 1; i < n; i++) {
    double v = VRK_argValue(f, i);
    if (v > r) r = v;
  }
  return r;
}

double VRK_fnMin(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  double r = VRK_argValue(f, 0);
  for (int i = 1; i < n; i++) {
    double v = VRK_argValue(f, i);
    if (v < r) r = v;
  }
  return r;
}

double VRK_fnSum(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  double s = 0;
  for (int i = 0; i < n; i++) s += VRK_argValue(f, i);
  return s;
}

double VRK_fnSumSq(const VRK_stdFunctionFrame& f) {
  int n = VRK_argCount(f);
  double s = 0;
  for (int i = 0; i < n; i++) {
    double v = VRK_argValue(f, i);
    s += v * v;
  }
  return s;
}
