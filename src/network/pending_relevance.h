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
  // A node that lost an arc, or any change walked at once with the nodes
  // whose implied outcome it changed: as above, but walks that meet the node
  // stop there.
  std::vector<int> structural;
  // Nodes whose implied outcome appeared, vanished or moved: the walk
  // starts from them in both directions.
  std::vector<int> restarts;
  // Parents that lost an arc to a child observed or an ancestor of
  // evidence: the walk enters them as from a child.
  std::vector<int> climbs;
  // Nodes a noted finding gave propagated evidence: the walk starts from
  // them in both directions when they are ancestors of evidence, else
  // towards their children only.
  std::vector<int> implied;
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
    return !set.empty() || !cleared.empty() || !redefined.empty() || !structural.empty() || !restarts.empty() ||
           !climbs.empty() || !implied.empty();
  }
  bool Any() const { return invalidateAll || !slices.empty() || AnyWalk(); }
  // Whether the walks owed start only from findings set and the nodes
  // their propagation gave evidence to.
  bool OnlyFindings() const {
    return cleared.empty() && redefined.empty() && structural.empty() && restarts.empty() && climbs.empty();
  }
  // Every list of nodes above, in one order.
  static constexpr size_t kListCount = 8;
  std::array<std::vector<int>*, kListCount> Lists() {
    return {&set, &cleared, &redefined, &structural, &restarts, &climbs, &implied, &slices};
  }
  std::array<const std::vector<int>*, kListCount> Lists() const {
    return {&set, &cleared, &redefined, &structural, &restarts, &climbs, &implied, &slices};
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
//   b = 0    propagation gives e the outcome 0;     set {c, b}, implied {e}
//            the walk, which sees e as it was
//            before, goes up to a (stale) and down
//            to e (kept valid: it has evidence
//            now) and to c, which bounces it up to
//            d (stale)
//
// Walked once at the end, over the evidence then (b and c observed, e
// implied), from every start marked first: from c up to b, observed, which
// stops the walk, and to d (stale); from b up to a (stale), and down to c, a
// start itself, and to e, implied and no ancestor of evidence, which stops
// it; from e down only, to nothing. Stale: a and d. Walked at once, the two
// changes mark a, b, d and e stale, but b and e hold findings now, which
// keep their values valid: both ways a and d end stale. The walk from c at
// its time went on through b; b's finding closed that path, and the walk
// from b takes up what lay beyond it.
//
// In general: where a later change closes a path an earlier walk took, the
// walk from the later change takes up what lay beyond, and where it opens
// one, the walk from it goes there too. Changed tables join the notes (the
// walk does not read tables), and so do new arcs, which only add ways to
// go, as long as no cleared finding or removed arc was noted before them
// (the walk from a cleared finding climbs above it, onto the new arc too,
// where the walk at the time could not; for removed arcs see below).
//
// Findings where propagation derives evidence. The walk of a finding sees
// the nodes its propagation gives evidence to as they were before it, and
// leaves their values alone. Propagation from a node climbs to ancestors
// whose outcome the finding leaves alone, then descends (an outcome certain
// through a table leaves every outcome of its other parents possible, so it
// never climbs again); the walk of the finding follows the same arcs. A
// walk from the node and from every node given evidence, over the evidence
// after the propagation, therefore marks the same values: a node given
// evidence that is an ancestor of evidence is passed both ways by the walk
// before, so its own walk goes both ways; one that is no ancestor of
// evidence can only be entered from a parent, so its walk goes down only.
// Such starts join the notes like the finding itself, and a node given
// evidence later closes the paths of earlier walks as an observed node
// would. Two things would change how walks owed pass a node, and are walked
// first: a finding that makes a node with propagated evidence an ancestor
// of evidence (it then bounces walks from its parents up to them, where it
// stopped them before; this matters only when one of its parents has no
// evidence, as a parent with evidence stops a walk from below), and a
// finding whose propagation gives evidence while notes of other changes are
// owed (their walks start by the evidence of their own nodes). Changes
// other than findings derive the propagated evidence afresh, and join the
// notes only where none is held.
//
// Findings cleared where propagated evidence is held. While that evidence
// is all the evidence implies, clearing a finding derives again only what
// rested on it (implied_after_clearing.cpp). Less evidence implies no
// outcome that more did not, so the implied outcomes it changes are ones
// that vanish, and the cleared node's own when the rest of the evidence
// implies it; each is noted as a restart, which walks from it both ways.
// A walk owed that met a vanished one stopped there, or bounced at it as
// at an observed node; walked later it goes on through the node, as the
// restart does from it, so it marks nothing that the restart does not.
// The cleared node met by an earlier walk bounced it as an observed node;
// walked later, a node just cleared bounces it the same way, and where the
// node is implied now and no ancestor of evidence (so that it stops the
// walk), its restart enters each of its parents from below, as the bounce
// did. The notes' walks that start at a node whose implied outcome
// vanished, and so start as from a node without evidence, go where its
// restart goes. A finding cleared whose pass gives some other node an
// implied outcome (only a node set free of an intervention can), or that
// takes a node with propagated evidence out of the ancestors of evidence
// (VRK_network::ClearingDropsImplied: it would stop walks it bounced), is
// walked at once with the notes. Restarts left owed walk up from their
// nodes as findings do: for the arcs removed after them they count as
// evidence does (see below).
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
// ancestors; nodes noted as restarts, whose walks climb as a finding's
// does, count with their ancestors too. Evidence given after that adds its node and the node's
// ancestors; the graph only shrinks. A deleted node is its arcs removed:
// what its own notes would walk is carried by its children (changed tables)
// and its parents (entered from a child, as it was observed or an ancestor
// of evidence at the time), so the walk passes over them; a node added in
// its slot waits until the notes are walked. Where deterministic
// propagation could act before the removal, the removal is walked at once;
// implied outcomes that the child's new table gives are found right after
// it, and then the walks owed are done as for any pass walked at once.

#endif
