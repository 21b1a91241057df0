/*
 * Implements the leaves of expression trees, which have no children to walk. A variable is either
 * bound to a slot of the evaluation context or falls back on its own value, and it owns a private
 * copy of its subscript. Constants that replace other nodes are built by MakeSigned, which puts a
 * negative value's sign on the node.
 */
#include "equations/expression_leaves.h"

#include <limits>

#include "equations/eval_context.h"
#include "equations/expression_operand.h"
#include "equations/expression_visitor.h"

// Starts unbound (slot -1) with NaN as its own value, so evaluating it before a value is set gives
// NaN and not a plausible number.
VRK_variable::VRK_variable(const std::string& name, const VRK_subscript* subscript)
    : VRK_expression(kVariableLeaf),
      name_(name),
      slotIndex_(-1),
      ownValue_(std::numeric_limits<double>::quiet_NaN()),
      subscript_(subscript != nullptr ? new VRK_subscript(*subscript) : nullptr) {}

VRK_variable::~VRK_variable() { delete subscript_; }

VRK_expression* VRK_variable::Clone() const {
  VRK_variable* copy = new VRK_variable(name_, subscript_);
  CopyBaseTo(copy);
  // The clone stays bound to the same slot, so it reads the same context value as the original.
  copy->slotIndex_ = slotIndex_;
  copy->ownValue_ = ownValue_;
  return copy;
}

void VRK_variable::Accept(VRK_expressionVisitor& visitor) { visitor.VisitVariable(this); }
void VRK_variable::Accept(VRK_constExpressionVisitor& visitor) const { visitor.VisitVariable(this); }
void VRK_variable::Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  visitor.VisitVariable(this, owner);
}

double VRK_variable::Evaluate(VRK_evalContext* context) const { return VRK_variableValue(this, context); }

void VRK_variable::SetSubscript(int offset, const std::string& name) {
  // Built before the old subscript is deleted, because name may refer to the string inside it.
  VRK_subscript* fresh = new VRK_subscript(offset, name);
  delete subscript_;
  subscript_ = fresh;
}

void VRK_variable::SetSubscript(const VRK_subscript* subscript) {
  if (subscript == subscript_) return;
  VRK_subscript* fresh = subscript != nullptr ? new VRK_subscript(*subscript) : nullptr;
  delete subscript_;
  subscript_ = fresh;
}

void VRK_variable::ClearSubscript() {
  delete subscript_;
  subscript_ = nullptr;
}

VRK_constant* VRK_constant::MakeSigned(double value) {
  // -2.5 becomes 2.5 with sign -1. NaN and -0.0 are not below zero and are stored as given.
  VRK_constant* c = new VRK_constant(value < 0 ? -value : value);
  if (value < 0) c->SetSign(-1);
  return c;
}

VRK_constant* VRK_replaceByConstant(VRK_variable* variable, VRK_expression** owner, double value) {
  VRK_constant* constant = VRK_constant::MakeSigned(value);
  // The signs combine: replacing -x by -3 first gives 3 with sign -1, and the flip turns it into
  // +3.
  if (variable->GetSign() < 0) constant->FlipSign();
  *owner = constant;
  delete variable;
  return constant;
}

VRK_expression* VRK_constant::Clone() const {
  VRK_constant* copy = new VRK_constant(value_);
  CopyBaseTo(copy);
  return copy;
}

void VRK_constant::Accept(VRK_expressionVisitor& visitor) { visitor.VisitConstant(this); }
void VRK_constant::Accept(VRK_constExpressionVisitor& visitor) const { visitor.VisitConstant(this); }
void VRK_constant::Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  visitor.VisitConstant(this, owner);
}

VRK_expression* VRK_textLiteral::Clone() const {
  VRK_textLiteral* copy = new VRK_textLiteral(text_);
  CopyBaseTo(copy);
  return copy;
}

void VRK_textLiteral::Accept(VRK_expressionVisitor& visitor) { visitor.VisitTextLiteral(this); }
void VRK_textLiteral::Accept(VRK_constExpressionVisitor& visitor) const { visitor.VisitTextLiteral(this); }
void VRK_textLiteral::Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  visitor.VisitTextLiteral(this, owner);
}

double VRK_textLiteral::Evaluate(VRK_evalContext*) const { return std::numeric_limits<double>::quiet_NaN(); }
