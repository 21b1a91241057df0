// VRK_savedEvidence: the evidence of one node kept across a change of the
// node's definition type: captured by the old value, handed to the new
// definition, which keeps what still fits the new type.
#ifndef TARSK_DEFINITIONS_SAVED_EVIDENCE_H
#define TARSK_DEFINITIONS_SAVED_EVIDENCE_H

#include <vector>

#include "definitions/likelihood_pair.h"

class VRK_network;

struct VRK_savedEvidence {
  static constexpr int kNone = 0;
  static constexpr int kOutcome = 1;
  static constexpr int kValue = 2;
  static constexpr int kVirtual = 3;

  VRK_savedEvidence(VRK_network* net, int node) : network(net), handle(node) {}

  VRK_network* network;
  int handle;
  int kind = kNone;
  int outcome = -1;
  double value = 0.0;
  // Outcome evidence set by intervention.
  bool controlled = false;
  // The likelihoods, as set and as scaled, of kind kVirtual.
  VRK_likelihoodPair likelihoods;
};

#endif
