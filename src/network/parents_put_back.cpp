/*
 * Edits only the differences between the node's present parents and the wanted list, arcs first
 * and order last.
 */
#include "network/parents_put_back.h"

#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"

void VRK_putParentsBack(VRK_network& network, int handle, const VRK_intArray& before) {
  if (network.GetNode(handle) == nullptr) return;
  // The node is looked up again after each edit rather than held.
  auto parents = [&]() -> const VRK_intArray& { return network.GetNode(handle)->Parents(); };
  // A copy, since removing arcs changes the live list during the loop.
  VRK_intArray now(parents());
  for (int i = 0; i < now.GetSize(); i++)
    if (before.FindPosition(now[i]) < 0) network.RemoveArc(now[i], handle, 0);
  for (int i = 0; i < before.GetSize(); i++)
    if (parents().FindPosition(before[i]) < 0) network.AddArc(before[i], handle, 0);
  const VRK_intArray& current = parents();
  // With differing counts no permutation can match the lists, so the order is left alone.
  if (current.GetSize() == before.GetSize()) {
    VRK_intArray permutation;
    // For before {3, 5, 7} and current {3, 7, 5} this gives {0, 2, 1}.
    for (int i = 0; i < before.GetSize(); i++) permutation.Add(current.FindPosition(before[i]));
    if (!permutation.IsIdentity()) network.PermuteParents(handle, permutation);
  }
}
