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
// What the wanted nodes depend on is decided by the evidence given from
// outside (findings, interventions, virtual evidence): an implied finding
// carries no information of its own, since the evidence that implies it
// holds all it says. Implied evidence then cuts the graph further, where the
// evidence set does not: a target may depend on an observation that an
// implied finding separates from it. When that observation contradicts the
// finding the evidence is impossible, which the target's own piece cannot
// show; such pieces are handed out apart, to be checked (the list's pieces
// to check).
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
  void PruneBarren(bool setEvidenceOnly);
  void PropagateAllImpliedEvidence();
  void MarkDependedOn();
  void CutEvidence();
  void AbsorbRoots();
  // Marks the records connected to start with the component number.
  void Flood(VRK_subnetNode* start, int component);
  // Numbers the wanted pieces, then (with implied evidence) the pieces to
  // check; answers the last number given.
  int NumberComponents();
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
  // Per component (number - 1), whether it is only to be checked: a piece
  // that implied findings cut off from the wanted ones.
  std::vector<char> checkOnly_;
};

#endif
