// The equation side of the dynamic part: installing validated temporal
// equations on plate equation nodes, temporal arcs into them, and keeping
// their equations in step with arc edits, deletions and the move of a
// parent into the plate.
#include <memory>

#include "dynamic/dbn_impl.h"
#include "dynamic/equation_patchers.h"
#include "dynamic/temporal_equations.h"
#include "equations/equation_def.h"
#include "equations/expression.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

// Each output is optional, and a null pointer is skipped. The callers run this after a successful
// parse too, so the outputs are then overwritten with the initial values of the failure record.
void Report(const VRK_temporalEquations::Failure& failure, int* index, int* position, std::string* message) {
  if (index != nullptr) *index = failure.index;
  if (position != nullptr) *position = failure.position;
  if (message != nullptr) *message = failure.message;
}

}  // namespace

// Runs the same parse as SetTemporalEquations and drops the result, so the node and its stored
// equations stay as they are.
bool VRK_dbnImpl::ValidateTemporalEquations(const VRK_equation* definition, const std::vector<std::string>& texts,
                                            int* failingIndex, int* errorPosition, std::string* errorMessage,
                                            const char* id) const {
  VRK_temporalEquations result;
  VRK_temporalEquations::Failure failure;
  bool ok = VRK_temporalEquations::Parse(*owner_, *definition, texts, id, result, failure);
  Report(failure, failingIndex, errorPosition, errorMessage);
  return ok;
}

int VRK_dbnImpl::SetTemporalEquations(VRK_equation* definition, const std::vector<std::string>& texts,
                                      int* failingIndex, int* errorPosition, std::string* errorMessage) {
  VRK_temporalEquations result;
  VRK_temporalEquations::Failure failure;
  bool ok = VRK_temporalEquations::Parse(*owner_, *definition, texts, nullptr, result, failure);
  Report(failure, failingIndex, errorPosition, errorMessage);
  // A failure that points at no particular text has index -1 and returns -51; a failure in one of
  // the texts returns -2. Nothing has been changed up to here, so a list that does not parse
  // leaves the old equations in force.
  if (!ok) return failure.index == -1 ? -51 : -2;
  int x = definition->GetHandle();
  VRK_updateScope scope(owner_, true);
  equations_.erase(x);
  // The entry just erased may have held the largest order, so the cached value is dropped and
  // GetMaxTemporalOrder counts again.
  maxOrder_ = -1;
  // A single text has no later orders, so it goes in as an ordinary equation and the node is left
  // without an entry in equations_.
  if (texts.size() == 1) return definition->SetEquation(texts[0], errorPosition, errorMessage);

  // The ordinary parents are the references of lag 0; the arcs follow the
  // text of the sum before the order-0 equation itself goes in.
  const char* id = definition->GetNodeId();
  // If the order-0 equation refers to A and B at lag 0, the interim equation is the sum of A and
  // B. The node itself is left out of the sum, since a term for it would ask for an arc from the
  // node to itself.
  VRK_nodeEquation zero(id);
  auto lagZero = result.arcs.find(0);
  if (lagZero != result.arcs.end())
    for (int p : lagZero->second)
      if (p != x) zero.AddTerm(owner_->GetNode(p)->GetId(), nullptr);
  std::string text;
  zero.ToString(text);
  int status = definition->SetEquation(text, errorPosition, errorMessage);
  if (status != 0) {
    if (failingIndex != nullptr) *failingIndex = 0;
    return status;
  }
  // The real order-0 equation replaces the interim sum in the definition. It must be applied
  // before order 0 is erased from the result, because the patcher is built from that element. From
  // then on the definition holds order 0 and the stored entry holds the later orders.
  PatchReplaceEquation replace(result.equations[0]);
  definition->ApplyPatcher(&replace);
  result.equations.erase(0);
  result.arcs.erase(0);
  equations_[x].reset(new VRK_temporalEquations(std::move(result)));
  return 0;
}

// Appends pairs of equation and order without clearing the list. The pointers lead into the stored
// entry, so they become invalid when that entry is replaced or erased. A node without an entry
// returns -3, whereas an entry without equations returns 0 and adds nothing.
int VRK_dbnImpl::GetTemporalEquations(const VRK_equation* definition,
                                      std::vector<std::pair<VRK_nodeEquation*, int>>& out) const {
  auto it = equations_.find(definition->GetHandle());
  if (it == equations_.end()) return -3;
  for (auto& e : it->second->equations) out.emplace_back(&e.second, e.first);
  return 0;
}

bool VRK_dbnImpl::HasTemporalEquations(const VRK_equation* definition) const {
  return equations_.count(definition->GetHandle()) != 0;
}

const VRK_temporalEquations* VRK_dbnImpl::FindTemporalEquations(int handle) const {
  auto it = equations_.find(handle);
  return it != equations_.end() ? it->second.get() : nullptr;
}

bool VRK_dbnImpl::AreTemporalEquationsDeterministic(const VRK_equation* definition) const {
  const VRK_temporalEquations* entry = FindTemporalEquations(definition->GetHandle());
  // A node without an entry counts as deterministic. The order-0 equation is not judged here, as
  // it lives in the definition.
  return entry == nullptr || entry->IsDeterministic();
}

int VRK_dbnImpl::CheckTemporalExtFunctions(const VRK_equation* definition, const VRK_extFunctionContainer* functions,
                                           int* errorPosition, std::string* errorMessage) const {
  const VRK_temporalEquations* entry = FindTemporalEquations(definition->GetHandle());
  if (entry == nullptr) return 0;
  for (const auto& e : entry->equations) {
    // Both sides of each later-order equation are checked, a side that is null is skipped, and the
    // first failure ends the search with its position and message set.
    const VRK_expression* sides[2] = {e.second.GetLeft(), e.second.GetRight()};
    for (const VRK_expression* side : sides)
      if (side != nullptr && !VRK_expression::CheckExtFunctions(functions, side, true, errorPosition, errorMessage))
        return -2;
  }
  return 0;
}

void VRK_dbnImpl::PatchTemporalExtFunctions(VRK_equation* definition, const VRK_extFunctionContainer* functions) {
  auto it = equations_.find(definition->GetHandle());
  if (it == equations_.end()) return;
  for (auto& e : it->second->equations) e.second.PatchExtFunctions(functions);
}

void VRK_dbnImpl::RemoveEquationParent(int parent, int child, int lag) {
  auto it = equations_.find(child);
  if (it == equations_.end()) return;
  std::vector<VRK_temporalEquations::Rewrite> rewrites;
  // The parent's identifier is read from the network, so the parent must still exist there when
  // this is called.
  it->second->RemoveParent(parent, owner_->GetNode(parent)->GetId(), lag, &rewrites);
  for (const VRK_temporalEquations::Rewrite& r : rewrites) LogEquationRewrite(parent, child, r.before, r.after);
  // Equations may have gone, and with them the largest order.
  maxOrder_ = -1;
}

// The user sees how the equations read now: the rewrite keeps the other
// references only, which may not be what the user would have written.
void VRK_dbnImpl::LogEquationRewrite(int parent, int child, const std::string& before,
                                     const std::string& after) const {
  std::string text = std::string("Parent ") + owner_->GetNode(parent)->GetId() + " removed from the equations of " +
                     owner_->GetNode(child)->GetId() + ": " + before;
  text += after.empty() ? " was removed, no other reference is left" : " became " + after;
  owner_->GetLogger()->Log(0, text.c_str());
}

void VRK_dbnImpl::RemoveTemporalEquationArc(int parent, int child, int lag) {
  RemoveEquationParent(parent, child, lag);
  auto it = equations_.find(child);
  // The entry stays as long as one equation is left in it.
  if (it == equations_.end() || !it->second->empty()) return;
  equations_.erase(it);
  maxOrder_ = -1;
  // With its last temporal equation gone the node is an ordinary equation node again, so the order
  // subscripts are taken out of the equation in its definition.
  PatchRemoveSubscript patcher;
  if (VRK_equation* eq = EquationOf(child)) eq->ApplyPatcher(&patcher);
}

void VRK_dbnImpl::MakeEquationOrderZero(int handle) {
  VRK_equation* eq = EquationOf(handle);
  if (eq == nullptr) return;
  PatchZeroOrder patcher(*eq);
  eq->ApplyPatcher(&patcher);
  // The entry starts empty and replaces an earlier one. Its mere presence makes
  // HasTemporalEquations true, even before an equation of a later order is added.
  equations_[handle].reset(new VRK_temporalEquations());
}

void VRK_dbnImpl::KeepSliceZeroEquationSubscripted(VRK_equation* definition) {
  // Order subscripts belong only in the equations of nodes that have a temporal entry, so any
  // other definition is left as it is.
  if (!HasTemporalEquations(definition)) return;
  PatchZeroOrder patcher(*definition);
  definition->ApplyPatcher(&patcher);
}

void VRK_dbnImpl::OnParentMovedIntoPlate(int handle) {
  const VRK_node* node = owner_->GetNode(handle);
  for (auto& e : equations_) {
    // Equations of nodes that are not children of the moved node are not patched.
    if (node->Children().FindPosition(e.first) < 0) continue;
    PatchAfterParentMovedIntoPlate patcher(node->GetId());
    e.second->ApplyPatcher(patcher);
  }
}
