// Small helpers that build test networks of discrete nodes.
#ifndef TARSK_TESTS_SUPPORT_NETWORK_BUILDER_H
#define TARSK_TESTS_SUPPORT_NETWORK_BUILDER_H

#include <initializer_list>
#include <vector>

#include "network/network.h"

namespace tarsk_test {

// Adds a node of the type with that many outcomes and arcs from the parents
// (in order); a non-empty table replaces the definition's table. Fails the
// calling test (through ADD_FAILURE) and returns -1 when a step is refused.
int AddNode(VRK_network& network, int type, const char* id, int outcomes,
            std::initializer_list<int> parents = {}, const std::vector<double>& table = {});
inline int AddCpt(VRK_network& network, const char* id, int outcomes,
                  std::initializer_list<int> parents = {}, const std::vector<double>& table = {}) {
  return AddNode(network, 18, id, outcomes, parents, table);
}

// Adds a node of the type with the named outcomes (none: the type's own
// default outcomes) and arcs from the parents, in order. Each step the
// network refuses fails the calling test; the handle is answered all the same.
int AddWithOutcomes(VRK_network& network, int type, const char* id, const std::vector<const char*>& outcomes,
                    const std::vector<int>& parents);

// Two root causes "a" and "b" with two outcomes each and their child "x" of
// the given type, with two outcomes and the given table.
struct TwoCauses {
  TwoCauses(int type, const std::vector<double>& table);
  VRK_network net;
  int a, b, x;
};

// A -> X, X -> C1 and X -> C2, binary: A (0.3, 0.7), X | A (0.9, 0.1 | 0.2,
// 0.8), C1 | X (0.75, 0.25 | 0.15, 0.85), C2 | X (0.6, 0.4 | 0.05, 0.95),
// C1 first in X's child list.
struct TwoChildren {
  TwoChildren();
  VRK_network net;
  int a, x, c1, c2;
};

// A chain c0 -> c1 -> ... of n binary nodes: c0 with the prior, every later
// node with the 2 x 2 table (a row per outcome of the node before it). Built
// as a reader builds (identifiers and acyclicity known good, relevance off
// meanwhile) so that long chains take linear time. The handles in chain
// order.
std::vector<int> AddBinaryChain(VRK_network& network, int n, const std::vector<double>& prior,
                                const std::vector<double>& table);
// The chain with c0 uniform and every step a symmetric channel that flips
// the outcome with chance q.
std::vector<int> AddFlipChain(VRK_network& network, int n, double q);
// The chance that such a chain shows after k steps the outcome it started
// with: (1 + (1 - 2q)^k) / 2.
double FlipChainKeeps(double q, int k);

// The items of the node's definition table and of its value table.
std::vector<double> TableOf(VRK_network& network, int handle);
std::vector<double> ValueOf(VRK_network& network, int handle);
// The items of the table the node's definition expands to (the definition's
// own table for a CPT).
std::vector<double> ExpandedOf(VRK_network& network, int handle);
// Sizes of the node's definition table.
std::vector<int> DimensionsOf(VRK_network& network, int handle);
// The outcome identifiers of a discrete node.
std::vector<std::string> OutcomeIdsOf(VRK_network& network, int handle);

}  // namespace tarsk_test

#endif
