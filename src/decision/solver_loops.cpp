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

// Whether the node belongs to the diagram's belief part: no utility or MAU
// node.
bool InBeliefPart(const VRK_network& network, int handle) {
  const VRK_node* node = network.GetNode(handle);
  return node != nullptr && !VRK_nodeDef::IsUtilityType(node->GetType());
}

// Whether the diagram's belief part has a loop (KeepTheDiagramsLoopsOnly).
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
    if (!InBeliefPart(network, h) || VRK_nodeDef::IsDecisionType(node->GetType()) ||
        node->GetValue()->IsControlled())
      continue;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      if (!InBeliefPart(network, parents[k])) continue;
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
