// The Bayesian search learner.
#include "learning/structure/bayesian_search.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "foundation/logger.h"
#include "foundation/progress.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/structure/bs_search.h"
#include "learning/structure/learner_checks.h"
#include "network/layout_options.h"
#include "network/network.h"

namespace {
// Runs a structure-learning job from the first option check to a finished network. Learn drives
// it: settings, data and background knowledge are checked in that order, and a refusal returns
// before CreateNetworkNodes replaces the content of the network. After that, a private copy of the
// data, its matches to the nodes and the mark matrix are handed to VRK_bsSearch, and the
// parameters are estimated from the same copy and matches. The helpers are const or static, so a
// run leaves the option record unchanged.
constexpr int kMaxVariables = 32767;
}

const char* VRK_bayesianSearch::Prefix() const { return greedyThickThinning ? "Greedy thick thinning: " : "BS: "; }

int VRK_bayesianSearch::ReportDataError(VRK_network& net, const VRK_dataset& data, int variable, const char* message) {
  return ReportVariableError(net, data, variable, "BS: ", message);
}

// The shared checks run first and their status is passed on unchanged. The size limit is
// inclusive: 32767 variables pass and 32768 are refused.
int VRK_bayesianSearch::CheckData(VRK_network& net, const VRK_dataset& data) const {
  int status = CheckCompleteDiscreteData(net, data, Prefix());
  if (status != 0) return status;
  // The search keeps node indices and path lengths in 16 bits.
  if (data.GetNumberOfVariables() > kMaxVariables)
    return net.GetLogger()->ErrorF(-1, "%stoo many variables (%d; at most %d)", Prefix(), data.GetNumberOfVariables(),
                                   kMaxVariables);
  return 0;
}

// Rows are the arc's start and columns its end. Later steps overwrite earlier ones, so a forbidden
// or tier mark beats a forced one. Learn calls this only after FindContradiction has refused
// knowledge in which that would drop a forced arc.
void VRK_bayesianSearch::GetArcConstraints(const VRK_dataset& data,
                                           std::vector<std::vector<signed char>>& marks) const {
  marks.clear();
  if (bkKnowledge.IsEmpty()) return;
  int n = data.GetNumberOfVariables();
  marks.assign(static_cast<size_t>(n), std::vector<signed char>(static_cast<size_t>(n), 0));
  // Self arcs are marked forbidden before the lists are read. A forced self pair would turn this
  // back to 1, but FindContradiction refuses such a pair first.
  for (int i = 0; i < n; i++) marks[i][i] = 2;
  // The knowledge's integers are columns; one outside the data set (a
  // knowledge neither matched nor built in column order) constrains nothing.
  auto inside = [n](int index) { return index >= 0 && index < n; };
  for (const auto& arc : bkKnowledge.forcedArcs)
    if (inside(arc.first) && inside(arc.second)) marks[arc.first][arc.second] = 1;
  for (const auto& arc : bkKnowledge.forbiddenArcs)
    if (inside(arc.first) && inside(arc.second)) marks[arc.first][arc.second] = 2;
  // A variable without a tier pair is in tier 0, as the knowledge file
  // leaves it (it writes no pair for tier 0): no arc may lead into it from a
  // higher tier, just as for a variable given tier 0 by a call.
  if (bkKnowledge.tierAssignments.empty()) return;
  // With tiers {0, 1, 1}, the arcs 1 -> 0 and 2 -> 0 become forbidden, while 0 -> 1 and both arcs
  // between 1 and 2 keep their marks.
  std::vector<int> tier = bkKnowledge.TiersOf(n);
  for (int u = 0; u < n; u++)
    for (int v = 0; v < n; v++)
      if (tier[static_cast<size_t>(v)] < tier[static_cast<size_t>(u)]) marks[u][v] = 2;
}

std::string VRK_bayesianSearch::CheckSettings() const {
  return VRK_settingRange::FirstRefusal({{&kMaxParentsRange, maxParents},
                                         {&kMaxSearchTimeRange, maxSearchTime},
                                         {&kIterationCountRange, iterationCount},
                                         {&kPriorSampleSizeRange, priorSampleSize},
                                         {&kLinkProbabilityRange, linkProbability},
                                         {&kPriorLinkProbabilityRange, priorLinkProbability}});
}

// Counts distinct parents, so a forced arc listed twice takes one place. With maxParents 2 and the
// arcs 0 -> 3, 1 -> 3, 2 -> 3 and again 0 -> 3, variable 3 has the set {0, 1, 2} and is refused;
// two parents would pass.
std::string VRK_bayesianSearch::FindForcedParentsBeyondLimit(const VRK_dataset& data) const {
  int n = data.GetNumberOfVariables();
  std::vector<std::set<int>> forced(static_cast<size_t>(n));
  for (const auto& arc : bkKnowledge.forcedArcs)
    if (arc.first >= 0 && arc.first < n && arc.second >= 0 && arc.second < n && arc.first != arc.second)
      forced[static_cast<size_t>(arc.second)].insert(arc.first);
  for (int v = 0; v < n; v++) {
    const std::set<int>& parents = forced[static_cast<size_t>(v)];
    if (static_cast<int>(parents.size()) <= maxParents) continue;
    std::string names;
    for (int p : parents) names += (names.empty() ? "'" : ", '") + data.GetVariableId(p) + "'";
    return "the forced arcs give '" + data.GetVariableId(v) + "' " + std::to_string(parents.size()) + " parents (" +
           names + "), more than the largest number of parents, " + std::to_string(maxParents) +
           " (setMaxParents): forced arcs count first towards the limit, so raise it or force fewer arcs";
  }
  return std::string();
}

// Returns 0 on success and -99 as soon as a progress tick answers false. The progress object and
// the score and iteration outputs may be null. A stop or failure after node creation returns with
// the new nodes already in the network.
int VRK_bayesianSearch::Learn(const VRK_dataset& data, VRK_network& net, VRK_progress* progress,
                              VRK_bsIterationCallback* callback, double* bestScoreOut, int* bestIterationOut,
                              double* logLikelihoodOut) const {
  if (progress != nullptr && !progress->Tick("Bayesian Search: initializing...", -1)) return -99;
  std::string refusal = CheckSettings();
  if (!refusal.empty()) return net.GetLogger()->Error(-4, (std::string(Prefix()) + refusal).c_str());
  int status = CheckData(net, data);
  if (status != 0) return status;
  std::string contradiction = bkKnowledge.FindContradiction(data);
  // The parent limit is tested only when the arcs and tiers agree, so a contradiction is reported
  // first.
  if (contradiction.empty()) contradiction = FindForcedParentsBeyondLimit(data);
  if (!contradiction.empty())
    return net.GetLogger()->Error(-2, (std::string(Prefix()) + "background knowledge: " + contradiction).c_str());
  // Node creation rewrites identifiers, state names and cells.
  VRK_dataset copy(data);
  // The nodes must exist before MatchNetwork can pair the copy's columns with them.
  copy.CreateNetworkNodes(net);
  std::vector<VRK_dataMatch> matches;
  std::string error;
  status = copy.MatchNetwork(net, matches, error);
  if (status != 0) {
    // The matcher's own code goes to the log, while the caller receives -1.
    net.GetLogger()->Error(status, error.c_str());
    return -1;
  }
  std::vector<std::vector<signed char>> marks;
  GetArcConstraints(copy, marks);
  if (progress != nullptr && !progress->Tick("Bayesian Search: searching...", -1)) return -99;
  try {
    // The search gets pointers to the copy, the matches and the marks, so all three are declared
    // outside the try block and outlive it.
    VRK_bsSearch search(&net, &copy, &matches, iterationCount, &marks, linkProbability, priorLinkProbability,
                        maxParents, priorSampleSize, randSeed, maxSearchTime, memoryLimit);
    status = search.Search(progress, callback, greedyThickThinning);
    if (status != 0) return status;
    if (progress != nullptr && !progress->Tick("Bayesian Search: learning parameters...", -1)) return -99;
    // Written only after a successful search and a tick that did not cancel; on an earlier return
    // the caller's values stay as they were.
    if (bestScoreOut != nullptr) *bestScoreOut = search.GetBestScore();
    if (bestIterationOut != nullptr) *bestIterationOut = search.GetBestIteration();
  } catch (const VRK_countTreeFull& full) {
    return ReportCountTreeFull(net, Prefix(), full);
  }
  status = net.EstimateParameters(copy, matches, logLikelihoodOut, 0);
  if (status != 0) return status;
  if (layout) {
    VRK_layoutOptions options;
    options.fixedNodeSize = true;
    options.nodeWidth = 72;
    options.nodeHeight = 48;
    net.AutoLayout(&options);
  }
  return 0;
}
