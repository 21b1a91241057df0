// VRK_equationPatcher: a visitor that rewrites both sides of a node equation
// at once (re-linking user-function calls, and the rewrites of dynamic
// networks). Patch receives the addresses of both side pointers so that it
// can replace whole sides.
#ifndef TARSK_EQUATIONS_EQUATION_PATCHER_H
#define TARSK_EQUATIONS_EQUATION_PATCHER_H

#include "equations/expression_visitor.h"

class VRK_equationPatcher : public VRK_expressionVisitor {
 public:
  virtual void Patch(VRK_expression** left, VRK_expression** right) = 0;
};

#endif
