// Seeded random Bayesian networks of CPT nodes for tests against
// enumeration: random DAGs with loops, optional deterministic tables (so that
// evidence implies other evidence) and zero entries, and evidence drawn from
// a forward sample so that it is possible.
#ifndef TARSK_TESTS_SUPPORT_RANDOM_NETWORK_H
#define TARSK_TESTS_SUPPORT_RANDOM_NETWORK_H

#include <random>
#include <vector>

#include "network/network.h"

namespace tarsk_test {

struct RandomNetworkShape {
  int nodes = 8;
  int maxParents = 3;
  int maxOutcomes = 3;
  // Chance that a node's table is deterministic (every row one 1.0).
  double deterministicShare = 0.0;
  // Chance that a table entry is 0 (each row keeps a positive entry).
  double zeroShare = 0.0;
  // Chance that a positive table entry is tiny (about 1e-13 against the
  // row's others), so that its row holds an entry near 1.
  double tinyShare = 0.0;
};

// A shape from its fields, for tables of cases.
RandomNetworkShape MakeShape(int nodes, int maxParents, int maxOutcomes, double deterministicShare,
                             double zeroShare);

// Fills a row of n entries that is certain but for tiny ones: `tiny` at
// every outcome but `certain` (other < 0), or at `other` alone beside exact
// zeros, and the rest of 1 at `certain`. With 1e-20 that rest is stored as
// 1.0, with 1e-16 as the double below 1: only exact zeros rule outcomes out.
void FillNearCertainRow(double* row, int n, int certain, int other, double tiny);

// Adds nodes "n0", "n1", ... to the network, each with up to maxParents
// parents among the nodes before it; returns their handles in order.
std::vector<int> MakeRandomNetwork(VRK_network& network, std::mt19937& rng,
                                   const RandomNetworkShape& shape);

// One configuration drawn from the network's joint distribution (outcome per
// handle, -1 for free slots); nodes listed in `handles`, parents first.
std::vector<int> ForwardSample(VRK_network& network, const std::vector<int>& handles,
                               std::mt19937& rng);

// Sets hard evidence on each node with the given chance, at the sampled
// outcome; returns the handles observed. Evidence the network refuses
// (already implied by other evidence) is skipped.
std::vector<int> ObserveSample(VRK_network& network, const std::vector<int>& handles,
                               const std::vector<int>& sample, double share, std::mt19937& rng);

// Gives each node without evidence virtual evidence with the given chance.
void AddVirtualEvidence(VRK_network& network, const std::vector<int>& handles, double share,
                        std::mt19937& rng);

// Sets a random outcome from outside (an intervention) on each node without
// evidence with the given chance; what the network refuses (a node with an
// observed descendant) is left out.
void AddInterventions(VRK_network& network, const std::vector<int>& handles, double share, std::mt19937& rng);

// Adds a child "impossible" of `parent` with three outcomes, the last of
// probability 0 under every parent outcome, and observes it there (with
// relevance reasoning off meanwhile, which would refuse it). Answers the node
// through which a target sees that evidence: the parent, or the new node when
// the parent's own evidence cuts it off; -1, failing the calling test, when
// the network refuses the observation.
int AddImpossibleObservation(VRK_network& network, int parent);

// Makes targets of none (kind 0), one (kind 1) or half, at least two (other
// kinds), of the nodes, drawn at random; `first`, unless -1, is one of them
// and comes first. Answers the targets.
std::vector<int> ChooseTargets(VRK_network& network, const std::vector<int>& handles, int kind,
                               int first, std::mt19937& rng);

}  // namespace tarsk_test

#endif
