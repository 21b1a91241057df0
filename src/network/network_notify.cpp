// What the network tells the parts it owns (case library, observation-cost
// tables, dynamic-network part) when node types and outcomes change.
#include "dynamic/dbn_impl.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"

// A node's outcomes are a dimension of its own and its children's tables.
static void TablesOfNodeAndChildrenMayChange(VRK_network& net, const VRK_node* node) {
  net.TableMayChange(node->GetHandle());
  for (int i = 0; i < node->Children().GetSize(); i++) net.TableMayChange(node->Children()[i]);
}

// Call this once the node already has its new type: only the old type is passed in, and the new
// one is read from the node itself.
void VRK_network::NotifyTypeChanged(int handle, int oldType) {
  // The node's new value may keep less evidence than the old one had.
  evidenceAncestors_.Forget();
  // As in AddNode and DeleteNode, -1 stands for no type on that side, so a handle without a node
  // is noted as oldType going and nothing coming.
  NoteNodeType(oldType, GetNode(handle) != nullptr ? GetNode(handle)->GetType() : -1);
  TableMayChange(handle);
  if (VRK_node* node = GetNode(handle)) node->NotifyCostTypeChanged();
  cases_->OnTypeChanged(handle, oldType);
  ReleaseUpdateMemory();
  if (dbn_ != nullptr) dbn_->OnNodeTypeChanged(handle, oldType);
}

// A handle without a node returns before any part is told, so the case library and the dynamic
// part hear only of nodes that exist.
void VRK_network::NotifyOutcomeAdded(int handle, int position) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return;
  TablesOfNodeAndChildrenMayChange(*this, node);
  DropValuesIndexedBy(handle);
  node->NotifyCostOutcomeAdded(position);
  ReleaseUpdateMemory();
  cases_->OnOutcomeAdded(handle, position);
  if (dbn_ != nullptr) dbn_->OnOutcomeAdded(handle, position);
}

void VRK_network::NotifyOutcomeRemoved(int handle, int position) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return;
  TablesOfNodeAndChildrenMayChange(*this, node);
  DropValuesIndexedBy(handle);
  node->NotifyCostOutcomeRemoved(position);
  ReleaseUpdateMemory();
  cases_->OnOutcomeRemoved(handle, position);
  if (dbn_ != nullptr) dbn_->OnOutcomeRemoved(handle, position);
}

void VRK_network::NotifyOutcomesReordered(int handle, const VRK_intArray& permutation) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return;
  TablesOfNodeAndChildrenMayChange(*this, node);
  // The number of outcomes stays the same, but an index may now mean another outcome: with two
  // outcomes swapped, entry 0 would be read as the old entry 1.
  DropValuesIndexedBy(handle);
  node->NotifyCostOutcomesReordered(permutation);
  cases_->OnOutcomesReordered(handle, permutation);
  if (dbn_ != nullptr) dbn_->OnOutcomesReordered(handle, permutation);
}

void VRK_network::NotifyDiscretizationChanged(int handle) {
  NoteModelChange();
  cases_->OnDiscretizationChanged(handle);
  if (dbn_ != nullptr) dbn_->OnDiscretizationChanged(handle);
}

// Made on first request and shared by later calls; while dbn_ is null, the notifications above
// skip the dynamic part.
VRK_dbnImpl* VRK_network::MakeDbnImpl() {
  if (dbn_ == nullptr) dbn_ = new VRK_dbnImpl(this);
  return dbn_;
}

// Test for -2, the answer for a handle without a node, before using the result as a temporal type.
int VRK_network::GetTemporalType(int handle) const {
  const VRK_node* node = GetNode(handle);
  return node != nullptr ? node->GetTemporalType() : -2;
}

// Asking does not create the dynamic part; without one the count is 0.
int VRK_network::GetNumberOfSlices() const { return dbn_ != nullptr ? dbn_->GetSliceCount() : 0; }
