/*
 * Rebuilds a node's parent list in a requested order by turning the two orders into one
 * permutation for the network to apply.
 */
#include "formats/native/parent_order.h"

#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"

int VRK_restoreParentOrder(VRK_network& network, int handle, const std::vector<int>& order) {
  VRK_node* node = network.GetNode(handle);
  if (node == nullptr) return -2;
  const VRK_intArray& current = node->Parents();
  VRK_intArray wanted;
  // Handles that are not parents, and repeats, are skipped: wanted must stay a rearrangement of
  // current.
  for (int parent : order)
    if (current.FindPosition(parent) >= 0 && wanted.FindPosition(parent) < 0) wanted.Add(parent);
  for (int i = 0; i < current.GetSize(); i++)
    if (wanted.FindPosition(current[i]) < 0) wanted.Add(current[i]);
  // New position i takes the parent now at permutation[i].
  VRK_intArray permutation;
  // Parents 7, 4, 9 with order 9, 7 give wanted 9, 7, 4 and permutation 2, 0, 1.
  for (int i = 0; i < wanted.GetSize(); i++) permutation.Add(current.FindPosition(wanted[i]));
  if (permutation.IsIdentity()) return 0;
  return network.PermuteParents(handle, permutation);
}
