// Weights kept as a mantissa and a power of two, the scale their sums share,
// and what a learning stage measures of its samples: cases worked out by
// hand, and the same cases moved far outside the range of a double.
#include "inference/learning_stage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "inference/scaled_weight.h"

namespace learning_stage_test {

namespace {

VRK_scaledWeight Scaled(double value, int shift = 0) {
  VRK_scaledWeight w;
  w.Multiply(value);
  w.exponent += shift;
  return w;
}

// 40,000 factors of 0.1 give 10^-40000: far below a double, exact in its
// power of two and within rounding in its mantissa.
TEST(ScaledWeight, ProductOfManyFactors) {
  VRK_scaledWeight w;
  double plain = 1;
  for (int i = 0; i < 40000; i++) {
    w.Multiply(0.1);
    plain *= 0.1;
  }
  EXPECT_EQ(plain, 0.0);
  EXPECT_FALSE(w.IsZero());
  EXPECT_NEAR(std::log2(w.mantissa) + w.exponent, -40000 * std::log2(10.0), 1e-7 * 40000);
  w.Multiply(0.0);
  EXPECT_TRUE(w.IsZero());
}

// Between two renormalizations the mantissa is the plain product, bit for
// bit.
TEST(ScaledWeight, OrdinaryProductsUnchanged) {
  VRK_scaledWeight w;
  double plain = 1;
  for (double f : {0.3, 0.7, 1.9, 0.05, 0.999}) {
    w.Multiply(f);
    plain *= f;
  }
  EXPECT_EQ(w.mantissa, plain);
  EXPECT_EQ(w.exponent, 0);
}

TEST(WeightScale, StartsAtOneAndRisesForLargeWeights) {
  VRK_weightScale scale;
  double rescale = 0;
  // An ordinary first weight keeps the scale 1: sums hold the weights.
  EXPECT_EQ(scale.Place(Scaled(0.25), rescale), 0.25);
  EXPECT_EQ(rescale, 1.0);
  // A weight 2^500 times larger (0.75 x 2^500: mantissa 0.75, exponent 500)
  // raises the scale to 2^500: the sums so far shrink by 2^-500, and the
  // weight is placed as 0.75.
  EXPECT_EQ(scale.Place(Scaled(0.75, 500), rescale), 0.75);
  EXPECT_EQ(rescale, std::ldexp(1.0, -500));
  // Later weights are placed on it.
  EXPECT_EQ(scale.Place(Scaled(0.5, 499), rescale), 0.25);
  EXPECT_EQ(rescale, 1.0);
  EXPECT_EQ(scale.Place(Scaled(0.0), rescale), 0.0);
}

TEST(WeightScale, FirstWeightOutsideTheRangeSetsTheScale) {
  VRK_weightScale scale;
  double rescale = 0;
  EXPECT_EQ(scale.Place(Scaled(0.5, -3000), rescale), 0.5);
  EXPECT_EQ(scale.Place(Scaled(0.5, -3001), rescale), 0.25);
  EXPECT_EQ(rescale, 1.0);
}

// A stage's measures: the effective number of samples (sum w)^2 / sum w^2,
// and whether its tables beat the own rows, sum r x sum w L >= N sum w^2
// (r: the sample's product of own row over table, L: its evidence factor,
// w = r L).
struct Sample {
  double r, l;
};

VRK_learningStage StageOf(std::initializer_list<Sample> samples, int shift) {
  VRK_learningStage stage;
  for (Sample s : samples) stage.Add(Scaled(s.r, shift), Scaled(s.l, shift));
  return stage;
}

TEST(LearningStage, WorkedCases) {
  for (int shift : {0, 2000, -2000}) {
    // Large r where L is large: sum r = 2.5, sum w L = 2 x 0.25 + 0.5 x
    // 0.25 = 0.625, N sum w^2 = 2 (1 + 0.0625) = 2.125 (weights shifted
    // alike scale every product alike on both sides).
    VRK_learningStage worse = StageOf({{2, 0.5}, {0.5, 0.5}}, shift);
    EXPECT_FALSE(worse.TablesBeatOwnRows()) << shift;
    // Small r where L is large: sum r = 2, sum w L = 0.5 + 0.015 = 0.515,
    // N sum w^2 = 2 x 0.2725 = 0.545: 1.03 >= 0.545.
    VRK_learningStage better = StageOf({{0.5, 1}, {1.5, 0.1}}, shift);
    EXPECT_TRUE(better.TablesBeatOwnRows()) << shift;
    // (0.5 + 0.15)^2 / (0.25 + 0.0225) = 1.5505 (the shift cancels).
    EXPECT_NEAR(better.EffectiveSamples(), 0.4225 / 0.2725, 1e-12) << shift;
    EXPECT_EQ(better.Samples(), 2);
  }
  // Drawn from the own rows (r = 1): a tie, which the tables win.
  EXPECT_TRUE(StageOf({{1, 0.3}, {1, 0.9}, {1, 0.01}}, 0).TablesBeatOwnRows());
  // A sample that weighs 0 counts in N and with its ratio: sum r = 2.5 +
  // 4 = 6.5 turns the first case round: 6.5 x 0.625 = 4.06 >= 3 x 1.0625.
  VRK_learningStage stage = StageOf({{2, 0.5}, {0.5, 0.5}}, 0);
  stage.Add(Scaled(4), Scaled(0));
  EXPECT_TRUE(stage.TablesBeatOwnRows());
  EXPECT_EQ(stage.Samples(), 3);
  // Without a useful sample nothing speaks against the tables.
  VRK_learningStage empty;
  empty.Add(Scaled(1), Scaled(0));
  EXPECT_TRUE(empty.TablesBeatOwnRows());
  EXPECT_EQ(empty.EffectiveSamples(), 0.0);
}

}  // namespace

}  // namespace learning_stage_test
