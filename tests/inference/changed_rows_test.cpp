// The test by which the learning samplers decide that the evidence changed a
// row: cases worked out by hand from m KL(c || p) against ln C(m, k) +
// ln(100 rows), with C(m, k) the multinomial Shtarkov sum; the bound of
// ln C(m, k) against sums computed here term by term.
#include "inference/changed_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace changed_rows_test {

namespace {

struct Row {
  const char* what;
  std::vector<double> sums, squares, own;
  double rows;
  bool changed;
};

// Samples of weight 1 unless the case says otherwise; one row tested, so
// the margin is ln 100 = 4.605.
TEST(ChangedRows, WorkedCases) {
  const Row cases[] = {
      // 100 samples split 60 / 40 on (0.5, 0.5): m KL = 100 (0.6 ln 1.2 +
      // 0.4 ln 0.8) = 2.01 against ln C(100, 2) + ln 100 = 2.58 + 4.61.
      {"a fair split", {60, 40}, {60, 40}, {0.5, 0.5}, 1, false},
      // All 100 on one outcome: 100 ln 2 = 69.3.
      {"every sample on one side", {100, 0}, {100, 0}, {0.5, 0.5}, 1, true},
      // Two samples on an outcome of 0.1: 2 ln 10 = 4.61 against
      // ln C(2, 2) + ln 100 = ln 2.5 + 4.61 = 5.52; three: 6.91 against
      // ln C(3, 2) + ln 100 = ln (26 / 9) + 4.61 = 5.67.
      {"two samples of a rare outcome", {0, 2}, {0, 2}, {0.9, 0.1}, 1, false},
      {"three samples of a rare outcome", {0, 3}, {0, 3}, {0.9, 0.1}, 1, true},
      // The three again, but among a million rows: the margin ln 1e8 = 18.4.
      {"three among a million rows", {0, 3}, {0, 3}, {0.9, 0.1}, 1e6, false},
      // Three samples on the rare outcome beside one of weight 30 on the
      // other: m = 33^2 / 903 = 1.21, c = (30, 3) / 33, m KL = 1.21 (0.909
      // ln 1.0101 + 0.0909 ln 0.909) = 0.0009.
      {"outweighed", {30, 3}, {900, 3}, {0.9, 0.1}, 1, false},
      // A row that allows one outcome has nothing to learn.
      {"one outcome allowed", {0, 50, 0}, {0, 50, 0}, {0, 1, 0}, 1, false},
      // Samples of an outcome the own row forbids: not the own row.
      {"a forbidden outcome", {5, 1}, {5, 1}, {1, 0}, 1, true},
      {"no samples", {0, 0}, {0, 0}, {0.5, 0.5}, 1, false},
  };
  for (const Row& c : cases) {
    int n = static_cast<int>(c.own.size());
    EXPECT_EQ(VRK_evidenceChangedRow(c.sums.data(), c.squares.data(), c.own.data(), n,
                                     VRK_rowTestMargin(c.rows)),
              c.changed)
        << c.what;
  }
}

// The sums may stand on any common scale: 2^-500 for the weights and
// 2^-1000 for their squares change no answer.
TEST(ChangedRows, ScaleOfTheWeights) {
  const double scale = std::ldexp(1.0, -500);
  std::vector<double> own = {0.9, 0.1};
  for (double rare : {2.0, 3.0}) {
    std::vector<double> sums = {0, rare * scale}, squares = {0, rare * scale * scale};
    std::vector<double> plain = {0, rare};
    EXPECT_EQ(VRK_evidenceChangedRow(sums.data(), squares.data(), own.data(), 2,
                                     VRK_rowTestMargin(1)),
              VRK_evidenceChangedRow(plain.data(), plain.data(), own.data(), 2,
                                     VRK_rowTestMargin(1)))
        << rare;
  }
}

// C(m, 2) = sum over h of C(m, h) (h / m)^h ((m - h) / m)^(m - h), and
// C(m, k + 2) = C(m, k + 1) + m / k C(m, k) (Kontkanen and Myllymaki): the
// bound never falls below the sum and stays within 5% of its logarithm
// once m reaches k.
TEST(ChangedRows, BoundOfTheShtarkovSum) {
  for (int m : {1, 2, 3, 5, 10, 30, 100, 1000}) {
    double pair = 0;
    for (int h = 0; h <= m; h++) {
      double t = std::lgamma(m + 1.0) - std::lgamma(h + 1.0) - std::lgamma(m - h + 1.0);
      if (h > 0) t += h * std::log(static_cast<double>(h) / m);
      if (h < m) t += (m - h) * std::log(static_cast<double>(m - h) / m);
      pair += std::exp(t);
    }
    double before = 1, sum = pair;  // C(m, 1), C(m, 2)
    for (int k = 2; k <= 100; k++) {
      double bound = VRK_logFitsBound(m, k);
      EXPECT_GE(bound, std::log(sum) - 1e-9) << m << " samples " << k << " outcomes";
      if (m >= k) {
        EXPECT_LE(bound, 1.05 * std::log(sum)) << m << " samples " << k << " outcomes";
      }
      double next = sum + m / static_cast<double>(k - 1) * before;
      before = sum;
      sum = next;
    }
  }
  EXPECT_EQ(VRK_logFitsBound(10, 1), 0.0);
}

TEST(ChangedRows, MarginGrowsWithTheLogarithmOfTheRows) {
  EXPECT_DOUBLE_EQ(VRK_rowTestMargin(1), std::log(100.0));
  EXPECT_DOUBLE_EQ(VRK_rowTestMargin(80000), std::log(8e6));
  EXPECT_DOUBLE_EQ(VRK_rowTestMargin(0), std::log(100.0));
}

}  // namespace

}  // namespace changed_rows_test
