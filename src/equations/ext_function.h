// VRK_extFunction: a call of a user-defined function. Each call owns a copy of
// the definition it calls, so it stays valid when the container that made it
// is replaced or deleted; installing a new container re-links the calls by
// name.
#ifndef TARSK_EQUATIONS_EXT_FUNCTION_H
#define TARSK_EQUATIONS_EXT_FUNCTION_H

#include "equations/expression_function.h"

class VRK_operatorEQ;

class VRK_extFunction : public VRK_function {
 public:
  // Takes ownership of definition: header call = body.
  explicit VRK_extFunction(VRK_operatorEQ* definition) : definition_(definition) {}
  ~VRK_extFunction() override;

  using VRK_function::Accept;
  VRK_expression* Clone() const override;
  // Evaluates the arguments against the caller's context, then the body with
  // those values as its parameters.
  double Evaluate(VRK_evalContext* context) const override;
  const char* GetName() const override;
  bool IsRandom() const override;
  void Accept(VRK_functionVisitor& visitor) override;
  void Accept(VRK_constFunctionVisitor& visitor) const override;

  const VRK_operatorEQ* GetDefinition() const { return definition_; }
  int GetNumberOfParameters() const;
  // Replaces the call's copy by a copy of definition.
  void SetDefinition(const VRK_operatorEQ* definition);

 private:
  VRK_operatorEQ* definition_;
};

#endif
