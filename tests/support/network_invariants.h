// Structural invariants of a network that every sequence of public operations
// must keep, whatever those operations were asked to do.
#ifndef TARSK_TESTS_SUPPORT_NETWORK_INVARIANTS_H
#define TARSK_TESTS_SUPPORT_NETWORK_INVARIANTS_H

#include <string>

class VRK_network;

namespace tarsk_test {

// The first broken invariant, empty when none:
// - the live-node count matches the slots, every node and its definition and
//   value know their handle and network, identifiers are unique and valid;
// - parent and child lists name live nodes once each, never the node itself,
//   and mirror each other; the same for observation-cost arcs;
// - the target count matches the target marks;
// - discrete nodes have at least two outcomes; tables have one dimension per
//   parent (its number of states) and the node's outcomes last (a utility
//   table a last dimension of 1, canonical parameters one row per parent
//   outcome plus the leak row); observation-cost tables cover the cost
//   parents;
// - evidence names an outcome of the node; saved cases name live nodes and
//   outcomes they have;
// - the partial order lists every node once.
std::string CheckNetworkInvariants(VRK_network& network);

}  // namespace tarsk_test

#endif
