/*
 * Maps built-in function names to table rows and evaluates the calls that point at them. Create
 * looks up a name and makes a node holding only its row; once arguments are attached,
 * CheckArguments applies the row's extra count rule and Evaluate packs node, context, generator
 * and arguments into a frame for the row's callback. The rows are constant and last as long as the
 * program, so nodes and their clones share them by pointer.
 */
#include "equations/std_function.h"

#include "equations/eval_context.h"
#include "equations/expression_visitor.h"
#include "equations/name_compare.h"
#include "equations/std_functions.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"

namespace {

// Tests only whether the count is even; the minimum of 4 comes from the row's arity of -4. Two
// arguments therefore pass here, and Evaluate answers them with NaN.
bool CheckEvenCount(const VRK_stdFunction& call, std::string& message) {
  if (call.GetNumberOfArguments() % 2 == 0) return true;
  message = " function requires even number of parameters equal or greater than 4";
  return false;
}

// The count is lo, hi and k plus m values and m probabilities, 3 + 2m in all, so 7 arguments give
// two points.
bool CheckMetalogCount(const VRK_stdFunction& call, std::string& message) {
  if (call.GetNumberOfArguments() % 2 == 1) return true;
  message = " function requires odd number of parameters equal or greater than 7";
  return false;
}

// k steps need k + 1 bounds and k heights, which is 2k + 1 arguments: 5 for two steps.
bool CheckStepsCount(const VRK_stdFunction& call, std::string& message) {
  if (call.GetNumberOfArguments() % 2 == 1) return true;
  message = " function requires odd number of parameters equal or greater than 3";
  return false;
}

// A negative arity sets no upper limit, so the row's -3 alone would let five arguments through;
// this check sets the limit at 4.
bool CheckTruncNormalCount(const VRK_stdFunction& call, std::string& message) {
  int n = call.GetNumberOfArguments();
  if (n == 3 || n == 4) return true;
  message = " function requires 3 or 4 parameters";
  return false;
}

// Sorted by name, letter case ignored; looked up by binary search.
const VRK_stdFunctionEntry kTable[] = {
    {"Abs", 1, VRK_fnAbs, nullptr, 0},
    {"Acos", 1, VRK_fnAcos, nullptr, 0},
    {"And", -2, VRK_fnAnd, nullptr, 0},
    {"Asin", 1, VRK_fnAsin, nullptr, 0},
    {"Atan", 1, VRK_fnAtan, nullptr, 0},
    {"Atan2", 2, VRK_fnAtan2, nullptr, 0},
    {"Bernoulli", 1, VRK_fnBernoulli, nullptr, 1},
    {"Beta", 2, VRK_fnBeta, nullptr, 1},
    {"Binomial", 2, VRK_fnBinomial, nullptr, 1},
    {"Choose", -3, VRK_fnChoose, nullptr, 0},
    {"Combin", 2, VRK_fnCombin, nullptr, 0},
    {"Cos", 1, VRK_fnCos, nullptr, 0},
    {"Cosh", 1, VRK_fnCosh, nullptr, 0},
    {"CustomPDF", -4, VRK_fnCustomPDF, CheckEvenCount, 1},
    {"Discrete", -4, VRK_fnDiscrete, CheckEvenCount, 1},
    {"Erf", 1, VRK_fnErf, nullptr, 0},
    {"Exp", 1, VRK_fnExp, nullptr, 0},
    {"Exponential", 1, VRK_fnExponential, nullptr, 1},
    {"Fact", 1, VRK_fnFact, nullptr, 0},
    {"FactDouble", 1, VRK_fnFactDouble, nullptr, 0},
    {"Gamma", 2, VRK_fnGamma, nullptr, 1},
    {"Gammaln", 1, VRK_fnGammaln, nullptr, 0},
    {"GCD", 2, VRK_fnGCD, nullptr, 0},
    {"If", 3, VRK_fnIf, nullptr, 0},
    {"Inf", 0, VRK_fnInf, nullptr, 0},
    {"LCM", 2, VRK_fnLCM, nullptr, 0},
    {"Ln", 1, VRK_fnLn, nullptr, 0},
    {"Log", 2, VRK_fnLog, nullptr, 0},
    {"Log10", 1, VRK_fnLog10, nullptr, 0},
    {"Lognormal", 2, VRK_fnLognormal, nullptr, 1},
    {"Max", -2, VRK_fnMax, nullptr, 0},
    {"Metalog", -7, VRK_fnMetalog, CheckMetalogCount, 1},
    {"MetalogA", -4, VRK_fnMetalogA, nullptr, 1},
    {"Min", -2, VRK_fnMin, nullptr, 0},
    {"Mod", 2, VRK_fnMod, nullptr, 0},
    {"Multinomial", -2, VRK_fnMultinomial, nullptr, 0},
    {"Normal", 2, VRK_fnNormal, nullptr, 1},
    {"NormalCDF", 3, VRK_fnNormalCDF, nullptr, 0},
    {"NormalPDF", 3, VRK_fnNormalPDF, nullptr, 0},
    {"Or", -2, VRK_fnOr, nullptr, 0},
    {"Pi", 0, VRK_fnPi, nullptr, 0},
    {"Poisson", 1, VRK_fnPoisson, nullptr, 1},
    {"Pow10", 1, VRK_fnPow10, nullptr, 0},
    {"Round", 1, VRK_fnRound, nullptr, 0},
    {"Sign", 1, VRK_fnSign, nullptr, 0},
    {"Sin", 1, VRK_fnSin, nullptr, 0},
    {"Sinh", 1, VRK_fnSinh, nullptr, 0},
    {"Sqr", 1, VRK_fnSqr, nullptr, 0},
    {"Sqrt", 1, VRK_fnSqrt, nullptr, 0},
    {"SqrtPi", 1, VRK_fnSqrtPi, nullptr, 0},
    {"Steps", -3, VRK_fnSteps, CheckStepsCount, 1},
    {"Sum", -2, VRK_fnSum, nullptr, 0},
    {"SumSq", -2, VRK_fnSumSq, nullptr, 0},
    {"Switch", -2, VRK_fnSwitch, nullptr, 0},
    {"Tan", 1, VRK_fnTan, nullptr, 0},
    {"Tanh", 1, VRK_fnTanh, nullptr, 0},
    {"Triangular", 3, VRK_fnTriangular, nullptr, 1},
    {"Trim", 3, VRK_fnTrim, nullptr, 0},
    {"Truncate", 1, VRK_fnTruncate, nullptr, 0},
    {"TruncNormal", -3, VRK_fnTruncNormal, CheckTruncNormalCount, 1},
    {"Uniform", 2, VRK_fnUniform, nullptr, 1},
    {"UniformInt", 2, VRK_fnUniformInt, nullptr, 1},
    {"Weibull", 2, VRK_fnWeibull, nullptr, 1},
    {"Xor", -2, VRK_fnXor, nullptr, 0},
};

const int kTableSize = static_cast<int>(sizeof kTable / sizeof kTable[0]);
// A new row must also raise this count. The assertion does not test the sorting: a misplaced row
// compiles but can make FindEntry miss names.
static_assert(sizeof kTable / sizeof kTable[0] == 64, "the language has 64 built-in functions");

}  // namespace

void VRK_collectArguments(const VRK_stdFunctionFrame& frame, int first, int n, VRK_argumentBuffer& buffer) {
  buffer.SetSize(n < 0 ? 0 : n);
  for (int i = 0; i < n; i++) buffer[i] = VRK_argValue(frame, first + i);
}

// Binary search over the range from low up to, but not including, high. For "inf" the probes are
// rows 32 (MetalogA), 16 (Exp) and 24 (Inf), a match.
const VRK_stdFunctionEntry* VRK_stdFunction::FindEntry(const char* name) {
  int low = 0, high = kTableSize;
  while (low < high) {
    int middle = (low + high) / 2;
    int c = VRK_compareNoCase(name, kTable[middle].name);
    if (c == 0) return &kTable[middle];
    if (c < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return nullptr;
}

const VRK_stdFunctionEntry* VRK_stdFunction::GetTable(int* count) {
  if (count != nullptr) *count = kTableSize;
  return kTable;
}

// The caller owns the new node, which has no arguments yet. For "steps" the arity of -3 becomes a
// paramCount of 3 with atLeast true; for an unknown name neither output is written.
VRK_stdFunction* VRK_stdFunction::Create(const std::string& name, int* paramCount, bool* atLeast) {
  const VRK_stdFunctionEntry* entry = FindEntry(name.c_str());
  if (entry == nullptr) return nullptr;
  if (paramCount != nullptr) *paramCount = entry->arity < 0 ? -entry->arity : entry->arity;
  if (atLeast != nullptr) *atLeast = entry->arity < 0;
  return new VRK_stdFunction(entry);
}

VRK_randGen* VRK_stdFunction::GetDefaultGenerator() {
  static VRK_randGen generator(0);
  return &generator;
}

VRK_expression* VRK_stdFunction::Clone() const {
  VRK_stdFunction* copy = new VRK_stdFunction(entry_);
  CopyCallTo(copy);
  return copy;
}

// Enforces the minimum count but does not run the row's checker: Normal with one argument gives
// NaN, while Discrete with five is still evaluated. The frame is a local, so a callback must not
// keep a pointer to it.
double VRK_stdFunction::Evaluate(VRK_evalContext* context) const {
  // Trees built by code rather than by the parser may lack arguments; the
  // callbacks read the first |arity| of them without looking.
  int needed = entry_->arity < 0 ? -entry_->arity : entry_->arity;
  if (GetNumberOfArguments() < needed) return VRK_quietNaN();
  VRK_stdFunctionFrame frame;
  frame.call = this;
  frame.context = context;
  // A null context and a context without a generator both fall back to the default one, so
  // callbacks need no null test.
  VRK_randGen* generator = context != nullptr ? context->GetGenerator() : nullptr;
  frame.generator = generator != nullptr ? generator : GetDefaultGenerator();
  frame.arguments = &GetArguments();
  return entry_->callback(frame);
}

// The message is written only on failure. The reason starts with a space, so TruncNormal with five
// arguments reads "TruncNormal function requires 3 or 4 parameters".
bool VRK_stdFunction::CheckArguments(std::string& message) const {
  if (entry_->checker == nullptr) return true;
  std::string reason;
  if (entry_->checker(*this, reason)) return true;
  message = entry_->name;
  message += reason;
  return false;
}

void VRK_stdFunction::Accept(VRK_functionVisitor& visitor) { visitor.VisitStdFunction(this); }
void VRK_stdFunction::Accept(VRK_constFunctionVisitor& visitor) const { visitor.VisitStdFunction(this); }
