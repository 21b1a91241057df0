// Validation curves over fixed posteriors: the posteriors of the class node C
// come from the data set's columns C_State0 and C_State1 (multiples of 1/16,
// exact in floats), so every point and statistic is computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/data/validator.h"
#include "network/network.h"
#include "support/data_rows.h"
#include "support/network_builder.h"

namespace validator_curves_test {

namespace {

typedef std::vector<VRK_validator::Point> Points;

// Records of (recorded class, posterior of State1); a class of -1 is missing,
// a posterior that is NaN stands for a record not evaluated.
struct Curves {
  Curves(const std::vector<std::pair<int, double>>& records) {
    c = tarsk_test::AddCpt(net, "C", 2, {}, {0.5, 0.5});
    data.AddIntVariable("C");
    data.AddFloatVariable("C_State0");
    data.AddFloatVariable("C_State1");
    data.SetNumberOfRecords(static_cast<int>(records.size()));
    for (size_t r = 0; r < records.size(); r++) {
      int record = static_cast<int>(r);
      data.SetInt(0, record, records[r].first);
      data.SetFloat(1, record, static_cast<float>(1 - records[r].second));
      data.SetFloat(2, record, static_cast<float>(records[r].second));
    }
    validator = new VRK_validator(net, data, {VRK_dataMatch{c, 0, 0}});
    EXPECT_EQ(validator->AddClassNode(c), 0);
    EXPECT_EQ(validator->TestFromPosteriorColumns(), 0);
  }
  ~Curves() { delete validator; }
  VRK_network net;
  VRK_dataset data;
  VRK_validator* validator;
  int c;
};

void ExpectPoints(const Points& got, const Points& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_NEAR(got[i].first, expected[i].first, 1e-12) << "point " << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 1e-12) << "point " << i;
  }
}

// Positives above every negative: the curve climbs the left edge. Records
// with a missing class value take no part.
TEST(ValidationCurves, PerfectClassifierHasAreaOne) {
  Curves fx({{1, 14 / 16.0}, {0, 2 / 16.0}, {1, 12 / 16.0}, {0, 1 / 16.0}, {-1, 15 / 16.0}, {1, 13 / 16.0},
             {0, 3 / 16.0}});
  Points points;
  std::vector<double> thresholds;
  double area = -1;
  ASSERT_EQ(fx.validator->GetROC(fx.c, 1, points, thresholds, area), 0);
  ExpectPoints(points, {{1, 1}, {2 / 3.0, 1}, {1 / 3.0, 1}, {0, 1}, {0, 2 / 3.0}, {0, 1 / 3.0}, {0, 0}});
  EXPECT_EQ(thresholds, (std::vector<double>{1 / 16.0, 2 / 16.0, 3 / 16.0, 12 / 16.0, 13 / 16.0, 14 / 16.0, 1.0}));
  EXPECT_DOUBLE_EQ(area, 1.0);
  // Seen for State0 the roles swap and the classifier is as perfect.
  ASSERT_EQ(fx.validator->GetROC(fx.c, 0, points, thresholds, area), 0);
  EXPECT_DOUBLE_EQ(area, 1.0);
}

TEST(ValidationCurves, ConstantPosteriorsHaveAreaOneHalf) {
  Curves fx({{1, 0.5}, {0, 0.5}, {0, 0.5}, {1, 0.5}, {0, 0.5}});
  Points points;
  std::vector<double> thresholds;
  double area = -1;
  ASSERT_EQ(fx.validator->GetROC(fx.c, 1, points, thresholds, area), 0);
  ExpectPoints(points, {{1, 1}, {0, 0}});
  EXPECT_EQ(thresholds, (std::vector<double>{0.5, 1.0}));
  EXPECT_DOUBLE_EQ(area, 0.5);
}

// One mistake among two positives and two negatives: a negative at 3/4
// above a positive at 1/2. Area: 1/2 * 1 + 1/2 * 1/2 = 3/4.
TEST(ValidationCurves, RocOfOneMistake) {
  Curves fx({{1, 14 / 16.0}, {0, 12 / 16.0}, {1, 8 / 16.0}, {0, 2 / 16.0}});
  Points points;
  std::vector<double> thresholds;
  double area = -1;
  ASSERT_EQ(fx.validator->GetROC(fx.c, 1, points, thresholds, area), 0);
  ExpectPoints(points, {{1, 1}, {0.5, 1}, {0.5, 0.5}, {0, 0.5}, {0, 0}});
  EXPECT_DOUBLE_EQ(area, 0.75);
}

// Without a negative record every x is 0 times the reciprocal of 0: NaN; the
// curve gets (1, 1) in front and the area is NaN.
TEST(ValidationCurves, NoNegativeRecord) {
  Curves fx({{1, 0.25}, {1, 0.75}});
  Points points;
  std::vector<double> thresholds;
  double area = 0;
  ASSERT_EQ(fx.validator->GetROC(fx.c, 1, points, thresholds, area), 0);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points.front(), (VRK_validator::Point{1.0, 1.0}));
  EXPECT_EQ(thresholds.front(), 0.0);
  EXPECT_TRUE(std::isnan(points[1].first));
  EXPECT_TRUE(std::isnan(area));
}

// Ten evaluated records in four bins of 2, 3, 2 and 3 (by rising
// posterior k/16, k = 1..10), with 0, 1, 1 and 3 positives. The records not
// evaluated (NaN) sort first and stay out of the bins. Hosmer-Lemeshow terms
// (S - O)^2 / (S (1 - S / m)): 6/29, 1/9, 18/247 and 7/3.
TEST(ValidationCurves, CalibrationBinsAndHosmerLemeshow) {
  std::vector<std::pair<int, double>> records = {{1, 9 / 16.0}, {0, 1 / 16.0}, {0, NAN},       {0, 6 / 16.0},
                                                 {1, 5 / 16.0}, {0, 2 / 16.0}, {1, 7 / 16.0},  {0, 3 / 16.0},
                                                 {1, NAN},      {0, 4 / 16.0}, {1, 10 / 16.0}, {1, 8 / 16.0}};
  Curves fx(records);
  Points points;
  double statistic = 0;
  ASSERT_EQ(fx.validator->GetCalibrationCurveB(fx.c, 1, 4, points, statistic), 0);
  ExpectPoints(points, {{1 / 16.0, 0},
                        {2 / 16.0, 0},
                        {3 / 16.0, 1 / 3.0},
                        {5 / 16.0, 1 / 3.0},
                        {6 / 16.0, 0.5},
                        {7 / 16.0, 0.5},
                        {8 / 16.0, 1},
                        {10 / 16.0, 1}});
  EXPECT_NEAR(statistic, 6.0 / 29 + 1.0 / 9 + 18.0 / 247 + 7.0 / 3, 1e-12);

  // More bins than records: one bin per record, each term (p - O)^2 / (p (1 - p)).
  ASSERT_EQ(fx.validator->GetCalibrationCurveB(fx.c, 1, 25, points, statistic), 0);
  ASSERT_EQ(points.size(), 20u);
  double expected = 0;
  for (const auto& record : records) {
    double p = record.second;
    if (std::isnan(p)) continue;
    expected += (p - record.first) * (p - record.first) / (p * (1 - p));
  }
  EXPECT_NEAR(statistic, expected, 1e-12);
  EXPECT_EQ(points[18], (VRK_validator::Point{10 / 16.0, 1.0}));
  // No bin at all draws nothing: refused, the curve left as it was.
  EXPECT_EQ(fx.validator->GetCalibrationCurveB(fx.c, 1, 0, points, statistic), -4);
  EXPECT_EQ(std::string(fx.net.GetLogger()->GetLastErrorMessage()),
            "The number of bins (getCalibrationCurveB) is 0: it must be 1 or more");
  EXPECT_EQ(points.size(), 20u);
}

// Groups of equal posteriors 1/4 (2 records, 1 positive), 1/2 (3, 2) and 3/4
// (1, 1); the window counts groups on each side.
TEST(ValidationCurves, MovingAverageOverGroups) {
  Curves fx({{0, 0.5}, {1, 0.25}, {1, 0.5}, {0, 0.25}, {1, 0.75}, {1, 0.5}});
  Points points;
  ASSERT_EQ(fx.validator->GetCalibrationCurveMA(fx.c, 1, 0, points), 0);
  ExpectPoints(points, {{0.25, 0.5}, {0.5, 2 / 3.0}, {0.75, 1}});
  ASSERT_EQ(fx.validator->GetCalibrationCurveMA(fx.c, 1, 1, points), 0);
  ExpectPoints(points, {{0.25, 3 / 5.0}, {0.5, 4 / 6.0}, {0.75, 3 / 4.0}});
  // A window that reaches back further than it reaches forward averages
  // nothing: refused.
  EXPECT_EQ(fx.validator->GetCalibrationCurveMA(fx.c, 1, -1, points), -4);
  EXPECT_EQ(std::string(fx.net.GetLogger()->GetLastErrorMessage()),
            "The window size (getCalibrationCurveMA) is -1: it must be 0 or more");
  ExpectPoints(points, {{0.25, 3 / 5.0}, {0.5, 4 / 6.0}, {0.75, 3 / 4.0}});
}

// Records whose evidence the network makes impossible are left out of every
// result alike: the confusion matrix, the ROC curve and the calibration
// curves all count the same seven records. C (class) -> E with
// P(E | C=0) = (3/4, 1/4, 0) and P(E | C=1) = (1/4, 3/4, 0), P(C) = (1/2, 1/2):
// E = 0 gives P(C=1) = 1/4, E = 1 gives 3/4, E = 2 is impossible.
TEST(ValidationCurves, RecordsWithImpossibleEvidenceAreLeftOutOfEveryResult) {
  VRK_network net;
  int c = tarsk_test::AddCpt(net, "C", 2, {}, {0.5, 0.5});
  int e = tarsk_test::AddCpt(net, "E", 3, {c}, {0.75, 0.25, 0, 0.25, 0.75, 0});
  // (C, E) per record; records 6 and 7 have the impossible E = 2.
  VRK_dataset data = tarsk_test::DataOfRows(
      {"C", "E"}, {{1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 2}, {0, 2}, {1, 1}});
  VRK_validator validator(net, data, tarsk_test::MatchInOrder({c, e}));
  ASSERT_EQ(validator.AddClassNode(c), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  EXPECT_EQ(validator.GetSkippedRecordCount(), 2);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "The test left out 2 of 9 records that could not be evaluated (evidence the network makes impossible, "
               "or a class value that names no outcome): they count in no result, neither the confusion matrices and "
               "accuracies nor the ROC and calibration curves");

  // Predicted 1 where P(C=1) = 3/4: recorded 0 -> predicted (0, 0, 1), recorded 1 -> (1, 1, 0, 1).
  std::vector<std::vector<int>> matrix;
  ASSERT_EQ(validator.GetConfusionMatrix(c, matrix), 0);
  EXPECT_EQ(matrix, (std::vector<std::vector<int>>{{2, 1}, {1, 3}}));

  // Positives score 1/4, 3/4, 3/4, 3/4; negatives 1/4, 1/4, 3/4. Above the
  // threshold 1/4: 3 of 4 positives, 1 of 3 negatives. The area is the
  // share of (positive, negative) pairs ordered right, ties counting half:
  // (1 + 3 * 2.5) / 12 = 17/24. (With the two skipped records scored -1 it
  // would be 13/20.)
  Points points;
  std::vector<double> thresholds;
  double area = 0;
  ASSERT_EQ(validator.GetROC(c, 1, points, thresholds, area), 0);
  ExpectPoints(points, {{1, 1}, {1 / 3.0, 0.75}, {0, 0}});
  EXPECT_EQ(thresholds, (std::vector<double>{0.25, 0.75, 1.0}));
  EXPECT_NEAR(area, 17 / 24.0, 1e-12);

  // Two bins over the seven: {1/4 x 3, one positive} and {3/4 x 4, three
  // positives}; Hosmer-Lemeshow (0.75 - 1)^2 / (0.75 (1 - 0.25)) + 0 = 1/9.
  double statistic = 0;
  ASSERT_EQ(validator.GetCalibrationCurveB(c, 1, 2, points, statistic), 0);
  ExpectPoints(points, {{0.25, 1 / 3.0}, {0.25, 1 / 3.0}, {0.75, 0.75}, {0.75, 0.75}});
  EXPECT_NEAR(statistic, 1 / 9.0, 1e-12);
  ASSERT_EQ(validator.GetCalibrationCurveMA(c, 1, 0, points), 0);
  ExpectPoints(points, {{0.25, 1 / 3.0}, {0.75, 0.75}});
}

TEST(ValidationCurves, Refusals) {
  Curves fx({{1, NAN}, {0, NAN}});
  int other = tarsk_test::AddCpt(fx.net, "D", 2);
  Points points;
  std::vector<double> thresholds;
  double value;
  // Nothing evaluated.
  EXPECT_EQ(fx.validator->GetROC(fx.c, 1, points, thresholds, value), -3);
  EXPECT_STREQ(fx.net.GetLogger()->GetLastErrorMessage(),
               "The last validation run evaluated no record with a recorded value of node 'C', so there is no curve "
               "to draw");
  EXPECT_EQ(fx.validator->GetCalibrationCurveB(fx.c, 1, 2, points, value), -3);
  EXPECT_EQ(fx.validator->GetCalibrationCurveMA(fx.c, 1, 2, points), -3);
  // No class node.
  EXPECT_EQ(fx.validator->GetROC(other, 1, points, thresholds, value), -30);
  EXPECT_STREQ(fx.net.GetLogger()->GetLastErrorMessage(),
               "Node 'D' is no class node of this validator: add it (addClassNode) and run a validation");
  EXPECT_EQ(fx.validator->GetCalibrationCurveMA(other, 1, 2, points), -30);
}

}  // namespace

}  // namespace validator_curves_test
