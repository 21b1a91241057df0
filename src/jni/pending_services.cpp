#include "jni/pending_services.h"

#include "network/network.h"
#include "network/unavailable_service.h"

int NetworkReadFile(VRK_network& net, const char*, int, void*) {
  return VRK_unavailableService(&net, "Reading network files");
}

int NetworkWriteFile(VRK_network& net, const char*, int, void*) {
  return VRK_unavailableService(&net, "Writing network files");
}

int NetworkReadString(VRK_network& net, const char*, void*) {
  return VRK_unavailableService(&net, "Reading networks from text");
}

int NetworkWriteString(VRK_network& net, std::string& out, void*) {
  out.clear();
  return VRK_unavailableService(&net, "Writing networks to text");
}

int NetworkProbEvidence(VRK_network& net, double* probability, int) {
  *probability = 0;
  return VRK_unavailableService(&net, "The probability of evidence");
}

int NetworkAnnealedMPE(VRK_network& net, std::vector<std::pair<int, int>>& explanation, double*, double*, int) {
  explanation.clear();
  return VRK_unavailableService(&net, "The most probable explanation");
}

int NetworkMarginalizeNode(VRK_network& net, int) { return VRK_unavailableService(&net, "Node marginalization"); }
