// VRK_relevanceWalk: one walk of relevance reasoning, from the nodes the
// notes of the reasoning owed start from (VRK_pendingRelevance), over the
// evidence as it is now. The walk is a Bayes ball: it passes or bounces at
// each node according to the node's evidence and the side it came from, and
// marks stale the value of every node without evidence that it passes.
//
// How a node is met, coming from a parent (the walk goes down) or from a
// child (it goes up):
//
//   node                               from a parent        from a child
//   without evidence, or implied       stale; on to its     stale; on to its
//                                      children, and its    children and
//                                      parents when it is   parents
//                                      an ancestor of
//                                      evidence
//   observed, or just cleared          on to its parents    stops
//   decision without evidence          as a node without    stale; stops
//                                      evidence
//
// (implied: the node has evidence that propagation derived; an ancestor of
// evidence: VRK_evidenceAncestors, which counts findings and likelihoods.)
// An implied outcome separates nothing, as in the update, whose pieces it
// cuts no arc of: the evidence that implies it says all it says, and where
// that evidence is impossible, which the rules of propagation do not always
// find, the values beyond it rest on the impossible evidence. So the walk
// passes an implied node as one without evidence; the node's own value,
// its implied outcome, stays valid while it holds that outcome (its
// propagated evidence, given or taken away, sets its value). A walk that
// reaches a utility makes every decision's value stale.
//
// Each kind of note starts the walk its change owes (pending_relevance.h):
// a finding set walks from its node both ways; a finding cleared walks from
// its node as from a node without evidence, while walks that meet it bounce
// as at an observed node; a changed table, new outcomes or a new arc walk
// from the node as from one without evidence, up only when it is observed
// or an ancestor of evidence; a parent that lost an arc to a child above
// evidence is entered as from a child. The implied outcomes a change gives
// or takes away start no walk of their own: they are consequences of the
// change, and the values they could change depend on the change itself.
// Every start is marked before any walk runs, so a walk that meets another
// start stops there: that start's own walk goes on from it.
//
// Overrides (per handle, -1 for none) make the walk leave alone the values
// of nodes whose propagated evidence a change just gave or took (their
// flags before it differ from the flags now in propagated evidence only,
// which the walk does not read).
#ifndef TARSK_NETWORK_RELEVANCE_WALK_H
#define TARSK_NETWORK_RELEVANCE_WALK_H

#include <vector>

class VRK_network;
class VRK_node;
class VRK_nodeVal;
class VRK_evidenceAncestors;
class VRK_visitStamps;
struct VRK_pendingRelevance;

class VRK_relevanceWalk {
 public:
  // The stamps mark the nodes met; the walk clears its marks on a node the
  // first time it meets it, so that it costs the nodes it reaches.
  VRK_relevanceWalk(VRK_network& network, const VRK_evidenceAncestors& ancestors, VRK_visitStamps& stamps,
                    const std::vector<int>* overrides);
  ~VRK_relevanceWalk();
  VRK_relevanceWalk(const VRK_relevanceWalk&) = delete;
  VRK_relevanceWalk& operator=(const VRK_relevanceWalk&) = delete;

  // Walks from every start of the notes (their lists of nodes); true when a
  // utility was reached.
  bool WalkFrom(const VRK_pendingRelevance& notes);

 private:
  struct Frame {
    int node;
    int phase;  // 0 children, 1 parents, 2 done
    int index;
    bool parentsAfter;
  };

  VRK_node* Reach(int n);
  VRK_node* Seed(int n);
  bool Overridden(int n) const;
  int FlagsOf(int n, const VRK_nodeVal* value) const;
  bool EvidenceOf(int n) const;
  bool AncestorOfEvidence(int n) const;
  void MakeStale(int n, const VRK_node* node);
  // Whether a walk from the changed node goes on to its parents.
  bool Upward(int n, const VRK_node* node, bool evidence) const;
  // Walks from a start the caller has dealt with: its children entered
  // from a parent (when children), then its parents entered from a child
  // (when parents).
  void Run(int start, bool children, bool parents);
  bool Enter(int n, bool fromChild, Frame& frame);

  VRK_network& net_;
  const VRK_evidenceAncestors& ancestors_;
  VRK_visitStamps& stamps_;
  const std::vector<int>* overrides_;
  std::vector<Frame> stack_;
  // The cleared findings of the notes walked, whose mark goes at the end.
  const std::vector<int>* cleared_ = nullptr;
  bool utilityReached_ = false;
};

#endif
