// What the stochastic algorithms (codes 1 and 3 to 8) and loopy propagation
// (code 9) promise besides accuracy: seeded updates repeat bit for bit, codes
// 3 and 5 are one algorithm, impossible evidence in one independent part is
// reported and leaves that part invalid, and the worked cases of message
// passing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/rand_gen.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/near_items.h"
#include "support/network_builder.h"

namespace sampling_behaviour_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ExpectNear;
using tarsk_test::ValueOf;

const unsigned kSamplers[] = {1, 3, 4, 5, 6, 7, 8};
const unsigned kForwardSamplers[] = {1, 3, 4, 5, 6};
const char* const kNoUsefulSamples = "No useful samples have been generated for some of nodes.";
// Loopy propagation checks evidence exactly before passing messages and
// names evidence of probability 0 as such.
const char* const kLoopyImpossible =
    "Loopy propagation met evidence of probability 0: no configuration of the nodes around some of the "
    "evidence agrees with it, which the messages passed around a loop need not show.";
// The refusal of impossible evidence.
const char* Refusal(unsigned code) { return code == 9 ? kLoopyImpossible : kNoUsefulSamples; }

std::string Code(unsigned code) { return "code " + std::to_string(code); }

// A small network with a loop and evidence: a -> b, a -> c, (b, c) -> d, d
// observed.
struct LoopNetwork {
  LoopNetwork() {
    a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "b", 3, {a}, {0.2, 0.5, 0.3, 0.6, 0.1, 0.3});
    c = AddCpt(net, "c", 2, {a}, {0.9, 0.1, 0.25, 0.75});
    d = AddCpt(net, "d", 2, {b, c}, {0.1, 0.9, 0.7, 0.3, 0.4, 0.6, 0.5, 0.5, 0.8, 0.2, 0.35, 0.65});
    EXPECT_EQ(net.GetNode(d)->GetValue()->SetEvidence(1), 0);
  }
  std::vector<std::vector<double>> Posteriors() {
    return {ValueOf(net, a), ValueOf(net, b), ValueOf(net, c), ValueOf(net, d)};
  }
  VRK_network net;
  int a, b, c, d;
};

TEST(SamplingSeed, SameNonZeroSeedRepeatsEveryUpdateBitForBit) {
  for (unsigned code : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
    LoopNetwork n;
    n.net.SetDefaultBNAlgorithm(code);
    n.net.SetNumberOfSamples(3000);
    n.net.SetRandSeed(12345);
    ASSERT_EQ(n.net.UpdateBeliefs(), 0) << Code(code);
    std::vector<std::vector<double>> first = n.Posteriors();
    n.net.InvalidateValues();
    ASSERT_EQ(n.net.UpdateBeliefs(), 0) << Code(code);
    EXPECT_EQ(n.Posteriors(), first) << Code(code);
    // A network built the same way from scratch draws the same numbers.
    LoopNetwork again;
    again.net.SetDefaultBNAlgorithm(code);
    again.net.SetNumberOfSamples(3000);
    again.net.SetRandSeed(12345);
    ASSERT_EQ(again.net.UpdateBeliefs(), 0);
    EXPECT_EQ(again.Posteriors(), first) << Code(code);
    // The observed node shows its observation.
    EXPECT_EQ(first[3], (std::vector<double>{0.0, 1.0})) << Code(code);
  }
}

TEST(SamplingSeed, SeedZeroContinuesTheSequence) {
  for (unsigned code : kSamplers) {
    LoopNetwork n;
    n.net.SetDefaultBNAlgorithm(code);
    n.net.SetNumberOfSamples(3000);
    ASSERT_EQ(n.net.UpdateBeliefs(), 0);
    std::vector<std::vector<double>> first = n.Posteriors();
    n.net.InvalidateValues();
    ASSERT_EQ(n.net.UpdateBeliefs(), 0);
    EXPECT_NE(n.Posteriors(), first) << Code(code);
  }
}

TEST(SamplingSeed, CodesThreeAndFiveAreOneAlgorithm) {
  LoopNetwork n;
  n.net.SetRandSeed(77);
  n.net.SetDefaultBNAlgorithm(3);
  ASSERT_EQ(n.net.UpdateBeliefs(), 0);
  std::vector<std::vector<double>> three = n.Posteriors();
  n.net.SetDefaultBNAlgorithm(5);
  n.net.InvalidateValues();
  ASSERT_EQ(n.net.UpdateBeliefs(), 0);
  EXPECT_EQ(n.Posteriors(), three);
}

// Before the first revision (after sample 100) the importance tables are the
// nodes' own tables, every ratio is exactly 1 and the draws are those of
// likelihood weighting.
TEST(SamplingSeed, SelfImportanceBeforeItsFirstRevisionIsLikelihoodWeighting) {
  for (int samples : {1, 37, 100, 101}) {
    LoopNetwork n;
    n.net.SetRandSeed(5);
    n.net.SetNumberOfSamples(samples);
    n.net.SetDefaultBNAlgorithm(3);
    ASSERT_EQ(n.net.UpdateBeliefs(), 0);
    std::vector<std::vector<double>> weighting = n.Posteriors();
    n.net.SetDefaultBNAlgorithm(4);
    n.net.InvalidateValues();
    ASSERT_EQ(n.net.UpdateBeliefs(), 0);
    EXPECT_EQ(n.Posteriors(), weighting) << samples << " samples";
  }
}

// Self-importance sampling revises its tables every 100 samples, also when
// the sample at that index weighs 0. a has 3 outcomes of prior (0.97, 0.02,
// 0.01); b1 and b2, its children, are observed at 1, with P(b1 = 1 | a) =
// (0, 1, 1) and P(b2 = 1 | a) = 0.5: a sample weighs 0 unless a is 1 or 2.
// Each sample draws a with one uniform number, so the run is replayed here
// from the generator: samples 0 to 100 from a's own row; a seed is taken
// whose sample 100 weighs 0 and whose earlier samples include a useful one
// (fewer than 10, all of weight 0.5). The revision after sample 100 makes
// a's row the average of its own row and the useful samples' shares, and
// samples 101 to 199 draw from it with the weight P(a) / q(a) x 0.5; the
// posterior counts the samples from the first useful one after the
// revision on (the samples drawn from the own row alone are dropped once
// learned tables draw a useful one).
TEST(SelfImportance, RevisesOnTheSampleCountWhenTheSampleWeighsZero) {
  const double prior[3] = {0.97, 0.02, 0.01}, evidence[3] = {0.0, 0.5, 0.5};
  const int samples = 200;
  // The draw rule: the first k with u below the running sum, else the last.
  auto drawFrom = [](const double* q, double u) {
    double c = 0;
    for (int k = 0; k < 2; k++)
      if (u < (c += q[k])) return k;
    return 2;
  };
  int seed = 0;
  std::vector<double> expected;
  for (int candidate = 1; candidate <= 100 && seed == 0; candidate++) {
    VRK_randGen generator(candidate);
    std::vector<double> u(static_cast<size_t>(samples));
    for (double& x : u) x = generator.Uniform01();
    double sums[3] = {0, 0, 0};
    int useful = 0;
    for (int i = 0; i <= 100; i++) {
      int k = drawFrom(prior, u[static_cast<size_t>(i)]);
      if (evidence[k] == 0) continue;
      sums[k] += evidence[k];
      useful++;
    }
    if (useful == 0 || useful >= 10 || evidence[drawFrom(prior, u[100])] != 0) continue;
    seed = candidate;
    double s = sums[0] + sums[1] + sums[2], t = 0, q[3];
    for (int k = 0; k < 3; k++) t += q[k] = sums[k] / s + prior[k];
    for (int k = 0; k < 3; k++) q[k] /= t;
    double posterior[3] = {0, 0, 0}, total = 0;
    for (int i = 101; i < samples; i++) {
      int k = drawFrom(q, u[static_cast<size_t>(i)]);
      double w = prior[k] / q[k] * evidence[k];
      posterior[k] += w;
      total += w;
    }
    ASSERT_GT(total, 0.0);
    for (double p : posterior) expected.push_back(p / total);
  }
  ASSERT_NE(seed, 0);
  VRK_network net;
  int a = AddCpt(net, "a", 3, {}, {prior[0], prior[1], prior[2]});
  int b1 = AddCpt(net, "b1", 2, {a}, {1, 0, 0, 1, 0, 1});
  int b2 = AddCpt(net, "b2", 2, {a}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  ASSERT_EQ(net.GetNode(b1)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(b2)->GetValue()->SetEvidence(1), 0);
  net.SetNumberOfSamples(samples);
  net.SetRandSeed(seed);
  net.SetDefaultBNAlgorithm(4);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ExpectNear(ValueOf(net, a), expected, 1e-12);
  // Likelihood weighting's answer with the same seed is another.
  std::vector<double> learned = ValueOf(net, a);
  net.SetDefaultBNAlgorithm(3);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_NE(ValueOf(net, a), learned);
}

// A network of unconnected nodes is answered from the tables alone.
TEST(SamplingFrame, IsolatedNodesAnsweredFromTheirTablesWithoutDrawing) {
  for (unsigned code : kForwardSamplers) {
    VRK_network net;
    int a = AddCpt(net, "a", 3, {}, {0.2, 0.3, 0.5});
    int b = AddCpt(net, "b", 2, {}, {0.6, 0.4});
    int c = AddCpt(net, "c", 2, {}, {0.1, 0.9});
    ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(0), 0);
    net.SetDefaultBNAlgorithm(code);
    VRK_randGen before = *net.GetRandGen();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << Code(code);
    EXPECT_EQ(before.Uniform01(), net.GetRandGen()->Uniform01()) << Code(code);
    EXPECT_EQ(ValueOf(net, a), (std::vector<double>{0.2, 0.3, 0.5})) << Code(code);
    EXPECT_EQ(ValueOf(net, b), (std::vector<double>{0.6, 0.4})) << Code(code);
    EXPECT_EQ(ValueOf(net, c), (std::vector<double>{1.0, 0.0})) << Code(code);
    EXPECT_TRUE(net.GetNode(a)->GetValue()->IsValid());
  }
}

// Codes 7 and 8 run their engine on a single unobserved node too: it is
// drawn from its table and shows the sampled frequencies.
TEST(SamplingFrame, ImportanceSamplersSampleASingleNode) {
  for (unsigned code : {7u, 8u}) {
    VRK_network net;
    int a = AddCpt(net, "a", 2, {}, {0.25, 0.75});
    net.SetDefaultBNAlgorithm(code);
    net.SetRandSeed(4);
    net.SetNumberOfSamples(10000);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    std::vector<double> p = ValueOf(net, a);
    EXPECT_NE(p[0], 0.25) << Code(code);
    EXPECT_NEAR(p[0], 0.25, 5 * std::sqrt(0.25 * 0.75 / 10000)) << Code(code);
    EXPECT_EQ(p[0] + p[1], 1.0);
  }
}

// ---- Impossible evidence --------------------------------------------------------------

// Two unconnected parts: x -> y with y observed at an outcome that no x
// allows, and u -> v with v observed. `impossibleFirst` decides which part
// has the lower handles and so comes first among the sub-networks.
struct TwoParts {
  explicit TwoParts(bool impossibleFirst) {
    if (impossibleFirst) AddImpossible();
    u = AddCpt(net, "u", 2, {}, {0.4, 0.6});
    v = AddCpt(net, "v", 2, {u}, {0.7, 0.3, 0.2, 0.8});
    EXPECT_EQ(net.GetNode(v)->GetValue()->SetEvidence(0), 0);
    if (!impossibleFirst) AddImpossible();
    net.SetNumberOfSamples(20000);
    net.SetRandSeed(11);
  }
  void AddImpossible() {
    x = AddCpt(net, "x", 2, {}, {0.5, 0.5});
    y = AddCpt(net, "y", 3, {x}, {0.5, 0.5, 0.0, 0.1, 0.9, 0.0});
    // Set with relevance reasoning off, which would refuse it.
    net.SetRelevanceOn(false);
    EXPECT_EQ(net.GetNode(y)->GetValue()->SetEvidence(2), 0);
    net.SetRelevanceOn(true);
  }
  // The refusals logged with the code's message.
  int Messages(unsigned code) const {
    int count = 0;
    for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
      if (std::string(net.GetLogger()->GetErrorMessage(i)) == Refusal(code)) count++;
    return count;
  }
  VRK_network net;
  int x = -1, y = -1, u = -1, v = -1;
};

const double kPosteriorU0 = 0.4 * 0.7 / (0.4 * 0.7 + 0.6 * 0.2);

// A refused update changes no value: the part solved before the impossible
// one, or after it, stays as it was (invalid here). With u as the target the
// impossible part is not asked for, and u is answered.
TEST(ImpossibleEvidence, SamplersRefuseThePartAndChangeNoValue) {
  for (bool impossibleFirst : {true, false}) {
    for (unsigned code : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
      TwoParts n(impossibleFirst);
      n.net.SetDefaultBNAlgorithm(code);
      EXPECT_EQ(n.net.UpdateBeliefs(), -5) << Code(code);
      EXPECT_EQ(n.Messages(code), 1) << Code(code);
      EXPECT_EQ(n.net.GetLogger()->GetLastError(), -5);
      EXPECT_FALSE(n.net.GetNode(n.x)->GetValue()->IsValid()) << Code(code);
      EXPECT_FALSE(n.net.GetNode(n.u)->GetValue()->IsValid()) << Code(code);
      ASSERT_EQ(n.net.SetTarget(n.u, true), 0);
      EXPECT_EQ(n.net.UpdateBeliefs(), 0) << Code(code);
      EXPECT_FALSE(n.net.GetNode(n.x)->GetValue()->IsValid()) << Code(code);
      ASSERT_TRUE(n.net.GetNode(n.u)->GetValue()->IsValid()) << Code(code);
      EXPECT_NEAR(ValueOf(n.net, n.u)[0], kPosteriorU0, 0.02) << Code(code);
    }
  }
}

// An observed root whose observation has probability 0 is cut off from
// everything else; no sampler sees it, yet the update must fail.
TEST(ImpossibleEvidence, ObservationCutOffFromEverythingElse) {
  for (unsigned code : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
    VRK_network net;
    int r = AddCpt(net, "r", 2, {}, {1.0, 0.0});
    int s = AddCpt(net, "s", 2, {r}, {0.3, 0.7, 0.6, 0.4});
    net.SetRelevanceOn(false);
    ASSERT_EQ(net.GetNode(r)->GetValue()->SetEvidence(1), 0);
    net.SetRelevanceOn(true);
    net.SetDefaultBNAlgorithm(code);
    EXPECT_EQ(net.UpdateBeliefs(), -5) << Code(code);
    EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), Refusal(code)) << Code(code);
    (void)s;
  }
}

// ---- Evidence the sub-network build derives --------------------------------------------

// e is possible only when p is 1, so the build gives p that outcome as
// evidence; p keeps its parent g, whose posterior is P(g | p = 1).
TEST(ImpliedEvidence, ParentForcedByAnObservationIsSampledAsObserved) {
  for (unsigned code : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
    VRK_network net;
    int g = AddCpt(net, "g", 2, {}, {0.3, 0.7});
    int p = AddCpt(net, "p", 3, {g}, {0.5, 0.2, 0.3, 0.1, 0.6, 0.3});
    int e = AddCpt(net, "e", 2, {p}, {1.0, 0.0, 0.4, 0.6, 1.0, 0.0});
    net.SetPropagationOn(false);
    ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
    net.SetDefaultBNAlgorithm(code);
    net.SetNumberOfSamples(20000);
    net.SetRandSeed(9);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << Code(code);
    EXPECT_EQ(ValueOf(net, p), (std::vector<double>{0.0, 1.0, 0.0})) << Code(code);
    double g0 = 0.3 * 0.2 / (0.3 * 0.2 + 0.7 * 0.6);
    EXPECT_NEAR(ValueOf(net, g)[0], g0, 5 * std::sqrt(g0 * (1 - g0) / 20000 / 0.48)) << Code(code);
  }
}

// Virtual evidence on a root with a uniform prior: the posterior is the
// normalized likelihood.
TEST(VirtualEvidence, WeighsTheSamples) {
  for (unsigned code : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
    VRK_network net;
    int a = AddCpt(net, "a", 2, {}, {0.5, 0.5});
    int b = AddCpt(net, "b", 2, {a}, {0.9, 0.1, 0.3, 0.7});
    ASSERT_EQ(net.GetNode(a)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.8}), 0);
    net.SetDefaultBNAlgorithm(code);
    net.SetNumberOfSamples(20000);
    net.SetRandSeed(21);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << Code(code);
    double tolerance = code == 9 ? 1e-12 : 5 * std::sqrt(0.2 * 0.8 / 20000 / 0.5);
    EXPECT_NEAR(ValueOf(net, a)[0], 0.2, tolerance) << Code(code);
    EXPECT_NEAR(ValueOf(net, b)[0], 0.2 * 0.9 + 0.8 * 0.3, tolerance) << Code(code);
  }
}

// ---- Loopy propagation worked cases ----------------------------------------------------

struct Chain {
  Chain() {
    a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "b", 3, {a}, {0.2, 0.5, 0.3, 0.6, 0.1, 0.3});
    net.SetDefaultBNAlgorithm(9);
  }
  void PropagationLength(int length) {
    VRK_episParams params;
    params.proplen = length;
    EXPECT_EQ(net.SetEpisParams(params), 0);
  }
  VRK_network net;
  int a, b;
};

TEST(LoopyPropagation, OneIterationAveragesTheRowsTwoGiveTheMarginal) {
  Chain n;
  n.PropagationLength(1);
  ASSERT_EQ(n.net.UpdateBeliefs(), 0);
  // a's message has not arrived: the rows weigh equally.
  ExpectNear(ValueOf(n.net, n.b), {0.4, 0.3, 0.3}, 1e-15);
  ExpectNear(ValueOf(n.net, n.a), {0.3, 0.7}, 1e-15);
  for (int length : {2, 5}) {
    n.PropagationLength(length);
    n.net.InvalidateValues();
    ASSERT_EQ(n.net.UpdateBeliefs(), 0);
    ExpectNear(ValueOf(n.net, n.b),
               {0.3 * 0.2 + 0.7 * 0.6, 0.3 * 0.5 + 0.7 * 0.1, 0.3 * 0.3 + 0.7 * 0.3}, 1e-15);
  }
}

TEST(LoopyPropagation, ObservedChildUpdatesItsParent) {
  Chain n;
  n.PropagationLength(2);
  ASSERT_EQ(n.net.GetNode(n.b)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(n.net.UpdateBeliefs(), 0);
  double pb = 0.3 * 0.5 + 0.7 * 0.1;
  ExpectNear(ValueOf(n.net, n.a), {0.3 * 0.5 / pb, 0.7 * 0.1 / pb}, 1e-15);
  EXPECT_EQ(ValueOf(n.net, n.b), (std::vector<double>{0.0, 1.0, 0.0}));
}

TEST(LoopyPropagation, ImpossibleObservationFailsTheUpdate) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 3, {a}, {0.2, 0.8, 0.0, 0.6, 0.4, 0.0});
  net.SetRelevanceOn(false);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(2), 0);
  net.SetRelevanceOn(true);
  net.SetDefaultBNAlgorithm(9);
  EXPECT_EQ(net.UpdateBeliefs(), -5);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), kLoopyImpossible);
  EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid());
}

// A (1 - 2t, t, t) -> B with P(b1 | A) = (0, t, t), t = 1e-170, B = b1:
// P(e) = 2t^2 = 2e-340, possible (and implying no outcome of A), yet B's pi
// message at b1 is that sum of products, 0 in a double. The refusal says
// what happened: the messages underflowed, not the evidence.
TEST(LoopyPropagation, MessagesThatUnderflowAreNamedAsSuch) {
  const double t = 1e-170;
  VRK_network net;
  int a = AddCpt(net, "A", 3, {}, {1 - 2 * t, t, t});
  int b = AddCpt(net, "B", 2, {a}, {1, 0, 1 - t, t, 1 - t, t});
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  double pe = -1;
  ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
  EXPECT_GT(pe, 0);
  net.SetDefaultBNAlgorithm(9);
  EXPECT_EQ(net.UpdateBeliefs(), -5);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "Loopy propagation found no beliefs for some of nodes: the messages passed gave every outcome of a "
               "node belief 0 (their products fell below the smallest double, or the messages around a loop ruled "
               "out each outcome), although the evidence is possible.");
  EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid());
}

}  // namespace

}  // namespace sampling_behaviour_test
