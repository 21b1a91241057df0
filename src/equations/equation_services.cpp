// The equation-network sampler until equation nodes are built.
#include "equations/eq_net_sampler.h"
#include "network/unavailable_service.h"

int VRK_eqNetSampler::Sample(VRK_progress*) {
  return VRK_unavailableService(network_, "The equation-network sampler");
}
