/*
 * Checks the growable int and double arrays and the overflow-checked arithmetic through their
 * public calls. The array tests build small lists, change them and compare contents, sizes and,
 * where storage matters, capacities. Calls with a status give 0 on success and -2 on refusal, and
 * several checks read the array again to show that a refusal changed nothing. The arithmetic tests
 * sit on the last value that fits and the first that does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundation/checked_math.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "support/matrix_fixtures.h"
#include "support/self_assign.h"

namespace arrays_test {

namespace {

TEST(IntArray, GrowthByDoublingAndExactSizes) {
  VRK_intArray a;
  EXPECT_EQ(a.GetCapacity(), 8);
  for (int i = 0; i < 9; i++) a.Add(i);
  EXPECT_EQ(a.GetCapacity(), 16);
  EXPECT_EQ(a.GetSize(), 9);

  VRK_doubleArray d;
  for (int i = 0; i < 5; i++) d.Add(i);
  EXPECT_EQ(d.GetCapacity(), 8);

  VRK_intArray b;
  // A requested size is taken exactly, 20 and not a doubled 32, and shrinking to 5 below keeps the
  // 20 slots.
  ASSERT_EQ(b.SetSize(20), 0);
  EXPECT_EQ(b.GetCapacity(), 20);
  for (int i = 0; i < 20; i++) b[i] = i * 3;
  ASSERT_EQ(b.SetSize(5), 0);
  EXPECT_EQ(b.GetCapacity(), 20);
  EXPECT_EQ(b[4], 12);
  EXPECT_EQ(b.SetSize(-1), -2);
  EXPECT_EQ(b.GetSize(), 5);
  // Back to 20 entries within the kept capacity, so the Add that follows is the 21st and doubles
  // 20 to 40.
  b.SetSize(20);
  b.Add(1);
  EXPECT_EQ(b.GetCapacity(), 40);
}

TEST(IntArray, CopyAndAssignKeepInlineRules) {
  VRK_intArray five = Ints({1, 2, 3, 4, 5});
  // Five entries fit the initial 8 slots, so the copy keeps 8; nine do not, and that copy gets
  // exactly 9.
  VRK_intArray c5(five);
  EXPECT_EQ(c5.GetCapacity(), 8);
  EXPECT_TRUE(c5 == five);

  VRK_intArray nine = Ints({1, 2, 3, 4, 5, 6, 7, 8, 9});
  VRK_intArray c9(nine);
  EXPECT_EQ(c9.GetCapacity(), 9);
  EXPECT_TRUE(c9 == nine);

  tarsk_test::AssignToItself(c9);
  EXPECT_EQ(c9.GetSize(), 9);

  VRK_intArray big;
  big.SetSize(20);
  big = Ints({7, 8, 9});
  EXPECT_EQ(big.GetCapacity(), 20);
  EXPECT_EQ(big.GetSize(), 3);
  EXPECT_EQ(big[2], 9);
}

TEST(IntArray, DeletionAndSearch) {
  VRK_intArray empty;
  EXPECT_EQ(empty.DeleteLast(), -2);
  VRK_intArray a = Ints({4, 7, 4, 9});
  EXPECT_EQ(a.FindPosition(5), -2);
  EXPECT_EQ(a.FindPosition(4), 0);
  EXPECT_EQ(a.DeleteByContent(4), 0);
  EXPECT_TRUE(a == Ints({7, 4, 9}));
  EXPECT_EQ(a.DeleteByContent(5), -2);
  a.Delete(7);  // outside: nothing happens
  EXPECT_TRUE(a == Ints({7, 4, 9}));
  a.Delete(0);
  EXPECT_TRUE(a == Ints({4, 9}));
  EXPECT_EQ(a.DeleteLast(), 0);
  EXPECT_TRUE(a == Ints({4}));
}

TEST(IntArray, Permutations) {
  VRK_intArray empty;
  EXPECT_TRUE(empty.IsPermutation());
  EXPECT_TRUE(empty.IsIdentity());

  VRK_intArray a = Ints({10, 20, 30});
  // Refused in turn for a wrong length, a repeated index and an index past the end.
  EXPECT_EQ(a.Permute(Ints({0, 1})), -2);
  EXPECT_EQ(a.Permute(Ints({0, 0, 1})), -2);
  EXPECT_EQ(a.Permute(Ints({0, 1, 3})), -2);
  EXPECT_TRUE(a == Ints({10, 20, 30}));
  // Place i receives the old entry p[i]: 30 from index 2, 10 from index 0, 20 from index 1. The
  // opposite reading would give {20, 30, 10}.
  EXPECT_EQ(a.Permute(Ints({2, 0, 1})), 0);
  EXPECT_TRUE(a == Ints({30, 10, 20}));
  EXPECT_EQ(a.Permute(Ints({0, 1, 2})), 0);
  EXPECT_TRUE(a == Ints({30, 10, 20}));

  VRK_intArray id = Ints({5});
  id.SetIdentity(-1);
  EXPECT_TRUE(id == Ints({5}));
  id.SetIdentity(0);
  EXPECT_EQ(id.GetSize(), 0);
  id.SetIdentity(4);
  EXPECT_TRUE(id == Ints({0, 1, 2, 3}));
  EXPECT_TRUE(id.IsIdentity());

  // Permuting an array that lives on the heap keeps its entries intact.
  VRK_intArray big;
  std::vector<int> perm;
  for (int i = 0; i < 50; i++) {
    big.Add(i * i);
    perm.push_back(49 - i);
  }
  VRK_intArray p;
  for (int x : perm) p.Add(x);
  ASSERT_EQ(big.Permute(p), 0);
  for (int i = 0; i < 50; i++) EXPECT_EQ(big[i], (49 - i) * (49 - i));
}

TEST(IntArray, SwapAcrossInlineAndHeap) {
  VRK_intArray small = Ints({1, 2});
  VRK_intArray large;
  for (int i = 0; i < 12; i++) large.Add(i);
  // Two entries fit the 8 inline slots and twelve do not, so exchanging heap pointers alone would
  // lose the short list.
  small.Swap(large);
  EXPECT_EQ(small.GetSize(), 12);
  EXPECT_EQ(small[11], 11);
  EXPECT_TRUE(large == Ints({1, 2}));
  large.Add(3);  // still usable on its inline storage
  EXPECT_TRUE(large == Ints({1, 2, 3}));
}

TEST(DoubleArray, EqualityIsExact) {
  VRK_doubleArray a, b;
  a.Add(0.5);
  b.Add(0.5);
  EXPECT_TRUE(a == b);
  // Doubles just above 0.5 lie about 1.1e-16 apart, so this rounds to the next one up, not back to
  // 0.5.
  b[0] = 0.5 + 1e-16;
  a[0] = 0.5 + 1e-16;
  EXPECT_TRUE(a == b);
  // NaN is unequal to itself, so arrays with identical entries still compare unequal.
  a[0] = std::numeric_limits<double>::quiet_NaN();
  b[0] = a[0];
  EXPECT_FALSE(a == b);
}

TEST(CheckedMath, Overflow) {
  EXPECT_EQ(VRK_smulThrowOnOverflow(46340, 46341), 2147441940);
  EXPECT_EQ(VRK_smulThrowOnOverflow(-65536, 32768), -2147483647 - 1);
  try {
    VRK_smulThrowOnOverflow(65536, 32768);
    FAIL();
  } catch (const std::overflow_error& e) {
    EXPECT_STREQ(e.what(), "VRK_smulThrowOnOverflow");
  }
  int64_t v = int64_t(1) << 62;
  // 2^63 does not fit, so v must keep 2^62; times -2 gives -2^63, which fits and is stored in v.
  EXPECT_FALSE(VRK_checkedMul(v, 2));
  EXPECT_EQ(v, int64_t(1) << 62);
  EXPECT_TRUE(VRK_checkedMul(v, -2));
  EXPECT_EQ(v, INT64_MIN);
  v = int64_t(1) << 62;
  try {
    VRK_ptrDiffMulThrowOnOverflow(v, 2);
    FAIL();
  } catch (const std::overflow_error& e) {
    EXPECT_STREQ(e.what(), "VRK_ptrDiffMulThrowOnOverflow");
  }
  EXPECT_EQ(v, int64_t(1) << 62);
}

// Products written out in full, however large; by hand: 2^31 - 1 is the
// largest that fits an int, 2^64 = 18446744073709551616, and 3^50 =
// 717897987691852588770249.
TEST(CheckedMath, ProductTextIsExactBeyondAnyIntegerType) {
  struct Case {
    std::vector<int> sizes;
    const char* text;
    bool fits;
  };
  const std::vector<int> twos(64, 2), threes(50, 3);
  const Case cases[] = {
      {{}, "1", true},
      {{2147483647}, "2147483647", true},
      {{2, 1073741824}, "2147483648", false},
      {{46341, 46341}, "2147488281", false},
      {{46340, 46341}, "2147441940", true},
      {twos, "18446744073709551616", false},
      {threes, "717897987691852588770249", false},
      {{0, 5, -3, 7}, "35", true},  // sizes below 1 count as 1
  };
  for (const Case& c : cases) {
    // Starts as the wrong answer, so the check passes only if the call writes the flag.
    bool fits = !c.fits;
    EXPECT_EQ(VRK_productText(c.sizes.data(), static_cast<int>(c.sizes.size()), &fits), c.text);
    EXPECT_EQ(fits, c.fits) << c.text;
  }
}

TEST(CheckedMath, PairSecondGreater) {
  // Only the second members count, here 0 > -1, and equal ones give false both ways, as a strict
  // ordering requires.
  EXPECT_TRUE(VRK_pairSecondGreater({5, 0}, {0, -1}));
  EXPECT_FALSE(VRK_pairSecondGreater({0, -1}, {5, 0}));
  EXPECT_FALSE(VRK_pairSecondGreater({1, 7}, {9, 7}));
  EXPECT_FALSE(VRK_pairSecondGreater({9, 7}, {1, 7}));
}

}  // namespace

}  // namespace arrays_test
