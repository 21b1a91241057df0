// Evidence planned apart from any network object, for a network plan
// (support/network_plan.h): findings, likelihoods, interventions and
// targets by plan index, entered into a network built from the plan in any
// order, and taken into the test's model of it.
#ifndef TARSK_TESTS_SUPPORT_PLANNED_EVIDENCE_H
#define TARSK_TESTS_SUPPORT_PLANNED_EVIDENCE_H

#include <random>
#include <string>
#include <vector>

#include "network/network.h"
#include "support/evidence_model.h"
#include "support/network_plan.h"

namespace tarsk_test {

struct PlannedEvidence {
  enum Kind { kFinding, kLikelihoods, kIntervention, kTarget } kind;
  int node;  // plan index
  int outcome = -1;
  std::vector<double> likelihoods;
};

// "finding n3=1", "likelihoods n0", ...
std::string Describe(const PlannedEvidence& item, const NetworkPlan& plan);

// Enters the item on the node of that handle: its status.
int Enter(VRK_network& network, int handle, const PlannedEvidence& item);

// The model with the accepted items (likelihoods scaled as the engine
// stores them).
EvidenceModel WithEvidence(EvidenceModel model, const std::vector<PlannedEvidence>& items,
                           const std::vector<bool>& accepted);

// Evidence for a plan built from `reference` (its nodes at `handles`, by
// plan index; `bare` the plan's model): the findings of a forward sample on
// about a third of the nodes, interventions on some nodes no finding lies
// at or below (an intervention above an observation is refused whatever
// the order), likelihoods on some of the rest, targets in half of the
// draws; with `impossible`, one finding more that the others leave no
// configuration for, below no intervention, where the tables allow one.
// Every item but that last one is accepted in any order.
std::vector<PlannedEvidence> DrawPlannedEvidence(VRK_network& reference, const std::vector<int>& handles,
                                                 const EvidenceModel& bare, bool impossible, std::mt19937& rng);

}  // namespace tarsk_test

#endif
