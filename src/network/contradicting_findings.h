// Impossible evidence said with the findings that make it so. A belief
// update refused -43 names the family in which every entry became 0, which
// may lie far from the findings that caused it; with relevance reasoning off
// the findings were taken unchecked as they were set. The update's last
// refusal then goes on with the findings of outcomes that contradict one
// another under the propagation rules relevance reasoning follows, named as
// a dynamic network's update names them (dynamic/slice_finding_search.h):
// "All potential entries are zeros for node Wet, so the evidence is
// impossible: the findings 'Rain' = 'yes' and 'Wet' = 'no' contradict one
// another". Where the findings alone contradict nothing (likelihoods or the
// tables make the evidence impossible) the refusal stays as it was.
#ifndef TARSK_NETWORK_CONTRADICTING_FINDINGS_H
#define TARSK_NETWORK_CONTRADICTING_FINDINGS_H

#include <functional>
#include <string>

class VRK_network;

// Runs the update of the network, its messages held back and logged after
// it, the last -43 among them with the findings named. For the update a
// caller asked for: an update run inside another (a dynamic network's
// unrolled copy, an influence diagram's scenario) is said by the update
// around it.
int VRK_updateNamingFindings(VRK_network& network, const std::function<int()>& update);

// "the findings 'Rain' = 'yes' and 'Wet' = 'no' contradict one another",
// "the finding 'X' = 'a' has probability 0"; empty where the findings of
// the network, a network without plate nodes, contradict nothing, or where
// memory runs out on the way.
std::string VRK_nameContradictingFindings(VRK_network& network);

#endif
