// VRK_node: one variable of a VRK_network. It ties together its handle, its
// header, its definition and value (owned, replaced as a pair when the type
// changes), its parent and child handle lists, its diagnosis role, temporal
// type, submodel and optional observation-cost data.
//
// Nodes are created only by VRK_network::AddNode and copied only by network
// copying; the network links and unlinks arcs and sets the target flag,
// temporal type and marks directly.
#ifndef TARSK_NETWORK_NODE_H
#define TARSK_NETWORK_NODE_H

#include <string>

#include <vector>

#include "foundation/int_array.h"
#include "network/node_header.h"

class VRK_network;
class VRK_nodeDef;
class VRK_nodeVal;
class VRK_matrix;
class VRK_doubleArray;
struct VRK_nodeCostInfo;

class VRK_node {
 public:
  // Diagnosis types (bits 0-1 of the diagnosis flags).
  static constexpr int kDiagTarget = 0;
  static constexpr int kDiagObservation = 1;
  static constexpr int kDiagAuxiliary = 2;
  // Temporal types: outside the plate (contemporal, a parent of every
  // slice), before the slices (anchor, a parent of slice 0 only), after the
  // last slice (terminal), or inside the plate, repeated in every slice.
  static constexpr int kContemporal = 0;
  static constexpr int kAnchor = 1;
  static constexpr int kTerminal = 2;
  static constexpr int kPlate = 3;

  VRK_node(int typeCode, int handle, const char* id, VRK_network* network);
  // Copy for another network: flag 1 drops question and documentation, flag 2
  // makes the copy contemporal.
  VRK_node(const VRK_node& source, VRK_network* network, int copyFlags);
  ~VRK_node();
  VRK_node(const VRK_node&) = delete;
  VRK_node& operator=(const VRK_node&) = delete;

  VRK_network* GetNetwork() const { return network_; }
  int GetHandle() const { return handle_; }
  // Tells this node from any other node ever made in the process, also one
  // that took over its handle after a deletion. A copy stands for the same
  // node and keeps it (a network put back from a copy keeps its nodes).
  unsigned long long GetIdentity() const { return identity_; }
  const char* GetId() const { return header_.GetId(); }
  // What messages about the node call it: its identifier, unless the node
  // was made to stand for something of the caller's (a solver's working copy
  // carries a node's likelihoods as a child of its own making), which the
  // messages then name in the caller's words.
  const char* GetMessageName() const { return messageName_.empty() ? GetId() : messageName_.c_str(); }
  void SetMessageName(const std::string& name) { messageName_ = name; }
  VRK_nodeHeader& Header() { return header_; }
  const VRK_nodeHeader& Header() const { return header_; }

  VRK_nodeDef* GetDefinition() const { return definition_; }
  VRK_nodeVal* GetValue() const { return value_; }
  // The definition's type code.
  int GetType() const;

  VRK_intArray& Parents() { return parents_; }
  const VRK_intArray& Parents() const { return parents_; }
  VRK_intArray& Children() { return children_; }
  const VRK_intArray& Children() const { return children_; }

  bool IsTarget() const { return target_; }
  void SetTargetFlag(bool on) { target_ = on; }
  int GetTemporalType() const { return temporalType_; }
  void SetTemporalTypeField(int type) { temporalType_ = type; }

  int GetSubmodel() const { return submodel_; }
  int SetSubmodel(int submodelHandle);
  int SetSubmodelById(const char* id);

  const char* GetQuestion() const { return question_; }
  void SetQuestion(const char* text);
  int GetDiagType() const { return diagFlags_ & 3; }
  int SetDiagType(int type);
  int IsRanked() const { return (diagFlags_ & 4) ? 1 : 0; }
  int IsMandatory() const { return (diagFlags_ & 8) ? 1 : 0; }
  void SetRanked(bool on);
  void SetMandatory(bool on);
  int GetDiagFlags() const { return diagFlags_; }

  // Scratch bits of the network's graph walks.
  int GetMarks() const { return marks_; }
  bool HasMarks(int bits) const { return (marks_ & bits) != 0; }
  void AddMarks(int bits) { marks_ |= bits; }
  void RemoveMarks(int bits) { marks_ &= ~bits; }

  // Replaces the definition by one of another type; the value follows.
  int ChangeType(int typeCode);
  int ChangeTypeByName(const char* name);
  // Type code of a type keyword of the text formats; -2 for an unknown one.
  static int TypeCodeFromName(const char* name);

  // Observation-cost data; without a record the node behaves as having no
  // cost arcs and cost 0 (shared read-only defaults are returned).
  VRK_nodeCostInfo* GetCostInfo() const { return costInfo_; }
  void SetCostInfo(VRK_nodeCostInfo* info) { costInfo_ = info; }
  const VRK_intArray& GetCostParents() const;
  const VRK_intArray& GetCostChildren() const;
  const VRK_matrix& GetCost() const;
  // Replace the cost table's items: -4 when the count (or the dimensions)
  // differ. Without cost data exactly one value is accepted (else -2); a
  // single 0 creates nothing, any other value creates the record.
  int SetCost(const VRK_doubleArray& costs);
  int SetCost(const VRK_matrix& costs);
  int SetCostValues(const std::vector<double>& costs);
  // Link and unlink the cost arc parent -> this node (the network checks).
  int AddCostParent(int parent);
  int RemoveCostParent(int parent);
  // A node whose outcomes changed edits its dimension in its cost children's
  // cost tables.
  void NotifyCostOutcomeAdded(int position);
  void NotifyCostOutcomeRemoved(int position);
  void NotifyCostOutcomesReordered(const VRK_intArray& permutation);
  // A node whose definition type changed: its dimension in each cost child's
  // table takes the new outcome count (outcomes appended or dropped at the
  // end, as when the count is set). Cost arcs need two outcomes at both
  // ends, as when they are added; a node left with fewer loses its cost arcs
  // in both directions, each removed as by VRK_network::RemoveCostArc.
  void NotifyCostTypeChanged();

 private:
  int ReplaceDefinition(int typeCode);

  VRK_network* network_;
  int handle_;
  unsigned long long identity_;
  bool target_ = false;
  int temporalType_ = 0;
  int submodel_ = 0x8000;
  int diagFlags_ = kDiagAuxiliary;
  char* question_ = nullptr;
  int marks_ = 0;
  VRK_nodeDef* definition_ = nullptr;
  VRK_nodeVal* value_ = nullptr;
  VRK_intArray parents_;
  VRK_intArray children_;
  VRK_nodeHeader header_;
  VRK_nodeCostInfo* costInfo_ = nullptr;
  std::string messageName_;
};

#endif
