/*
 * Ties an expression tree to one evaluation context during a visitor walk. Variables receive value
 * slots, while the operator and function visits look for a variable paired with text literals and
 * hand each pair to BindTextLiteral, which resolves it through the network view and registers
 * replacements with the context. A replaced variable still has its raw value read from its slot,
 * but answers with a state index.
 */
#include "equations/binders.h"

#include <limits>

#include "equations/binder_network.h"
#include "equations/eval_context.h"
#include "equations/expression_function.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/name_compare.h"

void VRK_expressionBinder::VisitVariable(VRK_variable* node) {
  // The lookup adds nothing, so names must be in the context before binding;
  // VRK_cptSampler::Prepare adds every parent first.
  node->SetSlotIndex(context_->FindVariable(node->GetName()));
}

VRK_networkEquationBinder::VRK_networkEquationBinder(VRK_evalContext* context,
                                                     const VRK_equationNetworkView* network, bool record)
    : VRK_expressionBinder(context), network_(network), record_(record) {}

void VRK_networkEquationBinder::VisitTextLiteral(VRK_textLiteral* node) {
  if (record_) visited_.push_back(node);
}

void VRK_networkEquationBinder::VisitOperator(VRK_operator* node) {
  int kind = node->GetKind();
  // This range test is what justifies the cast to a binary operator below, so the comparison kinds
  // must stay contiguous from kLT to kNE.
  if (kind < VRK_expression::kLT || kind > VRK_expression::kNE) return;
  VRK_binaryOperator* op = static_cast<VRK_binaryOperator*>(node);
  VRK_expression* left = op->GetLeft();
  VRK_expression* right = op->GetRight();
  if (left == nullptr || right == nullptr) return;
  if (left->GetKind() == VRK_expression::kVariable && right->GetKind() == VRK_expression::kTextLiteral) {
    BindTextLiteral(true, static_cast<VRK_variable*>(left), static_cast<VRK_textLiteral*>(right));
  } else if (right->GetKind() == VRK_expression::kVariable && left->GetKind() == VRK_expression::kTextLiteral) {
    BindTextLiteral(true, static_cast<VRK_variable*>(right), static_cast<VRK_textLiteral*>(left));
  }
}

void VRK_networkEquationBinder::VisitFunction(VRK_function* node) {
  int count = node->GetNumberOfArguments();
  if (count == 0) return;
  VRK_expression* selector = node->GetArgument(0);
  if (selector == nullptr || selector->GetKind() != VRK_expression::kVariable) return;
  VRK_variable* variable = static_cast<VRK_variable*>(selector);
  if (VRK_compareNoCase(node->GetName(), "Switch") == 0) {
    // Case labels sit at the odd positions; with an even count the last
    // argument (the default) is one of them too.
    bool first = true;
    // Switch(X, "Low", 1, "High", 2) has count 5, so i takes 1 and 3, the two labels.
    for (int i = 1; i < count; i += 2) {
      VRK_expression* label = node->GetArgument(i);
      if (label == nullptr || label->GetKind() != VRK_expression::kTextLiteral) continue;
      BindTextLiteral(first, variable, static_cast<VRK_textLiteral*>(label));
      first = false;
    }
  } else if (VRK_compareNoCase(node->GetName(), "Choose") == 0) {
    int handle = network_->FindNode(variable->GetName());
    if (handle < 0) return;
    const VRK_discreteNodeView* states = network_->GetNodeStates(handle);
    if (states == nullptr || states->GetNumberOfOutcomes() < 2) return;
    if (!states->HasIntervals() && !states->HasPointValues()) return;
    // No literal is involved here: the selector itself becomes a state index, so with bounds 0,
    // 10, 20 a value of 12 selects by index 1.
    context_->BindExpression(variable, new DiscretizeNodeExpr(states, context_->AddVariable(variable->GetName())));
  }
}

// Each early return leaves the literal out of replaced_, which is how a misspelt outcome gets
// listed later.
void VRK_networkEquationBinder::BindTextLiteral(bool first, VRK_variable* variable, VRK_textLiteral* literal) {
  int handle = network_->FindNode(variable->GetName());
  if (handle < 0) return;
  const VRK_discreteNodeView* states = network_->GetNodeStates(handle);
  if (states == nullptr || states->GetNumberOfOutcomes() < 2) return;
  int outcome = states->FindOutcome(literal->GetText());
  if (outcome < 0) return;
  if (record_) replaced_.insert(literal);
  // Point values take precedence over intervals: the literal becomes a number on the variable's
  // own scale, so the variable needs no replacement.
  if (states->HasPointValues()) {
    double value = std::numeric_limits<double>::quiet_NaN();
    states->GetPointValue(outcome, value);
    context_->BindExpression(literal, new VRK_constant(value));
    return;
  }
  context_->BindExpression(literal, new VRK_constant(outcome));
  // The literal is now an outcome index, so an interval node's variable must become one too. With
  // bounds 0, 10, 20 and outcomes Low and High, X = "High" at 12 compares 1 with 1. Later labels
  // of a Switch pass first as false, so the variable is not bound again.
  if (states->HasIntervals() && first)
    context_->BindExpression(variable, new DiscretizeNodeExpr(states, context_->AddVariable(variable->GetName())));
}

void VRK_networkEquationBinder::GetUnboundTextLiterals(std::vector<VRK_expression*>& out) const {
  out.clear();
  for (VRK_expression* literal : visited_)
    if (replaced_.count(literal) == 0) out.push_back(literal);
}

VRK_expression* DiscretizeNodeExpr::Clone() const {
  // The copy shares the states view, which neither object deletes.
  DiscretizeNodeExpr* copy = new DiscretizeNodeExpr(states_, variableIndex_);
  CopyBaseTo(copy);
  return copy;
}

double DiscretizeNodeExpr::Evaluate(VRK_evalContext* context) const {
  if (context == nullptr || variableIndex_ < 0 || variableIndex_ >= context->GetNumberOfValues())
    return std::numeric_limits<double>::quiet_NaN();
  double x = context->GetVariableValue(variableIndex_);
  // A value that matches no state comes back as a negative number, unlike the NaN for a bad slot.
  return states_->HasIntervals() ? states_->FindInterval(x) : states_->FindPointValue(x);
}

namespace {

class UnbindingVisitor : public VRK_expressionVisitor {
 public:
  void VisitVariable(VRK_variable* node) override {
    node->SetSlotIndex(-1);
    node->SetBoundIndex(-1);
  }
  void VisitConstant(VRK_constant* node) override { node->SetBoundIndex(-1); }
  void VisitTextLiteral(VRK_textLiteral* node) override { node->SetBoundIndex(-1); }
  void VisitFunction(VRK_function* node) override { node->SetBoundIndex(-1); }
  void VisitOperator(VRK_operator* node) override { node->SetBoundIndex(-1); }
};

}  // namespace

void VRK_unbindTree(VRK_expression* tree) {
  if (tree == nullptr) return;
  UnbindingVisitor visitor;
  tree->Traverse(visitor);
}
