// Operator nodes: the eleven binary operators and the conditional a ? b : c.
#ifndef TARSK_EQUATIONS_EXPRESSION_OPERATORS_H
#define TARSK_EQUATIONS_EXPRESSION_OPERATORS_H

#include "equations/expression.h"

// Common base of the binary operators and the conditional. Its Accept methods all lead to
// VisitOperator, so a visitor has to tell the operators apart by GetKind.
class VRK_operator : public VRK_expression {
 public:
  bool IsOperator() const override { return true; }
  void Accept(VRK_expressionVisitor& visitor) override;
  void Accept(VRK_constExpressionVisitor& visitor) const override;
  // Also passes the address of the pointer that holds this node, through which the visitor can put
  // another node in its place.
  void Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  // Binding strength used for parentheses: comparisons "=" "<>" 0, ordering
  // comparisons 1, "+" "-" 2, "*" "/" 3, "^" 4, the conditional -1.
  virtual int GetPrecedence() const = 0;
};

// Owns two operands, either of which may be null for a missing one. Copying, walking, folding and
// solving are written once here, and a concrete class adds its kind, precedence, symbol and
// Evaluate. The structural methods accept missing operands, but Evaluate needs both.
class VRK_binaryOperator : public VRK_operator {
 public:
  ~VRK_binaryOperator() override;

  // Builds the copy through Create, so a new binary class needs a case there and no Clone of its
  // own.
  VRK_expression* Clone() const override;
  bool IsDeterministic() const override;
  void Traverse(VRK_expressionVisitor& visitor) override;
  void Traverse(VRK_constExpressionVisitor& visitor) const override;
  void Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  // One call peels off one operator. To solve x*2 + 3 = 11, the first call gives x*2 = 11 - 3 and
  // a second, on the new left side, gives x = (11 - 3) / 2, which is 4. After true this node is
  // deleted and both sides have been rewritten.
  bool SolveFor(const std::string& name, VRK_expression** thisSide, VRK_expression** otherSide) override;
  // True means that something in the subtree changed, not necessarily this node. Continue from
  // *owner afterwards.
  bool Simplify(VRK_expression** owner) override;
  void ToString(std::string& out) const override;
  virtual const char* GetSymbol() const = 0;

  // The node keeps ownership of the operand it returns.
  VRK_expression* GetLeft() const { return left_; }
  VRK_expression* GetRight() const { return right_; }
  // The address points into this node and is valid only while the node lives. Writing through it
  // does not delete the old operand.
  VRK_expression** GetLeftOwner() { return &left_; }
  VRK_expression** GetRightOwner() { return &right_; }
  // Replace an operand; the old one is not deleted.
  void SetLeft(VRK_expression* e) { left_ = e; }
  // The node owns the new operand from here on and deletes it in its destructor.
  void SetRight(VRK_expression* e) { right_ = e; }
  // Hands both operands to the caller and leaves the node without them.
  void ReleaseOperands() { left_ = right_ = nullptr; }

  // Makes an operator of one of the binary kinds; null for any other kind.
  static VRK_binaryOperator* Create(int kind, VRK_expression* left, VRK_expression* right);
  // Prints left symbol right with the parenthesis rule of an operator of the
  // given precedence; a missing operand prints as nothing.
  static void PrintOperands(std::string& out, const VRK_expression* left, const char* symbol, int precedence,
                            const VRK_expression* right);

 protected:
  // Takes ownership of both operands.
  VRK_binaryOperator(VRK_expression* left, VRK_expression* right) : left_(left), right_(right) {}

  // Each operand carries its own sign, so a reader must apply it, as VRK_operandValue does.
  VRK_expression* left_;
  VRK_expression* right_;
};

// Sum of the signed operands. SolveFor can treat either side alike, since the order of the terms
// does not matter.
class VRK_operatorPlus : public VRK_binaryOperator {
 public:
  VRK_operatorPlus(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kPlus; }
  int GetPrecedence() const override { return 2; }
  const char* GetSymbol() const override { return "+"; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Left minus right. A minus sign on an operand is separate from this operator: 5 - -3 is a minus
// node whose right operand has sign -1, and gives 8.
class VRK_operatorMinus : public VRK_binaryOperator {
 public:
  VRK_operatorMinus(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kMinus; }
  int GetPrecedence() const override { return 2; }
  const char* GetSymbol() const override { return "-"; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Product in floating point; a zero does not cut the evaluation short, so 0 * Inf is NaN.
class VRK_operatorMultiply : public VRK_binaryOperator {
 public:
  VRK_operatorMultiply(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kMultiply; }
  int GetPrecedence() const override { return 3; }
  const char* GetSymbol() const override { return "*"; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Floating-point division, so 7 / 2 is 3.5. A zero divisor raises no error here: IEEE arithmetic
// gives an infinity, or NaN for 0 / 0.
class VRK_operatorDivide : public VRK_binaryOperator {
 public:
  VRK_operatorDivide(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kDivide; }
  int GetPrecedence() const override { return 3; }
  const char* GetSymbol() const override { return "/"; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Power; the exponent is evaluated before the base.
class VRK_operatorExp : public VRK_binaryOperator {
 public:
  VRK_operatorExp(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kExp; }
  int GetPrecedence() const override { return 4; }
  const char* GetSymbol() const override { return "^"; }
  // Follows std::pow: a negative finite base with a finite non-integer exponent gives NaN, and an
  // exponent of 0 gives 1 for any base.
  double Evaluate(VRK_evalContext* context) const override;
};

// Comparisons give 1.0 or 0.0; with a NaN operand every comparison but "<>"
// is false.
class VRK_operatorEQ : public VRK_binaryOperator {
 public:
  VRK_operatorEQ(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kEQ; }
  int GetPrecedence() const override { return 0; }
  const char* GetSymbol() const override { return "="; }
  // Exact comparison without a tolerance, so 0.1 + 0.2 = 0.3 gives 0.0 in double arithmetic.
  double Evaluate(VRK_evalContext* context) const override;
};

// The exact opposite of VRK_operatorEQ for any pair of values: NaN <> NaN gives 1.0.
class VRK_operatorNE : public VRK_binaryOperator {
 public:
  VRK_operatorNE(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kNE; }
  int GetPrecedence() const override { return 0; }
  const char* GetSymbol() const override { return "<>"; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Strictly less, so 2 < 2 gives 0.0. Ordering comparisons have precedence 1, above the 0 of
// equality.
class VRK_operatorLT : public VRK_binaryOperator {
 public:
  VRK_operatorLT(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kLT; }
  int GetPrecedence() const override { return 1; }
  const char* GetSymbol() const override { return "<"; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Not the opposite of VRK_operatorGT: with a NaN operand both give 0.0, so one must not be
// rewritten as the negation of the other.
class VRK_operatorLE : public VRK_binaryOperator {
 public:
  VRK_operatorLE(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kLE; }
  int GetPrecedence() const override { return 1; }
  const char* GetSymbol() const override { return "<="; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Strictly greater. It still reads the left operand first, so it is not built as a swapped
// VRK_operatorLT.
class VRK_operatorGT : public VRK_binaryOperator {
 public:
  VRK_operatorGT(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kGT; }
  int GetPrecedence() const override { return 1; }
  const char* GetSymbol() const override { return ">"; }
  double Evaluate(VRK_evalContext* context) const override;
};

// Equal operands give 1.0, so 2 >= 2 holds. For a NaN operand both this and VRK_operatorLT give
// 0.0.
class VRK_operatorGE : public VRK_binaryOperator {
 public:
  VRK_operatorGE(VRK_expression* left, VRK_expression* right) : VRK_binaryOperator(left, right) {}
  int GetKind() const override { return kGE; }
  int GetPrecedence() const override { return 1; }
  const char* GetSymbol() const override { return ">="; }
  double Evaluate(VRK_evalContext* context) const override;
};

// condition ? ifTrue : ifFalse. Only the chosen branch is evaluated; a NaN
// condition counts as true.
class VRK_operatorConditional : public VRK_operator {
 public:
  // Takes ownership of the three operands. Any of them may be null for copying and walking, but
  // Evaluate needs the condition and the branch it selects.
  VRK_operatorConditional(VRK_expression* condition, VRK_expression* ifTrue, VRK_expression* ifFalse)
      : condition_(condition), ifTrue_(ifTrue), ifFalse_(ifFalse) {}
  ~VRK_operatorConditional() override;

  VRK_expression* Clone() const override;
  int GetKind() const override { return kConditional; }
  int GetPrecedence() const override { return -1; }
  // Looks at both branches, although an evaluation reads just one: a random call in either makes
  // the whole conditional random.
  bool IsDeterministic() const override;
  void Traverse(VRK_expressionVisitor& visitor) override;
  void Traverse(VRK_constExpressionVisitor& visitor) const override;
  void Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  // Can replace the node by one of its branches, so unlike a folded binary operator the result
  // need not be a constant.
  bool Simplify(VRK_expression** owner) override;
  double Evaluate(VRK_evalContext* context) const override;
  void ToString(std::string& out) const override;

  // The three operands returned here still belong to the node.
  VRK_expression* GetCondition() const { return condition_; }
  VRK_expression* GetIfTrue() const { return ifTrue_; }
  VRK_expression* GetIfFalse() const { return ifFalse_; }
  // Address of operand i (0 condition, 1 true branch, 2 false branch), for
  // rewrites that replace an operand in place.
  VRK_expression** GetOperandOwner(int i) { return i == 0 ? &condition_ : (i == 1 ? &ifTrue_ : &ifFalse_); }

 private:
  // Walks and simplification take the operands in this order.
  VRK_expression* condition_;
  VRK_expression* ifTrue_;
  VRK_expression* ifFalse_;
};

#endif
