#include <gtest/gtest.h>

#include <vector>

#include "foundation/matrix.h"
#include "support/matrix_fixtures.h"

namespace matrix_noisy_test {

namespace {

void ExpectItems(const VRK_matrix& m, const std::vector<double>& expected,
                 double tolerance = 1e-15) {
  ASSERT_EQ(m.GetSize(), static_cast<int>(expected.size()));
  for (int i = 0; i < m.GetSize(); i++) EXPECT_NEAR(m[i], expected[i], tolerance) << "item " << i;
}

TEST(MatrixNoisy, CumulativeFromEndAndBack) {
  // Rows (0.5, 0.3, 0.2) and (0.1, 0.2, 0.7): sums from the end.
  VRK_matrix m = MakeMatrix({2, 3}, {0.5, 0.3, 0.2, 0.1, 0.2, 0.7});
  m.MakeCumulativeFromEnd();
  ExpectItems(m, {1.0, 0.5, 0.2, 1.0, 0.9, 0.7});
  m.UndoCumulativeFromEnd();
  ExpectItems(m, {0.5, 0.3, 0.2, 0.1, 0.2, 0.7});
}

TEST(MatrixNoisy, NegativeSumsAndDifferencesAreClampedAtZero) {
  // (-0.5, 0.2, 0.1): 0.1, 0.3, then -0.5 + 0.3 < 0 becomes 0.
  VRK_matrix m = MakeMatrix({1, 3}, {-0.5, 0.2, 0.1});
  m.MakeCumulativeFromEnd();
  ExpectItems(m, {0.0, 0.3, 0.1});
  // Sums that grow towards the end give negative differences: 0.
  VRK_matrix d = MakeMatrix({1, 3}, {0.2, 0.5, 0.1});
  d.UndoCumulativeFromEnd();
  ExpectItems(d, {0.0, 0.4, 0.1});
}

// Two parents A and B with two outcomes each, two own outcomes; rows
// A0 (0.8, 0.2), A1 fixed, B0 (0.6, 0.4), B1 fixed, leak (0.1, 0.9). By
// hand: P(outcome 1) is the product of the causes' chances of giving
// outcome 1: (A0, B0) 0.2 * 0.4 * 0.9 = 0.072, (A0, B1) 0.18, (A1, B0) 0.36,
// (A1, B1) 0.9.
TEST(MatrixNoisy, CombineTwoParents) {
  VRK_matrix p = MakeMatrix({5, 2}, {0.8, 0.2, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9});
  p.MakeCumulativeFromEnd();
  std::vector<VRK_intArray> orders = {Ints({0, 1}), Ints({0, 1})};
  VRK_matrix out;
  ASSERT_EQ(p.CombineNoisyMax(orders, Ints({0, 2}), out), 0);
  EXPECT_EQ(SizesOf(out), std::vector<int>({2, 2, 2}));
  ExpectItems(out, {0.928, 0.072, 0.82, 0.18, 0.64, 0.36, 0.1, 0.9}, 1e-15);
}

// One parent with two outcomes and three own outcomes: X0 (0.5, 0.3, 0.2),
// leak (0.1, 0.2, 0.7). The node is at outcome 0 unless neither cause gives
// 0: 1 - 0.5 * 0.9 = 0.55; at outcome 2 only when both give 2: 0.2 * 0.7 =
// 0.14; outcome 1 takes the rest, 0.31. X1 (fixed) leaves the leak row.
TEST(MatrixNoisy, CombineThreeOutcomes) {
  VRK_matrix p = MakeMatrix({3, 3}, {0.5, 0.3, 0.2, 0, 0, 1, 0.1, 0.2, 0.7});
  p.MakeCumulativeFromEnd();
  VRK_matrix out;
  ASSERT_EQ(p.CombineNoisyMax({Ints({0, 1})}, Ints({0}), out), 0);
  ExpectItems(out, {0.55, 0.31, 0.14, 0.1, 0.2, 0.7});
}

TEST(MatrixNoisy, StrengthOrderPutsTheTableBackInOutcomeOrder) {
  // Order (1, 0): the block's first row belongs to outcome 1; outcome 0 is
  // the distinguished state.
  VRK_matrix p = MakeMatrix({3, 2}, {0.8, 0.2, 0, 1, 0.1, 0.9});
  p.MakeCumulativeFromEnd();
  VRK_matrix out;
  ASSERT_EQ(p.CombineNoisyMax({Ints({1, 0})}, Ints({0}), out), 0);
  ExpectItems(out, {0.1, 0.9, 0.82, 0.18});
}

TEST(MatrixNoisy, WithoutParentsTheTableIsTheLeakRow) {
  VRK_matrix p = MakeMatrix({1, 3}, {0.2, 0.3, 0.5});
  p.MakeCumulativeFromEnd();
  VRK_matrix out;
  ASSERT_EQ(p.CombineNoisyMax({}, Ints({}), out), 0);
  EXPECT_EQ(SizesOf(out), std::vector<int>({3}));
  ExpectItems(out, {0.2, 0.3, 0.5});
}

TEST(MatrixNoisy, BlocksThatDoNotFitAreRefused) {
  VRK_matrix p = MakeMatrix({3, 2}, {1, 0, 0, 1, 0.5, 0.5});
  VRK_matrix out = MakeMatrix({1, 2}, {7, 8});
  struct Case {
    std::vector<VRK_intArray> orders;
    VRK_intArray offsets;
  } cases[] = {
      {{Ints({0, 1, 2})}, Ints({0})},  // reaches into the leak row
      {{Ints({0, 1})}, Ints({1})},     // likewise, from offset 1
      {{Ints({0, 0})}, Ints({0})},     // not a permutation
      {{Ints({0, 1})}, Ints({})},      // no offset for the parent
      {{Ints({})}, Ints({0})},         // an empty block
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.CombineNoisyMax(c.orders, c.offsets, out), -2);
    ExpectItems(out, {7, 8});
  }
  VRK_matrix flat = MakeMatrix({2}, {0.5, 0.5});
  EXPECT_EQ(flat.CombineNoisyMax({}, Ints({}), out), -2);
}

}  // namespace

}  // namespace matrix_noisy_test
