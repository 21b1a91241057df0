// VRK_bayesianSearch: the options of score-based structure learning and its
// entry point. One record serves Bayesian search and greedy thick thinning
// (the flag). Learn replaces the network's content by one chance node per
// data-set variable (node k is column k), turns the background knowledge into
// an arc mark matrix, lets VRK_bsSearch find the best-scoring structure,
// estimates every table from the data and lays the network out. The caller's
// data set is never changed (the learner works on a copy).
#ifndef TARSK_LEARNING_STRUCTURE_BAYESIAN_SEARCH_H
#define TARSK_LEARNING_STRUCTURE_BAYESIAN_SEARCH_H

#include <cstdint>
#include <string>
#include <vector>

#include "learning/data/setting_ranges.h"
#include "learning/structure/time_limit.h"
#include "learning/structure/bk_knowledge.h"

class VRK_bsIterationCallback;
class VRK_dataset;
class VRK_network;
class VRK_progress;

struct VRK_bayesianSearch {
  int maxParents = 5;
  int maxSearchTime = 0;
  int iterationCount = 20;
  double linkProbability = 0.1;
  double priorLinkProbability = 0.001;
  int priorSampleSize = 50;
  int randSeed = 0;
  bool greedyThickThinning = false;
  int64_t memoryLimit = 2048;
  bool layout = true;
  VRK_bkKnowledge bkKnowledge;

  // What each setting may be. The seed takes any value (0 seeds from the
  // clock). The prior link probability is neither 0 nor 1: the structure
  // prior takes the logarithms of it and of its complement.
  static constexpr VRK_settingRange kMaxParentsRange =
      VRK_settingRange::AtLeast("setMaxParents", "the largest number of parents", 0);
  static constexpr VRK_settingRange kMaxSearchTimeRange = VRK_timeLimit::kSecondsRange;
  static constexpr VRK_settingRange kIterationCountRange =
      VRK_settingRange::AtLeast("setIterationCount", "the number of restarts", 1);
  static constexpr VRK_settingRange kPriorSampleSizeRange =
      VRK_settingRange::AtLeast("setPriorSampleSize", "the equivalent sample size of the prior", 1);
  static constexpr VRK_settingRange kLinkProbabilityRange =
      VRK_settingRange::UnitInterval("setLinkProbability", "the link probability of the start structures", true);
  static constexpr VRK_settingRange kPriorLinkProbabilityRange =
      VRK_settingRange::UnitInterval("setPriorLinkProbability", "the prior link probability", false);

  // -4 (logged) for a setting outside its range; -2 for knowledge that
  // contradicts itself or forces more parents on a node than maxParents.
  int Learn(const VRK_dataset& data, VRK_network& net, VRK_progress* progress, VRK_bsIterationCallback* callback,
            double* bestScoreOut, int* bestIterationOut, double* logLikelihoodOut) const;
  // Empty, or the refusal of the first setting outside its range.
  std::string CheckSettings() const;
  // Empty, or what says that the forced arcs give a node more parents than
  // maxParents: forced arcs fill a node's parent places first, and the
  // search never gives a node more parents than the limit, so such
  // knowledge is refused rather than half honoured.
  std::string FindForcedParentsBeyondLimit(const VRK_dataset& data) const;
  int CheckData(VRK_network& net, const VRK_dataset& data) const;
  // What the learner's messages begin with: "BS: ", or "Greedy thick
  // thinning: " for greedy thick thinning.
  const char* Prefix() const;
  static int ReportDataError(VRK_network& net, const VRK_dataset& data, int variable, const char* message);
  // Empty without forced, forbidden or tier knowledge; pairs naming a
  // column outside the data set are left out.
  void GetArcConstraints(const VRK_dataset& data, std::vector<std::vector<signed char>>& marks) const;
};

#endif
