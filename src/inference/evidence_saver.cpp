/*
 * Takes a snapshot in the constructor, which only reads the network, and writes it back in the
 * destructor. The arrays are indexed by node handle and are not changed after construction, so
 * RestoreEvidence can run repeatedly in between, for instance once per trial computation. The
 * network must outlive the saver, which keeps a plain pointer to it.
 */
#include "inference/evidence_saver.h"

#include <cmath>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

VRK_evidenceSaver::VRK_evidenceSaver(VRK_network* network, bool targetsOnly)
    : network_(network), relevanceWasOn_(false), targetsOnly_(targetsOnly) {
  int slots = network->GetLastNode() + 1;
  if (!targetsOnly) {
    outcomes_.SetSize(slots);
    outcomes_.Fill(-1);
  }
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    const VRK_node* node = network->GetNode(h);
    if (node->IsTarget()) targets_.Add(h);
    if (targetsOnly) continue;
    const VRK_nodeVal* value = node->GetValue();
    if (!value->HasEvidence()) continue;
    double x = 0;
    // A return of 0 means that x now holds an observed number; other evidence goes on to be kept
    // as an outcome index.
    bool continuous = value->GetContEvidence(x) == 0;
    if (node->GetDefinition()->GetNumberOfOutcomes() < 2 || continuous) {
      if (!values_) {
        values_.reset(new VRK_doubleArray());
        values_->SetSize(slots);
        values_->Fill(std::nan(""));
      }
      if (continuous) (*values_)[h] = x;
    } else {
      outcomes_[h] = value->GetEvidence();
    }
  }
  relevanceWasOn_ = network->IsRelevanceOn();
}

VRK_evidenceSaver::~VRK_evidenceSaver() {
  network_->ClearAllTargets();
  if (!targetsOnly_) RestoreEvidence();
  // A handle whose node is gone by now is skipped.
  for (int i = 0; i < targets_.GetSize(); i++)
    if (network_->GetNode(targets_[i]) != nullptr) network_->SetTarget(targets_[i], true);
  if (relevanceWasOn_ && !network_->IsRelevanceOn()) network_->SetRelevanceOn(true);
}

void VRK_evidenceSaver::RestoreEvidence() {
  if (targetsOnly_) return;
  network_->ClearAllEvidence();
  for (int h = network_->GetFirstNode(); h >= 0 && h < outcomes_.GetSize();
       h = network_->GetNextNode(h)) {
    VRK_nodeVal* value = network_->GetNode(h)->GetValue();
    // An index wins over a number. NaN needs isnan, since it compares unequal even to itself.
    if (outcomes_[h] >= 0)
      value->SetEvidence(outcomes_[h]);
    else if (values_ && !std::isnan((*values_)[h]))
      value->SetEvidence((*values_)[h]);
  }
}
