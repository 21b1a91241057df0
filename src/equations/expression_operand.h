// Reading operands fast. Operators and built-ins read every child through
// VRK_operandValue, which is VRK_expression::EvaluateSigned with constants
// and variables (about half of all nodes) read in place instead of through a
// virtual call. Internal to the expression classes.
#ifndef TARSK_EQUATIONS_EXPRESSION_OPERAND_H
#define TARSK_EQUATIONS_EXPRESSION_OPERAND_H

#include "equations/eval_context.h"
#include "equations/expression_leaves.h"
#include "foundation/number_text.h"

// A variable's value: the context's at its slot when bound, else its own.
// A tree bound to one context and evaluated against another (or none) must
// not read outside the values it is given.
inline double VRK_variableValue(const VRK_variable* v, const VRK_evalContext* context) {
  int slot = v->GetSlotIndex();
  if (slot < 0 || context == nullptr) return v->GetOwnValue();
  return slot < context->GetNumberOfValues() ? context->GetVariableValue(slot) : VRK_quietNaN();
}

inline double VRK_operandValue(const VRK_expression* e, VRK_evalContext* context) {
  double v;
  int tag = e->GetOperandTag();
  if (tag == VRK_expression::kConstantLeaf)
    v = static_cast<const VRK_constant*>(e)->GetValue();
  else if (tag == VRK_expression::kVariableLeaf)
    v = VRK_variableValue(static_cast<const VRK_variable*>(e), context);
  else if (tag == VRK_expression::kBoundNode && context != nullptr)
    v = context->GetValue(e->GetBoundIndex());
  else
    v = e->Evaluate(context);
  // A multiplication, not a branch on the sign: it keeps the reading free of
  // one more branch per operand, and is exact for +1 and -1.
  return v * e->GetSign();
}

#endif
