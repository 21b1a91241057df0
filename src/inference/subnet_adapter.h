// VRK_subnetAdapter: the view of one relevant sub-network that the importance
// sampler works through. Node i is the record at position i of the
// sub-network's current order; posteriors go into the values of the records'
// network nodes (records without one, such as virtual observations, take
// none).
#ifndef TARSK_INFERENCE_SUBNET_ADAPTER_H
#define TARSK_INFERENCE_SUBNET_ADAPTER_H

#include "foundation/double_array.h"
#include "foundation/int_array.h"

class VRK_matrix;
class VRK_network;
class VRK_randGen;
class VRK_subnet;
class VRK_subnetNode;
struct VRK_episParams;

class VRK_subnetAdapter {
 public:
  VRK_subnetAdapter(VRK_subnet* subnet, VRK_randGen* generator);

  int GetNodeCount() const;
  int GetOutcomeCount(int i) const;
  const VRK_matrix* GetPotential(int i) const;
  // The observed outcome, -1 when none.
  int GetEvidence(int i) const;
  int GetParentCount(int i) const;
  int GetChildCount(int i) const;
  // Positions of the parents (children) in list order; -1 for one that is
  // not in the sub-network.
  void GetParents(int i, VRK_intArray& positions) const;
  void GetChildren(int i, VRK_intArray& positions) const;
  // Parents before children; numbers the records in the new order.
  void SortNodes();

  // Settings of the network the sub-network's nodes belong to.
  int GetNumberOfSamples() const;
  int GetNetworkDepth() const;
  const VRK_episParams* GetEpisParams() const;

  // 0 when node i stands for no network node. Otherwise the node's value
  // becomes the posterior (one dimension) and valid; 1.
  int SetPosterior(int i, const VRK_doubleArray& posterior);
  // Marks node i's value valid without changing its table.
  void MarkValid(int i);

  VRK_randGen* GetGenerator() const { return generator_; }
  VRK_network* GetNetwork() const { return network_; }

 private:
  VRK_subnetNode* Record(int i) const;
  void Number();

  VRK_subnet* subnet_;
  VRK_randGen* generator_;
  VRK_network* network_ = nullptr;
};

#endif
