// VRK_beliefVector: the value of every discrete chance node; its table is the
// posterior distribution written by inference. It alone accepts virtual
// (likelihood) evidence.
#ifndef TARSK_DEFINITIONS_BELIEF_VECTOR_H
#define TARSK_DEFINITIONS_BELIEF_VECTOR_H

#include <vector>

#include "definitions/disc_val.h"
#include "definitions/likelihood_pair.h"

class VRK_beliefVector : public VRK_discVal {
 public:
  VRK_beliefVector(VRK_network* network, int handle) : VRK_discVal(network, handle) {}
  explicit VRK_beliefVector(const VRK_savedEvidence& saved);
  VRK_beliefVector(const VRK_beliefVector& other, VRK_network* network);

  VRK_nodeVal* Clone(VRK_network* network) const override;
  int GetType() const override { return kBeliefVector; }
  int GetVirtualEvidence(std::vector<double>& out) const override;
  int GetVirtualEvidence(VRK_doubleArray& out) const override;
  int SetVirtualEvidence(const std::vector<double>& likelihoods) override;
  int SetVirtualEvidence(const VRK_doubleArray& likelihoods) override;
  int ClearVirtualEvidence() override;
  int GetGivenLikelihoods(std::vector<double>& out) const override;
  int GetLikelihoods(VRK_likelihoodPair& out) const override;
  int SetLikelihoods(const VRK_likelihoodPair& likelihoods) override;
  int GetPropagatedLikelihoods(std::vector<double>& out, double& divisor) const override;
  // One likelihood per outcome, each in [0, 1], not all 0; a refusal is
  // logged with what is wrong.
  int CheckVirtualEvidence(const double* values, int count) const override;
  void SaveEvidence(VRK_savedEvidence& saved) const override;
  // Likelihoods, one per outcome; else what a discrete value keeps.
  void KeepSavedEvidence(VRK_savedEvidence& saved) const override;
  void SaveState(VRK_valueState& state) const override;
  void RestoreState(VRK_valueState& state) override;

  // The stored likelihoods, scaled to sum 1; null without virtual evidence.
  const std::vector<double>* GetVirtualLikelihoods() const {
    return likelihoods_.IsSet() ? &likelihoods_.Scaled() : nullptr;
  }

 protected:
  bool ImpliedLikelihoodIsZero() const override;
  void RemapVirtualEvidence(int kind, int position, const VRK_intArray* permutation) override;

 private:
  // Checks and stores the likelihoods: `read` null, they are set and
  // scaled; else `values` are its scaled ones, and the pair read back is
  // stored as it is.
  int StoreVirtualEvidence(const double* values, int count, const VRK_likelihoodPair* read);

  // The likelihoods as set and as scaled to sum 1, one owner for both.
  VRK_likelihoodPair likelihoods_;
};

#endif
