#include "inference/evidence_saver.h"

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

VRK_evidenceSaver::VRK_evidenceSaver(VRK_network* network, bool targetsOnly)
    : network_(network), targetsOnly_(targetsOnly), relevanceWasOn_(network->IsRelevanceOn()) {
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    const VRK_node* node = network->GetNode(h);
    if (node->IsTarget()) targets_.push_back(h);
    if (targetsOnly) continue;
    const VRK_nodeVal* value = node->GetValue();
    if (!(value->GetFlags() & VRK_nodeVal::kEvidence)) continue;
    double x = 0;
    if (value->GetContEvidence(x) == 0)
      evidence_.push_back({h, true, -1, x});
    else if (value->GetEvidence() >= 0)
      evidence_.push_back({h, false, value->GetEvidence(), 0.0});
  }
}

VRK_evidenceSaver::~VRK_evidenceSaver() { RestoreEvidence(); }

void VRK_evidenceSaver::RestoreEvidence() {
  network_->ClearAllTargets();
  if (!targetsOnly_) {
    network_->ClearAllEvidence();
    for (const Saved& s : evidence_) {
      VRK_node* node = network_->GetNode(s.handle);
      if (node == nullptr) continue;
      if (s.continuous)
        node->GetValue()->SetEvidence(s.value);
      else
        node->GetValue()->SetEvidence(s.outcome);
    }
  }
  for (int h : targets_) network_->SetTarget(h, true);
  if (relevanceWasOn_) network_->SetRelevanceOn(true);
}
