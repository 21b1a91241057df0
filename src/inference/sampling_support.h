// What the stochastic algorithms and loopy propagation share besides their
// engines: the report of a sub-network without useful samples, and the
// ownership of a sub-network list during a run.
#ifndef TARSK_INFERENCE_SAMPLING_SUPPORT_H
#define TARSK_INFERENCE_SAMPLING_SUPPORT_H

class VRK_network;
class VRK_subnetList;

extern const char* const VRK_kNoUsefulSamples;

// Logs -5 with VRK_kNoUsefulSamples once for every observation the list
// reports as impossible and cut off from every other node (nothing of it is
// left to sample); true when there was one.
bool VRK_reportImpossibleObservations(VRK_network* network, const VRK_subnetList& list);

// Deletes the list and the sub-networks left in it on every way out.
class VRK_subnetListOwner {
 public:
  explicit VRK_subnetListOwner(VRK_subnetList*& list) : list_(list) {}
  ~VRK_subnetListOwner();
  VRK_subnetListOwner(const VRK_subnetListOwner&) = delete;
  VRK_subnetListOwner& operator=(const VRK_subnetListOwner&) = delete;

 private:
  VRK_subnetList*& list_;
};

#endif
