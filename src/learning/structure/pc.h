// VRK_pc: the options of the PC structure learner and its runs. PC starts
// from the complete undirected graph and removes the edge between two
// variables as soon as some set of neighbours makes them conditionally
// independent (sets of size 0, 1, 2, ...: G-squared on counts for discrete
// data, Fisher's z on partial correlations for continuous data), then
// orients edges by background knowledge, at colliders found through the
// separating sets, and by propagation that avoids new colliders and cycles.
// LearnLagged is the variant for continuous data holding time-lagged copies
// of a set of series.
#ifndef TARSK_LEARNING_STRUCTURE_PC_H
#define TARSK_LEARNING_STRUCTURE_PC_H

#include <cstdint>
#include <string>
#include <vector>

#include "learning/data/setting_ranges.h"
#include "learning/structure/time_limit.h"
#include "learning/structure/bk_knowledge.h"
#include "learning/structure/sep_sets.h"

class VRK_countCache;
class VRK_countTree;
class VRK_dataset;
class VRK_pattern;
class VRK_progress;

// Upper tail of the chi-square distribution with df degrees of freedom at x
// (the regularized upper incomplete gamma Q(df / 2, x / 2)); -1 for x < 0 or
// df <= 0.
double VRK_chiSquareTail(double df, double x);
// Two-sided p-value of Fisher's z for a partial correlation r given a
// conditioning set of the given size over N records.
double VRK_fisherZPValue(double r, int records, int conditioningSize);

struct VRK_pc {
  using SepSets = VRK_sepSets;
  using Flags = std::vector<std::vector<char>>;

  int64_t memoryLimit = 2048;
  int maxAdjacency = 8;
  int maxSearchTime = 0;
  double significance = 0.05;
  VRK_bkKnowledge bkKnowledge;
  std::vector<int> excludedVariables;

  // What each setting may be.
  static constexpr VRK_settingRange kMaxAdjacencyRange =
      VRK_settingRange::AtLeast("setMaxAdjacency", "the largest conditioning set", 0);
  static constexpr VRK_settingRange kMaxSearchTimeRange = VRK_timeLimit::kSecondsRange;
  static constexpr VRK_settingRange kSignificanceRange =
      VRK_settingRange::UnitInterval("setSignificance", "the significance level", false);
  // Empty, or the refusal of the first setting outside its range.
  std::string CheckSettings() const;

  // 0 (also after a time-out), -4 with the message in *errorText for a
  // setting outside its range, -1 with the message in *errorText for
  // refused data, -2 with it for background knowledge that contradicts
  // itself (VRK_bkKnowledge::FindContradiction), -99 when cancelled, -42 when a single count query does not
  // fit the count memory limit. Nothing is logged.
  static int Learn(const VRK_pc& options, const VRK_dataset& data, VRK_pattern& pattern, VRK_progress* progress,
                   std::string* errorText);
  // Time-lagged continuous data: 2 (T + 1) blocks of s columns. 0, -99,
  // -4 for a setting outside its range, or -1 for an empty data set or
  // T < 0.
  static int LearnLagged(const VRK_pc& options, const VRK_dataset& data, int T, std::vector<std::vector<int>>& lags,
                         VRK_pattern& pattern, VRK_dataset* output, VRK_progress* progress);
  static int SearchAdjacencies(const VRK_pc& options, VRK_countCache& cache, VRK_pattern& pattern, SepSets& sepsets);
  static int GetLaggedColumn(int s, int series, int lag, int kind) { return s * (kind - 1) + 2 * s * lag + series; }

  // Whether some set of V neighbours of x separates x from y; raises pMax
  // (and sets sepset) for a p-value above the significance.
  static void TestIndependence(VRK_pattern& pattern, VRK_countCache* cache, int V, const std::vector<int>& excluded,
                               int x, int y, double significance, double& pMax, std::vector<int>& sepset,
                               VRK_countTree* tree, bool discrete, double& cmi, Flags& untestable);
  static bool MarkConnectingNodes(const VRK_pattern& pattern, int v, int t, int u, std::vector<char>& visited,
                                  std::vector<char>& onPath);
  // The G-squared test of x and y given S (ascending); p = -1 when the table
  // has too few records per cell. `remember`: the count tree may keep the
  // table for a test of the same variables to come.
  static double TestDiscrete(VRK_countTree& tree, int x, int y, const std::vector<int>& S, double& cmi,
                             bool remember = true);
};

#endif
