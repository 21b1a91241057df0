// A dynamic network (or dynamic influence diagram) described apart from any
// network object: nodes with their temporal types, ordinary and temporal
// parents and tables whose numbers depend only on which parents take which
// outcomes, so that the network can be built in any order (nodes created,
// ordinary and temporal arcs added, the tables then laid out for the parent
// order the arcs gave) and written out by the test as the unrolled network
// it stands for, slice by slice, for the enumeration. Every chance and
// decision node has two outcomes.
//
// The layout rules the builder follows (and so tests): a node's own table
// has its ordinary parents in the order their arcs were added; its table of
// temporal order k holds the contemporal and plate parents among those
// (anchors act on slice 0 only), then the temporal parents of each order up
// to k, lower orders first, each order's in the order its arcs were added.
// A plate node in slice s takes the table of the largest order up to s, and
// its own table (without anchor parents) in a slice below its lowest order;
// a terminal node's plate parents are those of the last slice.
#ifndef TARSK_TESTS_SUPPORT_DYNAMIC_PLAN_H
#define TARSK_TESTS_SUPPORT_DYNAMIC_PLAN_H

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "network/network.h"
#include "support/evidence_model.h"
#include "support/influence_enumeration.h"

namespace tarsk_test {

struct DynamicNode {
  std::string id;
  int type;      // 18 chance, 20 truth table, 17 decision, 8 utility
  int temporal;  // 0 contemporal, 1 anchor, 2 terminal, 3 plate
  std::vector<int> parents;                  // plan indices
  std::vector<std::pair<int, int>> earlier;  // temporal parents: (plan index, order)
};

struct DynamicPlan {
  std::vector<DynamicNode> nodes;  // parents before children within a slice
  int slices = 2;
  unsigned seed = 0;  // the tables' numbers
  int Add(const std::string& id, int type, int temporal, std::vector<int> parents);
  // The distinct orders of the node's temporal parents, ascending.
  std::vector<int> Orders(int node) const;
};

// The table of the node: its own (kind 0) or of a temporal order (kind k),
// over the parents given by their keys in layout order: an ordinary parent
// by its index, a temporal parent of order o by its index + 1000 o. The
// numbers depend on the set of (key, outcome) pairs only. Rows hold an
// exact 0 and 1 now and then; a truth table's rows are one 1 each; a
// utility's entries are whole numbers from -5 to 15.
std::vector<double> DynamicTable(const DynamicPlan& plan, int node, int kind, const std::vector<int>& keys);

// A random plan: plate chance nodes in chains over the slices (order-1 arcs,
// now and then an order-2 one), a contemporal and an anchor cause, a
// terminal node; with `decisions`, a plate decision seeing some plate
// nodes, a plate utility (sometimes paid one slice late), and now and then
// an anchor decision before the slices and a terminal decision and utility
// after them. The slices are as many as keep the unrolled chance and
// decision nodes at `largest` or fewer.
DynamicPlan DrawDynamicPlan(std::mt19937& rng, bool decisions, int largest);

// How a plan is built: the creation order, every arc (order 0 ordinary) in
// the order it is added, and whether the slice count is set first or last.
struct DynamicArc {
  int parent, child, order;
};
struct DynamicBuildOrder {
  std::vector<int> creation;
  std::vector<DynamicArc> arcs;
  bool slicesFirst = true;
};
DynamicBuildOrder DynamicPlanOrder(const DynamicPlan& plan);
// Nodes in a random order, all arcs (ordinary and temporal interleaved) in
// another.
DynamicBuildOrder ShuffledDynamicOrder(const DynamicPlan& plan, std::mt19937& rng);

// Builds the plan in that order: each node created with its temporal type,
// the arcs added, the slice count set, then every table laid out for the
// parent order the arcs gave. The handles by plan index; a refused step
// fails the calling test.
std::vector<int> BuildDynamic(VRK_network& network, const DynamicPlan& plan, const DynamicBuildOrder& order);

// The unrolled network as the test writes it out, in the order of time:
// the contemporal and anchor nodes, each slice's plate nodes, then the
// terminal nodes. Copy k stands for (node, slice), slice 0 for a node
// outside the plate; its identifier in an unrolled network is the node's,
// with "_s" for slices s >= 1.
struct UnrolledPlan {
  std::vector<std::pair<int, int>> copies;
  std::vector<std::vector<int>> parents;  // copy indices
  std::vector<std::vector<double>> tables;
  std::map<std::pair<int, int>, int> at;
  // The copy of the node in the slice (the only one, outside the plate).
  int Copy(const DynamicPlan& plan, int node, int slice) const;
  std::string Id(const DynamicPlan& plan, int copy) const;
};
UnrolledPlan WriteOutDynamic(const DynamicPlan& plan);

// The test's model of the unrolled network of a plan without decisions,
// its nodes by copy index, without evidence.
EvidenceModel ModelOfUnrolled(const DynamicPlan& plan, const UnrolledPlan& unrolled);

// Evidence of a dynamic network: a finding, likelihoods or an intervention
// on a node in a slice (slice 0 for a node outside the plate), or a target.
struct SliceEvidence {
  enum Kind { kFinding, kLikelihoods, kIntervention, kTarget } kind;
  int node;
  int slice = 0;
  int outcome = -1;
  std::vector<double> likelihoods;
};
std::string Describe(const SliceEvidence& item, const DynamicPlan& plan);
// Enters the item on the node of that handle: its status. Interventions
// are on slice 0 only.
int Enter(VRK_network& network, int handle, const SliceEvidence& item);
// The model with the accepted items: findings and likelihoods on their
// copies, an intervention on the node's copy of slice 0, a target on every
// copy of its node.
EvidenceModel WithEvidence(EvidenceModel model, const DynamicPlan& plan, const UnrolledPlan& unrolled,
                           const std::vector<SliceEvidence>& items, const std::vector<bool>& accepted);

}  // namespace tarsk_test

#endif
