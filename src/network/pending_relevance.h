// VRK_pendingRelevance: the relevance reasoning a network owes for changes
// it has not walked yet.
//
// Setting a finding walks the graph from the node to mark the values it
// makes stale. A program that enters thousands of findings one by one would
// walk most of the network for each of them. Instead the network notes
// where evidence changed and walks once from all those nodes together, over
// the evidence as it then is, when a validity is next read or set, a belief
// update starts, or something the walk depends on is about to change (the
// graph, node types, evidence it does not reason about). That marks what
// walking after each change marks: where a later change closes a path an
// earlier walk took, the walk from the later change takes up what lay
// beyond, and where it opens one, the walk from it goes there too. This
// holds while no evidence is propagated (its blocking depends on evidence
// below it) and no walk can reach a utility (which makes every decision
// stale, also those set later); otherwise each change is walked at once.
// Changed tables join the notes (the walk does not read tables), and so do
// new arcs, which only add ways to go, as long as no cleared finding was
// noted before them (the walk from a cleared finding climbs above it, onto
// the new arc too, where the walk at the time could not). A removed arc is
// walked at once, before and after it goes.
#ifndef TARSK_NETWORK_PENDING_RELEVANCE_H
#define TARSK_NETWORK_PENDING_RELEVANCE_H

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
  // Every value without evidence is stale (virtual evidence, evidence of
  // an equation node, an intervention).
  bool invalidateAll = false;

  bool AnyWalk() const {
    return !set.empty() || !cleared.empty() || !redefined.empty() || !structural.empty() || !restarts.empty();
  }
  bool Any() const { return invalidateAll || AnyWalk(); }
  void Clear() {
    set.clear();
    cleared.clear();
    redefined.clear();
    structural.clear();
    restarts.clear();
    invalidateAll = false;
  }
};

#endif
