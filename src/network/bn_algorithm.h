// The codes of the Bayesian-network algorithms a network updates its beliefs
// with (VRK_network::SetDefaultBNAlgorithm), numbered as the files and the
// Java classes number them: every part of the engine that picks or tells
// apart an algorithm names it here.
#ifndef TARSK_NETWORK_BN_ALGORITHM_H
#define TARSK_NETWORK_BN_ALGORITHM_H

struct VRK_bnAlgorithm {
  enum Code : int {
    kClustering = 0,
    kLogicSampling = 1,
    kPolytree = 2,
    kLikelihoodWeighting = 3,
    kSelfImportance = 4,
    kLikelihoodWeighting2 = 5,
    kBackwardSampling = 6,
    kAdaptiveImportance = 7,
    kEpis = 8,
    kLoopyPropagation = 9,
    kCliqueEngine = 10,
    kRelevanceDecomposition = 11,
    kRelevanceDecomposition2 = 12,
    // The number of codes, 0 to 12.
    kCount = 13
  };
  // The codes that answer by exact propagation: their answers are as exact
  // as the doubles allow, read again from the memo when nothing changed,
  // and computed in extended range where the doubles lost something.
  static constexpr bool IsExact(int code) {
    return code == kClustering || code == kPolytree || code == kCliqueEngine || code == kRelevanceDecomposition ||
           code == kRelevanceDecomposition2;
  }
};

#endif
