// Network operations the natives call that the engine does not offer yet:
// the probability of evidence, the most probable explanation and node
// marginalization. Each has the arguments of the network operation it stands
// for and, until that exists, answers like every other missing service: -1
// with "... is not available yet" in the network's Logger. Once the network
// has the operation, the body becomes a plain call of it and the natives stay
// as they are.
#ifndef TARSK_JNI_PENDING_SERVICES_H
#define TARSK_JNI_PENDING_SERVICES_H

#include <utility>
#include <vector>

class VRK_network;

// Probability of the current evidence (mode 0 from Java).
int NetworkProbEvidence(VRK_network& net, double* probability, int mode);
// (node handle, outcome index) of every node without evidence, the
// probability of that explanation and of the evidence; seed 0 from the clock.
int NetworkAnnealedMPE(VRK_network& net, std::vector<std::pair<int, int>>& explanation, double* probability,
                       double* evidenceProbability, int seed);
// Removes the node by folding it into its children's tables.
int NetworkMarginalizeNode(VRK_network& net, int handle);

#endif
