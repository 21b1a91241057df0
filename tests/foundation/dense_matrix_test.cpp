#include "foundation/dense_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dense_matrix_test {

namespace {

using Rows = std::vector<std::vector<double>>;

VRK_denseMatrix Make(const Rows& rows) {
  VRK_denseMatrix m(static_cast<uint32_t>(rows.size()),
                    rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size()));
  for (size_t i = 0; i < rows.size(); i++)
    for (size_t j = 0; j < rows[i].size(); j++) m[i][j] = rows[i][j];
  return m;
}

void ExpectItems(const VRK_denseMatrix& m, const Rows& expected, double tolerance = 1e-12) {
  ASSERT_EQ(m.GetRows(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    ASSERT_EQ(m.GetColumns(), expected[i].size());
    for (size_t j = 0; j < expected[i].size(); j++)
      EXPECT_NEAR(m[i][j], expected[i][j], tolerance) << "(" << i << ", " << j << ")";
  }
}

// Inverses from the adjugate formula, computed in exact fractions.
TEST(DenseMatrix, InverseAndDeterminantOfSmallSystems) {
  struct Case {
    const char* name;
    Rows a, inverse;
    double det;
  } cases[] = {
      {"2x2", {{4, 7}, {2, 6}}, {{0.6, -0.7}, {-0.2, 0.4}}, 10},
      {"3x3 unit determinant",
       {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}},
       {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}},
       1},
      {"3x3",
       {{2, -3, 1}, {2, 0, -1}, {1, 4, 5}},
       {{4. / 49, 19. / 49, 3. / 49}, {-11. / 49, 9. / 49, 4. / 49}, {8. / 49, -11. / 49, 6. / 49}},
       49},
      // Zero pivots repaired by adding a later row.
      {"exchange", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}, -1},
      {"zero middle pivot",
       {{1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
       {{0, 1, -1}, {1, -1, 1}, {-1, 1, 0}},
       -1},
      {"1x1", {{5}}, {{0.2}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_denseMatrix m = Make(c.a);
    EXPECT_NEAR(m.Determinant(), c.det, 1e-12 * std::fabs(c.det));
    ASSERT_EQ(m.Invert(), 0);
    ExpectItems(m, c.inverse);
  }
}

TEST(DenseMatrix, InverseTimesMatrixIsIdentity) {
  // A diagonally dominant 6x6 matrix with a zero in the first pivot.
  const uint32_t n = 6;
  VRK_denseMatrix a(n, n);
  for (uint32_t i = 0; i < n; i++)
    for (uint32_t j = 0; j < n; j++) a[i][j] = i == j ? 10.0 + i : std::sin(1.0 + i * n + j);
  a[0][0] = 0;
  VRK_denseMatrix inverse(a), product;
  ASSERT_EQ(inverse.Invert(), 0);
  ASSERT_EQ(VRK_denseMatrix::Multiply(a, inverse, product), 0);
  Rows identity(n, std::vector<double>(n, 0));
  for (uint32_t i = 0; i < n; i++) identity[i][i] = 1;
  ExpectItems(product, identity, 1e-12);
}

TEST(DenseMatrix, SingularMatrices) {
  for (const Rows& rows :
       {Rows{{1, 2}, {2, 4}}, Rows{{0, 0}, {0, 1}}, Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}) {
    VRK_denseMatrix m = Make(rows);
    EXPECT_EQ(m.Determinant(), 0);
  }
  // A zero pivot that no later row repairs is reported, and the elimination
  // leaves non-finite items behind.
  VRK_denseMatrix m = Make({{0, 0}, {0, 1}});
  EXPECT_EQ(m.Invert(), -3);
  EXPECT_FALSE(std::isfinite(m[0][0]));
}

TEST(DenseMatrix, EmptyAndNonSquare) {
  VRK_denseMatrix empty;
  EXPECT_EQ(empty.Determinant(), 1);
  EXPECT_EQ(empty.Invert(), 0);
  VRK_denseMatrix wide = Make({{1, 2, 3}, {4, 5, 6}});
  EXPECT_TRUE(std::isnan(wide.Determinant()));
  EXPECT_EQ(wide.Invert(), -2);
  ExpectItems(wide, {{1, 2, 3}, {4, 5, 6}});
}

TEST(DenseMatrix, MultiplyAndTranspose) {
  VRK_denseMatrix a = Make({{1, 2, 3}, {4, 5, 6}});
  VRK_denseMatrix b = Make({{7, 8}, {9, 10}, {11, 12}});
  VRK_denseMatrix c;
  ASSERT_EQ(VRK_denseMatrix::Multiply(a, b, c), 0);
  ExpectItems(c, {{58, 64}, {139, 154}});
  // Mismatched sizes leave the result alone.
  EXPECT_EQ(VRK_denseMatrix::Multiply(a, a, c), -2);
  ExpectItems(c, {{58, 64}, {139, 154}});
  // The result may replace an operand.
  ASSERT_EQ(VRK_denseMatrix::Multiply(a, b, a), 0);
  ExpectItems(a, {{58, 64}, {139, 154}});

  VRK_denseMatrix t;
  VRK_denseMatrix::Transpose(b, t);
  ExpectItems(t, {{7, 9, 11}, {8, 10, 12}});
  VRK_denseMatrix::Transpose(b, b);
  ExpectItems(b, {{7, 9, 11}, {8, 10, 12}});
}

TEST(DenseMatrix, OwnershipModes) {
  VRK_denseMatrix source = Make({{1, 2}, {3, 4}});
  EXPECT_EQ(source.GetMode(), VRK_denseMatrix::kOwnsAll);

  // An empty matrix takes the other's size in an own block.
  VRK_denseMatrix copy;
  EXPECT_EQ(copy.GetMode(), VRK_denseMatrix::kOwnsNothing);
  ASSERT_EQ(copy.Assign(source), 0);
  EXPECT_EQ(copy.GetMode(), VRK_denseMatrix::kOwnsAll);
  ExpectItems(copy, {{1, 2}, {3, 4}});
  copy[0][0] = 9;
  EXPECT_EQ(source[0][0], 1);  // deep copy

  // Rows over a caller's block write through to it.
  double block[4] = {0, 0, 0, 0};
  VRK_denseMatrix view;
  view.Attach(2, 2, block);
  EXPECT_EQ(view.GetMode(), VRK_denseMatrix::kOwnsRowTable);
  ASSERT_EQ(view.Assign(source), 0);
  EXPECT_EQ(block[3], 4);
  // ... and cannot be resized by Assign.
  VRK_denseMatrix wide = Make({{1, 2, 3}});
  EXPECT_EQ(view.Assign(wide), -2);
  EXPECT_EQ(view.GetRows(), 2u);
  EXPECT_EQ(block[0], 1);
  // Inverting a view inverts the caller's block.
  ASSERT_EQ(view.Invert(), 0);
  EXPECT_NEAR(block[0], -2, 1e-15);
  EXPECT_NEAR(block[1], 1, 1e-15);
  EXPECT_NEAR(block[2], 1.5, 1e-15);
  EXPECT_NEAR(block[3], -0.5, 1e-15);

  // A matrix of another size takes a new own block.
  ASSERT_EQ(copy.Assign(wide), 0);
  ExpectItems(copy, {{1, 2, 3}});

  view.Clear();
  EXPECT_EQ(view.GetMode(), VRK_denseMatrix::kOwnsNothing);
  EXPECT_EQ(view.GetRows(), 0u);
  EXPECT_EQ(block[3], -0.5);  // the caller's block is not freed or changed
}

}  // namespace

}  // namespace dense_matrix_test
