// MauVarVisitor: reads the variable names of multi-attribute utility
// expressions. Without a context it only collects the names; with one it also
// checks each name against the identifiers the node may use and keeps the
// first reason a name is refused.
#ifndef TARSK_EQUATIONS_MAU_VAR_VISITOR_H
#define TARSK_EQUATIONS_MAU_VAR_VISITOR_H

#include <set>
#include <string>
#include <vector>

#include "equations/expression_visitor.h"

class VRK_network;

struct MauVarContext {
  const VRK_network* network;
  int handle;
  std::vector<std::string> allowed;
};

class MauVarVisitor : public VRK_constExpressionVisitor {
 public:
  MauVarVisitor(const MauVarContext* context, std::set<std::string>* names) : context(context), names(names) {}
  void VisitVariable(const VRK_variable* node) override;

  std::string error;
  const MauVarContext* context;
  std::set<std::string>* names;
};

#endif
