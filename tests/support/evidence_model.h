// What a test believes about a small network of discrete chance nodes and its
// evidence, kept apart from the engine: the graph, the tables, the observed
// outcomes, the interventions and the virtual evidence, and the posteriors
// and probability of that evidence by brute-force enumeration of the joint.
// An intervention sets its node from outside: the node's own table drops out
// of the joint and the node is fixed at its outcome, so its parents learn
// nothing from it while its children still depend on it.
#ifndef TARSK_TESTS_SUPPORT_EVIDENCE_MODEL_H
#define TARSK_TESTS_SUPPORT_EVIDENCE_MODEL_H

#include <vector>

namespace tarsk_test {

struct ModelNode {
  bool live = false;
  int outcomes = 0;
  std::vector<int> parents;  // handles, in the order of the table's dimensions
  // P(node | parents): parents' outcomes in parent order, own outcome last
  // and fastest.
  std::vector<double> table;
  int evidence = -1;  // observed or controlled outcome, -1 for none
  bool controlled = false;
  std::vector<double> likelihoods;  // virtual evidence, empty for none
  // The likelihoods as set (where a test follows them: the removal of an
  // outcome scales the rest of these again).
  std::vector<double> given;
  bool target = false;
};

struct EvidenceModel {
  std::vector<ModelNode> nodes;  // by handle

  ModelNode& At(int handle);
  // Whether `descendant` lies below `ancestor` along the arcs.
  bool IsBelow(int descendant, int ancestor) const;
  // Whether an arc parent -> child would close a directed cycle.
  bool WouldCloseCycle(int parent, int child) const;

  // The posterior of every live node given the evidence (empty vectors for
  // other handles) and the probability of the evidence, over every
  // configuration of the live nodes: the product of the tables of the nodes
  // not controlled, of the likelihoods of virtual evidence, and of the
  // indicators of observed and controlled outcomes. With probability 0 the
  // posteriors are left empty.
  double Enumerate(std::vector<std::vector<double>>& posteriors) const;

  // That product for one configuration of the live nodes (an outcome per
  // handle; other handles are not read): the configuration's share of the
  // probability of the evidence.
  double Weight(const std::vector<int>& configuration) const;

  // The engine's rule for stored likelihoods: scaled to sum 1 unless they
  // already do but for the rounding of their sum (one unit in the last
  // place per entry). False (and the vector emptied) when they sum to 0.
  static bool Normalize(std::vector<double>& likelihoods);
};

}  // namespace tarsk_test

#endif
