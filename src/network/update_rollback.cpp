#include "network/update_rollback.h"

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

VRK_updateRollback::VRK_updateRollback(VRK_network& network) : network_(network) {
  hadTargets_ = network.GetNumberOfTargets() > 0;
  kept_.reserve(static_cast<size_t>(network.GetNumberOfNodes()));
  VRK_valueState state;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    // Reading validity settles the reasoning the network owes, so that what
    // is kept is what the caller would read.
    (void)value->IsValid();
    value->SaveState(state);
    kept_.push_back(Kept{h, node->IsTarget(), state.flags, state.validity, -1});
    // An invalid value's entries are never read: its flags say all.
    if ((state.flags & VRK_nodeVal::kValid) && value->GetMatrix() != nullptr) {
      kept_.back().table = static_cast<int>(tables_.size());
      tables_.push_back(*value->GetMatrix());
    }
  }
}

void VRK_updateRollback::PutBack(bool unwantedOnly) {
  const int evidence = VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated;
  VRK_valueState state;
  for (const Kept& kept : kept_) {
    VRK_node* node = network_.GetNode(kept.handle);
    if (node == nullptr) continue;
    if (unwantedOnly && (kept.target || (kept.flags & evidence))) continue;
    VRK_nodeVal* value = node->GetValue();
    VRK_matrix* table = value->GetMatrix();
    if (kept.table >= 0 && table != nullptr) *table = tables_[static_cast<size_t>(kept.table)];
    state.flags = kept.flags;
    state.validity = kept.validity;
    value->RestoreState(state);
  }
  kept_.clear();
}
