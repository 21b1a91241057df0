/*
 * Checks the basics of VRK_matrix: its row-major layout, setup and copying, item setters,
 * coordinate stepping and the normalizing of rows. Most tests compare a table with literal sizes,
 * strides and items, and many confirm that a refused call leaves its table or coordinates
 * unchanged. Bad sizes, indices or coordinates give -2, mismatched item counts or shapes give -4,
 * and overflowing sizes throw. The normalizing tests share the rows in kRowCases and run them
 * through the whole-table call and both single-row calls, comparing doubles exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundation/matrix.h"
#include "support/matrix_fixtures.h"
#include "support/self_assign.h"

namespace matrix_test {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MatrixLayout, StridesAndItemCounts) {
  struct Case {
    std::vector<int> sizes, strides;
    int items;
  };
  // A stride is the product of the sizes behind it: for {2, 3, 4} they are 3 * 4 = 12, 4 and 1. A
  // dimension of size 1 repeats the stride of the next one, as {3, 1, 2} shows with 2, 2, 1.
  const Case cases[] = {
      {{2, 3, 4}, {12, 4, 1}, 24},
      {{5}, {1}, 5},
      {{3, 1, 2}, {2, 2, 1}, 6},
      {{1, 1}, {1, 1}, 1},
      {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {512, 256, 128, 64, 32, 16, 8, 4, 2, 1}, 1024},
  };
  for (const Case& c : cases) {
    VRK_matrix m(Ints(c.sizes));
    EXPECT_EQ(SizesOf(m), c.sizes);
    EXPECT_EQ(ToVector(m.GetStrides()), c.strides);
    EXPECT_EQ(m.GetSize(), c.items);
    EXPECT_EQ(m.GetNumberOfDimensions(), static_cast<int>(c.sizes.size()));
  }
}

TEST(MatrixLayout, FlatIndexAndCoordinates) {
  VRK_matrix m(Ints({2, 3, 4}));
  struct Case {
    std::vector<int> coords;
    int index;
  };
  // The index is the sum of coordinate times stride: {0, 2, 1} gives 0 * 12 + 2 * 4 + 1 = 9.
  const Case cases[] = {{{0, 0, 0}, 0}, {{0, 0, 3}, 3}, {{0, 1, 0}, 4}, {{1, 0, 0}, 12}, {{1, 2, 3}, 23}, {{0, 2, 1}, 9}};
  for (const Case& c : cases) {
    VRK_intArray coords = Ints(c.coords);
    EXPECT_EQ(m.CoordinatesToIndex(coords), c.index);
    EXPECT_EQ(m.CoordinatesToIndexRaw(c.coords.data()), c.index);
    // The indirect form takes one pointer per dimension, so the coordinates need not be next to
    // each other in memory.
    const int* ptrs[3] = {&c.coords[0], &c.coords[1], &c.coords[2]};
    EXPECT_EQ(m.CoordinatesToIndexIndirect(ptrs), c.index);
    VRK_intArray back;
    ASSERT_EQ(m.IndexToCoordinates(c.index, back), 0);
    EXPECT_EQ(ToVector(back), c.coords);
  }
  VRK_intArray keep = Ints({7, 7, 7});
  // 24 is one past the last index. A refused call leaves the caller's array alone.
  EXPECT_EQ(m.IndexToCoordinates(24, keep), -2);
  EXPECT_EQ(m.IndexToCoordinates(-1, keep), -2);
  EXPECT_EQ(ToVector(keep), (std::vector<int>{7, 7, 7}));
}

TEST(MatrixLayout, ItemAccessByCoordinates) {
  VRK_matrix m = CoordinateTable({2, 3, 4});
  EXPECT_EQ(m.GetItemAt(Ints({1, 2, 3})), 123);
  // Flat index 9 belongs to (0, 2, 1), which CoordinateTable stores as 21.
  EXPECT_EQ(m.GetItem(9), 21);
  m.SubscriptAt(Ints({0, 1, 2})) = -5;
  EXPECT_EQ(m.GetItem(6), -5);
}

TEST(MatrixLayout, ValidCoordinates) {
  VRK_matrix m(Ints({2, 3}));
  EXPECT_TRUE(m.IsValidCoordinates(Ints({1, 2})));
  EXPECT_TRUE(m.IsValidCoordinates(Ints({1, 2, 99})));  // extra entries are ignored
  EXPECT_FALSE(m.IsValidCoordinates(Ints({1})));
  EXPECT_FALSE(m.IsValidCoordinates(Ints({2, 0})));
  EXPECT_FALSE(m.IsValidCoordinates(Ints({0, -1})));
  // A table without dimensions asks for no coordinates, so the empty list is valid.
  EXPECT_TRUE(VRK_matrix().IsValidCoordinates(Ints({})));
}

TEST(MatrixSetup, ConstructionGivesZerosOrNothing) {
  VRK_matrix m(Ints({2, 3}));
  EXPECT_EQ(ItemsOf(m), std::vector<double>(6, 0.0));

  // A constructor has no result code, so bad sizes show up as a table without dimensions or items.
  for (const std::vector<int>& bad : {std::vector<int>{2, 0}, {-1, 3}, {}}) {
    VRK_matrix e(Ints(bad));
    EXPECT_EQ(e.GetNumberOfDimensions(), 0);
    EXPECT_EQ(e.GetSize(), 0);
  }
}

TEST(MatrixSetup, SetupCheckedRefusesBadSizes) {
  VRK_matrix m = MakeMatrix({2}, {4, 5});
  const int zero[] = {2, 0};
  EXPECT_EQ(m.SetupChecked(zero, 2), -2);
  EXPECT_EQ(m.SetupChecked(zero, -1), -2);
  // The refused calls keep the old shape and items, unlike the constructor, which ends up empty.
  EXPECT_EQ(SizesOf(m), std::vector<int>{2});
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{4, 5}));

  const int good[] = {3, 2};
  EXPECT_EQ(m.SetupChecked(good, 2), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{3, 2}));
  EXPECT_EQ(ToVector(m.GetStrides()), (std::vector<int>{2, 1}));
  EXPECT_EQ(m.GetSize(), 6);

  EXPECT_EQ(m.SetupChecked(good, 0), 0);  // no sizes: an empty table
  EXPECT_EQ(m.GetNumberOfDimensions(), 0);
  EXPECT_EQ(m.GetSize(), 0);
}

// Asserts that fn throws the overflow error of the checked size arithmetic.
template <class Fn>
void ExpectSizeOverflow(Fn fn) {
  // The failure after fn() is needed because a call that does not throw would otherwise pass
  // silently.
  try {
    fn();
    ADD_FAILURE() << "no overflow reported";
  } catch (const std::overflow_error& e) {
    EXPECT_STREQ(e.what(), "VRK_smulThrowOnOverflow");
  }
}

TEST(MatrixSetup, OverflowThrowsAndLeavesTheTable) {
  VRK_matrix m = MakeMatrix({2, 2}, {1, 2, 3, 4});
  const VRK_matrix before = m;
  // The product is 2147483648, one above the largest 32-bit int.
  const int huge[] = {65536, 32768};
  ExpectSizeOverflow([&] { m.Setup(huge, 2); });
  EXPECT_TRUE(m == before);
  ExpectSizeOverflow([&] { m.SetupChecked(huge, 2); });
  EXPECT_TRUE(m == before);
  // The total overflows only through the first size.
  const int first[] = {3, 1 << 30};
  // The inner size, 1073741824, still fits an int; multiplying it by 3 does not. A check of the
  // strides alone would miss this.
  ExpectSizeOverflow([&] { m.Setup(first, 2); });
  EXPECT_TRUE(m == before);
  // 46341 * 46341 is 2147488281, just above the limit of 2147483647, and the constructor has to
  // throw as well.
  ExpectSizeOverflow([] { VRK_matrix big(Ints({46341, 46341})); });
}

TEST(MatrixSetup, CopyAssignAndCleanUp) {
  VRK_matrix a = MakeMatrix({2, 3}, {1, 2, 3, 4, 5, 6});
  VRK_matrix b(a);
  EXPECT_TRUE(a == b);
  b.Subscript(0) = 9;
  EXPECT_EQ(a.GetItem(0), 1);  // a deep copy
  VRK_matrix c;
  c = a;
  EXPECT_TRUE(c == a);
  // Self-assignment must not release the items before they are copied.
  tarsk_test::AssignToItself(c);
  EXPECT_TRUE(c == a);
  c.CleanUp();
  EXPECT_EQ(c.GetNumberOfDimensions(), 0);
  EXPECT_EQ(c.GetSize(), 0);
  EXPECT_EQ(c.GetStrides().GetSize(), 0);
  // After CleanUp the table equals a newly constructed one, with sizes, strides and items all
  // gone.
  EXPECT_TRUE(c == VRK_matrix());
}

TEST(MatrixSetup, EqualityIsExact) {
  VRK_matrix a = MakeMatrix({2, 3}, {1, 2, 3, 4, 5, 6});
  VRK_matrix b = a;
  // The change is tiny but larger than the spacing of doubles near 5, so it shows that equality
  // has no tolerance.
  b.Subscript(4) += 1e-12;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  VRK_matrix n1 = a, n2 = a;
  // NaN differs from itself, so two tables with NaN in the same place are unequal.
  n1.Subscript(2) = kNaN;
  n2.Subscript(2) = kNaN;
  EXPECT_FALSE(n1 == n2);
  // The flat items are the same as in a, so it is the sizes that make the two tables differ.
  VRK_matrix t = MakeMatrix({3, 2}, {1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(a == t);
  EXPECT_FALSE(a.SameDimensions(t));
  EXPECT_TRUE(a.SameDimensions(b));
}

TEST(MatrixItems, SettersCheckCounts) {
  VRK_matrix m = MakeMatrix({2, 3}, {1, 2, 3, 4, 5, 6});
  // Five and seven values for six items are both refused with -4, and nothing is written.
  EXPECT_EQ(m.SetItems(Doubles({9, 9, 9, 9, 9})), -4);
  EXPECT_EQ(m.SetItemsFromVector({9, 9, 9, 9, 9, 9, 9}), -4);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // Passes the table's own items back in, so source and target may be the same array.
  EXPECT_EQ(m.SetItems(m.GetItems()), 0);
  EXPECT_EQ(m.SetItems(Doubles({6, 5, 4, 3, 2, 1})), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(m.SetItemsFromVector({0, 1, 0, 1, 0, 1}), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{0, 1, 0, 1, 0, 1}));
  const double raw[] = {7, 8, 9, 10, 11, 12};
  // The raw form receives no count, so the caller has to supply as many values as the table has
  // items.
  m.SetItemsRaw(raw);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{7, 8, 9, 10, 11, 12}));
  m.FillWith(0.5);
  EXPECT_EQ(ItemsOf(m), std::vector<double>(6, 0.5));
}

TEST(MatrixItems, CopyFromNeedsTheSameSizes) {
  VRK_matrix m = MakeMatrix({2, 3}, {1, 2, 3, 4, 5, 6});
  // Both tables hold six items, so the refusal comes from the shape and not from the count.
  VRK_matrix other = MakeMatrix({3, 2}, {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(m.CopyFrom(other), -4);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  VRK_matrix same = MakeMatrix({2, 3}, {6, 5, 4, 3, 2, 1});
  EXPECT_EQ(m.CopyFrom(same), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(m.CopyFrom(m), 0);
}

TEST(MatrixCoordinates, OdometerSteps) {
  VRK_matrix m(Ints({2, 3}));
  struct Case {
    std::vector<int> from, next;
    int res;
  };
  // The last coordinate moves fastest and carries to the left: {0, 2} goes to {1, 0}. At the final
  // item the step returns -2 and leaves the coordinates in place.
  const Case forward[] = {
      {{0, 0}, {0, 1}, 0}, {{0, 2}, {1, 0}, 0}, {{1, 1}, {1, 2}, 0}, {{1, 2}, {1, 2}, -2}};
  for (const Case& c : forward) {
    VRK_intArray coords = Ints(c.from);
    EXPECT_EQ(VRK_matrix::NextCoordinates(coords, m), c.res);
    EXPECT_EQ(ToVector(coords), c.next);
  }
  const Case backward[] = {{{1, 0}, {0, 2}, 0}, {{1, 2}, {1, 1}, 0}, {{0, 0}, {0, 0}, -2}};
  for (const Case& c : backward) {
    VRK_intArray coords = Ints(c.from);
    EXPECT_EQ(m.PrevCoordinates(coords), c.res);
    EXPECT_EQ(ToVector(coords), c.next);
  }
  VRK_intArray none;
  EXPECT_EQ(VRK_matrix().NextCoordinates(none), -2);
  EXPECT_EQ(VRK_matrix().PrevCoordinates(none), -2);

  // A full walk visits every item once, in flat order.
  VRK_matrix t = CoordinateTable({2, 1, 3});
  VRK_intArray c = Ints({0, 0, 0});
  std::vector<double> seen;
  // The body runs before the first step because the starting coordinates are an item too. The -2
  // at the last item ends the loop.
  do seen.push_back(t.GetItemAt(c));
  while (t.NextCoordinates(c) == 0);
  EXPECT_EQ(seen, ItemsOf(t));
}

// Rows of three chosen so that each rule shows: exact sums of 1 stay put
// ((0.1, 0.2, 0.7) adds up to exactly 1 from first to last, (0.7, 0.2, 0.1)
// does not), zero rows become uniform, and other rows are multiplied by the
// reciprocal of their sum, which differs from dividing by it for (3, 0.1, 0).
struct RowCase {
  std::vector<double> row, normalized;
};
// A negative sum gets no special treatment: {1, -3, 0} adds up to -2, so the factor is -0.5 and
// the row becomes {-0.5, 1.5, 0}.
const RowCase kRowCases[] = {
    {{0, 0, 0}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
    {{0.1, 0.2, 0.7}, {0.1, 0.2, 0.7}},
    {{0.7, 0.2, 0.1}, {0.7000000000000001, 0.20000000000000007, 0.10000000000000003}},
    {{0.6, 0.3, 0.1}, {0.6000000000000001, 0.30000000000000004, 0.10000000000000003}},
    {{3, 0.1, 0}, {0.967741935483871, 0.03225806451612903, 0}},
    {{1, -3, 0}, {-0.5, 1.5, 0}},
    {{2, 2, 4}, {0.25, 0.25, 0.5}},
    {{kNaN, 1, 1}, {kNaN, kNaN, kNaN}},
    {{0.25, 0.25, 0.5}, {0.25, 0.25, 0.5}},
    {{0, 0, 5}, {0, 0, 1}},
};

void ExpectSameDouble(double want, double got) {
  // EXPECT_EQ would fail for two NaNs, so they need a test of their own.
  if (std::isnan(want))
    EXPECT_TRUE(std::isnan(got));
  else
    EXPECT_EQ(want, got);
}

TEST(MatrixNormalize, EveryRowByItsRule) {
  // The cases in both orders, all ten or the first seven, as rows of three
  // or padded with zeros to rows of five, so that each case lands in a
  // different place of the row groups the kernel works through.
  for (int length : {3, 5})
    for (size_t count : {10, 7})
      for (bool reversed : {false, true}) {
        std::vector<RowCase> cases(std::begin(kRowCases), std::begin(kRowCases) + count);
        if (reversed) cases.assign(cases.rbegin(), cases.rend());
        VRK_matrix m(Ints({static_cast<int>(count), length}));
        // Runs over the flat items without being reset per row, which works because rows are
        // stored one after another.
        int at = 0;
        for (const RowCase& c : cases)
          for (int i = 0; i < length; i++) m.Subscript(at++) = i < 3 ? c.row[i] : 0.0;
        EXPECT_EQ(m.Normalize(), 0);
        at = 0;
        for (const RowCase& c : cases) {
          bool zeroRow = c.row == std::vector<double>{0, 0, 0};
          // Padding zeros stay 0, except in a NaN row.
          double pad = std::isnan(c.normalized[0]) ? kNaN : 0.0;
          for (int i = 0; i < length; i++) {
            // A zero row is spread over the padded length, so rows of five get 1/5 rather than the
            // 1/3 in the table. For the other rows the padding does not change the sum.
            double want = zeroRow ? 1.0 / length : i < 3 ? c.normalized[i] : pad;
            ExpectSameDouble(want, m.GetItem(at++));
          }
        }
      }
}

TEST(MatrixNormalize, RowsOfTwoAndEmptyTables) {
  VRK_matrix m = MakeMatrix({2, 2}, {2, 2, 0.25, 0.75});
  m.Normalize();
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{0.5, 0.5, 0.25, 0.75}));
  VRK_matrix empty;
  EXPECT_EQ(empty.Normalize(), 0);
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(MatrixNormalize, SingleRowsByCoordinatesAndIndex) {
  for (const RowCase& c : kRowCases) {
    VRK_matrix m(Ints({3, 3}));
    // The sevens around the middle row reveal writes that spill into its neighbours.
    m.FillWith(7);
    for (int i = 0; i < 3; i++) m.Subscript(3 + i) = c.row[i];
    // The last coordinate does not choose the row. It may be any valid value, and the call returns
    // it as 0, the start of the row.
    VRK_intArray coords = Ints({1, 2});
    EXPECT_EQ(m.NormalizeRow(coords), 0);
    EXPECT_EQ(ToVector(coords), (std::vector<int>{1, 0}));
    for (int i = 0; i < 3; i++) {
      ExpectSameDouble(c.normalized[i], m.GetItem(3 + i));
      EXPECT_EQ(m.GetItem(i), 7);  // the other rows are untouched
      EXPECT_EQ(m.GetItem(6 + i), 7);
    }
    VRK_matrix byIndex(Ints({3, 3}));
    for (int i = 0; i < 3; i++) byIndex.Subscript(6 + i) = c.row[i];
    // Index 7 lies inside the row made of items 6 to 8, so any item of a row can stand for it.
    EXPECT_EQ(byIndex.NormalizeRow(7), 0);
    for (int i = 0; i < 3; i++) ExpectSameDouble(c.normalized[i], byIndex.GetItem(6 + i));
  }
  VRK_matrix m(Ints({3, 3}));
  VRK_intArray bad = Ints({3, 0});
  // Row 3 does not exist, and on refusal the last coordinate is not reset.
  EXPECT_EQ(m.NormalizeRow(bad), -2);
  EXPECT_EQ(ToVector(bad), (std::vector<int>{3, 0}));
  EXPECT_EQ(m.NormalizeRow(9), -2);
  EXPECT_EQ(m.NormalizeRow(-1), -2);
}

TEST(MatrixNormalize, RowSumTests) {
  // Both rows hold the same numbers, but the first adds up to exactly 1 from left to right and the
  // second does not, so the test has no tolerance.
  VRK_matrix m = MakeMatrix({2, 3}, {0.1, 0.2, 0.7, 0.7, 0.2, 0.1});
  VRK_intArray c = Ints({0, 2});
  EXPECT_EQ(m.IsRowNormalized(c), 1);
  EXPECT_EQ(ToVector(c), (std::vector<int>{0, 0}));
  EXPECT_EQ(m.IsRowNormalized(4), 0);  // sums to 0.9999999999999999
  EXPECT_EQ(m.IsRowNormalized(6), -2);
  VRK_intArray bad = Ints({0, 3});
  EXPECT_EQ(m.IsRowNormalized(bad), -2);
}

TEST(MatrixNormalize, ComplementMakesTheRowSumToOne) {
  VRK_matrix m = MakeMatrix({2, 3}, {0.25, 0.5, 0.125, 0.2, 0.5, 0.1});
  VRK_intArray c = Ints({0, 2});
  // The item at (0, 2) is replaced by 1 minus the sum of the others, and the last coordinate is
  // then reset to 0.
  EXPECT_EQ(m.ComplementItem(c), 0);
  EXPECT_EQ(ToVector(c), (std::vector<int>{0, 0}));
  EXPECT_EQ(m.GetItem(2), 0.25);  // 1 - (0.875 - 0.125)
  EXPECT_EQ(m.ComplementItem(5), 0);
  // The exact literal ties the test to this order of arithmetic: the item is subtracted from the
  // full row sum, and the rounding shows in the last digits.
  EXPECT_EQ(m.GetItem(5), 0.30000000000000004);  // 1 - ((0.2 + 0.5 + 0.1) - 0.1)
  // The other items of the row are not rescaled.
  EXPECT_EQ(m.GetItem(3), 0.2);
  EXPECT_EQ(m.ComplementItem(6), -2);
  VRK_intArray bad = Ints({2, 0});
  EXPECT_EQ(m.ComplementItem(bad), -2);
}

}  // namespace

}  // namespace matrix_test
