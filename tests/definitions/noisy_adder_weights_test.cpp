// The weights of a noisy-adder node: the setters take a finite number above
// 0 and nothing else, and the weighted average of the table holds for
// every such weight, from the smallest subnormal, whose products lose their
// digits, up to the largest double, where their sum would overflow.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "definitions/noisy_adder.h"
#include "definitions/node_val.h"
#include "foundation/double_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/seed_count.h"
#include "support/xvrk_io.h"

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

// The table of TwoCauses for the weights, by enumeration in long double,
// whose range holds every product and sum of these doubles: per column, the
// leak's and the active parents' weights times their rows, over the sum of
// those weights, rounded once.
std::vector<double> AverageInLongDouble(double wa, double wb, double wLeak) {
  const long double a0[2] = {0.9, 0.1}, b0[2] = {0.5, 0.5}, leak[2] = {0.2, 0.8};
  std::vector<double> table;
  for (int xa = 0; xa < 2; xa++)
    for (int xb = 0; xb < 2; xb++) {
      long double w = wLeak, s[2] = {wLeak * leak[0], wLeak * leak[1]};
      for (int j = 0; j < 2; j++) {
        if (xa == 0) s[j] += static_cast<long double>(wa) * a0[j];
        if (xb == 0) s[j] += static_cast<long double>(wb) * b0[j];
      }
      if (xa == 0) w += wa;
      if (xb == 0) w += wb;
      for (int j = 0; j < 2; j++) table.push_back(static_cast<double>(s[j] / w));
    }
  return table;
}

// Every weight from the smallest subnormal to the largest double, alone (the
// three equal) and mixed (every triple): no column is NaN or infinite, and
// each lies within a few units in the last place of the enumeration, plus
// the 2^-1075 each weight loses where scaling by the largest makes it
// subnormal (a weight below 2^-1022 times the largest). Scaling through a
// factor 2^-exponent of the largest weight made every column with a
// subnormal largest weight NaN.
TEST(NoisyAdderWeights, WeightsAcrossTheWholeRangeAverageAsEnumerationDoes) {
  const double denormMin = std::numeric_limits<double>::denorm_min();
  const double weights[] = {denormMin, 1e-320, 1e-310, DBL_MIN, 1e-300, 0.7, 1, 3, 1e300, 1e308, DBL_MAX};
  int cases = 0;
  for (double wa : weights)
    for (double wb : weights)
      for (double wLeak : weights) {
        TwoCauses t;
        t.SetWeights(wa, wb, wLeak);
        const std::vector<double> table = ExpandedOf(t.net, t.x);
        const std::vector<double> expected = AverageInLongDouble(wa, wb, wLeak);
        ASSERT_EQ(table.size(), expected.size());
        for (size_t i = 0; i < table.size(); i++)
          EXPECT_NEAR(table[i], expected[i], 8 * DBL_EPSILON * expected[i] + 3 * denormMin)
              << "weights " << wa << ", " << wb << ", " << wLeak << ", item " << i;
        cases++;
      }
  EXPECT_EQ(cases, 11 * 11 * 11);
}

// Random noisy adders of one to three parents (two or three outcomes each,
// the node two or three), random rows, and weights drawn over the whole
// range of the doubles, their exponents uniform from -1074 to 1023, a
// quarter of them an extreme (the smallest subnormal, the smallest normal
// double, 1, the largest double): every column against enumeration in long
// double, within a few units in the last place plus the subnormal units the
// scaled weights may lose.
TEST(NoisyAdderWeights, RandomAddersOverTheWholeRangeAverageAsEnumerationDoes) {
  const double denormMin = std::numeric_limits<double>::denorm_min();
  const double extremes[] = {denormMin, DBL_MIN, 1, DBL_MAX};
  for (int seed : tarsk_test::Seeds(300)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto weight = [&]() {
      if (below(4) == 0) return extremes[below(4)];
      const double w = std::ldexp(1 + unit(rng), -1074 + below(1023 + 1074 + 1));
      return w > 0 ? w : denormMin;
    };
    auto randomRow = [&](int m) {
      std::vector<double> row(static_cast<size_t>(m));
      double sum = 0;
      for (double& x : row) sum += x = 0.05 + unit(rng);
      for (double& x : row) x /= sum;
      return row;
    };
    VRK_network net;
    const int parents = 1 + below(3), m = 2 + below(2);
    std::vector<int> sizes;
    std::vector<int> handles;
    for (int p = 0; p < parents; p++) {
      sizes.push_back(2 + below(2));
      handles.push_back(tarsk_test::AddCpt(net, ("p" + std::to_string(p)).c_str(), sizes.back()));
    }
    const int x = tarsk_test::AddNode(net, VRK_nodeDef::kNoisyAdder, "x", m);
    for (int h : handles) ASSERT_EQ(net.AddArc(h, x), 0);
    // A parent's last outcome is its distinguished one, whose row is fixed
    // on the node's last outcome.
    std::vector<std::vector<double>> rows;
    std::vector<double> parameters;
    for (int p = 0; p < parents; p++)
      for (int k = 0; k < sizes[static_cast<size_t>(p)]; k++) {
        std::vector<double> row(static_cast<size_t>(m), 0.0);
        if (k + 1 < sizes[static_cast<size_t>(p)])
          row = randomRow(m);
        else
          row.back() = 1;
        rows.push_back(row);
        parameters.insert(parameters.end(), row.begin(), row.end());
      }
    const std::vector<double> leak = randomRow(m);
    parameters.insert(parameters.end(), leak.begin(), leak.end());
    ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(parameters), 0) << "seed " << seed;
    std::vector<double> weights;
    for (int i = 0; i <= parents; i++) {
      weights.push_back(weight());
      ASSERT_EQ(Adder(net, x)->SetParentWeight(i, weights.back()), 0);
    }
    const std::vector<double> table = ExpandedOf(net, x);
    // Parent configurations in table order, the last parent fastest.
    std::vector<int> at(static_cast<size_t>(parents), 0);
    size_t item = 0;
    for (;;) {
      long double w = weights.back(), s[3] = {0, 0, 0};
      for (int j = 0; j < m; j++) s[j] = static_cast<long double>(weights.back()) * leak[static_cast<size_t>(j)];
      size_t offset = 0;
      for (int p = 0; p < parents; p++) {
        const int k = at[static_cast<size_t>(p)];
        if (k + 1 < sizes[static_cast<size_t>(p)]) {
          w += weights[static_cast<size_t>(p)];
          for (int j = 0; j < m; j++)
            s[j] += static_cast<long double>(weights[static_cast<size_t>(p)]) * rows[offset + static_cast<size_t>(k)][j];
        }
        offset += static_cast<size_t>(sizes[static_cast<size_t>(p)]);
      }
      for (int j = 0; j < m; j++, item++) {
        ASSERT_LT(item, table.size());
        const double expected = static_cast<double>(s[j] / w);
        EXPECT_NEAR(table[item], expected, 8 * DBL_EPSILON * expected + (parents + 2) * denormMin)
            << "seed " << seed << ", item " << item;
      }
      int p = parents - 1;
      while (p >= 0 && ++at[static_cast<size_t>(p)] == sizes[static_cast<size_t>(p)]) at[static_cast<size_t>(p--)] = 0;
      if (p < 0) break;
    }
    EXPECT_EQ(item, table.size());
  }
}

// Scaling by a power of two changes no bit of a table whose weights stay
// normal doubles: the same weights times 2^k give the same table, also
// where the largest of them lies next to either end of the normal range.
TEST(NoisyAdderWeights, ScaledWeightsGiveTheSameTableBitForBit) {
  TwoCauses base;
  base.SetWeights(1, 3, 0.7);
  const std::vector<double> table = ExpandedOf(base.net, base.x);
  for (int k : {-1021, -1000, -20, 20, 1000, 1022}) {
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

// A parent P (0.5, 0.5) and its noisy adder A with the parameters 0.5 0.5
// 0 1 0.5 0.5 (P's distinguished state 1, A's distinguished state 1), read
// from native XML with the weights given. Every column of A is (0.5, 0.5):
// with P = State0 the average of two rows (0.5, 0.5), with P = State1 the
// leak. So A is (0.5, 0.5) whatever P is, and P stays (0.5, 0.5) whatever A
// is, for every weight a file may give, from the smallest subnormal up.
TEST(NoisyAdderWeights, SubnormalWeightsReadFromAFileAnswerTheUpdate) {
  auto document = [](const std::string& weights) {
    return tarsk_test::NodesDocument(
        "<cpt id=\"P\"><state id=\"State0\"/><state id=\"State1\"/><probabilities>0.5 0.5</probabilities></cpt>\n"
        "<noisyadder id=\"A\"><state id=\"State0\"/><state id=\"State1\"/><parents>P</parents>"
        "<dstates>1 1</dstates><weights>" +
        weights + "</weights><parameters>0.5 0.5 0 1 0.5 0.5</parameters></noisyadder>\n");
  };
  for (const char* weights :
       {"1 1e-320", "1e-320 1e-320", "1e-310 1e-310", "5e-324 5e-324", "5e-324 1e308", "1.7976931348623157e308 5e-324"}) {
    SCOPED_TRACE(weights);
    VRK_network net;
    ASSERT_EQ(tarsk_test::ReadXvrk(net, document(weights)), 0);
    const int p = net.FindNode("P"), a = net.FindNode("A");
    EXPECT_EQ(ExpandedOf(net, a), (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
    for (int observed : {-1, 0, 1}) {
      ASSERT_EQ(net.ClearAllEvidence(), 0);
      if (observed >= 0) { ASSERT_EQ(net.GetNode(p)->GetValue()->SetEvidence(observed), 0); }
      ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
      EXPECT_TRUE(net.GetNode(a)->GetValue()->IsValid());
      EXPECT_EQ(tarsk_test::ValueOf(net, a), (std::vector<double>{0.5, 0.5})) << "P = " << observed;
    }
    for (int observed : {0, 1}) {
      ASSERT_EQ(net.ClearAllEvidence(), 0);
      ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(observed), 0);
      ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(tarsk_test::ValueOf(net, p), (std::vector<double>{0.5, 0.5})) << "A = " << observed;
    }
  }
}

}  // namespace noisy_adder_weights_test
