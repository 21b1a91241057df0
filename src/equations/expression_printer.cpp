// Text of expression trees: no blanks around binary operators, " ? " and
// " : " in conditionals, "," between arguments, parentheses only where the
// precedence needs them, and numbers that read back to the same double.
#include <string>

#include "equations/expression.h"
#include "equations/expression_function.h"
#include "equations/expression_leaves.h"
#include "equations/expression_numbers.h"
#include "equations/expression_operators.h"

namespace {

// Appends operand with its sign, in parentheses when wrap is set.
void AppendOperand(std::string& out, const VRK_expression* operand, bool wrap) {
  if (operand == nullptr) return;
  // A separate string is needed because ToStringSigned overwrites its output and puts the sign at
  // its front; passing out would lose the text collected so far.
  std::string text;
  operand->ToStringSigned(text);
  if (wrap) {
    out += '(';
    out += text;
    out += ')';
  } else {
    out += text;
  }
}

// Only for nodes whose IsOperator is true, as the cast is unchecked; callers test that first.
int PrecedenceOf(const VRK_expression* e) { return static_cast<const VRK_operator*>(e)->GetPrecedence(); }

}  // namespace

void VRK_expression::ToStringSigned(std::string& out) const {
  ToString(out);
  if (sign_ >= 0) return;
  // An operator needs the parentheses because a minus binds to one factor: without them -(a+b)
  // would read back as (-a)+b.
  if (IsOperator()) {
    out.insert(0, "-(");
    out += ')';
  } else {
    out.insert(0, 1, '-');
  }
}

void VRK_variable::ToString(std::string& out) const {
  out = name_;
  if (subscript_ == nullptr) return;
  out += '{';
  if (subscript_->name.empty()) {
    out += std::to_string(subscript_->offset);
  } else {
    out += subscript_->name;
    // to_string writes the minus of a negative offset, so only '+' is added by hand: t+1, t-1, and
    // plain t for 0.
    if (subscript_->offset > 0) out += '+';
    if (subscript_->offset != 0) out += std::to_string(subscript_->offset);
  }
  out += '}';
}

void VRK_constant::ToString(std::string& out) const {
  out.clear();
  VRK_appendNumberExact(out, value_);
}

void VRK_textLiteral::ToString(std::string& out) const {
  out = '"';
  out += text_;
  out += '"';
}

void VRK_binaryOperator::PrintOperands(std::string& out, const VRK_expression* left, const char* symbol,
                                       int precedence, const VRK_expression* right) {
  out.clear();
  // Equal precedence needs parentheses only on the right, because the parser groups to the left:
  // (a-b)-c prints as a-b-c, but a-(b-c) keeps its own.
  AppendOperand(out, left, left != nullptr && left->IsOperator() && PrecedenceOf(left) < precedence);
  out += symbol;
  AppendOperand(out, right, right != nullptr && right->IsOperator() && PrecedenceOf(right) <= precedence);
}

void VRK_binaryOperator::ToString(std::string& out) const {
  PrintOperands(out, left_, GetSymbol(), GetPrecedence(), right_);
}

void VRK_operatorConditional::ToString(std::string& out) const {
  out.clear();
  // Unwrapped, (a?b:c)?d:e would read back as a?b:(c?d:e). The branches are parsed as full
  // expressions and need none.
  AppendOperand(out, condition_, condition_ != nullptr && condition_->GetKind() == kConditional);
  out += " ? ";
  AppendOperand(out, ifTrue_, false);
  out += " : ";
  AppendOperand(out, ifFalse_, false);
}

void VRK_function::ToString(std::string& out) const {
  out = GetName();
  out += '(';
  for (size_t i = 0; i < arguments_.size(); i++) {
    if (i > 0) out += ',';
    AppendOperand(out, arguments_[i], false);
  }
  out += ')';
}
