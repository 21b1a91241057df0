// VRK_temporalEvidence: the evidence of one plate node in one slice after the
// first (slice 0 is the node value's own evidence), and how it follows the
// edits of its node's outcomes and type: exactly as the node's own evidence
// does, so that every slice holds after an edit what it would hold had the
// evidence been set after it.
#ifndef TARSK_DYNAMIC_TEMPORAL_EVIDENCE_ENTRY_H
#define TARSK_DYNAMIC_TEMPORAL_EVIDENCE_ENTRY_H

#include "definitions/likelihood_pair.h"

class VRK_intArray;
struct VRK_savedEvidence;

struct VRK_temporalEvidence {
  static constexpr int kOutcome = 1;
  static constexpr int kNumber = 2;
  static constexpr int kLikelihoods = 3;

  int kind = 0;
  // kOutcome: the outcome observed. kNumber: the outcome whose interval
  // held the number when it was set (-1 for an equation node), which the
  // outcome edits move and remove as they do a finding; the number itself
  // is what the update enters.
  int outcome = -1;
  // kNumber: the number observed.
  double number = 0.0;
  // kLikelihoods: as set and as scaled to sum 1.
  VRK_likelihoodPair likelihoods;

  // A new outcome at `position`: a finding on an outcome from there on
  // moves up by one, and the likelihoods give the new outcome 0.
  void InsertOutcome(int position);
  // The outcome at `position` removed: false where the evidence goes with
  // it (a finding on it, or likelihoods none of whose other entries is
  // positive); otherwise a finding after it moves down and the likelihoods
  // as set lose the entry and are scaled again.
  bool RemoveOutcome(int position);
  // The outcomes reordered (new outcome i is old outcome permutation[i]).
  void Permute(const VRK_intArray& permutation);

  // The record a node's value saves of its evidence before the node's type
  // changes (VRK_nodeVal::SaveEvidence); an equation node's number names
  // no outcome.
  void Save(VRK_savedEvidence& saved, bool equation) const;
  // The evidence as the record says, after the node's new value reduced it
  // to what that value keeps (VRK_nodeVal::KeepSavedEvidence): false when
  // it keeps none.
  bool Take(const VRK_savedEvidence& saved);
};

#endif
