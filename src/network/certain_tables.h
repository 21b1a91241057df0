// VRK_certainTables: which nodes' tables can make evidence certain.
//
// Deterministic propagation derives a node's outcome from other evidence
// only through a table entry of exactly 0 or 1: a child's outcome is certain
// when every matching entry is 1, a parent's when the entries of all its
// other outcomes are 0. Evidence on a node whose own table and whose
// children's tables hold no such entry derives nothing, and a relevance pass
// that derives propagated evidence afresh can start from the other evidence
// nodes only, in the same order, with the same result. This keeps, for every
// node, whether its table holds such an entry, found again after the table
// may have changed.
#ifndef TARSK_NETWORK_CERTAIN_TABLES_H
#define TARSK_NETWORK_CERTAIN_TABLES_H

#include <set>
#include <vector>

class VRK_network;

class VRK_certainTables {
 public:
  // The node's table may have changed (or the node was added or deleted).
  void Forget(int handle);
  // Every table may have changed.
  void ForgetAll();
  // Appends, in handle order, every node with evidence on which the
  // propagation can derive or contradict something: those with such a
  // table of their own or with a child that has one.
  void EvidenceNodesToPropagate(VRK_network& net, std::vector<int>& out);

 private:
  void Settle(VRK_network& net);
  static bool HoldsCertainEntry(VRK_network& net, int handle);

  static constexpr signed char kUnknown = -1;
  // Per handle: kUnknown, 0 or 1; handles beyond the end are unknown.
  std::vector<signed char> state_;
  std::vector<int> unknown_;
  std::set<int> certain_;
  bool allUnknown_ = true;
};

#endif
