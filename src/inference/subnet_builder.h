// VRK_subnetBuilder: the working sub-network of one VRK_network::BuildRelevantSubnets.
// It takes one record per live node (plus the auxiliary records of decomposed
// noisy-MAX nodes and one record per virtual observation), cuts away what
// cannot influence the wanted nodes, absorbs evidence into the tables of the
// observed nodes' children and splits the rest into independent pieces.
//
// Mode bits: 1 absorbs non-wanted roots into their single child; 2 uses
// implied evidence (propagated evidence counts, and deterministic
// consequences of evidence are added); 4 decomposes noisy-MAX nodes with many
// parents when the network's decomposition setting is on.
//
// Implied evidence cuts the graph where the evidence set does not: a target
// may depend on an observation that an implied finding separates from it.
// When that observation contradicts the finding the evidence is impossible,
// which the target's own piece cannot show; such pieces are checked apart
// and an impossible one is reported among the list's impossible
// observations (it is no piece of the list).
#ifndef TARSK_INFERENCE_SUBNET_BUILDER_H
#define TARSK_INFERENCE_SUBNET_BUILDER_H

#include <vector>

#include "inference/subnet.h"

class VRK_network;

class VRK_subnetBuilder : public VRK_subnet {
 public:
  static constexpr int kAbsorbRoots = 1;
  static constexpr int kImpliedEvidence = 2;
  static constexpr int kDecomposeNoisyMax = 4;

  VRK_subnetBuilder(VRK_network* network, int mode);
  ~VRK_subnetBuilder() override;

  // The independent pieces, or null when the network has no live node or
  // reports targets of which none is live. Exceptions propagate after
  // everything made so far is freed.
  VRK_subnetList* Build();

  // Number of auxiliary records of a noisy-MAX node with u parents under the
  // decomposition limit L (L >= 2, u > L): the groups it is split into, less one.
  static int AuxiliaryCount(int parentCount, int limit);

 private:
  // Per network record, what linking reads of its node.
  static constexpr unsigned char kEquationNode = 1;
  static constexpr unsigned char kConstantEquation = 2;
  static constexpr unsigned char kObserved = 4;  // evidence or propagated evidence
  static constexpr unsigned char kControlled = 8;
  static constexpr unsigned char kDecomposed = 16;

  void CreateRecords();
  void ReadLinkFlags();
  void LinkRecord(VRK_subnetNode* record, int index);
  void MakePotential(VRK_subnetNode* record);
  void DecomposeNoisyMax();
  void DecomposeNode(int auxStart, int count);
  void AddVirtualEvidence();
  void PruneBarren();
  void PropagateAllImpliedEvidence();
  void MarkRecordsBesideWanted();
  bool ObservedBySetEvidence(const VRK_subnetNode* record) const;
  void CheckSeparatedPieces(VRK_subnetList* list);
  void CutEvidence();
  void AbsorbRoots();
  // Marks the records connected to start with the component number.
  void Flood(VRK_subnetNode* start, int component);
  int NumberComponents();
  // Numbers the pieces after the wanted ones from `component` on; answers
  // the last number given.
  int NumberSeparatedPieces(int component);
  VRK_subnetList* Split(int componentCount);
  bool IsWanted(const VRK_subnetNode* record) const;
  VRK_subnetNode* RecordOf(int handle) const;
  bool IsDecomposed(int recordIndex) const;

  VRK_network* network_;
  bool absorbRoots_;
  bool implied_;
  bool decompose_;
  bool hasTargets_ = false;
  int limit_ = 0;  // noisy-MAX decomposition limit, 0 when off
  VRK_subnetPool* pool_ = nullptr;
  bool recordMade_ = false;
  VRK_smallArray<int, 2048> recordOfHandle_;
  std::vector<int> auxiliaries_;  // per live node in handle order
  std::vector<unsigned char> linkFlags_;  // per record
  int virtualCount_ = 0;
  // Per component (number - 1), whether it is only checked, not returned: a
  // piece that implied findings cut off from the wanted ones (see
  // implied_cuts.cpp).
  std::vector<char> checkOnly_;
  // Nodes whose hard evidence their own virtual evidence rules out.
  VRK_intArray impossibleLikelihoods_;
};

#endif
