// The extended-range kernels: every vector form gives the one-by-one form's
// entries to the bit, and the one-by-one form gives the exact value within
// a double's rounding, on entries that lie many steps apart, zeros, and
// mantissas at the edges of their range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "inference/wide_entry.h"
#include "inference/wide_kernels.h"
#include "support/seed_count.h"

namespace wide_kernels_test {

namespace {

using vrk_wide::ColumnTable;
using vrk_wide::Columns;
using vrk_wide::ConstColumns;
using vrk_wide::Scaled;

// The widths this processor can run, the reference first.
std::vector<int> Widths() {
  std::vector<int> widths = {1};
  vrk_wide::UseVectorWidth(8);
  const int widest = vrk_wide::VectorWidth();
  if (widest >= 4) widths.push_back(4);
  if (widest >= 8) widths.push_back(8);
  return widths;
}

// Restores the widest width when a test ends, whatever it narrowed.
class WidthGuard {
 public:
  ~WidthGuard() { vrk_wide::UseVectorWidth(8); }
};

// An entry as the pass makes them: zero, or a mantissa within
// [2^-256, 2^256) (the edges among them) with an exponent a few steps
// either side of 0.
Scaled RandomEntry(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> kind(0, 9), step(-3, 3), power(-256, 255);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  const int k = kind(rng);
  if (k == 0) return Scaled();
  double m = std::ldexp(unit(rng), power(rng));
  if (k == 1) m = vrk_wide::kLow;
  if (k == 2) m = std::nextafter(vrk_wide::kHigh, 0.0);
  if (k == 3) m = 1.0;
  return Scaled{m, static_cast<double>(step(rng))};
}

ColumnTable RandomTable(std::mt19937_64& rng, size_t n) {
  ColumnTable t;
  t.AssignZeros(n);
  for (size_t j = 0; j < n; j++) t.Set(j, RandomEntry(rng));
  return t;
}

bool SameBits(const Scaled& a, const Scaled& b) {
  return std::memcmp(&a.m, &b.m, sizeof(double)) == 0 && std::memcmp(&a.e, &b.e, sizeof(double)) == 0;
}

void ExpectSameTables(const ColumnTable& a, const ColumnTable& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t j = 0; j < a.size(); j++)
    ASSERT_TRUE(SameBits(a.Get(j), b.Get(j)))
        << what << ": entry " << j << " is (" << a.Get(j).m << ", " << a.Get(j).e << ") one by one and ("
        << b.Get(j).m << ", " << b.Get(j).e << ") in vectors";
}

// log2 of an entry's value (-inf for zero), from its parts.
long double Log2(const Scaled& x) {
  if (x.m == 0) return -INFINITY;
  return std::log2(static_cast<long double>(x.m)) + 512.0L * static_cast<long double>(x.e);
}

// Whether an entry lies in its range: zero with an exponent far below any
// number's (a product with a zero moves it a few steps), or a mantissa
// within [2^-256, 2^256) with a number's exponent.
bool Settled(const Scaled& x) {
  if (x.m == 0) return x.e < vrk_wide::kZeroStep / 2;
  return x.m >= vrk_wide::kLow && x.m < vrk_wide::kHigh && x.e > vrk_wide::kZeroStep / 2;
}

// The sum of entries in long double, its log2 (entries many steps below
// the largest vanish, as they vanish from a double's sum).
long double Log2OfSum(const std::vector<Scaled>& terms) {
  long double top = -INFINITY;
  for (const Scaled& t : terms) top = std::max(top, Log2(t));
  if (std::isinf(top)) return top;
  long double sum = 0;
  for (const Scaled& t : terms)
    if (t.m != 0) sum += std::exp2(Log2(t) - top);
  return top + std::log2(sum);
}

// Runs `kernel` on copies of the same inputs at every width and checks
// that each gives the reference's entries.
template <class Kernel>
void CompareWidths(const ColumnTable& start, Kernel kernel, const std::string& what) {
  WidthGuard guard;
  ColumnTable reference;
  for (int width : Widths()) {
    vrk_wide::UseVectorWidth(width);
    ColumnTable t = start;
    kernel(t);
    if (width == 1)
      reference = t;
    else
      ExpectSameTables(reference, t, what + " at width " + std::to_string(width));
  }
}

}  // namespace

// Products and sums of single entries against long double arithmetic on
// the logarithms: the exponent bookkeeping and the settling are right.
TEST(WideEntry, TimesAndAddKeepTheValueAndTheRange) {
  std::mt19937_64 rng(7);
  for (int seed : tarsk_test::Seeds(20000)) {
    (void)seed;
    const Scaled a = RandomEntry(rng), b = RandomEntry(rng);
    const Scaled p = vrk_wide::Times(a, b);
    ASSERT_TRUE(Settled(p)) << p.m << " " << p.e;
    if (a.m == 0 || b.m == 0) {
      EXPECT_EQ(p.m, 0.0);
    } else {
      EXPECT_NEAR(static_cast<double>(Log2(p)), static_cast<double>(Log2(a) + Log2(b)), 1e-12);
    }
    Scaled s = a;
    vrk_wide::Add(s, b);
    ASSERT_TRUE(Settled(s)) << s.m << " " << s.e;
    const long double expected = Log2OfSum({a, b});
    if (std::isinf(expected)) {
      EXPECT_EQ(s.m, 0.0);
    } else {
      EXPECT_NEAR(static_cast<double>(Log2(s)), static_cast<double>(expected), 1e-12);
    }
  }
}

TEST(WideKernels, ProductsAreTheSameToTheBitAtEveryWidth) {
  std::mt19937_64 rng(11);
  for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 16, 31, 64, 100}) {
    const ColumnTable a = RandomTable(rng, static_cast<size_t>(n));
    const ColumnTable b = RandomTable(rng, static_cast<size_t>(n));
    const Scaled single = RandomEntry(rng);
    std::vector<int64_t> offsets(static_cast<size_t>(n));
    std::uniform_int_distribution<int64_t> pick(0, n > 0 ? n - 1 : 0);
    for (int64_t& o : offsets) o = pick(rng);
    const std::string size = " of " + std::to_string(n);
    CompareWidths(a, [&](ColumnTable& t) { vrk_wide::TimesEach(t.Data(), b.Data(), n); }, "TimesEach" + size);
    CompareWidths(a, [&](ColumnTable& t) { vrk_wide::TimesOne(t.Data(), single, n); }, "TimesOne" + size);
    CompareWidths(
        a, [&](ColumnTable& t) { vrk_wide::TimesGathered(t.Data(), b.Data(), offsets.data(), n); },
        "TimesGathered" + size);
    CompareWidths(a, [&](ColumnTable& t) { vrk_wide::AddEach(t.Data(), b.Data(), n); }, "AddEach" + size);
    CompareWidths(a, [&](ColumnTable& t) { vrk_wide::OverEach(t.Data(), b.Data(), n); }, "OverEach" + size);
    CompareWidths(
        a, [&](ColumnTable& t) { vrk_wide::CopyGathered(t.Data(), b.Data(), offsets.data(), n); },
        "CopyGathered" + size);
    // Quotients: 0 under a zero divisor, else the quotient of the values.
    ColumnTable quotient = a;
    vrk_wide::OverEach(quotient.Data(), b.Data(), n);
    for (size_t j = 0; j < static_cast<size_t>(n); j++) {
      const Scaled q = quotient.Get(j);
      ASSERT_TRUE(Settled(q));
      if (b.Get(j).m == 0 || a.Get(j).m == 0) {
        EXPECT_EQ(q.m, 0.0);
      } else {
        EXPECT_NEAR(static_cast<double>(Log2(q)), static_cast<double>(Log2(a.Get(j)) - Log2(b.Get(j))), 1e-12);
      }
    }
    // Products of every entry by its own factor, checked against the
    // logarithms, at the widest width.
    ColumnTable product = a;
    vrk_wide::TimesEach(product.Data(), b.Data(), n);
    for (size_t j = 0; j < static_cast<size_t>(n); j++) {
      ASSERT_TRUE(Settled(product.Get(j)));
      if (a.Get(j).m != 0 && b.Get(j).m != 0) {
        EXPECT_NEAR(static_cast<double>(Log2(product.Get(j))),
                    static_cast<double>(Log2(a.Get(j)) + Log2(b.Get(j))), 1e-12);
      }
    }
  }
  for (int width : {4, 5, 8, 13}) {
    for (int repeats : {1, 2, 5}) {
      const ColumnTable a = RandomTable(rng, static_cast<size_t>(width * repeats));
      const ColumnTable b = RandomTable(rng, static_cast<size_t>(width));
      CompareWidths(
          a, [&](ColumnTable& t) { vrk_wide::TimesRepeated(t.Data(), b.Data(), width, repeats); },
          "TimesRepeated " + std::to_string(width) + " x " + std::to_string(repeats));
    }
  }
}

// Folds of every stretch width (below, at and above a vector's width) and
// repeat count: the same bits at every width, the right sums.
TEST(WideKernels, FoldsAreTheSameToTheBitAtEveryWidthAndSumTheRepeats) {
  std::mt19937_64 rng(13);
  for (int f : {1, 2, 3, 4, 5, 7, 8, 9, 12, 17, 33}) {
    for (int c : {2, 3, 4, 8, 11, 19}) {
      for (int groups : {1, 2, 5, 9, 17}) {
        const ColumnTable in = RandomTable(rng, static_cast<size_t>(f * c * groups));
        ColumnTable out;
        out.AssignZeros(static_cast<size_t>(f * groups));
        const std::string what = "fold f " + std::to_string(f) + " c " + std::to_string(c) + " groups " +
                                 std::to_string(groups);
        CompareWidths(
            out, [&](ColumnTable& t) { vrk_wide::FoldRepeats(in.Data(), f, c, groups, t.Data()); }, what);
        vrk_wide::FoldRepeats(in.Data(), f, c, groups, out.Data());
        for (int g = 0; g < groups; g++)
          for (int x = 0; x < f; x++) {
            std::vector<Scaled> terms;
            for (int r = 0; r < c; r++) terms.push_back(in.Get(static_cast<size_t>((g * c + r) * f + x)));
            const Scaled got = out.Get(static_cast<size_t>(g * f + x));
            ASSERT_TRUE(Settled(got)) << what;
            const long double expected = Log2OfSum(terms);
            if (std::isinf(expected))
              EXPECT_EQ(got.m, 0.0) << what;
            else
              EXPECT_NEAR(static_cast<double>(Log2(got)), static_cast<double>(expected), 1e-12) << what;
          }
      }
    }
  }
}

TEST(WideKernels, AddAllIsTheSameToTheBitAtEveryWidthAndSumsEveryEntry) {
  std::mt19937_64 rng(17);
  for (int n = 0; n <= 21; n++) {
    const ColumnTable x = RandomTable(rng, static_cast<size_t>(n));
    const Scaled start = RandomEntry(rng);
    ColumnTable holder;
    holder.AssignZeros(1);
    holder.Set(0, start);
    CompareWidths(
        holder,
        [&](ColumnTable& t) {
          Scaled s = t.Get(0);
          vrk_wide::AddAll(s, x.Data(), n);
          t.Set(0, s);
        },
        "AddAll of " + std::to_string(n));
    Scaled s = start;
    vrk_wide::AddAll(s, x.Data(), n);
    std::vector<Scaled> terms = {start};
    for (int j = 0; j < n; j++) terms.push_back(x.Get(static_cast<size_t>(j)));
    const long double expected = Log2OfSum(terms);
    if (std::isinf(expected))
      EXPECT_EQ(s.m, 0.0);
    else
      EXPECT_NEAR(static_cast<double>(Log2(s)), static_cast<double>(expected), 1e-12) << n;
  }
}

// Narrowing never widens past the processor, and the widest is restored.
TEST(WideKernels, WidthIsOneFourOrEightAndNeverBeyondTheProcessor) {
  WidthGuard guard;
  vrk_wide::UseVectorWidth(8);
  const int widest = vrk_wide::VectorWidth();
  EXPECT_TRUE(widest == 1 || widest == 4 || widest == 8);
  vrk_wide::UseVectorWidth(1);
  EXPECT_EQ(vrk_wide::VectorWidth(), 1);
  vrk_wide::UseVectorWidth(6);
  EXPECT_EQ(vrk_wide::VectorWidth(), widest >= 4 ? 4 : 1);
  vrk_wide::UseVectorWidth(64);
  EXPECT_EQ(vrk_wide::VectorWidth(), widest);
}

}  // namespace wide_kernels_test
