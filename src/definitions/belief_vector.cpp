#include "definitions/belief_vector.h"

#include <cmath>
#include <limits>
#include <memory>

#include "definitions/node_def.h"
#include "definitions/permute_entries.h"
#include "definitions/saved_evidence.h"
#include "definitions/value_state.h"
#include "foundation/double_array.h"
#include "foundation/logger.h"
#include "foundation/scale_by_sum.h"
#include "network/network.h"
#include "network/update_scope.h"

namespace {

// Likelihoods that do not already sum to 1 (within rounding) are scaled to;
// a subnormal sum keeps them finite.
void NormalizeLikelihoods(std::vector<double>& v, double sum) {
  if (std::fabs(sum - 1) > 5e-6) VRK_scaleBySum(v.data(), static_cast<int>(v.size()), sum);
}

// Whether scaling lost a positive likelihood's digits: its scaled value lies
// below the smallest normal double (or is 0).
bool ScalingLostDigits(const double* given, size_t count, const std::vector<double>& scaled) {
  if (count != scaled.size()) return false;
  for (size_t i = 0; i < count; i++)
    if (given[i] > 0 && scaled[i] < std::numeric_limits<double>::min()) return true;
  return false;
}

bool ScalingLostDigits(const std::vector<double>& given, const std::vector<double>& scaled) {
  return ScalingLostDigits(given.data(), given.size(), scaled);
}

}  // namespace

VRK_beliefVector::VRK_beliefVector(const VRK_savedEvidence& saved) : VRK_discVal(saved) {
  const VRK_nodeDef* def = GetNodeDefinition();
  int n = def != nullptr ? def->GetNumberOfOutcomes() : -1;
  if (saved.kind == VRK_savedEvidence::kVirtual && n > 0 &&
      static_cast<int>(saved.virtualEvidence.size()) == n) {
    std::unique_ptr<std::vector<double>> given(
        ScalingLostDigits(saved.givenLikelihoods, saved.virtualEvidence) ? new std::vector<double>(saved.givenLikelihoods)
                                                                         : nullptr);
    virtual_ = new std::vector<double>(saved.virtualEvidence);
    given_ = given.release();
    InitFlags(EvidenceFlags() | kVirtual);
  }
}

VRK_beliefVector::VRK_beliefVector(const VRK_beliefVector& other, VRK_network* network)
    : VRK_discVal(other, network) {
  std::unique_ptr<std::vector<double>> given(other.given_ != nullptr ? new std::vector<double>(*other.given_) : nullptr);
  if (other.virtual_ != nullptr) virtual_ = new std::vector<double>(*other.virtual_);
  given_ = given.release();
}

VRK_beliefVector::~VRK_beliefVector() {
  delete virtual_;
  delete given_;
}

VRK_nodeVal* VRK_beliefVector::Clone(VRK_network* network) const {
  return new VRK_beliefVector(*this, network);
}

int VRK_beliefVector::GetVirtualEvidence(std::vector<double>& out) const {
  if (!(EvidenceFlags() & kVirtual) || virtual_ == nullptr) return -2;
  out = *virtual_;
  return 0;
}

int VRK_beliefVector::GetVirtualEvidence(VRK_doubleArray& out) const {
  if (!(EvidenceFlags() & kVirtual) || virtual_ == nullptr) return -2;
  out.SetSize(static_cast<int>(virtual_->size()));
  for (int i = 0; i < out.GetSize(); i++) out[i] = (*virtual_)[i];
  return 0;
}

int VRK_beliefVector::GetGivenLikelihoods(std::vector<double>& out) const {
  if (!(EvidenceFlags() & kVirtual) || virtual_ == nullptr) return -2;
  out = given_ != nullptr && given_->size() == virtual_->size() ? *given_ : *virtual_;
  return 0;
}

int VRK_beliefVector::SetVirtualEvidenceAsRead(const std::vector<double>& scaled, const std::vector<double>& given) {
  // Scaled ones sum to 1 within rounding and are stored as they are.
  if (int status = SetVirtualEvidence(scaled)) return status;
  std::unique_ptr<std::vector<double>> kept(ScalingLostDigits(given, *virtual_) ? new std::vector<double>(given) : nullptr);
  delete given_;
  given_ = kept.release();
  return 0;
}

int VRK_beliefVector::GetPropagatedLikelihoods(std::vector<double>& out, double& divisor) const {
  if (int status = GetVirtualEvidence(out)) return status;
  divisor = 1;
  if (given_ == nullptr || given_->size() != out.size()) return 0;
  bool lost = false;
  for (size_t i = 0; i < out.size() && !lost; i++)
    lost = (*given_)[i] > 0 && out[i] < std::numeric_limits<double>::min();
  if (!lost) return 0;
  // A product with an entry the scaling made subnormal, or 0, would carry
  // only its few bits: the entries as set are exact, and a propagation
  // needs them only up to a common factor, which the probability of the
  // evidence divides out.
  out = *given_;
  divisor = 0;
  for (double x : out) divisor += x;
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
  if (n <= 0) return -3;
  double sum = 0;
  for (int i = 0; i < count; i++) {
    if (!(values[i] >= 0 && values[i] <= 1))
      return log->ErrorF(-4, "Likelihood %d of the virtual evidence for node '%s' is %g: each must lie between 0 and 1",
                         i, id, values[i]);
    sum += values[i];
  }
  if (sum == 0)
    return log->ErrorF(-3, "The virtual evidence for node '%s' gives every outcome the likelihood 0: "
                           "at least one must be positive", id);
  return 0;
}

int VRK_beliefVector::StoreVirtualEvidence(const double* values, int count) {
  int status = CheckVirtualEvidence(values, count);
  if (status != 0) return status;
  double sum = 0;
  for (int i = 0; i < count; i++) sum += values[i];
  VRK_updateScope scope(GetNetwork(), true);
  VRK_evidenceChange change(GetNetwork(), 0, GetHandle());
  // Real evidence is replaced; propagated evidence stays beside it.
  if (EvidenceFlags() & kEvidence) ClearEvidence();
  bool ruledOut = LikelihoodsRuleOutImplied();
  NoteChange(true);
  AddFlags(kVirtual);
  std::unique_ptr<std::vector<double>> stored(new std::vector<double>(values, values + count));
  NormalizeLikelihoods(*stored, sum);
  // The likelihoods as set are kept only where the scaling lost digits.
  std::unique_ptr<std::vector<double>> given;
  if (ScalingLostDigits(values, static_cast<size_t>(count), *stored))
    given.reset(new std::vector<double>(values, values + count));
  delete virtual_;
  virtual_ = stored.release();
  delete given_;
  given_ = given.release();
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
  int e = GetEvidence();
  // The likelihood as set: one the scaling took to 0 is still positive.
  const std::vector<double>* v = given_ != nullptr && virtual_ != nullptr && given_->size() == virtual_->size() ? given_ : virtual_;
  return v != nullptr && e >= 0 && e < static_cast<int>(v->size()) && (*v)[static_cast<size_t>(e)] == 0;
}

int VRK_beliefVector::SetVirtualEvidence(const std::vector<double>& likelihoods) {
  return StoreVirtualEvidence(likelihoods.data(), static_cast<int>(likelihoods.size()));
}

int VRK_beliefVector::SetVirtualEvidence(const VRK_doubleArray& likelihoods) {
  return StoreVirtualEvidence(likelihoods.Items(), likelihoods.GetSize());
}

int VRK_beliefVector::ClearVirtualEvidence() {
  if (!(EvidenceFlags() & kVirtual)) return -3;
  VRK_updateScope scope(GetNetwork(), true);
  NoteChange(true);
  bool ruledOut = LikelihoodsRuleOutImplied();
  delete virtual_;
  virtual_ = nullptr;
  delete given_;
  given_ = nullptr;
  RemoveFlags(kVirtual);
  // A value with real or propagated evidence keeps showing it; an implied
  // outcome the likelihoods ruled out shows again.
  if (!HasEvidence()) MarkInvalid();
  if (ruledOut && !IsPlateNode()) RecordEvidence(GetEvidence(), false);
  return 0;
}

void VRK_beliefVector::SaveEvidence(VRK_savedEvidence& saved) const {
  VRK_discVal::SaveEvidence(saved);
  if ((EvidenceFlags() & kVirtual) && virtual_ != nullptr) {
    saved.kind = VRK_savedEvidence::kVirtual;
    saved.virtualEvidence = *virtual_;
    if (given_ != nullptr) saved.givenLikelihoods = *given_;
  }
}

void VRK_beliefVector::SaveState(VRK_valueState& state) const {
  VRK_discVal::SaveState(state);
  if (!state.full || virtual_ == nullptr) return;
  state.hasLikelihoods = true;
  state.likelihoods = *virtual_;
  if (given_ != nullptr) state.givenLikelihoods = *given_;
}

void VRK_beliefVector::RestoreState(VRK_valueState& state) {
  if (state.full) {
    if (state.hasLikelihoods && virtual_ == nullptr) virtual_ = new std::vector<double>();
    if (state.hasLikelihoods) {
      virtual_->swap(state.likelihoods);
      if (ScalingLostDigits(state.givenLikelihoods, *virtual_)) {
        if (given_ == nullptr) given_ = new std::vector<double>();
        given_->swap(state.givenLikelihoods);
      } else {
        delete given_;
        given_ = nullptr;
      }
    } else {
      delete virtual_;
      virtual_ = nullptr;
      delete given_;
      given_ = nullptr;
    }
  }
  VRK_discVal::RestoreState(state);
}

void VRK_beliefVector::RemapVirtualEvidence(int kind, int position,
                                            const VRK_intArray* permutation) {
  if (virtual_ == nullptr) return;
  NoteChange(true);
  std::vector<double>& v = *virtual_;
  // The likelihoods as set follow the scaled ones entry for entry.
  if (given_ != nullptr && given_->size() != v.size()) {
    delete given_;
    given_ = nullptr;
  }
  if (kind == 1) {
    // A new outcome gets no support from the likelihoods given before it.
    if (position <= static_cast<int>(v.size())) {
      v.insert(v.begin() + position, 0.0);
      if (given_ != nullptr) given_->insert(given_->begin() + position, 0.0);
    }
    return;
  }
  if (kind == 2) {
    if (position < static_cast<int>(v.size())) v.erase(v.begin() + position);
    double sum = 0;
    for (double x : v) sum += x;
    // The rest, scaled to sum 1 again, are the likelihoods from here on, as
    // set: nothing apart from them is kept (entries below the smallest
    // normal double keep only the digits those scaled had).
    delete given_;
    given_ = nullptr;
    if (sum == 0) {
      delete virtual_;
      virtual_ = nullptr;
      RemoveFlags(kVirtual);
      return;
    }
    NormalizeLikelihoods(v, sum);
    return;
  }
  if (permutation != nullptr && permutation->GetSize() == static_cast<int>(v.size())) {
    VRK_permuteLeading(v, *permutation);
    if (given_ != nullptr) VRK_permuteLeading(*given_, *permutation);
  }
}
