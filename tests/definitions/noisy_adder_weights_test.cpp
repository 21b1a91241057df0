// The weights of a noisy-adder node: the setters take a finite number above
// 0 and nothing else, and the weighted average of the table holds for
// weights up to the largest double, where their sum would overflow.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "definitions/noisy_adder.h"
#include "definitions/node_val.h"
#include "foundation/double_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"

namespace noisy_adder_weights_test {

namespace {

using tarsk_test::ExpandedOf;
using tarsk_test::ExpectNear;

VRK_noisyAdder* Adder(VRK_network& net, int h) {
  return static_cast<VRK_noisyAdder*>(net.GetNode(h)->GetDefinition());
}

// a and b uniform with two outcomes each (distinguished: outcome 1); x with
// two outcomes (distinguished 1); rows a0 (0.9, 0.1), a1 fixed, b0 (0.5,
// 0.5), b1 fixed, leak (0.2, 0.8).
struct TwoCauses : tarsk_test::TwoCauses {
  TwoCauses() : tarsk_test::TwoCauses(274, {0.9, 0.1, 0, 1, 0.5, 0.5, 0, 1, 0.2, 0.8}) {}
  void SetWeights(double a, double b, double leak) {
    ASSERT_EQ(Adder(net, x)->SetParentWeight(0, a), 0);
    ASSERT_EQ(Adder(net, x)->SetParentWeight(1, b), 0);
    ASSERT_EQ(Adder(net, x)->SetParentWeight(2, leak), 0);
  }
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(NoisyAdderWeights, OnlyFiniteWeightsAboveZeroAreTaken) {
  TwoCauses t;
  VRK_noisyAdder* def = Adder(t.net, t.x);
  ASSERT_EQ(def->SetParentWeight(1, 3.0), 0);
  const std::vector<double> table = ExpandedOf(t.net, t.x);
  for (double bad : {0.0, -0.0, -0.5, kNaN, kInf, -kInf, -DBL_MAX}) {
    for (int index = 0; index < 3; index++) {
      SCOPED_TRACE(testing::Message() << bad << " at " << index);
      EXPECT_EQ(def->SetParentWeight(index, bad), -2);
      EXPECT_EQ(ToVector(def->GetWeights()), (std::vector<double>{1.0, 3.0, 1.0}));
    }
  }
  EXPECT_EQ(ExpandedOf(t.net, t.x), table);
  // The extremes of the finite numbers above 0 are weights.
  for (double good : {DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min()}) {
    EXPECT_EQ(def->SetParentWeight(2, good), 0) << good;
    EXPECT_EQ(def->GetWeights()[2], good);
  }
}

// Each column is the weighted average of the leak and the rows of the
// active parents (those not in their distinguished outcome), by hand:
// (a0, b0) (0.9 + 0.5) / 2 = 0.7 when the parents' weights are equal and the
// leak's is negligible beside them; (a0, b1) a0's row; (a1, b0) b0's row;
// (a1, b1) the leak.
TEST(NoisyAdderWeights, WeightsNearTheLargestDoubleAverageWithoutOverflow) {
  const std::vector<double> byHand = {0.7, 0.3, 0.9, 0.1, 0.5, 0.5, 0.2, 0.8};
  const struct {
    double a, b, leak;
  } cases[] = {{1e308, 1e308, 1}, {DBL_MAX, DBL_MAX, DBL_MAX / 1e300}, {1, 1, 1e-308}, {1e300, 1e300, 1e-10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.leak);
    TwoCauses t;
    t.SetWeights(c.a, c.b, c.leak);
    ExpectNear(ExpandedOf(t.net, t.x), byHand, 1e-15);
  }
  // Weights 1e308 each for the parents and 2e308 for the leak would
  // overflow their sum: in halves, (a0, b0) is 0.25 * (0.9 + 0.5) + 0.5 *
  // 0.2 = 0.45, and (a0, b1) (0.5 * 0.9 + 0.2) / 1.5, (a1, b0) (0.5 * 0.5 +
  // 0.2) / 1.5.
  TwoCauses t;
  t.SetWeights(0.5e308, 0.5e308, 1e308);
  ExpectNear(ExpandedOf(t.net, t.x), {0.45, 0.55, 0.65 / 1.5, 0.85 / 1.5, 0.45 / 1.5, 1.05 / 1.5, 0.2, 0.8},
             1e-15);
}

// Scaling by a power of two changes no bit of a table whose weights do not
// overflow: the same weights times 2^k give the same table.
TEST(NoisyAdderWeights, ScaledWeightsGiveTheSameTableBitForBit) {
  TwoCauses base;
  base.SetWeights(1, 3, 0.7);
  const std::vector<double> table = ExpandedOf(base.net, base.x);
  for (int k : {-1000, -20, 20, 1000}) {
    TwoCauses t;
    t.SetWeights(std::ldexp(1.0, k), std::ldexp(3.0, k), std::ldexp(0.7, k));
    EXPECT_EQ(ExpandedOf(t.net, t.x), table) << k;
  }
}

// The update of a network with such weights: P(x0) over the uniform causes
// is 0.25 * (0.7 + 0.9 + 0.5 + 0.2) = 0.575; given a0 and b0 it is 0.7.
TEST(NoisyAdderWeights, AnUpdateWithTheLargestWeights) {
  TwoCauses t;
  t.SetWeights(1e308, 1e308, 1);
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  ExpectNear(tarsk_test::ValueOf(t.net, t.x), {0.575, 0.425}, 1e-12);
  ASSERT_EQ(t.net.GetNode(t.a)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(t.net.GetNode(t.b)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  ExpectNear(tarsk_test::ValueOf(t.net, t.x), {0.7, 0.3}, 1e-12);
}

}  // namespace noisy_adder_weights_test
