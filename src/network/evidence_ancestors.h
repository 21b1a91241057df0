// VRK_evidenceAncestors: the nodes that relevance walks count as ancestors
// of evidence, kept up as findings come and go.
//
// A node counts when it is an ancestor of a node with real evidence, or has
// virtual evidence (evidence on an unseen child), or is an ancestor of such
// a node; evidence derived by propagation does not count. Put otherwise, a
// node counts when it has virtual evidence or a child that has real
// evidence or counts. The set keeps, for every node, how many of those
// reasons it has, so a finding set or cleared changes the counts of the
// node's parents and goes on up only where a node comes into the set or
// leaves it: a run of findings, set or cleared, costs what it changes. In a
// graph with a directed cycle (read without the cycle test) a node on the
// cycle could keep itself in: there a finding or likelihoods that go make
// the set unknown, as a change of the graph always does, and it is found
// afresh when next needed.
#ifndef TARSK_NETWORK_EVIDENCE_ANCESTORS_H
#define TARSK_NETWORK_EVIDENCE_ANCESTORS_H

#include <cstddef>
#include <vector>

#include "network/visit_stamps.h"

class VRK_network;

class VRK_evidenceAncestors {
 public:
  // The set may have lost nodes. Allocates nothing.
  void Forget() noexcept;
  // The node's value changes its evidence flags from the old to the new
  // ones.
  void EvidenceChanged(VRK_network& net, int handle, int oldFlags, int newFlags);
  // Finds the set when it is unknown: at once when the network is known to
  // have no evidence, else by a pass over the network, which also tells
  // evidenceFree whether it has any evidence at all.
  void Ensure(VRK_network& net, bool& evidenceFree);
  bool Contains(int handle) const { return !empty_ && In(handle); }
  // Whether real evidence on the node would make a decision an ancestor of
  // evidence that is not one now.
  bool WouldReachDecision(VRK_network& net, bool& evidenceFree, int handle);
  // The same for a new arc from parent to child.
  bool ArcWouldReachDecision(VRK_network& net, bool& evidenceFree, int parent, int child);
  // Whether clearing the real evidence of the node would take a decision
  // out of the set. May allocate; the set is as before either way.
  bool ClearingWouldDropDecision(VRK_network& net, bool& evidenceFree, int handle);

 private:
  // Goes up from the node to the parents `take` answers true for, and on
  // from them.
  template <class Take>
  void Climb(VRK_network& net, int handle, Take take);
  // Whether the node or one of its ancestors not in the set yet is a node
  // that would change how walks pass it by coming in (the node itself is
  // looked at when `self`).
  bool NewcomersChangeWalks(VRK_network& net, int handle, bool self);
  // One reason more (fewer) for the node to count; a node that comes in
  // (goes out) without real evidence of its own gives (takes) one to each
  // of its parents, and so on up.
  void Raise(VRK_network& net, int handle);
  void Lower(VRK_network& net, int handle);
  void Grow(int slots);
  // Whether the graph has no directed cycle.
  static bool Acyclic(const VRK_network& net);
  bool In(int handle) const { return static_cast<size_t>(handle) < in_.size() && in_[static_cast<size_t>(handle)]; }

  std::vector<char> in_;
  // Per node, its reasons to count: its virtual evidence, and its children
  // that have real evidence or count.
  std::vector<int> reasons_;
  std::vector<int> stack_;
  // The reasons a trial clearing took, to give back (one entry per reason).
  std::vector<int> taken_;
  VRK_visitStamps seen_;
  bool known_ = false;
  // Known to be empty without `in_` (a network without evidence).
  bool empty_ = false;
  // The graph had no directed cycle when the set was found.
  bool acyclic_ = false;
};

#endif
