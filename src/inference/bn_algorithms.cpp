// The network's entries to the Bayesian-network algorithms that are not
// built yet: each answers that its algorithm is not available; tests put
// reference algorithms in their place through VRK_network::SetAlgorithmOverride.
#include "network/network.h"
#include "network/unavailable_service.h"

int VRK_network::UpdateBeliefsPolyTree() {
  return VRK_unavailableService(this, "The polytree algorithm");
}
int VRK_network::UpdateBeliefsCliqueEngine() {
  return VRK_unavailableService(this, "The clique engine");
}
