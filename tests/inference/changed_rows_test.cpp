// The test by which the learning samplers decide that the evidence changed a
// row: cases worked out by hand from m KL(c || p) against
// min(m ln k, ln C(m + k - 1, k - 1)) + ln(100 rows).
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
      // 0.4 ln 0.8) = 2.01 against ln 101 + ln 100 = 9.22.
      {"a fair split", {60, 40}, {60, 40}, {0.5, 0.5}, 1, false},
      // All 100 on one outcome: 100 ln 2 = 69.3.
      {"every sample on one side", {100, 0}, {100, 0}, {0.5, 0.5}, 1, true},
      // Two samples on an outcome of 0.1: 2 ln 10 = 4.61 against ln 3 +
      // ln 100 = 5.70; three: 6.91 against ln 4 + ln 100 = 5.99.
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

TEST(ChangedRows, MarginGrowsWithTheLogarithmOfTheRows) {
  EXPECT_DOUBLE_EQ(VRK_rowTestMargin(1), std::log(100.0));
  EXPECT_DOUBLE_EQ(VRK_rowTestMargin(80000), std::log(8e6));
  EXPECT_DOUBLE_EQ(VRK_rowTestMargin(0), std::log(100.0));
}

}  // namespace

}  // namespace changed_rows_test
