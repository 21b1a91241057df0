// The leaves of expression trees: variables (with their optional subscript),
// numeric constants and quoted text literals.
#ifndef TARSK_EQUATIONS_EXPRESSION_LEAVES_H
#define TARSK_EQUATIONS_EXPRESSION_LEAVES_H

#include <string>

#include "equations/expression.h"

// A variable's subscript in dynamic networks: x{3} has the empty name and the
// offset 3, x{t-1} the name t and the offset -1, x{t} the offset 0.
class VRK_subscript {
 public:
  VRK_subscript() : offset(0) {}
  VRK_subscript(int offset, const std::string& name) : offset(offset), name(name) {}
  bool operator==(const VRK_subscript& other) const { return offset == other.offset && name == other.name; }
  bool operator!=(const VRK_subscript& other) const { return !(*this == other); }

  int offset;
  std::string name;
};

class VRK_variable : public VRK_expression {
 public:
  explicit VRK_variable(const std::string& name, const VRK_subscript* subscript = nullptr);
  ~VRK_variable() override;

  VRK_expression* Clone() const override;
  int GetKind() const override { return kVariable; }
  void Accept(VRK_expressionVisitor& visitor) override;
  void Accept(VRK_constExpressionVisitor& visitor) const override;
  void Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  // The context's value at the slot index when bound, else the own value.
  double Evaluate(VRK_evalContext* context) const override;
  void ToString(std::string& out) const override;

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int GetSlotIndex() const { return slotIndex_; }
  void SetSlotIndex(int index) { slotIndex_ = index; }
  double GetOwnValue() const { return ownValue_; }
  void SetOwnValue(double value) { ownValue_ = value; }

  const VRK_subscript* GetSubscript() const { return subscript_; }
  void SetSubscript(int offset, const std::string& name);
  // Copies the subscript, or removes it when given null.
  void SetSubscript(const VRK_subscript* subscript);
  void ClearSubscript();

 private:
  std::string name_;
  int slotIndex_;
  double ownValue_;
  VRK_subscript* subscript_;
};

class VRK_constant : public VRK_expression {
 public:
  explicit VRK_constant(double value) : VRK_expression(kConstantLeaf), value_(value) {}
  // A constant standing for value: a negative value is kept as its magnitude
  // with sign -1, as the printer expects of rewritten trees.
  static VRK_constant* MakeSigned(double value);

  VRK_expression* Clone() const override;
  int GetKind() const override { return kConstant; }
  void Accept(VRK_expressionVisitor& visitor) override;
  void Accept(VRK_constExpressionVisitor& visitor) const override;
  void Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  double Evaluate(VRK_evalContext*) const override { return value_; }
  void ToString(std::string& out) const override;

  double GetValue() const { return value_; }
  void SetValue(double value) { value_ = value; }

 private:
  double value_;
};

class VRK_textLiteral : public VRK_expression {
 public:
  explicit VRK_textLiteral(const std::string& text) : text_(text) {}

  VRK_expression* Clone() const override;
  int GetKind() const override { return kTextLiteral; }
  void Accept(VRK_expressionVisitor& visitor) override;
  void Accept(VRK_constExpressionVisitor& visitor) const override;
  void Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  // A text has no number; binders replace texts that name outcomes.
  double Evaluate(VRK_evalContext* context) const override;
  void ToString(std::string& out) const override;

  const std::string& GetText() const { return text_; }

 private:
  std::string text_;
};

// Puts a constant of value, carrying the variable's sign, in the variable's
// place at *owner and deletes the variable; answers the constant.
VRK_constant* VRK_replaceByConstant(VRK_variable* variable, VRK_expression** owner, double value);

// The first variable named name in tree's traversal order, or null.
VRK_variable* VRK_findVariable(VRK_expression* tree, const std::string& name);

#endif
