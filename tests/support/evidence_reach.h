// The evidence a belief update's answer for some wanted nodes rests on, as
// the documentation of targets has it, worked out on the network's arcs
// apart from the engine's sub-networks: the arcs are followed from the
// wanted nodes both ways, except an arc out of a node with evidence set on
// the network (its children take its outcome as given, whatever its
// probability) and an arc into a node that is not wanted, has no evidence
// and only such nodes below it; the evidence of the nodes reached counts.
// A finding that other evidence implies cuts no arc. Whether such a finding
// makes its node one with evidence, so that the arcs into it lead on, is
// the caller's choice: an implied outcome says nothing of its own, yet it
// holds only where the rest of the evidence is possible.
#ifndef TARSK_TESTS_SUPPORT_EVIDENCE_REACH_H
#define TARSK_TESTS_SUPPORT_EVIDENCE_REACH_H

#include <vector>

#include "network/network.h"

namespace tarsk_test {

// Whether a node's evidence was set on the network (not implied by other
// evidence).
bool HasSetEvidence(VRK_network& network, int handle);

// Per handle, whether the node is reached from the wanted nodes; with
// `impliedIsEvidence` a node whose only evidence is implied is no barren
// node.
std::vector<char> ReachedFrom(VRK_network& network, const std::vector<int>& wanted, bool impliedIsEvidence);

// The posteriors of the nodes (by handle) given the evidence of the reached
// ones, their observed parents' outcomes taken as given, and the
// probability of that evidence: enumeration over a copy in which every node
// with evidence set outside the reached ones is certain of its outcome
// whatever its parents and no finding is implied. 0; -43 (posteriors
// empty) when that evidence is impossible.
int EnumerateReached(VRK_network& network, const std::vector<char>& reached,
                     std::vector<std::vector<double>>& posteriors, double* probability);

}  // namespace tarsk_test

#endif
