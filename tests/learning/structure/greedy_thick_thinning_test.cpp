// Greedy thick thinning must end where no single arc addition or deletion
// it may make raises the score. The score of every neighbouring structure is
// recomputed here from the records themselves (BDeu counts and the
// structure prior), not by the search's family objects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/structure/bayesian_search.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"

namespace greedy_thick_thinning_test {

namespace {

using Parents = std::vector<std::set<int>>;

// BDeu log marginal likelihood of node j with the given parents (prior
// count ess / (r q) per cell) plus log p per present parent and log(1 - p)
// per absent one.
double FamilyScore(const VRK_dataset& data, int j, const std::set<int>& parents, double ess, double p) {
  int n = data.GetNumberOfVariables();
  auto states = [&](int v) { return static_cast<int>(data.GetStateNames(v).size()); };
  double q = 1;
  for (int u : parents) q *= states(u);
  int r = states(j);
  std::map<std::vector<int>, std::vector<double>> counts;
  for (int rec = 0; rec < data.GetNumberOfRecords(); rec++) {
    std::vector<int> config;
    for (int u : parents) config.push_back(data.Int(u, rec));
    auto& row = counts[config];
    row.resize(static_cast<size_t>(r), 0.0);
    row[static_cast<size_t>(data.Int(j, rec))] += 1;
  }
  double aj = ess / q, ajk = ess / (q * r), score = 0;
  for (const auto& entry : counts) {
    double total = 0;
    for (double c : entry.second) {
      total += c;
      score += std::lgamma(ajk + c) - std::lgamma(ajk);
    }
    score += std::lgamma(aj) - std::lgamma(aj + total);
  }
  double k = static_cast<double>(parents.size());
  return score + k * std::log(p) + (n - 1 - k) * std::log(1 - p);
}

bool Reaches(const Parents& parents, int from, int to) {
  // A path from -> ... -> to exists when `from` is an ancestor of `to`.
  std::vector<int> stack{to};
  std::set<int> seen;
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    if (v == from) return true;
    for (int u : parents[static_cast<size_t>(v)])
      if (seen.insert(u).second) stack.push_back(u);
  }
  return false;
}

struct Case {
  unsigned networkSeed;
  int nodes;
  int maxParents;  // of the network the records come from
  int maxOutcomes;
  int records;
  int learnerMaxParents;
  int restarts;
};

class GreedyThickThinningOptimum : public ::testing::TestWithParam<Case> {};

TEST_P(GreedyThickThinningOptimum, NoSingleAdditionOrDeletionRaisesTheScore) {
  const Case& c = GetParam();
  VRK_network truth;
  std::mt19937 rng(c.networkSeed);
  tarsk_test::MakeRandomNetwork(truth, rng, tarsk_test::MakeShape(c.nodes, c.maxParents, c.maxOutcomes, 0.0, 0.0));
  VRK_dataset data = tarsk_test::SampleNetwork(truth, c.records, c.networkSeed + 1);

  VRK_bayesianSearch gtt;
  gtt.greedyThickThinning = true;
  gtt.iterationCount = c.restarts;
  gtt.randSeed = 7;
  gtt.maxParents = c.learnerMaxParents;
  gtt.layout = false;
  VRK_network net;
  double best = 0;
  ASSERT_EQ(gtt.Learn(data, net, nullptr, nullptr, &best, nullptr, nullptr), 0);

  int n = data.GetNumberOfVariables();
  std::vector<int> handles;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles.push_back(h);
  ASSERT_EQ(static_cast<int>(handles.size()), n);
  std::map<int, int> column;
  for (int k = 0; k < n; k++) column[handles[static_cast<size_t>(k)]] = k;
  Parents parents(static_cast<size_t>(n));
  for (int k = 0; k < n; k++) {
    const VRK_intArray& ps = net.GetNode(handles[static_cast<size_t>(k)])->Parents();
    for (int m = 0; m < ps.GetSize(); m++) parents[static_cast<size_t>(k)].insert(column[ps[m]]);
  }

  const double ess = gtt.priorSampleSize, p = gtt.priorLinkProbability;
  std::vector<double> family(static_cast<size_t>(n));
  double total = 0;
  for (int j = 0; j < n; j++) total += family[static_cast<size_t>(j)] = FamilyScore(data, j, parents[j], ess, p);
  EXPECT_NEAR(best, total, 1e-9 * std::fabs(total));

  const double tolerance = 1e-9 * std::fabs(total);
  int arcs = 0;
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      if (i == j) continue;
      std::set<int> changed = parents[static_cast<size_t>(j)];
      if (changed.count(i) != 0) {
        arcs++;
        changed.erase(i);
      } else if (parents[static_cast<size_t>(i)].count(j) == 0 &&
                 static_cast<int>(changed.size()) < c.learnerMaxParents && !Reaches(parents, j, i)) {
        changed.insert(i);
      } else {
        continue;
      }
      double gain = FamilyScore(data, j, changed, ess, p) - family[static_cast<size_t>(j)];
      EXPECT_LE(gain, tolerance) << (changed.count(i) ? "adding " : "deleting ") << i << " -> " << j;
    }
  EXPECT_GT(arcs, 0);
}

// Records of random networks. The last three once ended with an arc whose
// deletion raised the score (131: a child whose best move was an addition
// was passed over while thinning) or with arcs whose addition did (124, 146:
// thickening passed over children whose best move was a reversal, and the
// phases ran once each).
INSTANTIATE_TEST_SUITE_P(RandomNetworks, GreedyThickThinningOptimum,
                         ::testing::Values(Case{1, 10, 3, 3, 2000, 5, 1}, Case{2, 12, 3, 3, 1500, 5, 2},
                                           Case{3, 9, 4, 2, 3000, 5, 3}, Case{4, 12, 2, 4, 800, 3, 2},
                                           Case{5, 14, 3, 3, 3000, 5, 1}, Case{6, 8, 3, 3, 300, 2, 4},
                                           Case{131, 13, 4, 4, 2300, 5, 3}, Case{124, 15, 3, 3, 2300, 2, 2},
                                           Case{146, 10, 4, 4, 2700, 4, 3}));

}  // namespace

}  // namespace greedy_thick_thinning_test
