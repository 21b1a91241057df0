/*
 * Keeps the likelihoods of a discrete chance node beside the evidence flags of its base class, and
 * carries them through setting, clearing, saving, restoring and changes of the outcomes. Each
 * setter ends in StoreVirtualEvidence, which checks the numbers before it touches the value. The
 * kVirtual flag and the stored pair belong together: the getters answer -2 unless both are there.
 * Storing or clearing likelihoods can also hide or bring back an outcome that other evidence
 * implies, so both compare the state before and after the change.
 */
#include "definitions/belief_vector.h"

#include <vector>

#include "definitions/node_def.h"
#include "definitions/saved_evidence.h"
#include "definitions/value_state.h"
#include "foundation/double_array.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/update_scope.h"

namespace {

// Whether the record holds likelihoods, one per outcome of the node.
bool TakesSavedLikelihoods(const VRK_nodeDef* def, const VRK_savedEvidence& saved) {
  // A null definition gives -1, which fails the n > 0 test, so such a record is never taken.
  int n = def != nullptr ? def->GetNumberOfOutcomes() : -1;
  return saved.kind == VRK_savedEvidence::kVirtual && n > 0 && saved.likelihoods.IsSet() &&
         static_cast<int>(saved.likelihoods.Scaled().size()) == n;
}

}  // namespace

// The base class reads the record first; the likelihoods and their flag are then added to whatever
// flags it set. A record with another number of outcomes adds neither.
VRK_beliefVector::VRK_beliefVector(const VRK_savedEvidence& saved) : VRK_discVal(saved) {
  if (TakesSavedLikelihoods(GetNodeDefinition(), saved)) {
    likelihoods_ = saved.likelihoods;
    InitFlags(EvidenceFlags() | kVirtual);
  }
}

// Uses the same test as the constructor, so likelihoods taken there are not handed to the base
// class as well.
void VRK_beliefVector::KeepSavedEvidence(VRK_savedEvidence& saved) const {
  if (!TakesSavedLikelihoods(GetNodeDefinition(), saved)) VRK_discVal::KeepSavedEvidence(saved);
}

VRK_beliefVector::VRK_beliefVector(const VRK_beliefVector& other, VRK_network* network)
    : VRK_discVal(other, network), likelihoods_(other.likelihoods_) {}

VRK_nodeVal* VRK_beliefVector::Clone(VRK_network* network) const {
  return new VRK_beliefVector(*this, network);
}

int VRK_beliefVector::GetVirtualEvidence(std::vector<double>& out) const {
  if (!(EvidenceFlags() & kVirtual) || !likelihoods_.IsSet()) return -2;
  out = likelihoods_.Scaled();
  return 0;
}

int VRK_beliefVector::GetVirtualEvidence(VRK_doubleArray& out) const {
  if (!(EvidenceFlags() & kVirtual) || !likelihoods_.IsSet()) return -2;
  const std::vector<double>& scaled = likelihoods_.Scaled();
  out.SetSize(static_cast<int>(scaled.size()));
  for (int i = 0; i < out.GetSize(); i++) out[i] = scaled[static_cast<size_t>(i)];
  return 0;
}

int VRK_beliefVector::GetGivenLikelihoods(std::vector<double>& out) const {
  if (!(EvidenceFlags() & kVirtual) || !likelihoods_.IsSet()) return -2;
  out = likelihoods_.Given();
  return 0;
}

int VRK_beliefVector::GetLikelihoods(VRK_likelihoodPair& out) const {
  if (!(EvidenceFlags() & kVirtual) || !likelihoods_.IsSet()) return -2;
  out = likelihoods_;
  return 0;
}

// The check runs on the scaled values, but the pair itself is stored, so the likelihoods as first
// given survive. Storing only the scaled ones would lose them: 0.8 and 0.4 would come back as
// about 0.667 and 0.333.
int VRK_beliefVector::SetLikelihoods(const VRK_likelihoodPair& likelihoods) {
  if (!likelihoods.IsSet()) return -3;
  return StoreVirtualEvidence(likelihoods.Scaled().data(), static_cast<int>(likelihoods.Scaled().size()), &likelihoods);
}

int VRK_beliefVector::GetPropagatedLikelihoods(std::vector<double>& out, double& divisor) const {
  if (!(EvidenceFlags() & kVirtual) || !likelihoods_.IsSet()) return -2;
  likelihoods_.Propagated(out, divisor);
  return 0;
}

// A refusal says why in the network's log: the caller only has the code.
int VRK_beliefVector::CheckVirtualEvidence(const double* values, int count) const {
  const VRK_nodeDef* def = GetNodeDefinition();
  const char* id = def->GetNodeId() != nullptr ? def->GetNodeId() : "";
  VRK_logger* log = GetNetwork()->GetLogger();
  int n = def->GetNumberOfOutcomes();
  if (count != n)
    return log->ErrorF(-2, "Virtual evidence for node '%s' needs one likelihood per outcome (%d), not %d", id, n,
                       count);
  // Reached only when count equals n, so this is the case of no outcomes and no likelihoods.
  if (n <= 0) return -3;
  double sum = 0;
  for (int i = 0; i < count; i++) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(values[i] >= 0 && values[i] <= 1))
      return log->ErrorF(-4, "Likelihood %d of the virtual evidence for node '%s' is %g: each must lie between 0 and 1",
                         i, id, values[i]);
    sum += values[i];
  }
  // No entry is negative here, so the sum is 0 only when all are. It need not be 1: 0.8 and 0.4
  // pass.
  if (sum == 0)
    return log->ErrorF(-3, "The virtual evidence for node '%s' gives every outcome the likelihood 0: "
                           "at least one must be positive", id);
  return 0;
}

// Returns the check's code with nothing changed when the values are refused. With a null read the
// pair is built from values; otherwise values serve only for the check.
int VRK_beliefVector::StoreVirtualEvidence(const double* values, int count, const VRK_likelihoodPair* read) {
  int status = CheckVirtualEvidence(values, count);
  if (status != 0) return status;
  VRK_updateScope scope(GetNetwork(), true);
  VRK_evidenceChange change(GetNetwork(), 0, GetHandle());
  // Real evidence is replaced; propagated evidence stays beside it.
  if (EvidenceFlags() & kEvidence) ClearEvidence();
  // Must be asked while the old likelihoods are still stored; the answer decides below whether an
  // implied outcome has to be shown again.
  bool ruledOut = LikelihoodsRuleOutImplied();
  NoteChange(true);
  AddFlags(kVirtual);
  if (read != nullptr)
    likelihoods_ = *read;
  else
    likelihoods_.Set(values, static_cast<size_t>(count));
  // Likelihoods that rule out the outcome other evidence implies leave the
  // value no posterior; likelihoods that no longer do let it show its
  // outcome again.
  if (LikelihoodsRuleOutImplied())
    MarkInvalid();
  else if (ruledOut && !IsPlateNode())
    RecordEvidence(GetEvidence(), false);
  return GetNetwork()->InvalidateValuesIfRelevance();
}

bool VRK_beliefVector::ImpliedLikelihoodIsZero() const {
  // The likelihood as set: one the scaling took to 0 is still positive.
  return likelihoods_.IsZeroAt(GetEvidence());
}

int VRK_beliefVector::SetVirtualEvidence(const std::vector<double>& likelihoods) {
  return StoreVirtualEvidence(likelihoods.data(), static_cast<int>(likelihoods.size()), nullptr);
}

int VRK_beliefVector::SetVirtualEvidence(const VRK_doubleArray& likelihoods) {
  return StoreVirtualEvidence(likelihoods.Items(), likelihoods.GetSize(), nullptr);
}

// Returns -3 when there is no virtual evidence to clear.
int VRK_beliefVector::ClearVirtualEvidence() {
  if (!(EvidenceFlags() & kVirtual)) return -3;
  VRK_updateScope scope(GetNetwork(), true);
  NoteChange(true);
  // Read before Clear, since afterwards no likelihoods are left to tell whether they had ruled the
  // implied outcome out.
  bool ruledOut = LikelihoodsRuleOutImplied();
  likelihoods_.Clear();
  RemoveFlags(kVirtual);
  // A value with real or propagated evidence keeps showing it; an implied
  // outcome the likelihoods ruled out shows again.
  if (!HasEvidence()) MarkInvalid();
  if (ruledOut && !IsPlateNode()) RecordEvidence(GetEvidence(), false);
  return 0;
}

// The base class writes its record first; the kind is then set over it, because the constructor
// takes likelihoods only from a record of kind kVirtual.
void VRK_beliefVector::SaveEvidence(VRK_savedEvidence& saved) const {
  VRK_discVal::SaveEvidence(saved);
  if ((EvidenceFlags() & kVirtual) && likelihoods_.IsSet()) {
    saved.kind = VRK_savedEvidence::kVirtual;
    saved.likelihoods = likelihoods_;
  }
}

// Likelihoods go only into a full state; RestoreState reads them back under the same condition.
void VRK_beliefVector::SaveState(VRK_valueState& state) const {
  VRK_discVal::SaveState(state);
  if (!state.full || !likelihoods_.IsSet()) return;
  state.likelihoods = likelihoods_;
}

void VRK_beliefVector::RestoreState(VRK_valueState& state) {
  if (state.full) {
    // The saved pair replaces the present one even when it is unset, so likelihoods given since
    // the save do not linger.
    likelihoods_ = state.likelihoods;
  }
  VRK_discVal::RestoreState(state);
}

// Keeps one likelihood per outcome when the node's outcomes change: kind 1 inserts at position,
// kind 2 removes at position, and any other kind reorders by the permutation. A negative position
// or a null permutation leaves the likelihoods as they are.
void VRK_beliefVector::RemapVirtualEvidence(int kind, int position,
                                            const VRK_intArray* permutation) {
  if (!likelihoods_.IsSet()) return;
  NoteChange(true);
  if (kind == 1) {
    // A new outcome gets no support from the likelihoods given before it.
    if (position >= 0) likelihoods_.InsertOutcome(static_cast<size_t>(position));
    return;
  }
  if (kind == 2) {
    // When the removal reports false the flag goes as well, so the getters answer -2 from then on.
    if (position >= 0 && !likelihoods_.RemoveOutcome(static_cast<size_t>(position))) RemoveFlags(kVirtual);
    return;
  }
  if (permutation != nullptr) likelihoods_.Permute(*permutation);
}
