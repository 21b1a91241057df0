// The network's entries to the Bayesian-network algorithms that are not
// built yet: each answers that its algorithm is not available; tests put
// reference algorithms in their place through VRK_network::SetAlgorithmOverride.
#include "network/network.h"
#include "network/unavailable_service.h"

int VRK_network::UpdateBeliefsLogicSampling() {
  return VRK_unavailableService(this, "Logic sampling");
}
int VRK_network::UpdateBeliefsLikelihoodWeighting() {
  return VRK_unavailableService(this, "Likelihood weighting");
}
int VRK_network::UpdateBeliefsSelfImportance() {
  return VRK_unavailableService(this, "Self-importance sampling");
}
int VRK_network::UpdateBeliefsBackwardSampling() {
  return VRK_unavailableService(this, "Backward sampling");
}
int VRK_network::UpdateBeliefsAdaptiveImportance() {
  return VRK_unavailableService(this, "Adaptive importance sampling");
}
int VRK_network::UpdateBeliefsEpis() { return VRK_unavailableService(this, "EPIS sampling"); }
int VRK_network::UpdateBeliefsLoopyPropagation() {
  return VRK_unavailableService(this, "Loopy belief propagation");
}
