// VRK_policyValues: the value of a decision node. Its table, written by the
// influence-diagram solvers, holds an expected utility per choice for every
// configuration of the indexing parents. It takes evidence (a decision set
// by the user) but no virtual evidence.
#ifndef TARSK_DEFINITIONS_POLICY_VALUES_H
#define TARSK_DEFINITIONS_POLICY_VALUES_H

#include "definitions/disc_val.h"

class VRK_policyValues : public VRK_discVal {
 public:
  VRK_policyValues(VRK_network* network, int handle) : VRK_discVal(network, handle) {}
  explicit VRK_policyValues(const VRK_savedEvidence& saved) : VRK_discVal(saved) {}
  VRK_policyValues(const VRK_policyValues& other, VRK_network* network)
      : VRK_discVal(other, network) {}
  ~VRK_policyValues() override = default;

  VRK_nodeVal* Clone(VRK_network* network) const override;
  int GetType() const override { return kPolicyValues; }
};

#endif
