#include "inference/sampling_support.h"

#include "inference/subnet.h"
#include "network/network.h"

const char* const VRK_kNoUsefulSamples = "No useful samples have been generated for some of nodes.";

bool VRK_reportImpossibleObservations(VRK_network* network, const VRK_subnetList& list) {
  int count = list.ImpossibleObservations().GetSize();
  for (int i = 0; i < count; i++) network->GetLogger()->Error(-5, VRK_kNoUsefulSamples);
  return count > 0;
}
