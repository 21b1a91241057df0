// What the network keeps of the relevance reasoning it owes (the notes, see
// pending_relevance.h) and has missed: the bookkeeping every evidence change
// goes through, when a change may join the notes or the notes must be walked
// first, the record of evidence that removed arcs need, the switch of
// relevance reasoning, and what is done when memory runs out.
#include <new>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "network/relevance_guard.h"

namespace {

// Real or virtual evidence: what makes a node and its ancestors count as
// ancestors of evidence in a walk.
bool CountsAsEvidence(int flags) {
  return (flags & (VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated)) == VRK_nodeVal::kEvidence ||
         (flags & VRK_nodeVal::kVirtual) != 0;
}

}  // namespace

// ---- Every evidence change --------------------------------------------------------

void VRK_network::CountEvidence(int handle, int oldFlags, int newFlags) {
  certainTables_.EvidenceChanged(*this, handle);
  try {
    evidenceAncestors_.EvidenceChanged(*this, handle, oldFlags, newFlags);
  } catch (const std::bad_alloc&) {
    // Half counted: found afresh when next needed.
    evidenceAncestors_.Forget();
    throw;
  }
  // Every moment counts; a finding refused is taken back from the record
  // with everything else it changed.
  if (pending_.historyKnown && CountsAsEvidence(newFlags)) AddToEvidenceHistory(handle);
  int gained = newFlags & ~oldFlags;
  if (gained & VRK_nodeVal::kAnyEvidence) evidenceFree_ = false;
  if (gained & VRK_nodeVal::kPropagated) propagated_.push_back(handle);
}

void VRK_network::EvidenceFlagsChanging(int handle, int oldFlags, int newFlags) {
  // An evidence change outside the changes that relevance reasoning notes:
  // the walks owed must see the evidence as it was.
  if (evidenceChanges_ == 0 && pending_.Any()) RunPendingRelevance(nullptr);
  if (flagLog_ != nullptr) flagLog_->push_back({handle, oldFlags});
  CountEvidence(handle, oldFlags, newFlags);
}

void VRK_network::BeginEvidenceChange(int event, int handle) {
  // The walks owed are done as things are when the change cannot join them,
  // or when a finding set or cleared would change how they pass a node: a
  // decision that becomes an ancestor of evidence, or stops being one,
  // takes nodes above it into the ancestors of evidence, or out of them,
  // where the walk of the finding never climbs.
  if (pending_.Any() &&
      (!CanDeferRelevance(event, handle) || (event == kOnEvidenceSet && FindingReachesDecision(handle)) ||
       (event == kOnEvidenceCleared && ClearingDropsDecision(handle))))
    RunPendingRelevance(nullptr);
  evidenceChanges_++;
}

void VRK_network::EndEvidenceChange() { evidenceChanges_--; }

// ---- When the notes stay exact ----------------------------------------------------

bool VRK_network::AnyPropagatedEvidence() {
  while (!propagated_.empty()) {
    int h = propagated_.back();
    if (IsValidHandle(h) && slots_[h]->GetValue()->HasPropagatedEvidence()) return true;
    propagated_.pop_back();
  }
  return false;
}

bool VRK_network::IsInfluenceDiagramCached() {
  if (influenceDiagram_ < 0) influenceDiagram_ = IsInfluenceDiagram();
  return influenceDiagram_ != 0;
}

bool VRK_network::IsDynamicCached() {
  if (dynamic_ < 0) dynamic_ = IsDynamic();
  return dynamic_ != 0;
}

void VRK_network::NoteNodeType(int oldType, int newType) {
  bool comes = newType >= 0 && VRK_nodeDef::IsInfluenceDiagramType(newType);
  bool goes = oldType >= 0 && VRK_nodeDef::IsInfluenceDiagramType(oldType);
  // The walks owed are done as they were before a decision or a utility
  // comes or goes.
  if (comes || goes) SettleRelevance();
  if (comes)
    influenceDiagram_ = 1;
  else if (goes)
    influenceDiagram_ = -1;
}

// A change joins the notes only while one walk from all the changed nodes
// marks what walks from each at the time of its change would mark
// (pending_relevance.h). Findings join them also where propagated evidence
// is held; so do findings cleared while that evidence is all the evidence
// implies, as their pass derives again only what the finding reached
// (implied_after_clearing.cpp) and is walked at once when that changed an
// implied outcome; other changes only where none is held (their passes
// derive it afresh).
bool VRK_network::CanDeferRelevance(int event, int handle) {
  if (!batchRelevance_ || !IsRelevanceOn() || (event != 0 && !(relevanceOptions_ & event))) return false;
  // A decision's evidence decides how walks pass it and whether its value
  // survives a walk that reaches a utility: walked at once.
  // Likelihoods make a node an ancestor of evidence without a walk of their
  // own; every value they make stale, but in an influence diagram walks
  // owed could then reach a utility that they did not reach at their time.
  if (IsInfluenceDiagramCached() && (event == 0 || (handle >= 0 && IsDecisionNode(handle)))) return false;
  if (event == kOnEvidenceSet || (event == kOnEvidenceCleared && ClearingRederivesLocally())) return true;
  return !AnyPropagatedEvidence();
}

bool VRK_network::ClearingRederivesLocally() const { return IsPropagationOn() && impliedSupport_.Complete(); }

bool VRK_network::FindingReachesDecision(int handle) {
  return IsValidHandle(handle) && IsInfluenceDiagramCached() &&
         evidenceAncestors_.WouldReachDecision(*this, evidenceFree_, handle);
}

bool VRK_network::ClearingDropsDecision(int handle) {
  if (!IsValidHandle(handle) || !IsInfluenceDiagramCached()) return false;
  try {
    return evidenceAncestors_.ClearingWouldDropDecision(*this, evidenceFree_, handle);
  } catch (const std::bad_alloc&) {
    // Walking the notes first is right in any case; it only joins fewer.
    return true;
  }
}

bool VRK_network::ArcReachesDecision(int parent, int child) {
  if (!IsValidHandle(parent) || !IsValidHandle(child) || !IsInfluenceDiagramCached()) return false;
  try {
    return evidenceAncestors_.ArcWouldReachDecision(*this, evidenceFree_, parent, child);
  } catch (const std::bad_alloc&) {
    return true;
  }
}

// What propagation derived through the old table is derived afresh by the
// pass that follows the change.
void VRK_network::TableMayChange(int handle) {
  NoteModelChange();
  certainTables_.Forget(*this, handle);
  impliedSupport_.SetComplete(false);
}

void VRK_network::AllTablesMayChange() {
  NoteModelChange();
  certainTables_.ForgetAll();
  impliedSupport_.SetComplete(false);
}

// ---- The record of evidence removed arcs need (pending_relevance.h) --------------

void VRK_network::StartEvidenceHistory() {
  history_.Begin(GetSlotCount());
  pending_.historyKnown = true;
  // Without evidence now or cleared since, there is none to find: a
  // network edited without evidence pays only for what its walks reach.
  if (evidenceFree_ && pending_.cleared.empty()) return;
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h))
    if (CountsAsEvidence(slots_[h]->GetValue()->EvidenceFlags())) AddToEvidenceHistory(h);
  for (int h : pending_.cleared)
    if (IsValidHandle(h)) AddToEvidenceHistory(h);
}

void VRK_network::AddToEvidenceHistory(int handle) {
  try {
    // A change that may yet be refused keeps what it adds.
    auto add = [this](int h) {
      if (!history_.FirstVisitGrowing(h)) return false;
      if (journal_.Open()) journal_.NoteHistory(h);
      return true;
    };
    if (!add(handle)) return;
    std::vector<int> stack{handle};
    while (!stack.empty()) {
      const VRK_node* node = GetNode(stack.back());
      stack.pop_back();
      if (node == nullptr) continue;
      const VRK_intArray& parents = node->Parents();
      for (int i = 0; i < parents.GetSize(); i++)
        if (add(parents[i])) stack.push_back(parents[i]);
    }
  } catch (const std::bad_alloc&) {
    // Every removal then walks on to the parent: more values stale, which
    // only costs an update.
    pending_.historyPartial = true;
  }
}

bool VRK_network::InEvidenceHistory(int handle) {
  return pending_.historyPartial || CountsAsEvidence(slots_[handle]->GetValue()->EvidenceFlags()) ||
         history_.Visited(handle);
}

// ---- Memory run out ---------------------------------------------------------------

void VRK_network::TakeAllForStale() noexcept {
  // What the bookkeeping knew may be half updated: it is found afresh.
  certainTables_.ForgetAll();
  impliedSupport_.SetComplete(false);
  evidenceAncestors_.Forget();
  // Propagated evidence may follow from evidence that is gone: it goes too
  // (the evidence it followed from still holds all it said).
  for (VRK_node* node : slots_)
    if (node != nullptr)
      node->GetValue()->TakeForStale(VRK_nodeDef::IsDecisionType(node->GetType()) ||
                                     node->GetTemporalType() == VRK_node::kPlate);
}
