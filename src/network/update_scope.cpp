#include "network/update_scope.h"

#include "network/network.h"

VRK_updateScope::VRK_updateScope(VRK_network* network, bool notify)
    : network_(network), savedNesting_(-1), notify_(notify) {
  // A scope opened while an update runs, or without automatic updating,
  // takes no part, so an update never starts another one.
  if (network_ != nullptr && !network_->updateRunning_ && network_->IsAutoUpdateOn()) {
    savedNesting_ = network_->nesting_;
    network_->nesting_++;
  }
}

VRK_updateScope::~VRK_updateScope() {
  if (savedNesting_ < 0) return;
  int before = network_->nesting_;
  network_->nesting_--;
  // The update reports its own failures (Logger, update listener) and never
  // throws; the mutator returns its own result.
  if (before == 1 && notify_) network_->UpdateBeliefs();
}

// The bit alone: a bracket of bulk changes deals with what its changes make
// stale itself, and may run where no reasoning may (inside a getter).
VRK_relevanceSuspender::VRK_relevanceSuspender(VRK_network* network)
    : network_(network), wasOn_(network->IsRelevanceOn()), missed_(network->missedChanges_) {
  network_->flags_ &= ~VRK_network::kRelevanceOn;
}

VRK_relevanceSuspender::~VRK_relevanceSuspender() {
  if (wasOn_) network_->flags_ |= VRK_network::kRelevanceOn;
  network_->missedChanges_ = missed_;
}

VRK_evidenceChange::VRK_evidenceChange(VRK_network* network, int event, int handle) : network_(network) {
  if (network_ != nullptr) network_->BeginEvidenceChange(event, handle);
}

VRK_evidenceChange::~VRK_evidenceChange() {
  if (network_ != nullptr) network_->EndEvidenceChange();
}
