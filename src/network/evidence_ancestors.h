// VRK_evidenceAncestors: the nodes that relevance walks count as ancestors
// of evidence, kept up as findings come.
//
// A node counts when it is an ancestor of a node with real evidence, or has
// virtual evidence (evidence on an unseen child), or is an ancestor of such
// a node; evidence derived by propagation does not count. The set is closed
// upwards, so a finding adds the ancestors of its node that are not in it
// yet, and a run of findings costs what it adds. A finding taken back right
// after it came (a refused one) takes out what it added; anything else that
// can take a node out (a finding or likelihoods cleared, the graph changed)
// makes the set unknown, and it is found afresh when next needed.
#ifndef TARSK_NETWORK_EVIDENCE_ANCESTORS_H
#define TARSK_NETWORK_EVIDENCE_ANCESTORS_H

#include <cstddef>
#include <utility>
#include <vector>

#include "network/visit_stamps.h"

class VRK_network;

class VRK_evidenceAncestors {
 public:
  // The set may have lost nodes. Allocates nothing.
  void Forget() noexcept;
  // The node's value changed its evidence flags.
  void EvidenceChanged(VRK_network& net, int handle, int oldFlags, int newFlags);
  // Finds the set when it is unknown: at once when the network is known to
  // have no evidence, else by a pass over the network, which also tells
  // evidenceFree whether it has any evidence at all.
  void Ensure(VRK_network& net, bool& evidenceFree);
  bool Contains(int handle) const { return !empty_ && In(handle); }
  // Whether real evidence on the node would make a node with propagated
  // evidence and a parent without evidence, or a decision, an ancestor of
  // evidence that is not one now.
  bool WouldReachImpliedOrDecision(VRK_network& net, bool& evidenceFree, int handle);

 private:
  // Adds the ancestors of the node (and the node itself when `self`).
  void Add(VRK_network& net, int handle, bool self);
  // Goes up from the node to the parents `take` answers true for, and on
  // from them.
  template <class Take>
  void Climb(VRK_network& net, int handle, Take take);
  bool In(int handle) const { return static_cast<size_t>(handle) < in_.size() && in_[static_cast<size_t>(handle)]; }

  std::vector<char> in_;
  std::vector<int> stack_;
  VRK_visitStamps seen_;
  // What each finding added since the set was found, in order: its node,
  // and where its nodes begin in `added_`.
  std::vector<std::pair<int, size_t>> additions_;
  std::vector<int> added_;
  bool known_ = false;
  // Whether Add records what it adds in `added_`.
  bool recording_ = true;
  // Known to be empty without `in_` (a network without evidence).
  bool empty_ = false;
};

#endif
