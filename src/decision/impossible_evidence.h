// Impossible evidence in an influence diagram: whether the user's evidence
// (findings, likelihoods, interventions) has probability 0 whatever the
// decisions choose, and the one message both solvers give when it has.
//
// A solver's own runs set outcomes the user never set (scenario nodes, the
// merged utility's first outcome, a decision fixed to its choice) and
// complain about them in their own words, naming nodes of a private copy;
// those complaints say nothing the user can act on. The refusal instead
// names the evidence the user set, in the order of identifiers, so that it
// reads the same however the diagram was built or read.
#ifndef TARSK_DECISION_IMPOSSIBLE_EVIDENCE_H
#define TARSK_DECISION_IMPOSSIBLE_EVIDENCE_H

#include <string>

class VRK_network;

namespace vrk_decision {

// The message of a solve refused because the evidence is impossible.
std::string ImpossibleEvidenceText(const VRK_network& network);

// Logs that message with -43 and answers -43.
int RefuseImpossibleEvidence(VRK_network& network);

// True when the user's evidence (findings, likelihoods, interventions) has
// probability 0 whatever the decisions choose, by the check every part of
// the system asks (inference/evidence_possibility.h): the decisions taken
// as uniform choices that their parents do not inform. False also when the
// check cannot tell (a junction tree past the default limit): the solve then
// goes on and its own runs tell. `possible`, when given, says whether the
// check proved the evidence possible.
bool EvidenceImpossible(VRK_network& network, bool* possible = nullptr);

}  // namespace vrk_decision

#endif
