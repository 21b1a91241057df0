/*
 * Nearly all work goes to the discrete base class; what differs here is the value object, a
 * VRK_policyValues instead of a belief vector, and a conversion that first cuts the node off from
 * its parents.
 */
#include "definitions/decision.h"

#include "definitions/policy_values.h"
#include "network/network.h"
#include "network/node.h"

VRK_decision::VRK_decision(VRK_network* network, int handle)
    : VRK_discDef(network, handle, DefaultOutcomeIds(true)) {}

VRK_decision::VRK_decision(const VRK_conversionData& data) : VRK_discDef(data) {}

VRK_decision::VRK_decision(const VRK_decision& other, VRK_network* network)
    : VRK_discDef(other, network) {}

VRK_decision::~VRK_decision() = default;

VRK_nodeDef* VRK_decision::Clone(VRK_network* network) const {
  return new VRK_decision(*this, network);
}

VRK_nodeVal* VRK_decision::CreateValue() const {
  return new VRK_policyValues(GetNetwork(), GetHandle());
}

VRK_nodeVal* VRK_decision::CreateValue(const VRK_savedEvidence& saved) const {
  return new VRK_policyValues(saved);
}

void VRK_decision::FillConversionData(VRK_conversionData& data) {
  // Informational arcs mean nothing to the other node types.
  VRK_intArray parents(GetParents());
  // The loop walks a copy, because removing an arc edits the node's own parent list while the
  // handles are still needed.
  for (int i = parents.GetSize() - 1; i >= 0; i--) GetNetwork()->RemoveArc(parents[i], GetHandle(), 0);
  VRK_discDef::FillConversionData(data);
}
