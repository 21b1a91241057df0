// The most probable explanation and the annealed MAP where probabilities
// leave the range of doubles: a chain whose evidence has a subnormal
// probability, whose likelihoods and a deterministic child make the doubles'
// products underflow, under every exact algorithm; many roots whose most
// probable configuration lies below the smallest double; and random chains
// of that shape against the joint enumerated in long double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/seed_count.h"
#include "support/subnormal_chain.h"

namespace annealed_underflow_test {

namespace {

using tarsk_test::AddCpt;

const unsigned kExactCodes[] = {0, 2, 10, 11, 12};

using tarsk_test::SubnormalChain;

TEST(AnnealedUnderflow, TheSubnormalChainIsAnsweredUnderEveryExactCode) {
  const double pe = SubnormalChain::EvidenceProbability();
  for (unsigned code : kExactCodes) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    SubnormalChain chain;
    chain.net.SetDefaultBNAlgorithm(code);
    std::vector<std::pair<int, int>> explanation;
    double score = -1, evidence = -1;
    ASSERT_EQ(chain.net.AnnealedMPE(explanation, &score, &evidence, 0, nullptr), 0)
        << chain.net.GetLogger()->GetLastErrorMessage();
    const std::vector<std::pair<int, int>> expected{{chain.x0, 1}, {chain.x1, 0}, {chain.x2, 0}};
    EXPECT_EQ(explanation, expected);
    // The junction trees answer the chain in doubles (their tables are
    // scaled so nothing leaves the range), whose normalisation may round a
    // certain posterior a unit or two below 1; the extended range gives 1.
    EXPECT_DOUBLE_EQ(score, 1.0);
    // A few units of the last place of a subnormal double; the likelihoods
    // left unscaled would give 1e-310, 2,000 units away.
    EXPECT_NEAR(evidence, pe, 1e-322);
    VRK_intArray map;
    map.Add(chain.x0);
    map.Add(chain.x2);
    for (int seed : {1, 2, 3}) {
      VRK_intArray states;
      score = evidence = -1;
      ASSERT_EQ(chain.net.AnnealedMAP({}, map, states, &score, &evidence, seed, nullptr), 0)
          << chain.net.GetLogger()->GetLastErrorMessage();
      ASSERT_EQ(states.GetSize(), 2);
      EXPECT_EQ(states[0], 1) << seed;
      EXPECT_EQ(states[1], 0) << seed;
      EXPECT_DOUBLE_EQ(score, 1.0) << seed;
      EXPECT_NEAR(evidence, pe, 1e-322) << seed;
    }
  }
}

// 1,500 roots (0.55, 0.45) without evidence: the most probable
// configuration, all at 0, has probability 0.55^1500 = 10^-389.5, below the
// smallest double, which is what a positive probability that small reads as
// (0 would say it is impossible). A short search: the greedy start is the
// answer.
TEST(AnnealedUnderflow, ManyRootsScoreTheSmallestDoubleNotZero) {
  VRK_network net;
  VRK_intArray map;
  for (int i = 0; i < 1500; i++) map.Add(AddCpt(net, ("R" + std::to_string(i)).c_str(), 2, {}, {0.55, 0.45}));
  VRK_annealedMapTuning tuning;
  tuning.iReheatSteps = 1;
  tuning.iStopSteps = 1;
  ASSERT_EQ(net.SetAnnealedMapTuning(tuning), 0);
  ASSERT_LT(1500 * std::log10(0.55), std::log10(std::numeric_limits<double>::denorm_min()));
  VRK_intArray states;
  double score = -1, pe = -1;
  ASSERT_EQ(net.AnnealedMAP({}, map, states, &score, &pe, 7, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(score, std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(pe, 1.0);
  ASSERT_EQ(states.GetSize(), 1500);
  EXPECT_EQ(std::count(states.Items(), states.Items() + 1500, 0), 1500);

  std::vector<std::pair<int, int>> explanation;
  score = pe = -1;
  ASSERT_EQ(net.AnnealedMPE(explanation, &score, &pe, 0, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(score, std::numeric_limits<double>::denorm_min());
  ASSERT_EQ(explanation.size(), 1500u);
  for (const auto& p : explanation) EXPECT_EQ(p.second, 0) << p.first;
}

// ---- Random chains against enumeration ----------------------------------------

// A chain n0 -> n1 -> ... of two or three outcomes each, its tables drawn
// with zeros and subnormal entries, likelihoods with entries of 1e-10 and 0
// on one node, one node below the first deterministic (one outcome per row)
// and the last observed. The tables and likelihoods as drawn, for the
// enumeration.
struct RandomChain {
  VRK_network net;
  std::vector<int> handles;
  std::vector<int> outcomes;
  std::vector<std::vector<double>> tables;  // row per outcome of the parent
  int likelihoodNode = -1;
  std::vector<double> likelihoods;
  int observed = -1, observedOutcome = -1;
};

double DrawEntry(std::mt19937& rng) {
  const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
  const double u = std::uniform_real_distribution<double>(0.05, 1)(rng);
  if (kind == 0) return 0;
  if (kind == 1) return u * 1e-310;
  return u;
}

void MakeChain(RandomChain& c, int seed) {
  std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u);
  const int n = std::uniform_int_distribution<int>(3, 6)(rng);
  const int deterministic = std::uniform_int_distribution<int>(1, n - 1)(rng);
  c.likelihoodNode = std::uniform_int_distribution<int>(0, n - 2)(rng);
  for (int i = 0; i < n; i++) {
    const int k = std::uniform_int_distribution<int>(2, 3)(rng);
    const int rows = i == 0 ? 1 : c.outcomes.back();
    std::vector<double> table;
    for (int r = 0; r < rows; r++) {
      std::vector<double> row(static_cast<size_t>(k), 0.0);
      if (i == deterministic) {
        row[static_cast<size_t>(std::uniform_int_distribution<int>(0, k - 1)(rng))] = 1;
      } else {
        double sum = 0;
        for (double& x : row) sum += (x = DrawEntry(rng));
        if (sum == 0) row[0] = sum = 1;
        for (double& x : row) x /= sum;
      }
      table.insert(table.end(), row.begin(), row.end());
    }
    const std::string id = "n" + std::to_string(i);
    const int handle = i == 0 ? AddCpt(c.net, id.c_str(), k, {}, table)
                              : AddCpt(c.net, id.c_str(), k, {c.handles.back()}, table);
    c.handles.push_back(handle);
    c.outcomes.push_back(k);
    // The table as the node holds it: its rows scaled as the node stores them.
    c.tables.push_back(std::vector<double>(c.net.GetNode(handle)->GetDefinition()->GetExpandedDefinition()->GetItems().Items(),
                                           c.net.GetNode(handle)->GetDefinition()->GetExpandedDefinition()->GetItems().Items() +
                                               table.size()));
  }
  const double choices[] = {1, 1e-10, 0, 0.5};
  const int k = c.outcomes[static_cast<size_t>(c.likelihoodNode)];
  c.likelihoods.assign(static_cast<size_t>(k), 0.0);
  for (double& l : c.likelihoods) l = choices[std::uniform_int_distribution<int>(0, 3)(rng)];
  if (std::all_of(c.likelihoods.begin(), c.likelihoods.end(), [](double l) { return l == 0; })) c.likelihoods[0] = 1;
  c.observed = n - 1;
  c.observedOutcome = std::uniform_int_distribution<int>(0, c.outcomes.back() - 1)(rng);
}

// The joint of a full configuration with the likelihoods, in long double
// (no product of a few doubles leaves its range); the likelihoods' scaling
// cancels in every quotient below.
long double Joint(const RandomChain& c, const std::vector<int>& x) {
  long double p = 1;
  for (size_t i = 0; i < x.size(); i++) {
    const size_t row = i == 0 ? 0 : static_cast<size_t>(x[i - 1]);
    p *= c.tables[i][row * static_cast<size_t>(c.outcomes[i]) + static_cast<size_t>(x[i])];
  }
  return p * c.likelihoods[static_cast<size_t>(x[static_cast<size_t>(c.likelihoodNode)])];
}

// Every configuration that agrees with the observation.
std::vector<std::vector<int>> Configurations(const RandomChain& c) {
  std::vector<std::vector<int>> all{{}};
  for (size_t i = 0; i < c.outcomes.size(); i++) {
    std::vector<std::vector<int>> next;
    for (const auto& prefix : all)
      for (int s = 0; s < c.outcomes[i]; s++) {
        if (static_cast<int>(i) == c.observed && s != c.observedOutcome) continue;
        next.push_back(prefix);
        next.back().push_back(s);
      }
    all.swap(next);
  }
  return all;
}

long double LikelihoodSum(const RandomChain& c) {
  long double sum = 0;
  for (double l : c.likelihoods) sum += l;
  return sum;
}

// P(nodes = states, e) summed over the rest, with the likelihoods as set.
long double MarginalJoint(const RandomChain& c, const std::vector<size_t>& nodes, const std::vector<int>& states) {
  long double total = 0;
  for (const auto& x : Configurations(c)) {
    bool match = true;
    for (size_t k = 0; k < nodes.size(); k++) match = match && x[nodes[k]] == states[k];
    if (match) total += Joint(c, x);
  }
  return total;
}

// MPE and annealed MAP of random chains of that shape under every exact code:
// every chain whose evidence is possible is answered, with a configuration
// of positive probability that no single node's change improves, its
// probability given the evidence and the probability of the evidence as
// enumerated, never NaN.
TEST(AnnealedUnderflow, RandomSubnormalChainsAgreeWithEnumeration) {
  int possible = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    RandomChain chain;
    MakeChain(chain, seed);
    long double evidence = 0;
    for (const auto& x : Configurations(chain)) evidence += Joint(chain, x);
    if (evidence == 0) continue;
    possible++;
    const long double sum = LikelihoodSum(chain);
    const double expectedPe = static_cast<double>(evidence / sum);
    for (unsigned code : kExactCodes) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", code " << code);
      RandomChain c;
      MakeChain(c, seed);
      c.net.SetDefaultBNAlgorithm(code);
      ASSERT_EQ(c.net.GetNode(c.handles[static_cast<size_t>(c.likelihoodNode)])->GetValue()->SetVirtualEvidence(
                    c.likelihoods),
                0);
      ASSERT_EQ(c.net.GetNode(c.handles.back())->GetValue()->SetEvidence(c.observedOutcome), 0);
      std::vector<std::pair<int, int>> explanation;
      double score = -1, pe = -1;
      ASSERT_EQ(c.net.AnnealedMPE(explanation, &score, &pe, 0, nullptr), 0)
          << c.net.GetLogger()->GetLastErrorMessage();
      EXPECT_NEAR(pe, expectedPe, std::max(expectedPe * 1e-9, 1e-321));
      // The full configuration: the answer, the observation and the
      // outcomes the evidence implies.
      std::vector<int> x(c.handles.size(), -1);
      for (const auto& p : explanation) x[static_cast<size_t>(p.first)] = p.second;
      for (size_t i = 0; i < c.handles.size(); i++)
        if (x[i] < 0) x[i] = c.net.GetNode(c.handles[i])->GetValue()->GetEvidence();
      ASSERT_TRUE(std::all_of(x.begin(), x.end(), [](int s) { return s >= 0; }));
      const long double joint = Joint(c, x);
      ASSERT_GT(joint, 0);
      const double expected = static_cast<double>(joint / evidence);
      ASSERT_FALSE(std::isnan(score));
      EXPECT_NEAR(score, expected, expected * 1e-9);
      for (const auto& p : explanation)
        for (int s = 0; s < c.outcomes[static_cast<size_t>(p.first)]; s++) {
          std::vector<int> y = x;
          y[static_cast<size_t>(p.first)] = s;
          EXPECT_LE(Joint(c, y), joint * (1 + 1e-9L)) << "node " << p.first << " outcome " << s;
        }
      // The MAP of the first and second node.
      VRK_intArray map;
      map.Add(c.handles[0]);
      map.Add(c.handles[1]);
      if (c.net.GetNode(c.handles[0])->GetValue()->HasEvidence() ||
          c.net.GetNode(c.handles[1])->GetValue()->HasEvidence())
        continue;
      VRK_intArray states;
      score = pe = -1;
      ASSERT_EQ(c.net.AnnealedMAP({}, map, states, &score, &pe, seed, nullptr), 0)
          << c.net.GetLogger()->GetLastErrorMessage();
      const long double mapJoint = MarginalJoint(c, {0, 1}, {states[0], states[1]});
      ASSERT_GT(mapJoint, 0);
      const double mapExpected = static_cast<double>(mapJoint / evidence);
      ASSERT_FALSE(std::isnan(score));
      EXPECT_NEAR(score, mapExpected, mapExpected * 1e-9);
    }
  }
  // Most drawn chains have possible evidence.
  EXPECT_GT(possible, tarsk_test::SeedCount(60) / 3);
}

}  // namespace

}  // namespace annealed_underflow_test
