// Per-slice evidence of plate nodes: slice 0 is the node's own evidence, held
// by its value; every later slice lives in the network's dynamic-network part.
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

// Without a dynamic part the answer is false, even when the node has evidence of its own.
bool VRK_nodeVal::HasTemporalEvidence() const {
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  if (dbn == nullptr) return false;
  if (EvidenceFlags() & (kEvidence | kPropagated | kVirtual)) return true;
  return dbn->HasTemporalEvidence(GetHandle());
}

// A negative result means no outcome. For later slices it is -2 when the network has no dynamic
// part, as in the other getters below; slice 0 never needs that part.
int VRK_nodeVal::GetTemporalEvidence(int slice) const {
  if (slice == 0) return GetEvidence();
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  return dbn != nullptr ? dbn->GetTemporalEvidence(GetHandle(), slice) : -2;
}

int VRK_nodeVal::GetTemporalEvidence(int slice, double& value) const {
  if (slice == 0) return GetContEvidence(value);
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  return dbn != nullptr ? dbn->GetTemporalContEvidence(GetHandle(), slice, value) : -2;
}

int VRK_nodeVal::GetTemporalEvidence(int slice, std::vector<double>& likelihoods) const {
  if (slice == 0) return GetVirtualEvidence(likelihoods);
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  return dbn != nullptr ? dbn->GetTemporalVirtualEvidence(GetHandle(), slice, likelihoods) : -2;
}

// Fills the pair of likelihoods as set and as scaled, where the vector overload above gives a
// single list.
int VRK_nodeVal::GetTemporalLikelihoods(int slice, VRK_likelihoodPair& out) const {
  if (slice == 0) return GetLikelihoods(out);
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  return dbn != nullptr ? dbn->GetTemporalLikelihoods(GetHandle(), slice, out) : -2;
}

// Tells by the outcome alone: outcome 0 counts as evidence, and the negative statuses do not.
bool VRK_nodeVal::IsTemporalEvidence(int slice) const { return GetTemporalEvidence(slice) >= 0; }

bool VRK_nodeVal::IsTemporalContEvidence(int slice) const {
  // Only receives the result; the status decides, so it needs no initial value.
  double value;
  return GetTemporalEvidence(slice, value) == 0;
}

bool VRK_nodeVal::IsTemporalVirtualEvidence(int slice) const {
  // The value's own flag settles slice 0 without the dynamic part. Otherwise the question goes
  // there, whatever the slice.
  if (slice == 0 && (EvidenceFlags() & kVirtual)) return true;
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  return dbn != nullptr && dbn->IsTemporalVirtualEvidence(GetHandle(), slice);
}

namespace {

// Slice 0 is the value's own evidence; a later slice goes to the dynamic
// part inside an update scope, and the values it changes are stale as they
// are for slice 0. Either way a change leaves the value stale.
template <class Own, class Later>
int SetSliceEvidence(VRK_nodeVal& value, int slice, Own own, Later later) {
  // Exactly one of the two callables runs, and its status is the result. Relevance and validity
  // are touched only on status 0, so a refused change does not mark the value stale.
  int status;
  if (slice == 0) {
    status = own();
  } else {
    VRK_dbnImpl* dbn = value.GetNetwork()->FindDbnImpl();
    // Returns before the scope is opened, with nothing changed and nothing logged here.
    if (dbn == nullptr) return -2;
    // The scope covers both the change and the relevance update that depends on it.
    VRK_updateScope scope(value.GetNetwork(), true);
    status = later(*dbn);
    if (status == 0) value.GetNetwork()->RelevanceOnTemporalEvidence(value.GetHandle());
  }
  if (status == 0) value.MarkInvalid();
  return status;
}

}  // namespace

// The action is worded to fit before the slice: "set the evidence of" with slice 3 gives "Cannot
// set the evidence of slice 3 of node ...". Callers return the result directly as their own
// status. A node without an identifier is shown with an empty one.
int VRK_nodeVal::RefuseNotPlate(const char* action, int slice) const {
  const VRK_node* node = GetNetwork()->GetNode(GetHandle());
  const char* id = node != nullptr ? node->GetId() : nullptr;
  return GetNetwork()->GetLogger()->ErrorF(
      -51, "Cannot %s slice %d of node '%s': it is %s node, and only plate nodes have evidence per slice", action,
      slice, id != nullptr ? id : "",
      VRK_dbnImpl::TemporalTypeWithArticle(GetNetwork()->GetTemporalType(GetHandle())));
}

// The plate check comes first and holds for slice 0 too, so a node that is not a plate node has to
// take its evidence through SetEvidence. The other setters follow the same pattern and differ only
// in the kind of evidence they pass on.
int VRK_nodeVal::SetTemporalEvidence(int slice, int outcome) {
  if (!IsPlateNode()) return RefuseNotPlate("set the evidence of", slice);
  return SetSliceEvidence(
      *this, slice, [&] { return SetEvidence(outcome); },
      [&](VRK_dbnImpl& dbn) { return dbn.SetTemporalEvidence(GetHandle(), slice, outcome); });
}

// A double selects this overload and an int the outcome one, so a whole-number value must be
// passed as a double or it is taken for an outcome index.
int VRK_nodeVal::SetTemporalEvidence(int slice, double value) {
  if (!IsPlateNode()) return RefuseNotPlate("set the evidence of", slice);
  return SetSliceEvidence(
      *this, slice, [&] { return SetEvidence(value); },
      [&](VRK_dbnImpl& dbn) { return dbn.SetTemporalContEvidence(GetHandle(), slice, value); });
}

int VRK_nodeVal::SetTemporalEvidence(int slice, const std::vector<double>& likelihoods) {
  if (!IsPlateNode()) return RefuseNotPlate("set the evidence of", slice);
  return SetSliceEvidence(
      *this, slice, [&] { return SetVirtualEvidence(likelihoods); },
      [&](VRK_dbnImpl& dbn) {
        return dbn.SetTemporalVirtualEvidence(GetHandle(), slice, likelihoods);
      });
}

// Takes the pair that GetTemporalLikelihoods gives out, so both forms of the likelihoods are
// passed on together.
int VRK_nodeVal::SetTemporalLikelihoods(int slice, const VRK_likelihoodPair& likelihoods) {
  if (!IsPlateNode()) return RefuseNotPlate("set the evidence of", slice);
  return SetSliceEvidence(
      *this, slice, [&] { return SetLikelihoods(likelihoods); },
      [&](VRK_dbnImpl& dbn) { return dbn.SetTemporalLikelihoods(GetHandle(), slice, likelihoods); });
}

int VRK_nodeVal::ClearTemporalEvidence(int slice) {
  if (!IsPlateNode()) return RefuseNotPlate("clear the evidence of", slice);
  // The status of ClearEvidence is returned as it is; the error and the relevance update below
  // concern later slices only.
  if (slice == 0) return ClearEvidence();
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  // Checked before the scope is opened, so asking to clear an empty slice changes nothing and
  // leaves the value valid.
  if (dbn == nullptr || !dbn->IsTemporalEvidence(GetHandle(), slice)) {
    const VRK_node* node = GetNetwork()->GetNode(GetHandle());
    const char* id = node != nullptr ? node->GetId() : nullptr;
    return GetNetwork()->GetLogger()->ErrorF(-4, "Node '%s' has no evidence in slice %d to clear",
                                             id != nullptr ? id : "", slice);
  }
  VRK_updateScope scope(GetNetwork(), true);
  dbn->ClearTemporalEvidence(GetHandle(), slice);
  // Must follow the removal, so that relevance is worked out from the evidence that remains.
  GetNetwork()->RelevanceOnTemporalEvidence(GetHandle());
  MarkInvalid();
  return 0;
}

int VRK_nodeVal::ClearAllTemporalEvidence() {
  // Answers with the bare status, where the setters for single slices also log a message.
  if (!IsPlateNode()) return -51;
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  // Found out before anything is cleared, because it decides both whether there is work to do and
  // whether relevance must be updated afterwards.
  bool later = dbn != nullptr && dbn->HasTemporalEvidence(GetHandle());
  if (!(EvidenceFlags() & (kEvidence | kPropagated)) && !later) return -4;
  VRK_updateScope scope(GetNetwork(), true);
  ClearEvidence();
  // This being true implies that the dynamic part exists, so the pointer needs no second check.
  if (later) {
    dbn->ClearNodeTemporalEvidence(GetHandle());
    GetNetwork()->RelevanceOnTemporalEvidence(GetHandle());
  }
  return 0;
}

// Validity belongs to the value as a whole and not to a slice: a change made in one slice through
// the setters above makes this answer -4 for the node.
int VRK_nodeVal::CheckTemporalValueValid() const {
  if (!IsPlateNode()) return -51;
  return IsValid() ? 0 : -4;
}

int VRK_nodeVal::SetTemporalEvidenceLists(const VRK_sliceOutcomeList& outcomes,
                                          const VRK_sliceValueList& values,
                                          const VRK_sliceVirtualList& virtuals) {
  if (!IsPlateNode()) return -51;
  // All three lists are checked before the old evidence is cleared, so refused lists leave the
  // node as it was. The statuses of the setters below are not looked at; this check is what they
  // rely on.
  int status = CheckTemporalEvidenceLists(outcomes, values, virtuals);
  if (status != 0) return status;
  ClearAllTemporalEvidence();
  // The type of the second member picks the overload: an outcome index, a value or a vector of
  // likelihoods.
  for (const auto& e : outcomes) SetTemporalEvidence(e.first, e.second);
  for (const auto& e : values) SetTemporalEvidence(e.first, e.second);
  for (const auto& e : virtuals) SetTemporalEvidence(e.first, e.second);
  return 0;
}

// Appends to the lists without emptying them, in order of slice. A slice lands in at most one
// list, and a slice without evidence in none.
int VRK_nodeVal::GetTemporalEvidenceLists(VRK_sliceOutcomeList& outcomes,
                                          VRK_sliceValueList& values,
                                          VRK_sliceVirtualList& virtuals) const {
  if (!IsPlateNode()) return -51;
  int slices = GetNetwork()->GetNumberOfSlices();
  for (int s = 0; s < slices; s++) {
    double x;
    std::vector<double> likelihoods;
    // The order of the questions sorts the kinds: a value first, then likelihoods, and an outcome
    // only when neither applies.
    if (GetTemporalEvidence(s, x) == 0) {
      values.push_back({s, x});
    } else if (IsTemporalVirtualEvidence(s) && GetTemporalEvidence(s, likelihoods) == 0) {
      virtuals.push_back({s, likelihoods});
    } else {
      int outcome = GetTemporalEvidence(s);
      if (outcome >= 0) outcomes.push_back({s, outcome});
    }
  }
  return 0;
}
