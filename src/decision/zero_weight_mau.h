// A multi-attribute utility node whose weights are all 0 is worth 0 in
// every configuration, whatever its utility parents are worth: it adds
// nothing to the expected utility of any choice, and a diagram whose only
// utility it is gives every decision the value 0. Nothing is wrong with the
// numbers, so nothing is refused; but such weights are mostly a table never
// filled in, and the solve says so.
#ifndef TARSK_DECISION_ZERO_WEIGHT_MAU_H
#define TARSK_DECISION_ZERO_WEIGHT_MAU_H

class VRK_network;

// Logs a warning (code 0) in the network's Logger for every multi-attribute
// utility node combining one or more utility parents by weights that are
// all 0.
void VRK_warnZeroWeightMauNodes(VRK_network& network);

#endif
