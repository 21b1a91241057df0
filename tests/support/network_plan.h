// A network of discrete chance nodes described apart from any network
// object, and built from that description in a chosen order: the nodes
// created in one order and the arcs added in another, interleaved across
// the nodes, each node's table then laid out for the parent order its arcs
// gave it. Tests build one description several ways and ask whether the way
// changes any answer; the description also gives the test's own model of
// the network (support/evidence_model.h) for the enumeration.
#ifndef TARSK_TESTS_SUPPORT_NETWORK_PLAN_H
#define TARSK_TESTS_SUPPORT_NETWORK_PLAN_H

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "network/network.h"
#include "support/evidence_model.h"

namespace tarsk_test {

struct PlannedNode {
  std::string id;
  int type = 18;  // 18 probability table, 20 truth table
  int outcomes = 2;
  std::vector<int> parents;   // plan indices, in the order of the table's dimensions
  std::vector<double> table;  // parents' outcomes first, own outcome last and fastest
};
typedef std::vector<PlannedNode> NetworkPlan;

// A random plan of `n` probability tables named `prefix` and their index,
// whose arcs go only from a lower index to a higher one (the index order is
// a topological one): each node of 2 outcomes, or 3 one time in 3, each
// earlier node a parent with chance 0.45 up to `maxParents`; one node in
// `deterministicOneIn` of those with parents deterministic, the other rows
// positive with a 0 now and then.
NetworkPlan RandomPlan(std::mt19937& rng, int n, int maxParents, int deterministicOneIn, const std::string& prefix);

// Turns a probability table whose rows all put 1 on one outcome into a truth
// table, one time in `oneIn`.
void MakeSomeTruthTables(NetworkPlan& plan, std::mt19937& rng, int oneIn);

// The plan of a network of probability and truth tables as it stands: its
// nodes in handle order (their indices in the plan), parents in parent
// order, the definition tables. `handles`, when given, receives the handle
// of each plan index.
NetworkPlan PlanOfNetwork(VRK_network& network, std::vector<int>* handles = nullptr);

// The table laid out for another parent order: `order[k]` is the position,
// among the table's parents, of the k-th parent of the new layout;
// `parentOutcomes` are the outcome counts of the table's parents.
std::vector<double> TableForParentOrder(const std::vector<double>& table, const std::vector<int>& parentOutcomes,
                                        int outcomes, const std::vector<int>& order);

// How a plan is built: the order the nodes are created in, and every arc
// (parent, child) in the order it is added.
struct BuildOrder {
  std::vector<int> creation;
  std::vector<std::pair<int, int>> arcs;
};
// Parents first, each node's arcs right after it, as the plan lists them.
BuildOrder PlanOrder(const NetworkPlan& plan);
// Nodes in a random order and every arc in a random order of its own.
BuildOrder ShuffledOrder(const NetworkPlan& plan, std::mt19937& rng);

// Creates the nodes (identifier, type, outcome count) in the creation
// order, adds every arc in its order once all nodes exist, and then sets
// each table laid out for the parent order the arcs gave. Answers the
// handles by plan index; a refused step fails the calling test.
std::vector<int> BuildFromPlan(VRK_network& network, const NetworkPlan& plan, const BuildOrder& order);

// The test's model of the plan, without evidence, its nodes by plan index.
EvidenceModel ModelOfPlan(const NetworkPlan& plan);

// Whether arcs given by each node's list of parents (indices into the
// list), taken without direction, form no loop.
bool ParentsFormForest(const std::vector<std::vector<int>>& parents);

// Whether the graph of nodes that carry their parents' indices (a plan, or
// a test's own model of one), arcs taken without direction, has no loop.
template <class Node>
bool IsSinglyConnected(const std::vector<Node>& nodes) {
  std::vector<std::vector<int>> parents;
  parents.reserve(nodes.size());
  for (const Node& n : nodes) parents.push_back(n.parents);
  return ParentsFormForest(parents);
}

}  // namespace tarsk_test

#endif
