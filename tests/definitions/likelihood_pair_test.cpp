// Likelihoods as set and as scaled to sum 1, held together: the scaling
// rule, the two kept the same length through every edit, and the ones a
// propagation takes where scaling cut digits.
#include "definitions/likelihood_pair.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "foundation/int_array.h"

namespace likelihood_pair_test {

namespace {

// Every set whose sum is not 1 is scaled, however near 1 it sums; one that
// sums to 1 (but for the rounding of that sum) is kept to the last bit.
TEST(LikelihoodPair, ScalesEverySumButOne) {
  const struct {
    std::vector<double> given;
    std::vector<double> scaled;
  } cases[] = {
      {{1, 1e-6}, {1 / 1.000001, 1e-6 / 1.000001}},
      {{1, 1e-10, 0}, {1 / (1 + 1e-10), 1e-10 / (1 + 1e-10), 0}},
      {{0.5, 0.5 + 1e-7}, {0.5 / (1 + 1e-7), (0.5 + 1e-7) / (1 + 1e-7)}},
      {{0.999999, 0}, {1, 0}},
      {{0.2, 0.2}, {0.5, 0.5}},
      {{0.25, 0.75}, {0.25, 0.75}},
      // 0.1 + 0.2 + 0.7 is 1 but for one rounding: kept as set.
      {{0.1, 0.2, 0.7}, {0.1, 0.2, 0.7}},
  };
  for (const auto& c : cases) {
    VRK_likelihoodPair pair;
    pair.Set(c.given.data(), c.given.size());
    ASSERT_TRUE(pair.IsSet());
    EXPECT_EQ(pair.Given(), c.given);
    ASSERT_EQ(pair.Scaled().size(), c.scaled.size());
    for (size_t i = 0; i < c.scaled.size(); i++) EXPECT_DOUBLE_EQ(pair.Scaled()[i], c.scaled[i]) << c.given[0];
    // Scaled ones set again stay as they are.
    VRK_likelihoodPair again;
    again.Set(pair.Scaled().data(), pair.Scaled().size());
    EXPECT_EQ(again.Scaled(), pair.Scaled());
  }
}

// Outcome edits change both alike: a new outcome has likelihood 0, a
// removed one leaves the rest as set, scaled again; a reorder moves both; a
// copy holds both.
TEST(LikelihoodPair, EditsKeepBothTheSameLength) {
  const std::vector<double> given{0.2, 0.6, 0.2};
  VRK_likelihoodPair pair;
  pair.Set(given.data(), given.size());
  pair.InsertOutcome(1);
  EXPECT_EQ(pair.Given(), (std::vector<double>{0.2, 0, 0.6, 0.2}));
  EXPECT_EQ(pair.Scaled().size(), 4u);
  EXPECT_EQ(pair.Scaled()[1], 0.0);
  VRK_intArray permutation;
  for (int p : {3, 2, 1, 0}) permutation.Add(p);
  pair.Permute(permutation);
  EXPECT_EQ(pair.Given(), (std::vector<double>{0.2, 0.6, 0, 0.2}));
  EXPECT_EQ(pair.Scaled()[1], 0.6);
  // (0.2, 0.6, 0) once 0.2 goes: 0.2 / 0.8 and 0.6 / 0.8.
  ASSERT_TRUE(pair.RemoveOutcome(3));
  ASSERT_EQ(pair.Scaled().size(), 3u);
  EXPECT_DOUBLE_EQ(pair.Scaled()[0], 0.25);
  EXPECT_DOUBLE_EQ(pair.Scaled()[1], 0.75);
  EXPECT_EQ(pair.Given(), (std::vector<double>{0.2, 0.6, 0}));
  const VRK_likelihoodPair copy(pair);
  EXPECT_EQ(copy.Scaled(), pair.Scaled());
  EXPECT_EQ(copy.Given(), pair.Given());
  // Only the outcomes of likelihood 0 left: nothing is held.
  ASSERT_TRUE(pair.RemoveOutcome(0));
  EXPECT_FALSE(pair.RemoveOutcome(0));
  EXPECT_FALSE(pair.IsSet());
  EXPECT_TRUE(pair.Scaled().empty());
  EXPECT_TRUE(pair.Given().empty());
}

// A likelihood that scaling took to 0 is still positive once another
// outcome goes: (1, 1, 5e-324) scales to (0.5, 0.5, 0); without the first
// outcome the rest are (1, 5e-324), and the last outcome stays possible.
TEST(LikelihoodPair, RemovingAnOutcomeKeepsATinyLikelihoodPositive) {
  VRK_likelihoodPair pair;
  const std::vector<double> tiny{1, 1, 5e-324};
  pair.Set(tiny.data(), tiny.size());
  ASSERT_EQ(pair.Scaled()[2], 0.0);
  ASSERT_TRUE(pair.RemoveOutcome(0));
  EXPECT_EQ(pair.Given(), (std::vector<double>{1, 5e-324}));
  EXPECT_FALSE(pair.IsZeroAt(1));
  std::vector<double> propagated;
  double divisor = 0;
  pair.Propagated(propagated, divisor);
  ASSERT_EQ(propagated.size(), 2u);
  EXPECT_GT(propagated[1], 0.0);
  EXPECT_GT(propagated[0], 0.0);
}

// Put back as read: the scaled ones as they are, given ones of another
// length taken as the scaled ones.
TEST(LikelihoodPair, SetAsReadKeepsBothAsRead) {
  VRK_likelihoodPair pair;
  const std::vector<double> scaled{0.3, 0.7000000000000001}, given{3, 7};
  pair.SetAsRead(scaled, given);
  EXPECT_EQ(pair.Scaled(), scaled);
  EXPECT_EQ(pair.Given(), given);
  pair.SetAsRead(scaled, {1, 2, 3});
  EXPECT_EQ(pair.Given(), scaled);
  pair.Clear();
  EXPECT_FALSE(pair.IsSet());
}

// Scaling (1e-310, 1, 1) leaves 5e-311, a subnormal with a few bits: the
// propagation takes the likelihoods as set, with their sum to divide out.
// Where no entry lost digits it takes the scaled ones.
TEST(LikelihoodPair, PropagatesTheOnesAsSetWhereScalingCutDigits) {
  VRK_likelihoodPair pair;
  const std::vector<double> tiny{1e-310, 1, 1};
  pair.Set(tiny.data(), tiny.size());
  ASSERT_LT(pair.Scaled()[0], DBL_MIN);
  std::vector<double> out;
  double divisor = 0;
  pair.Propagated(out, divisor);
  EXPECT_EQ(out, tiny);
  EXPECT_EQ(divisor, 2.0);
  EXPECT_FALSE(pair.IsZeroAt(0));
  const std::vector<double> plain{0.5, 1, 0};
  pair.Set(plain.data(), plain.size());
  pair.Propagated(out, divisor);
  EXPECT_EQ(out, pair.Scaled());
  EXPECT_EQ(divisor, 1.0);
  EXPECT_TRUE(pair.IsZeroAt(2));
  EXPECT_FALSE(pair.IsZeroAt(3));
}

}  // namespace

}  // namespace likelihood_pair_test
