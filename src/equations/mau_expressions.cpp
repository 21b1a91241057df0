// The expressions of a MAU node: read as texts, installed from texts or from
// a prepared matrix of parsed trees after checking every name they use, with
// the node's utility parents rebuilt from those names.
#include <memory>
#include <set>

#include "equations/expression.h"
#include "equations/expression_leaves.h"
#include "equations/expression_matrix.h"
#include "equations/mau_def.h"
#include "equations/mau_var_visitor.h"
#include "network/network.h"
#include "network/node.h"
#include "network/parents_put_back.h"

namespace {

// A null error pointer is accepted, for callers that need only the status code.
void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

bool IsDecisionNode(const VRK_network* network, int handle) {
  const VRK_node* node = network->GetNode(handle);
  return node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType());
}

}  // namespace

// Entry i of texts belongs to cell i. A null cell gives an empty text instead of being skipped, so
// the later entries keep their positions. In weights mode texts is left untouched.
int VRK_mau::GetExpressions(std::vector<std::string>& texts) const {
  if (!expressions_) return -51;
  texts.resize(static_cast<size_t>(expressions_->GetNumberOfCells()));
  for (int i = 0; i < expressions_->GetNumberOfCells(); i++) {
    const VRK_expression* cell = expressions_->GetCell(i);
    if (cell != nullptr)
      cell->ToStringSigned(texts[static_cast<size_t>(i)]);
    else
      texts[static_cast<size_t>(i)].clear();
  }
  return 0;
}

// The dimensions follow the decision parents in parent order, and other parents add none.
// Decisions with 2 and 3 outcomes give a 2 by 3 matrix, hence the 6 texts SetExpressions then asks
// for.
void VRK_mau::PrepareExpressionMatrix(VRK_expressionMatrix& m) const {
  VRK_intArray sizes;
  const VRK_intArray& parents = GetParents();
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_nodeDef* def = GetDefinitionOf(parents[i]);
    if (def != nullptr && def->GetType() == kDecision) sizes.Add(def->GetNumberOfOutcomes());
  }
  m.SetDimensions(sizes);
  VRK_constant zero(0.0);
  m.Fill(zero);
}

// Every text is parsed into a separate matrix first, so a bad text at any index leaves the node's
// expressions and parents as they were. Which names a text may use is decided later, by
// SetExpressionMatrix, whose status is passed on.
int VRK_mau::SetExpressions(const std::vector<std::string>& texts, std::string* error) {
  if (texts.empty()) {
    expressions_.reset();
    return 0;
  }
  VRK_expressionMatrix prepared;
  PrepareExpressionMatrix(prepared);
  if (static_cast<int>(texts.size()) != prepared.GetNumberOfCells()) {
    const char* id = GetNodeId();
    SetError(error, "Wrong vector size: node '" + std::string(id != nullptr ? id : "") + "' needs " +
                        std::to_string(prepared.GetNumberOfCells()) +
                        " expressions, one per configuration of its decision parents, not " +
                        std::to_string(texts.size()));
    return -2;
  }
  const VRK_extFunctionContainer* functions = GetNetwork()->GetExtFunctionContainer();
  for (size_t i = 0; i < texts.size(); i++) {
    int position = 0;
    std::string message;
    VRK_expression* parsed = VRK_expression::Parse(texts[i], &position, &message, nullptr, functions);
    if (parsed == nullptr) {
      SetError(error, "Can't parse expression at index " + std::to_string(i) + ", error at position " +
                          std::to_string(position) + ": " + message);
      return -2;
    }
    prepared.SetCell(static_cast<int>(i), parsed);
  }
  return SetExpressionMatrix(&prepared, error);
}

int VRK_mau::SetExpressionMatrix(const VRK_expressionMatrix* m, std::string* error) {
  // Dropping the expressions is all it takes to return to weights mode; the parents and the
  // weights table are not touched.
  if (m == nullptr) {
    expressions_.reset();
    return 0;
  }
  // Filled only in weights mode, but declared at this level because reference may be bound to its
  // dimensions. A node that already has expressions compares m with their dimensions instead.
  VRK_expressionMatrix fresh;
  if (!expressions_) PrepareExpressionMatrix(fresh);
  const VRK_intArray& reference = expressions_ ? expressions_->GetDimensions() : fresh.GetDimensions();
  if (!(m->GetDimensions() == reference)) {
    SetError(error, "Wrong matrix dimensions");
    return -2;
  }

  VRK_network* network = GetNetwork();
  int self = GetHandle();
  VRK_intArray descendants;
  network->GetDescendants(self, descendants);
  MauVarContext context{network, self, {}};
  // The node itself and its descendants are left out of the allowed names, since an arc from one
  // of them would close a cycle. Of the rest, only utility and MAU nodes qualify.
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    if (h == self || descendants.FindPosition(h) >= 0) continue;
    int type = network->GetNode(h)->GetType();
    if (type == kUtility || type == kMau) context.allowed.push_back(network->GetNode(h)->GetId());
  }
  std::set<std::string> names;
  MauVarVisitor visitor(&context, &names);
  // The names of all cells collect in one set. The loop stops at the first refused cell, so the
  // reported index, counted from 0, is that cell's.
  for (int i = 0; i < m->GetNumberOfCells(); i++) {
    const VRK_expression* cell = m->GetCell(i);
    if (cell == nullptr)
      visitor.error = "empty expression";
    else if (cell->IsDeterministic())
      cell->Traverse(visitor);
    else
      visitor.error = "Random number generators not allowed";
    if (!visitor.error.empty()) {
      SetError(error, "Invalid expression at index " + std::to_string(i) + ": " + visitor.error);
      return -1;
    }
  }

  // Every named node becomes a parent. An arc the network would refuse is
  // found before anything changes, so that a refusal leaves the node as it
  // was instead of with expressions that name a node that is no parent.
  const VRK_intArray& parents = GetParents();
  for (const std::string& name : names) {
    int handle = network->FindNode(name.c_str());
    if (parents.FindPosition(handle) >= 0) continue;
    int status = network->ValidateArc(handle, self);
    if (status != 0) {
      SetError(error, "Node '" + name + "' cannot be a parent of node '" + GetNodeId() + "'");
      return status;
    }
  }

  // This must be a copy, because the arc edits below change the list that parents refers to.
  // Moving expressions_ out puts the node in weights mode during those edits and keeps the old
  // matrix alive until the method returns, so m may even be the node's own matrix.
  VRK_intArray before(parents);
  VRK_matrix savedWeights(weights_);
  std::unique_ptr<VRK_expressionMatrix> savedExpressions(std::move(expressions_));
  int status = 0;
  // All parents that are not decisions go, including those named again, and the named ones are
  // then added in the set's sorted order. After "U2 + U1" the utility parents therefore stand as
  // U1, U2, whatever their order was before. The first failing edit stops both loops.
  for (int i = 0; i < before.GetSize() && status == 0; i++)
    if (!IsDecisionNode(network, before[i])) status = network->RemoveArc(before[i], self, 0);
  for (auto it = names.begin(); it != names.end() && status == 0; ++it)
    status = network->AddArc(network->FindNode(it->c_str()), self, 0);
  if (status != 0) {
    // Put the parents back in their order, then the tables they had.
    VRK_putParentsBack(*network, self, before);
    // Written after the arcs are back, because adding and removing parents reshapes the weights.
    weights_ = savedWeights;
    expressions_ = std::move(savedExpressions);
    SetError(error, "The parents of node " + std::string(GetNodeId()) + " could not be changed");
    return status;
  }
  expressions_.reset(new VRK_expressionMatrix(*m));
  return 0;
}
