// Whether the evidence a whole network holds is possible: the question the
// influence-diagram solvers ask before they do any work and a diagnosis
// session asks when it names the observation that cannot be, answered by
// the one check of a piece's evidence (VRK_checkPieceEvidence: its tables at
// a glance, then the search over their zeros, then a junction tree).
//
// The piece asked about holds every node with evidence and its ancestors
// through the arcs a belief update follows: a decision is a chance root of
// uniform choices (what is seen before it tells it nothing about the
// world), a node set from outside (an intervention) is a root holding its
// outcome, and utility nodes take no part. Each node's likelihoods are an
// observed child of their own. The evidence is then possible exactly when
// one configuration of the piece agrees with it and has a positive entry in
// every table: for an influence diagram, when some choice of the decisions
// leaves it probability above 0.
#ifndef TARSK_INFERENCE_EVIDENCE_POSSIBILITY_H
#define TARSK_INFERENCE_EVIDENCE_POSSIBILITY_H

#include <string>
#include <vector>

#include "inference/piece_evidence.h"

class VRK_network;

// The findings asked about in place of the network's: per handle, -1 for
// none, else the outcome. Likelihoods and interventions stay the network's.
typedef std::vector<int> VRK_findingSet;

// The network's findings (its real evidence, not what other evidence
// implies), one entry per slot.
VRK_findingSet VRK_networkFindings(const VRK_network& network);

// kPossible or kImpossible; kUnchecked, with why (may be null), when the
// piece's junction tree would pass the default clique-weight limit, memory
// ran out, or a node of the piece has no discrete table (an equation node),
// so that it is not known. With `findings` the question is asked of those
// findings instead of the network's; they must hold one entry per slot of
// the network (std::logic_error otherwise: a caller's fault, which no
// answer about other findings would show).
VRK_pieceEvidence VRK_checkNetworkEvidence(VRK_network& network, const VRK_findingSet* findings = nullptr,
                                           std::string* why = nullptr);

#endif
