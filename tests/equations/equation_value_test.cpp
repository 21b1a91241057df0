/*
 * Feeds samples, evidence or a probability table straight into a node's value object and checks
 * what it reads back as statistics, histograms and single numbers. No inference runs, so each
 * expected figure follows from numbers set in the test itself. Validity links the tests: samples
 * and evidence make a value readable, a table filled by hand needs MarkValid, and clearing
 * evidence makes the value unreadable again. Nodes with intervals differ from plain ones in that
 * their statistics come from the table and their evidence must lie within the intervals' span.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <limits>
#include <vector>

#include "definitions/saved_evidence.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace equation_value_test {

namespace {

using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationValueOf;
using tarsk_test::Intervals;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class EquationValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = AddEquation(net, "x", "x = Normal(0, 1)");
    value = EquationValueOf(net, x);
  }
  VRK_network net;
  int x = -1;
  // Obtained from net, which the fixture keeps alive for the whole test; the fixture does not
  // delete it.
  VRK_equationEvaluation* value = nullptr;
};

TEST_F(EquationValueTest, StatisticsSkipValuesThatAreNotFinite) {
  value->SetSamples({1, 2, 3, kNaN, kInf});
  double mean = 0, sd = 0, lo = 0, hi = 0;
  value->GetSampleStats(&mean, &sd, &lo, &hi);
  EXPECT_EQ(mean, 2.0);
  // The divisor is the count less one: the squared deviations 1, 0 and 1 sum to 2, and 2 / 2 = 1.
  // Dividing by 3 would give about 0.816.
  EXPECT_EQ(sd, 1.0);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 3.0);
  ASSERT_EQ(value->GetMean(mean), 0);
  EXPECT_EQ(mean, 2.0);

  value->SetSamples({-4.5});
  EXPECT_EQ(value->GetSampleMean(), -4.5);
  // One sample gives a deviation of 0, where dividing by the count less one would be 0 / 0.
  EXPECT_EQ(value->GetSampleStdDev(), 0.0);

  value->ResetSamples(3);
  for (double s : {kNaN, -kInf}) value->AddSample(s);
  // With no finite sample among those added, finishing fails and the value is left invalid. The
  // statistics then read as NaN, while GetMean reports the failure through its status.
  EXPECT_EQ(value->FinishSampling(), -5);
  EXPECT_FALSE(value->IsValid());
  value->GetSampleStats(&mean, &sd, &lo, &hi);
  EXPECT_TRUE(std::isnan(mean) && std::isnan(sd) && std::isnan(lo) && std::isnan(hi));
  EXPECT_EQ(value->GetMean(mean), -4);

  value->ResetSamples(2);
  value->AddSample(kNaN);
  value->AddSample(6);
  // One finite sample is enough for success; the NaN beside it is skipped.
  EXPECT_EQ(value->FinishSampling(), 0);
  EXPECT_TRUE(value->IsValid());
  EXPECT_EQ(value->GetSampleMean(), 6.0);
}

TEST_F(EquationValueTest, SliceStatistics) {
  value->SetSamples({1, 2, 3, 4, kNaN, kNaN});
  // The counts cut the samples into consecutive runs: {1, 2}, {3, 4} and {NaN, NaN}. The last run
  // has no finite sample, so its mean and deviation are NaN.
  value->SetSliceSampleCounts({2, 2, 2});
  std::vector<double> means, sds;
  value->GetSliceStatistics(means, sds);
  ASSERT_EQ(means.size(), 3u);
  EXPECT_EQ(means[0], 1.5);
  EXPECT_EQ(means[1], 3.5);
  EXPECT_TRUE(std::isnan(means[2]));
  // Deviations of 0.5 on both sides give 0.25 + 0.25 = 0.5, divided by 2 - 1.
  EXPECT_NEAR(sds[0], std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(sds[1], std::sqrt(0.5), 1e-15);
  EXPECT_TRUE(std::isnan(sds[2]));
  double mean = 0;
  ASSERT_EQ(value->GetMean(mean), 0);
  // The overall mean uses the four finite samples: 10 / 4.
  EXPECT_EQ(mean, 2.5);
  // The per-slice reading belongs to plate nodes.
  EXPECT_EQ(value->GetTemporalMeanStdDev(means, sds), -51);
  VRK_equationEvaluation copy(*value, &net);
  EXPECT_EQ(copy.GetSliceSampleCounts(), std::vector<int>({2, 2, 2}));
  // The copy keeps the NaN samples too, so the slice counts still add up to the number of samples.
  EXPECT_EQ(copy.GetSamples().size(), 6u);
}

TEST_F(EquationValueTest, Histogram) {
  std::vector<int> counts;
  EXPECT_EQ(value->GetHistogram(4, counts, 0, 4), -4);  // not valid
  value->SetSamples({-1, 0.5, 1, 3.9, 7, kNaN});
  EXPECT_EQ(value->GetHistogram(4, counts, 0, 4), 0);
  // Bins are 1 wide. Samples outside the range go to the end bins: -1 joins 0.5 and 1 in the
  // first, 7 joins 3.9 in the last. NaN is not counted.
  EXPECT_EQ(counts, std::vector<int>({3, 0, 0, 2}));
  // A sample on a bin's upper edge counts in that bin.
  // The third upper edge is 3 * 0.1 = 0.30000000000000004, so 0.3 and that
  // value both count in bin 2.
  value->SetSamples({0.1, 0.2, 0.3, 0.30000000000000004, 0.35, 1});
  EXPECT_EQ(value->GetHistogram(10, counts, 0, 1), 0);
  EXPECT_EQ(counts, std::vector<int>({1, 1, 2, 1, 0, 0, 0, 0, 0, 1}));
  // A single bin is refused with -3, and the empty range from 4 to 4 with -2.
  EXPECT_EQ(value->GetHistogram(1, counts, 0, 4), -3);
  EXPECT_EQ(value->GetHistogram(4, counts, 4, 4), -2);
  value->SetSingleValue(2.5);
  double single = 0;
  EXPECT_EQ(value->GetSingleValue(single), 0);
  EXPECT_EQ(single, 2.5);
  // A value set as a single number still succeeds here, with one zero for each requested bin.
  EXPECT_EQ(value->GetHistogram(4, counts, 0, 4), 0);
  EXPECT_EQ(counts, std::vector<int>({0, 0, 0, 0}));
}

TEST_F(EquationValueTest, SingleValues) {
  double out = 0;
  EXPECT_EQ(value->GetSingleValue(out), -4);
  value->SetSamples({1, 2});
  value->ComputeStatistics();
  // Samples count as a single value when they are all equal: 1 and 2 are refused, 3 and 3 give 3.
  EXPECT_EQ(value->GetSingleValue(out), -4);
  value->SetSamples({3, 3});
  value->ComputeStatistics();
  EXPECT_EQ(value->GetSingleValue(out), 0);
  EXPECT_EQ(out, 3.0);
  // Evidence takes precedence over the samples, which still hold 3.
  ASSERT_EQ(value->SetEvidence(-2.0), 0);
  EXPECT_EQ(value->GetSingleValue(out), 0);
  EXPECT_EQ(out, -2.0);
}

TEST_F(EquationValueTest, Evidence) {
  double v = 0;
  EXPECT_EQ(value->GetContEvidence(v), -2);
  EXPECT_EQ(value->ClearEvidence(), -2);
  EXPECT_EQ(value->ClearPropagatedEvidence(), -2);
  EXPECT_EQ(value->SetEvidence(3), 0);
  EXPECT_EQ(value->GetContEvidence(v), 0);
  EXPECT_EQ(v, 3.0);
  EXPECT_TRUE(value->IsValid());
  // The evidence is a number, so this other reading does not apply and returns -51.
  EXPECT_EQ(value->GetEvidence(), -51);
  // A number that is none is refused with a message, and the evidence stays.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    net.GetLogger()->Flush();
    EXPECT_EQ(value->SetEvidence(bad), -4) << bad;
    EXPECT_EQ(value->CheckContEvidence(bad), -4) << bad;
    ASSERT_EQ(value->GetContEvidence(v), 0);
    EXPECT_EQ(v, 3.0);
  }
  // Each round flushes the log, so this message belongs to the last refused number.
  EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find("it must be a finite number"),
            std::string::npos);
  // The same evidence again changes nothing.
  net.GetLogger()->Flush();
  EXPECT_EQ(value->SetEvidence(3.0), 0);
  // The deviation starts at 1 so that the 0 expected for evidence proves a write.
  double mean = 0, sd = 1;
  EXPECT_EQ(value->GetMean(mean), 0);
  EXPECT_EQ(value->GetStdDev(sd), 0);
  EXPECT_EQ(mean, 3.0);
  EXPECT_EQ(sd, 0.0);
  VRK_savedEvidence saved(&net, x);
  value->SaveEvidence(saved);
  EXPECT_EQ(saved.kind, VRK_savedEvidence::kValue);
  EXPECT_EQ(saved.value, 3.0);
  VRK_equationEvaluation restored(saved);
  EXPECT_EQ(restored.GetContEvidence(v), 0);
  EXPECT_EQ(v, 3.0);
  // Restoring brings back the evidence but does not make the new value valid, unlike SetEvidence.
  EXPECT_FALSE(restored.IsValid());
  EXPECT_EQ(value->ClearEvidence(), 0);
  EXPECT_FALSE(value->IsValid());
  EXPECT_EQ(value->GetContEvidence(v), -2);

  EXPECT_EQ(value->SetPropagatedEvidence(1.5), 0);
  // Propagated evidence sets all three low flag bits, and clearing it has to remove all three.
  EXPECT_EQ(value->GetFlags() & 7, 7);
  VRK_savedEvidence propagated(&net, x);
  value->SaveEvidence(propagated);
  EXPECT_EQ(propagated.kind, VRK_savedEvidence::kValue);
  EXPECT_EQ(value->ClearPropagatedEvidence(), 0);
  EXPECT_EQ(value->GetFlags() & 7, 0);
  EXPECT_EQ(value->AddIndexingParent(x), -51);
}

TEST_F(EquationValueTest, DiscretizedValue) {
  int y = AddEquation(net, "y", "", 0, 2);
  ASSERT_EQ(EquationOf(net, y)->SetDiscIntervals(Intervals({1, 2}), 0, 2), 0);
  VRK_equationEvaluation* v = EquationValueOf(net, y);
  VRK_matrix* table = v->GetMatrix();
  table->SetSize(2);
  (*table)[0] = 0.5;
  (*table)[1] = 0.5;
  // Writing to the table does not make the value readable by itself; without this call the
  // statistics would have nothing valid to read.
  v->MarkValid();
  double mean = 0, sd = 0;
  EXPECT_EQ(v->GetMean(mean), 0);
  // Each interval counts by its midpoint: 0.5 * 0.5 + 0.5 * 1.5 = 1.
  EXPECT_DOUBLE_EQ(mean, 1.0);
  // Uniform over [0, 2]: variance 4 / 12.
  EXPECT_EQ(v->GetStdDev(sd), 0);
  // The spread inside the intervals counts as well: 1/4 between the midpoints plus 1/12 within
  // each interval gives 1/3. Midpoints alone would give a deviation of 0.5.
  EXPECT_NEAR(sd, std::sqrt(4.0 / 12.0), 1e-12);
  std::vector<int> counts;
  EXPECT_EQ(v->GetHistogram(4, counts, 0, 2), -4);
  double single = 0;
  EXPECT_EQ(v->GetSingleValue(single), -4);
  // Evidence shows its interval in the discretized value when the equation
  // changes.
  ASSERT_EQ(v->SetEvidence(1.5), 0);
  // 1.5 lies in the second interval, from 1 to 2, so the refreshed table puts all its weight
  // there.
  EquationOf(net, y)->RefreshValue();
  std::vector<double> items(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
  EXPECT_EQ(items, std::vector<double>({0, 1}));
}

// A discretized node counts a number by its interval, so a number beyond
// the intervals' span is refused as for a chance node with intervals, and
// the evidence held stays; a node without intervals takes any finite number.
TEST_F(EquationValueTest, NumbersBeyondTheIntervalsAreRefused) {
  int y = AddEquation(net, "y", "y = x + Normal(0, 1)", -4, 4);
  ASSERT_EQ(EquationOf(net, y)->SetUniformDiscIntervals(4), 0);
  int q = AddEquation(net, "q", "q = x ^ 2", 0, 4);
  ASSERT_EQ(EquationOf(net, q)->SetDiscIntervals(Intervals({1, 4}), 0, 4), 0);
  struct Case {
    int node;
    double number;
    int status;
    const char* message;
  } cases[] = {
      {y, 100, -2, "The number 100 lies outside the intervals of node 'y', which span -4 to 4"},
      {y, -4.5, -2, "The number -4.5 lies outside the intervals of node 'y', which span -4 to 4"},
      {y, -4, 0, nullptr},
      {y, 4, 0, nullptr},
      {q, -0.5, -2, "The number -0.5 lies outside the intervals of node 'q', which span 0 to 4"},
      {q, 0, 0, nullptr},
      {x, 5, 0, nullptr},  // no intervals: the sampler takes it as it is
  };
  // Both ends of a span belong to it: -4 and 4 are accepted for y, and 0 for q.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    VRK_equationEvaluation* v = EquationValueOf(net, c.node);
    // 0 is acceptable to all three nodes, so it serves as the held evidence that a refused number
    // must leave in place.
    ASSERT_EQ(v->SetEvidence(0.0), 0);
    net.GetLogger()->Flush();
    // The check and the setter must agree on the status. The check runs first, while the evidence
    // is still 0.
    EXPECT_EQ(v->CheckContEvidence(c.number), c.status);
    EXPECT_EQ(v->SetEvidence(c.number), c.status);
    double held = -1;
    ASSERT_EQ(v->GetContEvidence(held), 0);
    EXPECT_EQ(held, c.status == 0 ? c.number : 0.0);
    if (c.message != nullptr) {
      EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), c.message);
    }
    ASSERT_EQ(v->ClearEvidence(), 0);
  }
}

TEST_F(EquationValueTest, TemporalListsNeedAPlateNode) {
  // x is not a plate node, so the call returns -51, as GetTemporalMeanStdDev does for it.
  EXPECT_EQ(value->CheckTemporalEvidenceLists({}, {{0, 1.5}, {-1, 2}}, {}), -51);
}

}  // namespace

}  // namespace equation_value_test
