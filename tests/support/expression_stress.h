// Stress checks of the expression language shared by the in-tree robustness
// tests and the fuzzers: hostile numbers, random and adversarial expression
// texts, and a check that runs a parsed tree through everything a tree goes
// through (printing, parsing back, copying, evaluating, simplifying).
#ifndef TARSK_TESTS_SUPPORT_EXPRESSION_STRESS_H
#define TARSK_TESTS_SUPPORT_EXPRESSION_STRESS_H

#include <random>
#include <string>
#include <vector>

class VRK_expression;
class VRK_extFunctionContainer;

namespace tarsk_test {

// NaN, both infinities, the largest and smallest doubles, a denormal, zeros
// of both signs, numbers just outside the int range and ordinary ones.
const std::vector<double>& HostileDoubles();

// The first problem found, empty when none: the tree's print must parse
// (with the same user functions) to a tree with the same print, a copy must
// print the same, evaluation with variables bound to hostile values must
// give the same answer twice for a deterministic tree, and simplifying a copy
// must keep it printable and evaluable.
std::string CheckExpressionTree(const VRK_expression& tree, const VRK_extFunctionContainer* functions);

// A random text of the language: operators, conditionals, built-in calls
// with right or wrong argument counts, numbers, text literals, variables with
// subscripts, and now and then a character or token that does not belong.
std::string RandomExpressionText(std::mt19937& rng, int maxDepth);

// Texts that attack the parser's limits: deep nesting of each construct,
// long identifiers and numbers, odd subscripts, unknown functions.
std::vector<std::string> AdversarialExpressionTexts();

}  // namespace tarsk_test

#endif
