#include "equations/ext_function.h"

#include "equations/eval_context.h"
#include "equations/expression_operand.h"
#include "equations/expression_operators.h"
#include "equations/expression_visitor.h"
#include "equations/std_function.h"
#include "foundation/number_text.h"

VRK_extFunction::~VRK_extFunction() { delete definition_; }

VRK_expression* VRK_extFunction::Clone() const {
  VRK_extFunction* copy = new VRK_extFunction(static_cast<VRK_operatorEQ*>(definition_->Clone()));
  CopyCallTo(copy);
  return copy;
}

const char* VRK_extFunction::GetName() const {
  return static_cast<const VRK_function*>(definition_->GetLeft())->GetName();
}

bool VRK_extFunction::IsRandom() const { return !definition_->GetRight()->IsDeterministic(); }

int VRK_extFunction::GetNumberOfParameters() const {
  return static_cast<const VRK_function*>(definition_->GetLeft())->GetNumberOfArguments();
}

void VRK_extFunction::SetDefinition(const VRK_operatorEQ* definition) {
  if (definition == definition_) return;
  VRK_operatorEQ* copy = static_cast<VRK_operatorEQ*>(definition->Clone());
  delete definition_;
  definition_ = copy;
}

double VRK_extFunction::Evaluate(VRK_evalContext* context) const {
  // The body's parameters were bound to the value indices 0 .. n-1 when the
  // definition was validated; a context of the call's own holds the argument
  // values. It takes over the caller's generator and cache, so random and
  // caching built-ins in the body behave as in the caller.
  VRK_evalContext local(0);
  if (context != nullptr) local.ShareWith(*context);
  if (local.GetGenerator() == nullptr) local.SetGenerator(VRK_stdFunction::GetDefaultGenerator());
  int n = GetNumberOfParameters();
  local.SetNumberOfValues(n);
  double* values = local.Values();
  int given = GetNumberOfArguments();
  for (int i = 0; i < n; i++) values[i] = i < given ? VRK_operandValue(GetArgument(i), context) : VRK_quietNaN();
  return VRK_operandValue(definition_->GetRight(), &local);
}

void VRK_extFunction::Accept(VRK_functionVisitor& visitor) { visitor.VisitExtFunction(this); }
void VRK_extFunction::Accept(VRK_constFunctionVisitor& visitor) const { visitor.VisitExtFunction(this); }
