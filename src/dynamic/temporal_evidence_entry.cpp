// The evidence of a plate node in a later slice following its node's edits,
// step for step as the node's value follows them for slice 0
// (VRK_discVal::OnOutcomeInserted, OnOutcomeRemoved, OnOutcomesReordered;
// the value made anew from VRK_savedEvidence on a type change).
#include "dynamic/temporal_evidence_entry.h"

#include <cstddef>

#include "definitions/saved_evidence.h"
#include "foundation/int_array.h"

// A finding at the position itself moves too: inserting at 2 turns outcome 2 into 3, while outcome
// 1 stays.
void VRK_temporalEvidence::InsertOutcome(int position) {
  if (kind == kLikelihoods) {
    if (position >= 0) likelihoods.InsertOutcome(static_cast<size_t>(position));
  } else if (outcome >= 0 && outcome >= position) {
    outcome++;
  }
}

// On false, EditNodeEvidence erases the entry. Removing outcome 1 turns a finding on 3 into 2.
bool VRK_temporalEvidence::RemoveOutcome(int position) {
  if (kind == kLikelihoods) return position < 0 || likelihoods.RemoveOutcome(static_cast<size_t>(position));
  if (outcome < 0) return true;
  if (outcome == position) return false;
  if (outcome > position) outcome--;
  return true;
}

void VRK_temporalEvidence::Permute(const VRK_intArray& permutation) {
  if (kind == kLikelihoods) {
    likelihoods.Permute(permutation);
    return;
  }
  if (outcome < 0) return;
  // Searches for the old index to get the new one: permutation 2, 0, 1 turns outcome 2 into 0. It
  // stops at the match, because the changed outcome could match again further on.
  for (int i = 0; i < permutation.GetSize(); i++)
    if (permutation[i] == outcome) {
      outcome = i;
      return;
    }
}

void VRK_temporalEvidence::Save(VRK_savedEvidence& saved, bool equation) const {
  saved.kind = kind == kOutcome  ? VRK_savedEvidence::kOutcome
               : kind == kNumber ? VRK_savedEvidence::kValue
               : kind == kLikelihoods ? VRK_savedEvidence::kVirtual
                                      : VRK_savedEvidence::kNone;
  saved.outcome = equation ? -1 : outcome;
  saved.value = number;
  // Copied for this kind alone; otherwise the record keeps the likelihoods it had.
  if (kind == kLikelihoods) saved.likelihoods = likelihoods;
}

bool VRK_temporalEvidence::Take(const VRK_savedEvidence& saved) {
  if (saved.kind == VRK_savedEvidence::kVirtual) {
    kind = kLikelihoods;
    likelihoods = saved.likelihoods;
    outcome = -1;
    return true;
  }
  // Refused before any field is written, so the entry stays as it was.
  if (saved.kind != VRK_savedEvidence::kOutcome && saved.kind != VRK_savedEvidence::kValue) return false;
  kind = saved.kind == VRK_savedEvidence::kOutcome ? kOutcome : kNumber;
  outcome = saved.outcome;
  number = saved.value;
  // Drops likelihoods left from an earlier kind, which would no longer belong to the finding.
  likelihoods.Clear();
  return true;
}
