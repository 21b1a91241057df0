#include "network/evidence_snapshot.h"

#include <algorithm>

#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

VRK_evidenceSnapshot::VRK_evidenceSnapshot(VRK_network& network, bool withEvidence)
    : network_(network),
      withEvidence_(withEvidence),
      flags_(network.GetFlags()),
      relevanceOptions_(network.GetRelevanceOptions()),
      missedChanges_(network.HasMissedChanges()) {
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    if (node->IsTarget()) targets_.push_back(h);
    if (!withEvidence) continue;
    const VRK_nodeVal* value = node->GetValue();
    NodeEvidence e;
    e.handle = h;
    if (value->HasEvidence()) {
      e.outcome = value->GetEvidence();
      e.propagated = value->HasPropagatedEvidence();
      e.controlled = value->IsControlled();
      e.kind = value->GetContEvidence(e.number) == 0 ? kNumber : kOutcome;
    }
    // Virtual evidence may lie beside propagated evidence.
    if (value->HasVirtualEvidence() && value->GetLikelihoods(e.likelihoods) == 0 &&
        (e.kind == kNone || e.propagated))
      e.virtualToo = true;
    if (e.virtualToo && e.kind == kNone) e.kind = kVirtual;
    if (node->GetTemporalType() == VRK_node::kPlate) {
      VRK_sliceVirtualList virtuals;
      value->GetTemporalEvidenceLists(e.sliceOutcomes, e.sliceNumbers, virtuals);
      // Slice 0 is the value's own evidence, kept above.
      auto laterOnly = [](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const auto& entry) { return entry.first == 0; }),
                   list.end());
      };
      laterOnly(e.sliceOutcomes);
      laterOnly(e.sliceNumbers);
      for (const auto& entry : virtuals) {
        VRK_likelihoodPair pair;
        if (entry.first != 0 && value->GetTemporalLikelihoods(entry.first, pair) == 0)
          e.sliceLikelihoods.push_back({entry.first, pair});
      }
    }
    bool later = !e.sliceOutcomes.empty() || !e.sliceNumbers.empty() || !e.sliceLikelihoods.empty();
    if (e.kind != kNone || later) evidence_.push_back(std::move(e));
  }
}

VRK_evidenceSnapshot::~VRK_evidenceSnapshot() {
  // Restoring only re-applies evidence the network held a moment ago; an
  // allocation failure on the way must not escape a destructor.
  try {
    Restore();
  } catch (...) {
  }
}

void VRK_evidenceSnapshot::Restore() {
  if (done_) return;
  done_ = true;
  VRK_updateScope scope(&network_, true);
  // Evidence goes back with relevance reasoning off: the evidence is put
  // back exactly, propagated evidence included, without the checks and
  // walks a user's change would start.
  network_.SetRelevanceOn(false);
  if (withEvidence_) RestoreEvidence();
  network_.ClearAllTargets();
  for (int h : targets_)
    if (network_.IsValidHandle(h)) network_.SetTarget(h, true);
  // The evidence is back as it was: nothing is left to derive again.
  network_.RestoreSettings(flags_, relevanceOptions_, missedChanges_);
}

void VRK_evidenceSnapshot::RestoreEvidence() {
  network_.ClearAllEvidence();
  // Controlled values first: a node can be controlled only while no
  // uncontrolled evidence lies below it.
  for (const NodeEvidence& e : evidence_) {
    VRK_node* node = network_.GetNode(e.handle);
    if (node != nullptr && e.controlled) node->GetValue()->ControlValue(e.outcome);
  }
  for (const NodeEvidence& e : evidence_) {
    VRK_node* node = network_.GetNode(e.handle);
    if (node == nullptr) continue;
    VRK_nodeVal* value = node->GetValue();
    if (!e.controlled && !e.propagated) {
      if (e.kind == kOutcome) value->SetEvidence(e.outcome);
      if (e.kind == kNumber) value->SetEvidence(e.number);
    }
    if (e.virtualToo) value->SetLikelihoods(e.likelihoods);
    for (const auto& s : e.sliceOutcomes) value->SetTemporalEvidence(s.first, s.second);
    for (const auto& s : e.sliceNumbers) value->SetTemporalEvidence(s.first, s.second);
    for (const auto& s : e.sliceLikelihoods) value->SetTemporalLikelihoods(s.first, s.second);
  }
  for (const NodeEvidence& e : evidence_) {
    VRK_node* node = network_.GetNode(e.handle);
    if (node == nullptr || !e.propagated || e.controlled) continue;
    if (!node->GetValue()->HasEvidence()) node->GetValue()->SetPropagatedEvidence(e.outcome);
  }
}
