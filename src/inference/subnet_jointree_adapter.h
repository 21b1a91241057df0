// VRK_subnetJointreeAdapter: the junction tree's view (VRK_jointreeAdapter)
// of one relevant sub-network. Nodes are the sub-network's records in array
// order; posteriors go into the values of the records' network nodes.
#ifndef TARSK_INFERENCE_SUBNET_JOINTREE_ADAPTER_H
#define TARSK_INFERENCE_SUBNET_JOINTREE_ADAPTER_H

#include "inference/jointree_adapter.h"

class VRK_subnet;
class VRK_subnetNode;
class VRK_network;

class VRK_subnetJointreeAdapter : public VRK_jointreeAdapter {
 public:
  // Numbers the records (their `position`), so parents are found in
  // constant time. The counter (may be null) counts marginals that summed to
  // zero.
  VRK_subnetJointreeAdapter(VRK_subnet* subnet, int* zeroPotentialCount);

  int GetNodeCount() const override;
  int GetOutcomeCount(int node) const override;
  int GetEvidence(int node) const override;
  void GetParents(int node, VRK_intArray& parents) const override;
  const VRK_matrix* GetPotential(int node) const override;
  int GetHandle(int node) const override;
  bool IsWanted(int node) const override;
  int GetTriangulationHeuristic() const override;
  // The network's update memory (null without a network).
  VRK_updateMemory* GetTableMemory() const override;
  double* GetBeliefTable(int node) override;
  void SetBeliefValid(int node) override;

  // Makes GetTriangulationHeuristic answer the criterion instead of the
  // network property.
  void SetTriangulationHeuristic(int criterion) {
    heuristic_ = criterion;
    heuristicSet_ = true;
  }
  // Whether the network names a criterion (property VRK_TRIANG_HEUR).
  bool HasHeuristicProperty() const;

  // The network of the first record that has a network node; null when none.
  VRK_network* GetNetwork() const { return network_; }
  VRK_subnet* GetSubnet() const { return subnet_; }

 protected:
  VRK_logger* GetLogger() const override;
  const char* GetIdentifier(int node) const override;

 private:
  VRK_subnetNode* Record(int i) const;

  VRK_subnet* subnet_;
  VRK_network* network_ = nullptr;
  bool hasTargets_ = false;
  int heuristic_ = 0;
  bool heuristicSet_ = false;
};

#endif
