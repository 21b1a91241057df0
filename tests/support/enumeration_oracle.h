// Reference posteriors by brute force: the joint distribution of a small
// network of discrete chance nodes is summed over every configuration of all
// its nodes, honouring hard evidence (real or propagated), virtual evidence
// and interventions: a controlled value (an intervention) is set from
// outside, so its node is held at its outcome and its own table is no
// factor (its arcs from its parents are cut; its children still depend on
// it). Tests install it as a network's algorithm of code 0 and compare the
// engine's algorithms with it.
#ifndef TARSK_TESTS_SUPPORT_ENUMERATION_ORACLE_H
#define TARSK_TESTS_SUPPORT_ENUMERATION_ORACLE_H

#include <vector>

#include "network/network.h"

namespace tarsk_test {

// Posterior of every node given the network's evidence, indexed by handle
// (empty for handles that name no node), and the probability of the
// evidence. 0; -43 when the evidence is impossible; -51 when a node has no
// outcome table (decisions, utilities); -42 when there are more than 2^24
// configurations.
int EnumeratePosteriors(VRK_network& network, std::vector<std::vector<double>>& posteriors,
                        double* probabilityOfEvidence);

// P(configuration of the listed nodes, evidence) for every configuration of
// them, in `joint` (the last node varying fastest), and the probability of
// the evidence. Evidence and interventions as above. 0; -2 for a handle
// that names no node; -51 and -42 as above. Impossible evidence gives a
// joint of zeros.
int EnumerateJoint(VRK_network& network, const std::vector<int>& handles, std::vector<double>& joint,
                   double* probabilityOfEvidence);

// Writes the posteriors into the values of the wanted nodes (the targets
// when there are any, else every node) and marks them valid. On impossible
// evidence logs -43 and marks nothing valid.
int EnumerationUpdate(VRK_network& network);

// EnumerationUpdate as an algorithm a network can be given for a code; it
// counts its runs.
class EnumerationAlgorithm : public VRK_beliefAlgorithm {
 public:
  int UpdateBeliefs(VRK_network& network) override {
    runs++;
    return EnumerationUpdate(network);
  }
  // The enumerated probability of the evidence; -1 in prob (and -43) when
  // the evidence is impossible.
  int ProbabilityOfEvidence(VRK_network& network, double& prob) override {
    probabilityRuns++;
    std::vector<std::vector<double>> posteriors;
    int status = EnumeratePosteriors(network, posteriors, &prob);
    if (status != 0) prob = -1;
    return status;
  }
  int runs = 0;
  int probabilityRuns = 0;
};

// An algorithm that always fails: -1 with the message "The algorithm failed";
// it computes no probability of evidence either. Tests put it in place of
// code 0 to see how callers handle a failed update.
class FailingAlgorithm : public VRK_beliefAlgorithm {
 public:
  int UpdateBeliefs(VRK_network& network) override {
    runs++;
    return network.GetLogger()->Error(-1, "The algorithm failed");
  }
  int runs = 0;
};

}  // namespace tarsk_test

#endif
