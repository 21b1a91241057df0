#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/rand_gen.h"
#include "learning/data/instance_counts.h"
#include "network/confidence_intervals.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"

namespace queries_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;
typedef std::vector<std::vector<std::pair<double, double>>> Intervals;

class FakeCounts : public VRK_rowCounts {
 public:
  int GetCount(int handle, int row) const override {
    auto it = counts.find({handle, row});
    return it != counts.end() ? it->second : 0;
  }
  std::map<std::pair<int, int>, int> counts;
};

// A -> B.
struct Fixture {
  Fixture() {
    net.SetAlgorithmOverride(0, &oracle);
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 2, {a}, {1.0, 0.0, 0.4, 0.6});
  }
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  int a, b;
};

VRK_intArray List(std::initializer_list<int> handles) {
  VRK_intArray out;
  for (int h : handles) out.Add(h);
  return out;
}

// One row with 100 records behind it: each sample of P(A) is a draw of
// Dirichlet(30, 70), made here from the same generator stream. With 1000
// samples at 95 % the ends are the samples of ranks 25 and 974.
TEST(ConfidenceIntervals, EndsAreRanksOfDirichletDraws) {
  Fixture fx;
  FakeCounts counts;
  counts.counts[{fx.a, 0}] = 100;
  VRK_randGen random(99), reference(99);
  Intervals intervals;
  ASSERT_EQ(VRK_sampleConfidenceIntervals(fx.net, List({fx.a}), counts, random, 1000, intervals,
                                          0.95),
            0);
  std::vector<double> p0, p1;
  for (int s = 0; s < 1000; s++) {
    double x0 = reference.Gamma(30, 1), x1 = reference.Gamma(70, 1);
    p0.push_back(x0 / (x0 + x1));
    p1.push_back(x1 / (x0 + x1));
  }
  std::sort(p0.begin(), p0.end());
  std::sort(p1.begin(), p1.end());
  ASSERT_EQ(intervals.size(), 1u);
  ASSERT_EQ(intervals[0].size(), 2u);
  EXPECT_NEAR(intervals[0][0].first, p0[25], 1e-12);
  EXPECT_NEAR(intervals[0][0].second, p0[974], 1e-12);
  EXPECT_NEAR(intervals[0][1].first, p1[25], 1e-12);
  EXPECT_NEAR(intervals[0][1].second, p1[974], 1e-12);
  // Beta(30, 70) has its 2.5 % and 97.5 % quantiles near 0.215 and 0.394.
  EXPECT_NEAR(intervals[0][0].first, 0.215, 0.02);
  EXPECT_NEAR(intervals[0][0].second, 0.394, 0.02);
  // The network itself is untouched.
  EXPECT_EQ(TableOf(fx.net, fx.a), (std::vector<double>{0.3, 0.7}));
  EXPECT_EQ(fx.net.GetNumberOfTargets(), 0);
}

// The level picks the ranks c and n - 1 - c, c = n * (0.5 * (1 - level))
// truncated: 0.9 of 100 samples is 4.999... and gives 4, a level of 1 the
// extremes. At 0, c = 50 would pass n - 1 - c = 49 and turn the interval
// upside down: both bounds are the median, the mean of the samples of
// ranks 49 and 50; with 99 samples c = 49 is the middle sample itself.
TEST(ConfidenceIntervals, LevelPicksTheRanks) {
  Fixture fx;
  FakeCounts counts;
  counts.counts[{fx.a, 0}] = 20;
  std::vector<double> sorted;
  VRK_randGen reference(3);
  for (int s = 0; s < 100; s++) {
    double x0 = reference.Gamma(0.3 * 20, 1), x1 = reference.Gamma(0.7 * 20, 1);
    sorted.push_back(x0 / (x0 + x1));
  }
  std::sort(sorted.begin(), sorted.end());
  // The first 99 samples drawn are those of a run of 99.
  std::vector<double> sorted99;
  VRK_randGen reference99(3);
  for (int s = 0; s < 99; s++) {
    double x0 = reference99.Gamma(0.3 * 20, 1), x1 = reference99.Gamma(0.7 * 20, 1);
    sorted99.push_back(x0 / (x0 + x1));
  }
  std::sort(sorted99.begin(), sorted99.end());
  const double median = (sorted[49] + sorted[50]) / 2;
  struct Case {
    double level;
    int samples;
    double low, high;
  } cases[] = {{0.9, 100, sorted[4], sorted[95]},   {1.0, 100, sorted[0], sorted[99]},
               {0.5, 100, sorted[25], sorted[74]},  {0.0, 100, median, median},
               {0.0, 99, sorted99[49], sorted99[49]}, {1.0, 99, sorted99[0], sorted99[98]}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.level << " of " << k.samples);
    VRK_randGen random(3);
    Intervals intervals;
    ASSERT_EQ(VRK_sampleConfidenceIntervals(fx.net, List({fx.a}), counts, random, k.samples, intervals, k.level), 0);
    EXPECT_DOUBLE_EQ(intervals[0][0].first, k.low);
    EXPECT_DOUBLE_EQ(intervals[0][0].second, k.high);
    // Every lower bound is at most its upper bound, the other outcome's too.
    EXPECT_LE(intervals[0][1].first, intervals[0][1].second);
  }
}

// A level is a probability: one outside [0, 1] (a level of 1.5, or -0.5,
// which turned every interval upside down), or NaN, is refused -4 with a
// message that names it, and the intervals are left alone.
TEST(ConfidenceIntervals, ALevelOutsideZeroToOneIsRefusedNamingIt) {
  Fixture fx;
  VRK_instanceCounts counts;
  ASSERT_EQ(counts.SetUniform(fx.net, 10), 0);
  const Intervals untouched = {{{9, 9}}};
  const struct {
    double level;
    const char* named;
  } cases[] = {{-0.5, "-0.5"}, {1.5, "1.5"}, {-1, "-1"}, {std::nan(""), "NaN"}};
  for (const auto& c : cases) {
    Intervals intervals = untouched;
    EXPECT_EQ(fx.net.CalcConfidenceIntervals(List({fx.a}), counts, 10, intervals, c.level), -4) << c.named;
    EXPECT_EQ(std::string(fx.net.GetLogger()->GetLastErrorMessage()),
              std::string("The confidence level (calcConfidenceIntervals) is ") + c.named +
                  ": it must lie between 0 and 1, both included");
    EXPECT_EQ(intervals, untouched);
  }
  // Both ends of the range are levels.
  for (double level : {0.0, 1.0}) {
    Intervals intervals;
    EXPECT_EQ(fx.net.CalcConfidenceIntervals(List({fx.a}), counts, 10, intervals, level), 0) << level;
    ASSERT_EQ(intervals.size(), 1u);
    for (const auto& bounds : intervals[0]) EXPECT_LE(bounds.first, bounds.second) << level;
  }
}

// Rows without records and rows holding a probability of exactly 1 keep
// their values: here nothing moves, and both ends are the exact posterior
// P(b0) = 0.3 + 0.7 * 0.4 = 0.58.
TEST(ConfidenceIntervals, RowsWithoutRecordsOrWithACertaintyStay) {
  Fixture fx;
  FakeCounts counts;
  counts.counts[{fx.b, 0}] = 50;
  VRK_randGen random(5);
  Intervals intervals;
  ASSERT_EQ(VRK_sampleConfidenceIntervals(fx.net, List({fx.b, fx.a}), counts, random, 20,
                                          intervals, 0.9),
            0);
  ASSERT_EQ(intervals.size(), 2u);
  EXPECT_NEAR(intervals[0][0].first, 0.58, 1e-15);
  EXPECT_NEAR(intervals[0][0].second, 0.58, 1e-15);
  EXPECT_NEAR(intervals[0][1].first, 0.42, 1e-15);
  EXPECT_NEAR(intervals[1][0].second, 0.3, 1e-15);
}

TEST(ConfidenceIntervals, Refusals) {
  Fixture fx;
  FakeCounts counts;
  VRK_randGen random(1);
  const Intervals untouched = {{{9, 9}}};
  struct Case {
    std::vector<int> nodes;
    int samples;
    double confidence;
    int code;
  } cases[] = {{{fx.a, fx.a}, 10, 0.9, -4}, {{fx.a, 7}, 10, 0.9, -2},  {{fx.a}, 0, 0.9, -4},
               {{fx.a}, -3, 0.9, -4},        {{fx.a}, 10, -1.0, -4},   {{fx.a}, 10, -7.5, -4},
               {{fx.a}, 10, std::nan(""), -4}, {{fx.a}, 10, -0.5, -4},  {{fx.a}, 10, 3.0, -4},
               // Two outcomes of 2^31 - 1 samples each are more than the
               // sample store takes.
               {{fx.a}, 2147483647, 0.9, -42}};
  for (const Case& k : cases) {
    VRK_intArray nodes;
    for (int h : k.nodes) nodes.Add(h);
    Intervals intervals = untouched;
    EXPECT_EQ(VRK_sampleConfidenceIntervals(fx.net, nodes, counts, random, k.samples, intervals,
                                            k.confidence),
              k.code);
    EXPECT_EQ(intervals, untouched);
  }
  // A failing update of the copy is reported in the network's Logger.
  tarsk_test::FailingAlgorithm failing;
  fx.net.SetAlgorithmOverride(0, &failing);
  Intervals intervals = untouched;
  EXPECT_EQ(VRK_sampleConfidenceIntervals(fx.net, List({fx.a}), counts, random, 3, intervals, 0.5),
            -1);
  EXPECT_STREQ(fx.net.GetLogger()->GetLastErrorMessage(), "The algorithm failed");
  EXPECT_EQ(intervals, untouched);
}

// Through the network with the instance counts of a data set; with no
// records counted every interval has zero width at the exact posterior.
// Given B = b1: P(a1 | b1) = 0.7 * 0.6 / (0.7 * 0.6) = 1.
TEST(ConfidenceIntervals, NetworkOperationWithoutRecords) {
  Fixture fx;
  ASSERT_EQ(fx.net.GetNode(fx.b)->GetValue()->SetEvidence(1), 0);
  fx.net.SetRelevanceOn(false);
  ASSERT_EQ(fx.net.SetTarget(fx.b, true), 0);
  VRK_instanceCounts counts;
  Intervals intervals;
  // Counts never set stand for no network: refused, not read as zeros.
  EXPECT_EQ(fx.net.CalcConfidenceIntervals(List({fx.a}), counts, 1000, intervals, 0.95), -2);
  EXPECT_TRUE(intervals.empty());
  ASSERT_EQ(counts.SetUniform(fx.net, 0), 0);
  ASSERT_EQ(fx.net.CalcConfidenceIntervals(List({fx.a}), counts, 1000, intervals, 0.95), 0);
  ASSERT_EQ(intervals.size(), 1u);
  EXPECT_EQ(intervals[0], (std::vector<std::pair<double, double>>{{0, 0}, {1, 1}}));
  EXPECT_EQ(fx.net.IsTarget(fx.a), 0);
  EXPECT_EQ(fx.net.IsTarget(fx.b), 1);
  EXPECT_FALSE(fx.net.IsRelevanceOn());
  EXPECT_EQ(fx.net.GetNode(fx.b)->GetValue()->GetEvidence(), 1);
}

// The search itself is the inference subsystem's; the wrappers check their
// lists, work on a copy and write their outputs only on success. C -> D with
// D = d0 observed: P(d0) = 0.3 * 0.9 + 0.7 * 0.2 = 0.41 and the best
// explanation is c0, P(c0 | d0) = 0.27 / 0.41.
TEST(AnnealedExplanations, WrappersLeaveTheNetworkAndOutputsAlone) {
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  net.SetAlgorithmOverride(0, &oracle);
  int c = AddCpt(net, "C", 2, {}, {0.3, 0.7});
  int d = AddCpt(net, "D", 2, {c}, {0.9, 0.1, 0.2, 0.8});
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
  VRK_intArray states = List({7});
  double score = -5, probability = -5;
  EXPECT_EQ(net.AnnealedMAP({{d, 0}}, List({c, 9}), states, &score, &probability, 1, nullptr), -2);
  EXPECT_EQ(net.AnnealedMAP({{d, 2}}, List({c}), states, &score, &probability, 1, nullptr), -2);
  EXPECT_EQ(states, List({7}));
  EXPECT_EQ(score, -5);
  EXPECT_EQ(probability, -5);
  ASSERT_EQ(net.AnnealedMAP({{d, 0}}, List({c}), states, &score, &probability, 1, nullptr), 0);
  EXPECT_EQ(states, List({0}));
  EXPECT_NEAR(score, 0.27 / 0.41, 1e-12);
  EXPECT_NEAR(probability, 0.41, 1e-12);
  std::vector<std::pair<int, int>> result = {{-1, -1}};
  ASSERT_EQ(net.AnnealedMPE(result, &score, &probability, 0, nullptr), 0);
  EXPECT_EQ(result, (std::vector<std::pair<int, int>>{{c, 0}}));
  EXPECT_NEAR(score, 0.27 / 0.41, 1e-12);
  EXPECT_NEAR(probability, 0.41, 1e-12);
  EXPECT_EQ(net.GetNode(d)->GetValue()->GetEvidence(), 0);
  EXPECT_FALSE(net.GetNode(c)->GetValue()->HasEvidence());
  EXPECT_EQ(net.GetNumberOfTargets(), 0);
}

}  // namespace

}  // namespace queries_test
