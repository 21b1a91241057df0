// The stochastic algorithms (codes 1 and 3 to 8) against brute-force
// enumeration on seeded random networks with loops, under hard, implied and
// virtual evidence and with targets; adaptive importance sampling against
// likelihood weighting under unlikely evidence; loopy propagation (code 9)
// against enumeration on random polytrees, where it is exact.
//
// Tolerance of a sampled posterior p: 5 standard errors of rejection
// sampling, sqrt(p (1 - p) / (N P(e))), with N the sample count and P(e) the
// probability of the evidence (virtual likelihoods included). For logic
// sampling that is the binomial error of its N P(e) accepted samples. Under
// likelihood weighting every weight is at most 1, so its error is no larger;
// self-importance, adaptive importance and EPIS sampling are built to do at
// least as well. Backward sampling is not: where it draws the parents of an
// observed node from that node's row, their weights can spread far, and on
// the nine-node network of seed 70 below (deterministic rows, one finding
// of probability 0.63) forty runs at different seeds gave standard errors
// of 3.1 times that bound around a mean within a third of one of them of
// the exact posterior; its tolerance is four times the bound. EPIS
// sampling's weights can pile onto a few samples too: on the random network
// of another test, 200 runs gave a deviation of 2.6 times logic sampling's,
// and a run far past the kept seeds met 1.3 times this bound (seed 3000098);
// it has the same tolerance. (Adaptive
// importance sampling is also checked
// against the exact error of the tables it learned, in
// importance_sampler_test.cpp.) An outcome of
// probability 0 or 1 must come out exact, since every sample that shows
// another outcome has weight 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"
#include "support/xvrk_io.h"

namespace sampling_accuracy_test {

namespace {

using tarsk_test::MakeShape;
using tarsk_test::RandomNetworkShape;

const int kSamples = 20000;
const double kStandardErrors = 5;

struct Case {
  const char* name;
  RandomNetworkShape shape;
  double evidence;      // share of nodes observed
  double virtualShare;  // share of the others with virtual evidence
  bool networkPropagation;
  bool targets;  // half of the nodes are targets
  double interventions = 0;  // share of the nodes left set from outside
  bool relevanceOff = false;  // relevance reasoning off before the evidence
};

std::vector<int> PickTargets(VRK_network& net, const std::vector<int>& handles, std::mt19937& rng) {
  std::vector<int> order(handles);
  std::shuffle(order.begin(), order.end(), rng);
  order.resize(std::max<size_t>(1, order.size() / 2));
  for (int t : order) net.SetTarget(t, true);
  return order;
}

bool IsWanted(const std::vector<int>& targets, int h) {
  return targets.empty() || std::find(targets.begin(), targets.end(), h) != targets.end();
}

class SamplerAccuracy : public ::testing::TestWithParam<Case> {};

TEST_P(SamplerAccuracy, PosteriorsWithinStandardErrorsOfEnumeration) {
  const Case& c = GetParam();
  for (int seed : tarsk_test::Seeds(6)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 7919 + 17));
    VRK_network net;
    RandomNetworkShape shape = c.shape;
    shape.nodes = 3 + seed % (c.shape.nodes - 2);
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    if (!c.networkPropagation) net.SetPropagationOn(false);
    if (c.relevanceOff) net.SetRelevanceOn(false);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, c.evidence, rng);
    tarsk_test::AddVirtualEvidence(net, handles, c.virtualShare, rng);
    tarsk_test::AddInterventions(net, handles, c.interventions, rng);
    std::vector<int> targets;
    if (c.targets) targets = PickTargets(net, handles, rng);
    std::vector<std::vector<double>> truth;
    double pe = 0;
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, &pe), 0);
    net.SetNumberOfSamples(kSamples);
    net.SetRandSeed(seed);
    double effective = kSamples * pe;

    for (unsigned code : {1u, 3u, 4u, 5u, 6u, 7u, 8u}) {
      // Logic sampling keeps only the samples that match the evidence.
      if (code == 1 && effective < 200) continue;
      std::string where = std::string(c.name) + " seed " + std::to_string(seed) + " code " +
                          std::to_string(code) + " P(e) " + std::to_string(pe);
      net.SetDefaultBNAlgorithm(code);
      net.InvalidateValues();
      ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
      for (int h : handles) {
        if (!IsWanted(targets, h)) continue;
        ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << where << " node " << h;
        std::vector<double> belief = tarsk_test::ValueOf(net, h);
        const std::vector<double>& p = truth[static_cast<size_t>(h)];
        ASSERT_EQ(belief.size(), p.size()) << where;
        const double spread = code == 6 || code == 8 ? 4 : 1;
        for (size_t j = 0; j < p.size(); j++) {
          double tolerance = spread * kStandardErrors * std::sqrt(p[j] * (1 - p[j]) / effective) + 1e-12;
          EXPECT_NEAR(belief[j], p[j], tolerance) << where << " node " << h << " outcome " << j;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RandomNetworks, SamplerAccuracy,
    ::testing::Values(
        Case{"no evidence", MakeShape(10, 3, 3, 0, 0), 0, 0, true, false},
        Case{"hard evidence", MakeShape(10, 3, 3, 0, 0), 0.25, 0, true, false},
        Case{"zero entries", MakeShape(10, 3, 4, 0, 0.2), 0.25, 0, true, false},
        Case{"dense loops", MakeShape(9, 5, 2, 0, 0), 0.25, 0, true, false},
        Case{"targets", MakeShape(10, 3, 3, 0, 0.1), 0.25, 0, true, true},
        Case{"virtual evidence", MakeShape(10, 3, 3, 0, 0), 0.15, 0.3, true, false},
        Case{"virtual evidence targets", MakeShape(10, 3, 3, 0, 0), 0.15, 0.3, true, true},
        Case{"implied by the network", MakeShape(10, 3, 3, 0.4, 0.2), 0.25, 0, true, false},
        Case{"implied in the sub networks", MakeShape(10, 3, 3, 0.4, 0.2), 0.25, 0, false, false},
        Case{"many outcomes", MakeShape(7, 2, 12, 0, 0.1), 0.2, 0, true, false},
        Case{"interventions", MakeShape(10, 3, 3, 0.2, 0.1), 0.2, 0.15, true, false, 0.25},
        Case{"interventions targets", MakeShape(10, 3, 3, 0, 0.1), 0.2, 0, true, true, 0.25},
        Case{"relevance off", MakeShape(10, 3, 3, 0.4, 0.2), 0.25, 0.2, true, false, 0, true},
        Case{"relevance off targets", MakeShape(10, 3, 3, 0.3, 0.1), 0.25, 0.1, true, true, 0.15, true}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// ---- A reference network ---------------------------------------------------------------

// alarm with four observations; the junction tree (code 0) gives the exact
// posteriors and, through the probability of the evidence, the tolerance.
TEST(SamplerAccuracy, AlarmWithEvidence) {
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadXvrkFile(net, std::string(TARSK_TEST_DATA) + "/alarm.xvrk"), 0);
  const char* observations[][2] = {
      {"HISTORY", "FALSE"}, {"STROKEVOLUME", "NORMAL"}, {"KINKEDTUBE", "FALSE"}, {"TPR", "NORMAL"}};
  for (auto& o : observations) {
    int h = net.FindNode(o[0]);
    ASSERT_GE(h, 0) << o[0];
    int k = net.GetNode(h)->GetDefinition()->GetOutcomeIds()->FindPosition(o[1]);
    ASSERT_EQ(net.GetNode(h)->GetValue()->SetEvidence(k), 0) << o[0];
  }
  double pe = 0;
  ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
  net.SetDefaultBNAlgorithm(0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  std::vector<std::vector<double>> truth(static_cast<size_t>(net.GetSlotCount()));
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    truth[static_cast<size_t>(h)] = tarsk_test::ValueOf(net, h);
  net.SetNumberOfSamples(kSamples);
  net.SetRandSeed(2);
  double effective = kSamples * pe;
  for (unsigned code : {1u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    net.SetDefaultBNAlgorithm(code);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << "code " << code;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
      ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << "code " << code;
      std::vector<double> belief = tarsk_test::ValueOf(net, h);
      const std::vector<double>& p = truth[static_cast<size_t>(h)];
      for (size_t j = 0; j < p.size(); j++) {
        double tolerance = kStandardErrors * std::sqrt(p[j] * (1 - p[j]) / effective) + 1e-12;
        EXPECT_NEAR(belief[j], p[j], tolerance)
            << "code " << code << " node " << net.GetNode(h)->GetId() << " outcome " << j;
      }
    }
  }
}

// ---- Unlikely evidence -------------------------------------------------------------

// a -> b -> {c, d} with c and d observed at outcomes that only b = 1 makes
// likely, while b = 1 has prior probability about 2e-5: P(e) is about 1e-5.
// Likelihood weighting draws b from its prior, so at 5000 samples it sees
// b = 1 in about one run of ten and otherwise puts P(b = 1 | e), about
// 0.999, at 0. Adaptive importance sampling learns to draw b = 1 (and a = 1,
// about half the time) and lands near the exact posteriors with the same
// sample count.
TEST(AdaptiveImportanceSampling, UnlikelyEvidenceThatLikelihoodWeightingMisses) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2, {}, {1 - 1e-5, 1e-5});
  int b = tarsk_test::AddCpt(net, "b", 2, {a}, {1 - 1e-5, 1e-5, 0.1, 0.9});
  int c = tarsk_test::AddCpt(net, "c", 2, {b}, {1 - 1e-4, 1e-4, 0.3, 0.7});
  int d = tarsk_test::AddCpt(net, "d", 2, {b}, {1 - 1e-4, 1e-4, 0.3, 0.7});
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(1), 0);
  std::vector<std::vector<double>> truth;
  double pe = 0;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, &pe), 0);
  ASSERT_LT(pe, 1e-4);
  ASSERT_GT(truth[static_cast<size_t>(b)][1], 0.99);
  net.SetNumberOfSamples(5000);
  double missed = 0;
  const int seeds = 5;
  for (int seed = 1; seed <= seeds; seed++) {
    net.SetRandSeed(seed);
    net.SetDefaultBNAlgorithm(7);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    for (int h : {a, b})
      EXPECT_NEAR(tarsk_test::ValueOf(net, h)[1], truth[static_cast<size_t>(h)][1], 0.04)
          << "seed " << seed << " node " << net.GetNode(h)->GetId();
    net.SetDefaultBNAlgorithm(3);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    missed += std::fabs(tarsk_test::ValueOf(net, b)[1] - truth[static_cast<size_t>(b)][1]) / seeds;
  }
  EXPECT_GT(missed, 0.5);
}

// ---- A rare cause behind sparse tables ----------------------------------------------

// A cause f of 30 outcomes and 18 effects of 16 outcomes each, every row of
// an effect with two or three possible outcomes. Outcome 15 of an effect is
// likely only under f's rarest outcome (prior 0.002); three effects are
// observed there, so that outcome explains the evidence: by hand, P(f | e)
// is proportional to P(f) P(15 | f)^3, and an unobserved effect's posterior
// is the mixture of its rows under it. Tolerances as above. Self-importance
// sampling once gave the rare outcome nothing: rows that its first revision
// had not seen were made to offer outcomes of probability 0, so every
// sample showing the rare outcome died in the other effects.
TEST(SamplerAccuracy, RareCauseBehindSparseTables) {
  const int causes = 30, outcomes = 16, effects = 18, observed = 3;
  VRK_network net;
  std::vector<double> prior(causes, 0.398 / (causes - 2));
  prior[0] = 0.6;
  prior[causes - 1] = 0.002;
  int f = tarsk_test::AddCpt(net, "f", causes, {}, prior);
  std::vector<double> table;
  for (int v = 0; v < causes; v++) {
    std::vector<double> row(outcomes, 0.0);
    if (v == causes - 1) {
      row[outcomes - 1] = 0.9;
      row[0] = 0.1;
    } else {
      row[static_cast<size_t>(v % (outcomes - 1))] = 0.899;
      row[static_cast<size_t>((v + 3) % (outcomes - 1))] += 0.1;
      row[outcomes - 1] = 0.001;
    }
    table.insert(table.end(), row.begin(), row.end());
  }
  std::vector<int> x;
  for (int j = 0; j < effects; j++)
    x.push_back(tarsk_test::AddNode(net, 18, ("x" + std::to_string(j)).c_str(), outcomes, {f}, table));
  for (int j = 0; j < observed; j++)
    ASSERT_EQ(net.GetNode(x[static_cast<size_t>(j)])->GetValue()->SetEvidence(outcomes - 1), 0);
  std::vector<double> cause(causes), effect(outcomes, 0.0);
  double pe = 0;
  for (int v = 0; v < causes; v++) {
    double l = table[static_cast<size_t>(v * outcomes + outcomes - 1)];
    pe += cause[static_cast<size_t>(v)] = prior[static_cast<size_t>(v)] * l * l * l;
  }
  for (int v = 0; v < causes; v++) {
    cause[static_cast<size_t>(v)] /= pe;
    for (int k = 0; k < outcomes; k++)
      effect[static_cast<size_t>(k)] +=
          cause[static_cast<size_t>(v)] * table[static_cast<size_t>(v * outcomes + k)];
  }
  net.SetNumberOfSamples(kSamples);
  for (unsigned code : {3u, 4u, 6u, 7u, 8u}) {
    for (int seed = 1; seed <= 3; seed++) {
      net.SetRandSeed(seed);
      net.SetDefaultBNAlgorithm(code);
      std::string where = "code " + std::to_string(code) + " seed " + std::to_string(seed);
      ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
      std::vector<double> gotCause = tarsk_test::ValueOf(net, f);
      std::vector<double> gotEffect = tarsk_test::ValueOf(net, x.back());
      auto tolerance = [pe](double p) {
        return kStandardErrors * std::sqrt(p * (1 - p) / (kSamples * pe)) + 1e-12;
      };
      for (int v = 0; v < causes; v++) {
        double p = cause[static_cast<size_t>(v)];
        EXPECT_NEAR(gotCause[static_cast<size_t>(v)], p, tolerance(p)) << where << " f " << v;
      }
      for (int k = 0; k < outcomes; k++) {
        double p = effect[static_cast<size_t>(k)];
        EXPECT_NEAR(gotEffect[static_cast<size_t>(k)], p, tolerance(p)) << where << " x " << k;
      }
    }
  }
}

// ---- Learning samplers on long chains and under vanishing weights -------------------

// A chain c0 -> ... -> c(n-1) of binary nodes with the finding c(n-1) = 1,
// and its exact posteriors by forward-backward: alpha_i = P(c_i) forward,
// beta_i = P(c(n-1) = 1 | c_i) backward, the posterior proportional to their
// product; P(e) = alpha_(n-1)(1).
struct Chain {
  Chain(int n, std::vector<double> prior, std::vector<double> table) {
    nodes = tarsk_test::AddBinaryChain(net, n, prior, table);
    EXPECT_EQ(net.GetNode(nodes.back())->GetValue()->SetEvidence(1), 0);
    std::vector<std::vector<double>> alpha(static_cast<size_t>(n), prior), beta(alpha);
    for (size_t i = 1; i < alpha.size(); i++)
      for (size_t b = 0; b < 2; b++)
        alpha[i][b] = alpha[i - 1][0] * table[b] + alpha[i - 1][1] * table[2 + b];
    beta.back() = {0.0, 1.0};
    for (size_t i = beta.size() - 1; i-- > 0;)
      for (size_t a = 0; a < 2; a++)
        beta[i][a] = table[2 * a] * beta[i + 1][0] + table[2 * a + 1] * beta[i + 1][1];
    for (size_t i = 0; i < alpha.size(); i++) {
      double p0 = alpha[i][0] * beta[i][0], p1 = alpha[i][1] * beta[i][1];
      exact.push_back({p0 / (p0 + p1), p1 / (p0 + p1)});
    }
    pe = alpha.back()[1];
  }
  VRK_network net;
  std::vector<int> nodes;
  std::vector<std::vector<double>> exact;
  double pe = 0;
};

// Nearly every node of a long chain is an ancestor of the finding, while
// the finding changes the conditionals of only the last few dozen. Learned
// rows that differ from the nodes' own by sampling noise once spread the
// weights of a thousand nodes until one sample carried them: self-
// importance sampling put P(c0 = 0 | e) (exact 0.600) at 0.74 and 0.19 on
// the first chain for seeds 1 and 2, and adaptive importance sampling put
// it at 0.89 and 0.97 on the second (its heuristic start, which raises the
// entries 0.05 to 0.1, spread them too). Every node's posterior must lie
// within the tolerance of this file.
TEST(LearningSamplers, LongChainsStayWithTheExactPosteriors) {
  struct Case {
    std::vector<double> table;
    unsigned code;
  };
  const int nodes = 1000, samples = 5000;
  const Case cases[] = {
      {{0.9, 0.1, 0.2, 0.8}, 4},
      {{0.95, 0.05, 0.05, 0.95}, 4},
      {{0.95, 0.05, 0.05, 0.95}, 7},
  };
  for (const Case& c : cases) {
    Chain chain(nodes, {0.6, 0.4}, c.table);
    chain.net.SetNumberOfSamples(samples);
    for (int seed = 1; seed <= 2; seed++) {
      std::string where = "table " + std::to_string(c.table[0]) + " code " +
                          std::to_string(c.code) + " seed " + std::to_string(seed);
      chain.net.SetDefaultBNAlgorithm(c.code);
      chain.net.SetRandSeed(seed);
      ASSERT_EQ(chain.net.UpdateBeliefs(), 0) << where;
      for (size_t i = 0; i + 1 < chain.nodes.size(); i++) {
        std::vector<double> got = tarsk_test::ValueOf(chain.net, chain.nodes[i]);
        double p = chain.exact[i][0];
        double tolerance = kStandardErrors * std::sqrt(p * (1 - p) / (samples * chain.pe));
        ASSERT_NEAR(got[0], p, tolerance) << where << " node " << i;
      }
    }
  }
}

// A chain c0 -> ... -> c11 with a likelihood on every node and findings
// c5 = 1 and c11 = 0: every likelihood starts a backward walk, and the walks
// meet the nodes the ones before them drew, pass through the findings and
// end there. Backward sampling must stay with the posteriors by enumeration
// over the 2^12 configurations. The weights vary: the tolerance is 5
// standard errors of a proportion at a quarter of the samples.
TEST(BackwardSampling, LikelihoodOnEveryNodeOfAChain) {
  VRK_network net;
  std::vector<int> nodes = tarsk_test::AddBinaryChain(net, 12, {0.6, 0.4}, {0.8, 0.2, 0.3, 0.7});
  for (size_t i = 0; i < nodes.size(); i++)
    ASSERT_EQ(net.GetNode(nodes[i])->GetValue()->SetVirtualEvidence(
                  i % 3 == 0 ? std::vector<double>{0.7, 0.4} : std::vector<double>{0.35, 0.6}),
              0);
  ASSERT_EQ(net.GetNode(nodes[5])->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(nodes[11])->GetValue()->SetEvidence(0), 0);
  std::vector<std::vector<double>> truth;
  double pe = 0;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, &pe), 0);
  const int samples = 40000;
  net.SetDefaultBNAlgorithm(6);
  net.SetNumberOfSamples(samples);
  for (int seed = 1; seed <= 3; seed++) {
    net.SetRandSeed(seed);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << "seed " << seed;
    for (size_t i = 0; i < nodes.size(); i++) {
      if (i == 5 || i == 11) continue;
      double p = truth[static_cast<size_t>(nodes[i])][0];
      double tolerance = kStandardErrors * std::sqrt(p * (1 - p) / (samples / 4.0));
      EXPECT_NEAR(tarsk_test::ValueOf(net, nodes[i])[0], p, tolerance)
          << "seed " << seed << " node " << i;
    }
  }
}

// Rows of n entries, each a different distribution with every entry above 0
// but some row entries 0 where `zeros` says: row r, entry j gets 1 + (r * 7
// + j * 3) % 5, or 0 when (r + j) % zeros == 0, normalised.
std::vector<double> Rows(int rows, int n, int zeros) {
  std::vector<double> table;
  for (int r = 0; r < rows; r++) {
    std::vector<double> row;
    double sum = 0;
    for (int j = 0; j < n; j++) {
      double v = zeros > 0 && (r + j) % zeros == 0 && j > 0 ? 0.0 : 1.0 + (r * 7 + j * 3) % 5;
      row.push_back(v);
      sum += v;
    }
    for (double v : row) table.push_back(v / sum);
  }
  return table;
}

// X, observed, has the parents A (4 outcomes), B, C (3 each) and E (observed):
// its walk draws A, B and C jointly from a slice of 36 configurations, the
// step that finds only the parents with evidence assigned. Y, observed, has
// the parents C and D: its walk comes after X's has drawn C, so it draws D
// from the slice at that C. Some entries of X's table are 0. Backward
// sampling must stay with enumeration on every node.
TEST(BackwardSampling, SlicesOfManyConfigurationsAndWalksThatMeetEarlierDraws) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "A", 4, {}, {0.1, 0.2, 0.3, 0.4});
  int b = tarsk_test::AddCpt(net, "B", 3, {}, {0.5, 0.3, 0.2});
  int c = tarsk_test::AddCpt(net, "C", 3, {}, {0.25, 0.25, 0.5});
  int d = tarsk_test::AddCpt(net, "D", 3, {}, {0.6, 0.3, 0.1});
  int e = tarsk_test::AddCpt(net, "E", 2, {}, {0.7, 0.3});
  int x = tarsk_test::AddCpt(net, "X", 3, {a, b, c, e}, Rows(72, 3, 4));
  int y = tarsk_test::AddCpt(net, "Y", 2, {c, d}, Rows(9, 2, 0));
  int z = tarsk_test::AddCpt(net, "Z", 2, {a}, {0.9, 0.1, 0.6, 0.4, 0.3, 0.7, 0.2, 0.8});
  ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(2), 0);
  ASSERT_EQ(net.GetNode(y)->GetValue()->SetEvidence(0), 0);
  std::vector<std::vector<double>> truth;
  double pe = 0;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, &pe), 0);
  const int samples = 40000;
  net.SetDefaultBNAlgorithm(6);
  net.SetNumberOfSamples(samples);
  for (int seed = 1; seed <= 3; seed++) {
    net.SetRandSeed(seed);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << "seed " << seed;
    for (int h : {a, b, c, d, z}) {
      std::vector<double> belief = tarsk_test::ValueOf(net, h);
      const std::vector<double>& p = truth[static_cast<size_t>(h)];
      ASSERT_EQ(belief.size(), p.size());
      for (size_t j = 0; j < p.size(); j++) {
        double tolerance = kStandardErrors * std::sqrt(p[j] * (1 - p[j]) / (samples / 4.0));
        EXPECT_NEAR(belief[j], p[j], tolerance) << "seed " << seed << " node " << h << " outcome " << j;
      }
    }
  }
}

// A cause a and 800 observed effects, 401 at outcome 1 and 399 at 0, each
// with P(1 | a) = 0.1 and 0.9 for a = 0 and 1: every sample weighs about
// 0.09^400 (1e-418), below the smallest double. Every sampler keeps its
// weights as a mantissa and a power of two: P(a = 1 | e) = 0.9^2 / (0.9^2 +
// 0.1^2) = 81 / 82 by hand (prior 0.5; the evidence favours a = 1 by
// (0.9 / 0.1)^2).
TEST(LearningSamplers, WeightsBelowTheRangeOfADouble) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2, {}, {0.5, 0.5});
  for (int j = 0; j < 800; j++) {
    std::string id = "e" + std::to_string(j);
    int e = tarsk_test::AddCpt(net, id.c_str(), 2, {a}, {0.9, 0.1, 0.1, 0.9});
    ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(j < 401 ? 1 : 0), 0);
  }
  net.SetNumberOfSamples(2000);
  net.SetRandSeed(3);
  for (unsigned code : {3u, 4u, 6u, 7u, 8u}) {
    net.SetDefaultBNAlgorithm(code);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << code;
    // 5 standard errors of 2000 samples of the posterior.
    double p = 81.0 / 82;
    EXPECT_NEAR(tarsk_test::ValueOf(net, a)[1], p, 5 * std::sqrt(p * (1 - p) / 2000)) << code;
  }
}

// The mean absolute error of the network's values over every outcome of
// every unobserved node, against exact posteriors by handle.
double MeanAbsoluteError(VRK_network& net, const std::vector<std::vector<double>>& exact) {
  double sum = 0;
  int entries = 0;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    if (net.GetNode(h)->GetValue()->HasEvidence()) continue;
    std::vector<double> p = tarsk_test::ValueOf(net, h);
    for (size_t k = 0; k < p.size(); k++, entries++)
      sum += std::fabs(p[k] - exact[static_cast<size_t>(h)][k]);
  }
  return sum / entries;
}

// ---- Unlikely findings on mildew ------------------------------------------------------

// mildew with five findings of probability 1e-9 together: udbytte, dm_4,
// dm_3, foto_4 and temp_4 at outcomes 67, 78, 54, 20 and 2 (each the least
// likely outcome of probability 0.002 or more given the ones before). Of
// 100,000 samples likelihood weighting keeps a handful, so its posteriors
// rest on one or two of them. Self-importance sampling must learn from
// those few (it once waited for a useful sample at a revision index, and
// gave likelihood weighting's answer bit for bit: P(dm_2 = 23) 0.7177 for
// seed 1, exact 0.0270). Exact posteriors from the junction tree.
TEST(LearningSamplers, UnlikelyFindingsOnMildew) {
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadXvrkFile(net, std::string(TARSK_TEST_DATA) + "/mildew.xvrk"), 0);
  const std::pair<const char*, int> findings[] = {
      {"udbytte", 67}, {"dm_4", 78}, {"dm_3", 54}, {"foto_4", 20}, {"temp_4", 2}};
  for (const auto& f : findings) {
    int h = net.FindNode(f.first);
    ASSERT_GE(h, 0) << f.first;
    ASSERT_EQ(net.GetNode(h)->GetValue()->SetEvidence(f.second), 0) << f.first;
  }
  double pe = 0;
  ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
  EXPECT_NEAR(pe, 1.0e-9, 0.01e-9);
  net.SetDefaultBNAlgorithm(0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  std::vector<std::vector<double>> exact(static_cast<size_t>(net.GetSlotCount()));
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    exact[static_cast<size_t>(h)] = tarsk_test::ValueOf(net, h);
  int dm2 = net.FindNode("dm_2");
  ASSERT_NEAR(exact[static_cast<size_t>(dm2)][23], 0.0270, 0.00005);
  auto error = [&]() { return MeanAbsoluteError(net, exact); };
  net.SetNumberOfSamples(100000);
  for (int seed = 1; seed <= 3; seed++) {
    net.SetRandSeed(seed);
    net.SetDefaultBNAlgorithm(3);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    std::vector<double> weighting = tarsk_test::ValueOf(net, dm2);
    double weightingError = error();
    net.SetDefaultBNAlgorithm(4);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_NE(tarsk_test::ValueOf(net, dm2), weighting) << "seed " << seed;
    EXPECT_NEAR(tarsk_test::ValueOf(net, dm2)[23], 0.0270, 0.02) << "seed " << seed;
    double learnedError = error();
    EXPECT_LT(learnedError, 0.04) << "seed " << seed;
    EXPECT_LT(learnedError, weightingError / 2) << "seed " << seed;
  }
}

// ---- Findings of our own making ------------------------------------------------------

struct FindingSet {
  const char* network;
  double pe;
  std::vector<std::pair<const char*, const char*>> findings;
};

// Thirty findings at the outcomes of one configuration drawn from the
// network (as reference evidence sets are made, with three times the
// findings): hailfinder's of probability 1.5e-11, pathfinder's 1.1e-7.
const FindingSet kDrawnHailfinder = {
    "hailfinder", 1.4983e-11,
    {{"RHRatio", "MoistMDryL"}, {"CompPlFcst", "DecCapIncIns"}, {"InsChange", "Decreasing"},
     {"AMDewptCalPl", "Stability"}, {"MountainFcst", "SIG"}, {"AreaMeso_ALS", "Neutral"},
     {"RaoContMoist", "Neutral"}, {"PlainsFcst", "XNIL"}, {"MorningBound", "Strong"},
     {"LoLevMoistAd", "Negative"}, {"MvmtFeatures", "StrongFront"}, {"CombMoisture", "Neutral"},
     {"WindFieldMt", "Westerly"}, {"N34StarFcst", "XNIL"}, {"InsInMt", "Weak"},
     {"WndHodograph", "Other"}, {"QGVertMotion", "Neutral"}, {"ScnRelPlFcst", "K"},
     {"CombClouds", "Clear"}, {"ScenRel3_4", "ACEFK"}, {"R5Fcst", "SIG"},
     {"IRCloudCover", "Clear"}, {"SfcWndShfDis", "None"}, {"OutflowFrMt", "None"},
     {"MeanRH", "Dry"}, {"SubjVertMo", "Neutral"}, {"InsSclInScen", "LessUnstable"},
     {"AMInstabMt", "Weak"}, {"Scenario", "K"}, {"WindAloft", "NWQuad"}}};
const FindingSet kDrawnPathfinder = {
    "pathfinder", 1.05102e-7,
    {{"F63", "Absent"}, {"F106", "None_similar"}, {"F15", "Absent"},
     {"F48", "Mod_abund_clear"}, {"F19", "Present___5__"}, {"F78", "No"}, {"F59", "Absent"},
     {"F89", "Absent"}, {"F82", "Numerous__51_90__"}, {"F104", "x21_50"}, {"F64", "Absent"},
     {"F96", "Other"}, {"F74", "Part_greatly_obliterated"}, {"F32", "Absent"},
     {"F23", "Absent"}, {"F68", "Absent"}, {"F52", "Absent"}, {"F30", "Uniform_mild_mod_exp"},
     {"F81", "Striking___90__"}, {"F9", "Absent"}, {"F28", "Negative"}, {"F86", "Absent"},
     {"F41", "Present"}, {"F76", "Slight"}, {"F103", "Almost_all_well_def"},
     {"F101", "Most_thick___10_cells_"}, {"F31", "Absent"}, {"F54", "Absent"},
     {"F80", "Present"}, {"F65", "Absent"}}};
// Three findings on barley of probability 0.023 together, in tables of
// hundreds of rows: few samples reach each row, so learning from the first
// few hundred samples does not pay.
const FindingSet kBarleyThree = {
    "barley", 0.0226657, {{"tkv", "x42_5_45"}, {"udb", "x40_50"}, {"bgbyg", "x4_0_4_5"}}};

// A network with a finding set, its exact posteriors from the junction tree,
// and the mean absolute error of its current values over every outcome of
// every unobserved node.
struct WithFindings {
  explicit WithFindings(const FindingSet& set) {
    EXPECT_EQ(tarsk_test::ReadXvrkFile(net, std::string(TARSK_TEST_DATA) + "/" + set.network + ".xvrk"),
              0);
    for (const auto& f : set.findings) {
      int h = net.FindNode(f.first);
      EXPECT_GE(h, 0) << f.first;
      if (h < 0) return;
      int outcome = net.GetNode(h)->GetDefinition()->GetOutcomeIds()->FindPosition(f.second);
      EXPECT_EQ(net.GetNode(h)->GetValue()->SetEvidence(outcome), 0) << f.first;
    }
    double pe = 0;
    EXPECT_EQ(net.ProbEvidence(&pe, false), 0);
    EXPECT_NEAR(pe, set.pe, 1e-4 * set.pe);
    net.SetDefaultBNAlgorithm(0);
    ok = net.UpdateBeliefs() == 0;
    exact.resize(static_cast<size_t>(net.GetSlotCount()));
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
      exact[static_cast<size_t>(h)] = tarsk_test::ValueOf(net, h);
  }
  double Error() { return MeanAbsoluteError(net, exact); }
  VRK_network net;
  std::vector<std::vector<double>> exact;
  bool ok = false;
};

// Adaptive importance sampling must answer on every seed where likelihood
// weighting answers, and on the means over the seeds be no worse than
// twice its error (at 10,000 samples hailfinder's were 0.0018 and 0.0028,
// pathfinder's 0.0103 and 0.0011).
TEST(AdaptiveImportance, AnswersWhereLikelihoodWeightingAnswers) {
  for (const FindingSet* set : {&kDrawnHailfinder, &kDrawnPathfinder}) {
    SCOPED_TRACE(set->network);
    WithFindings n(*set);
    ASSERT_TRUE(n.ok);
    n.net.SetNumberOfSamples(10000);
    double weightingErrors = 0, adaptiveErrors = 0;
    for (int seed = 1; seed <= 4; seed++) {
      n.net.SetRandSeed(seed);
      n.net.SetDefaultBNAlgorithm(3);
      int weighting = n.net.UpdateBeliefs();
      if (weighting == 0) weightingErrors += n.Error();
      n.net.SetDefaultBNAlgorithm(7);
      int adaptive = n.net.UpdateBeliefs();
      if (weighting == 0) {
        ASSERT_EQ(adaptive, 0) << "seed " << seed;
      }
      if (adaptive == 0) adaptiveErrors += n.Error();
    }
    EXPECT_LT(adaptiveErrors, 2 * weightingErrors);
  }
}

// Self-importance sampling at 500 to 2,000 samples, where its learned
// tables have little to learn from: its mean error over the seeds 1 to 10
// stays within 1.5 times likelihood weighting's (barley at 500 samples:
// 0.025 against 0.021; it was 0.093 while tables learned from a handful of
// samples drew 1,000 samples before they were measured).
TEST(SelfImportance, NearLikelihoodWeightingAtSmallSampleCounts) {
  for (const FindingSet* set : {&kBarleyThree, &kDrawnHailfinder, &kDrawnPathfinder}) {
    SCOPED_TRACE(set->network);
    WithFindings n(*set);
    ASSERT_TRUE(n.ok);
    for (int samples : {500, 1000, 2000}) {
      n.net.SetNumberOfSamples(samples);
      double errors[2] = {0, 0};
      for (int seed = 1; seed <= 10; seed++) {
        n.net.SetRandSeed(seed);
        for (int c = 0; c < 2; c++) {
          n.net.SetDefaultBNAlgorithm(c == 0 ? 3 : 4);
          ASSERT_EQ(n.net.UpdateBeliefs(), 0) << samples << " samples, seed " << seed;
          errors[c] += n.Error();
        }
      }
      EXPECT_LT(errors[1], 1.5 * errors[0]) << samples << " samples";
    }
  }
}

// ---- Loopy propagation on polytrees -------------------------------------------------

// A random polytree: each new node takes its parents from distinct connected
// pieces, so no undirected cycle can form.
std::vector<int> MakeRandomPolytree(VRK_network& net, std::mt19937& rng, int nodes) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int> handles, piece;
  for (int i = 0; i < nodes; i++) {
    int outcomes = std::uniform_int_distribution<int>(2, 4)(rng);
    std::vector<int> parents;
    std::vector<int> used;
    int want = std::uniform_int_distribution<int>(0, std::min(i, 3))(rng);
    for (int tries = 0; tries < 10 && static_cast<int>(parents.size()) < want; tries++) {
      int k = std::uniform_int_distribution<int>(0, i - 1)(rng);
      if (std::find(used.begin(), used.end(), piece[static_cast<size_t>(k)]) != used.end())
        continue;
      used.push_back(piece[static_cast<size_t>(k)]);
      parents.push_back(handles[static_cast<size_t>(k)]);
    }
    int configurations = 1;
    for (int p : parents) configurations *= net.GetNode(p)->GetDefinition()->GetNumberOfOutcomes();
    std::vector<double> table;
    for (int r = 0; r < configurations; r++) {
      std::vector<double> row;
      for (int j = 0; j < outcomes; j++) row.push_back(unit(rng) < 0.1 ? 0.0 : 0.05 + unit(rng));
      double total = std::accumulate(row.begin(), row.end(), 0.0);
      if (total == 0) row[0] = total = 1;
      for (double v : row) table.push_back(v / total);
    }
    std::string id = "p" + std::to_string(i);
    int h = net.AddNode(18, id.c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes);
    for (int p : parents) EXPECT_EQ(net.AddArc(p, h), 0);
    net.GetNode(h)->GetDefinition()->SetDefinition(table);
    // Merge the joined pieces into this node's.
    for (size_t k = 0; k < piece.size(); k++)
      if (std::find(used.begin(), used.end(), piece[k]) != used.end()) piece[k] = i;
    piece.push_back(i);
    handles.push_back(h);
  }
  return handles;
}

TEST(LoopyPropagation, ExactOnPolytrees) {
  for (int seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 31337));
    VRK_network net;
    int nodes = 2 + seed % 11;
    std::vector<int> handles = MakeRandomPolytree(net, rng, nodes);
    ASSERT_TRUE(net.IsSinglyConnected());
    // Now and then relevance reasoning off and interventions (a polytree
    // stays one when an intervened node is cut off from its parents),
    // drawn apart so that the networks and evidence stay those of the seed.
    std::mt19937 extra(static_cast<unsigned>(seed * 7919 + 1));
    if (extra() % 3 == 0) net.SetRelevanceOn(false);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.3, rng);
    tarsk_test::AddVirtualEvidence(net, handles, seed % 3 == 0 ? 0.3 : 0.0, rng);
    tarsk_test::AddInterventions(net, handles, extra() % 2 == 0 ? 0.3 : 0.0, extra);
    std::vector<int> targets;
    if (seed % 4 == 1) targets = PickTargets(net, handles, rng);
    std::vector<std::vector<double>> truth;
    double pe = 0;
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, &pe), 0);
    // Messages cross the whole tree within as many iterations as it has
    // nodes, and the beliefs read them one iteration later.
    VRK_episParams params;
    params.proplen = nodes + 1;
    ASSERT_EQ(net.SetEpisParams(params), 0);
    net.SetDefaultBNAlgorithm(9);
    std::string where = "seed " + std::to_string(seed);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
    for (int h : handles) {
      if (!IsWanted(targets, h)) continue;
      ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << where;
      std::vector<double> belief = tarsk_test::ValueOf(net, h);
      const std::vector<double>& p = truth[static_cast<size_t>(h)];
      ASSERT_EQ(belief.size(), p.size());
      for (size_t j = 0; j < p.size(); j++)
        EXPECT_NEAR(belief[j], p[j], 1e-12) << where << " node " << h;
    }
  }
}

}  // namespace

}  // namespace sampling_accuracy_test
