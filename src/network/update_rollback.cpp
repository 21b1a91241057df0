#include "network/update_rollback.h"

#include <utility>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

VRK_updateRollback::VRK_updateRollback(VRK_network& network) : network_(network) {
  hadTargets_ = network.GetNumberOfTargets() > 0;
  kept_.reserve(static_cast<size_t>(network.GetNumberOfNodes()));
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    kept_.push_back(Kept{h, node->IsTarget(), VRK_valueState()});
    VRK_valueState& state = kept_.back().state;
    // An invalid value's entries are never read: its flags say all.
    state.full = value->IsValid();
    value->SaveState(state);
  }
}

void VRK_updateRollback::PutBack(bool unwantedOnly) {
  for (Kept& kept : kept_) {
    VRK_node* node = network_.GetNode(kept.handle);
    if (node == nullptr) continue;
    const int evidence = VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated;
    if (unwantedOnly && (kept.target || (kept.state.flags & evidence))) continue;
    node->GetValue()->RestoreState(kept.state);
  }
  kept_.clear();
}
