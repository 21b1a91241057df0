// Callbacks of the built-in functions, grouped by family in the files
// std_functions_*.cpp, and the small helpers they share. Internal to the
// built-in table.
#ifndef TARSK_EQUATIONS_STD_FUNCTIONS_H
#define TARSK_EQUATIONS_STD_FUNCTIONS_H

#include <cmath>

#include "equations/expression.h"
#include "equations/expression_operand.h"
#include "equations/std_function.h"
#include "foundation/small_array.h"

// Signed value of argument i of the call.
inline double VRK_argValue(const VRK_stdFunctionFrame& frame, int i) {
  return VRK_operandValue((*frame.arguments)[static_cast<size_t>(i)], frame.context);
}
inline int VRK_argCount(const VRK_stdFunctionFrame& frame) { return static_cast<int>(frame.arguments->size()); }

// Argument values of the variable-length functions: 64 on the stack, the heap
// only beyond.
typedef VRK_smallArray<double, 64> VRK_argumentBuffer;
// Evaluates arguments first .. first + n - 1 in order into buffer.
void VRK_collectArguments(const VRK_stdFunctionFrame& frame, int first, int n, VRK_argumentBuffer& buffer);

// Truncation toward zero into an int; false for NaN and values outside the
// int range, where a plain conversion is undefined.
inline bool VRK_truncToInt(double x, int& out) {
  double t = std::trunc(x);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return false;
  out = static_cast<int>(t);
  return true;
}

// Mathematical functions.
double VRK_fnAbs(const VRK_stdFunctionFrame& f);
double VRK_fnAcos(const VRK_stdFunctionFrame& f);
double VRK_fnAsin(const VRK_stdFunctionFrame& f);
double VRK_fnAtan(const VRK_stdFunctionFrame& f);
double VRK_fnAtan2(const VRK_stdFunctionFrame& f);
double VRK_fnCos(const VRK_stdFunctionFrame& f);
double VRK_fnCosh(const VRK_stdFunctionFrame& f);
double VRK_fnErf(const VRK_stdFunctionFrame& f);
double VRK_fnExp(const VRK_stdFunctionFrame& f);
double VRK_fnGammaln(const VRK_stdFunctionFrame& f);
double VRK_fnInf(const VRK_stdFunctionFrame& f);
double VRK_fnLn(const VRK_stdFunctionFrame& f);
double VRK_fnLog(const VRK_stdFunctionFrame& f);
double VRK_fnLog10(const VRK_stdFunctionFrame& f);
double VRK_fnMod(const VRK_stdFunctionFrame& f);
double VRK_fnNormalCDF(const VRK_stdFunctionFrame& f);
double VRK_fnNormalPDF(const VRK_stdFunctionFrame& f);
double VRK_fnPi(const VRK_stdFunctionFrame& f);
double VRK_fnPow10(const VRK_stdFunctionFrame& f);
double VRK_fnRound(const VRK_stdFunctionFrame& f);
double VRK_fnSign(const VRK_stdFunctionFrame& f);
double VRK_fnSin(const VRK_stdFunctionFrame& f);
double VRK_fnSinh(const VRK_stdFunctionFrame& f);
double VRK_fnSqr(const VRK_stdFunctionFrame& f);
double VRK_fnSqrt(const VRK_stdFunctionFrame& f);
double VRK_fnSqrtPi(const VRK_stdFunctionFrame& f);
double VRK_fnTan(const VRK_stdFunctionFrame& f);
double VRK_fnTanh(const VRK_stdFunctionFrame& f);
double VRK_fnTrim(const VRK_stdFunctionFrame& f);
double VRK_fnTruncate(const VRK_stdFunctionFrame& f);

// Logic, selection and aggregates.
double VRK_fnAnd(const VRK_stdFunctionFrame& f);
double VRK_fnChoose(const VRK_stdFunctionFrame& f);
double VRK_fnIf(const VRK_stdFunctionFrame& f);
double VRK_fnMax(const VRK_stdFunctionFrame& f);
double VRK_fnMin(const VRK_stdFunctionFrame& f);
double VRK_fnOr(const VRK_stdFunctionFrame& f);
double VRK_fnSum(const VRK_stdFunctionFrame& f);
double VRK_fnSumSq(const VRK_stdFunctionFrame& f);
double VRK_fnSwitch(const VRK_stdFunctionFrame& f);
double VRK_fnXor(const VRK_stdFunctionFrame& f);

// Integer functions.
double VRK_fnCombin(const VRK_stdFunctionFrame& f);
double VRK_fnFact(const VRK_stdFunctionFrame& f);
double VRK_fnFactDouble(const VRK_stdFunctionFrame& f);
double VRK_fnGCD(const VRK_stdFunctionFrame& f);
double VRK_fnLCM(const VRK_stdFunctionFrame& f);
double VRK_fnMultinomial(const VRK_stdFunctionFrame& f);

// Random draws.
double VRK_fnBernoulli(const VRK_stdFunctionFrame& f);
double VRK_fnBeta(const VRK_stdFunctionFrame& f);
double VRK_fnBinomial(const VRK_stdFunctionFrame& f);
double VRK_fnCustomPDF(const VRK_stdFunctionFrame& f);
double VRK_fnDiscrete(const VRK_stdFunctionFrame& f);
double VRK_fnExponential(const VRK_stdFunctionFrame& f);
double VRK_fnGamma(const VRK_stdFunctionFrame& f);
double VRK_fnLognormal(const VRK_stdFunctionFrame& f);
double VRK_fnMetalog(const VRK_stdFunctionFrame& f);
double VRK_fnMetalogA(const VRK_stdFunctionFrame& f);
double VRK_fnNormal(const VRK_stdFunctionFrame& f);
double VRK_fnPoisson(const VRK_stdFunctionFrame& f);
double VRK_fnSteps(const VRK_stdFunctionFrame& f);
double VRK_fnTriangular(const VRK_stdFunctionFrame& f);
double VRK_fnTruncNormal(const VRK_stdFunctionFrame& f);
double VRK_fnUniform(const VRK_stdFunctionFrame& f);
double VRK_fnUniformInt(const VRK_stdFunctionFrame& f);
double VRK_fnWeibull(const VRK_stdFunctionFrame& f);

#endif
