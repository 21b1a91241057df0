/*
 * Puts a copy of a decision node's value into the given network.
 */
#include "definitions/policy_values.h"

VRK_nodeVal* VRK_policyValues::Clone(VRK_network* network) const {
  return new VRK_policyValues(*this, network);
}
