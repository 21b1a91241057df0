// The expression language on hostile input: texts that attack the parser's
// limits and random texts must parse or fail with a position inside the text,
// every parsed tree must print, parse back, copy, evaluate and simplify, and
// each of the 64 built-ins must answer any arguments, however hostile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "equations/eval_context.h"
#include "equations/expression.h"
#include "equations/ext_function_container.h"
#include "equations/std_function.h"
#include "foundation/rand_gen.h"
#include "support/expression_stress.h"

namespace expression_robustness_test {

namespace {

using tarsk_test::CheckExpressionTree;
using tarsk_test::HostileDoubles;

// Parses the text; a failure must name a position within the text.
std::unique_ptr<VRK_expression> ParseChecked(const std::string& text, const VRK_extFunctionContainer* functions) {
  int position = -1;
  std::string message;
  std::unique_ptr<VRK_expression> tree(VRK_expression::Parse(text, &position, &message, nullptr, functions));
  if (!tree) {
    EXPECT_GE(position, 0) << text.substr(0, 80);
    EXPECT_LE(position, static_cast<int>(text.size())) << text.substr(0, 80);
    EXPECT_FALSE(message.empty()) << text.substr(0, 80);
  }
  return tree;
}

TEST(ExpressionRobustness, AdversarialTextsParseOrFailCleanly) {
  int parsed = 0, refused = 0;
  for (const std::string& text : tarsk_test::AdversarialExpressionTexts()) {
    std::unique_ptr<VRK_expression> tree = ParseChecked(text, nullptr);
    if (!tree) {
      refused++;
      continue;
    }
    parsed++;
    EXPECT_EQ(CheckExpressionTree(*tree, nullptr), "") << text.substr(0, 80);
  }
  EXPECT_GT(parsed, 0);
  EXPECT_GT(refused, 0);
}

TEST(ExpressionRobustness, RandomTextsParseOrFailCleanly) {
  std::mt19937 rng(4242);
  VRK_extFunctionContainer functions;
  int failing = -1, position = -1;
  std::string message;
  ASSERT_TRUE(functions.SetDefinitions({"f(x)=x*x-1", "g(a,b)=If(a>b,f(a),b)", "r(x)=Normal(x,1)"}, &failing,
                                       &position, &message))
      << message;
  int parsed = 0;
  for (int i = 0; i < 3000; i++) {
    std::string text = tarsk_test::RandomExpressionText(rng, 1 + i % 5);
    if (i % 7 == 0) text = "g(" + text + ",f(x))+r(y)";
    std::unique_ptr<VRK_expression> tree = ParseChecked(text, &functions);
    if (!tree) continue;
    parsed++;
    EXPECT_EQ(CheckExpressionTree(*tree, &functions), "") << text;
  }
  EXPECT_GT(parsed, 300);
}

// Every built-in with every argument count it accepts (up to 8), arguments
// drawn from the hostile numbers, twice with the same seed: the result of a
// deterministic built-in must not change, and nothing may crash or hang.
TEST(ExpressionRobustness, EveryBuiltInAnswersHostileArguments) {
  int count = 0;
  const VRK_stdFunctionEntry* table = VRK_stdFunction::GetTable(&count);
  ASSERT_EQ(count, 64);
  const std::vector<double>& values = HostileDoubles();
  std::mt19937 rng(99);
  for (int f = 0; f < count; f++) {
    const VRK_stdFunctionEntry& entry = table[f];
    int least = entry.arity >= 0 ? entry.arity : -entry.arity;
    int most = entry.arity >= 0 ? entry.arity : 8;
    for (int arity = least; arity <= most; arity++) {
      std::string text = std::string(entry.name) + "(";
      for (int a = 0; a < arity; a++) text += (a ? ",v" : "v") + std::to_string(a);
      text += ")";
      int position = -1;
      std::string message;
      std::unique_ptr<VRK_expression> tree(VRK_expression::Parse(text, &position, &message, nullptr, nullptr));
      if (!tree) continue;  // argument counts the function's own rule refuses
      int trials = arity == 0 ? 1 : 300;
      for (int t = 0; t < trials; t++) {
        VRK_evalContext context(0);
        std::vector<double> args;
        for (int a = 0; a < arity; a++) {
          // The first trials walk every hostile number through every place.
          double x = t < static_cast<int>(values.size()) ? values[(t + a) % values.size()] : values[rng() % values.size()];
          args.push_back(x);
          context.SetVariableValue(context.AddVariable("v" + std::to_string(a)), x);
        }
        VRK_randGen generator(t + 1);
        context.SetGenerator(&generator);
        tree->Bind(context);
        double first = tree->EvaluateSigned(&context);
        generator.Seed(t + 1);
        double second = tree->EvaluateSigned(&context);
        if (!entry.random) {
          EXPECT_TRUE((std::isnan(first) && std::isnan(second)) || first == second) << text;
        }
      }
    }
  }
}

// Calls through user functions add up: each function's body is within the
// parser's depth limit, but a chain of them may not be deeper than one text
// could be.
TEST(ExpressionRobustness, ChainsOfDeepUserFunctionsStayBounded) {
  // f<k>(x) = ((f<k-1>(x)+1)+1)...: each call sits at the bottom of a body
  // 390 levels deep, so evaluating the last one nests every body.
  auto body = [](const std::string& inner) {
    std::string text = inner;
    for (int i = 0; i < 390; i++) text = "(" + text + "+1)";
    return text;
  };
  std::vector<std::string> texts = {"f0(x)=" + body("x")};
  for (int k = 1; k < 200; k++)
    texts.push_back("f" + std::to_string(k) + "(x)=" + body("f" + std::to_string(k - 1) + "(x)"));
  VRK_extFunctionContainer functions;
  int failing = -1, position = -1;
  std::string message;
  bool accepted = functions.SetDefinitions(texts, &failing, &position, &message);
  if (!accepted) {
    // Refusing the chain is one safe answer, with the failing definition named.
    EXPECT_GE(failing, 0);
    EXPECT_FALSE(message.empty());
    return;
  }
  // Accepting it means evaluating it must not exhaust the stack.
  std::unique_ptr<VRK_expression> tree(VRK_expression::Parse("f199(1)", &position, &message, nullptr, &functions));
  if (!tree) {
    EXPECT_FALSE(message.empty());
    return;
  }
  VRK_evalContext context(0);
  tree->Bind(context);
  EXPECT_EQ(tree->EvaluateSigned(&context), 1 + 200 * 390);
}

}  // namespace

}  // namespace expression_robustness_test
