// Turning a network with equation nodes into one of discrete nodes, as the
// diagnosis sessions need on their private copies.
#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"

void VRK_network::DiscretizeEquationNodes() {
  SetRelevanceOn(false);
  // Equation definitions that refer to constant parents are simplified by
  // the expression subsystem before the conversion once equation nodes are
  // part of the engine; the conversion itself turns each equation into a
  // CPT over its discretization intervals, parents before children.
  const VRK_intArray order(GetPartialOrder());
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = GetNode(order[i]);
    if (node != nullptr && node->GetType() == VRK_nodeDef::kEquation)
      node->ChangeType(VRK_nodeDef::kCpt);
  }
}
