/*
 * Defines the refusal messages and logs the impossible observations of a sub-network list.
 */
#include "inference/sampling_support.h"

#include "inference/subnet.h"
#include "network/network.h"

// These constants get external linkage from the header's extern declarations; without that include
// they would be local to this file.
const char* const VRK_kNoUsefulSamples = "No useful samples have been generated for some of nodes.";

const char* const VRK_kNoLoopyBeliefs =
    "Loopy propagation found no beliefs for some of nodes: the messages passed gave every outcome of a node "
    "belief 0 (their products fell below the smallest double, or the messages around a loop ruled out each "
    "outcome), although the evidence is possible.";

const char* const VRK_kLoopyImpossible =
    "Loopy propagation met evidence of probability 0: no configuration of the nodes around some of the "
    "evidence agrees with it, which the messages passed around a loop need not show.";

// Two such observations log the same message twice; none logs nothing and returns false.
bool VRK_reportImpossibleObservations(VRK_network* network, const VRK_subnetList& list,
                                      const char* message) {
  int count = list.ImpossibleObservations().GetSize();
  for (int i = 0; i < count; i++) network->GetLogger()->Error(-5, message);
  return count > 0;
}
