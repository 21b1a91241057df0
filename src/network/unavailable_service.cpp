/*
 * Reports an unavailable service through the network's Logger.
 */
#include "network/unavailable_service.h"

#include "network/network.h"

int VRK_unavailableService(VRK_network* network, const char* service) {
  // Without a network, no message is logged.
  if (network == nullptr) return -1;
  return network->GetLogger()->ErrorF(-1, "%s is not available yet", service);
}
