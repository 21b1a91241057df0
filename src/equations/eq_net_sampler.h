// VRK_eqNetSampler: the sampler of a network with equation nodes, built on
// the stack for one belief update. When Prepare declines, the network falls
// back to its Bayesian-network algorithm. Until the equation subsystem is
// built it always declines.
#ifndef TARSK_EQUATIONS_EQ_NET_SAMPLER_H
#define TARSK_EQUATIONS_EQ_NET_SAMPLER_H

class VRK_network;
class VRK_progress;

class VRK_eqNetSampler {
 public:
  explicit VRK_eqNetSampler(VRK_network* network) : network_(network) {}
  bool Prepare() { return false; }
  int Sample(VRK_progress* progress);

 private:
  VRK_network* network_;
};

#endif
