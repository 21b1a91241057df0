/*
 * Checks the operations that reduce a VRK_matrix: fixing dimensions at a position, summing one out
 * with weights, and multiplying by a second table before summing, followed by tests whether all
 * items matching a pattern equal a value. Small cases come with results worked out by hand. The
 * two summing operations are then run on random data over many shapes and compared with
 * BruteSumOut, which recomputes the sums coordinate by coordinate. Comparisons are exact, so the
 * order in which terms are added is part of what is tested. Most operations appear both with an
 * output table and in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/matrix.h"
#include "support/matrix_fixtures.h"

namespace matrix_sum_out_test {

namespace {

// Six distinct nonzero values, none of them the 9 that fills the output tables beforehand, so a
// leftover item is easy to recognise.
const double a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;

VRK_matrix Abcdef() { return MakeMatrix({2, 3}, {a, b, c, d, e, f}); }

// ---- Slicing --------------------------------------------------------------

TEST(MatrixSlice, SliceFixesOneDimension) {
  struct Case {
    int dim, pos;
    std::vector<int> sizes;
    std::vector<double> items;
  };
  // Fixing dimension 0 picks a row and fixing dimension 1 picks a column. The fixed dimension
  // disappears from the sizes.
  const Case cases[] = {
      {0, 0, {3}, {a, b, c}},
      {0, 1, {3}, {d, e, f}},
      {1, 0, {2}, {a, d}},
      {1, 2, {2}, {c, f}},
  };
  for (const Case& cs : cases) {
    // The output starts with another size and other items, so the test also shows that Slice
    // replaces both.
    VRK_matrix out = MakeMatrix({4}, {9, 9, 9, 9});
    ASSERT_EQ(Abcdef().Slice(cs.dim, cs.pos, out), 0);
    EXPECT_EQ(SizesOf(out), cs.sizes);
    EXPECT_EQ(ItemsOf(out), cs.items);
    EXPECT_EQ(ToVector(out.GetStrides()), std::vector<int>{1});
    VRK_matrix self = Abcdef();
    ASSERT_EQ(self.FixDimension(cs.dim, cs.pos), 0);
    EXPECT_TRUE(self == out);
  }
}

TEST(MatrixSlice, SliceOfAThreeDimensionalTable) {
  VRK_matrix t = CoordinateTable({2, 3, 2});
  VRK_matrix out;
  // Keeps the items whose middle coordinate is 2. Their coordinates 020, 021, 120 and 121 are
  // stored as the numbers 20, 21, 120 and 121.
  ASSERT_EQ(t.Slice(1, 2, out), 0);
  EXPECT_EQ(SizesOf(out), (std::vector<int>{2, 2}));
  EXPECT_EQ(ToVector(out.GetStrides()), (std::vector<int>{2, 1}));
  EXPECT_EQ(ItemsOf(out), (std::vector<double>{20, 21, 120, 121}));
  ASSERT_EQ(t.Slice(2, 1, out), 0);
  EXPECT_EQ(ItemsOf(out), (std::vector<double>{1, 11, 21, 101, 111, 121}));
  // RemoveDimension keeps the items at position 0 of the removed dimension, here the codes below
  // 100, rather than adding anything up.
  ASSERT_EQ(t.RemoveDimension(0), 0);
  EXPECT_EQ(SizesOf(t), (std::vector<int>{3, 2}));
  EXPECT_EQ(ItemsOf(t), (std::vector<double>{0, 1, 10, 11, 20, 21}));
}

TEST(MatrixSlice, RefusalsAndOneDimensionalTables) {
  VRK_matrix m = Abcdef();
  VRK_matrix out = MakeMatrix({2}, {9, 9});
  // A refused Slice still empties its output, so callers cannot count on the old contents. The
  // refused in-place calls further down leave their table unchanged.
  EXPECT_EQ(m.Slice(2, 0, out), -2);
  EXPECT_EQ(out.GetNumberOfDimensions(), 0);  // emptied before the check
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(m.Slice(1, 3, out), -2);
  EXPECT_EQ(m.Slice(-1, 0, out), -2);
  EXPECT_EQ(m.Slice(0, -1, out), -2);
  EXPECT_EQ(m.FixDimension(0, 2), -2);
  EXPECT_EQ(m.RemoveDimension(2), -2);
  EXPECT_TRUE(m == Abcdef());

  VRK_matrix one = MakeMatrix({3}, {a, b, c});
  out = MakeMatrix({2}, {9, 9});
  // Fixing the sole dimension succeeds with an empty table. The item b that was picked is not kept
  // as a table with one item.
  EXPECT_EQ(one.Slice(0, 1, out), 0);
  EXPECT_EQ(out.GetNumberOfDimensions(), 0);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(one.FixDimension(0, 1), 0);
  EXPECT_EQ(one.GetNumberOfDimensions(), 0);
  EXPECT_EQ(one.GetSize(), 0);

  VRK_matrix removed = Abcdef();
  ASSERT_EQ(removed.RemoveDimension(1), 0);
  EXPECT_EQ(SizesOf(removed), std::vector<int>{2});
  EXPECT_EQ(ItemsOf(removed), (std::vector<double>{a, d}));
}

TEST(MatrixSlice, FixDimensionsByPattern) {
  // A pattern has one entry per dimension: -1 leaves the dimension free and another value fixes it
  // at that position.
  struct Case {
    std::vector<int> pattern;
    int res;
    std::vector<int> sizes;
    std::vector<double> items;
  };
  // Sizes (2, 3, 2), item codes as in CoordinateTable.
  const Case cases[] = {
      {{-1, 2, -1}, 0, {2, 2}, {20, 21, 120, 121}},
      {{1, -1, 0}, 0, {3}, {100, 110, 120}},
      {{-1, -1, -1}, 0, {2, 3, 2}, {}},
      {{1, 2, 0}, 0, {}, {}},  // the last remaining dimension empties the table
      {{-1, 2, -1, 7}, 0, {2, 2}, {20, 21, 120, 121}},  // extra entries are ignored
      {{5, 1, 1}, -2, {2}, {11, 111}},  // the walk stops at the bad entry, later ones fixed
      {{1, -1, 2}, -2, {2, 3, 2}, {}},
  };
  const VRK_matrix t = CoordinateTable({2, 3, 2});
  for (const Case& cs : cases) {
    VRK_matrix out = MakeMatrix({1}, {9});
    // The expected results show a walk from the last dimension to the first. For {5, 1, 1}, fixing
    // dimensions 2 and 1 leaves codes 11 and 111, then 5 is out of range for size 2. For {1, -1,
    // 2} the last entry is already bad, so the output is still a full copy.
    EXPECT_EQ(t.FixDimensions(Ints(cs.pattern), out), cs.res);
    EXPECT_EQ(SizesOf(out), cs.sizes);
    // Cases that end with the full shape have no items listed, so they are compared with the
    // source table instead.
    if (cs.sizes == std::vector<int>{2, 3, 2})
      EXPECT_TRUE(out == t);
    else
      EXPECT_EQ(ItemsOf(out), cs.items);
    // The same in place.
    VRK_matrix self = t;
    // Source and output are the same object here, so the source must not be cleared before it has
    // been read. A refused pattern leaves the same partly fixed table as above.
    EXPECT_EQ(self.FixDimensions(Ints(cs.pattern), self), cs.res);
    EXPECT_TRUE(self == out);
  }
  VRK_matrix m = Abcdef(), out = MakeMatrix({1}, {9});
  // A pattern shorter than the number of dimensions is refused before the output is touched,
  // unlike a bad position, which is found during the walk.
  EXPECT_EQ(m.FixDimensions(Ints({-1}), out), -2);
  EXPECT_EQ(ItemsOf(out), std::vector<double>{9});  // untouched
  ASSERT_EQ(m.FixDimensions(Ints({-1, 2}), out), 0);
  EXPECT_EQ(SizesOf(out), std::vector<int>{2});
  EXPECT_EQ(ItemsOf(out), (std::vector<double>{c, f}));
}

// ---- Marginalization -------------------------------------------------------

TEST(MatrixMarginalize, WeightedSumsByHand) {
  struct Case {
    std::vector<int> sizes;
    std::vector<double> items;
    int dim;
    std::vector<double> weights;
    std::vector<int> outSizes;
    std::vector<double> outItems;
  };
  // In the first case the results are 0.25 * 1 + 0.75 * 3 = 2.5 and 0.25 * 2 + 0.75 * 4 = 3.5. In
  // the third, weights 1 and 10 on the middle dimension give 1 + 30 = 31 and 2 + 40 = 42. The
  // weights need not sum to 1 and may be negative.
  const Case cases[] = {
      {{2, 2}, {1, 2, 3, 4}, 0, {0.25, 0.75}, {2}, {2.5, 3.5}},
      {{2, 2}, {1, 2, 3, 4}, 1, {1, 1}, {2}, {3, 7}},
      {{2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, 1, {1, 10}, {2, 2}, {31, 42, 75, 86}},
      {{2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, 0, {2, -1}, {2, 2}, {-3, -2, -1, 0}},
      {{2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, 2, {1, 0, 99}, {2, 2}, {1, 3, 5, 7}},  // extra weight ignored
      {{3, 1, 2}, {1, 2, 3, 4, 5, 6}, 1, {0.5}, {3, 2}, {0.5, 1, 1.5, 2, 2.5, 3}},
  };
  for (const Case& cs : cases) {
    VRK_matrix m(Ints(cs.sizes));
    ASSERT_EQ(m.SetItemsFromVector(cs.items), 0);
    const VRK_matrix before = m;
    VRK_doubleArray w;
    for (double x : cs.weights) w.Add(x);
    VRK_matrix out = MakeMatrix({1}, {9});
    ASSERT_EQ(m.Marginalize(cs.dim, w, out), 0);
    EXPECT_EQ(SizesOf(out), cs.outSizes);
    EXPECT_EQ(ItemsOf(out), cs.outItems);
    EXPECT_TRUE(m == before);  // the source is left alone
    // The in-place form runs last because it overwrites the source, and must agree with the
    // separate output.
    ASSERT_EQ(m.MarginalizeDimension(cs.dim, w), 0);
    EXPECT_TRUE(m == out);
    // The strides have to shrink along with the sizes, or later index arithmetic would use one
    // dimension too many.
    EXPECT_EQ(m.GetStrides().GetSize(), static_cast<int>(cs.outSizes.size()));
  }
}

TEST(MatrixMarginalize, RefusalsAndOneDimension) {
  VRK_matrix m = MakeMatrix({2, 2}, {1, 2, 3, 4});
  VRK_matrix out = MakeMatrix({1}, {9});
  // As with Slice, a refusal leaves the output empty, whereas the in-place form keeps its table.
  EXPECT_EQ(m.Marginalize(2, Doubles({1, 1}), out), -2);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(m.Marginalize(-1, Doubles({1, 1}), out), -2);
  EXPECT_EQ(m.Marginalize(0, Doubles({1}), out), -2);  // too few weights
  EXPECT_EQ(m.MarginalizeDimension(2, Doubles({1, 1})), -2);
  EXPECT_TRUE(m == MakeMatrix({2, 2}, {1, 2, 3, 4}));

  VRK_matrix one = MakeMatrix({2}, {1, 2});
  out = MakeMatrix({1}, {9});
  // Summing out the sole dimension reports success but gives an empty table, not the total of 3.
  EXPECT_EQ(one.Marginalize(0, Doubles({1, 1}), out), 0);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(out.GetNumberOfDimensions(), 0);
  EXPECT_EQ(one.MarginalizeDimension(0, Doubles({1, 1})), 0);
  EXPECT_EQ(one.GetNumberOfDimensions(), 0);
  EXPECT_EQ(one.GetSize(), 0);
}

// ---- Product and sum ---------------------------------------------------------

TEST(MatrixMultiplyAndSumOut, ByHand) {
  struct Case {
    std::vector<int> sizes;
    std::vector<double> items;
    int dim;
    std::vector<int> otherSizes;
    std::vector<double> otherItems;
    // Entry i names the dimension of this table that dimension i of other follows. It must include
    // the summed dimension, and the matching sizes must be equal.
    std::vector<int> map;
    std::vector<int> outSizes;
    std::vector<double> outItems;
  };
  // For the map {2, 1}, r(0, 0) is x(0, 0, 0) * o(0, 0) + x(0, 1, 0) * o(0, 1) = 1 * 1 + 3 * 2 =
  // 7, and r(0, 1) is 2 * 3 + 4 * 4 = 22.
  const Case cases[] = {
      // 1*10 + 2*100, 3*10 + 4*100
      {{2, 2}, {1, 2, 3, 4}, 1, {2}, {10, 100}, {1}, {2}, {210, 430}},
      // Sum over the first dimension against a table over both: 1*5 + 3*7, 2*6 + 4*8
      {{2, 2}, {1, 2, 3, 4}, 0, {2, 2}, {5, 6, 7, 8}, {0, 1}, {2}, {26, 44}},
      // The same with other's dimensions swapped: 1*5 + 3*6, 2*7 + 4*8
      {{2, 2}, {1, 2, 3, 4}, 0, {2, 2}, {5, 6, 7, 8}, {1, 0}, {2}, {23, 46}},
      // Other over the summed dimension only, first of three: x(0,j,k)... weighted by (1, 2)
      {{2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, 0, {2}, {1, 2}, {0}, {2, 2}, {11, 14, 17, 20}},
      // Other follows dimensions 2 and 1 of this table, summing over 1:
      // r(i, k) = sum_j x(i, j, k) * o(k, j) with o = (1, 2, 3, 4)
      {{2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, 1, {2, 2}, {1, 2, 3, 4}, {2, 1}, {2, 2}, {7, 22, 19, 50}},
      // Two of other's dimensions follow dimension 0, so other is read along
      // its diagonal: r(i) = sum_j x(i, j) * o(i, i, j)
      {{2, 2}, {1, 2, 3, 4}, 1, {2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 1}, {2}, {1 * 1 + 2 * 2, 3 * 7 + 4 * 8}},
      // ... also when that dimension is the summed one: r(k) = sum_j x(j, k) * o(j, j, k)
      {{2, 2}, {1, 2, 3, 4}, 0, {2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 1}, {2}, {1 * 1 + 3 * 7, 2 * 2 + 4 * 8}},
  };
  for (const Case& cs : cases) {
    VRK_matrix m(Ints(cs.sizes));
    ASSERT_EQ(m.SetItemsFromVector(cs.items), 0);
    VRK_matrix other(Ints(cs.otherSizes));
    ASSERT_EQ(other.SetItemsFromVector(cs.otherItems), 0);
    // The result replaces the table itself, so m is built anew for each case.
    ASSERT_EQ(m.MultiplyAndSumOut(cs.dim, other, Ints(cs.map)), 0);
    EXPECT_EQ(SizesOf(m), cs.outSizes);
    EXPECT_EQ(ItemsOf(m), cs.outItems);
    EXPECT_EQ(m.GetStrides().GetSize(), static_cast<int>(cs.outSizes.size()));
  }
}

TEST(MatrixMultiplyAndSumOut, Refusals) {
  const VRK_matrix orig = MakeMatrix({2, 3}, {1, 2, 3, 4, 5, 6});
  const VRK_matrix other2 = MakeMatrix({2}, {1, 1});
  const VRK_matrix other3 = MakeMatrix({3}, {1, 1, 1});
  struct Case {
    int dim;
    // Points at the tables declared above, which outlive the cases.
    const VRK_matrix* other;
    std::vector<int> map;
  };
  const Case cases[] = {
      {1, &other3, {}},      // no dimension of other follows the summed one
      {0, &other3, {1}},     // the map misses the summed dimension
      {2, &other2, {0}},     // no such dimension
      {-1, &other2, {0}},    //
      {0, &other2, {0, 1}},  // map longer than other's dimensions
      {0, &other2, {1}},     // sizes differ
      {0, &other2, {2}},     // map entry outside this table
  };
  for (const Case& cs : cases) {
    VRK_matrix m = orig;
    EXPECT_EQ(m.MultiplyAndSumOut(cs.dim, *cs.other, Ints(cs.map)), -2);
    // The arguments have to be checked before the table is changed, since a refusal must leave it
    // as it was.
    EXPECT_TRUE(m == orig);
  }
  VRK_matrix one = MakeMatrix({3}, {1, 2, 3});
  EXPECT_EQ(one.MultiplyAndSumOut(0, other3, Ints({0})), 0);
  EXPECT_EQ(one.GetNumberOfDimensions(), 0);
  EXPECT_EQ(one.GetSize(), 0);

  // A table multiplied with itself: sum_j x(i, j)^2.
  VRK_matrix sq = MakeMatrix({2, 2}, {1, 2, 3, 4});
  // The table is both factor and result, so items still needed as factors must not be overwritten
  // early. The sums are 1 + 4 = 5 and 9 + 16 = 25.
  ASSERT_EQ(sq.MultiplyAndSumOut(1, sq, Ints({0, 1})), 0);
  EXPECT_EQ(ItemsOf(sq), (std::vector<double>{5, 25}));
}

// ---- Against brute force -----------------------------------------------------

int FlatIndex(const std::vector<int>& sizes, const std::vector<int>& coords) {
  // Computes the row-major index without using strides: for sizes {2, 3}, coordinates {1, 2} give
  // 1, then 1 * 3 + 2 = 5.
  int index = 0;
  for (size_t t = 0; t < sizes.size(); t++) index = index * sizes[t] + coords[t];
  return index;
}

// Every coordinate combination of the sizes in flat order.
std::vector<std::vector<int>> AllCoordinates(const std::vector<int>& sizes) {
  std::vector<std::vector<int>> all;
  std::vector<int> cc(sizes.size(), 0);
  // The product of the sizes fixes the number of steps. Empty sizes give a total of 1, hence one
  // empty combination.
  int total = 1;
  for (int s : sizes) total *= s;
  for (int n = 0; n < total; n++) {
    all.push_back(cc);
    // Counts up the last coordinate and carries to the left on reaching a size, which keeps the
    // list in flat order.
    for (int k = static_cast<int>(sizes.size()) - 1; k >= 0; k--) {
      if (++cc[k] < sizes[k]) break;
      cc[k] = 0;
    }
  }
  return all;
}

// Result (o, i) = sum over j in increasing order, from 0.0, of
// x(o, j, i) * other(the coordinates mapped through the map).
std::vector<double> BruteSumOut(const std::vector<int>& sizes, const std::vector<double>& x, int dim,
                                const std::vector<int>& otherSizes, const std::vector<double>& other,
                                const std::vector<int>& map) {
  std::vector<int> outSizes = sizes;
  outSizes.erase(outSizes.begin() + dim);
  std::vector<double> result;
  for (const std::vector<int>& r : AllCoordinates(outSizes)) {
    // Puts a placeholder for the summed coordinate back into the result's coordinates; the loop
    // below sets it to each j in turn.
    std::vector<int> full = r;
    full.insert(full.begin() + dim, 0);
    double sum = 0.0;
    for (int j = 0; j < sizes[dim]; j++) {
      full[dim] = j;
      std::vector<int> oc(map.size());
      // Reads other's coordinates through the map. A dimension named twice supplies the same
      // coordinate twice, which walks along a diagonal of other.
      for (size_t i = 0; i < map.size(); i++) oc[i] = full[map[i]];
      // Terms are added one by one for increasing j. Floating-point sums depend on the order, and
      // the callers compare exactly, so regrouping this loop could make correct results differ.
      sum = other[FlatIndex(otherSizes, oc)] * x[FlatIndex(sizes, full)] + sum;
    }
    result.push_back(sum);
  }
  return result;
}

// A table shape together with the dimension to be summed out of it.
struct Shape {
  std::vector<int> sizes;
  int dim;
};

// Shapes that reach every path of the summing kernel: the summed dimension
// first, inside and last, trailing dimensions of size 1, many short rows over
// several tiles, and rows longer than a tile.
const Shape kShapes[] = {
    {{4}, 0},          {{3, 5}, 0},          {{3, 5}, 1},          {{2, 3, 4}, 1},
    {{2, 3, 4, 1}, 2}, {{3, 1, 2}, 0},       {{2, 2, 2, 2, 2}, 2}, {{3, 2, 40, 30}, 1},
    {{2, 3, 1100}, 1}, {{2, 1100, 3}, 0},    {{5, 700}, 0},        {{1, 1, 3}, 2},
    {{4, 3, 2, 5}, 3}, {{2, 600, 2}, 1},     {{3, 4, 5, 6}, 0},    {{6, 5, 4, 3}, 2},    {{2, 3, 2, 600}, 1},  {{3, 4, 520}, 0},
};

// Draws n values between -1 and 1. The generator is passed by reference and moves on with each
// call, so changing the order of calls changes the data of all later shapes.
std::vector<double> RandomItems(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = u(rng);
  return v;
}

TEST(MatrixSumOutOracle, MarginalizeMatchesBruteForce) {
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 rng(12345);
  for (const Shape& s : kShapes) {
    VRK_matrix m(Ints(s.sizes));
    std::vector<double> x = RandomItems(rng, m.GetSize());
    m.SetItemsFromVector(x);
    std::vector<double> w = RandomItems(rng, s.sizes[s.dim]);
    VRK_doubleArray weights;
    for (double v : w) weights.Add(v);
    // Marginalizing equals multiplying by a one-dimensional table that follows the summed
    // dimension, so the weights serve as other, with the map {dim}.
    std::vector<double> want = BruteSumOut(s.sizes, x, s.dim, {s.sizes[s.dim]}, w, {s.dim});
    VRK_matrix out;
    ASSERT_EQ(m.Marginalize(s.dim, weights, out), 0);
    // The brute-force sum would hold one number here, but the operation returns an empty table, so
    // the size is checked instead.
    if (s.sizes.size() == 1) {
      EXPECT_EQ(out.GetSize(), 0);
      continue;
    }
    EXPECT_EQ(ItemsOf(out), want) << "sizes " << s.sizes.size() << " dim " << s.dim;
    ASSERT_EQ(m.MarginalizeDimension(s.dim, weights), 0);
    EXPECT_EQ(ItemsOf(m), want);
  }
}

TEST(MatrixSumOutOracle, MultiplyAndSumOutMatchesBruteForce) {
  std::mt19937 rng(777);
  for (const Shape& s : kShapes) {
    int n = static_cast<int>(s.sizes.size());
    for (int trial = 0; trial < 12; trial++) {
      // Other follows a random subset of the dimensions that includes the
      // summed one, in random order, now and then one of them twice.
      std::vector<int> map;
      // The summed dimension always goes in, because a map without it is refused. The others join
      // with even odds.
      for (int t = 0; t < n; t++)
        if (t == s.dim || rng() % 2) map.push_back(t);
      // Roughly one trial in three names a dimension twice, which covers the diagonal reads.
      if (rng() % 3 == 0) map.push_back(map[rng() % map.size()]);
      std::shuffle(map.begin(), map.end(), rng);
      std::vector<int> otherSizes;
      // Sizes are taken after the shuffle, so each dimension of other has the size of the
      // dimension it follows.
      for (int t : map) otherSizes.push_back(s.sizes[t]);
      VRK_matrix other(Ints(otherSizes));
      std::vector<double> y = RandomItems(rng, other.GetSize());
      other.SetItemsFromVector(y);
      VRK_matrix m(Ints(s.sizes));
      // The items are kept in x because the call below overwrites the table while the brute-force
      // check still needs them.
      std::vector<double> x = RandomItems(rng, m.GetSize());
      m.SetItemsFromVector(x);

      ASSERT_EQ(m.MultiplyAndSumOut(s.dim, other, Ints(map)), 0);
      if (n == 1) {
        EXPECT_EQ(m.GetSize(), 0);
        continue;
      }
      std::vector<int> outSizes = s.sizes;
      outSizes.erase(outSizes.begin() + s.dim);
      EXPECT_EQ(SizesOf(m), outSizes);
      EXPECT_EQ(ItemsOf(m), BruteSumOut(s.sizes, x, s.dim, otherSizes, y, map))
          << "shape with " << n << " dimensions, summing " << s.dim;
    }
  }
}

// ---- Pattern tests -----------------------------------------------------------

TEST(MatrixPattern, AllItemsEqual) {
  // Column 0 holds 0 and 0, column 1 holds 5 and 7. The pattern {-1, 0} therefore matches for 0,
  // while {-1, 1} fails for 5 because of the 7.
  const VRK_matrix m = MakeMatrix({2, 2}, {0, 5, 0, 7});
  struct Case {
    std::vector<int> pattern;
    double value;
    // 1 when all matching items equal the value, 0 when one differs, -2 when the pattern is too
    // short or out of range.
    int res;
  };
  const Case cases[] = {
      {{-1, 0}, 0, 1}, {{-1, 0}, 5, 0}, {{-1, 1}, 5, 0}, {{0, 1}, 5, 1},  {{1, -1}, 0, 0},
      {{-1, -1}, 0, 0}, {{-1}, 0, -2},  {{2, -1}, 0, -2}, {{-1, 0, 9}, 0, 1},
  };
  for (const Case& cs : cases) EXPECT_EQ(m.AllItemsEqual(Ints(cs.pattern), cs.value), cs.res);

  VRK_matrix withNaN = MakeMatrix({2}, {std::numeric_limits<double>::quiet_NaN(), 1});
  // NaN does not equal itself, so even a stored NaN fails the test for NaN.
  EXPECT_EQ(withNaN.AllItemsEqual(Ints({0}), std::numeric_limits<double>::quiet_NaN()), 0);

  // A free middle dimension between fixed ones: items (1, j, 0) of sizes (2, 3, 2).
  VRK_matrix t(Ints({2, 3, 2}));
  // The strides of (2, 3, 2) are 6, 2 and 1, so index 6 + 2 * j is item (1, j, 0).
  for (int j = 0; j < 3; j++) t.Subscript(6 + 2 * j) = 4;
  EXPECT_EQ(t.AllItemsEqual(Ints({1, -1, 0}), 4), 1);
  EXPECT_EQ(t.AllItemsEqual(Ints({1, -1, 1}), 0), 1);
  // Freeing the first dimension brings in the items (0, j, 0), which are still zero.
  EXPECT_EQ(t.AllItemsEqual(Ints({-1, -1, 0}), 4), 0);
}

TEST(MatrixPattern, SliceAllEqual) {
  VRK_matrix t(Ints({2, 3, 2}));
  for (int j = 0; j < 3; j++) t.Subscript(6 + 2 * j) = 4;
  // The arguments are two pairs of dimension and position, then the value. This call fixes
  // dimension 0 at 1 and dimension 2 at 0, leaving the three fours.
  EXPECT_TRUE(t.SliceAllEqual(0, 1, 2, 0, 4));
  EXPECT_FALSE(t.SliceAllEqual(0, 1, 2, 1, 4));
  // Selects (0, 2, 1) and (1, 2, 1), flat indices 5 and 11, which are both zero.
  EXPECT_TRUE(t.SliceAllEqual(1, 2, 2, 1, 0));
  // The same dimension twice: the second position counts.
  EXPECT_TRUE(t.SliceAllEqual(2, 1, 2, 0, 0) == false);
  // Position 1 replaces position 0, and all items with last coordinate 1 are zero. Position 0
  // would have included the fours.
  EXPECT_TRUE(t.SliceAllEqual(2, 0, 2, 1, 0));
  // The result is a bool, so a dimension that does not exist reads as false, the same as a
  // mismatch.
  EXPECT_FALSE(t.SliceAllEqual(3, 0, 0, 0, 0));
}

}  // namespace

}  // namespace matrix_sum_out_test
