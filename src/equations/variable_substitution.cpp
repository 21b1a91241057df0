/*
 * Rewrites a formula tree in two passes: the first turns references to one variable into
 * constants, the second folds away sums and differences in which such a constant is zero. The
 * passes share a set of node addresses, filled by the visitor and read by Tidy, so the replacement
 * must be complete before tidying starts. Both work through owner slots, which lets the root
 * itself be exchanged.
 */
#include "equations/variable_substitution.h"

#include <set>

#include "equations/expression.h"
#include "equations/expression_function.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/expression_visitor.h"

namespace {

class ReplaceVariable : public VRK_mutatingExpressionVisitor {
 public:
  ReplaceVariable(const std::string& name, double value) : name_(name), value_(value) {}
  void VisitVariable(VRK_variable* node, VRK_expression** owner) override {
    if (node->GetName() != name_) return;
    made.insert(VRK_replaceByConstant(node, owner, value_));
  }
  // The constants that took a variable's place.
  std::set<const VRK_expression*> made;

 private:
  // A reference, so the caller's string must outlive the visitor.
  const std::string& name_;
  double value_;
};

typedef std::set<const VRK_expression*> Made;

// Only zeros this rewrite made are dropped; a 0 the user wrote stays.
bool IsMadeZero(const VRK_expression* e, const Made& made) {
  // The membership test comes first because it is what makes the cast valid: the set holds only
  // constants.
  return made.count(e) > 0 && static_cast<const VRK_constant*>(e)->GetValue() == 0.0;
}

// Post-order: the operands are tidied before the node that holds them.
void Tidy(VRK_expression** owner, const Made& made) {
  VRK_expression* node = *owner;
  if (node == nullptr) return;
  int kind = node->GetKind();
  if (kind == VRK_expression::kFunction) {
    VRK_function* call = static_cast<VRK_function*>(node);
    for (int i = 0; i < call->GetNumberOfArguments(); i++) Tidy(call->GetArgumentOwner(i), made);
    return;
  }
  if (kind == VRK_expression::kConditional) {
    VRK_operatorConditional* conditional = static_cast<VRK_operatorConditional*>(node);
    for (int i = 0; i < 3; i++) Tidy(conditional->GetOperandOwner(i), made);
    return;
  }
  // Relies on the kinds from kPlus to kNE being exactly the binary operators; leaves end the
  // recursion here.
  if (kind < VRK_expression::kPlus || kind > VRK_expression::kNE) return;
  VRK_binaryOperator* op = static_cast<VRK_binaryOperator*>(node);
  Tidy(op->GetLeftOwner(), made);
  Tidy(op->GetRightOwner(), made);
  if (kind != VRK_expression::kPlus && kind != VRK_expression::kMinus) return;
  // Read after both recursive calls, which may have changed the slots. With a and b made 0,
  // (a+b)+c first shrinks to 0+c, whose zero is still in the set, and then to c.
  VRK_expression* left = op->GetLeft();
  VRK_expression* right = op->GetRight();
  if (left == nullptr || right == nullptr || op->GetBoundIndex() >= 0) return;
  VRK_expression* kept = nullptr;
  bool flip = false;
  if (IsMadeZero(right, made)) {
    kept = left;
  } else if (IsMadeZero(left, made)) {
    kept = right;
    flip = kind == VRK_expression::kMinus;
  } else {
    return;
  }
  // The kept operand carries the operator's sign (and the minus of 0-x).
  if (op->GetSign() < 0) kept->FlipSign();
  // For -(0-x) both flips apply and cancel, leaving x.
  if (flip) kept->FlipSign();
  if (kept == left)
    op->SetLeft(nullptr);
  else
    op->SetRight(nullptr);
  *owner = kept;
  // The kept operand was detached above, so deleting the operator cannot take it along.
  delete op;
}

}  // namespace

bool VRK_substituteVariable(VRK_expression** root, const std::string& name, double value) {
  if (root == nullptr || *root == nullptr) return false;
  ReplaceVariable visitor(name, value);
  (*root)->Traverse(visitor, root);
  if (visitor.made.empty()) return false;
  Tidy(root, visitor.made);
  return true;
}
