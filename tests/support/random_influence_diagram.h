// A random small influence diagram for differential tests: chance nodes
// (CPTs, truth tables, noisy-MAX nodes with random parameters) and one to
// three decisions of two or three outcomes created in a random order, arcs
// only forward, the decisions linked in order, one or two utility nodes
// over up to three of them each; tables hold zeros, so that some
// configurations are impossible. Beside the network, the test's own model
// of it (support/influence_enumeration.h) for the enumeration.
#ifndef TARSK_TESTS_SUPPORT_RANDOM_INFLUENCE_DIAGRAM_H
#define TARSK_TESTS_SUPPORT_RANDOM_INFLUENCE_DIAGRAM_H

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "network/network.h"
#include "support/influence_enumeration.h"

namespace tarsk_test {

struct RandomDiagram {
  VRK_network net;
  InfluenceModel model;
  std::map<int, int> indexOf;    // handle -> node index
  std::vector<int> engineTypes;  // per node: 18 table, 20 truth table, 146 noisy-MAX, 17, 8

  // The node's outcome if it has evidence (real or implied), else -1.
  int Evidence(int i) const;
  // Per node, what the user set: the outcome (-1 none), whether it is an
  // intervention, and the likelihoods.
  std::vector<std::vector<double>> UserEvidence() const;
  // Takes the likelihoods and interventions of the network into the model.
  void RefreshEvidence();
  Assignment EvidenceAssignment() const;
  // The nodes observed or chosen before and at each decision: each
  // decision's parents not listed yet, then the decision; nodes with
  // evidence are known already and left out.
  std::vector<int> DecisionOrder() const;
  // The node indices of the value's indexing parents.
  std::vector<int> IndexingOf(int i) const;
  bool IsValid(int i) const;
  // The value's cell for the assignment, with the last coordinate given.
  double Cell(int i, const Assignment& a, int last);
  // Adds a node of the engine type (18 table, 20 truth table, 146 noisy-MAX
  // with random parameters, 17 decision, 8 utility) with arcs from the
  // parents (node indices) and a random table (RandomTable); decisions are
  // to be added in their order. Answers its index.
  int Add(int engineType, const std::string& id, int outcomes, const std::vector<int>& parents, std::mt19937& rng);
  // Builds the network again, without evidence, its nodes created in the
  // given order (node indices) and each node's arcs and table set in that
  // order once every node exists: the same diagram under other handles.
  // Nodes the model does not hold (MAU nodes, say) may be created among
  // them: an entry k past the model's nodes has create(rebuilt, k - model
  // size) make one; finish(rebuilt) sets their arcs and definitions once
  // every model node is set. The rebuilt network keeps their handles.
  void Rebuild(const std::vector<int>& creation,
               const std::function<void(VRK_network&, int)>& create = nullptr,
               const std::function<void(VRK_network&)>& finish = nullptr);
};

// A random table of the rows: a distribution per row with zeros in it and
// entries within 1e-13 of 0 (so also of 1), one outcome per row for a truth
// table (engine type 20), integer utilities for a utility node (8).
std::vector<double> RandomTable(std::mt19937& rng, int rows, int outcomes, int engineType);
// The number of rows of the node's table: its parents' outcome counts
// multiplied.
int Rows(const InfluenceModel& m, const InfluenceModel::Node& n);
void BuildRandomDiagram(RandomDiagram& g, std::mt19937& rng);

}  // namespace tarsk_test

#endif
