// The multi-fault measures on fixed probabilities, worked by hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "decision/diag_measures.h"

namespace diag_measures_test {

namespace {

using namespace VRK_diagMeasures;

double Plogp(double p) { return p > 0 ? -p * std::log2(p) : 0.0; }

TEST(DiagMeasures, Distances) {
  const std::vector<double> u{0.2, 0.4}, v{0.5, 0.0};
  // Unit vectors: u / |u| = (1, 2) / sqrt(5), v / |v| = (1, 0).
  double euclid = std::sqrt(0.5 * (std::pow(1 / std::sqrt(5.0) - 1, 2) + std::pow(2 / std::sqrt(5.0), 2)));
  double cosine = 1 - 0.1 / std::sqrt(0.25 * 0.2);
  struct Case {
    unsigned code;
    double expected;
  } cases[] = {
      {0x101, -0.4}, {0x102, euclid}, {0x103, cosine}, {0x104, 0.35}, {0x105, (0.35 + euclid) / 2}, {0x106, -1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Distance(c.code, u, v), c.expected, 1e-12) << c.code;
  // Of two changes of equal size the first one counts.
  EXPECT_EQ(Distance(0x101, {0.25, 0.5}, {0.5, 0.25}), 0.25);
}

TEST(DiagMeasures, DistancesToAllZeroProbabilitiesAreZeroNotNaN) {
  const std::vector<double> zero{0.0, 0.0}, some{0.3, 0.1};
  for (unsigned code : {0x102u, 0x103u, 0x105u}) {
    EXPECT_EQ(Distance(code, zero, some), code == 0x105 ? 0.5 * 0.2 : 0.0) << code;
    EXPECT_EQ(Distance(code, some, zero), code == 0x105 ? 0.5 * 0.2 : 0.0) << code;
    EXPECT_EQ(Distance(code, zero, zero), 0.0) << code;
  }
}

// The direction measures depend on the directions alone: u = (0.6, 0.8) and
// v = (0.8, 0.6), unit vectors both, are 0.2 apart by the normalized
// Euclidean distance, sqrt(0.5 (0.2^2 + 0.2^2)), and 1 - 0.96 = 0.04 by the
// cosine, at any scale down to the subnormals: probabilities near 1e-160,
// whose squares underflow, made the cosine distance infinite, and the
// smallest ones lost the Euclidean distance's digits.
TEST(DiagMeasures, DirectionMeasuresHoldAtEveryScale) {
  const double denormMin = std::numeric_limits<double>::denorm_min();
  for (double scale : {1.0, 1e-100, 1e-160, 1e-200, 1e-300, DBL_MIN, 5 * denormMin}) {
    SCOPED_TRACE(scale);
    const std::vector<double> u{0.6 * scale, 0.8 * scale}, v{0.8 * scale, 0.6 * scale};
    // The subnormal vectors are (3, 4) and (4, 3) smallest doubles exactly.
    const double tolerance = scale < DBL_MIN ? 1e-15 : 1e-12;
    EXPECT_NEAR(Distance(0x102, u, v), 0.2, tolerance);
    EXPECT_NEAR(Distance(0x103, u, v), 0.04, tolerance);
    EXPECT_NEAR(Distance(0x105, u, v), 0.5 * (0.2 * scale + 0.2), tolerance);
  }
}

TEST(DiagMeasures, Certainty) {
  struct Case {
    unsigned code;
    std::vector<double> x;
    double expected;
  } cases[] = {
      {0x41, {0.5, 0.5}, -1.0},
      {0x41, {0.0, 1.0}, 0.0},
      {0x41, {0.2, 0.9}, 4.0 / 2 * (0.09 + 0.16) - 1},
      {0x81, {0.2, 0.9}, 4.0 / 2 * (0.09 + 0.16) - 1},  // two faults: centre 0.5, as 0x41
      {0x81, {2.0 / 3, 2.0 / 3, 2.0 / 3}, -1.0},        // three faults: centre 2/3
      {0x81, {0.0, 1.0, 1.0}, 0.0},
      // Below the centre (x - g)^2, above it ((x - g)(N - 1))^2, over g^2 N.
      {0x81, {0.5, 0.9, 0.0}, ((1.0 / 6) * (1.0 / 6) + std::pow((0.9 - 2.0 / 3) * 2, 2) + 4.0 / 9) / (4.0 / 9 * 3) - 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(Certainty(c.code, c.x), c.expected, 1e-12) << c.code;
}

TEST(DiagMeasures, JointEntropyOfIndependentNodesIsTheSumOfTheirEntropies) {
  const double a[] = {0.3, 0.7}, b[] = {0.1, 0.6, 0.3};
  std::vector<double> joint;
  std::vector<int> all;
  for (double pa : a)
    for (double pb : b) {
      all.push_back(static_cast<int>(joint.size()));
      joint.push_back(pa * pb);
    }
  double ha = Plogp(0.3) + Plogp(0.7), hb = Plogp(0.1) + Plogp(0.6) + Plogp(0.3);
  EXPECT_NEAR(EntropyOfEntries(joint.data(), all), ha + hb, 1e-12);
  // Selected entries only, the rest of the mass as one more entry.
  EXPECT_NEAR(EntropyOfEntries(joint.data(), {0, 4}), Plogp(0.03) + Plogp(0.42) + Plogp(0.55), 1e-12);
  // Entries of 0 or 1 add nothing.
  const double certain[] = {1.0, 0.0};
  EXPECT_EQ(EntropyOfEntries(certain, {0, 1}), 0.0);
}

TEST(DiagMeasures, RestrictedEntropyCountsTheRestAsOneOutcome) {
  const double p[] = {0.1, 0.2, 0.7};
  EXPECT_NEAR(RestrictedEntropy(p, {0}), Plogp(0.1) + Plogp(0.9), 1e-12);
  EXPECT_NEAR(RestrictedEntropy(p, {0, 1, 2}), Plogp(0.1) + Plogp(0.2) + Plogp(0.7), 1e-12);
}

TEST(DiagMeasures, FaultModes) {
  struct Case {
    unsigned code;
    int pursuedAt;  // of two fault nodes
    bool matches;
  } cases[] = {
      {0x0a, 0, false}, {0x0a, 1, true}, {0x0a, 2, true}, {0x04, 1, true},
      {0x12, 1, true},  {0x12, 2, false}, {0x22, 1, false}, {0x22, 2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFaultMode(FaultMode(c.code), c.pursuedAt, 2), c.matches) << c.code << " " << c.pursuedAt;
}

}  // namespace

}  // namespace diag_measures_test
