// VRK_voiEngine: value-of-information computation over its own working copy
// of a network. Until the decision subsystem is built, Compute answers that
// it is not available.
#ifndef TARSK_DECISION_VOI_ENGINE_H
#define TARSK_DECISION_VOI_ENGINE_H

class VRK_network;
class VRK_valueOfInfo;

class VRK_voiEngine {
 public:
  explicit VRK_voiEngine(VRK_network* network) : network_(network) {}
  int Compute(VRK_valueOfInfo& request);

 private:
  VRK_network* network_;
};

#endif
