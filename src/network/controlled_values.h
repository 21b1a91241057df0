// Handing interventions from one network to another with the same handles
// (a working copy, an unrolled or discretized copy). A controlled value that
// arrives as ordinary evidence would tell its causes about itself; entered
// as a controlled value it cuts the node off from them, as in the source.
#ifndef TARSK_NETWORK_CONTROLLED_VALUES_H
#define TARSK_NETWORK_CONTROLLED_VALUES_H

class VRK_network;

// Every controlled value of `from`, in handle order, set as a controlled
// value on the node of the same handle in `to` (skipped where `to` has no
// such node). Call it before any other evidence goes into `to`: a node takes
// a controlled value only while its descendants hold no ordinary evidence.
// 0, or the first refusal's code with *failed set to its handle.
int VRK_enterControlledValues(const VRK_network& from, VRK_network& to, int* failed = nullptr);

#endif
