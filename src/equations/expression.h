// VRK_expression: one node of a formula tree of the expression language.
//
// Every node carries a sign (+1 or -1) instead of a separate negation node:
// the parser and the rewriting code flip the sign of an operand rather than
// wrapping it. Whoever reads a node's value multiplies it by the node's sign;
// Evaluate itself never applies the node's own sign. A node may also be bound
// to an evaluation context (bound index >= 0): read as an operand against that
// context it then yields the context's replacement expression instead of its
// own value, which lets a binder reinterpret parts of a tree without changing
// the tree.
#ifndef TARSK_EQUATIONS_EXPRESSION_H
#define TARSK_EQUATIONS_EXPRESSION_H

#include <string>
#include <vector>

class VRK_evalContext;
class VRK_expressionVisitor;
class VRK_constExpressionVisitor;
class VRK_mutatingExpressionVisitor;
class VRK_positionMap;
class VRK_extFunctionContainer;
class VRK_subscript;

// Value of a bound node read through its context (out of line: the common,
// unbound path of VRK_expression::EvaluateSigned stays inline).
double VRK_evalContextGetValue(VRK_evalContext* context, int index);

class VRK_expression {
 public:
  // The numbers GetKind returns.
  enum Kind {
    kDiscretizedNode = -1,
    kVariable = 0,
    kConstant = 1,
    kFunction = 2,
    kPlus = 3,
    kMinus = 4,
    kDivide = 5,
    kMultiply = 6,
    kExp = 7,
    kLT = 8,
    kGT = 9,
    kLE = 10,
    kGE = 11,
    kEQ = 12,
    kNE = 13,
    kConditional = 14,
    kTextLiteral = 15
  };

  // How an operand is read (VRK_operandValue): unbound constants and
  // variables in place, bound nodes through their context, everything else
  // through Evaluate. Kept next to the bound index, which decides it.
  enum OperandTag { kOtherNode = 0, kConstantLeaf = 1, kVariableLeaf = 2, kBoundNode = 3 };

  VRK_expression() : sign_(1), boundIndex_(-1), leafKind_(kOtherNode), operandTag_(kOtherNode) {}
  VRK_expression(const VRK_expression&) = delete;
  VRK_expression& operator=(const VRK_expression&) = delete;
  virtual ~VRK_expression();

  // Deep copy, with sign and bound index.
  virtual VRK_expression* Clone() const = 0;
  virtual int GetKind() const = 0;
  virtual bool IsOperator() const;
  // False when a random built-in or random user function occurs in the subtree.
  virtual bool IsDeterministic() const;

  virtual void Accept(VRK_expressionVisitor& visitor) = 0;
  virtual void Accept(VRK_constExpressionVisitor& visitor) const = 0;
  // owner is the address of the pointer that holds this node; the visitor may
  // replace the node through it.
  virtual void Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) = 0;

  // Pre-order walk: the node accepts the visitor, then its children traverse
  // left to right. Leaves only accept.
  virtual void Traverse(VRK_expressionVisitor& visitor);
  virtual void Traverse(VRK_constExpressionVisitor& visitor) const;
  virtual void Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner);

  // Algebraic rewriting. SolveFor moves one level of this side of the equation
  // (*thisSide == this) over to *otherSide so that the operand holding the
  // variable name is left behind; Simplify folds constant subtrees in place.
  // Both answer whether they changed anything.
  virtual bool SolveFor(const std::string& name, VRK_expression** thisSide, VRK_expression** otherSide);
  virtual bool Simplify(VRK_expression** owner);

  // The node's value without its own sign; context may be null.
  virtual double Evaluate(VRK_evalContext* context) const = 0;
  // Replaces the contents of out with the node's text (without its own sign).
  virtual void ToString(std::string& out) const = 0;

  int GetSign() const { return sign_; }
  void SetSign(int sign) { sign_ = sign < 0 ? -1 : 1; }
  void FlipSign() { sign_ = -sign_; }
  int GetBoundIndex() const { return boundIndex_; }
  void SetBoundIndex(int index) {
    boundIndex_ = index;
    operandTag_ = index >= 0 ? static_cast<unsigned char>(kBoundNode) : leafKind_;
  }
  int GetOperandTag() const { return operandTag_; }

  // The value of this node as an operand: the context's replacement when the
  // node is bound and a context is given, else its own value; times its sign.
  double EvaluateSigned(VRK_evalContext* context) const {
    double v = (operandTag_ == kBoundNode && context != nullptr) ? VRK_evalContextGetValue(context, boundIndex_)
                                                                 : Evaluate(context);
    return v * sign_;
  }
  // ToString with the sign: "-x", "-(a+b)", "-f(x)".
  void ToStringSigned(std::string& out) const;

  // Variable helpers; names compare byte for byte, subscripts are ignored.
  void RenameVariable(const std::string& oldName, const std::string& newName);
  void AssignVariable(const std::string& name, double value);
  int CountVariable(const std::string& name) const;
  // Empties names, then lists the distinct variable names in traversal order.
  void GetVariables(std::vector<std::string>& names) const;
  // Traverses the tree with the context's binder.
  void Bind(VRK_evalContext& context);

  // No names: the constant 0; one: a variable; more: ((p1+p2)+p3)+...
  // Variable i takes subscripts[i] when subscripts is given.
  static VRK_expression* MakeSum(const std::vector<std::string>& names,
                                 const std::vector<VRK_subscript>* subscripts = nullptr);
  // tree + name{subscript}; a tree that is the constant 0 is replaced.
  static VRK_expression* AddTerm(VRK_expression* tree, const std::string& name, const VRK_subscript* subscript);

  // Parses text with the default parser; null on error.
  static VRK_expression* Parse(const std::string& text, int* errorPosition, std::string* errorText,
                               VRK_positionMap* positions, const VRK_extFunctionContainer* container);

  // Checks every user-function call against container: it must exist, take
  // as many arguments as the call has and, unless allowRandom, be
  // deterministic. Only the first problem is reported.
  static bool CheckExtFunctions(const VRK_extFunctionContainer* container, const VRK_expression* expression,
                                bool allowRandom, int* failingIndex, std::string* message);
  // Gives every user-function call a fresh copy of the container's definition
  // of its name; calls the container does not know keep theirs.
  static void PatchExtFunctions(const VRK_extFunctionContainer* container, VRK_expression* expression);

 protected:
  // Constants and variables announce themselves for fast reading.
  explicit VRK_expression(OperandTag leaf)
      : sign_(1), boundIndex_(-1), leafKind_(static_cast<unsigned char>(leaf)), operandTag_(leafKind_) {}
  // Copies sign and bound index into a fresh copy.
  void CopyBaseTo(VRK_expression* copy) const {
    copy->sign_ = sign_;
    copy->SetBoundIndex(boundIndex_);
  }

 private:
  int sign_;
  int boundIndex_;
  unsigned char leafKind_;
  unsigned char operandTag_;
};

#endif
