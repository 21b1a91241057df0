// VRK_dbnImpl: the dynamic-network part of a network: the temporal plate, temporal arcs,
// temporal definitions and per-slice evidence.
//
// This is the interface the network model and the definitions call; until
// the dynamic-network subsystem is built, a part holds only its slice count,
// no node can become a plate node (SetNodeTemporalType refuses), and the
// operations that would need plate nodes answer as for a network without
// any.
#ifndef TARSK_DYNAMIC_DBN_IMPL_H
#define TARSK_DYNAMIC_DBN_IMPL_H

#include <string>
#include <utility>
#include <vector>

class VRK_network;
class VRK_nodeDef;
class VRK_equation;
class VRK_nodeEquation;
class VRK_extFunctionContainer;
class VRK_intArray;
class VRK_randGen;

class VRK_dbnImpl {
 public:
  explicit VRK_dbnImpl(VRK_network* network) : network_(network) {}
  VRK_dbnImpl(const VRK_dbnImpl& other, VRK_network* network)
      : network_(network), sliceCount_(other.sliceCount_) {}
  VRK_dbnImpl(const VRK_dbnImpl&) = delete;
  VRK_dbnImpl& operator=(const VRK_dbnImpl&) = delete;

  int GetSliceCount() const { return sliceCount_; }
  int SetSliceCount(int count);

  // Structural notifications from the network.
  void OnNodeDeleted(int handle) {}
  void OnNodeIdChanged(const char* oldId, const char* newId) {}
  int OnArcAdded(int parent, int child) { return 0; }
  void OnArcRemovedFromDefinitions(int parent, int child) {}
  void OnArcRemoved(int parent, int child) {}
  void OnNodeTypeChanged(int handle) {}
  void OnOutcomeAdded(int handle, int position) {}
  void OnOutcomeRemoved(int handle, int position) {}
  void OnOutcomesReordered(int handle, const VRK_intArray& permutation) {}
  void OnDiscretizationChanged(int handle) {}

  int UpdateBeliefs();
  void Unroll(VRK_network& target, std::vector<int>& nodeMap);
  int SetNodeTemporalType(int handle, int type);
  int GetMaxTemporalOrder() const { return 0; }
  int GetMaxNodeTemporalOrder(int handle) const { return -2; }
  int TemporalArcExists(int parent, int child, int order) const { return 0; }
  int AddTemporalArc(int parent, int child, int order);
  int RemoveTemporalArc(int parent, int child, int order) { return -2; }
  int GetTemporalOrders(int handle, VRK_intArray& orders) const { return -2; }
  int GetTemporalParents(int handle, int order, VRK_intArray& parents) const { return -2; }
  int GetTemporalParentPosition(int parent, int child, int order) const { return -1; }
  int GetTemporalChildren(int handle, std::vector<std::pair<int, int>>& children) const {
    return -2;
  }
  int GetUnrolledParents(int handle, int order, std::vector<std::pair<int, int>>& parents) const {
    return -2;
  }
  void MakeUniformTemporalDefinitions(int handle) {}
  void RandomizeTemporalDefinitions(int handle, VRK_randGen& generator) {}
  VRK_nodeDef* GetTemporalDefinition(int handle, int order) const { return nullptr; }

  // Temporal equations of plate equation nodes, which the equation
  // definitions forward here. Without plate nodes there are none: setting
  // them is unavailable, a check finds nothing wrong.
  int SetTemporalEquations(VRK_equation* definition, const std::vector<std::string>& texts,
                           int* failingIndex, int* errorPosition, std::string* errorMessage);
  // Appends the node's (equation, order) pairs; -3 when it has none.
  int GetTemporalEquations(const VRK_equation* definition,
                           std::vector<std::pair<VRK_nodeEquation*, int>>& out) const {
    return -3;
  }
  bool HasTemporalEquations(const VRK_equation* definition) const { return false; }
  int CheckTemporalExtFunctions(const VRK_equation* definition,
                                const VRK_extFunctionContainer* functions, int* errorPosition,
                                std::string* errorMessage) const {
    return 0;
  }
  void PatchTemporalExtFunctions(VRK_equation* definition,
                                 const VRK_extFunctionContainer* functions) {}

  // Evidence of plate nodes in slices after the first.
  int GetTemporalEvidence(int handle, int slice) const { return -2; }
  int GetTemporalContEvidence(int handle, int slice, double& value) const { return -2; }
  int GetTemporalVirtualEvidence(int handle, int slice, std::vector<double>& out) const {
    return -2;
  }
  bool IsTemporalEvidence(int handle, int slice) const { return false; }
  bool IsTemporalVirtualEvidence(int handle, int slice) const { return false; }
  bool HasTemporalEvidence(int handle) const { return false; }
  int SetTemporalEvidence(int handle, int slice, int outcome);
  int SetTemporalContEvidence(int handle, int slice, double value);
  int SetTemporalVirtualEvidence(int handle, int slice, const std::vector<double>& likelihoods);
  int ClearTemporalEvidence(int handle, int slice) { return -2; }
  void ClearNodeTemporalEvidence(int handle) {}
  void ClearAllTemporalEvidence() {}

 private:
  VRK_network* network_;
  int sliceCount_ = 10;
};

#endif
