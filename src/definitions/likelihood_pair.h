// VRK_likelihoodPair: a node's likelihoods (virtual evidence) as they were
// set and as scaled to sum 1, kept together: both have one entry per outcome
// and change together, whatever is done to them (set, cleared, an outcome
// added or removed, the outcomes reordered, the pair copied).
//
// Every set of likelihoods is scaled to sum 1, except one that sums to 1
// already: within the rounding of its own sum (a few units in the last
// place per entry), as likelihoods read back scaled and set again do, so
// that such a round trip changes no bit. The scaled ones are those read
// back; those as set are kept beside them, since scaling can leave a
// positive entry below the smallest normal double and cut its digits
// (PropagatedLikelihoods).
#ifndef TARSK_DEFINITIONS_LIKELIHOOD_PAIR_H
#define TARSK_DEFINITIONS_LIKELIHOOD_PAIR_H

#include <cstddef>
#include <vector>

#include "foundation/int_array.h"

class VRK_likelihoodPair {
 public:
  // Whether likelihoods are held.
  bool IsSet() const { return set_; }
  // The likelihoods, checked by the caller (each in [0, 1], not all 0),
  // set: scaled to sum 1 as said above.
  void Set(const double* values, size_t count);
  // Both put back as read from a pair (Scaled, Given), stored as they are:
  // a copy, or a restored value, holds the same numbers to the last bit.
  // Given ones of another length than the scaled ones are taken as the
  // scaled ones.
  void SetAsRead(const std::vector<double>& scaled, const std::vector<double>& given);
  void Clear();

  // Scaled to sum 1; empty when none are held.
  const std::vector<double>& Scaled() const { return scaled_; }
  // As they were set; empty when none are held.
  const std::vector<double>& Given() const { return given_; }
  // Those a propagation multiplies in, and the number by which it divides
  // the probability of the evidence it computes with them: the scaled ones
  // with divisor 1, unless their scaling left a positive entry below the
  // smallest normal double (or at 0), whose digits it cut; then those as
  // set, in exact proportion to each other, with their sum as the divisor.
  void Propagated(std::vector<double>& out, double& divisor) const;
  // Whether the outcome's likelihood as set is 0 (one the scaling took to 0
  // is still positive); false for an outcome out of range or none held.
  bool IsZeroAt(int outcome) const;

  // A new outcome at `position`, which the likelihoods set before it do
  // not support: likelihood 0 in both.
  void InsertOutcome(size_t position);
  // The outcome at `position` removed: the rest of those as set are the
  // likelihoods as set from then on, scaled to sum 1 again. False where
  // none of the rest is positive: the pair is then cleared.
  bool RemoveOutcome(size_t position);
  // Both reordered alike (VRK_permuteLeading); a permutation of another
  // length leaves them as they are.
  void Permute(const VRK_intArray& permutation);

 private:
  bool set_ = false;
  std::vector<double> scaled_;
  std::vector<double> given_;
};

#endif
