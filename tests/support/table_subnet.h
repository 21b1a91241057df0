// A sub-network held as plain tables, seen by the junction tree through its
// adapter; plus random networks with loops and a brute-force oracle that sums
// the joint distribution, for checking posteriors independently.
#ifndef TARSK_TESTS_SUPPORT_TABLE_SUBNET_H
#define TARSK_TESTS_SUPPORT_TABLE_SUBNET_H

#include <random>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "inference/jointree_adapter.h"

struct TableNode {
  std::string id;  // empty: no identifier
  int outcomes = 2;
  std::vector<int> parents;
  VRK_matrix potential;  // one dimension per parent, own outcomes last
  bool hasPotential = true;
  int evidence = -1;
  int handle = 0;  // -1: stands for no network node
  bool wanted = true;
  std::vector<double> belief;
  bool valid = false;
};

class TableSubnet : public VRK_jointreeAdapter {
 public:
  explicit TableSubnet(int* zeroCounter = nullptr) : VRK_jointreeAdapter(zeroCounter) {}

  // Appends a node with a table of the given items (row by row, last
  // dimension fastest; left at zero when empty). Returns its index.
  int Add(int outcomes, std::vector<int> parents, std::vector<double> items = {},
          std::string id = "");
  TableNode& Node(int i) { return nodes_[static_cast<size_t>(i)]; }
  const TableNode& Node(int i) const { return nodes_[static_cast<size_t>(i)]; }
  int Size() const { return static_cast<int>(nodes_.size()); }
  void ClearBeliefs();

  int heuristic = 0;
  VRK_logger logger;
  int beliefWrites = 0;

  int GetNodeCount() const override { return Size(); }
  int GetOutcomeCount(int node) const override { return Node(node).outcomes; }
  int GetEvidence(int node) const override { return Node(node).evidence; }
  void GetParents(int node, VRK_intArray& parents) const override;
  const VRK_matrix* GetPotential(int node) const override;
  int GetHandle(int node) const override { return Node(node).handle; }
  bool IsWanted(int node) const override { return Node(node).handle >= 0 && Node(node).wanted; }
  int GetTriangulationHeuristic() const override { return heuristic; }
  double* GetBeliefTable(int node) override;
  void SetBeliefValid(int node) override { Node(node).valid = true; }

 protected:
  VRK_logger* GetLogger() const override { return const_cast<VRK_logger*>(&logger); }
  const char* GetIdentifier(int node) const override { return Node(node).id.c_str(); }

 private:
  std::vector<TableNode> nodes_;
};

struct RandomNetworkShape {
  int nodes = 10;
  int maxParents = 3;
  int maxOutcomes = 3;
  double evidenceShare = 0.0;   // chance that a node is observed
  double zeroShare = 0.0;       // chance that a table entry is 0
  bool normalised = true;       // rows sum to 1 (else arbitrary non-negative factors)
  double wantedShare = 1.0;     // chance that a node is wanted
};

// A random DAG whose node indices are shuffled against its topological order
// (so parents may have larger indices), with random tables and evidence.
void MakeRandomNetwork(TableSubnet& net, std::mt19937& rng, const RandomNetworkShape& shape);

// The joint distribution summed by enumeration over every configuration.
struct EnumeratedPosterior {
  double evidenceProbability = 0;
  std::vector<std::vector<double>> marginals;  // normalised; empty when P(e) = 0
};
EnumeratedPosterior Enumerate(const TableSubnet& net);
// Normalised joint posterior of the listed nodes (first fastest).
std::vector<double> EnumerateJoint(const TableSubnet& net, const std::vector<int>& nodes);

#endif
