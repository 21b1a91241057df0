// Binders attach expression trees to an evaluation context. The plain binder
// turns variable names into value indices; the network binder, used for node
// equations, also makes text literals that name outcomes of discrete nodes
// stand for numbers, and lets discretized nodes answer with their state index
// where an equation compares them with an outcome name or selects with them.
#ifndef TARSK_EQUATIONS_BINDERS_H
#define TARSK_EQUATIONS_BINDERS_H

#include <set>
#include <string>
#include <vector>

#include "equations/expression.h"
#include "equations/expression_visitor.h"

class VRK_discreteNodeView;
class VRK_equationNetworkView;

class VRK_expressionBinder : public VRK_expressionVisitor {
 public:
  explicit VRK_expressionBinder(VRK_evalContext* context) : context_(context) {}
  // Sets the variable's value index to its name's index in the context (-1
  // when the context does not know the name).
  void VisitVariable(VRK_variable* node) override;

 protected:
  VRK_evalContext* context_;
};

class VRK_networkEquationBinder : public VRK_expressionBinder {
 public:
  // record: remember every text literal met, so that the literals no binding
  // replaced can be listed afterwards (validation of equation texts).
  VRK_networkEquationBinder(VRK_evalContext* context, const VRK_equationNetworkView* network, bool record);

  void VisitTextLiteral(VRK_textLiteral* node) override;
  void VisitFunction(VRK_function* node) override;
  void VisitOperator(VRK_operator* node) override;

  // Empties out, then lists the recorded literals that were not replaced, in
  // the order they were visited.
  void GetUnboundTextLiterals(std::vector<VRK_expression*>& out) const;

 private:
  void BindTextLiteral(bool first, VRK_variable* variable, VRK_textLiteral* literal);

  const VRK_equationNetworkView* network_;
  bool record_;
  std::vector<VRK_expression*> visited_;
  std::set<const VRK_expression*> replaced_;
};

// Forgets every binding of the tree (variable slots and replacements), so
// that a tree bound to an earlier context can be bound to a new one without
// keeping indices into the old context.
void VRK_unbindTree(VRK_expression* tree);

// Replacement of a discretized node's variable: the index of the state that
// holds the variable's current value.
class DiscretizeNodeExpr : public VRK_expression {
 public:
  DiscretizeNodeExpr(const VRK_discreteNodeView* states, int variableIndex)
      : states_(states), variableIndex_(variableIndex) {}

  VRK_expression* Clone() const override;
  int GetKind() const override { return kDiscretizedNode; }
  void Accept(VRK_expressionVisitor&) override {}
  void Accept(VRK_constExpressionVisitor&) const override {}
  void Accept(VRK_mutatingExpressionVisitor&, VRK_expression**) override {}
  double Evaluate(VRK_evalContext* context) const override;
  void ToString(std::string& out) const override { out.clear(); }

  const VRK_discreteNodeView* GetStates() const { return states_; }
  int GetVariableIndex() const { return variableIndex_; }

 private:
  const VRK_discreteNodeView* states_;
  int variableIndex_;
};

#endif
