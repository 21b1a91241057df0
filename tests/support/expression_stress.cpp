/*
 * Produces hostile inputs for the expression language and checks that a parsed tree survives them.
 * The text generators return plain strings, which a caller parses before handing the tree to
 * CheckExpressionTree. That check works on clones and reparsed prints, so the caller's tree is
 * only read. Random choices in the texts come from the caller's generator, while evaluation uses
 * its own generator with a fixed seed.
 */
#include "support/expression_stress.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

#include "equations/eval_context.h"
#include "equations/expression.h"
#include "equations/ext_function_container.h"
#include "equations/std_function.h"
#include "foundation/rand_gen.h"

namespace tarsk_test {

// Built on the first call and kept for the whole run, so the reference stays valid. The order
// matters to EvaluateHostile, which picks values by index.
const std::vector<double>& HostileDoubles() {
  static const std::vector<double> values = {
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      DBL_MAX,
      -DBL_MAX,
      DBL_MIN,
      4.9e-324,
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.5,
      2.0,
      3.7,
      -2.5,
      2147483648.0,
      -2147483649.0,
      4294967296.0,
      1e15,
      9.3e18,
      1e300,
      -1e300,
      170.5,
      1e-300,
  };
  return values;
}

namespace {

// NaN compares unequal to itself, so two NaN results need their own case; 0.0 and -0.0 count as
// the same.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

std::string Print(const VRK_expression& tree) {
  std::string out;
  tree.ToStringSigned(out);
  return out;
}

// Evaluates the tree bound to a context whose variables take hostile values
// (chosen by the order in which they are met) and a generator with a fixed
// seed.
double EvaluateHostile(VRK_expression& tree, unsigned offset) {
  std::vector<std::string> names;
  tree.GetVariables(names);
  VRK_evalContext context(0);
  const std::vector<double>& values = HostileDoubles();
  // At offset 0 the first variable gets NaN and the second infinity; at offset 1 they get infinity
  // and minus infinity. The index wraps, so any number of variables is served.
  for (size_t i = 0; i < names.size(); i++)
    context.SetVariableValue(context.AddVariable(names[i]), values[(i + offset) % values.size()]);
  // Seeded anew on each call, so no evaluation depends on how many draws an earlier one made.
  VRK_randGen generator(12345);
  context.SetGenerator(&generator);
  tree.Bind(context);
  return tree.EvaluateSigned(&context);
}

}  // namespace

// Returns at the first failed step, and later steps rely on earlier ones: the reparsed tree is
// evaluated only once its print is known to match. Both trees must have the same variables in the
// same order for the hostile values to line up.
std::string CheckExpressionTree(const VRK_expression& tree, const VRK_extFunctionContainer* functions) {
  std::string printed = Print(tree);
  int position = -1;
  std::string message;
  std::unique_ptr<VRK_expression> reparsed(VRK_expression::Parse(printed, &position, &message, nullptr, functions));
  if (!reparsed) return "the print '" + printed + "' does not parse: " + message + " at " + std::to_string(position);
  std::string reprinted = Print(*reparsed);
  if (reprinted != printed) return "the print '" + printed + "' parses to '" + reprinted + "'";

  std::unique_ptr<VRK_expression> copy(tree.Clone());
  if (Print(*copy) != printed) return "a copy of '" + printed + "' prints as '" + Print(*copy) + "'";

  for (unsigned offset = 0; offset < 3; offset++) {
    // Both trees are evaluated before IsDeterministic is asked, so trees with random functions are
    // exercised too, though their results are not compared.
    double first = EvaluateHostile(*copy, offset);
    double second = EvaluateHostile(*reparsed, offset);
    if (copy->IsDeterministic() && !Same(first, second))
      return "'" + printed + "' evaluates to " + std::to_string(first) + " and, printed and parsed, to " +
             std::to_string(second);
  }

  // Simplify gets the address of the pointer and may put another root there, so the unique_ptr
  // takes ownership only after the call.
  VRK_expression* simplified = tree.Clone();
  simplified->Simplify(&simplified);
  std::unique_ptr<VRK_expression> owned(simplified);
  std::string simplePrint = Print(*owned);
  std::unique_ptr<VRK_expression> simpleParsed(
      VRK_expression::Parse(simplePrint, &position, &message, nullptr, functions));
  if (!simpleParsed)
    return "'" + printed + "' simplifies to '" + simplePrint + "', which does not parse: " + message;
  // The value is dropped: simplifying is not required here to keep the result, only to leave a
  // tree that can be evaluated.
  EvaluateHostile(*owned, 0);
  return std::string();
}

namespace {

// RandomExpressionAt picks from this table and the next with the literal counts 11 and 15, which
// must change together with the entries.
const char* const kOperators[] = {"+", "-", "*", "/", "^", "=", "<>", "<", "<=", ">", ">="};
const char* const kJunk[] = {"(", ")", ",", "{", "}", "?", ":", "\"", "#", "@", "1e", ".", "..", "'", "$"};

// Besides ordinary numbers it yields edge cases: 1e999 exceeds the double range, 2147483648 is one
// above the largest 32-bit int, and 4.9e-324 is the smallest denormal.
std::string RandomNumber(std::mt19937& rng) {
  switch (rng() % 8) {
    case 0: return "0";
    case 1: return std::to_string(rng() % 100);
    case 2: return "1e308";
    case 3: return "1e999";
    case 4: return "2147483648";
    case 5: return ".5";
    case 6: return "4.9e-324";
    default: return std::to_string(rng() % 1000) + "." + std::to_string(rng() % 1000);
  }
}

std::string RandomName(std::mt19937& rng) {
  static const char* const names[] = {"x", "y", "z", "t", "Node1", "State0", "a_b", "pi", "inf"};
  return names[rng() % (sizeof names / sizeof names[0])];
}

// Each recursive call passes depth - 1 and depth 0 gives a leaf, so the recursion ends. A quarter
// of the calls above depth 0 also stop at a leaf, which varies the shapes.
std::string RandomExpressionAt(std::mt19937& rng, int depth) {
  if (depth <= 0 || rng() % 4 == 0) {
    switch (rng() % 6) {
      case 0:
      case 1: return RandomNumber(rng);
      case 2: return "\"" + RandomName(rng) + "\"";
      case 3: {
        std::string v = RandomName(rng);
        switch (rng() % 5) {
          case 0: return v + "{t}";
          case 1: return v + "{t-" + std::to_string(rng() % 4) + "}";
          // The cast comes before the subtraction because rng() is unsigned: a draw of 0 must give
          // -3, not wrap to a huge number. The subscripts range from -3 to 3.
          case 2: return v + "{" + std::to_string(static_cast<int>(rng() % 7) - 3) + "}";
          default: return v;
        }
      }
      default: return RandomName(rng);
    }
  }
  switch (rng() % 9) {
    case 0:
    case 1:
    case 2:
      return RandomExpressionAt(rng, depth - 1) + kOperators[rng() % 11] + RandomExpressionAt(rng, depth - 1);
    case 3: return "(" + RandomExpressionAt(rng, depth - 1) + ")";
    case 4: return "-" + RandomExpressionAt(rng, depth - 1);
    case 5:
      return RandomExpressionAt(rng, depth - 1) + "?" + RandomExpressionAt(rng, depth - 1) + ":" +
             RandomExpressionAt(rng, depth - 1);
    case 6:
      // Junk is appended for one draw in eight; the other seven go on to a function call like
      // cases 7 and 8.
      if (rng() % 8 == 0) return RandomExpressionAt(rng, depth - 1) + kJunk[rng() % 15];
      // fall through
    default: {
      int count = 0;
      const VRK_stdFunctionEntry* table = VRK_stdFunction::GetTable(&count);
      const VRK_stdFunctionEntry& entry = table[rng() % static_cast<unsigned>(count)];
      // A negative arity is read as a minimum count: -2 gives 2 to 5 arguments.
      int arity = entry.arity >= 0 ? entry.arity : -entry.arity + static_cast<int>(rng() % 4);
      // One call in ten gets 0 to 4 arguments whatever the table says, which may still happen to
      // be a valid count.
      if (rng() % 10 == 0) arity = static_cast<int>(rng() % 5);
      std::string call = entry.name;
      call += "(";
      for (int i = 0; i < arity; i++) {
        if (i > 0) call += ",";
        call += RandomExpressionAt(rng, depth - 1);
      }
      return call + ")";
    }
  }
}

}  // namespace

// With maxDepth 0 or less the text is a single number, literal or variable.
std::string RandomExpressionText(std::mt19937& rng, int maxDepth) { return RandomExpressionAt(rng, maxDepth); }

std::vector<std::string> AdversarialExpressionTexts() {
  std::vector<std::string> texts;
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
  };
  // The first three sizes step across 400 one at a time; the last two go far beyond it. Each size
  // is applied to nesting, to long operator chains and to unbalanced parentheses.
  for (int n : {399, 400, 401, 2000, 100000}) {
    texts.push_back(repeat("(", n) + "1" + repeat(")", n));
    texts.push_back(repeat("-", n) + "1");
    texts.push_back(repeat("Abs(", n) + "x" + repeat(")", n));
    // With n = 2 this is x?x?1:2:2, conditionals nested in the middle branch.
    texts.push_back(repeat("x?", n) + "1" + repeat(":2", n));
    texts.push_back(repeat("1+", n) + "1");
    texts.push_back(repeat("2^", n) + "2");
    texts.push_back("x" + repeat("+x", n));
    texts.push_back(repeat("1*", n) + "1");
    texts.push_back(repeat("Max(1,", n) + "1" + repeat(")", n));
    texts.push_back(repeat("(", n));
    texts.push_back(repeat(")", n));
    texts.push_back("x{" + repeat("(", n) + "t" + repeat(")", n) + "}");
  }
  texts.push_back(std::string(100000, 'a'));
  texts.push_back(std::string(100000, '9'));
  // An exponent of 5000 digits, then a fraction whose only nonzero digit lies far below the
  // smallest double.
  texts.push_back("1e" + std::string(5000, '9'));
  texts.push_back("0." + std::string(5000, '0') + "1");
  texts.push_back(std::string(5000, '.'));
  // Short texts, each aimed at one spot: subscripts just outside the int range, missing or surplus
  // arguments, unclosed quotes, bytes outside ASCII, and function arguments of extreme size.
  for (const char* t : {"", " ", "\t\n", "x{", "x{}", "x{t", "x{t+}", "x{t+1.5}", "x{t-2147483648}",
                        "x{t+2147483648}", "x{-2147483649}", "x{-t}", "x{t*2}", "x{y{t}}", "x{1e999}",
                        "x{-(t+1)}", "x{(t)}", "x{t}{t}", "Nope(1)", "Sin()", "Sin(1,2)", "Sin(,)",
                        "Sin(1,)", "Max()", "Max(1)", "Discrete(1,2,3)", "Metalog(1,2,3,4,5,6)",
                        "Steps(1,2,3,4)", "TruncNormal(1,2)", "If(1,2)", "\"", "\"abc", "\"\"",
                        "1?2", "1?:2", "?", ":", "1 2", "x y", "Sin 1", "1..2", "1e+", "--", "+1",
                        "1=", "<>1", "Pi(", "Inf()", "Pi()()", "1(2)", "\x80\xff", "x\x01",
                        "Choose(0,1,2)", "Switch(1)", "Switch(1,2,3)", "Trim(1,2)",
                        "Fact(1e300)", "FactDouble(1e10)", "Combin(1e300,5e299)", "GCD(1e300,3)",
                        "LCM(2147483648,3)", "Mod(1,0)", "UniformInt(-2147483648,2147483647)",
                        "Binomial(1e18,0.5)", "Poisson(1e300)", "Gamma(1e-300,1e-300)",
                        "Multinomial(1e10,1e10,1e10)", "Pow10(400)", "Round(1e300)", "Truncate(-1e300)",
                        "CustomPDF(0,1,1,0)", "Discrete(0,0,1,0)", "MetalogA(1,2,3,4)"}) {
    texts.push_back(t);
  }
  return texts;
}

}  // namespace tarsk_test
