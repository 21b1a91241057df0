/*
 * Keeps the state common to node values (evidence flags, validity and the list of indexing
 * parents) in step with the network. Flag changes go through Write, which notes the old state for
 * the journal and announces changed evidence bits before storing them. SaveState and RestoreState
 * carry that state out and back, and the intervention methods build on this by clearing and
 * setting evidence inside undo or update scopes.
 */
#include "definitions/node_val.h"

#include "definitions/node_def.h"
#include "definitions/saved_evidence.h"
#include "definitions/value_state.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "network/undo_journal.h"
#include "network/update_scope.h"

VRK_nodeVal::VRK_nodeVal(const VRK_savedEvidence& saved)
    : network_(saved.network), handle_(saved.handle) {}

void VRK_nodeVal::KeepSavedEvidence(VRK_savedEvidence& saved) const { saved.kind = VRK_savedEvidence::kNone; }

void VRK_nodeVal::TellNetworkOfEvidence(int oldFlags) const {
  // Passes flags_ as the new flags, so it must be called after they are stored, with the earlier
  // ones in oldFlags.
  if (network_ != nullptr) network_->CountEvidence(handle_, oldFlags, flags_);
}

void VRK_nodeVal::SettleNetwork() const {
  if (network_ != nullptr) network_->SettleRelevance();
}

void VRK_nodeVal::NoteChange(bool full) {
  if (network_ != nullptr) network_->JournalValue(*this, full);
}

void VRK_nodeVal::SaveState(VRK_valueState& state) const {
  state.flags = flags_;
  state.validity = validity_;
  // The list is saved only in a full state, so code that changes it must first call
  // NoteChange(true).
  if (state.full) state.indexingParents = indexingParents_;
}

void VRK_nodeVal::RestoreState(VRK_valueState& state) {
  int old = flags_;
  flags_ = state.flags;
  validity_ = state.validity;
  // Swapping avoids a copy but leaves the value's former list in the state, which therefore cannot
  // be restored a second time.
  if (state.full) indexingParents_.Swap(state.indexingParents);
  TellNetworkOfEvidence(old);
}

void VRK_nodeVal::Write(int flags) {
  // Noted before the assignment, while the old flags can still be saved.
  NoteChange(false);
  // The exclusive or leaves the bits that differ; when none of them is an evidence bit, the
  // network is not told.
  if (((flags ^ flags_) & kAnyEvidence) && network_ != nullptr)
    network_->EvidenceFlagsChanging(handle_, flags_, flags);
  flags_ = flags;
}

VRK_nodeDef* VRK_nodeVal::GetNodeDefinition() const { return GetDefinitionOf(handle_); }

VRK_nodeDef* VRK_nodeVal::GetDefinitionOf(int handle) const {
  VRK_node* node = network_->GetNode(handle);
  return node != nullptr ? node->GetDefinition() : nullptr;
}

VRK_nodeVal* VRK_nodeVal::GetValueOf(int handle) const {
  VRK_node* node = network_->GetNode(handle);
  return node != nullptr ? node->GetValue() : nullptr;
}

bool VRK_nodeVal::IsPlateNode() const {
  return network_->GetTemporalType(handle_) == VRK_node::kPlate;
}

void VRK_nodeVal::ResetValueTable(VRK_matrix& table) const {
  int n = GetNodeDefinition()->GetNumberOfOutcomes();
  // A table indexed by parents loses those dimensions here: 3 parent states by 2 outcomes becomes
  // 2 zeros. One already of the right shape is only zeroed.
  if (!(table.GetNumberOfDimensions() == 1 && table.GetSizeOfDimension(0) == n)) {
    table.CleanUp();
    table.AddDimension(n);
  }
  table.FillWith(0.0);
}

int VRK_nodeVal::AddIndexingParent(int handle) {
  if (!network_->IsValidHandle(handle)) return -2;
  if (indexingParents_.FindPosition(handle) >= 0) return 0;
  // If the other value is already indexed by this node, nothing is added, so two values never
  // index each other through this call.
  if (GetValueOf(handle)->GetIndexingParents().FindPosition(handle_) >= 0) return 0;
  // Added before the dimension is inserted, so that GetSize() - 1 is the new parent's own
  // position: 2 for the third one.
  indexingParents_.Add(handle);
  int states = GetDefinitionOf(handle)->GetNumberOfDiscreteStates();
  if (states <= 0) return 0;
  // The indexing parents' dimensions come first, in the order of addition.
  return GetMatrix()->InsertDimension(indexingParents_.GetSize() - 1, states);
}

void VRK_nodeVal::ClearIndexingParents() {
  // A full note has to come first, because the one made by Write leaves out the list flushed
  // below.
  NoteChange(true);
  Write(0);
  validity_ = 0;
  indexingParents_.Flush();
}

// ---- Interventions ------------------------------------------------------------

int VRK_nodeVal::ObservedDescendant() const {
  // Evidence propagated to a descendant is no observation: it follows from
  // evidence elsewhere and is derived again once the intervention is in place.
  int found = -1;
  // The lambda captures nothing, so the handle found travels through the context pointer; found
  // stays -1 when no descendant qualifies. Nodes under control are passed over, their value being
  // set and not observed.
  network_->VisitReachable(
      handle_, false,
      [](const VRK_node& node, void* context) {
        const VRK_nodeVal* value = node.GetValue();
        if (!value->HasRealEvidence() || (value->EvidenceFlags() & kControlled)) return false;
        *static_cast<int*>(context) = node.GetHandle();
        return true;
      },
      &found);
  return found;
}

int VRK_nodeVal::ControlValue(int outcome) {
  int observed = ObservedDescendant();
  if (observed >= 0) {
    // The caller only has the code: the log names the observation in the way.
    const char* id = network_->GetNode(handle_)->GetId();
    const char* seen = network_->GetNode(observed)->GetId();
    return network_->GetLogger()->ErrorF(
        -2,
        "Cannot control node '%s': its descendant '%s' is observed, and an intervention cannot be set on a node "
        "whose effects are observed (clear the evidence of '%s' first)",
        id != nullptr ? id : "", seen != nullptr ? seen : "", seen != nullptr ? seen : "");
  }
  // A refusal leaves the node's earlier evidence or control in place.
  VRK_undoScope undo(network_);
  // The old evidence is gone before SetControlledEvidence can refuse the outcome, so the undo
  // scope must already be open here; Finish receives the status.
  if (flags_ & kEvidence) ClearEvidence();
  return undo.Finish(SetControlledEvidence(outcome));
}

int VRK_nodeVal::ClearControlledValue() {
  if (!IsControlled()) return 0;
  VRK_updateScope scope(network_, true);
  // Clearing the evidence ends the control with it.
  ClearEvidence();
  return network_->OnControlledValueCleared();
}
