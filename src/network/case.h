// VRK_case: one saved case of a network: a named set of targets and of
// evidence per node, kept so that it can be stored with the network file and
// applied again later. Evidence entries are a state (outcome index), a
// numeric value or virtual evidence; a plate node of a dynamic network has one
// entry per time slice, in ascending slice order, every other node exactly
// one entry for slice 0. Node references are handles of the case's network.
//
// The case checks what a node accepts when evidence is added; it logs
// nothing. Codes: -2 invalid node, list index or state; -3 no entry for slice
// 0; -4 not found; -30 empty name; -32 name taken or evidence already present;
// -51 evidence or node of a kind that is not accepted.
#ifndef TARSK_NETWORK_CASE_H
#define TARSK_NETWORK_CASE_H

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/node_val.h"

class VRK_network;
class VRK_caseLibrary;
class VRK_intArray;

struct VRK_caseEvidence {
  static constexpr int kState = 0;
  static constexpr int kValue = 1;
  static constexpr int kVirtual = 2;

  int kind = -1;
  int state = -1;
  double value = 0.0;
  std::vector<double> likelihoods;
  int slice = 0;
};

class VRK_case {
 public:
  VRK_case(VRK_network* network, VRK_caseLibrary* library) : network_(network), library_(library) {}
  // Copy for another network (whose handles are the same) and its library.
  VRK_case(const VRK_case& other, VRK_network* network, VRK_caseLibrary* library);
  VRK_case(const VRK_case&) = delete;
  VRK_case& operator=(const VRK_case&) = delete;

  VRK_network* GetNetwork() const { return network_; }

  // ---- Name and description ------------------------------------------------
  const std::string& GetName() const { return name_; }
  // -30 for an empty name, -32 when another case of the library has it.
  int SetName(const std::string& name);
  const std::string& GetDescription() const { return description_; }
  void SetDescription(const std::string& text) { description_ = text; }
  const std::string& GetCategory() const { return category_; }
  void SetCategory(const std::string& text) { category_ = text; }
  // Time stamps set by whoever fills the case; 0 means none.
  int64_t GetCreated() const { return created_; }
  void SetCreated(int64_t stamp) { created_ = stamp; }
  int64_t GetModified() const { return modified_; }
  void SetModified(int64_t stamp) { modified_ = stamp; }

  // ---- Targets -------------------------------------------------------------
  int AddTarget(int node);
  void RemoveTarget(int node);
  bool IsTarget(int node) const { return FindTarget(node) >= 0; }
  int FindTarget(int node) const;
  // The caller keeps the position inside 0 .. GetNumberOfTargets() - 1.
  int GetTarget(int position) const { return targets_[position]; }
  int GetNumberOfTargets() const { return static_cast<int>(targets_.size()); }

  // ---- Adding evidence -----------------------------------------------------
  // For a node not yet in the case: one entry of slice 0.
  int SetEvidence(int node, int state);
  int SetValueEvidence(int node, double value);
  int SetVirtualEvidence(int node, const std::vector<double>& likelihoods);
  // Overwrite the node's first entry when it has evidence, else as Set.
  int UpdateEvidence(int node, int state);
  int UpdateValueEvidence(int node, double value);
  int UpdateVirtualEvidence(int node, const std::vector<double>& likelihoods);
  // The evidence of one slice of a plate node, replacing what the slice held.
  int SetTemporalEvidence(int node, int slice, int state);
  int SetTemporalValueEvidence(int node, int slice, double value);
  int SetTemporalVirtualEvidence(int node, int slice, const std::vector<double>& likelihoods);
  // A plate node's whole evidence, checked by the node's value first.
  int SetTemporalEvidenceLists(int node, const VRK_sliceOutcomeList& states,
                               const VRK_sliceValueList& values,
                               const VRK_sliceVirtualList& virtuals);
  int UpdateTemporalEvidenceLists(int node, const VRK_sliceOutcomeList& states,
                                  const VRK_sliceValueList& values,
                                  const VRK_sliceVirtualList& virtuals);

  // ---- Reading evidence (k indexes the per-node lists) ----------------------
  int GetNumberOfEvidenceNodes() const { return static_cast<int>(evidence_.size()); }
  int GetEvidenceNode(int k) const;
  void GetEvidenceNodes(std::vector<int>& out) const;
  // The slice-0 entry of list k; the outputs are written only on success.
  int GetEvidence(int k, int& node, int& state) const;
  int GetValueEvidence(int k, int& node, double& value) const;
  int GetVirtualEvidence(int k, int& node, std::vector<double>& likelihoods) const;
  int GetTemporalEvidence(int k, int& node, VRK_sliceOutcomeList& states,
                          VRK_sliceValueList& values, VRK_sliceVirtualList& virtuals) const;
  // Positions of the entries of kind 0, 1 and 2 in list k of a plate node.
  int GetTemporalEntryPositions(int k, std::vector<int>& states, std::vector<int>& values,
                                std::vector<int>& virtuals) const;
  bool HasEvidence(int node, int slice = 0) const { return HasKind(node, slice, 0); }
  bool HasValueEvidence(int node, int slice = 0) const { return HasKind(node, slice, 1); }
  bool HasVirtualEvidence(int node, int slice = 0) const { return HasKind(node, slice, 2); }
  // k of the node's list, -4 when the node has none.
  int FindNodeEvidence(int node) const;
  int RemoveNodeEvidence(int k);

  // ---- Between the case and the network --------------------------------------
  // Replaces the network's evidence and targets by the case's, in one update
  // scope; 0.
  int ApplyToNetwork();
  // Replaces the case's evidence and targets by the network's; 0.
  int StoreFromNetwork();

  // ---- Structural edits of the network ---------------------------------------
  void OnNodeDeleted(int node);
  void OnTypeChanged(int node, int oldType);
  // A node's intervals changed or went: numeric evidence it no longer takes
  // goes, as when its type changes.
  void OnDiscretizationChanged(int node);
  void OnTemporalTypeChanged(int node, int oldType);
  void OnOutcomeAdded(int node, int position);
  void OnOutcomeRemoved(int node, int position);
  void OnOutcomesReordered(int node, const VRK_intArray& permutation);

 private:
  struct NodeEvidence {
    int node;
    std::vector<VRK_caseEvidence> entries;
  };

  bool IsValidNode(int node) const;
  bool IsPlate(int node) const;
  int Outcomes(int node) const;
  // 0 when the node accepts the evidence, else -2 (bad state) or -51.
  int AcceptsState(int node, int state) const;
  int AcceptsValue(int node) const;
  int AcceptsVirtual(int node, const std::vector<double>& likelihoods) const;
  NodeEvidence* FindList(int node);
  const NodeEvidence* FindList(int node) const;
  // The entry of the slice in the list, inserted in slice order when absent.
  static VRK_caseEvidence& EntryForSlice(NodeEvidence& list, int slice);
  // The list's slice-0 entry of the kind, or the code to return.
  int SliceZeroEntry(int k, int kind, const VRK_caseEvidence** entry) const;
  bool HasKind(int node, int slice, int kind) const;
  int AddFirst(int node, const VRK_caseEvidence& entry);
  int SetTemporal(int node, int slice, const VRK_caseEvidence& entry);
  void FillLists(NodeEvidence& list, const VRK_sliceOutcomeList& states,
                 const VRK_sliceValueList& values, const VRK_sliceVirtualList& virtuals);
  void RemoveList(int node);

  VRK_network* network_;
  VRK_caseLibrary* library_;
  std::string name_;
  std::string description_;
  std::string category_;
  int64_t created_ = 0;
  int64_t modified_ = 0;
  std::vector<int> targets_;
  std::vector<NodeEvidence> evidence_;
};

#endif
