// The 64 built-in functions: the table and its lookup, the results at the
// edges of every function's domain, the wiring of the random functions to
// the generator, their moments, short-circuit evaluation and the metalog
// cache.
#include <gtest/gtest.h>

#include <strings.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "equations/eval_context.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/ext_function.h"
#include "equations/ext_function_container.h"
#include "equations/std_function.h"
#include "foundation/metalog.h"
#include "foundation/rand_gen.h"
#include "support/expression_helpers.h"
#include "support/sample_moments.h"

namespace std_functions_test {

namespace {

// Checks the built-in functions by parsing short expressions, evaluating them and comparing the
// results with known values, direct generator calls or theoretical moments. Where random functions
// are checked draw by draw, two generators start from one seed: the expression draws from one and
// the expected value from the other, so exact equality also shows that both consumed the same
// numbers. The evaluation context carries the generator and the metalog cache items; a tree that
// reads variables is bound to it first. With no generator in the context, draws come from one
// shared default generator, which a test must seed before relying on its output.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kPi = 3.141592653589793;

// The comparison is strict, so the loop rejects two names that differ only in case as well as rows
// out of order. A new function therefore needs both its sorted place in the table and a new count
// here.
TEST(BuiltInTable, HasSixtyFourRowsSortedWithoutRegardToCase) {
  int count = 0;
  const VRK_stdFunctionEntry* table = VRK_stdFunction::GetTable(&count);
  ASSERT_EQ(count, 64);
  for (int i = 1; i < count; i++) EXPECT_LT(strcasecmp(table[i - 1].name, table[i].name), 0) << table[i].name;
  // The lookup must return the address of the row itself, not of an equal copy, whatever the case
  // of the name it is given.
  for (int i = 0; i < count; i++) {
    std::string lower = table[i].name, upper = table[i].name;
    for (char& c : lower) c = static_cast<char>(tolower(c));
    for (char& c : upper) c = static_cast<char>(toupper(c));
    EXPECT_EQ(VRK_stdFunction::FindEntry(lower.c_str()), &table[i]);
    EXPECT_EQ(VRK_stdFunction::FindEntry(upper.c_str()), &table[i]);
  }
  // A valid name with one more letter must not match, so the whole name counts and not just a
  // prefix.
  EXPECT_EQ(VRK_stdFunction::FindEntry("Sqrtx"), nullptr);
  EXPECT_EQ(VRK_stdFunction::FindEntry(""), nullptr);
  // The two bytes are a UTF-8 letter outside ASCII. They are negative where char is signed, and
  // the lookup still has to answer null for them.
  EXPECT_EQ(VRK_stdFunction::FindEntry("\xC3\xA9"), nullptr);
}

// Create takes a name in any case, but the object reports the spelling of the table: "nORMAL"
// comes back as "Normal".
TEST(BuiltInTable, CreateReportsTheArity) {
  int count = -1;
  bool atLeast = true;
  std::unique_ptr<VRK_stdFunction> normal(VRK_stdFunction::Create("nORMAL", &count, &atLeast));
  ASSERT_TRUE(normal);
  EXPECT_STREQ(normal->GetName(), "Normal");
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(atLeast);
  EXPECT_TRUE(normal->IsRandom());
  // A variable argument list is reported in two ways: Create gives the minimum 2 with the flag
  // set, while GetArity folds both into one number, -2. A fixed arity stays positive or zero.
  std::unique_ptr<VRK_stdFunction> sum(VRK_stdFunction::Create("sum", &count, &atLeast));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(atLeast);
  EXPECT_EQ(sum->GetArity(), -2);
  EXPECT_FALSE(sum->IsRandom());
  // Values that no earlier call left behind, so the checks below show that a failed Create writes
  // to neither output.
  count = 42;
  atLeast = false;
  EXPECT_EQ(VRK_stdFunction::Create("nothing", &count, &atLeast), nullptr);
  EXPECT_EQ(count, 42);
  EXPECT_FALSE(atLeast);
  // Both outputs may be omitted when the caller wants only the object.
  std::unique_ptr<VRK_stdFunction> bare(VRK_stdFunction::Create("Pi"));
  EXPECT_EQ(bare->GetArity(), 0);
}

// An expression and the value it must give. The value may be NaN or infinite, so code that
// compares it can't rely on a plain tolerance.
struct ValueCase {
  const char* text;
  double value;
};

// Values known from mathematics, the documented conventions of each
// function, or (for domain errors) NaN; none may crash.
const ValueCase kValueCases[] = {
    {"Abs(-2.5)", 2.5},
    {"Abs(-0) = 0", 1},
    {"Acos(1)", 0},
    {"Acos(2)", kNaN},
    {"Asin(1)", kPi / 2},
    {"Atan(1)", kPi / 4},
    {"Atan2(1, 1)", kPi / 4},
    {"Atan2(1, -1)", 3 * kPi / 4},
    {"Cos(0)", 1},
    {"Cosh(0)", 1},
    {"Erf(0)", 0},
    {"Exp(0)", 1},
    {"Ln(1)", 0},
    {"Ln(0)", -kInf},
    {"Ln(-1)", kNaN},
    {"Log(8, 2)", 3},
    {"Log(1, 1)", kNaN},
    {"Log10(1000)", 3},
    {"Pow10(3)", 1000},
    {"Sin(0)", 0},
    {"Sinh(0)", 0},
    {"Tan(0)", 0},
    {"Tanh(0)", 0},
    {"Sqr(-3)", 9},
    {"Sqrt(16)", 4},
    {"Sqrt(-1)", kNaN},
    {"SqrtPi(1)", 1.7724538509055160},
    {"Pi()", kPi},
    {"Inf()", kInf},
    {"-Inf()", -kInf},
    {"Mod(-7, 3)", -1},
    {"Mod(7, -3)", 1},
    {"Mod(1, 0)", kNaN},
    {"Round(-0.5)", 0},
    {"Round(2.5)", 3},
    {"Round(-2.5)", -2},
    {"Round(1e300)", 1e300},
    {"Round(Sqrt(-1))", kNaN},
    {"Truncate(-2.7)", -2},
    {"Truncate(2.7)", 2},
    {"Truncate(1e300)", 1e300},
    {"Sign(-4)", -1},
    {"Sign(0.1)", 1},
    {"Sign(0)", 0},
    {"Sign(Sqrt(-1))", 0},
    {"Trim(5, 0, 3)", 3},
    {"Trim(-1, 0, 3)", 0},
    {"Trim(2, 0, 3)", 2},
    {"Trim(Sqrt(-1), 0, 3)", kNaN},
    {"Trim(5, 0, Sqrt(-1))", 5},
    {"Gammaln(1)", 0},
    {"Gammaln(5)", 3.1780538303479458},  // ln 24
    {"NormalCDF(0, 0, 1)", 0.5},
    {"NormalCDF(1.96, 0, 1)", 0.9750021048517795},
    {"NormalCDF(3, 1, 2)", 0.8413447460685429},  // Phi(1)
    {"NormalPDF(0, 0, 1)", 0.3989422804014327},
    {"NormalPDF(3, 1, 2)", 0.12098536225957168},  // phi(1) / 2
    {"And(1, 2, 3)", 1},
    {"And(1, 0, 3)", 0},
    {"And(Sqrt(-1), 1)", 1},
    {"Or(0, 0)", 0},
    {"Or(0, 2)", 1},
    {"Or(0, Sqrt(-1))", 1},
    {"Xor(1, 1, 1)", 1},
    {"Xor(1, 1)", 0},
    {"Xor(0, Sqrt(-1))", 1},
    {"If(Sqrt(-1), 1, 2)", 1},
    {"If(0, 1, 2)", 2},
    {"Choose(1.9, 10, 20, 30)", 20},
    {"Choose(0, 10, 20, 30)", 10},
    {"Choose(3, 10, 20, 30)", 0},
    {"Choose(-1, 10, 20)", 0},
    {"Choose(-0.5, 10, 20)", 10},
    {"Choose(Sqrt(-1), 10, 20)", 0},
    {"Choose(1e12, 10, 20)", 0},
    {"Switch(2, 1, 10, 2, 20)", 20},
    {"Switch(3, 1, 10, 2, 20)", 0},
    {"Switch(3, 1, 10, 99)", 99},
    {"Switch(99, 1, 10, 99)", 99},
    {"Switch(1, 1)", 1},  // a lone default
    {"Switch(Sqrt(-1), Sqrt(-1), 10, 5)", 5},
    {"Max(1, 3, 2)", 3},
    {"Max(1, Sqrt(-1), -1)", 1},
    {"Max(Sqrt(-1), 1)", kNaN},
    {"Min(1, Sqrt(-1), -1)", -1},
    {"Min(Sqrt(-1), 1)", kNaN},
    {"Sum(1, 2, 3)", 6},
    {"SumSq(1, 2, 3)", 14},
    {"Fact(4.9)", 24},
    {"Fact(0)", 1},
    {"Fact(-1)", 0},
    {"Fact(170)", 7.257415615307994e306},
    {"Fact(171)", kInf},
    {"Fact(1e10)", kInf},
    {"Fact(Sqrt(-1))", kNaN},
    {"FactDouble(7)", 105},
    {"FactDouble(8)", 384},
    {"FactDouble(0)", 1},
    {"FactDouble(-3)", 0},
    {"FactDouble(1e12)", kInf},
    {"Combin(5, 2)", 10},
    {"Combin(-5, 2)", 10},
    {"Combin(5, 5)", 1},
    {"Combin(2, 5)", kInf},
    {"Combin(170, 1)", 170},
    {"Multinomial(2, 3)", 10},
    {"Multinomial(1, 1, 1)", 6},
    {"Multinomial(2.9, 0)", 1},
    {"GCD(-12, 18.7)", 6},
    {"GCD(0, 0)", 0},
    {"GCD(0, 7)", 7},
    {"GCD(2147483647, 1)", 1},
    {"GCD(1e10, 5)", kNaN},  // beyond the 32-bit range
    {"GCD(Sqrt(-1), 5)", kNaN},
    {"LCM(4, 6)", 12},
    {"LCM(-4, 6)", 12},
    {"LCM(0, 5)", 0},
    {"LCM(0, 0)", 0},                     // no division by GCD(0, 0) = 0
    {"LCM(65536, 65537)", 4295032832.0},  // beyond the int range, exact
    {"LCM(1e10, 5)", kNaN},
    // Impossible parameters of the random functions: their documented answer,
    // drawing nothing.
    {"Normal(0, -1)", kNaN},
    {"Gamma(-1, 1)", kNaN},
    {"Gamma(1, 0)", kNaN},
    {"Beta(0, 1)", kNaN},
    {"Bernoulli(Inf())", kNaN},
    {"Bernoulli(1.5)", 1},
    {"Poisson(0)", -1},
    {"Poisson(-3)", -1},
    {"Binomial(0, 0.5)", 0},
    {"Binomial(-5, 0.5)", 0},
    {"Binomial(Sqrt(-1), 0.5)", kNaN},
    {"UniformInt(3, 3)", 3},
    {"UniformInt(5, 4)", kNaN},  // an empty range, never a division by zero
    {"UniformInt(0, -2147483648)", kNaN},
    {"UniformInt(Sqrt(-1), 3)", kNaN},
    {"Triangular(2, 2, 2)", 2},
    {"Triangular(3, 2, 1)", kNaN},
    {"TruncNormal(0, -1, 0)", kNaN},
    {"TruncNormal(0, 0, 0, 1)", kNaN},
    {"TruncNormal(0, 1, 2, 1)", kNaN},
    {"TruncNormal(0, 1, Sqrt(-1))", kNaN},
    {"MetalogA(1, 0, 1, 2)", kNaN},  // lo >= hi
    {"Metalog(0, 10, 4, 2, 5, 8, 0.1, 0.5, 0.9)", kNaN},  // more terms than points
    {"Metalog(0, 10, 1, 2, 5, 8, 0.1, 0.5, 0.9)", kNaN},  // fewer than 2 terms
    {"Metalog(0, 10, 1e12, 2, 5, 8, 0.1, 0.5, 0.9)", kNaN},
    {"Metalog(0, 10, 2, 2, 5, 8, 0, 0.5, 1)", kNaN},      // probabilities must lie inside (0, 1)
    {"Metalog(0, 10, 2, 2, 5, 12, 0.1, 0.5, 0.9)", kNaN},  // a quantile beyond hi
    {"Steps(1, 1, 1)", 1},
    {"CustomPDF(2, 2, 1, 1)", 2},
};

// Carries one row of the table into each test; it needs no set-up of its own because every test
// builds its tree and generator afresh.
class ValueTable : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTable, GivesTheDocumentedResult) {
  const ValueCase& c = GetParam();
  ExprPtr tree = ParseText(c.text);
  ASSERT_TRUE(tree);
  // A generator is supplied because some rows call random functions. Their arguments leave only
  // one possible answer, such as UniformInt(3, 3), so the seed does not affect the expected value.
  VRK_randGen generator(5);
  double value = EvaluateWith(*tree, {}, &generator);
  // NaN is not near anything, the difference of two equal infinities is NaN, and a relative
  // tolerance shrinks to nothing at 0, so these go to SameValue. The rest may differ by one part
  // in 1e14: an expected 1000 allows an error of 1e-11.
  if (std::isnan(c.value) || std::isinf(c.value) || c.value == 0)
    EXPECT_TRUE(SameValue(value, c.value)) << c.text << " gave " << value;
  else
    EXPECT_NEAR(value, c.value, 1e-14 * std::fabs(c.value)) << c.text;
}

// Each row becomes a test of its own, so a row that fails to parse ends only its own test and the
// others still run.
INSTANTIATE_TEST_SUITE_P(BuiltIns, ValueTable, testing::ValuesIn(kValueCases));

// Create returns a call with no arguments attached, a state reached here without the parser.
// Evaluation has to notice the shortage and answer NaN rather than read arguments that are not
// there.
TEST(BuiltIns, CallsBuiltByCodeWithoutTheirArgumentsGiveNaN) {
  std::unique_ptr<VRK_stdFunction> sqrt(VRK_stdFunction::Create("Sqrt"));
  EXPECT_TRUE(std::isnan(sqrt->Evaluate(nullptr)));
  std::unique_ptr<VRK_stdFunction> metalog(VRK_stdFunction::Create("Metalog"));
  // One argument is still too few for Metalog, so a check for an empty list alone would not be
  // enough.
  metalog->AddArgument(new VRK_constant(0));
  EXPECT_TRUE(std::isnan(metalog->Evaluate(nullptr)));
}

// Each random function against the generator operation it stands for, with
// the arguments in the documented order.
struct DrawCase {
  const char* text;
  // Must take the same numbers from the generator, in the same order, as the expression does; one
  // number more or less would shift all later draws of the comparison.
  std::function<double(VRK_randGen&)> draw;
};

// Spends one uniform number per draw and scales it by the total weight 4. For example 0.6 becomes
// 2.4, which lies between the running sums 1 and 3 and gives 20.
double DiscreteDraw(VRK_randGen& g) {
  double u = g.Uniform01() * 4;  // weights 1, 2, 1
  return u < 1 ? 10 : (u < 3 ? 20 : 30);
}

// Fits three terms to the quantiles 2, 5 and 8 at probabilities 0.1, 0.5 and 0.9 on the range 0 to
// 10, then draws once. The fit is not given the generator, so only the final call advances it.
double MetalogDraw(VRK_randGen& g) {
  const double x[] = {2, 5, 8}, p[] = {0.1, 0.5, 0.9};
  double a[3];
  EXPECT_EQ(VRK_metalog::Fit(3, x, p, 3, a, 0, 10, -1), 0);
  return g.Metalog(3, a, 0, 10);
}

// Pairs each expression with its generator call. Fractional counts and bounds are cut toward zero:
// Binomial(10.7, 0.4) uses 10 trials, and UniformInt(-3.9, 4.2) covers -3 to 4, eight values,
// hence the remainder by 8. Results are compared exactly, so a formula such as Lognormal's must
// keep its order of operations too.
std::vector<DrawCase> DrawCases() {
  return {
      {"Bernoulli(0.3)", [](VRK_randGen& g) { return g.Bernoulli(0.3); }},
      {"Beta(2, 3)", [](VRK_randGen& g) { return g.Beta(2, 3); }},
      {"Binomial(10.7, 0.4)", [](VRK_randGen& g) { return double(g.Binomial(10, 0.4)); }},
      {"CustomPDF(0, 1, 3, 0, 2, 1)",
       [](VRK_randGen& g) {
         // The flat argument list is split in half: the points 0, 1, 3 come first, then the
         // densities 0, 2, 1 at those points.
         const double x[] = {0, 1, 3}, f[] = {0, 2, 1};
         return g.CustomPDF(3, x, f);
       }},
      {"Discrete(10, 20, 30, 1, 2, 1)", DiscreteDraw},
      {"Exponential(2)", [](VRK_randGen& g) { return g.Exponential(2); }},
      {"Gamma(2.5, 3)", [](VRK_randGen& g) { return g.Gamma(2.5, 3); }},
      {"Lognormal(1, 0.5)", [](VRK_randGen& g) { return std::exp(g.Normal(0, 1) * 0.5 + 1); }},
      {"Metalog(0, 10, 3, 2, 5, 8, 0.1, 0.5, 0.9)", MetalogDraw},
      {"MetalogA(0, 10, 1, 0.5, 0.2)",
       [](VRK_randGen& g) {
         // The first two arguments are the bounds, 0 and 10; whatever follows is a coefficient, so
         // the number of terms is the argument count less 2.
         const double a[] = {1, 0.5, 0.2};
         return g.Metalog(3, a, 0, 10);
       }},
      {"Normal(2, 3)", [](VRK_randGen& g) { return g.Normal(2, 3); }},
      {"Poisson(4)", [](VRK_randGen& g) { return g.Poisson(4); }},
      {"Steps(0, 1, 3, 2, 0.5)",
       [](VRK_randGen& g) {
         // Three boundaries enclose two steps, so five arguments split into 3 and 2. The generator
         // is told the number of boundaries, not of steps.
         const double b[] = {0, 1, 3}, h[] = {2, 0.5};
         return g.Steps(3, b, h);
       }},
      {"Triangular(1, 2, 5)", [](VRK_randGen& g) { return g.Triangular(1, 2, 5); }},
      {"TruncNormal(0, 1, 0.5)", [](VRK_randGen& g) { return g.TruncNormalLower(0, 1, 0.5); }},
      {"TruncNormal(0, 1, -1, 2)", [](VRK_randGen& g) { return g.TruncNormal(0, 1, -1, 2); }},
      {"Uniform(2, 5)", [](VRK_randGen& g) { return g.Uniform(2, 5); }},
      {"UniformInt(-3.9, 4.2)", [](VRK_randGen& g) { return -3.0 + g.Next32() % 8; }},
      {"Weibull(2, 1.5)", [](VRK_randGen& g) { return g.Weibull(2, 1.5); }},
  };
}

// Compares twenty successive draws, not just one, so that a function which gives the right value
// but consumes the wrong amount of random numbers is caught on the next draw.
TEST(RandomBuiltIns, DrawFromTheContextsGeneratorAndRepeatFromASeed) {
  for (const DrawCase& c : DrawCases()) {
    ExprPtr tree = ParseText(c.text);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->IsDeterministic()) << c.text;
    VRK_evalContext context(0);
    VRK_randGen generator(99), expected(99);
    context.SetGenerator(&generator);
    tree->Bind(context);
    std::vector<double> first;
    for (int i = 0; i < 20; i++) {
      first.push_back(tree->EvaluateSigned(&context));
      EXPECT_EQ(first.back(), c.draw(expected)) << c.text << " draw " << i;
    }
    // After reseeding, the same tree and context must repeat the whole sequence, so nothing left
    // in them by the first twenty draws, a cached fit included, may alter the result.
    generator.Seed(99);
    for (int i = 0; i < 20; i++) EXPECT_EQ(tree->EvaluateSigned(&context), first[static_cast<size_t>(i)]) << c.text;
  }
}

// The default generator is shared between callers, so it is seeded here first; earlier tests may
// have advanced it.
TEST(RandomBuiltIns, WithoutAGeneratorTheSharedDefaultOneDraws) {
  ExprPtr tree = ParseText("Uniform(0, 1)");
  VRK_stdFunction::GetDefaultGenerator()->Seed(7);
  VRK_randGen expected(7);
  EXPECT_EQ(tree->Evaluate(nullptr), expected.Uniform01());
  VRK_evalContext noGenerator(0);  // a context whose owner set none
  // Expects the second number of the same sequence: a null context and a context without a
  // generator draw from one stream rather than from two.
  EXPECT_EQ(tree->Evaluate(&noGenerator), expected.Uniform01());
  EXPECT_EQ(VRK_stdFunction::GetDefaultGenerator(), VRK_stdFunction::GetDefaultGenerator());
}

// Skipped arguments must not be evaluated at all, since a hidden draw would change all later
// results of a seeded run. In the Switch rows this covers both a value whose key does not match
// and a key that comes after the match.
TEST(RandomBuiltIns, UnchosenBranchesDrawNothing) {
  const ValueCase cases[] = {
      {"If(1, 1, Normal(0, 1))", 1},     {"0 ? Normal(0, 1) : 1", 1},
      {"1 ? 1 : Normal(0, 1)", 1},       {"And(0, Normal(0, 1))", 0},
      {"Or(1, Normal(0, 1))", 1},        {"Choose(0, 5, Normal(0, 1))", 5},
      {"Switch(1, 1, 5, Normal(0, 1), 7)", 5}, {"Switch(2, 1, Normal(0, 1), 2, 6)", 6},
  };
  for (const ValueCase& c : cases) {
    ExprPtr tree = ParseText(c.text);
    VRK_randGen generator(3), untouched(3);
    EXPECT_EQ(EvaluateWith(*tree, {}, &generator), c.value) << c.text;
    // The next raw output equals that of a generator that was never used, which shows that the
    // evaluation took no number.
    EXPECT_EQ(generator.Next32(), untouched.Next32()) << c.text;
  }
}

TEST(RandomBuiltIns, ArgumentListsBeyondTheInlineBuffersMatchTheGenerator) {
  // 70 points of a density, 40 weighted values, 33 steps.
  std::string custom = "CustomPDF(", discrete = "Discrete(", steps = "Steps(";
  std::vector<double> xs, fs, values, weights, bounds, heights;
  for (int i = 0; i < 70; i++) {
    xs.push_back(i);
    fs.push_back(1 + i % 3);
  }
  for (int i = 0; i < 40; i++) {
    values.push_back(i * 10);
    weights.push_back(1 + i % 4);
  }
  // One boundary more than there are steps: 34 values, 0 to 16.5, enclose 33 steps of width 0.5.
  for (int i = 0; i < 34; i++) bounds.push_back(i * 0.5);
  for (int i = 0; i < 33; i++) heights.push_back(1 + i % 2);
  // Appends both lists and closes the call. std::to_string writes six decimals, which is exact for
  // the whole numbers and halves used here; finer values would be rounded in the text and break
  // the exact comparisons below.
  auto join = [](std::string& text, const std::vector<double>& a, const std::vector<double>& b) {
    for (size_t i = 0; i < a.size(); i++) text += std::to_string(a[i]) + ",";
    for (size_t i = 0; i < b.size(); i++) text += std::to_string(b[i]) + (i + 1 < b.size() ? "," : ")");
  };
  join(custom, xs, fs);
  join(discrete, values, weights);
  join(steps, bounds, heights);
  VRK_randGen g1(21), e1(21);
  EXPECT_EQ(EvaluateWith(*ParseText(custom), {}, &g1), e1.CustomPDF(70, xs.data(), fs.data()));
  VRK_randGen g2(22), e2(22);
  // The weights run through 1, 2, 3, 4 ten times, so the total is 100. A scaled draw of 4.5 passes
  // the running sums 1 and 3 but not 6, which selects index 2 and the value 20.
  double total = 0;
  for (double w : weights) total += w;
  double u = e2.Uniform01() * total;
  EXPECT_EQ(EvaluateWith(*ParseText(discrete), {}, &g2), values[static_cast<size_t>(
                                                               VRK_findCumulativeIndex(weights.data(), 40, u))]);
  // Each function gets a fresh pair of generators, so a mismatch in one comparison can't spill
  // over into the next.
  VRK_randGen g3(23), e3(23);
  EXPECT_EQ(EvaluateWith(*ParseText(steps), {}, &g3), e3.Steps(34, bounds.data(), heights.data()));
}

// The third member is a variance, not a standard deviation: Normal(1, 2) is listed with 4.
struct MomentCase {
  const char* text;
  double mean;
  double variance;
};

// Theoretical moments from the distributions' closed forms.
std::vector<MomentCase> MomentCases() {
  // The mean of a standard normal cut off below 0, about 0.798. Its second moment stays 1, so the
  // variance in the table is 1 less the square of this mean, 1 - 2 / pi.
  const double halfNormalMean = std::sqrt(2 / kPi);
  // The standard normal density at 1, about 0.242. Cutting at -1 and 1 leaves the variance 1 - 2 *
  // 0.242 / 0.683, about 0.291.
  const double phi1 = std::exp(-0.5) / std::sqrt(2 * kPi);
  const double mass = std::erf(1 / std::sqrt(2.0));  // P(-1 < Z < 1)
  return {
      {"Uniform(2, 5)", 3.5, 0.75},
      {"Normal(1, 2)", 1, 4},
      {"Exponential(2)", 0.5, 0.25},
      {"Bernoulli(0.3)", 0.3, 0.21},
      {"Binomial(10, 0.4)", 4, 2.4},
      {"Poisson(3)", 3, 3},
      {"Gamma(3, 2)", 6, 12},
      {"Gamma(0.5, 1)", 0.5, 0.5},
      {"Gamma(2.5, 1)", 2.5, 2.5},
      {"Beta(2, 3)", 0.4, 0.04},
      {"Beta(0.5, 0.5)", 0.5, 0.125},
      {"Triangular(0, 1, 3)", 4.0 / 3, 7.0 / 18},
      {"Weibull(2, 1)", 2, 4},
      {"Weibull(1, 2)", std::tgamma(1.5), 1 - std::tgamma(1.5) * std::tgamma(1.5)},
      {"Lognormal(0, 0.5)", std::exp(0.125), (std::exp(0.25) - 1) * std::exp(0.25)},
      {"UniformInt(1, 6)", 3.5, 35.0 / 12},
      {"Discrete(10, 20, 30, 1, 2, 1)", 20, 50},
      // Density 1 on [0, 1] and 0.5 on [1, 3]: half the mass in each step.
      {"Steps(0, 1, 3, 1, 0.5)", 1.25, 14.0 / 6 - 1.5625},
      {"CustomPDF(0, 1, 2, 0, 1, 0)", 1, 1.0 / 6},
      {"TruncNormal(0, 1, 0)", halfNormalMean, 1 - 2 / kPi},
      {"TruncNormal(0, 1, -1, 1)", 0, 1 - 2 * phi1 / mass},
      // The standard logistic distribution, given by coefficients and fitted.
      {"MetalogA(-Inf(), Inf(), 0, 1)", 0, kPi * kPi / 3},
      {"Metalog(-Inf(), Inf(), 2, 0, Ln(3), 0.5, 0.75)", 0, kPi * kPi / 3},
  };
}

// Compares with theory instead of the generator's own operations, so it also pins down what the
// parameters mean: Exponential(2) has mean 0.5 and takes a rate, while Gamma(3, 2) has mean 6 and
// takes a shape and a scale.
TEST(RandomBuiltIns, SampleMomentsMatchTheory) {
  // The standard error of a mean is the root of variance / 100000, about 0.0027 for Uniform(2, 5).
  // Fewer draws would let larger errors pass as noise.
  const int kDraws = 100000;
  // Fixed seeds make the samples repeatable. Each row takes the next seed, so inserting a row
  // gives all rows below it different samples.
  int seed = 1000;
  for (const MomentCase& c : MomentCases()) {
    ExprPtr tree = ParseText(c.text);
    ASSERT_TRUE(tree);
    VRK_evalContext context(0);
    VRK_randGen generator(seed++);
    context.SetGenerator(&generator);
    tree->Bind(context);
    std::vector<double> sample(kDraws);
    for (double& v : sample) v = tree->EvaluateSigned(&context);
    EXPECT_TRUE(MomentsMatch(sample, c.mean, c.variance)) << c.text;
  }
}

// Changes one fitted quantile between draws and compares each draw with a fresh fit, so
// coefficients kept from an earlier median would show up as a wrong value.
TEST(MetalogCache, KeepsOneItemPerCallSiteAndRefitsWhenArgumentsChange) {
  ExprPtr tree = ParseText("Metalog(0, 10, 3, 2, m, 8, 0.1, 0.5, 0.9)");
  VRK_evalContext context(0);
  VRK_randGen generator(4), expected(4);
  context.SetGenerator(&generator);
  // The variable is added before Bind so that the tree can find m in the context; the returned
  // index is then used to change its value.
  int m = context.AddVariable("m");
  tree->Bind(context);
  // Covers a repeated argument, a change, a repeat of the new value and a return to the first one.
  // The last 5 follows a 4, so it must not be answered with the coefficients for 4.
  for (double median : {5.0, 5.0, 4.0, 4.0, 5.0}) {
    context.SetVariableValue(m, median);
    double drawn = tree->EvaluateSigned(&context);
    const double x[] = {2, median, 8}, p[] = {0.1, 0.5, 0.9};
    double a[3];
    ASSERT_EQ(VRK_metalog::Fit(3, x, p, 3, a, 0, 10, -1), 0);
    EXPECT_EQ(drawn, expected.Metalog(3, a, 0, 10)) << median;
  }
  // Items are looked up by the address of the call's node, so the tree must outlive any use of its
  // item.
  EXPECT_NE(context.FindCacheItem(tree.get()), nullptr);
  // Another call site gets an item of its own.
  ExprPtr other(tree->Clone());
  // Evaluated only to create the item; the clone has the same text and arguments but a different
  // address, and that is what separates the two.
  other->EvaluateSigned(&context);
  EXPECT_NE(context.FindCacheItem(other.get()), nullptr);
  EXPECT_NE(context.FindCacheItem(other.get()), context.FindCacheItem(tree.get()));
}

// NaN is unequal even to itself, so comparing arguments with remembered ones can't find them
// unchanged. Such a call has to give correct draws all the same.
TEST(MetalogCache, NaNArgumentsRefitEveryTimeAndFailedFitsDrawNothing) {
  // A NaN lower bound leaves that side open, as -infinity does.
  ExprPtr open = ParseText("Metalog(Sqrt(-1), 10, 2, 2, 5, 0.25, 0.75)");
  ExprPtr infinite = ParseText("Metalog(-Inf(), 10, 2, 2, 5, 0.25, 0.75)");
  VRK_randGen g1(8), g2(8);
  // EXPECT_EQ fails on NaN, so equality here also proves that both fits succeed with an open lower
  // side.
  for (int i = 0; i < 3; i++) EXPECT_EQ(EvaluateWith(*open, {}, &g1), EvaluateWith(*infinite, {}, &g2));
  // Seven arguments leave two quantiles and two probabilities after the bounds and the term count
  // 3. Three terms can't be fitted to two points, so the fit fails whatever m is.
  ExprPtr failing = ParseText("Metalog(0, 10, 3, 2, m, 0.25, 0.75)");
  VRK_evalContext context(0);
  VRK_randGen generator(9), untouched(9);
  context.SetGenerator(&generator);
  context.SetVariableValue(context.AddVariable("m"), 5);
  failing->Bind(context);
  EXPECT_TRUE(std::isnan(failing->EvaluateSigned(&context)));
  EXPECT_TRUE(std::isnan(failing->EvaluateSigned(&context)));  // the cached failure, not stale coefficients
  // Neither failed evaluation may advance the generator, or one bad call would disturb the draws
  // of the rest of a model.
  EXPECT_EQ(generator.Next32(), untouched.Next32());
}

// With a null context there is nowhere to keep an item, yet the results must equal a fresh fit,
// and the two evaluations must continue one stream of the default generator.
TEST(MetalogCache, WithoutAContextEveryEvaluationFits) {
  ExprPtr tree = ParseText("Metalog(0, 10, 3, 2, 5, 8, 0.1, 0.5, 0.9)");
  VRK_stdFunction::GetDefaultGenerator()->Seed(31);
  VRK_randGen expected(31);
  EXPECT_EQ(tree->Evaluate(nullptr), MetalogDraw(expected));
  EXPECT_EQ(tree->Evaluate(nullptr), MetalogDraw(expected));
}

// A fit inside a user function must be stored where it outlasts the single call, so the item is
// looked for in the context the caller passed in.
TEST(MetalogCache, UserFunctionsKeepTheirItemsInTheOutermostContext) {
  // Declared before the tree, and so destroyed after it, because the parsed call refers to a
  // definition from this container.
  VRK_extFunctionContainer functions;
  ASSERT_TRUE(functions.SetDefinitions({"draw(m) = Metalog(0, 10, 3, 2, m, 8, 0.1, 0.5, 0.9)"}, nullptr, nullptr,
                                       nullptr));
  ExprPtr tree = ParseText("draw(5)", &functions);
  VRK_evalContext context(0);
  VRK_randGen generator(6), expected(6);
  context.SetGenerator(&generator);
  EXPECT_EQ(tree->EvaluateSigned(&context), MetalogDraw(expected));
  // The unchecked cast relies on the whole expression being the one call draw(5), which makes the
  // root of the tree the call itself.
  const VRK_extFunction* call = static_cast<const VRK_extFunction*>(tree.get());
  // The key is the Metalog node on the right side of the definition, not the node of the call
  // draw(5).
  EXPECT_NE(context.FindCacheItem(call->GetDefinition()->GetRight()), nullptr);
}

}  // namespace

}  // namespace std_functions_test
