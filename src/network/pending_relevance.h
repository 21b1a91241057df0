// VRK_pendingRelevance: the notes of the relevance reasoning a network owes
// for changes it has not walked yet.
//
// Setting a finding walks the graph from the node to mark the values it
// makes stale (relevance_walk.h). A program that enters thousands of
// findings one by one would walk most of the network for each of them.
// Instead the network notes where things changed, and walks once from all
// those nodes together, over the evidence as it then is, when the result is
// needed: when a validity is read or set (so that even reads settle the
// network), when a belief update starts, or when something the walk depends
// on is about to change. That one walk marks what walking after each change
// marks; the argument, with a worked example, follows the notes. A change
// for which it would not is walked at once, together with the notes before
// it (VRK_network::CanDeferRelevance and BeginEvidenceChange say when).
#ifndef TARSK_NETWORK_PENDING_RELEVANCE_H
#define TARSK_NETWORK_PENDING_RELEVANCE_H

#include <array>
#include <cstddef>
#include <vector>

struct VRK_pendingRelevance {
  // Nodes whose evidence was set, and nodes whose evidence was cleared
  // (they walk on to their parents as an observed node would).
  std::vector<int> set;
  std::vector<int> cleared;
  // Nodes whose table, outcomes or parents changed (a new arc): the walk
  // marks the node and goes on to its children, and to its parents when the
  // node is observed or an ancestor of evidence.
  std::vector<int> redefined;
  // A node that lost an arc, or any change walked at once: as above, but
  // walks that meet the node stop there.
  std::vector<int> structural;
  // Parents that lost an arc to a child observed or an ancestor of
  // evidence: the walk enters them as from a child.
  std::vector<int> climbs;
  // Plate nodes whose evidence in a later slice changed: every value
  // connected to them through ordinary or temporal arcs is stale, a plate
  // node's even with evidence (it holds every slice). The walk ignores
  // evidence, so the graph it meets when it runs is the one that counts.
  std::vector<int> slices;
  // Every value without evidence is stale (virtual evidence, evidence of
  // an equation node, an intervention).
  bool invalidateAll = false;
  // An arc was removed, a node deleted, since the notes began.
  bool arcsRemoved = false;
  bool nodesDeleted = false;
  // The network's set of nodes observed or ancestors of evidence at some
  // moment of the notes is known; partial when memory ran out making it.
  bool historyKnown = false;
  bool historyPartial = false;

  bool AnyWalk() const {
    return !set.empty() || !cleared.empty() || !redefined.empty() || !structural.empty() || !climbs.empty();
  }
  bool Any() const { return invalidateAll || !slices.empty() || AnyWalk(); }
  // Every list of nodes above, in one order.
  static constexpr size_t kListCount = 6;
  std::array<std::vector<int>*, kListCount> Lists() {
    return {&set, &cleared, &redefined, &structural, &climbs, &slices};
  }
  std::array<const std::vector<int>*, kListCount> Lists() const {
    return {&set, &cleared, &redefined, &structural, &climbs, &slices};
  }
  // How many nodes the lists hold, repeats counted.
  size_t Size() const {
    size_t size = 0;
    for (const std::vector<int>* list : Lists()) size += list->size();
    return size;
  }
  void Clear() {
    for (std::vector<int>* list : Lists()) list->clear();
    invalidateAll = false;
    arcsRemoved = false;
    nodesDeleted = false;
    historyKnown = false;
    historyPartial = false;
  }
};


// ---- Why one walk marks what walks after each change mark ------------------
//
// A worked example. a -> b -> c <- d, and b -> e where e copies b (its table
// is 0 and 1 only); every value is valid after an update.
//
//   change   walked at once                        noted
//   c = 1    up from c to b (stale), on to a and    set {c}
//            down to e (stale); up to d (stale)
//   b = 0    propagation gives e the outcome 0      set {c, b}
//            (its value shows it); the walk goes
//            up to a (stale), down to e, which it
//            passes as a node without evidence
//            (e keeps its implied outcome), and
//            to c, which bounces it up to d
//            (stale)
//
// Walked once at the end, over the evidence then (b and c observed, e
// implied), from every start marked first: from c up to b, observed, which
// stops the walk, and to d (stale); from b up to a (stale), and down to c, a
// start itself, and to e, passed, with nothing below it. Stale: a and d.
// Walked at once, the two changes mark a, b, d and e stale, but b holds a
// finding now and e an implied outcome, which keep their values valid: both
// ways a and d end stale. The walk from c at its time went on through b;
// b's finding closed that path, and the walk from b takes up what lay
// beyond it.
//
// In general: where a later change closes a path an earlier walk took, the
// walk from the later change takes up what lay beyond, and where it opens
// one, the walk from it goes there too. Changed tables join the notes (the
// walk does not read tables), and so do new arcs, which only add ways to
// go, as long as no cleared finding or removed arc was noted before them
// (the walk from a cleared finding climbs above it, onto the new arc too,
// where the walk at the time could not; for removed arcs see below).
//
// Implied outcomes. The walk passes a node with propagated evidence as a
// node without evidence (relevance_walk.h), so propagation changes nothing
// a walk does: what a finding, a cleared finding or a changed table implies
// or takes away starts no walk and stops none. A value whose implied
// outcome comes or goes is set with it (its outcome, or stale). The walks
// are the walks of the same changes without propagation, and the argument
// above holds for them as it stands. Changes other than findings set or
// cleared are still walked at once with the notes where implied outcomes
// are held (CanDeferRelevance), and so are those whose pass changes an
// implied outcome: that costs walks, never a stale value. A finding cleared
// while the propagated evidence is all the evidence implies derives again
// only what rested on it (implied_after_clearing.cpp).
//
// Influence diagrams. A walk that reaches a utility makes every decision's
// value stale; decisions do not pass a walk that comes from a child. The
// notes are walked before anything makes a decision's value valid (its
// evidence changes, an update) and before a decision or a utility comes or
// goes, and a finding or a new arc that makes a decision an ancestor of
// evidence is walked first: walks from below never climb through it to the
// nodes above, which become ancestors of evidence too. So is a finding
// cleared that makes a decision stop being one: a walk owed from a node
// above the decision went on to the node's parents at its time, as the node
// was an ancestor of evidence then; walked later, it would not, and the walk
// of the cleared finding stops at the decision. Likelihoods, which make a node an
// ancestor of evidence without a walk of their own, and removed arcs, whose
// walks depend on the ancestors of evidence at their time, are walked at
// once there.
//
// Removed arcs join the notes on the same terms as evidence changes. The
// walk from the child c before the arc p -> c goes is the walk from c in the
// graph without the arc, plus, when c is observed or an ancestor of
// evidence (only then does a walk from c go on to its parents), the walk
// that enters p from a child. That p and its ancestors were ancestors of
// evidence through c changes nothing beyond: each of them without evidence
// below it by another way is reached from p going up, and goes everywhere
// from there. So a removal notes c as a changed table, and p in `climbs`
// when c was observed or an ancestor of evidence at some moment since the
// notes began. When it was so only earlier, the change that took that away
// (a finding cleared at or below c, an arc removed below c) has a walk that
// climbed through c, and over the arc, at its time. When it never was, no
// walk owed went up through c: such a walk starts, or turns back up, at a
// node below c that is observed, an ancestor of evidence or just cleared,
// and c would then have been an ancestor of evidence. Where a later change
// closes a path of an earlier walk by removing an arc, the two notes of the
// removal take up what lay beyond it, on either side. The nodes that were
// observed or ancestors of evidence at some moment of the notes (the
// network's history) are found at the first removal: until then the graph
// has only grown (arcs added come before anything noted that shrinks that
// set), so they are the nodes observed now or cleared since, with their
// ancestors. Evidence given after that adds its node and the node's
// ancestors; the graph only shrinks. A deleted node is its arcs removed:
// what its own notes would walk is carried by its children (changed tables)
// and its parents (entered from a child, as it was observed or an ancestor
// of evidence at the time), so the walk passes over them; a node added in
// its slot waits until the notes are walked. Where deterministic
// propagation could act before the removal, the removal is walked at once;
// implied outcomes that the child's new table gives are found right after
// it, and then the walks owed are done as for any pass walked at once.

#endif
