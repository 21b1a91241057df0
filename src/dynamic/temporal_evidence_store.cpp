// Evidence of plate nodes in the slices after the first (slice 0 is the
// node value's own evidence): one entry per (node, slice).
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "dynamic/slice_check.h"
#include "foundation/id_array.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"

namespace {

bool HasIntervals(const VRK_nodeDef* def) {
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(def);
  return disc != nullptr && disc->HasIntervals();
}

}  // namespace

int VRK_dbnImpl::GetTemporalEvidenceKind(int handle, int slice) const {
  auto it = evidence_.find({handle, slice});
  return it != evidence_.end() ? it->second.kind : 0;
}

int VRK_dbnImpl::GetTemporalEvidence(int handle, int slice) const {
  auto it = evidence_.find({handle, slice});
  if (it == evidence_.end() || it->second.kind != VRK_temporalEvidence::kOutcome) return -2;
  return it->second.outcome;
}

int VRK_dbnImpl::GetTemporalContEvidence(int handle, int slice, double& value) const {
  auto it = evidence_.find({handle, slice});
  if (it == evidence_.end() || it->second.kind != VRK_temporalEvidence::kNumber) return -2;
  value = it->second.number;
  return 0;
}

int VRK_dbnImpl::GetTemporalVirtualEvidence(int handle, int slice, std::vector<double>& out) const {
  auto it = evidence_.find({handle, slice});
  if (it == evidence_.end() || it->second.kind != VRK_temporalEvidence::kLikelihoods) return -2;
  out = it->second.likelihoods.Scaled();
  return 0;
}

int VRK_dbnImpl::GetTemporalLikelihoods(int handle, int slice, VRK_likelihoodPair& out) const {
  auto it = evidence_.find({handle, slice});
  if (it == evidence_.end() || it->second.kind != VRK_temporalEvidence::kLikelihoods) return -2;
  out = it->second.likelihoods;
  return 0;
}

bool VRK_dbnImpl::HasTemporalEvidence(int handle) const {
  auto it = evidence_.lower_bound({handle, INT_MIN});
  return it != evidence_.end() && it->first.first == handle;
}

int VRK_dbnImpl::SetTemporalEvidence(int handle, int slice, int outcome) {
  if (IsEquationNode(handle)) return -51;
  if (int refused = CheckSliceFinding(handle, slice, outcome, nullptr)) return refused;
  laterEvidenceVersion_++;
  VRK_temporalEvidence& e = evidence_[{handle, slice}];
  e = VRK_temporalEvidence();
  e.kind = VRK_temporalEvidence::kOutcome;
  e.outcome = outcome;
  return 0;
}

int VRK_dbnImpl::SetTemporalContEvidence(int handle, int slice, double value) {
  const VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr) return -51;
  if (!IsEquationNode(handle) && !HasIntervals(node->GetDefinition()))
    return owner_->GetLogger()->ErrorF(-51,
                                       "Node %s takes no number as evidence: it is neither an equation node nor a "
                                       "node with intervals",
                                       NodeText(handle).c_str());
  // Tested as the node's own evidence would be: a number outside the
  // intervals, or not a number, would reach the unrolled network unchecked.
  int checked = node->GetValue()->CheckContEvidence(value);
  if (checked != 0) return checked;
  int outcome = -1;
  if (!IsEquationNode(handle)) {
    outcome = static_cast<const VRK_discDef*>(node->GetDefinition())->FindInterval(value);
    if (int refused = CheckSliceFinding(handle, slice, outcome, &value)) return refused;
  }
  laterEvidenceVersion_++;
  VRK_temporalEvidence& e = evidence_[{handle, slice}];
  e = VRK_temporalEvidence();
  e.kind = VRK_temporalEvidence::kNumber;
  e.number = value;
  e.outcome = outcome;
  return 0;
}

int VRK_dbnImpl::SetTemporalVirtualEvidence(int handle, int slice, const std::vector<double>& likelihoods) {
  if (IsEquationNode(handle)) return -51;
  const VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr) return -51;
  int checked = node->GetValue()->CheckVirtualEvidence(likelihoods.data(), static_cast<int>(likelihoods.size()));
  if (checked != 0) return checked;
  laterEvidenceVersion_++;
  VRK_temporalEvidence& e = evidence_[{handle, slice}];
  e = VRK_temporalEvidence();
  e.kind = VRK_temporalEvidence::kLikelihoods;
  e.likelihoods.Set(likelihoods.data(), likelihoods.size());
  return 0;
}

int VRK_dbnImpl::SetTemporalLikelihoods(int handle, int slice, const VRK_likelihoodPair& likelihoods) {
  if (!likelihoods.IsSet()) return -3;
  int checked = SetTemporalVirtualEvidence(handle, slice, likelihoods.Given());
  if (checked == 0) evidence_[{handle, slice}].likelihoods = likelihoods;
  return checked;
}

int VRK_dbnImpl::ClearTemporalEvidence(int handle, int slice) {
  if (evidence_.erase({handle, slice}) == 0) return -2;
  laterEvidenceVersion_++;
  return 0;
}

void VRK_dbnImpl::ClearNodeTemporalEvidence(int handle) {
  evidence_.erase(evidence_.lower_bound({handle, INT_MIN}), evidence_.lower_bound({handle + 1, INT_MIN}));
  laterEvidenceVersion_++;
}

// ---- Following the node's edits ---------------------------------------------

void VRK_dbnImpl::EditNodeEvidence(int handle, const std::function<bool(VRK_temporalEvidence&)>& edit) {
  auto it = evidence_.lower_bound({handle, INT_MIN});
  if (it == evidence_.end() || it->first.first != handle) return;
  laterEvidenceVersion_++;
  bool dropped = false;
  while (it != evidence_.end() && it->first.first == handle) {
    if (edit(it->second)) {
      ++it;
    } else {
      it = evidence_.erase(it);
      dropped = true;
    }
  }
  if (dropped) owner_->RelevanceOnTemporalEvidence(handle);
}

// ---- Findings checked across the slices -----------------------------------

bool VRK_dbnImpl::ChecksSliceFindings() const {
  return owner_->IsRelevanceOn() && owner_->IsPropagationOn() &&
         (owner_->GetRelevanceOptions() & VRK_network::kOnEvidenceSet) != 0;
}

namespace {

// Whether a table of the network holds an entry of 0: the propagation rules
// refuse nothing without one.
bool AnyZeroEntry(const VRK_network& net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_matrix* table = net.GetNode(h)->GetDefinition()->GetExpandedDefinition();
    if (table == nullptr) continue;
    const double* items = table->GetItems().Items();
    for (int i = 0; i < table->GetSize(); i++)
      if (items[i] == 0.0) return true;
  }
  return false;
}

}  // namespace

int VRK_dbnImpl::CheckSliceFinding(int handle, int slice, int outcome, const double* number) {
  // A node outside the plate has one copy, of the owner's handle: its
  // finding (slice 0) is tested against the findings of every slice as a
  // plate node's is.
  const bool plate = IsPlate(handle);
  if (!ChecksSliceFindings() || IsEquationNode(handle) || slice < 0 || slice >= sliceCount_ || (!plate && slice != 0))
    return 0;
  // A scan of the tables, own and temporal, spares the unrolling where no
  // finding can be refused (a learner setting records, say). Its answer
  // holds while the model is unchanged: an edit of a temporal table moves
  // the owner's stamp too, and the definition network's own stamp is kept
  // beside it for the edits that reach that network alone.
  const std::pair<unsigned long long, unsigned long long> stamps(owner_->GetModelStamp(), defNet_->GetModelStamp());
  if (!zeroScanKnown_ || zeroScanStamps_ != stamps) {
    zeroScanAny_ = AnyZeroEntry(*owner_) || AnyZeroEntry(*defNet_);
    zeroScanStamps_ = stamps;
    zeroScanKnown_ = true;
  }
  if (!zeroScanAny_) return 0;
  std::string reason;
  // An outcome the other findings imply, and the findings that do.
  int implied = -1;
  std::string cause;
  {
    // The unrolled network's own words stay out of the caller's log: only
    // a refusal is said, below, in the dynamic network's terms.
    VRK_logger sink;
    VRK_redirectKeeper keep(*owner_->GetLogger());
    owner_->GetLogger()->Redirect(&sink);
    VRK_logCapture::Muted muted;
    if (sliceCheck_ == nullptr || !sliceCheck_->Fits(*owner_, laterEvidenceVersion_, handle, slice, sliceCount_)) {
      sliceCheck_.reset();
      std::unique_ptr<VRK_network> unrolled(new VRK_network());
      std::vector<int> map;
      // What does not unroll is the update's to refuse.
      if (Unroll(*unrolled, map) != 0) return 0;
      unrolled->GetLogger()->Redirect(nullptr);
      sliceCheck_.reset(
          new VRK_sliceCheck(std::move(unrolled), std::move(map), *owner_, laterEvidenceVersion_, sliceCount_));
    }
    VRK_network& unrolled = sliceCheck_->Unrolled();
    const std::vector<int>& map = sliceCheck_->Map();
    const int n = static_cast<int>(map.size()) / sliceCount_;
    int index = -1;
    for (int i = 0; i < n && index < 0; i++)
      if (map[static_cast<size_t>(i)] == handle) index = i;
    if (plate && index < 0) return 0;
    const int copyHandle = plate ? map[static_cast<size_t>(slice) * n + index] : handle;
    if (unrolled.GetNode(copyHandle) == nullptr) return 0;
    VRK_nodeVal* copy = unrolled.GetNode(copyHandle)->GetValue();
    // The copy holds the finding this one replaces, or for slice 0 perhaps
    // the finding itself: set afresh, it is tested against everything else.
    if (copy->EvidenceFlags() & VRK_nodeVal::kEvidence) copy->ClearEvidence();
    unrolled.GetLogger()->Flush();
    const int status = number != nullptr ? copy->SetEvidence(*number) : copy->SetEvidence(outcome);
    if (status == 0) {
      // A later slice's finding is stored next, one change of the list.
      sliceCheck_->Accepted(*owner_, slice, slice > 0 ? laterEvidenceVersion_ + 1 : laterEvidenceVersion_);
      return 0;
    }
    // The copy lost the finding it held: it is made afresh next time.
    if (status != -26) {
      sliceCheck_.reset();
      return 0;
    }
    reason = NameSliceCopies(unrolled, map, unrolled.GetLogger()->GetLastErrorMessage());
    // The copy's own words for an outcome the other findings imply say
    // again what the refusal says and blame "other nodes": the refusal
    // names the findings that imply it instead, the node's own in another
    // slice among them.
    if (copy->HasPropagatedEvidence() && copy->GetEvidence() >= 0 && copy->GetEvidence() != outcome) {
      implied = copy->GetEvidence();
      cause = NameImplyingFindings(unrolled, map, handle, plate ? slice : -1, copyHandle, outcome);
    }
    sliceCheck_.reset();
  }
  const VRK_nodeDef* def = owner_->GetNode(handle)->GetDefinition();
  const VRK_idArray* ids = def->GetOutcomeIds();
  auto outcomeText = [&](int k) {
    const char* id = ids != nullptr && k >= 0 && k < ids->GetSize() ? (*ids)[k] : nullptr;
    return id != nullptr && *id != '\0' ? "outcome '" + std::string(id) + "'" : "outcome " + std::to_string(k);
  };
  std::string numberText;
  if (number != nullptr) VRK_appendShortest(numberText, *number);
  const std::string what = number != nullptr ? "The number " + numberText : "O" + outcomeText(outcome).substr(1);
  if (implied >= 0) {
    reason = (cause.empty() ? std::string("the other findings imply") : cause) + " its " + outcomeText(implied);
    if (plate) reason += " in slice " + std::to_string(slice);
  }
  if (!plate)
    return owner_->GetLogger()->ErrorF(-26,
                                       "%s of %s contradicts the evidence of the dynamic network, set in its slices: "
                                       "%s",
                                       what.c_str(), NodeText(handle).c_str(), reason.c_str());
  return owner_->GetLogger()->ErrorF(-26,
                                     "%s of %s in slice %d contradicts the evidence of the dynamic network, set in "
                                     "this or other slices: %s",
                                     what.c_str(), NodeText(handle).c_str(), slice, reason.c_str());
}
