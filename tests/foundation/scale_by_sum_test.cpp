// Scaling entries by their sum where the sum is subnormal: the entries are
// divided by it (its reciprocal is beyond the largest double) and the
// processor's overflow and divide-by-zero flags stay down, since the exact
// updates read a raised overflow flag as doubles that left their range.
// Where the reciprocal is finite, the entries are multiplied by it, as ever.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/scale_by_sum.h"
#include "support/matrix_fixtures.h"

namespace scale_by_sum_test {

namespace {

constexpr int kRangeFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

TEST(ScaleBySum, ASubnormalSumIsDividedByWithoutAnOverflow) {
  // 2^-1060 and 2^-1059 sum to 3 x 2^-1060; 2^-1074 and 2^-1073 to the
  // least subnormal sums; 2^-1024 is the largest sum whose reciprocal
  // overflows.
  const std::vector<std::vector<double>> rows = {
      {0x1p-1060, 0x1p-1059}, {0x1p-1074, 0x1p-1073}, {0x1p-1025, 0x1p-1025}, {0x1p-1074, 0}};
  for (const auto& row : rows) {
    std::vector<double> out(row.size());
    double sum = 0;
    for (double v : row) sum += v;
    std::feclearexcept(FE_ALL_EXCEPT);
    VRK_scaleBySum(row.data(), out.data(), static_cast<int>(row.size()), sum);
    EXPECT_EQ(std::fetestexcept(kRangeFlags), 0) << "sum " << sum;
    for (size_t i = 0; i < row.size(); i++) EXPECT_EQ(out[i], row[i] / sum) << "sum " << sum << " entry " << i;
  }
  EXPECT_EQ(VRK_reciprocalOfSum(0x1p-1024), std::numeric_limits<double>::infinity());
  EXPECT_EQ(VRK_reciprocalOfSum(0x1p-1024 + 0x1p-1074), 1.0 / (0x1p-1024 + 0x1p-1074));
}

TEST(ScaleBySum, AFiniteReciprocalIsMultipliedByAsBefore) {
  for (double sum : {3.0, 0.7, 1e-300, DBL_MIN, 0x1p-1023}) {
    const std::vector<double> row = {sum / 3, 2 * sum / 3};
    std::vector<double> out(2);
    VRK_scaleBySum(row.data(), out.data(), 2, sum);
    const double reciprocal = 1.0 / sum;
    EXPECT_EQ(out[0], row[0] * reciprocal) << sum;
    EXPECT_EQ(out[1], row[1] * reciprocal) << sum;
  }
}

// A table's rows normalized the same way: a row of subnormal entries
// scales to sum 1, a row of zeros becomes uniform, and no flag is raised.
TEST(ScaleBySum, MatrixRowsOfSubnormalSumsNormalizeWithoutAFlag) {
  VRK_matrix m = MakeMatrix({3, 2}, {0x1p-1060, 0x1p-1059, 0, 0, 0.2, 0.6});
  std::feclearexcept(FE_ALL_EXCEPT);
  ASSERT_EQ(m.Normalize(), 0);
  EXPECT_EQ(std::fetestexcept(kRangeFlags), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{1.0 / 3, 2.0 / 3, 0.5, 0.5, 0.2 * (1 / 0.8), 0.6 * (1 / 0.8)}));
}

}  // namespace

}  // namespace scale_by_sum_test
