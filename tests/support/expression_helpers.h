// Helpers of the expression-language tests: parse a text into an owned tree,
// print it, and evaluate it with named values.
#ifndef TARSK_TESTS_SUPPORT_EXPRESSION_HELPERS_H
#define TARSK_TESTS_SUPPORT_EXPRESSION_HELPERS_H

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "equations/eval_context.h"
#include "equations/expression.h"
#include "equations/ext_function_container.h"

typedef std::unique_ptr<VRK_expression> ExprPtr;
typedef std::vector<std::pair<std::string, double>> NamedValues;

// The tree of text, or null with the parser's message recorded as a test failure.
inline ExprPtr ParseText(const std::string& text, const VRK_extFunctionContainer* functions = nullptr) {
  int position = -1;
  std::string message;
  ExprPtr tree(VRK_expression::Parse(text, &position, &message, nullptr, functions));
  if (!tree) ADD_FAILURE() << "'" << text << "' did not parse: " << message << " at " << position;
  return tree;
}

inline std::string Print(const VRK_expression& tree) {
  std::string out;
  tree.ToStringSigned(out);
  return out;
}

// Binds tree to a context holding values and evaluates it; random functions
// draw from generator (null: the context has none).
inline double EvaluateWith(VRK_expression& tree, const NamedValues& values, VRK_randGen* generator = nullptr) {
  VRK_evalContext context(0);
  for (const auto& v : values) context.SetVariableValue(context.AddVariable(v.first), v.second);
  context.SetGenerator(generator);
  tree.Bind(context);
  return tree.EvaluateSigned(&context);
}

inline double EvaluateText(const std::string& text, const NamedValues& values = NamedValues(),
                           const VRK_extFunctionContainer* functions = nullptr) {
  ExprPtr tree = ParseText(text, functions);
  if (!tree) return std::nan("");
  return EvaluateWith(*tree, values);
}

// Equal as doubles, with NaN equal to NaN.
inline bool SameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

#endif
