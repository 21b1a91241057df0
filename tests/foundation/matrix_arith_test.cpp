/*
 * Runs in-place arithmetic, item copies and row edits on small matrices, then compares the return
 * code and the flat item list, in which the last dimension varies fastest. Calls within a test
 * build on each other, so their order matters. Refused calls return a negative code and must leave
 * the target's items as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/matrix.h"
#include "support/matrix_fixtures.h"

namespace matrix_arith_test {

namespace {

VRK_matrix Table() { return MakeMatrix({2, 3}, {1, 2, 3, 4, 5, 6}); }

TEST(MatrixArithmetic, ScalarOperations) {
  VRK_matrix m = Table();
  EXPECT_EQ(m.MultiplyBy(0.5), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3}));
  EXPECT_EQ(m.AddToAll(-1), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{-0.5, 0, 0.5, 1, 1.5, 2}));
}

TEST(MatrixArithmetic, MultiplyRowsBy) {
  VRK_matrix m = Table();
  // Two factors cannot cover three columns, so the call is refused before any item changes.
  EXPECT_EQ(m.MultiplyRowsBy(Doubles({1, 2})), -2);
  EXPECT_TRUE(m == Table());
  // Factors go by column and repeat for each row: the second row 4, 5, 6 becomes 40, 0, -6.
  EXPECT_EQ(m.MultiplyRowsBy(Doubles({10, 0, -1, 99})), 0);  // the fourth entry is not used
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{10, 0, -3, 40, 0, -6}));
}

TEST(MatrixArithmetic, AddAndSubtractNeedTheSameSizes) {
  VRK_matrix x = Table();
  VRK_matrix y = MakeMatrix({2, 3}, {10, 20, 30, 40, 50, 60});
  VRK_matrix r(Ints({2, 3}));
  EXPECT_EQ(r.Add(x, y), 0);
  EXPECT_EQ(ItemsOf(r), (std::vector<double>{11, 22, 33, 44, 55, 66}));
  EXPECT_EQ(r.Subtract(y, x), 0);
  EXPECT_EQ(ItemsOf(r), (std::vector<double>{9, 18, 27, 36, 45, 54}));
  // With one argument the matrix itself is the left operand: 9 + 1 = 10.
  EXPECT_EQ(r.Add(x), 0);
  EXPECT_EQ(ItemsOf(r), (std::vector<double>{10, 20, 30, 40, 50, 60}));

  // Six items as well, but 3x2 against 2x3: an equal item count is not enough.
  VRK_matrix t = MakeMatrix({3, 2}, {1, 1, 1, 1, 1, 1});
  EXPECT_EQ(r.Add(x, t), -2);
  EXPECT_EQ(r.Add(t, x), -2);
  EXPECT_EQ(r.Subtract(x, t), -2);
  EXPECT_EQ(r.Add(t), -2);
  EXPECT_EQ(ItemsOf(r), (std::vector<double>{10, 20, 30, 40, 50, 60}));
}

TEST(MatrixArithmetic, CopyItemsChecks) {
  struct Case {
    int from, to, count, res;
  };
  // Both ranges must fit in six items: from 3, a count of 4 would end at 7. The 0x7fffffff cases
  // need a check that does not overflow when start and count are added. A start of 6, one past the
  // end, is accepted with a count of zero.
  const Case cases[] = {
      {-5, 99, -1, -3},  // a negative count wins over bad starts
      {-1, 0, 1, -2},   {3, 0, 4, -2},         {0, -1, 1, -2},
      {0, 5, 2, -2},    {0, 0, 0x7fffffff, -2}, {0x7fffffff, 0, 1, -2},
      {6, 6, 0, 0},
  };
  for (const Case& cs : cases) {
    VRK_matrix m = Table();
    EXPECT_EQ(m.CopyItems(Table(), cs.from, cs.to, cs.count), cs.res);
    EXPECT_TRUE(m == Table());
  }
  VRK_matrix m = Table();
  VRK_matrix src = MakeMatrix({4}, {10, 20, 30, 40});
  EXPECT_EQ(m.CopyItems(src, 1, 3, 3), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{1, 2, 3, 20, 30, 40}));
  // Within one table, a target before the source.
  EXPECT_EQ(m.CopyItems(m, 2, 0, 4), 0);
  // Source items 2 to 5 overlap target items 0 to 3, so items 2 and 3 must be read before they are
  // overwritten.
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{3, 20, 30, 40, 30, 40}));
}

TEST(MatrixArithmetic, CopyRows) {
  VRK_matrix m(Ints({3, 2}));
  VRK_matrix src = MakeMatrix({2, 2}, {1, 2, 3, 4});
  EXPECT_EQ(m.CopyRows(src, 1, 2, 1), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{0, 0, 0, 0, 3, 4}));
  EXPECT_EQ(m.CopyRows(src, 0, 0, 2), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{1, 2, 3, 4, 3, 4}));
  // Rows 1 and 2 are asked for, but the source ends at row 1.
  EXPECT_EQ(m.CopyRows(src, 1, 0, 2), -2);
  EXPECT_EQ(m.CopyRows(src, 0, 0, -1), -3);
  EXPECT_EQ(m.CopyRows(src, 0, -1, 1), -2);
  EXPECT_EQ(m.CopyRows(src, 0, 0x40000000, 1), -2);  // the product passes the int range
  VRK_matrix wide(Ints({2, 3}));
  // Rows of three items do not fit rows of two, which has its own code, apart from the range
  // errors.
  EXPECT_EQ(m.CopyRows(wide, 0, 0, 1), -19);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{1, 2, 3, 4, 3, 4}));
}

TEST(MatrixArithmetic, SetRowIndicator) {
  VRK_matrix m = Table();
  EXPECT_EQ(m.SetRowIndicator(1, 2), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{1, 2, 3, 0, 0, 1}));
  EXPECT_EQ(m.SetRowIndicator(0, 3), 0);  // a column outside the row clears it
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{0, 0, 0, 0, 0, 1}));
  // Unlike the column, a row outside the matrix is an error.
  EXPECT_EQ(m.SetRowIndicator(2, 0), -2);
  EXPECT_EQ(m.SetRowIndicator(-1, 0), -2);
  VRK_matrix empty;
  EXPECT_EQ(empty.SetRowIndicator(0, 0), -2);
}

}  // namespace

}  // namespace matrix_arith_test
