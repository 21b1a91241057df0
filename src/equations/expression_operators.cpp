/*
 * Implements evaluation and rewriting of operator nodes. Evaluation reads operands through
 * VRK_operandValue, which applies each operand's sign; the node's own sign is left to whoever
 * reads the node. Walks visit the node before its operands, while Simplify works on the operands
 * first so that constants fold upwards. Simplify and SolveFor may delete the node they are called
 * on, after storing its replacement through the given owner, so a caller must not use the old
 * pointer after a true result.
 */
#include "equations/expression_operators.h"

#include <cmath>

#include "equations/expression_leaves.h"
#include "equations/expression_operand.h"
#include "equations/expression_visitor.h"

void VRK_operator::Accept(VRK_expressionVisitor& visitor) { visitor.VisitOperator(this); }
void VRK_operator::Accept(VRK_constExpressionVisitor& visitor) const { visitor.VisitOperator(this); }
void VRK_operator::Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  visitor.VisitOperator(this, owner);
}

VRK_binaryOperator::~VRK_binaryOperator() {
  delete left_;
  delete right_;
}

// Takes over the operands only when the kind is known. On null they still belong to the caller.
VRK_binaryOperator* VRK_binaryOperator::Create(int kind, VRK_expression* left, VRK_expression* right) {
  switch (kind) {
    case kPlus: return new VRK_operatorPlus(left, right);
    case kMinus: return new VRK_operatorMinus(left, right);
    case kMultiply: return new VRK_operatorMultiply(left, right);
    case kDivide: return new VRK_operatorDivide(left, right);
    case kExp: return new VRK_operatorExp(left, right);
    case kEQ: return new VRK_operatorEQ(left, right);
    case kNE: return new VRK_operatorNE(left, right);
    case kLT: return new VRK_operatorLT(left, right);
    case kLE: return new VRK_operatorLE(left, right);
    case kGT: return new VRK_operatorGT(left, right);
    case kGE: return new VRK_operatorGE(left, right);
    default: return nullptr;
  }
}

VRK_expression* VRK_binaryOperator::Clone() const {
  // The sign is not passed to Create; CopyBaseTo brings it over with the other base fields.
  VRK_binaryOperator* copy = Create(GetKind(), left_ != nullptr ? left_->Clone() : nullptr,
                                    right_ != nullptr ? right_->Clone() : nullptr);
  CopyBaseTo(copy);
  return copy;
}

bool VRK_binaryOperator::IsDeterministic() const {
  // A missing operand counts as deterministic.
  return (left_ == nullptr || left_->IsDeterministic()) && (right_ == nullptr || right_->IsDeterministic());
}

void VRK_binaryOperator::Traverse(VRK_expressionVisitor& visitor) {
  Accept(visitor);
  if (left_ != nullptr) left_->Traverse(visitor);
  if (right_ != nullptr) right_->Traverse(visitor);
}

void VRK_binaryOperator::Traverse(VRK_constExpressionVisitor& visitor) const {
  Accept(visitor);
  if (left_ != nullptr) left_->Traverse(visitor);
  if (right_ != nullptr) right_->Traverse(visitor);
}

void VRK_binaryOperator::Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  // The operands are read after this call, so the visitor may replace them and the walk follows
  // the new ones, but this node must still exist.
  Accept(visitor, owner);
  if (left_ != nullptr) left_->Traverse(visitor, &left_);
  if (right_ != nullptr) right_->Traverse(visitor, &right_);
}

bool VRK_binaryOperator::Simplify(VRK_expression** owner) {
  bool changed = false;
  // Each operand gets the address of its own field, so a folded operand is already in place when
  // its kind is tested below. In (1+2)*4 the left side becomes 3 first, and the product then folds
  // to 12.
  if (left_ != nullptr) changed |= left_->Simplify(&left_);
  if (right_ != nullptr) changed |= right_->Simplify(&right_);
  // An operand with a bound index is left alone even if it is a constant, because its value may
  // come from the context and folding would freeze it.
  if (left_ == nullptr || right_ == nullptr || left_->GetKind() != kConstant || right_->GetKind() != kConstant ||
      left_->GetBoundIndex() >= 0 || right_->GetBoundIndex() >= 0)
    return changed;
  // Evaluate leaves out this node's sign, so it is multiplied in here. For -(2-5) that is -1 * -3,
  // giving the constant 3. No context is needed, as both operands are unbound constants.
  VRK_constant* folded = VRK_constant::MakeSigned(GetSign() * Evaluate(nullptr));
  *owner = folded;
  // The destructor also deletes both constants, whose values are already in folded.
  delete this;
  return true;
}

bool VRK_binaryOperator::SolveFor(const std::string& name, VRK_expression** thisSide, VRK_expression** otherSide) {
  int kind = GetKind();
  if (kind != kPlus && kind != kMinus && kind != kMultiply && kind != kDivide) return false;
  // The refusals all come before the first change, so a false result leaves both sides as they
  // were.
  if (left_ == nullptr || right_ == nullptr || *otherSide == nullptr) return false;
  bool inLeft = left_->CountVariable(name) > 0, inRight = right_->CountVariable(name) > 0;
  // The name must occur in exactly one operand. With x on both sides of the operator, as in x +
  // 2*x, moving one operand across would not isolate it.
  if (inLeft == inRight) return false;
  // sign * (L op R) = O  is  L op R = sign * O.
  VRK_expression* other = *otherSide;
  // For -(x + 3) = 10 the other side becomes -10, and the plus case below then gives x = -10 - 3 =
  // -13.
  if (GetSign() < 0) other->FlipSign();
  // The kept operand retains its own sign, so this side can end up as -x.
  VRK_expression* keep = inLeft ? left_ : right_;
  VRK_expression* moved = inLeft ? right_ : left_;
  VRK_expression* rebuilt = nullptr;
  // Minus and divide depend on which side is kept: 10 - x = 4 gives x = 10 - 4, and 12 / x = 4
  // gives x = 12 / 4, while x - 4 = 10 gives x = 10 + 4.
  switch (kind) {
    case kPlus:  // L = O - R, R = O - L
      rebuilt = new VRK_operatorMinus(other, moved);
      break;
    case kMinus:  // L = O + R, R = L - O
      rebuilt = inLeft ? static_cast<VRK_expression*>(new VRK_operatorPlus(other, moved))
                       : new VRK_operatorMinus(moved, other);
      break;
    case kMultiply:  // L = O / R, R = O / L
      rebuilt = new VRK_operatorDivide(other, moved);
      break;
    default:  // L = O * R, R = L / O
      rebuilt = inLeft ? static_cast<VRK_expression*>(new VRK_operatorMultiply(other, moved))
                       : new VRK_operatorDivide(moved, other);
      break;
  }
  // Both operands now live in the rewritten sides, so they must be detached before the destructor
  // would delete them.
  ReleaseOperands();
  *thisSide = keep;
  *otherSide = rebuilt;
  delete this;
  return true;
}

double VRK_operatorPlus::Evaluate(VRK_evalContext* context) const {
  // C++ does not fix the evaluation order of the two sides of +. Reading the left operand into a
  // local first makes the order definite, which matters when operands draw random numbers. The
  // other left-first operators do the same.
  double x = VRK_operandValue(left_, context);
  return x + VRK_operandValue(right_, context);
}

double VRK_operatorMinus::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x - VRK_operandValue(right_, context);
}

double VRK_operatorMultiply::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x * VRK_operandValue(right_, context);
}

double VRK_operatorDivide::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x / VRK_operandValue(right_, context);
}

double VRK_operatorExp::Evaluate(VRK_evalContext* context) const {
  // Unlike the other operators, the right operand is read first. Swapping the order would change
  // which operand gets which draw in a random expression.
  double y = VRK_operandValue(right_, context);
  return std::pow(VRK_operandValue(left_, context), y);
}

double VRK_operatorEQ::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x == VRK_operandValue(right_, context) ? 1.0 : 0.0;
}

double VRK_operatorNE::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  // Tests equality and inverts the answer, so a NaN on either side gives 1.0.
  return x == VRK_operandValue(right_, context) ? 0.0 : 1.0;
}

double VRK_operatorLT::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x < VRK_operandValue(right_, context) ? 1.0 : 0.0;
}

double VRK_operatorLE::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x <= VRK_operandValue(right_, context) ? 1.0 : 0.0;
}

double VRK_operatorGT::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x > VRK_operandValue(right_, context) ? 1.0 : 0.0;
}

double VRK_operatorGE::Evaluate(VRK_evalContext* context) const {
  double x = VRK_operandValue(left_, context);
  return x >= VRK_operandValue(right_, context) ? 1.0 : 0.0;
}

VRK_operatorConditional::~VRK_operatorConditional() {
  delete condition_;
  delete ifTrue_;
  delete ifFalse_;
}

VRK_expression* VRK_operatorConditional::Clone() const {
  VRK_operatorConditional* copy =
      new VRK_operatorConditional(condition_ != nullptr ? condition_->Clone() : nullptr,
                                  ifTrue_ != nullptr ? ifTrue_->Clone() : nullptr,
                                  ifFalse_ != nullptr ? ifFalse_->Clone() : nullptr);
  CopyBaseTo(copy);
  return copy;
}

bool VRK_operatorConditional::IsDeterministic() const {
  return (condition_ == nullptr || condition_->IsDeterministic()) &&
         (ifTrue_ == nullptr || ifTrue_->IsDeterministic()) && (ifFalse_ == nullptr || ifFalse_->IsDeterministic());
}

void VRK_operatorConditional::Traverse(VRK_expressionVisitor& visitor) {
  Accept(visitor);
  if (condition_ != nullptr) condition_->Traverse(visitor);
  if (ifTrue_ != nullptr) ifTrue_->Traverse(visitor);
  if (ifFalse_ != nullptr) ifFalse_->Traverse(visitor);
}

void VRK_operatorConditional::Traverse(VRK_constExpressionVisitor& visitor) const {
  Accept(visitor);
  if (condition_ != nullptr) condition_->Traverse(visitor);
  if (ifTrue_ != nullptr) ifTrue_->Traverse(visitor);
  if (ifFalse_ != nullptr) ifFalse_->Traverse(visitor);
}

void VRK_operatorConditional::Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  // As with the binary operators, the operands are read after the visitor returns, so it must not
  // delete this node.
  Accept(visitor, owner);
  if (condition_ != nullptr) condition_->Traverse(visitor, &condition_);
  if (ifTrue_ != nullptr) ifTrue_->Traverse(visitor, &ifTrue_);
  if (ifFalse_ != nullptr) ifFalse_->Traverse(visitor, &ifFalse_);
}

bool VRK_operatorConditional::Simplify(VRK_expression** owner) {
  bool changed = false;
  if (condition_ != nullptr) changed |= condition_->Simplify(&condition_);
  if (ifTrue_ != nullptr) changed |= ifTrue_->Simplify(&ifTrue_);
  if (ifFalse_ != nullptr) changed |= ifFalse_->Simplify(&ifFalse_);
  // Only the condition has to be constant; the branches may hold variables or random calls. All
  // three operands must be present, even the one that would be dropped.
  if (condition_ == nullptr || ifTrue_ == nullptr || ifFalse_ == nullptr || condition_->GetKind() != kConstant ||
      condition_->GetBoundIndex() >= 0)
    return changed;
  // The signed value is compared with zero just as in Evaluate, so a NaN constant picks the true
  // branch here too.
  VRK_expression*& chosen = condition_->EvaluateSigned(nullptr) != 0.0 ? ifTrue_ : ifFalse_;
  VRK_expression* kept = chosen;
  // Clearing the field through the reference keeps the destructor from deleting the kept branch.
  // The other branch and the condition go with the node.
  chosen = nullptr;
  // The node's sign moves to the branch: -(1 ? x : y) becomes -x, and a branch that was already
  // negative becomes positive.
  if (GetSign() < 0) kept->FlipSign();
  *owner = kept;
  delete this;
  return true;
}

double VRK_operatorConditional::Evaluate(VRK_evalContext* context) const {
  // NaN != 0 holds, so a NaN condition takes the true branch.
  if (VRK_operandValue(condition_, context) != 0.0) return VRK_operandValue(ifTrue_, context);
  // Reached just when the condition equals zero, and -0.0 counts as zero.
  return VRK_operandValue(ifFalse_, context);
}
