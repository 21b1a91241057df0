// VRK_beliefVector: the value of every discrete chance node; its table is the
// posterior distribution written by inference. It alone accepts virtual
// (likelihood) evidence.
#ifndef TARSK_DEFINITIONS_BELIEF_VECTOR_H
#define TARSK_DEFINITIONS_BELIEF_VECTOR_H

#include <vector>

#include "definitions/disc_val.h"

class VRK_beliefVector : public VRK_discVal {
 public:
  VRK_beliefVector(VRK_network* network, int handle) : VRK_discVal(network, handle) {}
  explicit VRK_beliefVector(const VRK_savedEvidence& saved);
  VRK_beliefVector(const VRK_beliefVector& other, VRK_network* network);
  ~VRK_beliefVector() override;

  VRK_nodeVal* Clone(VRK_network* network) const override;
  int GetType() const override { return kBeliefVector; }
  int GetVirtualEvidence(std::vector<double>& out) const override;
  int GetVirtualEvidence(VRK_doubleArray& out) const override;
  int SetVirtualEvidence(const std::vector<double>& likelihoods) override;
  int SetVirtualEvidence(const VRK_doubleArray& likelihoods) override;
  int ClearVirtualEvidence() override;
  int GetGivenLikelihoods(std::vector<double>& out) const override;
  int SetVirtualEvidenceAsRead(const std::vector<double>& scaled, const std::vector<double>& given) override;
  int GetPropagatedLikelihoods(std::vector<double>& out, double& divisor) const override;
  // One likelihood per outcome, each in [0, 1], not all 0; a refusal is
  // logged with what is wrong.
  int CheckVirtualEvidence(const double* values, int count) const override;
  void SaveEvidence(VRK_savedEvidence& saved) const override;
  void SaveState(VRK_valueState& state) const override;
  void RestoreState(VRK_valueState& state) override;

  // The stored likelihoods, null without virtual evidence.
  const std::vector<double>* GetVirtualLikelihoods() const { return virtual_; }

 protected:
  bool ImpliedLikelihoodIsZero() const override;
  void RemapVirtualEvidence(int kind, int position, const VRK_intArray* permutation) override;

 private:
  int StoreVirtualEvidence(const double* values, int count);

  // The likelihoods scaled to sum 1; and those as they were set (the same
  // length, remapped alike) where the scaling left a positive entry below
  // the smallest normal double, whose digits it cut (GetPropagatedLikelihoods),
  // null otherwise. An outcome removed scales the rest again, and they are
  // the likelihoods as set from then on.
  std::vector<double>* virtual_ = nullptr;
  std::vector<double>* given_ = nullptr;
};

#endif
