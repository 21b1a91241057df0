// What the stochastic algorithms and loopy propagation share besides their
// engines: the report of a sub-network without useful samples.
#ifndef TARSK_INFERENCE_SAMPLING_SUPPORT_H
#define TARSK_INFERENCE_SAMPLING_SUPPORT_H

class VRK_network;
class VRK_subnetList;

extern const char* const VRK_kNoUsefulSamples;
// Loopy propagation draws no samples: its refusal says what it met.
extern const char* const VRK_kNoLoopyBeliefs;
// Loopy propagation's refusal of a sub-network whose evidence an exact check
// finds impossible.
extern const char* const VRK_kLoopyImpossible;

// Logs -5 with the message once for every observation the list reports as
// impossible and cut off from every other node (nothing of it is left to
// sample or propagate); true when there was one.
bool VRK_reportImpossibleObservations(VRK_network* network, const VRK_subnetList& list,
                                      const char* message = VRK_kNoUsefulSamples);

#endif
