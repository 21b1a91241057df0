/*
 * Presents a sub-network as nodes numbered by position, answering queries from its records and
 * writing results into the network's nodes. A record's position field has to equal its array
 * index: the constructor and SortNodes establish that, and the parent and child lists rely on it
 * to turn linked records into indices. Network-wide settings come from the network found through
 * the records.
 */
#include "inference/subnet_adapter.h"

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/subnet.h"
#include "network/network.h"
#include "network/node.h"

VRK_subnetAdapter::VRK_subnetAdapter(VRK_subnet* subnet, VRK_randGen* generator)
    : subnet_(subnet), generator_(generator) {
  // Stops at the first network reached through a record's node; records without a node are passed
  // over.
  for (int i = 0; i < subnet->GetSize() && network_ == nullptr; i++)
    if ((*subnet)[i]->node != nullptr) network_ = (*subnet)[i]->node->GetNetwork();
  Number();
}

void VRK_subnetAdapter::Number() {
  for (int i = 0; i < subnet_->GetSize(); i++) (*subnet_)[i]->position = i;
}

VRK_subnetNode* VRK_subnetAdapter::Record(int i) const { return (*subnet_)[i]; }

int VRK_subnetAdapter::GetNodeCount() const { return subnet_->GetSize(); }

int VRK_subnetAdapter::GetOutcomeCount(int i) const { return Record(i)->GetOutcomeCount(); }

const VRK_matrix* VRK_subnetAdapter::GetPotential(int i) const { return Record(i)->GetPotential(); }

int VRK_subnetAdapter::GetEvidence(int i) const { return Record(i)->evidence; }

int VRK_subnetAdapter::GetParentCount(int i) const { return Record(i)->parents.GetSize(); }

int VRK_subnetAdapter::GetChildCount(int i) const { return Record(i)->children.GetSize(); }

namespace {

// Position of a linked record, -1 when it belongs to another sub-network.
int PositionIn(const VRK_subnet* subnet, const VRK_subnetNode* record) {
  int p = record->position;
  // The number alone proves nothing, since another sub-network may number its records from 0 as
  // well. The range test comes before the indexing, and the identity test rejects a number that is
  // out of date.
  if (record->owner == subnet && p >= 0 && p < subnet->GetSize() && (*subnet)[p] == record)
    return p;
  return -1;
}

}  // namespace

void VRK_subnetAdapter::GetParents(int i, VRK_intArray& positions) const {
  const VRK_subnetNode* record = Record(i);
  positions.SetSize(record->parents.GetSize());
  for (int j = 0; j < record->parents.GetSize(); j++)
    positions[j] = PositionIn(subnet_, record->parents[j]);
}

void VRK_subnetAdapter::GetChildren(int i, VRK_intArray& positions) const {
  const VRK_subnetNode* record = Record(i);
  positions.SetSize(record->children.GetSize());
  for (int j = 0; j < record->children.GetSize(); j++)
    positions[j] = PositionIn(subnet_, record->children[j]);
}

void VRK_subnetAdapter::SortNodes() {
  subnet_->SortTopologically();
  // Sorting moves records, so they are numbered again, and positions a caller obtained earlier no
  // longer hold.
  Number();
}

int VRK_subnetAdapter::GetNumberOfSamples() const {
  return network_ != nullptr ? network_->GetNumberOfSamples() : 0;
}

int VRK_subnetAdapter::GetNetworkDepth() const {
  return network_ != nullptr ? network_->CountGraphLevels() : 0;
}

const VRK_episParams* VRK_subnetAdapter::GetEpisParams() const {
  return network_ != nullptr ? &network_->GetEpisParams() : nullptr;
}

int VRK_subnetAdapter::SetPosterior(int i, const VRK_doubleArray& posterior) {
  VRK_node* node = Record(i)->node;
  // A record without a node has nowhere to store the result, which the caller learns from the 0.
  if (node == nullptr) return 0;
  VRK_nodeVal* value = node->GetValue();
  VRK_matrix* table = value->GetMatrix();
  table->SetSize(GetOutcomeCount(i));
  table->GetItems().SetSize(posterior.GetSize());
  for (int k = 0; k < posterior.GetSize(); k++) table->GetItems()[k] = posterior[k];
  // Marked only after the values are in place.
  value->MarkValid();
  return 1;
}

void VRK_subnetAdapter::MarkValid(int i) {
  VRK_node* node = Record(i)->node;
  if (node != nullptr) node->GetValue()->MarkValid();
}
