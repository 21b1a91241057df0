#include "learning/data/instance_counts.h"

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "network/unavailable_service.h"

int VRK_instanceCounts::Calculate() {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    int type = network_->GetNode(h)->GetType();
    if (type != VRK_nodeDef::kCpt && type != VRK_nodeDef::kTruthTable) return -51;
  }
  return VRK_unavailableService(network_, "Instance counts");
}
