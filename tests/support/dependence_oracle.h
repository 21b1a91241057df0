// Which evidence the wanted nodes of a network depend on (the targets, or
// every node without targets), worked out on the test's model of the
// network (support/evidence_model.h) by d-separation, apart from the
// engine's sub-networks.
//
// A wanted node depends on a piece of evidence when the table of that
// evidence bears on what the node shows: for a finding, the row of its
// node's table; for virtual evidence, the likelihoods, taken as the table of
// an observed child of its node. In the graph, a parameter node is put above
// each such observed node, and the evidence is depended on when its
// parameter node is d-connected to the wanted node given all the evidence
// set from outside. An unobserved wanted node is itself the end of the
// trail; an observed one needs no posterior, and the end of its trail is its
// own parameter node (so it depends on the evidence on its parents' side,
// not on what its finding cuts off below it); every node depends on its own
// finding and virtual evidence. A finding that other evidence implies
// carries no information of its own: it counts as unknown. An intervention
// cuts its node off from its parents and has no parameter node.
//
// The update must refuse exactly when the evidence depended on is
// impossible given the findings it is conditioned on: the model in which
// every other finding is certain of its outcome (its children still see it)
// and every other virtual evidence is dropped has probability 0.
#ifndef TARSK_TESTS_SUPPORT_DEPENDENCE_ORACLE_H
#define TARSK_TESTS_SUPPORT_DEPENDENCE_ORACLE_H

#include <vector>

#include "support/evidence_model.h"

class VRK_network;

namespace tarsk_test {

// Per handle, whether a wanted node depends on the node's finding and on
// its virtual evidence.
struct DependedEvidence {
  std::vector<char> finding;
  std::vector<char> likelihoods;
};

DependedEvidence EvidenceWantedNodesDependOn(const EvidenceModel& model);

// The model with the evidence no wanted node depends on made neutral: a
// finding's table certain of its outcome under every parent configuration,
// virtual evidence dropped. Its probability of evidence is 0 exactly when
// the depended-on evidence is impossible, and its posteriors of the wanted
// nodes are their answers otherwise.
EvidenceModel KeepingDependedEvidence(const EvidenceModel& model, const DependedEvidence& depended);

// The model of a network of discrete chance nodes as it stands: graph,
// expanded tables, findings and interventions set from outside (not implied
// ones), virtual evidence and targets; with `wanted` given, those nodes are
// the targets instead of the network's.
EvidenceModel ModelOfNetwork(VRK_network& network, const std::vector<int>* wanted = nullptr);

// The posteriors of the model's nodes given the evidence its wanted nodes
// depend on (KeepingDependedEvidence) and that evidence's probability: 0,
// the posteriors left empty, exactly when the update must refuse.
double EnumerateDependedEvidence(const EvidenceModel& model, std::vector<std::vector<double>>& posteriors);

}  // namespace tarsk_test

#endif
