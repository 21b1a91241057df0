/*
 * Holds the evidence and the belief table of a node with a finite list of outcomes, and keeps both
 * in step with the network and with edits of the outcome list. Findings set by index, number or
 * identifier meet in ApplyEvidence, while outcomes implied by other nodes enter through
 * SetPropagatedEvidence; both write through RecordEvidence. The evidence flags, not the index in
 * evidence_, say whether a finding stands. The definition's outcome edits arrive in the On...
 * methods at the end, which move the finding, the likelihoods and the last table dimension
 * together.
 */
#include "definitions/disc_val.h"

#include <cmath>
#include <string>
#include <utility>

#include "definitions/disc_def.h"
#include "definitions/saved_evidence.h"
#include "definitions/table_entries.h"
#include "definitions/value_state.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/undo_journal.h"
#include "network/update_scope.h"

VRK_discVal::VRK_discVal(const VRK_savedEvidence& saved) : VRK_nodeVal(saved) {
  RestoreEvidence(saved);
}

VRK_discVal::VRK_discVal(const VRK_discVal& other, VRK_network* network)
    : VRK_nodeVal(other, network),
      evidence_(other.evidence_),
      evidenceValue_(other.evidenceValue_),
      valueEvidence_(other.valueEvidence_),
      table_(other.table_) {}

// Null when the node has no definition or one that is not a VRK_discDef; callers test for it
// before they use intervals or means.
const VRK_discDef* VRK_discVal::GetDiscDef() const {
  return dynamic_cast<const VRK_discDef*>(GetNodeDefinition());
}

// A missing definition counts as -1 outcomes and so takes nothing. The saved index must exist in
// the present definition: with 3 outcomes, 0 to 2 pass.
bool VRK_discVal::TakesSavedFinding(const VRK_savedEvidence& saved) const {
  const VRK_nodeDef* def = GetNodeDefinition();
  int n = def != nullptr ? def->GetNumberOfOutcomes() : -1;
  return (saved.kind == VRK_savedEvidence::kOutcome || saved.kind == VRK_savedEvidence::kValue) && n > 1 &&
         saved.outcome >= 0 && saved.outcome < n;
}

// The number behind a finding is kept only where the definition has intervals; without them the
// finding lives on as a plain outcome.
bool VRK_discVal::TakesSavedNumber(const VRK_savedEvidence& saved) const {
  const VRK_discDef* disc = GetDiscDef();
  return saved.kind == VRK_savedEvidence::kValue && disc != nullptr && disc->HasIntervals();
}

// Lowers the saved evidence to what this value can take. A number saved with outcome 2 becomes
// plain outcome 2 if the intervals are gone, and nothing at all if only two outcomes are left.
void VRK_discVal::KeepSavedEvidence(VRK_savedEvidence& saved) const {
  if (!TakesSavedFinding(saved))
    saved.kind = VRK_savedEvidence::kNone;
  else if (!TakesSavedNumber(saved))
    saved.kind = VRK_savedEvidence::kOutcome;
}

// Writes the finding directly, without telling the network or deriving relevance, unlike
// ApplyEvidence. Evidence that does not fit is dropped silently and the value stays as
// constructed.
void VRK_discVal::RestoreEvidence(const VRK_savedEvidence& saved) {
  if (!TakesSavedFinding(saved)) return;
  // The value shows its evidence at once, as the value it replaces did: an
  // update writes no posterior for an observed node.
  ResetValueTable(table_);
  table_.GetItems().Items()[saved.outcome] = 1.0;
  InitFlags(EvidenceFlags() | kEvidence | kValid | (saved.controlled ? kControlled : 0));
  evidence_ = saved.outcome;
  if (TakesSavedNumber(saved)) {
    valueEvidence_ = true;
    evidenceValue_ = saved.value;
  }
}

void VRK_discVal::ClearIndexingParents() {
  NoteChange(true);
  // Read before the base call and put back last, so the virtual evidence flag outlasts the reset
  // of the table.
  int keep = EvidenceFlags() & kVirtual;
  VRK_nodeVal::ClearIndexingParents();
  ResetValueTable(table_);
  AddFlags(keep);
}

// ---- Evidence ---------------------------------------------------------------

int VRK_discVal::RecordEvidence(int index, bool fromValue, double value) {
  int n = GetNodeDefinition()->GetNumberOfOutcomes();
  if (index < 0 || index >= n) return -2;
  // The change is noted ahead of the first write, here and in the outcome edits below; a bad index
  // has already returned by then.
  NoteChange(true);
  // The table becomes one cell per outcome: nothing indexes it any more.
  IndexingParents().Flush();
  ResetValueTable(table_);
  evidence_ = index;
  // For a finding without a number evidenceValue_ keeps its old content, so valueEvidence_ must be
  // tested before it is read.
  valueEvidence_ = fromValue;
  if (fromValue) evidenceValue_ = value;
  // The belief is certainty: with three outcomes and index 1 the cells read 0, 1, 0. This relies
  // on the reset having cleared the others. Setting kEvidence or kPropagated is left to the
  // caller.
  table_.GetItems().Items()[index] = 1.0;
  MarkRecordedValid();
  return 0;
}

// The caller only has the code: the log says which outcome the other
// evidence implies.
int VRK_discVal::ReportConflict(int index) const {
  const VRK_nodeDef* def = GetNodeDefinition();
  const VRK_idArray* ids = def->GetOutcomeIds();
  auto name = [&](int i) -> std::string {
    const char* text = ids != nullptr && i >= 0 && i < ids->GetSize() ? (*ids)[i] : nullptr;
    // Outcomes known only by their intervals have blank identifiers, so the message falls back to
    // the index.
    return text != nullptr && *text != '\0' ? "'" + std::string(text) + "'" : std::to_string(i);
  };
  return GetNetwork()->GetLogger()->ErrorF(
      -26, "Outcome %s of node '%s' contradicts the evidence of other nodes, which implies its outcome %s",
      name(index).c_str(), def->GetNodeId() != nullptr ? def->GetNodeId() : "", name(evidence_).c_str());
}

// The common path of all user findings: clear the old finding, test against what other evidence
// implies, drop virtual evidence, record, then let the network derive the consequences. Once the
// undo scope is open, each return goes through undo.Finish, so that a non-zero status takes the
// whole change back.
int VRK_discVal::ApplyEvidence(int index, bool fromValue, double value, bool intervention) {
  // A bad index must not cost the evidence already there.
  if (index < 0 || index >= GetNodeDefinition()->GetNumberOfOutcomes()) {
    const VRK_nodeDef* def = GetNodeDefinition();
    return GetNetwork()->GetLogger()->ErrorF(-2, "Outcome %d is out of range for node '%s', which has %d outcomes",
                                             index, def->GetNodeId() != nullptr ? def->GetNodeId() : "",
                                             def->GetNumberOfOutcomes());
  }
  // The reasoning owed that cannot take this change in is done first,
  // outside the change: a refusal need not put it back.
  VRK_evidenceChange change(GetNetwork(), VRK_network::kOnEvidenceSet, GetHandle());
  // The outcome can be refused only once the old finding is gone and the
  // propagated findings are derived again: a refusal puts all of it back.
  VRK_undoScope undo(GetNetwork());
  const int control = kEvidence | kControlled;
  // Both bits must be set, and they must be read here, because ClearEvidence removes them. An
  // intervention that replaces another one does not count.
  const bool replacesControl = !intervention && (EvidenceFlags() & control) == control;
  if (EvidenceFlags() & kEvidence) ClearEvidence();
  VRK_network* net = GetNetwork();
  // A finding replaces an intervention only where the other evidence holds
  // without it, as a finding set afresh is refused where its node's table
  // and the other evidence contradict each other.
  if (replacesControl) {
    int lifted = net->RelevanceOnControlLifted(GetHandle());
    if (lifted != 0) return undo.Finish(lifted);
  }
  // Evidence that other evidence already implies may only be confirmed. An
  // intervention overrides it: the node no longer follows its causes.
  if (!intervention && (EvidenceFlags() & kPropagated) && evidence_ != index)
    return undo.Finish(ReportConflict(index));
  // A finding replaces virtual evidence, whereas an implied outcome leaves it in place.
  if (EvidenceFlags() & kVirtual) ClearVirtualEvidence();
  int status = RecordEvidence(index, fromValue, value);
  if (status != 0) return undo.Finish(status);
  // The outcome may have been implied until now, confirmed or overridden; from here on it is the
  // node's own finding.
  RemoveFlags(kPropagated);
  AddFlags(kEvidence | (intervention ? kControlled : 0));
  if (intervention) return undo.Finish(net->RelevanceOnIntervention(GetHandle()));
  status = net->RelevanceOnEvidenceSet(GetHandle());
  if (status == 0 && replacesControl) status = net->RelevanceOnControlReplaced(GetHandle());
  return undo.Finish(status);
}

int VRK_discVal::SetEvidence(int outcome) { return ApplyEvidence(outcome, false, 0.0, false); }

int VRK_discVal::SetControlledEvidence(int outcome) { return ApplyEvidence(outcome, false, 0.0, true); }

// With bounds 0, 10, 20 the number 12 gives outcome 1, and 12 itself is kept for GetContEvidence.
// A negative code from FindInterval is passed on unchanged.
int VRK_discVal::SetEvidence(double value) {
  const VRK_discDef* def = GetDiscDef();
  if (def == nullptr) return -51;
  int index = def->FindInterval(value);
  if (index < 0) return index;
  return ApplyEvidence(index, true, value, false);
}

// Tests only whether the number falls in an interval. SetEvidence can still refuse it if it
// contradicts other evidence.
int VRK_discVal::CheckContEvidence(double value) const {
  const VRK_discDef* def = GetDiscDef();
  if (def == nullptr) return -51;
  int index = def->FindInterval(value);
  return index < 0 ? index : 0;
}

int VRK_discVal::SetEvidence(const char* outcomeId) {
  const VRK_idArray* ids = GetNodeDefinition()->GetOutcomeIds();
  // An unknown identifier and a definition without identifiers both end as -30.
  int index = ids != nullptr ? ids->FindPosition(outcomeId) : -2;
  if (index < 0) return -30;
  return SetEvidence(index);
}

// Clearing leaves the old index in evidence_, so the flags decide. Virtual evidence alone gives
// -2.
int VRK_discVal::GetEvidence() const {
  return (EvidenceFlags() & (kEvidence | kPropagated)) ? evidence_ : -2;
}

int VRK_discVal::GetContEvidence(double& value) const {
  if (!(EvidenceFlags() & (kEvidence | kPropagated)) || !valueEvidence_) return -51;
  value = evidenceValue_;
  return 0;
}

const char* VRK_discVal::GetEvidenceId() const {
  int index = GetEvidence();
  if (index < 0) return nullptr;
  const VRK_idArray* ids = GetNodeDefinition()->GetOutcomeIds();
  return ids != nullptr ? ids->Subscript(index) : nullptr;
}

// Takes away the node's own finding, or else its virtual evidence. An outcome that is merely
// implied is not cleared here and gives -2 unless virtual evidence stands beside it.
int VRK_discVal::ClearEvidence() {
  if (EvidenceFlags() & kEvidence) {
    // The network hears of the lifting while the intervention flags are still set.
    if (EvidenceFlags() & kControlled) GetNetwork()->OnInterventionLifting();
    VRK_updateScope scope(GetNetwork(), true);
    VRK_evidenceChange change(GetNetwork(), VRK_network::kOnEvidenceCleared, GetHandle());
    // The flags go before the relevance call, so the network derives the implied findings with
    // this one already gone.
    RemoveFlags(kEvidence | kControlled);
    MarkInvalid();
    GetNetwork()->RelevanceOnEvidenceCleared(GetHandle());
    return 0;
  }
  if (EvidenceFlags() & kVirtual) {
    VRK_updateScope scope(GetNetwork(), true);
    VRK_evidenceChange change(GetNetwork(), 0, GetHandle());
    ClearVirtualEvidence();
    GetNetwork()->RelevanceOnVirtualEvidenceCleared();
    return 0;
  }
  return -2;
}

// Refused with -2 where the node already has a finding of its own or an implied one; an implied
// outcome must be cleared before another can be set.
int VRK_discVal::SetPropagatedEvidence(int outcome) {
  if (EvidenceFlags() & (kEvidence | kPropagated)) return -2;
  // Virtual evidence stays beside the outcome other evidence implies: should
  // it give that outcome no likelihood, the evidence together is impossible,
  // and the update and the probability of evidence say so.
  int status = RecordEvidence(outcome, false);
  if (status != 0) return status;
  AddFlags(kPropagated);
  // Likelihoods that give the outcome 0 leave the value no posterior.
  if (IsPlateNode() || LikelihoodsRuleOutImplied()) MarkInvalid();
  GetNetwork()->OnPropagatedEvidenceSet(GetHandle());
  return 0;
}

int VRK_discVal::ClearPropagatedEvidence() {
  if (!(EvidenceFlags() & kPropagated)) return -2;
  RemoveFlags(kPropagated);
  MarkInvalid();
  GetNetwork()->OnPropagatedEvidenceCleared(GetHandle());
  return 0;
}

// Without a finding of the node's own, `saved` is left untouched and the kind the caller put there
// stands.
void VRK_discVal::SaveEvidence(VRK_savedEvidence& saved) const {
  // Propagated evidence is not the user's: the new definition's relevance
  // pass derives it again where it still follows.
  if (!(EvidenceFlags() & kEvidence)) return;
  // The index is stored for a number too, since TakesSavedFinding checks it for both kinds.
  saved.outcome = evidence_;
  saved.controlled = (EvidenceFlags() & kControlled) != 0;
  if (valueEvidence_) {
    saved.kind = VRK_savedEvidence::kValue;
    saved.value = evidenceValue_;
  } else {
    saved.kind = VRK_savedEvidence::kOutcome;
  }
}

void VRK_discVal::SaveState(VRK_valueState& state) const {
  VRK_nodeVal::SaveState(state);
  if (!state.full) return;
  state.evidence = evidence_;
  state.number = evidenceValue_;
  state.fromNumber = valueEvidence_;
  state.table = table_;
}

void VRK_discVal::RestoreState(VRK_valueState& state) {
  if (state.full) {
    evidence_ = state.evidence;
    evidenceValue_ = state.number;
    valueEvidence_ = state.fromNumber;
    // Swapping leaves the replaced table in `state`, so a record is good for one restore.
    std::swap(table_, state.table);
  }
  VRK_nodeVal::RestoreState(state);
}

// ---- Means ------------------------------------------------------------------

int VRK_discVal::GetMean(double& mean) const {
  if (!IsValid()) return -4;
  const VRK_discDef* def = GetDiscDef();
  return def != nullptr ? def->GetMeanOf(table_, mean) : -51;
}

int VRK_discVal::GetStdDev(double& stdDev) const {
  if (!IsValid()) return -4;
  const VRK_discDef* def = GetDiscDef();
  return def != nullptr ? def->GetStdDevOf(table_, stdDev) : -51;
}

template <class Out>
int VRK_discVal::TemporalMeanStdDev(Out& means, Out& stdDevs) const {
  int status = CheckTemporalValueValid();
  if (status != 0) return status;
  const VRK_discDef* def = GetDiscDef();
  // Outcomes need a numeric meaning, from intervals or point values, before a mean exists.
  if (def == nullptr || (!def->HasIntervals() && !def->HasPointValues())) return -3;
  if (table_.GetNumberOfDimensions() < 2) return -2;
  int rows = table_.GetSizeOfDimension(0), n = table_.GetSizeOfDimension(1);
  means.resize(rows);
  stdDevs.resize(rows);
  VRK_matrix row;
  row.AddDimension(n);
  for (int r = 0; r < rows; r++) {
    // Dimension 0 is the row and dimension 1 the outcome: with 3 outcomes, outcome 1 of row 2 is
    // cell 7. One scratch row serves all rows because each pass overwrites all its cells.
    for (int j = 0; j < n; j++) row.GetItems().Items()[j] = table_.GetItems().Items()[r * n + j];
    double mean = 0, stdDev = 0;
    status = def->GetMeanOf(row, mean);
    if (status == 0) status = def->GetStdDevOf(row, stdDev);
    // A failing row ends the loop with the outputs already resized and the earlier rows filled in.
    if (status != 0) return status;
    means[r] = mean;
    stdDevs[r] = stdDev;
  }
  return 0;
}

namespace {

// Lets a VRK_doubleArray stand where the template resizes a vector.
struct ArrayOut {
  VRK_doubleArray& a;
  void resize(int n) {
    int old = a.GetSize();
    a.SetSize(n);
    // Matches what a vector's resize does: growing from 2 to 5 zeroes cells 2 to 4, and shrinking
    // zeroes nothing.
    for (int i = old; i < n; i++) a[i] = 0.0;
  }
  double& operator[](int i) { return a[i]; }
};

}  // namespace

int VRK_discVal::GetTemporalMeanStdDev(VRK_doubleArray& means, VRK_doubleArray& stdDevs) const {
  ArrayOut m{means}, s{stdDevs};
  return TemporalMeanStdDev(m, s);
}

int VRK_discVal::GetTemporalMeanStdDev(std::vector<double>& means,
                                       std::vector<double>& stdDevs) const {
  return TemporalMeanStdDev(means, stdDevs);
}

// Checks the three lists without changing anything. Numbers need intervals, each outcome index
// must exist, and each virtual entry needs exactly one likelihood per outcome. Slices are only
// tested for being negative.
int VRK_discVal::CheckTemporalEvidenceLists(const VRK_sliceOutcomeList& outcomes,
                                            const VRK_sliceValueList& values,
                                            const VRK_sliceVirtualList& virtuals) const {
  if (!IsPlateNode()) return -51;
  const VRK_discDef* def = GetDiscDef();
  if (!values.empty() && (def == nullptr || !def->HasIntervals())) return -51;
  if (outcomes.empty() && values.empty() && virtuals.empty()) return -3;
  int n = GetNodeDefinition()->GetNumberOfOutcomes();
  for (const auto& e : outcomes)
    if (e.first < 0 || e.second < 0 || e.second >= n) return -2;
  for (const auto& e : values)
    if (e.first < 0) return -2;
  for (const auto& e : virtuals)
    if (e.first < 0 || static_cast<int>(e.second.size()) != n) return -2;
  return 0;
}

// ---- Following the node's own outcome edits -----------------------------------

void VRK_discVal::OnOutcomeInserted(int position) {
  NoteChange(true);
  bool evidence = (EvidenceFlags() & (kEvidence | kPropagated)) != 0;
  // The definition must already have its new count: a finding on outcome 2 of 3 moves to 3 when
  // one is inserted at 1, and RecordEvidence accepts that only with 4 outcomes.
  if (evidence && evidence_ >= position) evidence_++;
  RemapVirtualEvidence(1, position, nullptr);
  int dims = table_.GetNumberOfDimensions();
  if (evidence) {
    bool valid = IsValid();
    RecordEvidence(evidence_, valueEvidence_, evidenceValue_);
    // RecordEvidence marks the value valid; one that was stale before the edit has to stay so.
    if (!valid) MarkInvalid();
  } else if (dims > 0) {
    // The new outcome has probability 0 wherever it was inserted.
    VRK_insertTableEntry(table_, dims - 1, position);
  }
}

void VRK_discVal::OnOutcomeRemoved(int position) {
  NoteChange(true);
  // Comes before the flags are read, since losing an outcome can take the virtual evidence away.
  RemapVirtualEvidence(2, position, nullptr);
  int flags = EvidenceFlags();
  if (flags & (kEvidence | kPropagated)) {
    if (evidence_ == position) {
      if (flags & kEvidence) {
        ClearEvidence();
      } else {
        ClearPropagatedEvidence();
      }
      // The finding went with its outcome, but the table still has the old shape.
      ResetValueTable(table_);
      return;
    }
    if (evidence_ > position) evidence_--;
    bool valid = IsValid();
    RecordEvidence(evidence_, valueEvidence_, evidenceValue_);
    if (!valid) MarkInvalid();
    return;
  }
  int dims = table_.GetNumberOfDimensions();
  if (dims == 0) return;
  int last = dims - 1;
  // The last dimension runs over the outcomes. When its entry cannot be removed, the table starts
  // afresh and waits for an update.
  if (table_.GetSizeOfDimension(last) < 2 || VRK_removeTableEntry(table_, last, position) != 0) {
    ResetValueTable(table_);
    MarkInvalid();
  }
}

// False sends the edits down the one-by-one path. With from = {2, -1, 0}, a plain finding on old
// outcome 2 can follow, while one on old outcome 1 has lost its outcome and cannot.
bool VRK_discVal::FollowsRemapAtOnce(const VRK_intArray& from) const {
  const int flags = EvidenceFlags();
  if ((flags & (kVirtual | kControlled | kPropagated)) != 0) return false;
  if ((flags & kEvidence) == 0) return true;
  if (valueEvidence_) return false;
  for (int k = 0; k < from.GetSize(); k++)
    if (from[k] == evidence_) return true;
  return false;
}

// Computes the new table without touching the value; outcomes with no predecessor get 0. With from
// = {1, -1, 0}, beliefs 0.3, 0.7 become 0.7, 0, 0.3. For an observed node `table` is not written,
// as OnOutcomesRemapped rebuilds it from the finding.
void VRK_discVal::RemappedTable(const VRK_intArray& from, VRK_matrix& table) const {
  const int dims = table_.GetNumberOfDimensions();
  if ((EvidenceFlags() & kEvidence) == 0 && dims > 0) table_.RemappedDimensionEntries(dims - 1, from, 0.0, table);
}

// Expects `table` from RemappedTable, and a value for which FollowsRemapAtOnce answered true:
// hence a finding here never carries a number and its outcome is still in `from`.
void VRK_discVal::OnOutcomesRemapped(const VRK_intArray& from, VRK_matrix& table) {
  NoteChange(true);
  if (EvidenceFlags() & kEvidence) {
    for (int k = 0; k < from.GetSize(); k++)
      if (from[k] == evidence_) {
        evidence_ = k;
        break;
      }
    bool valid = IsValid();
    RecordEvidence(evidence_, false);
    if (!valid) MarkInvalid();
    return;
  }
  int dims = table_.GetNumberOfDimensions();
  if (dims == 0) return;
  // Another dimension count means no remapped table was produced, so the beliefs are dropped
  // instead.
  if (table.GetNumberOfDimensions() == dims) {
    table_.Swap(table);
  } else {
    ResetValueTable(table_);
    MarkInvalid();
  }
}

void VRK_discVal::OnOutcomesReordered(const VRK_intArray& permutation) {
  NoteChange(true);
  RemapVirtualEvidence(3, 0, &permutation);
  if ((EvidenceFlags() & (kEvidence | kPropagated)) && evidence_ >= 0) {
    for (int i = 0; i < permutation.GetSize(); i++)
      if (permutation[i] == evidence_) {
        evidence_ = i;
        // Without the break the loop would go on with the new index: for {2, 0, 1} and finding 0
        // it sets 1 at i = 1, then would match permutation[2] and end at 2.
        break;
      }
  }
  int dims = table_.GetNumberOfDimensions();
  // An observed node needs no fresh RecordEvidence here: its 1.0 moves with its outcome, and the
  // validity stays as it was.
  if (dims > 0 && table_.ReorderDimensionEntries(dims - 1, permutation) != 0) {
    ResetValueTable(table_);
    MarkInvalid();
  }
}
