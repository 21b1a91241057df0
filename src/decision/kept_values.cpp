#include "decision/kept_values.h"

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

VRK_keptValues::VRK_keptValues(VRK_network& network) : network_(network) {
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_nodeVal* value = network.GetNode(h)->GetValue();
    Kept k{h, VRK_valueState(), false, VRK_matrix()};
    // Reading validity settles the reasoning the network owes, so that what
    // is kept is what the caller would read.
    const VRK_matrix* table = value->GetMatrix();
    if (value->IsValid() && table != nullptr) {
      k.hasTable = true;
      k.table = *table;
    }
    value->SaveState(k.state);
    kept_.push_back(std::move(k));
  }
}

void VRK_keptValues::Restore() {
  for (Kept& k : kept_) {
    VRK_node* node = network_.GetNode(k.handle);
    if (node == nullptr) continue;
    VRK_nodeVal* value = node->GetValue();
    VRK_matrix* table = value->GetMatrix();
    if (k.hasTable && table != nullptr) *table = k.table;
    value->RestoreState(k.state);
  }
}
