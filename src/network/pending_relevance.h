// VRK_pendingRelevance: the relevance reasoning a network owes for evidence
// changes it has not walked yet.
//
// Setting a finding walks the graph from the node to mark the values it
// makes stale. A program that enters thousands of findings one by one would
// walk most of the network for each of them. Instead the network notes
// where evidence changed and walks once from all those nodes together when
// validity is next read or set, a belief update starts, or something the
// walk depends on (the graph, node types, evidence it does not reason
// about) is about to change. One walk from several nodes marks exactly what
// the walks from each would have marked when the evidence around them was
// the same; the network keeps noting changes only while that holds (no
// propagated evidence, no decision or utility node), and otherwise walks
// at once. Changes of tables join the notes too (the walk does not read
// tables), and so do new arcs, which only add ways for the walks to go, as
// long as no cleared finding is noted before them (the walk from a cleared
// finding climbs above it, and on the new arc too). A removed arc is walked
// at once, before and after it goes.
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
