/*
 * Answers three network operations with the result of VRK_unavailableService, naming the
 * operation, after resetting the main output where there is one.
 */
#include "jni/pending_services.h"

#include "network/network.h"
#include "network/unavailable_service.h"

int NetworkProbEvidence(VRK_network& net, double* probability, int) {
  *probability = 0;
  return VRK_unavailableService(&net, "The probability of evidence");
}

int NetworkAnnealedMPE(VRK_network& net, std::vector<std::pair<int, int>>& explanation, double*, double*, int) {
  // Drops pairs from an earlier call; the two double outputs stay unwritten.
  explanation.clear();
  return VRK_unavailableService(&net, "The most probable explanation");
}

int NetworkMarginalizeNode(VRK_network& net, int) { return VRK_unavailableService(&net, "Node marginalization"); }
