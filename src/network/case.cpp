/*
 * Keeps findings and target nodes for a network outside the network and moves them both ways:
 * StoreFromNetwork replaces the case by what the network holds, ApplyToNetwork replaces the
 * network's evidence and targets by the case. Evidence is one list per node handle, its entries
 * sorted by slice with a single entry for a slice. Setters check the handle and what the node
 * accepts before they write, so a refused call leaves the case as it was. The handlers at the end
 * follow structural edits of the network, so that stored states, likelihoods and slices keep
 * fitting the nodes.
 */
#include "network/case.h"

#include <algorithm>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/permute_entries.h"
#include "foundation/int_array.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

VRK_caseEvidence StateEntry(int state) {
  VRK_caseEvidence e;
  e.kind = VRK_caseEvidence::kState;
  e.state = state;
  return e;
}

VRK_caseEvidence ValueEntry(double value) {
  VRK_caseEvidence e;
  e.kind = VRK_caseEvidence::kValue;
  e.value = value;
  return e;
}

VRK_caseEvidence VirtualEntry(const std::vector<double>& likelihoods) {
  VRK_caseEvidence e;
  e.kind = VRK_caseEvidence::kVirtual;
  e.likelihoods = likelihoods;
  return e;
}

// Gives an existing entry another kind and payload; the slice stays.
void Overwrite(VRK_caseEvidence& entry, const VRK_caseEvidence& with) {
  int slice = entry.slice;
  // Only the payload of the new kind is copied; that of the old kind stays behind. An entry with
  // state 2 overwritten by the value 3.5 still has 2 in its state field, so readers must look at
  // the kind first.
  entry.kind = with.kind;
  switch (with.kind) {
    case VRK_caseEvidence::kState: entry.state = with.state; break;
    case VRK_caseEvidence::kValue: entry.value = with.value; break;
    default: entry.likelihoods = with.likelihoods; break;
  }
  entry.slice = slice;
}

}  // namespace

// The contents come from the other case, but network and library from the caller. Node handles are
// copied as they are, so they must mean the same nodes in the given network.
VRK_case::VRK_case(const VRK_case& other, VRK_network* network, VRK_caseLibrary* library)
    : network_(network),
      library_(library),
      name_(other.name_),
      description_(other.description_),
      category_(other.category_),
      created_(other.created_),
      modified_(other.modified_),
      targets_(other.targets_),
      evidence_(other.evidence_) {}

// An empty name gives -30, one held by another case of the library -32. A case may be given its
// own name again, and without a library no duplicate is looked for.
int VRK_case::SetName(const std::string& name) {
  if (name.empty()) return -30;
  if (library_ != nullptr) {
    const VRK_case* holder = library_->FindCaseByName(name);
    if (holder != nullptr && holder != this) return -32;
  }
  name_ = name;
  return 0;
}

// ---- What a node accepts ------------------------------------------------------

bool VRK_case::IsValidNode(int node) const { return network_->IsValidHandle(node); }

// Needs a valid handle, since the node is used without a null check; callers test IsValidNode
// first.
bool VRK_case::IsPlate(int node) const {
  return network_->GetNode(node)->GetTemporalType() == VRK_node::kPlate;
}

int VRK_case::Outcomes(int node) const {
  return network_->GetNode(node)->GetDefinition()->GetNumberOfOutcomes();
}

// States count from 0: with 3 outcomes, 0 to 2 are accepted and 3 gives -2.
int VRK_case::AcceptsState(int node, int state) const {
  return state >= 0 && state < Outcomes(node) ? 0 : -2;
}

// An equation node takes any number. Any other node must have a discrete definition with at least
// two outcomes, intervals to place the number in, and an outcome set that is not fixed; otherwise
// the answer is -51.
int VRK_case::AcceptsValue(int node) const {
  const VRK_nodeDef* def = network_->GetNode(node)->GetDefinition();
  if (def->GetType() == VRK_nodeDef::kEquation) return 0;
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(def);
  // Nodes with a fixed outcome set (CAST, DeMorgan) have no intervals in a
  // file, so a case could not keep numeric evidence for them.
  return def->GetNumberOfOutcomes() >= 2 && disc != nullptr && disc->HasIntervals() &&
                 !disc->IsOutcomeSetFixed()
             ? 0
             : -51;
}

// Only the count is checked here, one likelihood for each outcome; the numbers themselves are not
// looked at.
int VRK_case::AcceptsVirtual(int node, const std::vector<double>& likelihoods) const {
  int n = Outcomes(node);
  return n >= 2 && static_cast<int>(likelihoods.size()) == n ? 0 : -51;
}

// ---- Targets --------------------------------------------------------------------

int VRK_case::AddTarget(int node) {
  // Adding a target twice is no error: the list keeps one copy and the answer is 0.
  if (!IsValidNode(node)) return -2;
  if (!IsTarget(node)) targets_.push_back(node);
  return 0;
}

void VRK_case::RemoveTarget(int node) {
  int position = FindTarget(node);
  if (position >= 0) targets_.erase(targets_.begin() + position);
}

// The position in the target list, or -4. Callers test for a position of 0 or more, as position 0
// is a valid find.
int VRK_case::FindTarget(int node) const {
  auto it = std::find(targets_.begin(), targets_.end(), node);
  return it != targets_.end() ? static_cast<int>(it - targets_.begin()) : -4;
}

// ---- Adding evidence --------------------------------------------------------------

VRK_case::NodeEvidence* VRK_case::FindList(int node) {
  // The pointer leads into evidence_ itself: adding or removing any node's list may leave it
  // dangling, so it must be looked up again after such a change.
  for (NodeEvidence& list : evidence_)
    if (list.node == node) return &list;
  return nullptr;
}

const VRK_case::NodeEvidence* VRK_case::FindList(int node) const {
  for (const NodeEvidence& list : evidence_)
    if (list.node == node) return &list;
  return nullptr;
}

// Does not look for an existing list. The caller must have found none, or the node would get two
// lists and lookups would see only the first.
int VRK_case::AddFirst(int node, const VRK_caseEvidence& entry) {
  evidence_.push_back(NodeEvidence{node, std::vector<VRK_caseEvidence>(1, entry)});
  return 0;
}

// Refuses with -32 a node that already has evidence of any kind, in any slice; UpdateEvidence is
// the call that replaces it.
int VRK_case::SetEvidence(int node, int state) {
  if (!IsValidNode(node)) return -2;
  if (FindList(node) != nullptr) return -32;
  int status = AcceptsState(node, state);
  return status != 0 ? status : AddFirst(node, StateEntry(state));
}

int VRK_case::SetValueEvidence(int node, double value) {
  if (!IsValidNode(node)) return -2;
  if (FindList(node) != nullptr) return -32;
  int status = AcceptsValue(node);
  return status != 0 ? status : AddFirst(node, ValueEntry(value));
}

int VRK_case::SetVirtualEvidence(int node, const std::vector<double>& likelihoods) {
  if (!IsValidNode(node)) return -2;
  if (FindList(node) != nullptr) return -32;
  int status = AcceptsVirtual(node, likelihoods);
  return status != 0 ? status : AddFirst(node, VirtualEntry(likelihoods));
}

// Without a list this is the same as SetEvidence. With one, the first entry, which has the lowest
// slice, takes the new state and keeps its slice; entries of later slices are untouched.
int VRK_case::UpdateEvidence(int node, int state) {
  if (!IsValidNode(node)) return -2;
  NodeEvidence* list = FindList(node);
  if (list == nullptr) return SetEvidence(node, state);
  int status = AcceptsState(node, state);
  if (status == 0) Overwrite(list->entries.front(), StateEntry(state));
  return status;
}

int VRK_case::UpdateValueEvidence(int node, double value) {
  if (!IsValidNode(node)) return -2;
  NodeEvidence* list = FindList(node);
  if (list == nullptr) return SetValueEvidence(node, value);
  int status = AcceptsValue(node);
  // The kind may change here too: a node that had a state now has a number in the same entry.
  if (status == 0) Overwrite(list->entries.front(), ValueEntry(value));
  return status;
}

int VRK_case::UpdateVirtualEvidence(int node, const std::vector<double>& likelihoods) {
  if (!IsValidNode(node)) return -2;
  NodeEvidence* list = FindList(node);
  if (list == nullptr) return SetVirtualEvidence(node, likelihoods);
  int status = AcceptsVirtual(node, likelihoods);
  if (status == 0) Overwrite(list->entries.front(), VirtualEntry(likelihoods));
  return status;
}

// Finds the slice's entry or makes one at the place that keeps the list sorted. With slices 0, 2
// and 5, asking for 3 inserts before 5. The order matters to callers that take the first entry for
// the earliest slice.
VRK_caseEvidence& VRK_case::EntryForSlice(NodeEvidence& list, int slice) {
  std::vector<VRK_caseEvidence>& entries = list.entries;
  auto it = entries.begin();
  while (it != entries.end() && it->slice < slice) ++it;
  if (it != entries.end() && it->slice == slice) return *it;
  VRK_caseEvidence fresh;
  fresh.slice = slice;
  // The reference holds only until the next insertion into this list, so it is written to at once.
  return *entries.insert(it, fresh);
}

// Writes without any check: the callers have already tested the handle, the slice and the payload.
// An entry already at that slice is replaced, whatever its kind.
int VRK_case::SetTemporal(int node, int slice, const VRK_caseEvidence& entry) {
  NodeEvidence* list = FindList(node);
  if (list == nullptr) {
    evidence_.push_back(NodeEvidence{node, {}});
    // The address is taken after the push, which may have moved all the lists.
    list = &evidence_.back();
  }
  Overwrite(EntryForSlice(*list, slice), entry);
  return 0;
}

// A bad handle or a negative slice gives -2, a node that is not a plate -51; only then is the
// state compared with the node's outcomes. Unlike SetEvidence, this replaces what the slice had.
int VRK_case::SetTemporalEvidence(int node, int slice, int state) {
  if (!IsValidNode(node) || slice < 0) return -2;
  if (!IsPlate(node)) return -51;
  int status = AcceptsState(node, state);
  return status != 0 ? status : SetTemporal(node, slice, StateEntry(state));
}

int VRK_case::SetTemporalValueEvidence(int node, int slice, double value) {
  if (!IsValidNode(node) || slice < 0) return -2;
  if (!IsPlate(node)) return -51;
  int status = AcceptsValue(node);
  return status != 0 ? status : SetTemporal(node, slice, ValueEntry(value));
}

int VRK_case::SetTemporalVirtualEvidence(int node, int slice,
                                         const std::vector<double>& likelihoods) {
  if (!IsValidNode(node) || slice < 0) return -2;
  if (!IsPlate(node)) return -51;
  int status = AcceptsVirtual(node, likelihoods);
  return status != 0 ? status : SetTemporal(node, slice, VirtualEntry(likelihoods));
}

// Rebuilds the list from nothing. The three inputs need not be sorted, as EntryForSlice places
// each item. Should a slice be named twice, the last written wins: a value replaces a state, and a
// likelihood vector replaces both.
void VRK_case::FillLists(NodeEvidence& list, const VRK_sliceOutcomeList& states,
                         const VRK_sliceValueList& values, const VRK_sliceVirtualList& virtuals) {
  list.entries.clear();
  for (const auto& e : states) Overwrite(EntryForSlice(list, e.first), StateEntry(e.second));
  for (const auto& e : values) Overwrite(EntryForSlice(list, e.first), ValueEntry(e.second));
  for (const auto& e : virtuals) Overwrite(EntryForSlice(list, e.first), VirtualEntry(e.second));
}

// Differs from the update only in refusing, with -32, a node that already has a list.
int VRK_case::SetTemporalEvidenceLists(int node, const VRK_sliceOutcomeList& states,
                                       const VRK_sliceValueList& values,
                                       const VRK_sliceVirtualList& virtuals) {
  if (!IsValidNode(node)) return -2;
  if (FindList(node) != nullptr) return -32;
  return UpdateTemporalEvidenceLists(node, states, values, virtuals);
}

int VRK_case::UpdateTemporalEvidenceLists(int node, const VRK_sliceOutcomeList& states,
                                          const VRK_sliceValueList& values,
                                          const VRK_sliceVirtualList& virtuals) {
  if (!IsValidNode(node)) return -2;
  // The node's value judges all three lists before anything is changed, so a refusal leaves the
  // earlier evidence whole.
  int status = network_->GetNode(node)->GetValue()->CheckTemporalEvidenceLists(states, values,
                                                                               virtuals);
  if (status != 0) return status;
  NodeEvidence* list = FindList(node);
  if (list == nullptr) {
    // The new list is filled aside and then moved in, so evidence_ gains it only when it is
    // complete.
    NodeEvidence fresh{node, {}};
    FillLists(fresh, states, values, virtuals);
    evidence_.push_back(std::move(fresh));
  } else {
    FillLists(*list, states, values, virtuals);
  }
  return 0;
}

// ---- Reading evidence ---------------------------------------------------------------

int VRK_case::GetEvidenceNode(int k) const {
  // k is a position among the nodes with evidence, not a node handle; outside the range the answer
  // is -2.
  if (k < 0 || k >= GetNumberOfEvidenceNodes()) return -2;
  return evidence_[k].node;
}

void VRK_case::GetEvidenceNodes(std::vector<int>& out) const {
  out.resize(evidence_.size());
  for (size_t i = 0; i < evidence_.size(); i++) out[i] = evidence_[i].node;
}

// The entry of slice 0 decides: it is handed out if its kind matches, and gives -51 if it is of
// another kind. Without a slice 0 entry the answer is -3, as for a plate observed only in slices 2
// and 3. The pointer leads into the stored list.
int VRK_case::SliceZeroEntry(int k, int kind, const VRK_caseEvidence** entry) const {
  if (k < 0 || k >= GetNumberOfEvidenceNodes()) return -2;
  for (const VRK_caseEvidence& e : evidence_[k].entries) {
    if (e.slice != 0) continue;
    if (e.kind != kind) return -51;
    *entry = &e;
    return 0;
  }
  return -3;
}

// The outputs are written only on success, so a caller's variables survive a refusal.
int VRK_case::GetEvidence(int k, int& node, int& state) const {
  const VRK_caseEvidence* e = nullptr;
  int status = SliceZeroEntry(k, VRK_caseEvidence::kState, &e);
  if (status != 0) return status;
  node = evidence_[k].node;
  state = e->state;
  return 0;
}

int VRK_case::GetValueEvidence(int k, int& node, double& value) const {
  const VRK_caseEvidence* e = nullptr;
  int status = SliceZeroEntry(k, VRK_caseEvidence::kValue, &e);
  if (status != 0) return status;
  node = evidence_[k].node;
  value = e->value;
  return 0;
}

int VRK_case::GetVirtualEvidence(int k, int& node, std::vector<double>& likelihoods) const {
  const VRK_caseEvidence* e = nullptr;
  int status = SliceZeroEntry(k, VRK_caseEvidence::kVirtual, &e);
  if (status != 0) return status;
  node = evidence_[k].node;
  likelihoods = e->likelihoods;
  return 0;
}

// Splits one list by kind. Each output comes out in rising slice order, because the stored list is
// sorted. The outputs are cleared only after the checks, so a refused call leaves them alone.
int VRK_case::GetTemporalEvidence(int k, int& node, VRK_sliceOutcomeList& states,
                                  VRK_sliceValueList& values,
                                  VRK_sliceVirtualList& virtuals) const {
  if (k < 0 || k >= GetNumberOfEvidenceNodes()) return -2;
  const NodeEvidence& list = evidence_[k];
  if (!IsValidNode(list.node) || !IsPlate(list.node)) return -51;
  node = list.node;
  states.clear();
  values.clear();
  virtuals.clear();
  for (const VRK_caseEvidence& e : list.entries) {
    switch (e.kind) {
      case VRK_caseEvidence::kState: states.push_back({e.slice, e.state}); break;
      case VRK_caseEvidence::kValue: values.push_back({e.slice, e.value}); break;
      case VRK_caseEvidence::kVirtual: virtuals.push_back({e.slice, e.likelihoods}); break;
    }
  }
  return 0;
}

// Gives positions in the node's mixed list rather than the entries themselves. Entries of kinds 0,
// 1, 0 yield the positions 0 and 2 in the first output and 1 in the second.
int VRK_case::GetTemporalEntryPositions(int k, std::vector<int>& states, std::vector<int>& values,
                                        std::vector<int>& virtuals) const {
  if (k < 0 || k >= GetNumberOfEvidenceNodes()) return -2;
  const NodeEvidence& list = evidence_[k];
  if (!IsValidNode(list.node) || !IsPlate(list.node)) return -51;
  states.clear();
  values.clear();
  virtuals.clear();
  for (size_t i = 0; i < list.entries.size(); i++) {
    int kind = list.entries[i].kind;
    std::vector<int>& to = kind == 0 ? states : kind == 1 ? values : virtuals;
    to.push_back(static_cast<int>(i));
  }
  return 0;
}

// A slice has one entry at most, so the first match settles the answer.
bool VRK_case::HasKind(int node, int slice, int kind) const {
  const NodeEvidence* list = FindList(node);
  if (list == nullptr) return false;
  for (const VRK_caseEvidence& e : list->entries)
    if (e.slice == slice) return e.kind == kind;
  return false;
}

int VRK_case::FindNodeEvidence(int node) const {
  for (size_t i = 0; i < evidence_.size(); i++)
    if (evidence_[i].node == node) return static_cast<int>(i);
  return -4;
}

// The lists behind k move down by one, so positions obtained earlier must be asked for again.
int VRK_case::RemoveNodeEvidence(int k) {
  if (k < 0 || k >= GetNumberOfEvidenceNodes()) return -2;
  evidence_.erase(evidence_.begin() + k);
  return 0;
}

// Does nothing for a node without evidence, so callers need not look first.
void VRK_case::RemoveList(int node) {
  int k = FindNodeEvidence(node);
  if (k >= 0) RemoveNodeEvidence(k);
}

// ---- Between the case and the network ------------------------------------------------

int VRK_case::ApplyToNetwork() {
  // Belief updates can run when a scope is destroyed. It is made before the first change so that
  // it outlives them all and no update falls between half-applied findings.
  VRK_updateScope scope(network_, true);
  // The case replaces the network's evidence and targets rather than adding to them, even where it
  // has none itself.
  network_->ClearAllEvidence();
  network_->ClearAllTargets();
  for (int target : targets_)
    if (IsValidNode(target)) network_->SetTarget(target, true);
  for (const NodeEvidence& list : evidence_) {
    // With tracking off a handle may have lost its node since the case was
    // stored; the value refuses evidence that no longer fits.
    VRK_node* node = network_->GetNode(list.node);
    if (node == nullptr || list.entries.empty()) continue;
    VRK_nodeVal* value = node->GetValue();
    // A plate's entries are gathered by kind and handed over in one call, so its value gets the
    // whole set at once.
    if (node->GetTemporalType() == VRK_node::kPlate) {
      VRK_sliceOutcomeList states;
      VRK_sliceValueList values;
      VRK_sliceVirtualList virtuals;
      for (const VRK_caseEvidence& e : list.entries) {
        if (e.kind == VRK_caseEvidence::kState) states.push_back({e.slice, e.state});
        if (e.kind == VRK_caseEvidence::kValue) values.push_back({e.slice, e.value});
        if (e.kind == VRK_caseEvidence::kVirtual) virtuals.push_back({e.slice, e.likelihoods});
      }
      value->SetTemporalEvidenceLists(states, values, virtuals);
      continue;
    }
    // A node that is not a plate takes one finding only. As the list is sorted, an entry of slice
    // 0 would be the first.
    const VRK_caseEvidence& first = list.entries.front();
    if (first.slice == 0 && first.kind == VRK_caseEvidence::kState)
      value->SetEvidence(first.state);
    else if (first.slice == 0 && first.kind == VRK_caseEvidence::kValue)
      value->SetEvidence(first.value);
    else if (first.kind == VRK_caseEvidence::kVirtual)
      value->SetVirtualEvidence(first.likelihoods);
  }
  return 0;
}

int VRK_case::StoreFromNetwork() {
  // Must come before the loop: a list left from earlier would make the setters below refuse its
  // node with -32.
  evidence_.clear();
  targets_.clear();
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    const VRK_node* node = network_->GetNode(h);
    if (node->IsTarget()) AddTarget(h);
    const VRK_nodeVal* value = node->GetValue();
    // The order of these tests picks the form in which evidence is kept: by slice for a plate that
    // has any, then virtual, and last a plain state or number.
    if (node->GetTemporalType() == VRK_node::kPlate && value->HasTemporalEvidence()) {
      VRK_sliceOutcomeList states;
      VRK_sliceValueList values;
      VRK_sliceVirtualList virtuals;
      value->GetTemporalEvidenceLists(states, values, virtuals);
      SetTemporalEvidenceLists(h, states, values, virtuals);
    } else if (value->HasVirtualEvidence()) {
      std::vector<double> likelihoods;
      // As set: setting them again when the case is restored scales them as
      // they were, and keeps the digits that scaling cuts from entries it
      // makes subnormal.
      if (value->GetGivenLikelihoods(likelihoods) == 0) SetVirtualEvidence(h, likelihoods);
    } else if (value->HasEvidence()) {
      double x = 0.0;
      bool continuous = value->GetContEvidence(x) == 0;
      // A number is kept as a number even on a node with outcomes, not as the state it falls into.
      // A node with fewer than two outcomes never has a state stored.
      if (Outcomes(h) < 2 || continuous) {
        if (continuous) SetValueEvidence(h, x);
      } else {
        SetEvidence(h, value->GetEvidence());
      }
    }
  }
  return 0;
}

// ---- Structural edits -------------------------------------------------------------------

void VRK_case::OnNodeDeleted(int node) {
  // Both traces of the handle go, so that no finding or target is left for a node that no longer
  // exists.
  RemoveList(node);
  RemoveTarget(node);
}

// The case is matched to the type the node has now, so this must be called after the change; the
// old type comes as an argument.
void VRK_case::OnTypeChanged(int node, int oldType) {
  NodeEvidence* list = FindList(node);
  if (list == nullptr) return;
  const VRK_node* n = network_->GetNode(node);
  int newType = n != nullptr ? n->GetType() : -1;
  if (newType == VRK_nodeDef::kEquation) {
    std::vector<VRK_caseEvidence>& entries = list->entries;
    // An equation node has no outcomes to point at, so states and likelihoods go and numbers stay.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const VRK_caseEvidence& e) {
                                   return e.kind != VRK_caseEvidence::kValue;
                                 }),
                  entries.end());
    // A node with no entries left must not count as an evidence node. The list pointer is dead
    // after this call.
    if (entries.empty()) RemoveList(node);
    return;
  }
  // Numbers given to an equation node survive if the new definition has intervals to place them
  // in. Any other change of type drops all the node's evidence.
  if (oldType == VRK_nodeDef::kEquation && n != nullptr && AcceptsValue(node) == 0) return;
  RemoveList(node);
}

// Tests the node as it is after the change. If it still takes numbers nothing is touched;
// otherwise only the numeric entries go, while states and likelihoods stay.
void VRK_case::OnDiscretizationChanged(int node) {
  NodeEvidence* list = FindList(node);
  if (list == nullptr || network_->GetNode(node) == nullptr || AcceptsValue(node) == 0) return;
  std::vector<VRK_caseEvidence>& entries = list->entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const VRK_caseEvidence& e) { return e.kind == VRK_caseEvidence::kValue; }),
                entries.end());
  if (entries.empty()) RemoveList(node);
}

// Matters only when a node stops being a plate: without slices it can keep one finding, that of
// slice 0. Slices 0, 1 and 4 shrink to slice 0; a list that starts at slice 2 is removed whole.
void VRK_case::OnTemporalTypeChanged(int node, int oldType) {
  if (oldType != VRK_node::kPlate) return;
  NodeEvidence* list = FindList(node);
  if (list == nullptr) return;
  if (!list->entries.empty() && list->entries.front().slice == 0)
    list->entries.resize(1);
  else
    RemoveList(node);
}

// Keeps findings on the outcomes they named. With an outcome added at position 1, state 0 stays
// and states 1 and 2 become 2 and 3; the likelihoods 0.2 and 0.8 become 0.2, 0 and 0.8. A position
// equal to the size appends the zero.
void VRK_case::OnOutcomeAdded(int node, int position) {
  NodeEvidence* list = FindList(node);
  if (list == nullptr || position < 0) return;
  for (VRK_caseEvidence& e : list->entries) {
    if (e.kind == VRK_caseEvidence::kState && e.state >= position) e.state++;
    if (e.kind == VRK_caseEvidence::kVirtual && position <= static_cast<int>(e.likelihoods.size()))
      e.likelihoods.insert(e.likelihoods.begin() + position, 0.0);
  }
}

// A finding of the removed outcome has nothing left to name and is dropped. With position 1
// removed, state 2 becomes 1 and the likelihoods 0.2, 0.5 and 0.3 become 0.2 and 0.3, not
// rescaled.
void VRK_case::OnOutcomeRemoved(int node, int position) {
  NodeEvidence* list = FindList(node);
  if (list == nullptr || position < 0) return;
  std::vector<VRK_caseEvidence>& entries = list->entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [position](const VRK_caseEvidence& e) {
                                 return e.kind == VRK_caseEvidence::kState && e.state == position;
                               }),
                entries.end());
  // Checked before the renumbering, since removing the list destroys the entries the loop below
  // would walk.
  if (entries.empty()) {
    RemoveList(node);
    return;
  }
  for (VRK_caseEvidence& e : entries) {
    if (e.kind == VRK_caseEvidence::kState && e.state > position) e.state--;
    if (e.kind == VRK_caseEvidence::kVirtual && position < static_cast<int>(e.likelihoods.size()))
      e.likelihoods.erase(e.likelihoods.begin() + position);
  }
}

// The permutation gives, for each new position, the old outcome that moves there. With 2, 0, 1 a
// stored state 2 becomes 0 and a stored state 0 becomes 1. Anything that is not a permutation
// changes nothing.
void VRK_case::OnOutcomesReordered(int node, const VRK_intArray& permutation) {
  NodeEvidence* list = FindList(node);
  if (list == nullptr || !permutation.IsPermutation()) return;
  int n = permutation.GetSize();
  for (VRK_caseEvidence& e : list->entries) {
    if (e.kind == VRK_caseEvidence::kState) {
      for (int i = 0; i < n; i++) {
        if (permutation[i] == e.state) {
          e.state = i;
          // Without leaving the loop the new state could match again: with 2, 0, 1, state 2
          // becomes 0 at the first step and would then turn into 1 at the second.
          break;
        }
      }
    }
    if (e.kind == VRK_caseEvidence::kVirtual && static_cast<int>(e.likelihoods.size()) == n)
      VRK_permuteLeading(e.likelihoods, permutation);
  }
}
