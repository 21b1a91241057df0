/*
 * Supplies the behaviour of a plain leaf: traversal is one Accept, and the rewriting calls report
 * no change. Bind runs the ordinary traversal with the context's binder as the visitor. The static
 * builders grow sums to the left, each new variable becoming the right operand.
 */
#include "equations/expression.h"

#include "equations/eval_context.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/expression_visitor.h"
#include "equations/binders.h"

VRK_expression::~VRK_expression() {}

bool VRK_expression::IsOperator() const { return false; }

bool VRK_expression::IsDeterministic() const { return true; }

void VRK_expression::Traverse(VRK_expressionVisitor& visitor) { Accept(visitor); }

void VRK_expression::Traverse(VRK_constExpressionVisitor& visitor) const { Accept(visitor); }

void VRK_expression::Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  // The visitor may replace this node through owner, so nothing touches the node after Accept
  // returns.
  Accept(visitor, owner);
}

bool VRK_expression::SolveFor(const std::string&, VRK_expression**, VRK_expression**) { return false; }

bool VRK_expression::Simplify(VRK_expression**) { return false; }

double VRK_evalContextGetValue(VRK_evalContext* context, int index) { return context->GetValue(index); }

void VRK_expression::Bind(VRK_evalContext& context) { Traverse(*context.GetBinder()); }

VRK_expression* VRK_expression::MakeSum(const std::vector<std::string>& names,
                                        const std::vector<VRK_subscript>* subscripts) {
  if (names.empty()) return new VRK_constant(0.0);
  VRK_expression* sum = nullptr;
  for (size_t i = 0; i < names.size(); i++) {
    // A subscript list shorter than names is accepted; the remaining variables get none.
    const VRK_subscript* sub = (subscripts != nullptr && i < subscripts->size()) ? &(*subscripts)[i] : nullptr;
    VRK_expression* term = new VRK_variable(names[i], sub);
    sum = sum == nullptr ? term : new VRK_operatorPlus(sum, term);
  }
  return sum;
}

// The passed tree is either deleted or becomes part of the result, so callers must continue with
// the returned pointer.
VRK_expression* VRK_expression::AddTerm(VRK_expression* tree, const std::string& name,
                                        const VRK_subscript* subscript) {
  VRK_expression* term = new VRK_variable(name, subscript);
  if (tree == nullptr) return term;
  // The kind test has to come first because the cast is unchecked. Negative zero also compares
  // equal to 0.0 and is dropped.
  if (tree->GetKind() == kConstant && static_cast<VRK_constant*>(tree)->GetValue() * tree->GetSign() == 0.0) {
    delete tree;
    return term;
  }
  return new VRK_operatorPlus(tree, term);
}
