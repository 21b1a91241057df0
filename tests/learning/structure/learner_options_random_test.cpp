// The structure learners under random options, on records drawn from random
// networks: whatever the parent limit, restarts, link probabilities, prior
// sample size, seed, time limit, significance, conditioning-set limit, class
// variable and background knowledge (forced and forbidden arcs, tiers), the
// result honours every constraint, the reported score is the score of the
// structure returned (counted here from the records), greedy thick thinning
// ends where no single arc addition or deletion helps, the tables are the
// counts of the records, the same options give the same result (and more
// restarts of the same seed no lower a score), an order of the records the
// counts cannot see changes nothing, PC leaves no pair apart that no allowed
// conditioning set separates, and an option out of its range or knowledge
// that contradicts itself is refused with the caller's network or pattern
// left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "learning/data/dataset.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/naive_bayes.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/tan.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"
#include "support/em_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"
#include "support/structure_score_oracle.h"
#include "support/temp_files.h"

namespace learner_options_random_test {

namespace {

using tarsk_test::CountedRecords;
using Arcs = std::set<std::pair<int, int>>;  // (parent column, child column)

const double kNaN = std::numeric_limits<double>::quiet_NaN();

int Pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
double Uniform(std::mt19937& rng) { return std::uniform_real_distribution<double>(0, 1)(rng); }

// Records drawn from a random network of 3 to 7 nodes; with `missing`,
// one or two columns lose about a tenth of their cells.
VRK_dataset DrawData(std::mt19937& rng, bool missing) {
  VRK_network source;
  tarsk_test::RandomNetworkShape shape;
  shape.nodes = 3 + Pick(rng, 5);
  shape.maxParents = 1 + Pick(rng, 3);
  shape.maxOutcomes = 2 + Pick(rng, 2);
  tarsk_test::MakeRandomNetwork(source, rng, shape);
  VRK_dataset data = tarsk_test::SampleNetwork(source, 150 + Pick(rng, 250), static_cast<unsigned>(rng()));
  if (missing)
    for (int k = 1 + Pick(rng, 2); k > 0; k--) {
      int v = Pick(rng, data.GetNumberOfVariables());
      for (int r = 0; r < data.GetNumberOfRecords(); r++)
        if (Pick(rng, 10) == 0) data.SetMissing(v, r);
    }
  return data;
}

CountedRecords Count(const VRK_dataset& data) {
  CountedRecords out;
  for (int v = 0; v < data.GetNumberOfVariables(); v++) {
    out.states.push_back(static_cast<int>(data.GetStateNames(v).size()));
    std::vector<int> column;
    for (int r = 0; r < data.GetNumberOfRecords(); r++) column.push_back(data.IsMissing(v, r) ? -1 : data.Int(v, r));
    out.cells.push_back(column);
  }
  return out;
}

bool HasMissingCell(const VRK_dataset& data) {
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    if (data.HasMissingData(v)) return true;
  return false;
}

// The same records in another order.
VRK_dataset ShuffleRecords(const VRK_dataset& data, std::mt19937& rng) {
  std::vector<int> order(static_cast<size_t>(data.GetNumberOfRecords()));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  VRK_dataset out(data);
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    for (int r = 0; r < data.GetNumberOfRecords(); r++) out.SetInt(v, r, data.Int(v, order[r]));
  return out;
}

// The columns in the order given (out's column k is data's column order[k]).
VRK_dataset PermuteColumns(const VRK_dataset& data, const std::vector<int>& order) { return VRK_dataset(data, order); }

// Column of each live node (by identifier) and the learned arcs between
// columns; the parents of each column in the node's own order.
struct Learned {
  Arcs arcs;
  std::vector<std::vector<int>> parents;  // per column, in the node's parent order
  std::vector<int> handle;                // per column
};

Learned ReadNetwork(VRK_network& net, const VRK_dataset& data) {
  Learned out;
  int n = data.GetNumberOfVariables();
  out.parents.resize(static_cast<size_t>(n));
  out.handle.assign(static_cast<size_t>(n), -1);
  for (int v = 0; v < n; v++) {
    int h = net.FindNode(data.GetVariableId(v).c_str());
    EXPECT_GE(h, 0) << "no node for column " << data.GetVariableId(v);
    if (h < 0) continue;
    out.handle[v] = h;
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      int p = data.FindVariable(net.GetNode(parents[k])->Header().GetId());
      out.parents[v].push_back(p);
      out.arcs.insert({p, v});
    }
  }
  EXPECT_EQ(net.GetNumberOfNodes(), n);
  return out;
}

bool HasPath(const Arcs& arcs, int n, int from, int to) {
  std::vector<char> seen(static_cast<size_t>(n), 0);
  std::vector<int> stack{from};
  while (!stack.empty()) {
    int u = stack.back();
    stack.pop_back();
    if (u == to) return true;
    if (seen[u]) continue;
    seen[u] = 1;
    for (const auto& a : arcs)
      if (a.first == u) stack.push_back(a.second);
  }
  return false;
}

bool Acyclic(const Arcs& arcs, int n) {
  for (const auto& a : arcs)
    if (HasPath(arcs, n, a.second, a.first)) return false;
  return true;
}

std::string Describe(const Arcs& arcs) {
  std::string out;
  for (const auto& a : arcs) out += " " + std::to_string(a.first) + "->" + std::to_string(a.second);
  return out.empty() ? " (none)" : out;
}

// Background knowledge drawn over n columns: mostly consistent (forced arcs
// along a random order that the tiers follow, forbidden arcs elsewhere),
// now and then with one contradiction of each kind the learners refuse.
VRK_bkKnowledge DrawKnowledge(std::mt19937& rng, int n) {
  VRK_bkKnowledge bk;
  if (Pick(rng, 4) == 0) return bk;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<int> tier(static_cast<size_t>(n), 0);
  if (Pick(rng, 2) == 0) {
    int t = 0;
    for (int i = 0; i < n; i++) {
      if (i > 0 && Pick(rng, 3) == 0) t++;
      tier[order[i]] = t;
    }
    for (int v = 0; v < n; v++)
      if (tier[v] != 0 || Pick(rng, 2) == 0) bk.tierAssignments.push_back({v, tier[v]});
  }
  for (int k = Pick(rng, 4); k > 0; k--) {
    int i = Pick(rng, n), j = Pick(rng, n);
    if (i == j) continue;
    if (i > j) std::swap(i, j);
    bk.forcedArcs.push_back({order[i], order[j]});
  }
  for (int k = Pick(rng, 4); k > 0; k--) {
    int u = Pick(rng, n), v = Pick(rng, n);
    if (u == v || std::find(bk.forcedArcs.begin(), bk.forcedArcs.end(), std::make_pair(u, v)) != bk.forcedArcs.end())
      continue;
    bk.forbiddenArcs.push_back({u, v});
  }
  if (Pick(rng, 8) == 0) {
    int u = Pick(rng, n), v = (u + 1 + Pick(rng, n - 1)) % n;
    switch (Pick(rng, 4)) {
      case 0:  // forced and forbidden
        bk.forcedArcs.push_back({u, v});
        bk.forbiddenArcs.push_back({u, v});
        break;
      case 1:  // a cycle of forced arcs
        bk.forcedArcs.push_back({u, v});
        bk.forcedArcs.push_back({v, u});
        break;
      case 2:  // from a column to itself
        bk.forcedArcs.push_back({u, u});
        break;
      default: {  // against the tiers, unless earlier pairs gave u and v theirs
        auto at = Pick(rng, 2) == 0 ? bk.tierAssignments.begin() : bk.tierAssignments.end();
        bk.tierAssignments.insert(at, {{u, 5}, {v, 4}});
        bk.forcedArcs.push_back({u, v});
        break;
      }
    }
  }
  return bk;
}

std::string KnowledgeText(const VRK_bkKnowledge& bk) {
  std::string out;
  for (const auto& a : bk.forcedArcs) out += " force " + std::to_string(a.first) + "->" + std::to_string(a.second);
  for (const auto& a : bk.forbiddenArcs) out += " forbid " + std::to_string(a.first) + "->" + std::to_string(a.second);
  for (const auto& t : bk.tierAssignments) out += " tier " + std::to_string(t.first) + ":" + std::to_string(t.second);
  return out.empty() ? ", no knowledge" : ", knowledge" + out;
}

std::vector<int> TiersOf(const VRK_bkKnowledge& bk, int n) {
  // A column's tier is that of its first pair, 0 without one.
  std::vector<int> tier(static_cast<size_t>(n), 0);
  std::vector<char> set(static_cast<size_t>(n), 0);
  for (const auto& p : bk.tierAssignments)
    if (!set[p.first]) {
      tier[p.first] = p.second;
      set[p.first] = 1;
    }
  return tier;
}

// Whether the knowledge contradicts itself, as its documentation lists it:
// a forced arc from a later tier into an earlier one, also forbidden, from a
// column to itself, or closing a cycle with other forced arcs.
bool Contradicts(const VRK_bkKnowledge& bk, int n) {
  std::vector<int> tier = TiersOf(bk, n);
  Arcs forced;
  for (const auto& a : bk.forcedArcs) {
    if (a.first == a.second || tier[a.first] > tier[a.second]) return true;
    if (std::find(bk.forbiddenArcs.begin(), bk.forbiddenArcs.end(), a) != bk.forbiddenArcs.end()) return true;
    forced.insert(a);
  }
  return !Acyclic(forced, n);
}

int MostForcedParents(const VRK_bkKnowledge& bk, int n) {
  std::vector<std::set<int>> parents(static_cast<size_t>(n));
  for (const auto& a : bk.forcedArcs) parents[a.second].insert(a.first);
  size_t most = 0;
  for (const auto& p : parents) most = std::max(most, p.size());
  return static_cast<int>(most);
}

// The knowledge written to its file and read back, bound to the columns:
// what the learners read of it (the arcs, each column's tier) is kept.
VRK_bkKnowledge ThroughFile(VRK_bkKnowledge bk, const VRK_dataset& data, const std::string& where) {
  int n = data.GetNumberOfVariables();
  std::string error;
  EXPECT_EQ(bk.MatchData(data, &error), 0) << where << ": " << error;  // one variable per column
  std::string path = TempFilePath("learner_options_knowledge.xml");
  EXPECT_EQ(bk.WriteFile(path, &error), 0) << where << ": " << error;
  VRK_bkKnowledge read;
  EXPECT_EQ(read.ReadFile(path, &error), 0) << where << ": " << error;
  EXPECT_EQ(read.MatchData(data, &error), 0) << where << ": " << error;
  using Set = std::set<std::pair<int, int>>;
  EXPECT_EQ(Set(read.forcedArcs.begin(), read.forcedArcs.end()), Set(bk.forcedArcs.begin(), bk.forcedArcs.end()))
      << where;
  EXPECT_EQ(Set(read.forbiddenArcs.begin(), read.forbiddenArcs.end()),
            Set(bk.forbiddenArcs.begin(), bk.forbiddenArcs.end()))
      << where;
  EXPECT_EQ(TiersOf(read, n), TiersOf(bk, n)) << where;
  return read;
}

// Forced arcs present in their direction, forbidden arcs absent, no arc
// from a later tier into an earlier one, no cycle.
void ExpectKnowledgeHonoured(const Arcs& arcs, const VRK_bkKnowledge& bk, int n, const std::string& where) {
  for (const auto& a : bk.forcedArcs) EXPECT_TRUE(arcs.count(a)) << where << ": forced arc missing";
  for (const auto& a : bk.forbiddenArcs) EXPECT_FALSE(arcs.count(a)) << where << ": forbidden arc learned";
  std::vector<int> tier = TiersOf(bk, n);
  for (const auto& a : arcs) EXPECT_LE(tier[a.first], tier[a.second]) << where << ": arc into an earlier tier";
  EXPECT_TRUE(Acyclic(arcs, n)) << where;
}

// A network the refused learners must leave as it was.
void MakeKeepsake(VRK_network& net) { tarsk_test::AddCpt(net, "keep", 2, {}, {0.3, 0.7}); }

void ExpectKeepsake(VRK_network& net, const std::string& where) {
  EXPECT_EQ(net.GetNumberOfNodes(), 1) << where;
  int h = net.FindNode("keep");
  ASSERT_GE(h, 0) << where;
  EXPECT_EQ(tarsk_test::TableOf(net, h), (std::vector<double>{0.3, 0.7})) << where;
}

// The learned tables against the counts of the records.
void ExpectCountedTables(VRK_network& net, const Learned& learned, const CountedRecords& counted,
                         const std::string& where) {
  for (size_t v = 0; v < learned.handle.size(); v++) {
    if (learned.handle[v] < 0) continue;
    std::vector<double> want = tarsk_test::CountedTable(counted, static_cast<int>(v), learned.parents[v]);
    std::vector<double> got = tarsk_test::TableOf(net, learned.handle[v]);
    ASSERT_EQ(got.size(), want.size()) << where << " column " << v;
    for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], want[k], 1e-12) << where << " column " << v;
  }
}

double StructureScore(const CountedRecords& counted, const std::vector<std::set<int>>& parents, double ess,
                      double link) {
  double total = 0;
  for (size_t v = 0; v < parents.size(); v++)
    total += tarsk_test::BdeuFamilyScore(counted, static_cast<int>(v),
                                         std::vector<int>(parents[v].begin(), parents[v].end()), ess, link);
  return total;
}

bool Raises(double candidate, double score) { return candidate > score + 1e-9 * std::max(1.0, std::fabs(score)); }

// One option out of its range, the setter it names in the refusal.
const char* SpoilSearchOption(VRK_bayesianSearch& bs, std::mt19937& rng) {
  switch (Pick(rng, 6)) {
    case 0:
      bs.maxParents = -1 - Pick(rng, 3);
      return "setMaxParents";
    case 1:
      bs.iterationCount = -Pick(rng, 2);
      return "setIterationCount";
    case 2:
      bs.priorSampleSize = -Pick(rng, 2);
      return "setPriorSampleSize";
    case 3: {
      const double bad[] = {-0.1, 1.5, kNaN};
      bs.linkProbability = bad[Pick(rng, 3)];
      return "setLinkProbability";
    }
    case 4: {
      const double bad[] = {0.0, 1.0, -0.5, 2.0, kNaN};
      bs.priorLinkProbability = bad[Pick(rng, 5)];
      return "setPriorLinkProbability";
    }
    default:
      bs.maxSearchTime = -1 - Pick(rng, 5);
      return "setMaxSearchTime";
  }
}

struct SearchCounts {
  int learned = 0, refusedSetting = 0, refusedKnowledge = 0, refusedData = 0, withKnowledge = 0, throughFile = 0,
      movesTried = 0;
};

// Bayesian search and greedy thick thinning on one data set.
void CheckScoreSearch(std::mt19937& rng, bool greedy, const std::string& where, SearchCounts& counts) {
  VRK_dataset data = DrawData(rng, Pick(rng, 12) == 0);
  CountedRecords counted = Count(data);
  int n = data.GetNumberOfVariables();
  VRK_bayesianSearch bs;
  bs.layout = false;
  bs.greedyThickThinning = greedy;
  bs.maxParents = Pick(rng, 5);
  bs.iterationCount = 1 + Pick(rng, greedy ? 20 : 6);
  const double links[] = {0.0, 0.05, 0.1, 0.3, 0.6, 1.0};
  bs.linkProbability = Pick(rng, 2) == 0 ? links[Pick(rng, 6)] : Uniform(rng);
  const double priors[] = {0.001, 0.01, 0.1, 0.5, 0.9};
  bs.priorLinkProbability = Pick(rng, 2) == 0 ? priors[Pick(rng, 5)] : std::exp(-7 * Uniform(rng)) * 0.999;
  bs.priorSampleSize = 1 + Pick(rng, 100);
  bs.randSeed = 1 + Pick(rng, 1000000);
  bs.bkKnowledge = DrawKnowledge(rng, n);
  const char* spoiled = Pick(rng, 8) == 0 ? SpoilSearchOption(bs, rng) : nullptr;
  std::string at = where + (greedy ? " greedy" : " search") + ", " + std::to_string(n) + " columns, max parents " +
                   std::to_string(bs.maxParents) + ", restarts " + std::to_string(bs.iterationCount) + ", link " +
                   std::to_string(bs.linkProbability) + ", prior link " + std::to_string(bs.priorLinkProbability) +
                   ", ess " + std::to_string(bs.priorSampleSize) + ", seed " + std::to_string(bs.randSeed) +
                   KnowledgeText(bs.bkKnowledge);

  bool contradicts = Contradicts(bs.bkKnowledge, n) || MostForcedParents(bs.bkKnowledge, n) > bs.maxParents;
  if (!bs.bkKnowledge.IsEmpty()) counts.withKnowledge++;
  // Half the knowledge that holds reaches the learner through its file.
  VRK_bayesianSearch learner = bs;
  if (!contradicts && !bs.bkKnowledge.IsEmpty() && Pick(rng, 2) == 0) {
    counts.throughFile++;
    learner.bkKnowledge = ThroughFile(bs.bkKnowledge, data, at);
  }
  VRK_network net;
  MakeKeepsake(net);
  double score = 0;
  int status = learner.Learn(data, net, nullptr, nullptr, &score, nullptr, nullptr);
  if (spoiled != nullptr) {
    counts.refusedSetting++;
    EXPECT_EQ(status, -4) << at;
    EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find(spoiled), std::string::npos)
        << at << ": " << net.GetLogger()->GetLastErrorMessage();
    ExpectKeepsake(net, at);
    return;
  }
  if (HasMissingCell(data)) {
    counts.refusedData++;
    EXPECT_EQ(status, -1) << at;
    ExpectKeepsake(net, at);
    return;
  }
  if (contradicts) {
    counts.refusedKnowledge++;
    EXPECT_EQ(status, -2) << at;
    ExpectKeepsake(net, at);
    return;
  }
  ASSERT_EQ(status, 0) << at << ": " << net.GetLogger()->GetLastErrorMessage();
  counts.learned++;
  Learned learned = ReadNetwork(net, data);
  at += ", learned" + Describe(learned.arcs);
  ExpectKnowledgeHonoured(learned.arcs, bs.bkKnowledge, n, at);
  for (int v = 0; v < n; v++) EXPECT_LE(static_cast<int>(learned.parents[v].size()), bs.maxParents) << at;

  // The reported score is that of the structure returned.
  std::vector<std::set<int>> parents(static_cast<size_t>(n));
  for (const auto& a : learned.arcs) parents[a.second].insert(a.first);
  double ess = bs.priorSampleSize, link = bs.priorLinkProbability;
  double want = StructureScore(counted, parents, ess, link);
  EXPECT_NEAR(score, want, 1e-9 * std::fabs(want)) << at;
  ExpectCountedTables(net, learned, counted, at);

  // Greedy thick thinning promises that no single addition or deletion
  // within the parent limit and the knowledge raises the score.
  if (greedy) {
    std::vector<int> tier = TiersOf(bs.bkKnowledge, n);
    auto listed = [](const VRK_bkKnowledge::PairList& list, int u, int v) {
      return std::find(list.begin(), list.end(), std::make_pair(u, v)) != list.end();
    };
    auto family = [&](int v, const std::set<int>& ps) {
      return tarsk_test::BdeuFamilyScore(counted, v, std::vector<int>(ps.begin(), ps.end()), ess, link);
    };
    for (int u = 0; u < n; u++)
      for (int v = 0; v < n; v++) {
        if (u == v) continue;
        std::set<int> changed = parents[v];
        if (learned.arcs.count({u, v})) {
          if (listed(bs.bkKnowledge.forcedArcs, u, v)) continue;
          changed.erase(u);
        } else {
          if (learned.arcs.count({v, u}) || listed(bs.bkKnowledge.forbiddenArcs, u, v) || tier[u] > tier[v] ||
              static_cast<int>(parents[v].size()) >= bs.maxParents || HasPath(learned.arcs, n, v, u))
            continue;
          changed.insert(u);
        }
        counts.movesTried++;
        double moved = want - family(v, parents[v]) + family(v, changed);
        EXPECT_FALSE(Raises(moved, want)) << at << ": toggling " << u << "->" << v << " gives " << moved << " over "
                                          << want;
      }
  }

  // The same options give the same network, with or without a time limit
  // the search does not reach; and so do the records in another order.
  VRK_bayesianSearch again = learner;
  again.maxSearchTime = 3600;
  for (int route = 0; route < 2; route++) {
    VRK_dataset other = route == 0 ? data : ShuffleRecords(data, rng);
    VRK_network repeat;
    double score2 = 0;
    ASSERT_EQ((route == 0 ? again : learner).Learn(other, repeat, nullptr, nullptr, &score2, nullptr, nullptr), 0) << at;
    Learned second = ReadNetwork(repeat, other);
    EXPECT_EQ(second.arcs, learned.arcs) << at << (route == 0 ? ": again" : ": records shuffled");
    EXPECT_NEAR(score2, score, 1e-9 * std::fabs(score)) << at;
    if (route != 0) continue;
    for (size_t v = 0; v < learned.handle.size(); v++) {
      EXPECT_EQ(tarsk_test::TableOf(repeat, second.handle[v]), tarsk_test::TableOf(net, learned.handle[v])) << at;
    }
  }
  // With the same seed the first restarts are the same, and the best of
  // more restarts scores no lower.
  VRK_bayesianSearch longer = learner;
  longer.iterationCount += 1 + Pick(rng, 4);
  VRK_network more;
  double moreScore = 0;
  ASSERT_EQ(longer.Learn(data, more, nullptr, nullptr, &moreScore, nullptr, nullptr), 0) << at;
  EXPECT_GE(moreScore, score - 1e-9 * std::fabs(score)) << at << ": " << longer.iterationCount << " restarts";
}

TEST(LearnerOptionsRandom, ScoreSearchesHonourTheirOptionsAndReportTheScoreOfWhatTheyReturn) {
  constexpr int kSeeds = 20;
  SearchCounts counts;
  for (int seed : tarsk_test::Seeds(kSeeds)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u);
    for (bool greedy : {false, true}) {
      CheckScoreSearch(rng, greedy, "seed " + std::to_string(seed), counts);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_GT(counts.learned, 0);
  EXPECT_GT(counts.movesTried, 0);
  if (tarsk_test::SeedCount(kSeeds) > kSeeds)
    std::printf("score searches: %d learned (%d drew knowledge, %d through its file), refused %d settings, %d "
                "knowledge, %d data; %d single moves scored\n",
                counts.learned, counts.withKnowledge, counts.throughFile, counts.refusedSetting, counts.refusedKnowledge,
                counts.refusedData, counts.movesTried);
}

// ---- PC and the networks its patterns make ----

std::vector<std::vector<int>> Marks(const VRK_pattern& p) {
  std::vector<std::vector<int>> out(static_cast<size_t>(p.GetSize()));
  for (int a = 0; a < p.GetSize(); a++)
    for (int b = 0; b < p.GetSize(); b++) out[a].push_back(p.GetEdge(a, b));
  return out;
}

const char* SpoilPcOption(VRK_pc& pc, std::mt19937& rng) {
  switch (Pick(rng, 3)) {
    case 0:
      pc.maxAdjacency = -1 - Pick(rng, 3);
      return "setMaxAdjacency";
    case 1: {
      const double bad[] = {0.0, 1.0, -0.5, 5.0, kNaN};
      pc.significance = bad[Pick(rng, 5)];
      return "setSignificance";
    }
    default:
      pc.maxSearchTime = -1 - Pick(rng, 5);
      return "setMaxSearchTime";
  }
}

struct PcCounts {
  int learned = 0, refusedSetting = 0, refusedKnowledge = 0, refusedData = 0, undirected = 0, twoWay = 0, apart = 0, levelZero = 0,
      throughFile = 0;
};

void CheckPc(std::mt19937& rng, const std::string& where, PcCounts& counts) {
  VRK_dataset data = DrawData(rng, Pick(rng, 6) == 0);
  int n = data.GetNumberOfVariables();
  VRK_pc pc;
  pc.maxAdjacency = Pick(rng, 5);
  const double levels[] = {0.01, 0.05, 0.1, 0.2};
  pc.significance = Pick(rng, 2) == 0 ? levels[Pick(rng, 4)] : 0.001 + 0.5 * Uniform(rng);
  pc.bkKnowledge = DrawKnowledge(rng, n);
  const char* spoiled = Pick(rng, 8) == 0 ? SpoilPcOption(pc, rng) : nullptr;
  std::string at = where + " PC, " + std::to_string(n) + " columns, max adjacency " + std::to_string(pc.maxAdjacency) +
                   ", significance " + std::to_string(pc.significance) + KnowledgeText(pc.bkKnowledge);
  // A pattern the refused calls must leave as it was.
  VRK_pattern pattern;
  pattern.SetSize(2);
  pattern.SetEdge(0, 1, 2);
  std::string error;
  // Half the knowledge that holds reaches PC through its file.
  VRK_pc learner = pc;
  if (!Contradicts(pc.bkKnowledge, n) && !pc.bkKnowledge.IsEmpty() && Pick(rng, 2) == 0) {
    counts.throughFile++;
    learner.bkKnowledge = ThroughFile(pc.bkKnowledge, data, at);
  }
  int status = VRK_pc::Learn(learner, data, pattern, nullptr, &error);
  bool constant = false;
  for (int v = 0; v < n; v++) constant = constant || data.IsConstant(v);
  auto expectUnchanged = [&] {
    EXPECT_EQ(Marks(pattern), (std::vector<std::vector<int>>{{0, 2}, {0, 0}})) << at;
  };
  if (spoiled != nullptr) {
    counts.refusedSetting++;
    EXPECT_EQ(status, -4) << at;
    EXPECT_NE(error.find(spoiled), std::string::npos) << at << ": " << error;
    expectUnchanged();
    return;
  }
  if (HasMissingCell(data) || constant) {
    counts.refusedData++;
    EXPECT_EQ(status, -1) << at;
    expectUnchanged();
    return;
  }
  if (Contradicts(pc.bkKnowledge, n)) {
    counts.refusedKnowledge++;
    EXPECT_EQ(status, -2) << at << ": " << error;
    expectUnchanged();
    return;
  }
  ASSERT_EQ(status, 0) << at << ": " << error;
  counts.learned++;
  ASSERT_EQ(pattern.GetSize(), n) << at;
  // Forced arcs are arcs in their direction, forbidden ones absent, no
  // edge that crosses tiers is undirected or points into the earlier tier.
  const VRK_bkKnowledge& bk = pc.bkKnowledge;
  std::vector<int> tier = TiersOf(bk, n);
  for (const auto& a : bk.forcedArcs)
    EXPECT_TRUE(pattern.GetEdge(a.first, a.second) == 2 && pattern.GetEdge(a.second, a.first) == 0)
        << at << ": forced arc " << a.first << "->" << a.second;
  for (const auto& a : bk.forbiddenArcs)
    EXPECT_EQ(pattern.GetEdge(a.first, a.second), 0) << at << ": forbidden arc " << a.first << "->" << a.second;
  for (int a = 0; a < n; a++)
    for (int b = 0; b < n; b++) {
      int ab = pattern.GetEdge(a, b), ba = pattern.GetEdge(b, a);
      EXPECT_TRUE((ab == 1) == (ba == 1))
          << at << ": marks " << a << "," << b << " = " << ab << "/" << ba;
      if (ab == 1 && a < b) counts.undirected++;
      if (ab == 2 && ba == 2 && a < b) counts.twoWay++;
      if (tier[a] > tier[b]) {
        EXPECT_EQ(ab, 0) << at << ": mark into an earlier tier, " << a << "->" << b;
      }
    }
  EXPECT_FALSE(pattern.HasCycle()) << at;

  // Each pair the search left apart (no knowledge on it either way) is
  // independent given some set of at most the allowed size: the
  // conditioning-set limit, held to trunc(log2(0.2 N) - 2) for N records.
  // The textbook degrees of freedom are at least those PC reduces for empty
  // margins, so its p-value here is at least PC's.
  CountedRecords counted = Count(data);
  int records = counted.Records();
  int limit = std::min(pc.maxAdjacency, static_cast<int>(std::log2(0.2 * records) - 2));
  auto knowledgeOn = [&](int a, int b) {
    for (const auto* list : {&bk.forcedArcs, &bk.forbiddenArcs})
      for (const auto& arc : *list)
        if ((arc.first == a && arc.second == b) || (arc.first == b && arc.second == a)) return true;
    return false;
  };
  // Every state of a column seen: PC reduces no degree of freedom there.
  auto allSeen = [&](int v) {
    std::set<int> seen(counted.cells[v].begin(), counted.cells[v].end());
    return static_cast<int>(seen.size()) == counted.states[v];
  };
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) {
      if (knowledgeOn(a, b)) continue;
      // With no conditioning set allowed, a pair is joined exactly when
      // the test of the two alone finds them dependent.
      if (limit == 0 && allSeen(a) && allSeen(b)) {
        double p = tarsk_test::GSquaredPValue(counted, a, b, {});
        if (std::fabs(p - pc.significance) > 1e-5 * pc.significance) {
          counts.levelZero++;
          EXPECT_EQ(pattern.Adjacent(a, b), p <= pc.significance) << at << ": " << a << " and " << b << ", p " << p;
        }
      }
      if (pattern.Adjacent(a, b)) continue;
      counts.apart++;
      std::vector<int> others;
      for (int v = 0; v < n; v++)
        if (v != a && v != b) others.push_back(v);
      double best = 0;
      for (unsigned mask = 0; mask < (1u << others.size()); mask++) {
        std::vector<int> S;
        for (size_t k = 0; k < others.size(); k++)
          if (mask & (1u << k)) S.push_back(others[k]);
        if (static_cast<int>(S.size()) <= limit) best = std::max(best, tarsk_test::GSquaredPValue(counted, a, b, S));
      }
      EXPECT_GT(best, pc.significance * (1 - 1e-5)) << at << ": " << a << " and " << b << " apart";
    }

  // The same options give the same pattern, with or without a time limit
  // it does not reach; and so do the records in another order.
  VRK_pc again = learner;
  again.maxSearchTime = 3600;
  for (int route = 0; route < 2; route++) {
    VRK_pattern other;
    ASSERT_EQ(VRK_pc::Learn(route == 0 ? again : learner, route == 0 ? data : ShuffleRecords(data, rng), other, nullptr,
                            &error),
              0)
        << at;
    EXPECT_EQ(Marks(other), Marks(pattern)) << at << (route == 0 ? ": again" : ": records shuffled");
  }

  // The network keeps every arc, turns each other edge into one arc, adds
  // none, and so honours the knowledge too; its tables are uniform.
  VRK_pattern copy = pattern;
  VRK_network net;
  ASSERT_TRUE(copy.MakeNetwork(data, net)) << at;
  Learned made = ReadNetwork(net, data);
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) {
      int ab = pattern.GetEdge(a, b), ba = pattern.GetEdge(b, a);
      bool forward = made.arcs.count({a, b}) != 0, backward = made.arcs.count({b, a}) != 0;
      if (ab == 0 && ba == 0) {
        EXPECT_FALSE(forward || backward) << at << ": arc between " << a << " and " << b << " not in the pattern";
      } else {
        EXPECT_NE(forward, backward) << at << ": edge " << a << "-" << b;
        if (ab == 2 && ba == 0) {
          EXPECT_TRUE(forward) << at;
        }
        if (ba == 2 && ab == 0) {
          EXPECT_TRUE(backward) << at;
        }
      }
    }
  ExpectKnowledgeHonoured(made.arcs, bk, n, at + ", network" + Describe(made.arcs));
  for (size_t v = 0; v < made.handle.size(); v++) {
    std::vector<double> table = tarsk_test::TableOf(net, made.handle[v]);
    double uniform = 1.0 / data.GetStateNames(static_cast<int>(v)).size();
    for (double x : table) EXPECT_NEAR(x, uniform, 1e-15) << at;
  }
}

TEST(LearnerOptionsRandom, PcPatternsAndTheirNetworksHonourTheKnowledge) {
  // The oracle's chi-square tail against the published 5% points.
  for (auto point : {std::make_pair(1.0, 3.841459), {2.0, 5.991465}, {10.0, 18.307038}})
    EXPECT_NEAR(tarsk_test::ChiSquareUpperTail(point.first, point.second), 0.05, 1e-6) << point.first;
  constexpr int kSeeds = 40;
  PcCounts counts;
  for (int seed : tarsk_test::Seeds(kSeeds)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 40503u + 17u);
    CheckPc(rng, "seed " + std::to_string(seed), counts);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(counts.learned, 0);
  if (tarsk_test::SeedCount(kSeeds) > kSeeds)
    std::printf("PC: %d learned (%d undirected edges, %d two-way arcs, %d pairs apart, %d pairs judged at level 0, "
                "%d knowledge through its file), refused %d settings, %d knowledge, %d data\n",
                counts.learned, counts.undirected, counts.twoWay, counts.apart, counts.levelZero, counts.throughFile,
                counts.refusedSetting,
                counts.refusedKnowledge, counts.refusedData);
}

// ---- Tree-augmented and naive Bayes ----

struct ClassifierCounts {
  int tan = 0, naive = 0, naiveMissing = 0, refused = 0, nearBound = 0;
};

void CheckTan(std::mt19937& rng, const std::string& where, ClassifierCounts& counts) {
  int spoil = Pick(rng, 10);
  VRK_dataset data = DrawData(rng, spoil > 1 && Pick(rng, 8) == 0);
  CountedRecords counted = Count(data);
  int n = data.GetNumberOfVariables();
  VRK_tan tan;
  int cls = Pick(rng, n);
  tan.classVariableId = data.GetVariableId(cls);
  tan.randSeed = 1 + Pick(rng, 100000);
  if (spoil == 0) tan.maxSearchTime = -1 - Pick(rng, 3);
  if (spoil == 1) tan.classVariableId = Pick(rng, 2) == 0 ? "" : "no_such_column";
  std::string at = where + " TAN, " + std::to_string(n) + " columns, class " + tan.classVariableId + ", seed " +
                   std::to_string(tan.randSeed);
  VRK_network net;
  MakeKeepsake(net);
  int status = tan.Learn(data, net, nullptr, nullptr);
  if (spoil <= 1 || HasMissingCell(data)) {
    counts.refused++;
    EXPECT_EQ(status, spoil == 0 ? -4 : spoil == 1 ? -30 : -1) << at;
    if (spoil == 0) {
      EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find("setMaxSearchTime"), std::string::npos) << at;
    }
    ExpectKeepsake(net, at);
    return;
  }
  ASSERT_EQ(status, 0) << at << ": " << net.GetLogger()->GetLastErrorMessage();
  counts.tan++;
  Learned learned = ReadNetwork(net, data);
  at += ", learned" + Describe(learned.arcs);
  // The class is the parent of every other column and has none itself;
  // each feature has at most one feature parent, and the feature arcs form
  // a tree with one root.
  EXPECT_TRUE(learned.parents[cls].empty()) << at;
  std::vector<int> features;
  for (int v = 0; v < n; v++)
    if (v != cls) features.push_back(v);
  int m = static_cast<int>(features.size());
  std::vector<std::vector<double>> w(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(m), 0));
  for (int a = 0; a < m; a++)
    for (int b = a + 1; b < m; b++)
      w[a][b] = tarsk_test::ConditionalMutualInformationBits(counted, features[a], features[b], cls);
  double treeWeight = 0;
  int roots = 0, featureArcs = 0;
  for (int i = 0; i < m; i++) {
    int v = features[i];
    EXPECT_TRUE(learned.arcs.count({cls, v})) << at << ": class not a parent of " << v;
    int featureParents = 0;
    for (int p : learned.parents[v]) {
      if (p == cls) continue;
      featureParents++;
      featureArcs++;
      int j = static_cast<int>(std::find(features.begin(), features.end(), p) - features.begin());
      treeWeight += i < j ? w[i][j] : w[j][i];
    }
    EXPECT_LE(featureParents, 1) << at;
    if (featureParents == 0) roots++;
  }
  EXPECT_EQ(roots, 1) << at;
  EXPECT_EQ(featureArcs, m - 1) << at;
  EXPECT_TRUE(Acyclic(learned.arcs, n)) << at;
  // A spanning tree of the largest conditional mutual information.
  double best = tarsk_test::BestSpanningTreeWeight(m, w);
  EXPECT_NEAR(treeWeight, best, 1e-9 * std::max(1.0, best)) << at;
  ExpectCountedTables(net, learned, counted, at);

  // The same seed gives the same network, and so do the records in another
  // order, with or without a time limit it does not reach.
  VRK_tan again = tan;
  again.maxSearchTime = 3600;
  for (int route = 0; route < 2; route++) {
    VRK_dataset other = route == 0 ? data : ShuffleRecords(data, rng);
    VRK_network repeat;
    ASSERT_EQ((route == 0 ? again : tan).Learn(other, repeat, nullptr, nullptr), 0) << at;
    EXPECT_EQ(ReadNetwork(repeat, other).arcs, learned.arcs) << at << (route == 0 ? ": again" : ": records shuffled");
  }
}

void CheckNaiveBayes(std::mt19937& rng, const std::string& where, ClassifierCounts& counts) {
  VRK_dataset data = DrawData(rng, Pick(rng, 3) == 0);
  CountedRecords counted = Count(data);
  int n = data.GetNumberOfVariables();
  VRK_naiveBayes nb;
  int cls = Pick(rng, n);
  nb.classVariableId = data.GetVariableId(cls);
  bool spoiled = Pick(rng, 10) == 0;
  if (spoiled) nb.classVariableId = Pick(rng, 2) == 0 ? "" : "no_such_column";
  std::string at = where + " naive Bayes, " + std::to_string(n) + " columns, class " + nb.classVariableId;
  VRK_network net;
  MakeKeepsake(net);
  VRK_dataset copy(data);
  int status = nb.Learn(copy, net, nullptr, nullptr);
  if (spoiled) {
    counts.refused++;
    EXPECT_EQ(status, -2) << at;
    ExpectKeepsake(net, at);
    return;
  }
  ASSERT_EQ(status, 0) << at << ": " << net.GetLogger()->GetLastErrorMessage();
  Learned learned = ReadNetwork(net, data);
  Arcs want;
  for (int v = 0; v < n; v++)
    if (v != cls) want.insert({cls, v});
  EXPECT_EQ(learned.arcs, want) << at;
  if (!HasMissingCell(data)) {
    counts.naive++;
    ExpectCountedTables(net, learned, counted, at);
    // Columns or records in another order: the same network up to the
    // order, the same tables.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    for (int route = 0; route < 2; route++) {
      VRK_dataset other = route == 0 ? PermuteColumns(data, order) : ShuffleRecords(data, rng);
      VRK_network again;
      ASSERT_EQ(nb.Learn(other, again, nullptr, nullptr), 0) << at;
      Learned second = ReadNetwork(again, data);
      EXPECT_EQ(second.arcs, learned.arcs) << at << (route == 0 ? ": columns permuted" : ": records shuffled");
      for (int v = 0; v < n; v++) {
        EXPECT_EQ(tarsk_test::TableOf(again, second.handle[v]), tarsk_test::TableOf(net, learned.handle[v])) << at;
      }
    }
    return;
  }
  // With a missing cell: one EM run from uniform tables, the start counting
  // as one record.
  counts.naiveMissing++;
  std::vector<std::vector<int>> records(static_cast<size_t>(counted.Records()),
                                        std::vector<int>(static_cast<size_t>(net.GetSlotCount()), -1));
  for (int r = 0; r < counted.Records(); r++)
    for (int v = 0; v < n; v++) records[r][learned.handle[v]] = counted.cells[v][r];
  tarsk_test::EmOracleOptions options;
  options.ess = 1;
  options.uniformStart = true;
  tarsk_test::EmOracleResult em = tarsk_test::EnumerationEm(net, records, options);
  if (em.nearBound) {
    counts.nearBound++;
    return;
  }
  ASSERT_EQ(em.impossibleRecord, -1) << at;
  for (int v = 0; v < n; v++) {
    std::vector<double> got = tarsk_test::TableOf(net, learned.handle[v]);
    const std::vector<double>& exact = em.tables[learned.handle[v]];
    ASSERT_EQ(got.size(), exact.size()) << at;
    for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], exact[k], 1e-6) << at << " column " << v;
  }
}

TEST(LearnerOptionsRandom, ClassifiersHaveTheClassAboveEveryFeatureAndCountedTables) {
  constexpr int kSeeds = 30;
  ClassifierCounts counts;
  for (int seed : tarsk_test::Seeds(kSeeds)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 69069u + 5u);
    CheckTan(rng, "seed " + std::to_string(seed), counts);
    if (::testing::Test::HasFatalFailure()) return;
    CheckNaiveBayes(rng, "seed " + std::to_string(seed), counts);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(counts.tan, 0);
  EXPECT_GT(counts.naive, 0);
  if (tarsk_test::SeedCount(kSeeds) > kSeeds)
    std::printf("classifiers: TAN %d, naive Bayes %d counted and %d by EM (%d near EM's bound), %d refused\n",
                counts.tan, counts.naive, counts.naiveMissing, counts.nearBound, counts.refused);
}

}  // namespace

}  // namespace learner_options_random_test
