#include "foundation/discretized_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/rand_gen.h"
#include "support/sample_moments.h"

namespace discretized_stats_test {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.14159265358979323846;
// E|N(0, 1)|, the mean of a unit half-normal.
const double kHalfNormalMean = std::sqrt(2 / kPi);

TEST(FindInterval, BoundsTable) {
  const std::vector<double> b012 = {0, 1, 2}, zeroWidth = {0, 1, 1, 2}, leading = {0, 0, 1},
                            point = {1, 1}, open = {-kInf, 0, kInf};
  struct Case {
    const std::vector<double>* bounds;
    double x;
    int expected;
  } cases[] = {
      {&b012, 0, 0},      {&b012, 0.5, 0},      {&b012, 1, 1},      {&b012, 2, 1},
      {&b012, 2.5, -2},   {&b012, -0.1, -2},    {&b012, kNaN, -2},  {&zeroWidth, 0.99, 0},
      {&zeroWidth, 1, 1}, {&zeroWidth, 1.5, 2}, {&zeroWidth, 2, 2}, {&leading, 0, 0},
      {&leading, 0.5, 1}, {&point, 1, 0},       {&point, 1.5, -2},  {&open, -1e300, 0},
      {&open, 0, 1},      {&open, kInf, 1},     {&open, -kInf, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VRK_findInterval(c.bounds->data(), static_cast<int>(c.bounds->size()), c.x),
              c.expected)
        << "x = " << c.x;
  EXPECT_EQ(VRK_findInterval(b012.data(), 1, 0), -3);
  EXPECT_EQ(VRK_findInterval(b012.data(), 0, 0), -3);
}

// The tail's spread makes its density at the finite bound, P * sqrt(2/pi) /
// sigma, equal to the neighbouring interval's density P' / w.
TEST(TailParams, MatchTheNeighbouringDensity) {
  struct Case {
    std::vector<double> bounds;
    std::vector<double> probs;  // empty: 1/n each
    int i;
    double sigma, anchor;
    int direction;
  } cases[] = {
      {{-kInf, 0, 1, kInf}, {0.25, 0.5, 0.25}, 0, 1 * 0.25 * kHalfNormalMean / 0.5, 0, -1},
      {{-kInf, 0, 1, kInf}, {0.25, 0.5, 0.25}, 2, 1 * 0.25 * kHalfNormalMean / 0.5, 1, 1},
      {{-kInf, 0, kInf}, {0.5, 0.5}, 0, 1, 0, -1},
      {{-kInf, 0, kInf}, {0.5, 0.5}, 1, 1, 0, 1},
      {{-kInf, 0, kInf}, {0.2, 0.8}, 0, 0.4, 0, -1},
      {{-kInf, 0, kInf}, {0.2, 0.8}, 1, 1.6, 0, 1},
      {{-kInf, 0, 2, 3}, {}, 0, 2 * kHalfNormalMean, 0, -1},
      {{0, 1, kInf}, {0.6, 0.4}, 1, 1 * 0.4 * kHalfNormalMean / 0.6, 1, 1},
      {{-kInf, 5, 6}, {0.1, 0.9}, 0, 1 * 0.1 * kHalfNormalMean / 0.9, 5, -1},
  };
  for (const Case& c : cases) {
    int n = static_cast<int>(c.bounds.size()) - 1;
    double sigma = 0, anchor = 0;
    int direction = 0;
    VRK_tailParams(c.i, n, c.bounds.data(), c.probs.empty() ? nullptr : c.probs.data(), &sigma,
                   &anchor, &direction);
    EXPECT_NEAR(sigma, c.sigma, 1e-15) << "interval " << c.i << " of " << n;
    EXPECT_EQ(anchor, c.anchor);
    EXPECT_EQ(direction, c.direction);
  }
  // A single unbounded interval has no neighbour: no spread, and no read past
  // the two bounds.
  const double lone[] = {-kInf, 3};
  double sigma, anchor;
  int direction;
  VRK_tailParams(0, 1, lone, nullptr, &sigma, &anchor, &direction);
  EXPECT_TRUE(std::isnan(sigma));
  EXPECT_EQ(anchor, 3);
}

TEST(DiscretizedStats, BoundedIntervals) {
  const double bounds[] = {0, 1, 3}, probs[] = {0.5, 0.5};
  // Uniform pieces: E X = .5*.5 + .5*2, E X^2 = .5*(1/3) + .5*(1 + 3 + 9)/3.
  double mean = 1.25, ex2 = 0.5 / 3 + 0.5 * 13 / 3;
  EXPECT_DOUBLE_EQ(VRK_discretizedMean(2, bounds, probs), mean);
  EXPECT_DOUBLE_EQ(VRK_discretizedStdDev(2, bounds, probs), std::sqrt(ex2 - mean * mean));
  // Without probabilities every interval counts 1/n.
  EXPECT_DOUBLE_EQ(VRK_discretizedMean(2, bounds, nullptr), mean);
  EXPECT_DOUBLE_EQ(VRK_discretizedStdDev(2, bounds, nullptr), std::sqrt(ex2 - mean * mean));
  EXPECT_EQ(VRK_discretizedMean(0, bounds, probs), 0);
  EXPECT_EQ(VRK_discretizedStdDev(0, bounds, probs), 0);
}

TEST(DiscretizedStats, HalfNormalTails) {
  const double bounds[] = {-kInf, 0, 1, kInf}, probs[] = {0.25, 0.5, 0.25};
  double s = 0.25 * kHalfNormalMean / 0.5;
  // Upper tail 1 + s|N|, lower tail -s|N|, middle uniform on [0, 1].
  double mean = 0.25 * (1 + s * kHalfNormalMean) + 0.5 * 0.5 + 0.25 * (-s * kHalfNormalMean);
  double ex2 = 0.25 * (1 + 2 * s * kHalfNormalMean + s * s) + 0.5 / 3 + 0.25 * s * s;
  EXPECT_NEAR(mean, 0.5, 1e-15);
  EXPECT_NEAR(VRK_discretizedMean(3, bounds, probs), 0.5, 1e-15);
  EXPECT_NEAR(VRK_discretizedStdDev(3, bounds, probs), std::sqrt(ex2 - mean * mean), 1e-14);

  const double halves[] = {-kInf, 0, kInf}, even[] = {0.5, 0.5};
  // Two unit half-normals back to back are a standard normal.
  EXPECT_NEAR(VRK_discretizedMean(2, halves, even), 0, 1e-15);
  EXPECT_NEAR(VRK_discretizedStdDev(2, halves, even), 1, 1e-15);
}

TEST(DiscretizedStats, PointMassHasNoSpread) {
  for (double x = -50; x < 50; x += 0.37) {
    const double bounds[] = {x, x}, p[] = {1};
    double sd = VRK_discretizedStdDev(1, bounds, p);
    ASSERT_FALSE(std::isnan(sd)) << x;
    ASSERT_LE(sd, 1e-7 * std::fabs(x)) << x;
  }
}

TEST(DiscretizedStats, EmptyTailsContributeNothing) {
  // All mass in [1, 2]: the empty lower tail's spread is 0/0, which must not
  // turn the statistics into NaN.
  const double bounds[] = {-kInf, 0, 1, 2, kInf}, probs[] = {0, 0, 1, 0};
  EXPECT_DOUBLE_EQ(VRK_discretizedMean(4, bounds, probs), 1.5);
  EXPECT_NEAR(VRK_discretizedStdDev(4, bounds, probs), std::sqrt(1.0 / 12), 1e-12);
}

TEST(IntervalSampler, InitFillsBoundsAndTail) {
  const double bounds[] = {-kInf, 0, 1, kInf}, probs[] = {0.25, 0.5, 0.25};
  VRK_intervalSampler middle, upper;
  middle.Init(1, bounds, 4, probs);
  EXPECT_FALSE(middle.unbounded);
  EXPECT_EQ(middle.lo, 0);
  EXPECT_EQ(middle.hi, 1);
  VRK_doubleArray boundList;
  for (double b : bounds) boundList.Add(b);
  upper.Init(2, boundList, probs);
  EXPECT_TRUE(upper.unbounded);
  EXPECT_EQ(upper.anchor, 1);
  EXPECT_EQ(upper.direction, 1);
  EXPECT_NEAR(upper.sigma, 0.25 * kHalfNormalMean / 0.5, 1e-15);

  // The sampler draws exactly what the generator's own interval draw does.
  VRK_randGen g(3), twin(3);
  for (int i = 0; i < 3; i++) {
    VRK_intervalSampler s;
    s.Init(i, bounds, 4, probs);
    for (int j = 0; j < 10; j++) ASSERT_EQ(s.Sample(g), twin.SampleInterval(i, 3, bounds, probs));
  }
}

// Drawing an interval by its probability and then a value inside it must
// reproduce the mean and spread that the closed forms give.
TEST(IntervalSampler, MixtureReproducesTheDiscretizedMoments) {
  const double bounds[] = {-kInf, -1, 0, 2, kInf}, probs[] = {0.1, 0.3, 0.4, 0.2};
  VRK_intervalSampler samplers[4];
  for (int i = 0; i < 4; i++) samplers[i].Init(i, bounds, 5, probs);
  VRK_randGen g(17);
  std::vector<double> sample(400000);
  for (double& v : sample) v = samplers[VRK_findCumulativeIndex(probs, 4, g.Uniform01())].Sample(g);
  double sd = VRK_discretizedStdDev(4, bounds, probs);
  EXPECT_TRUE(MomentsMatch(sample, VRK_discretizedMean(4, bounds, probs), sd * sd));
}

}  // namespace

}  // namespace discretized_stats_test
