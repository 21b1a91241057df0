// Call nodes: the abstract VRK_function with its argument list, and
// VRK_unknownFunction, the call of a name nobody defines yet (the header of a
// user-function definition while it is being parsed).
#ifndef TARSK_EQUATIONS_EXPRESSION_FUNCTION_H
#define TARSK_EQUATIONS_EXPRESSION_FUNCTION_H

#include <string>
#include <vector>

#include "equations/expression.h"

class VRK_functionVisitor;
class VRK_constFunctionVisitor;

class VRK_function : public VRK_expression {
 public:
  ~VRK_function() override;

  using VRK_expression::Accept;
  int GetKind() const override { return kFunction; }
  // A call is deterministic when it is not random and all its arguments are.
  bool IsDeterministic() const override;
  void Accept(VRK_expressionVisitor& visitor) override;
  void Accept(VRK_constExpressionVisitor& visitor) const override;
  void Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  void Traverse(VRK_expressionVisitor& visitor) override;
  void Traverse(VRK_constExpressionVisitor& visitor) const override;
  void Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) override;
  bool Simplify(VRK_expression** owner) override;
  // name(arg1,arg2,...)
  void ToString(std::string& out) const override;

  virtual const char* GetName() const = 0;
  virtual bool IsRandom() const = 0;
  // Extra argument rule checked after parsing; message receives the reason.
  virtual bool CheckArguments(std::string& message) const;
  // Double dispatch for the function visitors.
  virtual void Accept(VRK_functionVisitor& visitor) = 0;
  virtual void Accept(VRK_constFunctionVisitor& visitor) const = 0;

  // Appends and takes ownership; null is stored too (a failed argument).
  void AddArgument(VRK_expression* argument) { arguments_.push_back(argument); }
  int GetNumberOfArguments() const { return static_cast<int>(arguments_.size()); }
  VRK_expression* GetArgument(int i) const { return arguments_[static_cast<size_t>(i)]; }
  const std::vector<VRK_expression*>& GetArguments() const { return arguments_; }
  // Address of argument i, for rewrites that replace an argument in place.
  VRK_expression** GetArgumentOwner(int i) { return &arguments_[static_cast<size_t>(i)]; }

 protected:
  // Gives copy a deep copy of the arguments and the base fields.
  void CopyCallTo(VRK_function* copy) const;

 private:
  std::vector<VRK_expression*> arguments_;
};

class VRK_unknownFunction : public VRK_function {
 public:
  explicit VRK_unknownFunction(const std::string& name) : name_(name) {}

  using VRK_function::Accept;
  VRK_expression* Clone() const override;
  double Evaluate(VRK_evalContext*) const override { return 0.0; }
  const char* GetName() const override { return name_.c_str(); }
  bool IsRandom() const override { return false; }
  void Accept(VRK_functionVisitor& visitor) override;
  void Accept(VRK_constFunctionVisitor& visitor) const override;

 private:
  std::string name_;
};

#endif
