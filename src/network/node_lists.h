// VRK_nodeLists: a working copy of a network's parent lists, one per handle
// up to the last live node (empty for empty slots). Node marginalization and
// arc reversal plan on it which parents each node will have, and refuse a
// plan that closes a directed cycle, before they touch the network.
#ifndef TARSK_NETWORK_NODE_LISTS_H
#define TARSK_NETWORK_NODE_LISTS_H

#include <vector>

#include "foundation/int_array.h"

class VRK_network;

class VRK_nodeLists {
 public:
  explicit VRK_nodeLists(const VRK_network& network);

  int GetSize() const { return static_cast<int>(lists_.size()); }
  const VRK_intArray& GetList(int h) const { return lists_[static_cast<size_t>(h)]; }
  void SetList(int h, const VRK_intArray& list) { lists_[static_cast<size_t>(h)] = list; }
  bool Contains(int x, int h) const { return GetList(h).FindPosition(x) >= 0; }
  // 1 when x was appended to list h, 0 when it was there already.
  int AddUnique(int x, int h);
  // Removes the first x from list h keeping the order; 1 when removed.
  int Remove(int x, int h);
  // Appends to list k, in list h's order, each entry of list h that is
  // neither k nor already in list k.
  void MergeInto(int h, int k);
  // Applies the reversal of the arc a -> b to the lists: b takes a's parents
  // it lacks and loses a; a takes b's parents and then b. True when the
  // lists stay acyclic (the change stays applied either way).
  bool SimulateReversal(int a, int b);
  bool HasCycle();

 private:
  std::vector<VRK_intArray> lists_;
  // 0 unvisited, 1 on the current path, 2 finished.
  std::vector<int> visit_;
};

#endif
