// Checking an algorithm's update against the posteriors enumeration gives.
#ifndef TARSK_TESTS_SUPPORT_ORACLE_CHECKS_H
#define TARSK_TESTS_SUPPORT_ORACLE_CHECKS_H

#include <string>
#include <vector>

#include "network/network.h"

namespace tarsk_test {

// Updates the beliefs afresh with the algorithm of that code: values
// invalidated and the Logger emptied first. The update's status.
int UpdateWithAlgorithm(VRK_network& network, unsigned code);

// Solves an influence diagram with the influence-diagram algorithm of that
// code (0 Cooper's, 1 best policy). The update's status.
int SolveWithAlgorithm(VRK_network& network, int code);

// Asks for the update again with nothing changed, the exact-answer memo in
// checking mode: an exact code then propagates although the memo would
// answer, and the memo's answer is compared with the propagation's. Expects
// the same status as `status` (the status of the update just before) and no
// contradiction of the memo.
void ExpectMemoAnswerConfirmed(VRK_network& network, int status, const std::string& where);

// Expects the status and the last logged message of an update that met
// impossible evidence: -43, and the message about a node whose potential
// entries are all zeros.
void ExpectImpossibleEvidenceFailure(VRK_network& network, int status, const std::string& where);

// Asserts that the node's value has as many entries as the posterior and
// each lies within the tolerance of it. Fatal failures end this check only:
// callers wrap it in ASSERT_NO_FATAL_FAILURE.
void AssertPosterior(VRK_network& network, int handle, const std::vector<double>& posterior, double tolerance,
                     const std::string& where);

}  // namespace tarsk_test

#endif
