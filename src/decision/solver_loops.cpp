#include "decision/solver_loops.h"

#include <numeric>
#include <vector>

#include "decision/cooper_solver.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/bn_algorithm.h"
#include "network/network.h"
#include "network/node.h"

namespace vrk_decision {

namespace {

// Whether the node's outcome is known in every scenario Cooper's solver
// runs: it has evidence, or it is a decision or a node observed before one
// (a scenario node wherever a utility reads it).
bool KnownInEveryScenario(VRK_network& network, const VRK_network& known, int handle) {
  if (VRK_CooperSolver::HasEvidence(known, handle)) return true;
  const VRK_node* node = network.GetNode(handle);
  if (VRK_nodeDef::IsDecisionType(node->GetType())) return true;
  const VRK_intArray& children = node->Children();
  for (int k = 0; k < children.GetSize(); k++)
    if (VRK_nodeDef::IsDecisionType(network.GetNode(children[k])->GetType())) return true;
  return false;
}

bool Propagates(VRK_network& network, const VRK_network& known, int handle) {
  const VRK_node* node = network.GetNode(handle);
  int type = node->GetType();
  if (type == VRK_nodeDef::kMau) return false;
  if (!VRK_nodeDef::IsUtilityType(type)) return true;
  const VRK_intArray& parents = node->Parents();
  for (int k = 0; k < parents.GetSize(); k++)
    if (!KnownInEveryScenario(network, known, parents[k])) return true;
  return false;
}

// Whether the diagram's own propagation has a loop (KeepTheDiagramsLoopsOnly).
// Singly connected means no two arcs link the same two parts: each arc kept
// joins two parts of the kept arcs so far, or closes a loop.
bool DiagramHasLoop(VRK_network& network, const VRK_network& known) {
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
    if (VRK_nodeDef::IsDecisionType(node->GetType()) || node->GetValue()->IsControlled() ||
        !Propagates(network, known, h))
      continue;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      if (network.GetNode(parents[k]) == nullptr || !Propagates(network, known, parents[k])) continue;
      int a = root(h), b = root(parents[k]);
      if (a == b) return true;
      part[static_cast<size_t>(a)] = b;
    }
  }
  return false;
}

}  // namespace

void KeepTheDiagramsLoopsOnly(VRK_network& copy, VRK_network& network, const VRK_network& known) {
  if (copy.GetDefaultBNAlgorithm() != VRK_bnAlgorithm::kPolytree || copy.IsSinglyConnected() ||
      DiagramHasLoop(network, known))
    return;
  copy.SetDefaultBNAlgorithm(VRK_bnAlgorithm::kClustering);
}

}  // namespace vrk_decision
