// Backward sampling (algorithm code 6): VRK_network::UpdateBeliefsBackwardSampling
// runs it with the slices it keeps for a run (backward_sampling.cpp). Without
// them every walk step builds its slice afresh: the draws, the weights and
// the posteriors are the same, and only the time differs.
#ifndef TARSK_INFERENCE_BACKWARD_SAMPLING_H
#define TARSK_INFERENCE_BACKWARD_SAMPLING_H

class VRK_network;

// The update's status, as VRK_network::UpdateBeliefsBackwardSampling gives it.
int VRK_backwardSamplingUpdate(VRK_network& network, bool keepSlices);

#endif
