/*
 * Multiplies the nodes' expanded tables for every full configuration and adds each product to the
 * cell of the chosen handles' outcomes. Since all nodes are enumerated, the cost grows with the
 * product of their outcome counts.
 */
#include "support/joint_table.h"

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "network/node.h"

namespace tarsk_test {

std::vector<double> JointOf(VRK_network& network, const std::vector<int>& handles) {
  std::vector<int> nodes, outcomes;
  // Maps a handle to its place in the dense nodes list; slots without a node keep -1.
  std::vector<int> position(static_cast<size_t>(network.GetSlotCount()), -1);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    position[static_cast<size_t>(h)] = static_cast<int>(nodes.size());
    nodes.push_back(h);
    outcomes.push_back(network.GetNode(h)->GetDefinition()->GetNumberOfOutcomes());
  }
  size_t size = 1;
  for (int h : handles) size *= static_cast<size_t>(outcomes[static_cast<size_t>(position[h])]);
  std::vector<double> joint(size, 0.0);
  std::vector<int> x(nodes.size(), 0);
  for (;;) {
    double p = 1;
    for (size_t i = 0; i < nodes.size(); i++) {
      VRK_node* node = network.GetNode(nodes[i]);
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      const VRK_intArray& parents = node->Parents();
      // The node's own outcome has stride 1, and each parent adds its outcome times its stride.
      int index = x[i];
      for (int k = 0; k < parents.GetSize(); k++)
        index += x[static_cast<size_t>(position[parents[k]])] * table->GetStrides()[k];
      p *= table->GetItem(index);
    }
    size_t cell = 0;
    for (int h : handles) {
      size_t i = static_cast<size_t>(position[h]);
      // Handles of 2 and 3 outcomes at 1 and 2 land in cell 1 * 3 + 2 = 5.
      cell = cell * static_cast<size_t>(outcomes[i]) + static_cast<size_t>(x[i]);
    }
    joint[cell] += p;
    size_t d = 0;
    while (d < nodes.size() && ++x[d] == outcomes[d]) x[d++] = 0;
    if (d == nodes.size()) break;
  }
  return joint;
}

}  // namespace tarsk_test
