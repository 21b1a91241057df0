// Relevance reasoning switched off, or left out for a kind of change by the
// relevance options: the changes it does not see. An update must still
// answer for the evidence as it is, so evidence propagated before goes as
// soon as a change may take it away (nothing derives it again meanwhile);
// values are left as they are (read without an update they may be stale).
// Switching reasoning back on after such changes derives the propagated
// evidence afresh and takes every value that may have changed for stale.
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "network/relevance_guard.h"

int VRK_network::MissedChange(bool findingsMayGo) {
  missedChanges_ = true;
  impliedSupport_.SetComplete(false);
  // The derivation that comes back with relevance reasoning says what it
  // meets.
  impliedSupport_.ForgetReported();
  // An implied outcome whose source changed must not outlive the change:
  // with nothing to derive it again, it goes (and is derived again when
  // relevance reasoning comes back).
  if (findingsMayGo && AnyPropagatedEvidence()) ClearAllPropagatedEvidence();
  return 0;
}

void VRK_network::RepairMissedChanges() {
  missedChanges_ = false;
  SettleRelevance();
  ClearAllPropagatedEvidence();
  impliedSupport_.SetComplete(false);
  if (IsPropagationOn() && !evidenceFree_) DeriveImpliedEvidence();
  InvalidateStaleValues();
}

void VRK_network::InvalidateStaleValues() {
  ClearCliqueJoints();
  MarkValuesStale(true);
}

void VRK_network::SetRelevanceOn(bool on) {
  if (on == IsRelevanceOn()) return;
  if (!on) {
    // Nothing owed crosses the switch.
    SettleRelevance();
    flags_ &= ~kRelevanceOn;
    return;
  }
  flags_ |= kRelevanceOn;
  if (missedChanges_) Guarded(0, [this] {
      RepairMissedChanges();
      return 0;
    });
}

void VRK_network::RestoreSettings(int flags, int relevanceOptions, bool missedChanges) {
  flags_ = flags;
  relevanceOptions_ = relevanceOptions;
  missedChanges_ = missedChanges;
}
