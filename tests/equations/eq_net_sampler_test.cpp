#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "equations/eq_net_sampler.h"
#include "equations/equation_patcher.h"
#include "equations/expression.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace eq_net_sampler_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationValueOf;
using tarsk_test::Intervals;
using tarsk_test::ValueOf;

// Every discrete node observed and every equation deterministic in them: the
// values are computed once and the generator draws nothing.
TEST(EquationSampler, AFullyFixedNetworkDrawsNothing) {
  VRK_network net;
  int d = AddCpt(net, "d", 3);
  ASSERT_EQ(static_cast<VRK_discDef*>(net.GetNode(d)->GetDefinition())->SetPointValues(std::vector<double>{1, 2, 4}),
            0);
  int x = AddEquation(net, "x", "x = d * 2 + 1");
  int y = AddEquation(net, "y", "y = x ^ 2");
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(2), 0);
  VRK_randGen before = *net.GetRandGen();
  VRK_eqNetSampler sampler(&net);
  ASSERT_TRUE(sampler.Prepare());
  EXPECT_EQ(sampler.GetNumberOfFixedValues(), 3);
  EXPECT_EQ(sampler.Sample(nullptr), 0);
  EXPECT_EQ(net.GetRandGen()->Next32(), before.Next32());
  double v = 0;
  ASSERT_EQ(EquationValueOf(net, x)->GetSingleValue(v), 0);
  EXPECT_EQ(v, 9.0);
  ASSERT_EQ(EquationValueOf(net, y)->GetSingleValue(v), 0);
  EXPECT_EQ(v, 81.0);
  EXPECT_TRUE(EquationValueOf(net, y)->GetSamples().empty());
  EXPECT_TRUE(EquationValueOf(net, y)->IsValid());
}

// A node fixed by observed discrete parents reads their states as sampling
// would: outcome names compare with the state, selectors pick by it.
TEST(EquationSampler, FixedNodesReadOutcomeNamesAndSelectors) {
  VRK_network net;
  int d = AddCpt(net, "d", 3);
  int y = AddEquation(net, "y", "y = If(d = \"State1\", 10, 20)");
  int z = AddEquation(net, "z", "z = Choose(d, 5, 7, 9) + y");
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  double v = 0;
  ASSERT_EQ(EquationValueOf(net, y)->GetSingleValue(v), 0);
  EXPECT_EQ(v, 10.0);
  ASSERT_EQ(EquationValueOf(net, z)->GetSingleValue(v), 0);
  EXPECT_EQ(v, 17.0);
}

TEST(EquationSampler, FixedNodesHoldOneSampleWhileOthersAreDrawn) {
  VRK_network net;
  net.SetNumberOfSamples(500);
  int a = AddCpt(net, "a", 2);
  int x = AddEquation(net, "x", "x = a + 1");
  int z = AddEquation(net, "z", "z = x + Normal(0, 1)");
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(EquationValueOf(net, x)->GetSamples(), std::vector<double>({2.0}));
  EXPECT_EQ(EquationValueOf(net, z)->GetSamples().size(), 500u);
  double sd = 0;
  EXPECT_EQ(EquationValueOf(net, x)->GetStdDev(sd), 0);
  EXPECT_EQ(sd, 0.0);
}

// A chain x1 = Normal(1, 1), x(i+1) = 0.5 x(i) + Normal(2, 1): means follow
// m(i+1) = 0.5 m(i) + 2 and variances v(i+1) = 0.25 v(i) + 1.
TEST(EquationSampler, LinearGaussianChainMatchesTheClosedForm) {
  VRK_network net;
  const int n = 6, samples = 100000;
  net.SetNumberOfSamples(samples);
  net.SetRandSeed(3);
  std::vector<int> nodes;
  nodes.push_back(AddEquation(net, "x1", "x1 = Normal(1, 1)"));
  for (int i = 2; i <= n; i++) {
    std::string id = "x" + std::to_string(i), parent = "x" + std::to_string(i - 1);
    nodes.push_back(AddEquation(net, id.c_str(), id + " = 0.5 * " + parent + " + Normal(2, 1)"));
  }
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  double m = 1, v = 1;
  for (int i = 0; i < n; i++) {
    double mean = 0, sd = 0;
    const VRK_equationEvaluation* value = EquationValueOf(net, nodes[static_cast<size_t>(i)]);
    ASSERT_EQ(value->GetMean(mean), 0);
    ASSERT_EQ(value->GetStdDev(sd), 0);
    // Five standard errors of the mean and of the deviation.
    EXPECT_NEAR(mean, m, 5 * std::sqrt(v / samples)) << i;
    EXPECT_NEAR(sd, std::sqrt(v), 5 * std::sqrt(v / (2.0 * samples))) << i;
    EXPECT_EQ(value->GetSamples().size(), static_cast<size_t>(samples));
    m = 0.5 * m + 2;
    v = 0.25 * v + 1;
  }
}

TEST(EquationSampler, TheSameSeedRepeatsSamplesAndStatistics) {
  std::vector<double> first;
  double firstMean = 0;
  for (int run = 0; run < 3; run++) {
    VRK_network net;
    net.SetNumberOfSamples(1000);
    net.SetRandSeed(11);
    int d = AddCpt(net, "d", 2, {}, {0.3, 0.7});
    int x = AddEquation(net, "x", "x = d * 10 + Gamma(2, 1)");
    for (int update = 0; update < 2; update++) {
      ASSERT_EQ(net.UpdateBeliefs(), 0);
      std::vector<double> samples = EquationValueOf(net, x)->GetSamples();
      double mean = EquationValueOf(net, x)->GetSampleMean();
      if (first.empty()) {
        first = samples;
        firstMean = mean;
        continue;
      }
      EXPECT_EQ(samples, first);
      EXPECT_EQ(mean, firstMean);
    }
    (void)d;
  }
}

// Discrete nodes draw from their tables, indexed by the intervals of their
// equation parents; equation children see discrete parents' values.
TEST(EquationSampler, DiscreteAndContinuousNodesTogether) {
  VRK_network net;
  const int samples = 100000;
  net.SetNumberOfSamples(samples);
  net.SetRandSeed(21);
  int d = AddCpt(net, "d", 2, {}, {0.3, 0.7});
  int x = AddEquation(net, "x", "x = d * 10 + Uniform(0, 1)", 0, 11);
  ASSERT_EQ(EquationOf(net, x)->SetDiscIntervals(Intervals({5, 11}), 0, 11), 0);
  int c = AddCpt(net, "c", 2, {x}, {0.9, 0.1, 0.2, 0.8});
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  double mean = 0;
  ASSERT_EQ(EquationValueOf(net, x)->GetMean(mean), 0);
  EXPECT_NEAR(mean, 0.3 * 0.5 + 0.7 * 10.5, 0.05);
  std::vector<double> belief = ValueOf(net, c);
  ASSERT_EQ(belief.size(), 2u);
  EXPECT_NEAR(belief[0], 0.3 * 0.9 + 0.7 * 0.2, 0.01);
  EXPECT_TRUE(net.GetNode(c)->GetValue()->IsValid());
  EXPECT_NEAR(ValueOf(net, d)[0], 0.3, 0.01);
}

TEST(EquationSampler, ObservedDiscreteNodesWithIntervalsDrawInsideTheirInterval) {
  VRK_network net;
  net.SetNumberOfSamples(2000);
  int w = AddCpt(net, "w", 2);
  ASSERT_EQ(static_cast<VRK_discDef*>(net.GetNode(w)->GetDefinition())->SetIntervals(std::vector<double>{0, 10, 20},
                                                                                      false),
            0);
  int y = AddEquation(net, "y", "y = w * 1");
  ASSERT_EQ(net.GetNode(w)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  const std::vector<double>& s = EquationValueOf(net, y)->GetSamples();
  ASSERT_EQ(s.size(), 2000u);
  for (double v : s) {
    EXPECT_GE(v, 10.0);
    EXPECT_LT(v, 20.0);
  }
  EXPECT_NEAR(EquationValueOf(net, y)->GetSampleMean(), 15, 0.5);
}

TEST(EquationSampler, RejectedOutliersDropTheSampleBelow) {
  VRK_network net;
  net.SetNumberOfSamples(4000);
  net.SetOutlierRejection(true);
  AddEquation(net, "u", "u = Uniform(0, 1)", 0, 1);
  int y = AddEquation(net, "y", "y = 2 * u");
  int z = AddEquation(net, "z", "z = y + 0", -10, 10);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  const std::vector<double>& ys = EquationValueOf(net, y)->GetSamples();
  EXPECT_NEAR(static_cast<double>(ys.size()) / 4000, 0.5, 0.05);
  for (double v : ys) EXPECT_LE(v, 1.0);
  EXPECT_EQ(EquationValueOf(net, z)->GetSamples(), ys);
}

TEST(EquationSampler, NotANumberIsKeptUnlessRejected) {
  VRK_network net;
  net.SetNumberOfSamples(1000);
  AddEquation(net, "x", "x = Uniform(-1, 1)");
  int y = AddEquation(net, "y", "y = Ln(x)");
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  const std::vector<double>& s = EquationValueOf(net, y)->GetSamples();
  ASSERT_EQ(s.size(), 1000u);
  int nan = 0;
  for (double v : s) nan += std::isnan(v) ? 1 : 0;
  EXPECT_GT(nan, 400);
  EXPECT_LT(nan, 600);
  EXPECT_TRUE(EquationValueOf(net, y)->IsValid());
}

TEST(EquationSampler, NodesWithoutValidSamplesAreReported) {
  {
    VRK_network net;
    net.SetNumberOfSamples(50);
    net.SetOutlierRejection(true);
    AddEquation(net, "X", "X = Uniform(-1, -1)");
    AddEquation(net, "Z", "Z = Uniform(0, 0)");
    int y = AddEquation(net, "Y", "Y = Sqrt(X) + Z");
    int c = AddCpt(net, "c", 2, {y});
    net.GetLogger()->Flush();
    EXPECT_EQ(net.UpdateBeliefs(), -5);
    ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 2);
    EXPECT_STREQ(net.GetLogger()->GetErrorMessage(0),
                 "No valid samples were generated for node Y: every value its equation gave was not a number (NaN "
                 "or infinite). First invalid sample generated with the following inputs: X=-1 Z=0");
    EXPECT_STREQ(net.GetLogger()->GetErrorMessage(1), "No valid samples were generated for node c");
    EXPECT_FALSE(net.GetNode(y)->GetValue()->IsValid());
    EXPECT_FALSE(net.GetNode(c)->GetValue()->IsValid());
  }
  {
    // Kept NaN samples give the discrete child no parent state.
    VRK_network net;
    net.SetNumberOfSamples(50);
    AddEquation(net, "X", "X = Uniform(-2, -1)");
    AddEquation(net, "Y", "Y = Sqrt(X)");
    AddCpt(net, "c", 2, {net.FindNode("Y")});
    net.GetLogger()->Flush();
    EXPECT_EQ(net.UpdateBeliefs(), -5);
    ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 2);
    // The values were not numbers, as the message says; X's first drawn
    // value, between -2 and -1, follows.
    const std::string first = net.GetLogger()->GetErrorMessage(0);
    const std::string head =
        "No valid samples were generated for node Y: every value its equation gave was not a number (NaN or "
        "infinite). First invalid sample generated with the following inputs: X=-1";
    EXPECT_EQ(first.substr(0, head.size()), head) << first;
    EXPECT_STREQ(net.GetLogger()->GetErrorMessage(1), "No valid samples were generated for node c");
    // X got its samples, but a failed update makes no value valid.
    EXPECT_FALSE(net.GetNode(net.FindNode("X"))->GetValue()->IsValid());
  }
  {
    // With outlier rejection, values beyond the bounds are told apart from
    // those that are no numbers; a child of a node without values got none.
    VRK_network net;
    net.SetNumberOfSamples(40);
    net.SetOutlierRejection(true);
    AddEquation(net, "X", "X = Uniform(-2, 2)", -2, 2);
    AddEquation(net, "Y", "Y = If(X < 0, Sqrt(X), 5 + X)", -1, 1);
    AddEquation(net, "W", "W = Y + 1", -5, 5);
    net.GetLogger()->Flush();
    EXPECT_EQ(net.UpdateBeliefs(), -5);
    ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 2);
    const std::string y = net.GetLogger()->GetErrorMessage(0);
    const std::string head = "No valid samples were generated for node Y: of the values its equation gave, ";
    EXPECT_EQ(y.substr(0, head.size()), head) << y;
    EXPECT_NE(y.find(" were not numbers (NaN or infinite) and "), std::string::npos) << y;
    EXPECT_NE(y.find(" lay outside its bounds -1 to 1, which outlier rejection drops"), std::string::npos) << y;
    EXPECT_STREQ(net.GetLogger()->GetErrorMessage(1),
                 "No valid samples were generated for node W: no value was computed, as a node above it had none");
  }
}

// An equation that draws nothing and whose parents are fixed is computed
// once, not sampled. Where that value is not a finite number (0/0, the root
// of -1, the sine of a literal beyond the largest double, which reads as
// infinity, or that literal itself) the node has no valid value, as a
// sampled one whose every value is no number: the update fails naming it,
// and its child, which reads it, likewise. (These answered NaN, valid.)
TEST(EquationSampler, AConstantThatIsNoNumberFailsTheUpdateNamingTheNode) {
  const std::string noNumber =
      "No valid samples were generated for node N0: every value its equation gave was not a number (NaN or infinite)";
  for (const char* equation : {"N0 = 0/0", "N0 = Sqrt(-1)", "N0 = Sin(1e400)", "N0 = 1e400", "N0 = -1e400",
                               "N0 = Normal(0, 1e400)"}) {
    SCOPED_TRACE(equation);
    VRK_network net;
    net.SetNumberOfSamples(20);
    const int n0 = AddEquation(net, "N0", equation, -10, 10);
    const int n1 = AddEquation(net, "N1", "N1 = N0 + 1", -10, 10);
    net.GetLogger()->Flush();
    EXPECT_EQ(net.UpdateBeliefs(), -5);
    ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 2);
    EXPECT_EQ(net.GetLogger()->GetErrorMessage(0), noNumber);
    const std::string child = net.GetLogger()->GetErrorMessage(1);
    EXPECT_EQ(child.rfind("No valid samples were generated for node N1: every value its equation gave was not a "
                          "number (NaN or infinite). First invalid sample generated with the following inputs: N0=",
                          0),
              0u)
        << child;
    EXPECT_FALSE(net.GetNode(n0)->GetValue()->IsValid());
    EXPECT_FALSE(net.GetNode(n1)->GetValue()->IsValid());
  }
  // A finite constant still answers at once, with no samples.
  VRK_network net;
  const int n0 = AddEquation(net, "N0", "N0 = 1e300 * 1e-300 + 1", -10, 10);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  double mean = 0;
  ASSERT_EQ(EquationValueOf(net, n0)->GetMean(mean), 0);
  EXPECT_EQ(mean, 2);
  EXPECT_TRUE(EquationValueOf(net, n0)->GetSamples().empty());
}

TEST(EquationSampler, AnUnsolvableEquationStopsSampling) {
  VRK_network net;
  AddEquation(net, "a", "a = Normal(0, 1)");
  int x = AddEquation(net, "x", "x = a");
  struct Patcher : VRK_equationPatcher {
    void Patch(VRK_expression** left, VRK_expression**) override { (*left)->RenameVariable("x", "q"); }
  } patcher;
  EquationOf(net, x)->ApplyPatcher(&patcher);
  VRK_eqNetSampler sampler(&net);
  ASSERT_TRUE(sampler.Prepare());
  EXPECT_EQ(sampler.Sample(nullptr), -6);
}

// Probability of the states of the nodes, enumerated over every
// configuration of the given tables (each with its parents' dimensions
// first), with one node observed at one state.
struct Factor {
  std::vector<int> family;  // parents, then the node; indices into the node list
  const VRK_matrix* table;
};

std::vector<std::vector<double>> Enumerate(const std::vector<int>& sizes, const std::vector<Factor>& factors,
                                           int observed, int state) {
  size_t n = sizes.size();
  std::vector<std::vector<double>> marginals(n);
  for (size_t i = 0; i < n; i++) marginals[i].assign(static_cast<size_t>(sizes[i]), 0.0);
  std::vector<int> config(n, 0);
  double total = 0;
  while (true) {
    if (config[static_cast<size_t>(observed)] == state) {
      double p = 1;
      for (const Factor& f : factors) {
        int index = 0;
        const VRK_intArray& strides = f.table->GetStrides();
        for (size_t k = 0; k < f.family.size(); k++)
          index += config[static_cast<size_t>(f.family[k])] * strides[static_cast<int>(k)];
        p *= (*f.table)[index];
      }
      total += p;
      for (size_t i = 0; i < n; i++) marginals[i][static_cast<size_t>(config[i])] += p;
    }
    size_t i = n;
    while (i > 0 && ++config[i - 1] == sizes[i - 1]) config[--i] = 0;
    if (i == 0) break;
  }
  for (auto& m : marginals)
    for (double& p : m) p /= total;
  return marginals;
}

// x = Normal(0, 1) and y, an equation in x, both on [-n, n] in n equal
// intervals, discretized with 2000 samples a row.
struct NoisyCopy {
  NoisyCopy(unsigned seed, int n, const char* yEquation) {
    net.SetRandSeed(seed);
    net.SetNumberOfDiscretizationSamples(2000);
    x = AddEquation(net, "x", "x = Normal(0, 1)", -n, n);
    y = AddEquation(net, "y", yEquation, -n, n);
    EXPECT_EQ(EquationOf(net, x)->SetUniformDiscIntervals(n), 0);
    EXPECT_EQ(EquationOf(net, y)->SetUniformDiscIntervals(n), 0);
  }
  VRK_network net;
  int x = -1, y = -1;
};

// Evidence below a node that varies cannot be honoured by forward sampling:
// the network runs its Bayesian-network algorithm on the discretized
// equation nodes instead, and gets the posteriors the discretized tables
// imply.
TEST(EquationSampler, UnsupportedEvidenceFallsBackToTheDiscretizedNetwork) {
  NoisyCopy pair(5, 3, "y = x + Normal(0, 0.5)");
  VRK_network& net = pair.net;
  int x = pair.x, y = pair.y;
  int c = AddCpt(net, "c", 2, {x}, {0.8, 0.2, 0.5, 0.5, 0.1, 0.9});
  ASSERT_EQ(EquationValueOf(net, y)->SetEvidence(0.7), 0);
  {
    VRK_eqNetSampler sampler(&net);
    EXPECT_FALSE(sampler.Prepare());
  }
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ASSERT_TRUE(EquationValueOf(net, x)->HasDiscretizedValue());
  std::vector<Factor> factors = {{{0}, EquationOf(net, x)->GetCachedCpt()},
                                 {{0, 1}, EquationOf(net, y)->GetCachedCpt()},
                                 {{0, 2}, net.GetNode(c)->GetDefinition()->GetDefinitionMatrix()}};
  ASSERT_NE(factors[0].table, nullptr);
  ASSERT_NE(factors[1].table, nullptr);
  std::vector<std::vector<double>> expected = Enumerate({3, 3, 2}, factors, 1, 1);
  std::vector<double> px = ItemsOf(EquationValueOf(net, x)->GetMatrix());
  std::vector<double> pc = ValueOf(net, c);
  ASSERT_EQ(px.size(), 3u);
  ASSERT_EQ(pc.size(), 2u);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(px[static_cast<size_t>(i)], expected[0][static_cast<size_t>(i)], 1e-9);
  for (int i = 0; i < 2; i++) EXPECT_NEAR(pc[static_cast<size_t>(i)], expected[2][static_cast<size_t>(i)], 1e-9);
  // y observed in its middle interval makes x's middle interval likelier.
  EXPECT_GT(px[1], (*factors[0].table)[1]);
  double mean = 0;
  EXPECT_EQ(EquationValueOf(net, x)->GetMean(mean), 0);
  // Interval midpoints -2, 0 and 2 weighted by the posterior.
  EXPECT_NEAR(mean, -2 * px[0] + 2 * px[2], 1e-12);
}

// An observed equation node's value is its evidence at once and after every
// update: each new number (also one set after the evidence was cleared)
// moves the indicator to its interval, while x and a discrete child of y,
// stale after each change, get the posteriors enumerated over the
// discretized tables with y in that interval.
TEST(EquationSampler, AnObservedNodesValueFollowsEachNewNumber) {
  NoisyCopy pair(7, 4, "y = x + Normal(0, 1)");
  VRK_network& net = pair.net;
  int x = pair.x, y = pair.y;
  int c = AddCpt(net, "c", 2, {y}, {0.9, 0.1, 0.6, 0.4, 0.3, 0.7, 0.1, 0.9});
  VRK_equationEvaluation* value = EquationValueOf(net, y);
  struct Step {
    double number;
    bool clearFirst;
    int interval;
  } steps[] = {{-3, false, 0}, {3, false, 3}, {-1, true, 1}, {0.5, false, 2}, {3.9, true, 3}, {-4, false, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.number);
    if (step.clearFirst) {
      ASSERT_EQ(value->ClearEvidence(), 0);
      EXPECT_FALSE(value->IsValid());
    }
    bool updatedBefore = value->HasDiscretizedValue();
    ASSERT_EQ(value->SetEvidence(step.number), 0);
    std::vector<double> indicator(4, 0.0);
    indicator[static_cast<size_t>(step.interval)] = 1.0;
    double mean = 0;
    // Valid before any update, showing the new number.
    EXPECT_TRUE(value->IsValid());
    ASSERT_EQ(value->GetMean(mean), 0);
    EXPECT_EQ(mean, step.number);
    if (updatedBefore) {
      EXPECT_EQ(ItemsOf(value->GetMatrix()), indicator);
    }
    EXPECT_FALSE(EquationValueOf(net, x)->IsValid());
    EXPECT_FALSE(net.GetNode(c)->GetValue()->IsValid());
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ASSERT_TRUE(value->HasDiscretizedValue());
    EXPECT_EQ(ItemsOf(value->GetMatrix()), indicator);
    ASSERT_EQ(value->GetMean(mean), 0);
    EXPECT_EQ(mean, step.number);
    std::vector<Factor> factors = {{{0}, EquationOf(net, x)->GetCachedCpt()},
                                   {{0, 1}, EquationOf(net, y)->GetCachedCpt()},
                                   {{1, 2}, net.GetNode(c)->GetDefinition()->GetDefinitionMatrix()}};
    ASSERT_NE(factors[0].table, nullptr);
    ASSERT_NE(factors[1].table, nullptr);
    std::vector<std::vector<double>> expected = Enumerate({4, 4, 2}, factors, 1, step.interval);
    std::vector<double> px = ItemsOf(EquationValueOf(net, x)->GetMatrix());
    std::vector<double> pc = ValueOf(net, c);
    ASSERT_EQ(px.size(), 4u);
    ASSERT_EQ(pc.size(), 2u);
    for (size_t i = 0; i < 4; i++) EXPECT_NEAR(px[i], expected[0][i], 1e-9) << i;
    for (size_t i = 0; i < 2; i++) EXPECT_NEAR(pc[i], expected[2][i], 1e-9) << i;
  }
}

// Without the discretized network (a root observed, its child sampled) the
// observed node's value is the number itself, before and after each update.
TEST(EquationSampler, AnObservedRootShowsEachNewNumber) {
  VRK_network net;
  net.SetRandSeed(3);
  int x = AddEquation(net, "x", "x = Normal(0, 1)", -4, 4);
  int y = AddEquation(net, "y", "y = 2 * x", -8, 8);
  for (double number : {0.5, -2.0, 3.25}) {
    SCOPED_TRACE(number);
    ASSERT_EQ(EquationValueOf(net, x)->SetEvidence(number), 0);
    double v = 0;
    for (int read = 0; read < 2; read++) {
      EXPECT_TRUE(EquationValueOf(net, x)->IsValid());
      ASSERT_EQ(EquationValueOf(net, x)->GetSingleValue(v), 0);
      EXPECT_EQ(v, number);
      EXPECT_EQ(EquationValueOf(net, x)->GetSampleMean(), number);
      EXPECT_FALSE(EquationValueOf(net, x)->HasDiscretizedValue());
      if (read == 0) {
        ASSERT_EQ(net.UpdateBeliefs(), 0);
      }
    }
    ASSERT_EQ(EquationValueOf(net, y)->GetSingleValue(v), 0);
    EXPECT_EQ(v, 2 * number);
  }
}

// Evidence of probability 0 given fixed parents is no sample's to take as
// given: d (0.3, 0.7) observed d1 fixes y = 2 d + 1 at 3, so y observed at
// 1 is impossible, and a root observed at an outcome its table rules out
// (relevance reasoning off, which would refuse it) alike. Both are refused
// -43 as the discretized network refuses them, changing no value; a number
// in the interval of the fixed value is taken as given.
TEST(EquationSampler, EvidenceTheFixedParentsRuleOutIsRefused) {
  VRK_network net;
  net.SetNumberOfSamples(200);
  net.SetRelevanceOn(false);
  int d = AddCpt(net, "d", 2, {}, {0.3, 0.7});
  int r = AddCpt(net, "r", 2, {}, {1, 0});
  int y = AddEquation(net, "y", "y = 2 * d + 1", 0.5, 3.5);
  int z = AddEquation(net, "z", "z = y + r + Normal(0, 1)", -10, 10);
  ASSERT_EQ(EquationOf(net, y)->SetDiscIntervals(Intervals({1.5, 2.5, 3.5}), 0.5, 3.5), 0);
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  const std::vector<double> before = EquationValueOf(net, z)->GetSamples();
  ASSERT_EQ(before.size(), 200u);

  ASSERT_EQ(EquationValueOf(net, y)->SetEvidence(1.0), 0);
  {
    VRK_eqNetSampler sampler(&net);
    EXPECT_FALSE(sampler.Prepare());
  }
  EXPECT_EQ(net.UpdateBeliefs(), -43);
  EXPECT_EQ(EquationValueOf(net, z)->GetSamples(), before);

  ASSERT_EQ(EquationValueOf(net, y)->SetEvidence(3.25), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_FALSE(EquationValueOf(net, z)->HasDiscretizedValue());
  double mean = 0;
  ASSERT_EQ(EquationValueOf(net, y)->GetMean(mean), 0);
  EXPECT_EQ(mean, 3.25);

  ASSERT_EQ(net.GetNode(r)->GetValue()->SetEvidence(1), 0);
  {
    VRK_eqNetSampler sampler(&net);
    EXPECT_FALSE(sampler.Prepare());
  }
  EXPECT_EQ(net.UpdateBeliefs(), -43);
  // An intervention sets r from outside: its table does not rule it out.
  ASSERT_EQ(net.GetNode(r)->GetValue()->ClearEvidence(), 0);
  ASSERT_EQ(net.GetNode(r)->GetValue()->ControlValue(1), 0);
  {
    VRK_eqNetSampler sampler(&net);
    EXPECT_TRUE(sampler.Prepare());
  }
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ASSERT_EQ(EquationValueOf(net, z)->GetMean(mean), 0);
  EXPECT_NEAR(mean, 4.25, 6 / std::sqrt(200.0));
}

// A constant equation parent is held at its value: it is no dimension of its
// child's table, and no parent of it in the discretized network.
TEST(EquationSampler, ConstantParentsAreCutOffInTheDiscretizedNetwork) {
  VRK_network net;
  net.SetNumberOfDiscretizationSamples(500);
  int x = AddEquation(net, "x", "x = Normal(0, 1)", -3, 3);
  int k = AddEquation(net, "k", "k = 0.5");
  int y = AddEquation(net, "y", "y = x + k + Normal(0, 0.3)", -3, 3);
  ASSERT_EQ(EquationOf(net, x)->SetUniformDiscIntervals(3), 0);
  ASSERT_EQ(EquationOf(net, y)->SetUniformDiscIntervals(3), 0);
  ASSERT_EQ(EquationValueOf(net, y)->SetEvidence(2.0), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ASSERT_NE(EquationOf(net, y)->GetCachedCpt(), nullptr);
  EXPECT_EQ(EquationOf(net, y)->GetCachedCpt()->GetNumberOfDimensions(), 2);
  // k's own table: the constant 0.5 lies in its upper interval [0, inf).
  EXPECT_EQ(ItemsOf(EquationValueOf(net, k)->GetMatrix()), std::vector<double>({0, 1}));
  std::vector<double> px = ItemsOf(EquationValueOf(net, x)->GetMatrix());
  ASSERT_EQ(px.size(), 3u);
  EXPECT_NEAR(px[0] + px[1] + px[2], 1.0, 1e-12);
  // y = x + 0.5 + noise observed in [1, 3] makes x's upper interval likely.
  EXPECT_GT(px[2], px[0]);
}

}  // namespace

}  // namespace eq_net_sampler_test
