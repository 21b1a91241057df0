/*
 * Gives call nodes the shared handling of their argument list. The node owns its arguments and
 * deletes them. A walk shows the visitor the call first and then the arguments in list order, and
 * simplification and copying follow the same order. A null argument marks a failed one: these
 * loops step over it, but it keeps its place in the list. Concrete functions add a name, a
 * randomness answer and the function-visitor dispatch, and build Clone on CopyCallTo as
 * VRK_unknownFunction does.
 */
#include "equations/expression_function.h"

#include "equations/expression_visitor.h"

VRK_function::~VRK_function() {
  for (VRK_expression* argument : arguments_) delete argument;
}

bool VRK_function::IsDeterministic() const {
  if (IsRandom()) return false;
  for (const VRK_expression* argument : arguments_)
    if (argument != nullptr && !argument->IsDeterministic()) return false;
  return true;
}

void VRK_function::Accept(VRK_expressionVisitor& visitor) { visitor.VisitFunction(this); }
void VRK_function::Accept(VRK_constExpressionVisitor& visitor) const { visitor.VisitFunction(this); }
void VRK_function::Accept(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  visitor.VisitFunction(this, owner);
}

void VRK_function::Traverse(VRK_expressionVisitor& visitor) {
  Accept(visitor);
  for (VRK_expression* argument : arguments_)
    if (argument != nullptr) argument->Traverse(visitor);
}

void VRK_function::Traverse(VRK_constExpressionVisitor& visitor) const {
  Accept(visitor);
  for (const VRK_expression* argument : arguments_)
    if (argument != nullptr) argument->Traverse(visitor);
}

void VRK_function::Traverse(VRK_mutatingExpressionVisitor& visitor, VRK_expression** owner) {
  // The argument list is read after the visitor returns, so the visitor must leave this node
  // alive.
  Accept(visitor, owner);
  for (VRK_expression*& argument : arguments_)
    if (argument != nullptr) argument->Traverse(visitor, &argument);
}

// Folds inside the arguments only. The call itself stays even when its arguments are all
// constants, so the owner is not needed.
bool VRK_function::Simplify(VRK_expression**) {
  bool changed = false;
  for (VRK_expression*& argument : arguments_)
    if (argument != nullptr) changed |= argument->Simplify(&argument);
  return changed;
}

bool VRK_function::CheckArguments(std::string&) const { return true; }

void VRK_function::CopyCallTo(VRK_function* copy) const {
  CopyBaseTo(copy);
  copy->arguments_.reserve(arguments_.size());
  // Nulls are copied as nulls, so argument i of the copy matches argument i here. The loop
  // appends, so copy must start without arguments.
  for (const VRK_expression* argument : arguments_)
    copy->arguments_.push_back(argument != nullptr ? argument->Clone() : nullptr);
}

VRK_expression* VRK_unknownFunction::Clone() const {
  VRK_unknownFunction* copy = new VRK_unknownFunction(name_);
  CopyCallTo(copy);
  return copy;
}

void VRK_unknownFunction::Accept(VRK_functionVisitor& visitor) { visitor.VisitUnknownFunction(this); }
void VRK_unknownFunction::Accept(VRK_constFunctionVisitor& visitor) const { visitor.VisitUnknownFunction(this); }
