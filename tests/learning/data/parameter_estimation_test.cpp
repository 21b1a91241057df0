// Parameter estimation from complete data against counts done by hand, with
// and without the prior, and its log-likelihood.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "definitions/node_def.h"
#include "network/node.h"
#include "network/network.h"
#include "support/learning_fixtures.h"
#include "support/network_builder.h"

namespace parameter_estimation_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;

// A -> B, both binary, and records given as (a, b) pairs: six with a = 0
// (b: two 0, four 1) and three with a = 1 (b always 1); the columns in the
// order B, A.
struct Fixture : tarsk_test::TwoNodeRecords {
  Fixture()
      : TwoNodeRecords({{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}}, true) {}
};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 1e-12) << "entry " << i;
}

TEST(ParameterEstimation, CountsWithSmoothing) {
  Fixture f;
  double score = 1;
  ASSERT_EQ(f.net.EstimateParameters(f.data, f.matches, &score, 0), 0);
  ExpectNear(TableOf(f.net, f.a), {2.0 / 3, 1.0 / 3});
  // B | A = 1 saw (0, 3): a zero, so 1/2 is added to both, (0.5, 3.5) / 4.
  ExpectNear(TableOf(f.net, f.b), {1.0 / 3, 2.0 / 3, 0.125, 0.875});
  double expected = 6 * std::log(2.0 / 3) + 3 * std::log(1.0 / 3) + 2 * std::log(1.0 / 3) +
                    4 * std::log(2.0 / 3) + 3 * std::log(0.875);
  EXPECT_NEAR(score, expected, 1e-12);
}

TEST(ParameterEstimation, DirichletPriorFromTheOldTables) {
  Fixture f;
  ASSERT_EQ(f.net.EstimateParameters(f.data, f.matches, nullptr, 2), 0);
  ExpectNear(TableOf(f.net, f.a), {7.0 / 11, 4.0 / 11});
  ExpectNear(TableOf(f.net, f.b), {3.0 / 8, 5.0 / 8, 0.2, 0.8});
}

TEST(ParameterEstimation, UnseenConfigurationsAndSubsets) {
  Fixture f;
  f.net.GetNode(f.b)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0.3, 0.7});
  // Only the records with a = 0, the first one twice.
  f.data.SetRecordSubset({0, 0, 2});
  double score = 0;
  ASSERT_EQ(f.net.EstimateParameters(f.data, f.matches, &score, 4), 0);
  // A: old (0.5, 0.5) x 4 + (3, 0); B | A = 1 never seen keeps its column.
  ExpectNear(TableOf(f.net, f.a), {5.0 / 7, 2.0 / 7});
  ExpectNear(TableOf(f.net, f.b), {(3.6 + 2) / 7, (0.4 + 1) / 7, 0.3, 0.7});
  EXPECT_NEAR(score, 3 * std::log(5.0 / 7) + 2 * std::log(5.6 / 7) + std::log(1.4 / 7), 1e-12);
  // Without records and without prior every table becomes uniform.
  f.data.SetRecordSubset({});
  ASSERT_EQ(f.net.EstimateParameters(f.data, f.matches, &score, 0), 0);
  ExpectNear(TableOf(f.net, f.b), {0.5, 0.5, 0.5, 0.5});
  EXPECT_EQ(score, 0);
}

TEST(ParameterEstimation, RefusedRequestsChangeNothing) {
  Fixture f;
  std::vector<double> before = TableOf(f.net, f.b);
  std::vector<VRK_dataMatch> one = {f.matches[0]};
  EXPECT_EQ(f.net.EstimateParameters(f.data, one, nullptr, 0), -2);
  int c = tarsk_test::AddNode(f.net, 146, "C", 2, {f.a});
  f.matches.push_back(VRK_dataMatch{c, 0, 0});
  EXPECT_EQ(f.net.EstimateParameters(f.data, f.matches, nullptr, 0), -51);
  EXPECT_EQ(TableOf(f.net, f.b), before);
}

}  // namespace

}  // namespace parameter_estimation_test
