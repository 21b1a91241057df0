// The parser: grammar, precedence and associativity, printing back, error
// messages with their positions, source positions of nodes, and numbers read
// independently of the process's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <cmath>
#include <string>

#include "equations/expression_function.h"
#include "equations/expression_leaves.h"
#include "equations/expression_parser.h"
#include "support/expression_helpers.h"

namespace parser_test {

namespace {

const double kPi = 3.141592653589793;

// One row of the round-trip table: the input, the form it must print as, and its value. A row
// whose result is no number carries NAN.
struct PrintCase {
  const char* text;
  const char* printed;
  double value;  // with a = 10, b = 4, c = 2, x = 3, t = 1
};

// The values are looked up by name alone, whatever the subscript: the row adding five differently
// subscripted x gives 5 * 3 = 15.
const NamedValues kValues = {{"a", 10}, {"b", 4}, {"c", 2}, {"x", 3}, {"t", 1}};

// Values worked out by hand from the grammar's grouping.
const PrintCase kPrintCases[] = {
    {"2^3^2", "2^3^2", 64},  // (2^3)^2: "^" groups to the left
    {"2^(3^2)", "2^(3^2)", 512},
    {"-x^2", "-x^2", 9},  // the sign belongs to x: (-x)^2
    {"-(x^2)", "-(x^2)", -9},
    {"a-(b-c)", "a-(b-c)", 8},
    {"a-b-c", "a-b-c", 4},
    {"(a-b)-c", "a-b-c", 4},
    {"a/b/c", "a/b/c", 1.25},
    {"a/(b/c)", "a/(b/c)", 5},
    {"(a+b)*c", "(a+b)*c", 28},
    {"a+b*c", "a+b*c", 18},
    {"-(a+b)*c", "(-(a+b))*c", -28},
    {"-(a*b)+c", "-(a*b)+c", -38},
    {"a - -b", "a--b", 14},
    {"a*-b", "a*-b", -40},
    {"2^-1", "2^-1", 0.5},
    {"- -3", "3", 3},
    {"-3", "-3", -3},
    {"1 < 2 = 1", "1<2=1", 1},  // (1<2)=1
    {"a < b = c", "a<b=c", 0},
    {"a <> b", "a<>b", 1},
    {"a >= 10", "a>=10", 1},
    {"a <= 9", "a<=9", 0},
    {"a > b", "a>b", 1},
    {"b < a", "b<a", 1},
    {"x = 3", "x=3", 1},
    {"a > b ? x : c", "a>b ? x : c", 3},
    {"0 ? 1 : 0 ? 2 : 3", "0 ? 1 : 0 ? 2 : 3", 3},  // 0 ? 1 : (0 ? 2 : 3)
    {"(1 ? 0 : 1) ? 5 : 6", "(1 ? 0 : 1) ? 5 : 6", 6},
    {"1 ? (0 ? 7 : 8) : 9", "1 ? 0 ? 7 : 8 : 9", 8},
    {"(a > b ? 1 : 2) + 1", "(a>b ? 1 : 2)+1", 2},
    {"c + (a > b ? 1 : 2)", "c+(a>b ? 1 : 2)", 3},
    {"If(x>0,x,-x)", "If(x>0,x,-x)", 3},
    {"nOrMaL(0, 1) * 0 + SQRTPI( 1 )", "Normal(0,1)*0+SqrtPi(1)", 1.7724538509055159},
    {"pi()", "Pi()", kPi},
    {"max(a, b, c)", "Max(a,b,c)", 10},
    {".5 + 5.", "0.5+5", 5.5},
    {"1e3", "1000", 1000},
    {"0x1A", "26", 26},
    {"3.14159265", "3.14159265", 3.14159265},
    {"0.1 * 3", "0.1*3", 0.30000000000000004},
    {"0.0000001", "1e-07", 1e-07},
    {"1234567", "1234567", 1234567},
    {"a  +\tb\n*\rc", "a+b*c", 18},
    {"x{t-1} + x{t+2} + x{t} + x{3} + x{-1}", "x{t-1}+x{t+2}+x{t}+x{3}+x{-1}", 15},
    {"x{t+0}", "x{t}", 3},
    {"x{t - -1}", "x{t+1}", 3},
    {"x{t + -1}", "x{t-1}", 3},
    {"x{-2}", "x{-2}", 3},
    {"\"high\" = x", "\"high\"=x", 0},  // a text has no number
    {"\"\" <> x", "\"\"<>x", 1},
    {"inf + nan", "inf+nan", NAN},  // plain variable names, never assigned
    {"Inf()", "Inf()", INFINITY},
};

class PrintTable : public testing::TestWithParam<PrintCase> {};

// Each row checks the grouping twice, by text and by value. For "a-(b-c)" the parentheses must
// stay and the value is 10 - (4 - 2) = 8; without them it would be 4. In "1 ? (0 ? 7 : 8) : 9"
// they may go, because "?" and ":" already enclose the middle branch.
TEST_P(PrintTable, PrintsBackAndEvaluates) {
  const PrintCase& c = GetParam();
  ExprPtr tree = ParseText(c.text);
  ASSERT_TRUE(tree);
  EXPECT_EQ(Print(*tree), c.printed);
  // A plain equality check would fail on the NAN row, because NaN is not equal to itself.
  EXPECT_TRUE(SameValue(EvaluateWith(*tree, kValues), c.value))
      << c.text << " gave " << EvaluateWith(*tree, kValues) << ", expected " << c.value;
  // The printed text means the same: it parses to a tree that prints and
  // evaluates alike.
  ExprPtr again = ParseText(c.printed);
  ASSERT_TRUE(again);
  EXPECT_EQ(Print(*again), c.printed);
  // The second tree is compared with the first one rather than with the table, so a mismatch here
  // points to printing or reparsing and not to a wrong expected value.
  EXPECT_TRUE(SameValue(EvaluateWith(*again, kValues), EvaluateWith(*tree, kValues)));
}

INSTANTIATE_TEST_SUITE_P(Parser, PrintTable, testing::ValuesIn(kPrintCases));

TEST(Parser, SignsLiveOnTheOperands) {
  ExprPtr minus3 = ParseText("-3");
  ASSERT_EQ(minus3->GetKind(), VRK_expression::kConstant);
  // The constant holds the bare 3 and the minus is kept apart as the node's sign, so code that
  // reads GetValue alone misses the sign. The cast relies on the kind asserted just before.
  EXPECT_EQ(static_cast<VRK_constant*>(minus3.get())->GetValue(), 3.0);
  EXPECT_EQ(minus3->GetSign(), -1);
  ExprPtr twice = ParseText("- -3");
  // Two minus signs cancel while parsing, leaving sign 1 and no extra node to print.
  EXPECT_EQ(twice->GetSign(), 1);
  // -(x^2) puts the sign on the "^" node, -x^2 on x.
  ExprPtr power = ParseText("-(x^2)");
  EXPECT_EQ(power->GetKind(), VRK_expression::kExp);
  EXPECT_EQ(power->GetSign(), -1);
  ExprPtr base = ParseText("-x^2");
  // The "^" node stays positive here because the minus went to x. With x = 3 that is (-3)^2 = 9,
  // against -9 for the parenthesized form above.
  EXPECT_EQ(base->GetSign(), 1);
}

// A subscript without a name is an absolute index, so x{3} gives an empty name and offset 3. The
// lowest int is the edge case: 2147483648 fits only together with its minus. It is spelled
// -2147483647 - 1 in the table because the positive literal does not fit an int.
TEST(Parser, SubscriptsParseToNameAndOffset) {
  struct Case {
    const char* text;
    const char* name;
    int offset;
  } cases[] = {{"x{t+1}", "t", 1}, {"x{t-2}", "t", -2}, {"x{3}", "", 3}, {"x{-1}", "", -1},
               {"x{t}", "t", 0},   {"x{ s }", "s", 0},  {"x{-2147483648}", "", -2147483647 - 1}};
  for (const Case& c : cases) {
    ExprPtr tree = ParseText(c.text);
    ASSERT_TRUE(tree) << c.text;
    ASSERT_EQ(tree->GetKind(), VRK_expression::kVariable);
    const VRK_subscript* s = static_cast<VRK_variable*>(tree.get())->GetSubscript();
    // Even x{t}, whose offset is 0, must carry a subscript object; a null pointer would make it
    // look like a plain x.
    ASSERT_NE(s, nullptr) << c.text;
    EXPECT_EQ(s->name, c.name) << c.text;
    EXPECT_EQ(s->offset, c.offset) << c.text;
  }
}

TEST(Parser, FunctionNamesIgnoreCaseButVariablesKeepIt) {
  ExprPtr tree = ParseText("SIN(X) + sin(x)");
  // Functions print in their own spelling, whatever the input used, while X and x stay two
  // variables. The value depends on that: sin(pi/2) + sin(0) = 1.
  EXPECT_EQ(Print(*tree), "Sin(X)+Sin(x)");
  EXPECT_DOUBLE_EQ(EvaluateWith(*tree, {{"X", kPi / 2}, {"x", 0}}), 1.0);
}

TEST(Parser, NulEndsTheText) {
  // The length 5 is needed to get the NUL and the "+" after it into the string; built from the
  // literal alone, it would stop at "1+2" and test nothing.
  std::string text("1+2\0+", 5);
  ExprPtr tree = ParseText(text);
  ASSERT_TRUE(tree);
  EXPECT_EQ(Print(*tree), "1+2");
}

// One faulty text with the exact message and the zero-based position it must report.
struct ErrorCase {
  const char* text;
  const char* message;
  int position;
};

// Positions follow the scanner: just past the token being looked at, the
// text's length at its end, the first character of a bad number.
const ErrorCase kErrorCases[] = {
    {"", "Empty expression", 0},
    {"   ", "Empty expression", 3},
    {"1 +", "Factor expected", 3},
    {"(1", "')' expected", 2},
    {"(1 2)", "')' expected", 4},
    {"a b", "Invalid expression", 3},
    {"1)", "Invalid expression", 2},
    {"a ? b", "':' expected", 5},
    {"a ? b c", "':' expected", 7},
    {"1 == 2", "Factor expected", 4},
    {"a >< b", "Factor expected", 4},
    {"*", "Factor expected", 1},
    {".", "Invalid numeric literal", 0},
    {"1 + .", "Invalid numeric literal", 4},
    {"_a", "Invalid token", 1},
    {"a + #", "Invalid token", 5},
    {"\"abc", "Invalid text literal, missing closing quote", 4},
    {"x = \"abc", "Invalid text literal, missing closing quote", 8},
    {"foo(1)", "Unknown function: foo", 4},
    {"1 + bar()", "Unknown function: bar", 8},
    {"Max(1 2)", "Comma expected in a function call", 7},
    {"normal(0)", "Function Normal requires 2 parameters", 9},
    {"Normal(0, 1, 2) + 1", "Function Normal requires 2 parameters", 17},
    {"Sum(1)", "Function Sum requires at least 2 parameters", 6},
    {"Abs()", "Function Abs requires 1 parameter", 5},
    {"Pi(1)", "Function Pi requires 0 parameters", 5},
    {"Discrete(1, 2, 0.5)", "Function Discrete requires at least 4 parameters", 19},
    {"Discrete(1, 2, 3, 0.1, 0.9)",
     "Discrete function requires even number of parameters equal or greater than 4", 27},
    {"customPDF(0, 1, 2, 1, 1)",
     "CustomPDF function requires even number of parameters equal or greater than 4", 24},
    {"Metalog(0, 1, 2, 1, 2, 0.5)", "Function Metalog requires at least 7 parameters", 27},
    {"Metalog(0, 1, 2, 1, 2, 0.3, 0.7, 1)",
     "Metalog function requires odd number of parameters equal or greater than 7", 35},
    {"Steps(0, 1, 2, 1)", "Steps function requires odd number of parameters equal or greater than 3", 17},
    {"TruncNormal(0, 1, 2, 3, 4)", "TruncNormal function requires 3 or 4 parameters", 26},
    {"x{t-1", "'}' expected", 5},
    {"x{t*2}", "Invalid subscript expression", 6},
    {"x{1+t}", "Invalid subscript expression", 6},
    {"x{Abs(1)}", "Invalid subscript expression", 9},
    {"x{t+0.5}", "Only integer constants are allowed in a subscript expression", 8},
    {"x{2.5} + 1", "Only integer constants are allowed in a subscript expression", 8},
    {"x{3000000000}", "Only integer constants are allowed in a subscript expression", 13},
    {"x{t - -2147483648}", "Only integer constants are allowed in a subscript expression", 18},
    {"x{y{1}}", "Nested subscript expressions are not allowed", 7},
    {"x{y{1}+1}", "Nested subscript expressions are not allowed", 9},
    {"x{}", "Factor expected", 3},
    // A negative subscript variable would silently be read as positive.
    {"x{-t}", "Invalid subscript expression", 2},
    {"x{ -t+1}", "Invalid subscript expression", 3},
    {"1 + x{-(t+1)}", "Invalid subscript expression", 6},
};

class ErrorTable : public testing::TestWithParam<ErrorCase> {};

// The parser reads one token ahead, which explains positions beyond the faulty part. In "Normal(0,
// 1, 2) + 1" the wrong count is noticed after the "+" has been read, hence 17. The refused minus
// in "x{-t}" is reported at the sign itself, position 2.
TEST_P(ErrorTable, ReportsFirstErrorAndPosition) {
  const ErrorCase& c = GetParam();
  int position = -1;
  std::string message = "untouched";
  // A position map is passed although nothing is read from it, so that the failing parses also run
  // with recording switched on.
  VRK_positionMap positions;
  VRK_expression* tree = VRK_expression::Parse(c.text, &position, &message, &positions, nullptr);
  EXPECT_EQ(tree, nullptr);
  // This is a no-op for the expected null, and it frees the tree if a text is wrongly accepted.
  delete tree;
  EXPECT_EQ(message, c.message) << c.text;
  EXPECT_EQ(position, c.position) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Parser, ErrorTable, testing::ValuesIn(kErrorCases));

TEST(Parser, OutputsAreOptionalAndUntouchedOnSuccess) {
  // Each output may be null, so a failing parse must report its error without writing through any
  // of them.
  EXPECT_EQ(VRK_expression::Parse("1 +", nullptr, nullptr, nullptr, nullptr), nullptr);
  // The odd start values reveal any write: callers have to look at the returned tree, since
  // position and message say nothing about success.
  int position = 77;
  std::string message = "keep";
  ExprPtr tree(VRK_expression::Parse("1 + 2", &position, &message, nullptr, nullptr));
  ASSERT_TRUE(tree);
  EXPECT_EQ(position, 77);
  EXPECT_EQ(message, "keep");
}

TEST(Parser, ParserObjectCanBeReused) {
  VRK_expressionParser parser;
  std::string message;
  int position = 0;
  // This parse stops inside an open parenthesis. Whatever depth or token state it leaves behind
  // must not leak into the next call on the same object.
  EXPECT_EQ(parser.Parse("(1", &message, &position, nullptr, nullptr), nullptr);
  ExprPtr tree(parser.Parse("1 + 1", &message, &position, nullptr, nullptr));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Evaluate(nullptr), 2.0);
}

TEST(Parser, RecordsSourcePositionsOfLeavesAndCalls) {
  const std::string text = "y = a + Normal(x, 2) * \"s\" - z{t-1}";
  VRK_positionMap positions;
  // The map refers to nodes of this tree, so the tree has to outlive the loop that prints them. A
  // plain expression accepts "=" as a comparison, which is why y is recorded like any other
  // operand.
  ExprPtr tree(VRK_expression::Parse(text, nullptr, nullptr, &positions, nullptr));
  ASSERT_TRUE(tree);
  // Collect "printed node -> position" pairs.
  std::map<std::string, int> found;
  for (const auto& entry : positions) found[Print(*entry.first)] = entry.second;
  std::map<std::string, int> expected = {{"y", 0},  {"a", 4},        {"Normal(x,2)", 8},
                                         {"x", 15}, {"2", 18},       {"\"s\"", 23},
                                         {"z{t-1}", 29}};
  EXPECT_EQ(found, expected);  // operators get none, nor does t inside the subscript
  // A cross-check of the table itself: the character at each position must be the first one of the
  // printed node, for example "z" at offset 29.
  for (const auto& entry : expected) EXPECT_EQ(text.compare(entry.second, 1, entry.first, 0, 1), 0);
}

// A parser with two policy hooks. Both report a refusal by filling errorText, one by returning
// false and the other by returning null instead of the call.
class RefusingParser : public VRK_expressionParser {
 public:
  bool OnIdentifier(const std::string& name, std::string& errorText) override {
    if (name != "secret") return true;
    errorText = "not allowed here";
    return false;
  }
  VRK_expression* ValidateFunction(VRK_function* call, std::string& errorText) override {
    // The comparison uses the function's own spelling, so "exp(1)" in the test below is caught as
    // well.
    if (std::string(call->GetName()) != "Exp") return call;
    errorText = "no exponentials";
    return nullptr;
  }
};

TEST(Parser, PolicyRefusalsBecomeErrors) {
  RefusingParser parser;
  std::string message;
  int position = -1;
  EXPECT_EQ(parser.Parse("1 + secret", &message, &position, nullptr, nullptr), nullptr);
  // The parser wraps the text from OnIdentifier in a message with the variable's name, whereas the
  // text from ValidateFunction is passed on as it is.
  EXPECT_EQ(message, "Invalid variable 'secret': not allowed here");
  EXPECT_EQ(position, 10);
  EXPECT_EQ(parser.Parse("exp(1) * 2", &message, &position, nullptr, nullptr), nullptr);
  EXPECT_EQ(message, "no exponentials");
  EXPECT_EQ(position, 8);
  // Neither hook objects to Ln or public, so the same parser object succeeds right after two
  // refusals. This call goes through the reader, with the parser passed as an argument.
  ExprPtr fine(VRK_expressionReader::Parse(parser, "Ln(1) + public", &message, &position, nullptr, nullptr));
  EXPECT_TRUE(fine);
}

// The depth has to be bounded while parsing, or long inputs could exhaust the stack. The four
// texts nest in different ways: parentheses, signs, a left-grouped sum and a chain of
// conditionals.
TEST(Parser, RefusesTextsNestedBeyondTheLimit) {
  std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  int position = -1;
  std::string message;
  EXPECT_EQ(VRK_expression::Parse(deep, &position, &message, nullptr, nullptr), nullptr);
  EXPECT_EQ(message, "Expression is nested too deeply");
  std::string signs = std::string(100000, '-') + "1";
  EXPECT_EQ(VRK_expression::Parse(signs, &position, &message, nullptr, nullptr), nullptr);
  std::string chain = "1";
  // This text has no parentheses, but "+" groups to the left, so each further term would put the
  // tree one level deeper.
  for (int i = 0; i < 100000; i++) chain += "+1";
  EXPECT_EQ(VRK_expression::Parse(chain, &position, &message, nullptr, nullptr), nullptr);
  EXPECT_EQ(message, "Expression is nested too deeply");
  std::string conditionals;
  // Each conditional becomes the last branch of the one before it, so this chain nests to the
  // right.
  for (int i = 0; i < 100000; i++) conditionals += "1 ? 2 : ";
  conditionals += "3";
  EXPECT_EQ(VRK_expression::Parse(conditionals, &position, &message, nullptr, nullptr), nullptr);
  // Realistic depths are fine.
  std::string moderate = std::string(100, '(') + "1" + std::string(100, ')');
  std::string sum = "1";
  // Whoever changes the limit has to keep 500 additions and 100 parentheses working, while 5000
  // parentheses must still fail. The sum is 1 + 500 = 501.
  for (int i = 0; i < 500; i++) sum += "+1";
  EXPECT_EQ(EvaluateText(moderate), 1.0);
  EXPECT_EQ(EvaluateText(sum), 501.0);
}

// Numbers are read and written as in the "C" locale whatever the process's
// numeric locale says.
TEST(Parser, NumbersIgnoreTheProcessLocale) {
  // The locale goes by two spellings on different systems. setlocale returns null and changes
  // nothing when a name is not installed, so the test is skipped only if both fail.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma installed";
  ExprPtr tree = ParseText("3.25 * 2 + 0.5");
  // Null is handled by hand here because an ASSERT would leave the function early, with the comma
  // locale still set for the tests that follow.
  std::string printed = tree ? Print(*tree) : "";
  double value = tree ? tree->Evaluate(nullptr) : 0;
  // The locale is put back before the checks. A locale-dependent reader would have stopped at the
  // "." in 3.25, and a locale-dependent printer would have written "3,25".
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(printed, "3.25*2+0.5");
  EXPECT_EQ(value, 7.0);
}

}  // namespace

}  // namespace parser_test
