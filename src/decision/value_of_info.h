// VRK_valueOfInfo: a value-of-information request, the native peer of the
// Java class tarsk.ValueOfInfo. It asks how much the expected utility at the
// point of view rises when the observed nodes are known before the decision.
// It refers to its network without owning it; the network must outlive it.
// VRK_network::ValueOfInfoUpdate computes it (VRK_voiEngine).
#ifndef TARSK_DECISION_VALUE_OF_INFO_H
#define TARSK_DECISION_VALUE_OF_INFO_H

#include "foundation/int_array.h"
#include "foundation/matrix.h"

class VRK_network;

class VRK_valueOfInfo {
 public:
  // With a network, the decisions and actions are read from it at once.
  explicit VRK_valueOfInfo(VRK_network* network = nullptr);
  ~VRK_valueOfInfo();
  VRK_valueOfInfo(const VRK_valueOfInfo&) = delete;
  VRK_valueOfInfo& operator=(const VRK_valueOfInfo&) = delete;

  // Empties the observed nodes and the result, forgets the network and the
  // decision and point of view; the decisions and actions stay.
  void Clear();
  // -2 for null; otherwise Clear, then the network and Refresh.
  int SetNetwork(VRK_network* network);
  // Reads the decisions and actions from the network again; -2 without one.
  int Refresh();
  void RefreshDecisions();
  void RefreshActions();

  // Every setter answers 0 or -2 (refused, nothing changed).
  int AddNode(int handle);
  int RemoveNode(int handle);
  int SetDecision(int handle);
  int SetPointOfView(int handle);

  VRK_network* GetNetwork() const { return network; }
  const VRK_intArray& GetDecisions() const { return decisions; }
  const VRK_intArray& GetActions() const { return actions; }
  const VRK_intArray& GetNodes() const { return nodes; }
  int GetDecision() const { return decision; }
  int GetPointOfView() const { return pointOfView; }
  const VRK_intArray& GetIndexingNodes() const { return indexingNodes; }
  const VRK_matrix& GetValues() const { return values; }

  // The result of a computation: the indexing nodes and the table of
  // differences (one dimension per indexing node, then one of size 1).
  void SetResult(const VRK_intArray& indexing, const VRK_matrix& table);

 private:
  bool IsLiveNode(int handle) const;

  VRK_network* network = nullptr;
  // Every decision node, in decision order.
  VRK_intArray decisions;
  // The decision order up to and including its last decision.
  VRK_intArray actions;
  // The nodes whose observation is valued, in the order they were added.
  VRK_intArray nodes;
  int decision = -1;
  int pointOfView = -1;
  VRK_intArray indexingNodes;
  VRK_matrix values;
};

#endif
