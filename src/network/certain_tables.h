// VRK_certainTables: the evidence nodes from which deterministic
// propagation can derive something.
//
// Propagation derives a node's outcome from other evidence only through a
// table entry of exactly 0 or 1: a child's outcome is certain when every
// matching entry is 1, a parent's when the entries of all its other outcomes
// are 0. Evidence on a node whose own table and whose children's tables hold
// no such entry derives nothing, and a relevance pass that derives
// propagated evidence afresh can start from the other evidence nodes only,
// in the same order, with the same result. This keeps, for every node,
// whether its table holds such an entry (found again after the table or the
// node's parents may have changed), how many of its children's tables do,
// and so the evidence nodes to start from. It also keeps which of those the
// propagation would act on at once, as things stand: when none would, a
// pass that derives afresh from nothing propagated derives nothing.
#ifndef TARSK_NETWORK_CERTAIN_TABLES_H
#define TARSK_NETWORK_CERTAIN_TABLES_H

#include <cstddef>
#include <set>
#include <vector>

class VRK_network;

class VRK_certainTables {
 public:
  // The node's table or its list of parents is about to change, or the
  // node was added or deleted. Called before a change of the parent list.
  void Forget(VRK_network& net, int handle);
  // Every table and arc may have changed. Allocates nothing.
  void ForgetAll() noexcept;
  // The node's evidence changed.
  void EvidenceChanged(VRK_network& net, int handle);
  // The nodes with evidence from which the propagation can derive or
  // contradict something, in handle order: those with such a table of their
  // own or with a child that has one.
  const std::set<int>& EvidenceNodesToPropagate(VRK_network& net);
  // Whether propagation from one of them would give or contradict an
  // outcome at its first step.
  bool AnyWouldAct(VRK_network& net);
  // Whether the node's table holds an entry of exactly 0 or 1 (one that can
  // make an outcome certain, or rule one out), found from the table itself.
  static bool HoldsCertainEntry(VRK_network& net, int handle);
  // How many handles the lists of what is to be decided again hold: each
  // handle at most once per list, however many changes come before the
  // next settling, so that they stay within the network's size.
  size_t PendingSize() const { return unknown_.size() + dirty_.size() + changedAround_.size(); }

 private:
  void Settle(VRK_network& net);
  void Grow(int handle);
  // Puts the handle on the list of dirty or changed-around nodes once.
  void MarkDirty(int handle);
  void MarkChangedAround(int handle);

  static constexpr signed char kUnknown = -1;
  // Per handle: kUnknown, 0 or 1 (whether the table holds such an entry).
  std::vector<signed char> state_;
  // Per handle: how many children are known to hold such an entry.
  std::vector<int> certainChildren_;
  // Handles whose state is unknown, and whose membership below is to be
  // decided again; per handle, whether it is on the second list.
  std::vector<int> unknown_, dirty_;
  std::vector<char> inDirty_;
  std::set<int> starts_;
  // Per handle: whether propagation from it would act. Nodes whose
  // surroundings changed: they and their parents are tested again.
  std::vector<char> acts_;
  std::vector<int> changedAround_;
  std::vector<char> inChangedAround_;
  int acting_ = 0;
  bool allUnknown_ = true;
};

#endif
