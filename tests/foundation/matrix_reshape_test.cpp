/*
 * Checks the operations that reshape a VRK_matrix or move its entries in place: adding, resizing
 * and permuting dimensions, and inserting, removing, appending and reordering entries. The tests
 * build a small table, apply an operation and compare sizes and flat items, often strides too,
 * with expected values. Those values are written out by hand or made by walking the new shape with
 * ForEachCoordinate and computing, with Code, which source item belongs at each place. A result of
 * 0 means done and -2 means refused, while overflowing size arithmetic throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "foundation/matrix.h"
#include "support/matrix_fixtures.h"

namespace matrix_reshape_test {

namespace {

// Letters for the items of the small hand-made tables.
const double a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;

// The code CoordinateTable stores for the coordinates.
double Code(const std::vector<int>& coords) {
  // The coordinates become decimal digits: {1, 2, 0} gives 1, then 12, then 120. Codes stay
  // distinct within a table as long as coordinates are below 10, so larger sizes would need
  // another base.
  double code = 0;
  for (int x : coords) code = code * 10 + x;
  return code;
}

// Calls fn(coords) for every coordinate combination of the sizes, first
// dimension slowest; the expected tables are built this way, independently
// of the table's own stepping.
void ForEachCoordinate(const std::vector<int>& sizes, const std::function<void(const std::vector<int>&)>& fn) {
  // Starts at all zeros and calls fn before stepping, so the first combination is not skipped.
  // Sizes must be at least 1, because the equality test below would step past a size of 0.
  std::vector<int> cc(sizes.size(), 0);
  while (true) {
    fn(cc);
    // Steps like an odometer. For sizes {2, 3}, {0, 2} counts up to {0, 3}, the last place resets
    // to 0 and the carry gives {1, 0}. When k falls below 0 the carry has left the first dimension
    // and the walk is complete.
    int k = static_cast<int>(sizes.size()) - 1;
    while (k >= 0 && ++cc[k] == sizes[k]) cc[k--] = 0;
    if (k < 0) return;
  }
}

VRK_matrix Abcdef() { return MakeMatrix({2, 3}, {a, b, c, d, e, f}); }

TEST(MatrixReshape, InsertDimensionRepeatsItems) {
  VRK_matrix m = MakeMatrix({3}, {a, b, c});
  // A new first dimension is the slowest one, so the whole table is repeated block after block.
  ASSERT_EQ(m.InsertDimension(0, 2), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{2, 3}));
  EXPECT_EQ(ToVector(m.GetStrides()), (std::vector<int>{3, 1}));
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{a, b, c, a, b, c}));

  m = MakeMatrix({3}, {a, b, c});
  // Position 1 is behind the existing dimension, so the new one is the fastest and each item is
  // repeated next to itself.
  ASSERT_EQ(m.InsertDimension(1, 2), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{3, 2}));
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{a, a, b, b, c, c}));
}

TEST(MatrixReshape, InsertDimensionAtEveryPosition) {
  const std::vector<int> sizes = {2, 3};
  // Position 2 equals the number of dimensions and appends behind the last one, so the valid range
  // includes both ends.
  for (int pos = 0; pos <= 2; pos++) {
    VRK_matrix m = CoordinateTable(sizes);
    ASSERT_EQ(m.InsertDimension(pos, 3), 0);
    std::vector<int> grown = sizes;
    grown.insert(grown.begin() + pos, 3);
    EXPECT_EQ(SizesOf(m), grown);
    std::vector<double> want;
    // Dropping the inserted coordinate gives the source item. With pos 1, {1, 2, 0} comes from {1,
    // 0}, code 10, and so do {1, 0, 0} and {1, 1, 0}.
    ForEachCoordinate(grown, [&](const std::vector<int>& cc) {
      std::vector<int> old = cc;
      old.erase(old.begin() + pos);
      want.push_back(Code(old));
    });
    EXPECT_EQ(ItemsOf(m), want) << "position " << pos;
  }
}

TEST(MatrixReshape, InsertDimensionRefusals) {
  VRK_matrix m = Abcdef();
  // Two dimensions allow positions 0 to 2, so 3 is the first one refused. The comparison at the
  // end shows that none of the refusals changed the table.
  EXPECT_EQ(m.InsertDimension(3, 2), -2);
  EXPECT_EQ(m.InsertDimension(-1, 2), -2);
  EXPECT_EQ(m.InsertDimension(0, 0), -2);
  EXPECT_EQ(m.AddDimension(-3), -2);
  EXPECT_TRUE(m == Abcdef());
}

TEST(MatrixReshape, AddDimensions) {
  VRK_matrix m;
  ASSERT_EQ(m.AddDimension(3), 0);
  EXPECT_EQ(SizesOf(m), std::vector<int>{3});
  EXPECT_EQ(m.GetSize(), 3);

  VRK_matrix n;
  // The sizes are added in the order given, so the last one, 3, becomes the fastest dimension with
  // stride 1.
  EXPECT_EQ(n.AddDimensions(Ints({2, 3})), 0);
  EXPECT_EQ(SizesOf(n), (std::vector<int>{2, 3}));
  EXPECT_EQ(ToVector(n.GetStrides()), (std::vector<int>{3, 1}));

  VRK_matrix partial;
  EXPECT_EQ(partial.AddDimensions(Ints({2, 0, 3})), -2);
  EXPECT_EQ(SizesOf(partial), std::vector<int>{2});  // what came before the failure stays
}

TEST(MatrixReshape, OverflowingInsertThrowsAndLeavesTheTable) {
  VRK_matrix m(Ints({65536}));
  // A nonzero last item lets the later comparison notice lost or cleared contents, which an
  // all-zero table would hide.
  m.Subscript(65535) = 4;
  const VRK_matrix before = m;
  try {
    // 65536 * 32768 is 2147483648, one more than a 32-bit int can hold. ADD_FAILURE is needed
    // because a call that returned normally would otherwise pass unnoticed.
    m.InsertDimension(0, 32768);
    ADD_FAILURE() << "no overflow reported";
  } catch (const std::overflow_error& ex) {
    EXPECT_STREQ(ex.what(), "VRK_smulThrowOnOverflow");
  }
  EXPECT_TRUE(m == before);
  EXPECT_EQ(ToVector(m.GetStrides()), std::vector<int>{1});

  VRK_matrix two(Ints({65536, 2}));
  const VRK_matrix twoBefore = two;
  try {
    // Replacing the size 2 by 32768 leads to the same product, 2147483648, this time through a
    // resize.
    two.ResizeDimension(1, 32768);
    ADD_FAILURE() << "no overflow reported";
  } catch (const std::overflow_error& ex) {
    EXPECT_STREQ(ex.what(), "VRK_smulThrowOnOverflow");
  }
  EXPECT_TRUE(two == twoBefore);
}

TEST(MatrixReshape, AppendEntryAddsZeros) {
  VRK_matrix m = Abcdef();
  // Each row grows from three items to four, so d has to move from flat index 3 to 4 to make room
  // for the first row's zero.
  ASSERT_EQ(m.AppendEntry(1), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{2, 4}));
  EXPECT_EQ(ToVector(m.GetStrides()), (std::vector<int>{4, 1}));
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{a, b, c, 0, d, e, f, 0}));

  m = Abcdef();
  ASSERT_EQ(m.AppendEntry(0), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{3, 3}));
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{a, b, c, d, e, f, 0, 0, 0}));

  // A middle dimension: every item keeps its coordinates.
  VRK_matrix t = CoordinateTable({2, 2, 2});
  ASSERT_EQ(t.AppendEntry(1), 0);
  std::vector<double> want;
  // Index 2 of the middle dimension is the new entry and reads zero. The other items are looked up
  // by unchanged coordinates although their flat indices move.
  ForEachCoordinate({2, 3, 2}, [&](const std::vector<int>& cc) { want.push_back(cc[1] == 2 ? 0 : Code(cc)); });
  EXPECT_EQ(ItemsOf(t), want);

  EXPECT_EQ(t.AppendEntry(3), -2);
  EXPECT_EQ(t.AppendEntry(-1), -2);
}

// InsertEntry and RemoveEntry keep the size. Inserting 9 at 0 turns the row a, b, c into 9, a, b
// and drops c, while removing entry 0 gives b, c, 0. RemoveLastEntry is the one that shrinks the
// dimension.
TEST(MatrixReshape, InsertAndRemoveEntryWorkInsideTheSize) {
  struct Case {
    const char* what;
    std::function<int(VRK_matrix&)> op;
    std::vector<int> sizes;
    std::vector<double> items;
  };
  const Case cases[] = {
      {"InsertEntry(1, 0, 9)", [](VRK_matrix& m) { return m.InsertEntry(1, 0, 9); }, {2, 3}, {9, a, b, 9, d, e}},
      {"InsertEntry(1, 2, 9)", [](VRK_matrix& m) { return m.InsertEntry(1, 2, 9); }, {2, 3}, {a, b, 9, d, e, 9}},
      {"InsertEntry(0, 0, 9)", [](VRK_matrix& m) { return m.InsertEntry(0, 0, 9); }, {2, 3}, {9, 9, 9, a, b, c}},
      {"RemoveEntry(1, 0)", [](VRK_matrix& m) { return m.RemoveEntry(1, 0); }, {2, 3}, {b, c, 0, e, f, 0}},
      {"RemoveEntry(1, 2)", [](VRK_matrix& m) { return m.RemoveEntry(1, 2); }, {2, 3}, {a, b, 0, d, e, 0}},
      {"RemoveEntry(0, 0)", [](VRK_matrix& m) { return m.RemoveEntry(0, 0); }, {2, 3}, {d, e, f, 0, 0, 0}},
      {"RemoveLastEntry(1)", [](VRK_matrix& m) { return m.RemoveLastEntry(1); }, {2, 2}, {a, b, d, e}},
      {"RemoveLastEntry(0)", [](VRK_matrix& m) { return m.RemoveLastEntry(0); }, {1, 3}, {a, b, c}},
  };
  for (const Case& cs : cases) {
    VRK_matrix m = Abcdef();
    EXPECT_EQ(cs.op(m), 0) << cs.what;
    EXPECT_EQ(SizesOf(m), cs.sizes) << cs.what;
    EXPECT_EQ(ItemsOf(m), cs.items) << cs.what;
  }
}

TEST(MatrixReshape, EntryEditsOfAnInnerDimension) {
  // Dimension 1 of sizes (2, 3, 2): blocks of three positions of two items.
  VRK_matrix m = CoordinateTable({2, 3, 2});
  // The marker -1 cannot be mistaken for a moved item, since the codes are not negative.
  ASSERT_EQ(m.InsertEntry(1, 1, -1), 0);
  std::vector<double> want;
  // Entry 0 stays, entry 1 is new and entry 2 takes what was at 1, so the old entry 2 is pushed
  // out.
  ForEachCoordinate({2, 3, 2}, [&](const std::vector<int>& cc) {
    std::vector<int> old = cc;
    old[1] = cc[1] - 1;
    want.push_back(cc[1] == 0 ? Code(cc) : cc[1] == 1 ? -1 : Code(old));
  });
  EXPECT_EQ(ItemsOf(m), want);

  m = CoordinateTable({2, 3, 2});
  ASSERT_EQ(m.RemoveEntry(1, 0), 0);
  want.clear();
  // Each entry takes its successor's items. Entry 2 has no successor and becomes zero, so the
  // out-of-range old[1] of 3 is never used for a code.
  ForEachCoordinate({2, 3, 2}, [&](const std::vector<int>& cc) {
    std::vector<int> old = cc;
    old[1] = cc[1] + 1;
    want.push_back(cc[1] == 2 ? 0 : Code(old));
  });
  EXPECT_EQ(ItemsOf(m), want);
}

TEST(MatrixReshape, EntryRecipes) {
  const double v = 7;
  VRK_matrix m = MakeMatrix({2, 2}, {a, b, c, d});
  // Appending first makes room: the rows become a, b, 0 and c, d, 0, and the insert then pushes
  // out the zeros. Inserting without it would lose b and d.
  ASSERT_EQ(m.AppendEntry(1), 0);
  ASSERT_EQ(m.InsertEntry(1, 1, v), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{2, 3}));
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{a, v, b, c, v, d}));

  VRK_matrix r = Abcdef();
  // Removing leaves a, c, 0 and d, f, 0. RemoveLastEntry then cuts off the zero column, which
  // completes a removal that really shrinks the table.
  ASSERT_EQ(r.RemoveEntry(1, 1), 0);
  ASSERT_EQ(r.RemoveLastEntry(1), 0);
  EXPECT_EQ(SizesOf(r), (std::vector<int>{2, 2}));
  EXPECT_EQ(ItemsOf(r), (std::vector<double>{a, c, d, f}));
}

TEST(MatrixReshape, EntryEditRefusals) {
  VRK_matrix m = Abcdef();
  // Position 3 equals the size and is refused, unlike the end position of InsertDimension, because
  // an entry insert does not grow the dimension.
  EXPECT_EQ(m.InsertEntry(1, 3, 9), -2);
  EXPECT_EQ(m.InsertEntry(1, -1, 9), -2);
  EXPECT_EQ(m.InsertEntry(2, 0, 9), -2);
  EXPECT_EQ(m.RemoveEntry(1, 3), -2);
  EXPECT_EQ(m.RemoveEntry(-1, 0), -2);
  EXPECT_EQ(m.RemoveLastEntry(2), -2);
  EXPECT_TRUE(m == Abcdef());
  VRK_matrix one = MakeMatrix({2, 1}, {a, b});
  // A dimension of size 1 cannot give up its last entry, as that would leave a size of 0.
  EXPECT_EQ(one.RemoveLastEntry(1), -2);
  EXPECT_EQ(ItemsOf(one), (std::vector<double>{a, b}));
}

TEST(MatrixReshape, PermuteDimensions) {
  VRK_matrix m = Abcdef();
  ASSERT_EQ(m.PermuteDimensions(Ints({1, 0})), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{3, 2}));
  EXPECT_EQ(ToVector(m.GetStrides()), (std::vector<int>{2, 1}));
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{a, d, b, e, c, f}));

  VRK_matrix r = Abcdef();
  // The order must name each dimension exactly once: {0, 0} repeats one, {0} is too short and {0,
  // 1, 2} is too long.
  EXPECT_EQ(r.PermuteDimensions(Ints({0, 0})), -2);
  EXPECT_EQ(r.PermuteDimensions(Ints({0})), -2);
  EXPECT_EQ(r.PermuteDimensions(Ints({0, 1, 2})), -2);
  EXPECT_TRUE(r == Abcdef());
}

TEST(MatrixReshape, EveryPermutationOfThreeAndFourDimensions) {
  for (const std::vector<int>& sizes : {std::vector<int>{2, 3, 4}, {3, 1, 2, 2}}) {
    std::vector<int> perm(sizes.size());
    // next_permutation walks in ascending order and returns false after the last arrangement, so
    // starting from the sorted one covers all 6 and all 24 orders.
    for (size_t k = 0; k < perm.size(); k++) perm[k] = static_cast<int>(k);
    do {
      VRK_matrix m = CoordinateTable(sizes);
      ASSERT_EQ(m.PermuteDimensions(Ints(perm)), 0);
      std::vector<int> newSizes;
      for (int p : perm) newSizes.push_back(sizes[p]);
      EXPECT_EQ(SizesOf(m), newSizes);
      // New dimension k is old dimension perm[k].
      std::vector<double> want;
      // Maps a new place back to its source. For sizes {2, 3, 4} and perm {2, 0, 1}, the new
      // coordinates {3, 1, 2} come from old {1, 2, 3}, code 123.
      ForEachCoordinate(newSizes, [&](const std::vector<int>& cc) {
        std::vector<int> old(sizes.size());
        for (size_t k = 0; k < perm.size(); k++) old[perm[k]] = cc[k];
        want.push_back(Code(old));
      });
      EXPECT_EQ(ItemsOf(m), want);
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
}

TEST(MatrixReshape, ReorderDimensionEntries) {
  VRK_matrix m = Abcdef();
  // New entry k takes old entry order[k], so {2, 0, 1} reads c, a, b. The order is not its own
  // inverse, so applying it the wrong way round would show.
  ASSERT_EQ(m.ReorderDimensionEntries(1, Ints({2, 0, 1})), 0);
  EXPECT_EQ(ItemsOf(m), (std::vector<double>{c, a, b, f, d, e}));
  EXPECT_EQ(SizesOf(m), (std::vector<int>{2, 3}));

  VRK_matrix t = CoordinateTable({2, 3, 2});
  const std::vector<int> order = {1, 2, 0};
  ASSERT_EQ(t.ReorderDimensionEntries(1, Ints(order)), 0);
  std::vector<double> want;
  ForEachCoordinate({2, 3, 2}, [&](const std::vector<int>& cc) {
    std::vector<int> old = cc;
    old[1] = order[cc[1]];
    want.push_back(Code(old));
  });
  EXPECT_EQ(ItemsOf(t), want);

  VRK_matrix r = Abcdef();
  // Refused in turn: a dimension that does not exist, too few entries, a repeated entry and an
  // entry outside the size.
  EXPECT_EQ(r.ReorderDimensionEntries(2, Ints({1, 0})), -2);
  EXPECT_EQ(r.ReorderDimensionEntries(1, Ints({1, 0})), -2);
  EXPECT_EQ(r.ReorderDimensionEntries(1, Ints({1, 1, 0})), -2);
  EXPECT_EQ(r.ReorderDimensionEntries(0, Ints({0, 2})), -2);
  EXPECT_TRUE(r == Abcdef());
}

TEST(MatrixReshape, ResizeDimensionAndSetSize) {
  VRK_matrix m = Abcdef();
  EXPECT_EQ(m.ResizeDimension(1, 3), 0);
  EXPECT_TRUE(m == Abcdef());
  EXPECT_EQ(m.ResizeDimension(2, 3), -2);
  EXPECT_EQ(m.ResizeDimension(0, 0), -2);
  EXPECT_TRUE(m == Abcdef());
  // After growing, the shape, strides and item count are checked, but not the item values.
  ASSERT_EQ(m.ResizeDimension(1, 5), 0);
  EXPECT_EQ(SizesOf(m), (std::vector<int>{2, 5}));
  EXPECT_EQ(ToVector(m.GetStrides()), (std::vector<int>{5, 1}));
  EXPECT_EQ(m.GetSize(), 10);

  // One dimension: the items up to the new size survive.
  VRK_matrix v = MakeMatrix({4}, {a, b, c, d});
  ASSERT_EQ(v.SetSize(2), 0);
  EXPECT_EQ(ItemsOf(v), (std::vector<double>{a, b}));
  ASSERT_EQ(v.SetSize(3), 0);
  EXPECT_EQ(SizesOf(v), std::vector<int>{3});
  EXPECT_EQ(v.GetItem(1), b);
  EXPECT_EQ(v.SetSize(0), -2);
  EXPECT_EQ(SizesOf(v), std::vector<int>{3});

  VRK_matrix multi = Abcdef();
  // With several dimensions, SetSize replaces the shape by a single dimension of the given size.
  ASSERT_EQ(multi.SetSize(4), 0);
  EXPECT_EQ(SizesOf(multi), std::vector<int>{4});
  EXPECT_EQ(multi.GetSize(), 4);
  VRK_matrix gone = Abcdef();
  EXPECT_EQ(gone.SetSize(0), -2);
  EXPECT_EQ(gone.GetNumberOfDimensions(), 0);  // emptied before the refusal
  EXPECT_EQ(gone.GetSize(), 0);

  VRK_matrix empty;
  ASSERT_EQ(empty.SetSize(2), 0);
  EXPECT_EQ(SizesOf(empty), std::vector<int>{2});
}

}  // namespace

}  // namespace matrix_reshape_test
