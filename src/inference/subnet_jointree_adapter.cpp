/*
 * Lets the junction tree algorithm read a sub-network by index and write posteriors back into the
 * network. The constructor numbers the records and finds their network; the queries then read
 * evidence, parents and tables straight from the records. Because parents are looked up through
 * those numbers, the sub-network's order must not change while the adapter is in use. A posterior
 * is written by filling the array from GetBeliefTable and then calling SetBeliefValid.
 */
#include "inference/subnet_jointree_adapter.h"

#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "inference/subnet.h"
#include "network/network.h"
#include "network/node.h"

VRK_subnetJointreeAdapter::VRK_subnetJointreeAdapter(VRK_subnet* subnet, int* zeroPotentialCount)
    : VRK_jointreeAdapter(zeroPotentialCount), subnet_(subnet) {
  for (int i = 0; i < subnet->GetSize(); i++) {
    VRK_subnetNode* record = (*subnet)[i];
    record->position = i;
    // Auxiliary records and virtual observations have no network node, so the first record that
    // has one supplies the network. If none has, network_ stays null and the queries that need it
    // fall back to 0, false or null.
    if (network_ == nullptr && record->node != nullptr) network_ = record->node->GetNetwork();
  }
  hasTargets_ = network_ != nullptr && network_->GetNumberOfTargets() > 0;
}

VRK_subnetNode* VRK_subnetJointreeAdapter::Record(int i) const { return (*subnet_)[i]; }

VRK_updateMemory* VRK_subnetJointreeAdapter::GetTableMemory() const {
  return network_ != nullptr ? network_->GetUpdateMemory() : nullptr;
}

int VRK_subnetJointreeAdapter::GetNodeCount() const { return subnet_->GetSize(); }

int VRK_subnetJointreeAdapter::GetOutcomeCount(int node) const {
  return Record(node)->GetOutcomeCount();
}

int VRK_subnetJointreeAdapter::GetEvidence(int node) const { return Record(node)->evidence; }

void VRK_subnetJointreeAdapter::GetParents(int node, VRK_intArray& parents) const {
  const VRK_subnetNode* record = Record(node);
  parents.SetSize(record->parents.GetSize());
  for (int k = 0; k < record->parents.GetSize(); k++) {
    const VRK_subnetNode* parent = record->parents[k];
    int p = parent->position;
    // Positions are those this adapter gave; a record of another sub-network
    // would carry a stale one.
    bool inside = p >= 0 && p < subnet_->GetSize() && (*subnet_)[p] == parent;
    // An outside parent keeps its slot as -1, so entry k still belongs to dimension k of the
    // record's table.
    parents[k] = inside ? p : -1;
  }
}

const VRK_matrix* VRK_subnetJointreeAdapter::GetPotential(int node) const {
  return Record(node)->GetPotential();
}

int VRK_subnetJointreeAdapter::GetHandle(int node) const {
  const VRK_subnetNode* record = Record(node);
  return record->node != nullptr ? record->node->GetHandle() : -1;
}

bool VRK_subnetJointreeAdapter::IsWanted(int node) const {
  return Record(node)->IsWanted(hasTargets_);
}

bool VRK_subnetJointreeAdapter::HasHeuristicProperty() const {
  return network_ != nullptr && network_->GetUserProperties().FindProperty("VRK_TRIANG_HEUR") >= 0;
}

int VRK_subnetJointreeAdapter::GetTriangulationHeuristic() const {
  // The separate flag lets a criterion of 0 set by the caller override the property too.
  if (heuristicSet_) return heuristic_;
  if (network_ == nullptr) return 0;
  return network_->GetUserProperties().GetIntProperty("VRK_TRIANG_HEUR", 0);
}

// Only for records with a network node. The value's table is resized to one dimension before its
// storage is handed out.
double* VRK_subnetJointreeAdapter::GetBeliefTable(int node) {
  const VRK_subnetNode* record = Record(node);
  VRK_matrix* table = record->node->GetValue()->GetMatrix();
  table->SetSize(record->GetOutcomeCount());
  return table->GetItems().Items();
}

void VRK_subnetJointreeAdapter::SetBeliefValid(int node) {
  Record(node)->node->GetValue()->MarkValid();
}

VRK_logger* VRK_subnetJointreeAdapter::GetLogger() const {
  return network_ != nullptr ? network_->GetLogger() : nullptr;
}

const char* VRK_subnetJointreeAdapter::GetIdentifier(int node) const {
  const VRK_subnetNode* record = Record(node);
  return record->node != nullptr ? record->node->GetMessageName() : nullptr;
}
