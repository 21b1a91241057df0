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
// self-importance, backward, adaptive importance and EPIS sampling are built
// to do at least as well. (Adaptive importance sampling is also checked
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
  for (int seed = 1; seed <= 6; seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed * 7919 + 17));
    VRK_network net;
    RandomNetworkShape shape = c.shape;
    shape.nodes = 3 + seed % (c.shape.nodes - 2);
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    if (!c.networkPropagation) net.SetPropagationOn(false);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, c.evidence, rng);
    tarsk_test::AddVirtualEvidence(net, handles, c.virtualShare, rng);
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
        for (size_t j = 0; j < p.size(); j++) {
          double tolerance = kStandardErrors * std::sqrt(p[j] * (1 - p[j]) / effective) + 1e-12;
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
        Case{"many outcomes", MakeShape(7, 2, 12, 0, 0.1), 0.2, 0, true, false}),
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
  for (int seed = 1; seed <= 30; seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed * 31337));
    VRK_network net;
    int nodes = 2 + seed % 11;
    std::vector<int> handles = MakeRandomPolytree(net, rng, nodes);
    ASSERT_TRUE(net.IsSinglyConnected());
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.3, rng);
    tarsk_test::AddVirtualEvidence(net, handles, seed % 3 == 0 ? 0.3 : 0.0, rng);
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
