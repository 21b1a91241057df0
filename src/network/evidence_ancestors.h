// VRK_evidenceAncestors: the nodes that relevance walks count as ancestors
// of evidence (mark 0x4), kept up as findings are added.
//
// A node counts when it is an ancestor of a node with real evidence, or has
// virtual evidence, or is an ancestor of such a node; evidence derived by
// propagation does not count. The set is closed upwards, so a finding adds
// the ancestors of its node that are not in it yet, and a run of findings
// costs what it adds. Anything that can take a node out (a finding or
// likelihoods cleared, the graph changed) makes the set unknown; it is found
// afresh when next asked.
#ifndef TARSK_NETWORK_EVIDENCE_ANCESTORS_H
#define TARSK_NETWORK_EVIDENCE_ANCESTORS_H

#include <cstddef>
#include <vector>

class VRK_network;

class VRK_evidenceAncestors {
 public:
  // The set may have lost nodes.
  void Forget() { known_ = false; }
  // The node's value changed its evidence flags.
  void EvidenceChanged(VRK_network& net, int handle, int oldFlags, int newFlags);
  // Whether real evidence on the node would make a node with propagated
  // evidence, or a decision, an ancestor of evidence that is not one now.
  bool WouldReachImpliedOrDecision(VRK_network& net, int handle);

 private:
  void Build(VRK_network& net);
  // Adds the ancestors of the node (and the node itself when `self`).
  void Add(VRK_network& net, int handle, bool self);
  bool In(int handle) const { return static_cast<size_t>(handle) < in_.size() && in_[static_cast<size_t>(handle)]; }

  std::vector<char> in_;
  std::vector<int> stack_;
  bool known_ = false;
};

#endif
