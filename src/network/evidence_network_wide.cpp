// Operations on the evidence and the validity of every node of a network.
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

// Marks each value without evidence. With plates, a plate node's value is marked even when it
// holds evidence. The slot equal to except is passed over, so a caller can keep that one value.
void VRK_network::MarkValuesStale(bool plates, int except) {
  for (int h = 0; h < GetSlotCount(); h++) {
    VRK_node* node = slots_[h];
    if (node == nullptr || h == except) continue;
    VRK_nodeVal* value = node->GetValue();
    if (!value->HasEvidence() || (plates && node->GetTemporalType() == VRK_node::kPlate)) value->MarkInvalid();
  }
}

// Unlike InvalidateOtherValues, this drops the clique joints as well.
int VRK_network::InvalidateValues() {
  ClearCliqueJoints();
  MarkValuesStale(false);
  return 0;
}

int VRK_network::InvalidateOtherValues(int handle) {
  MarkValuesStale(false, handle);
  return 0;
}

// Evidence gives no exemption here: a decision node's valid value is marked even where
// MarkValuesStale would pass over it.
void VRK_network::InvalidateDecisionValues() {
  for (VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType()) && node->GetValue()->IsValid())
      node->GetValue()->MarkInvalid();
}

int VRK_network::ClearAllPropagatedEvidence() {
  // Every value that gained propagated evidence is listed.
  std::vector<int> listed;
  // The swap empties the member before any value is touched, so the loop walks a list that no
  // change to propagated_ can disturb.
  listed.swap(propagated_);
  propagatedKept_ = 0;
  for (int h : listed)
    if (IsValidHandle(h) && slots_[h]->GetValue()->HasPropagatedEvidence())
      slots_[h]->GetValue()->ClearPropagatedEvidence();
  return 0;
}

int VRK_network::GetEvidenceNodes(VRK_intArray& out) const {
  for (int h = 0; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr && slots_[h]->GetValue()->HasEvidence()) out.Add(h);
  return 0;
}

// Fills one entry per parent, in parent order, then the node's own outcome; -1 leaves an entry
// open. With parents at outcome 2 and at no evidence, and outcome 1 passed, out is {2, -1, 1}.
int VRK_network::GetEvidenceCoordinates(int handle, int outcome, VRK_intArray& out) const {
  const VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  const VRK_intArray& parents = node->Parents();
  out.SetSize(parents.GetSize() + 1);
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_node* parent = slots_[parents[i]];
    const VRK_nodeVal* value = parent->GetValue();
    int evidence = value->HasEvidence() && SharesEvidenceSlice(*parent, *node) ? value->GetEvidence() : -1;
    out[i] = evidence >= 0 ? evidence : -1;
  }
  // A negative outcome asks for the node's own evidence instead.
  out[parents.GetSize()] = outcome >= 0 ? outcome : node->GetValue()->GetEvidence();
  return 0;
}

// With a single slice, the first slice is also the last, so a plate parent and a terminal child do
// share their evidence.
bool VRK_network::SharesEvidenceSlice(const VRK_node& parent, const VRK_node& child) const {
  return !(parent.GetTemporalType() == VRK_node::kPlate && child.GetTemporalType() == VRK_node::kTerminal &&
           GetNumberOfSlices() > 1);
}

int VRK_network::ClearAllEvidence() {
  VRK_updateScope scope(this, true);
  VRK_relevanceSuspender suspender(this);
  for (VRK_node* node : slots_) {
    if (node == nullptr) continue;
    VRK_nodeVal* value = node->GetValue();
    // A node may carry virtual evidence beside propagated evidence.
    if (value->HasPropagatedEvidence()) value->ClearPropagatedEvidence();
    if (value->EvidenceFlags() & VRK_nodeVal::kEvidence) value->ClearEvidence();
    if (value->HasVirtualEvidence()) value->ClearVirtualEvidence();
  }
  if (dbn_ != nullptr) dbn_->ClearAllTemporalEvidence();
  // This has to follow the loop: MarkValuesStale skips values that hold evidence, so run earlier
  // it would pass over the very nodes being cleared.
  InvalidateValues();
  return 0;
}

int VRK_network::ClearAllDecisions() {
  VRK_updateScope scope(this, true);
  for (VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType())) node->GetValue()->ClearEvidence();
  return 0;
}

int VRK_network::IsThereAnyEvidence() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && node->GetValue()->HasEvidence()) return 1;
  return 0;
}

int VRK_network::IsThereAnyDecision() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType()) && node->GetValue()->HasEvidence())
      return 1;
  return 0;
}
