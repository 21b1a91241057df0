// An equation node's equation as text: validating a text against the
// network, setting it (which rewires the node's parents), and evaluating the
// equation through its evaluator.
#include <algorithm>
#include <memory>
#include <set>

#include "dynamic/dbn_impl.h"
#include "equations/binders.h"
#include "equations/equation_def.h"
#include "equations/eval_context.h"
#include "equations/expression.h"
#include "equations/expression_leaves.h"
#include "network/equation_network_view.h"
#include "network/network.h"
#include "network/node.h"
#include "network/parents_put_back.h"
#include "network/update_scope.h"

namespace {

bool Fail(std::string& message, int* position, const std::string& text, int at) {
  message = text;
  if (position != nullptr) *position = at;
  return false;
}

}  // namespace

bool VRK_equation::ValidateEquation(const std::string& text, std::vector<std::string>& variables,
                                    std::string& errorMessage, int* errorPosition, bool* constant,
                                    const char* alternateId) {
  VRK_network* network = GetNetwork();
  const char* ownId = GetNodeId();
  std::string own(ownId != nullptr ? ownId : "");
  std::string name = alternateId != nullptr ? std::string(alternateId) : own;
  if (text.empty()) return Fail(errorMessage, errorPosition, "Equation cannot be empty.", 0);
  if (alternateId != nullptr && network->FindNode(alternateId) >= 0)
    return Fail(errorMessage, errorPosition, "Alternate id is already used by another node in the network", 0);

  VRK_nodeEquation parsed;
  VRK_nodePositions positions;
  int parsePosition = 0;
  std::string parseMessage;
  if (parsed.Parse(text, &parsePosition, &parseMessage, &positions, network->GetExtFunctionContainer()) != 0)
    return Fail(errorMessage, errorPosition, parseMessage, parsePosition);

  const VRK_expression* left = parsed.GetLeft();
  const VRK_expression* right = parsed.GetRight();
  if (left == nullptr || left->GetKind() != VRK_expression::kVariable || left->CountVariable(name) < 1 ||
      (right != nullptr && right->CountVariable(name) > 0))
    return Fail(errorMessage, errorPosition, "Can't solve equation for '" + name + "'", 0);

  parsed.GetVariables(variables);
  if (constant != nullptr) *constant = parsed.IsConstant();
  VRK_intArray descendants;
  network->GetDescendants(GetHandle(), descendants);

  // The entries come by node address; they are checked in text order so
  // that the first offending name is the one reported.
  std::sort(positions.begin(), positions.end(),
            [](const std::pair<const VRK_expression*, int>& a, const std::pair<const VRK_expression*, int>& b) {
              return a.second < b.second;
            });
  for (const auto& entry : positions) {
    if (entry.first->GetKind() != VRK_expression::kVariable) continue;
    const std::string& variable = static_cast<const VRK_variable*>(entry.first)->GetName();
    if (alternateId != nullptr) {
      if (variable == own)
        return Fail(errorMessage, errorPosition,
                    "Identifier '" + variable + "' by '" + name + " and cannot be used", entry.second);
      if (variable == name) continue;
    }
    int handle = network->FindNode(variable.c_str());
    if (handle < 0)
      return Fail(errorMessage, errorPosition, "Unknown node identifier: '" + variable + "'", entry.second);
    if (descendants.FindPosition(handle) >= 0)
      return Fail(errorMessage, errorPosition,
                  "Node '" + variable +
                      "' cannot be used in equation for current node, because it would result in a cycle.",
                  entry.second);
    // The named nodes become parents; a node whose type may not feed an
    // equation node (a decision, utility or MAU node) would leave the
    // equation naming a node that is not a parent.
    const VRK_node* node = network->GetNode(handle);
    if (handle != GetHandle() && !IsArcAllowed(node->GetType(), kEquation))
      return Fail(errorMessage, errorPosition,
                  "Node '" + variable + "' cannot be a parent of an equation node", entry.second);
  }

  VRK_networkEquationView view(network);
  VRK_evalContext context(static_cast<int>(variables.size()));
  context.SetBinder(new VRK_networkEquationBinder(&context, &view, true));
  parsed.Bind(context);
  std::vector<VRK_expression*> unbound;
  static_cast<VRK_networkEquationBinder*>(context.GetBinder())->GetUnboundTextLiterals(unbound);
  if (!unbound.empty()) {
    const VRK_expression* literal = unbound.front();
    int at = 0;
    for (const auto& entry : positions)
      if (entry.first == literal) at = entry.second;
    return Fail(errorMessage, errorPosition,
                "Invalid text literal: '" + static_cast<const VRK_textLiteral*>(literal)->GetText() + "'", at);
  }
  return true;
}

int VRK_equation::SetEquation(const std::string& text, int* errorPosition, std::string* errorMessage) {
  std::string localMessage;
  std::string& message = errorMessage != nullptr ? *errorMessage : localMessage;
  std::vector<std::string> variables;
  VRK_network* network = GetNetwork();
  if (!ValidateEquation(text, variables, message, errorPosition, nullptr, nullptr))
    return network->GetLogger()->Error(-2, message.c_str());
  VRK_nodeEquation parsed;
  int status = parsed.Parse(text, errorPosition, &message, nullptr, network->GetExtFunctionContainer());
  if (status != 0) return network->GetLogger()->Error(-2, message.c_str());

  VRK_updateScope scope(network, true);
  status = RewireParents(variables);
  if (status != 0) {
    message = std::string("The parents of node ") + GetNodeId() + " could not be changed";
    if (errorPosition != nullptr) *errorPosition = 0;
    return network->GetLogger()->Error(status, message.c_str());
  }
  equation_ = parsed;
  // A plate node with temporal equations keeps its slice-0 equation in the
  // subscripted form of its list, which its readers require.
  if (VRK_dbnImpl* dbn = network->FindDbnImpl()) dbn->KeepSliceZeroEquationSubscripted(this);
  DropEvaluator();
  DropDiscretizedCpt();
  RefreshValue();
  network->RelevanceOnDefinitionChange(GetHandle(), VRK_network::kOnEquationChanged);
  return 0;
}

// The arc edits reach AddParent and RemoveParent, which rewrite the held
// equation on the way; the caller installs the new equation afterwards.
int VRK_equation::RewireParents(const std::vector<std::string>& names) {
  VRK_network* network = GetNetwork();
  int self = GetHandle();
  std::set<std::string> named(names.begin(), names.end());
  VRK_intArray before(GetParents());
  VRK_nodeEquation savedEquation(equation_);
  int status = 0;
  for (int i = before.GetSize() - 1; i >= 0 && status == 0; i--)
    if (named.count(GetIdOf(before[i])) == 0) status = network->RemoveArc(before[i], self, 0);
  for (size_t i = 0; i < names.size() && status == 0; i++) {
    int handle = network->FindNode(names[i].c_str());
    if (handle < 0 || handle == self || GetParents().FindPosition(handle) >= 0) continue;
    status = network->AddArc(handle, self, 0);
  }
  if (status == 0) return 0;

  // Put the node back as it was: its parents in their order, its equation.
  VRK_putParentsBack(*network, self, before);
  equation_ = savedEquation;
  DropEvaluator();
  DropDiscretizedCpt();
  return status;
}

bool VRK_equation::CanSolve() const {
  const char* id = GetNodeId();
  if (id == nullptr) return false;
  const VRK_expression* left = equation_.GetLeft();
  const VRK_expression* right = equation_.GetRight();
  return left != nullptr && right != nullptr && left->GetKind() == VRK_expression::kVariable &&
         left->CountVariable(id) > 0 && right->CountVariable(id) == 0;
}

VRK_expression* VRK_equation::GetEvaluator() {
  if (evaluator_) return evaluator_.get();
  if (!CanSolve()) {
    std::string text;
    equation_.ToString(text);
    const char* id = GetNodeId();
    std::string message = std::string("Can't solve the equation for ") + (id != nullptr ? id : "") + " : " + text;
    GetNetwork()->GetLogger()->Error(-6, message.c_str());
    return nullptr;
  }
  evaluator_.reset(equation_.GetRight()->Clone());
  VRK_unbindTree(evaluator_.get());
  return evaluator_.get();
}

int VRK_equation::EvaluateConstant(double* out) {
  if (!equation_.IsConstant()) return -51;
  VRK_expression* evaluator = GetEvaluator();
  if (evaluator == nullptr) return -6;
  double value = evaluator->EvaluateSigned(nullptr);
  if (out != nullptr) *out = value;
  return 0;
}

// The parents' values are given by name. The evaluator is bound through the
// network, so that comparisons of a discrete parent with an outcome name and
// selections by its state read the parent's state as sampling reads it.
int VRK_equation::EvaluateWithValues(const std::map<std::string, double>& values, double* out) {
  if (out != nullptr) *out = 0.0;
  VRK_expression* evaluator = GetEvaluator();
  if (evaluator == nullptr) return -6;
  const VRK_intArray& parents = GetParents();
  VRK_networkEquationView view(GetNetwork());
  VRK_evalContext context(parents.GetSize());
  context.SetBinder(new VRK_networkEquationBinder(&context, &view, false));
  for (int i = 0; i < parents.GetSize(); i++) {
    auto it = values.find(GetIdOf(parents[i]));
    if (it == values.end()) return -2;
    context.SetVariableValue(context.AddVariable(it->first), it->second);
  }
  VRK_unbindTree(evaluator);
  evaluator->Bind(context);
  double value = evaluator->EvaluateSigned(&context);
  VRK_unbindTree(evaluator);
  if (out != nullptr) *out = value;
  return 0;
}
