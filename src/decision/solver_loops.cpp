#include "decision/solver_loops.h"

#include <numeric>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/bn_algorithm.h"
#include "network/network.h"
#include "network/node.h"

namespace vrk_decision {

namespace {

// Whether the node is one of the diagram's chance nodes: no decision, no
// utility or MAU node.
bool IsChance(const VRK_network& network, int handle) {
  const VRK_node* node = network.GetNode(handle);
  if (node == nullptr) return false;
  int type = node->GetType();
  return !VRK_nodeDef::IsDecisionType(type) && !VRK_nodeDef::IsUtilityType(type);
}

// Whether the diagram's chance part has a loop (KeepTheDiagramsLoopsOnly).
// Singly connected means no two arcs link the same two parts: each arc kept
// joins two parts of the kept arcs so far, or closes a loop.
bool DiagramHasLoop(const VRK_network& network) {
  std::vector<int> part(static_cast<size_t>(network.GetSlotCount()));
  std::iota(part.begin(), part.end(), 0);
  auto root = [&](int x) {
    while (part[static_cast<size_t>(x)] != x) {
      part[static_cast<size_t>(x)] = part[static_cast<size_t>(part[static_cast<size_t>(x)])];
      x = part[static_cast<size_t>(x)];
    }
    return x;
  };
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    if (!IsChance(network, h) || node->GetValue()->IsControlled()) continue;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      if (!IsChance(network, parents[k])) continue;
      int a = root(h), b = root(parents[k]);
      if (a == b) return true;
      part[static_cast<size_t>(a)] = b;
    }
  }
  return false;
}

}  // namespace

void KeepTheDiagramsLoopsOnly(VRK_network& copy, const VRK_network& network) {
  if (copy.GetDefaultBNAlgorithm() != VRK_bnAlgorithm::kPolytree || copy.IsSinglyConnected() ||
      DiagramHasLoop(network))
    return;
  copy.SetDefaultBNAlgorithm(VRK_bnAlgorithm::kClustering);
}

}  // namespace vrk_decision
