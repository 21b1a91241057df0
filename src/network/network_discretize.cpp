// Turning a network with equation nodes into one of discrete nodes, as the
// diagnosis sessions need on their private copies.
#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "network/network.h"
#include "network/node.h"

void VRK_network::DiscretizeEquationNodes() {
  SetRelevanceOn(false);
  // Parents with constant equations (or evidence) enter as their values, so
  // that they do not become random intervals in the children's tables; the
  // conversion then turns each equation into a CPT over its discretization
  // intervals, parents before children.
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    VRK_node* node = GetNode(h);
    if (node->GetType() == VRK_nodeDef::kEquation)
      static_cast<VRK_equation*>(node->GetDefinition())->SubstituteConstantParents(true);
  }
  const VRK_intArray order(GetPartialOrder());
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = GetNode(order[i]);
    if (node != nullptr && node->GetType() == VRK_nodeDef::kEquation)
      node->ChangeType(VRK_nodeDef::kCpt);
  }
}
