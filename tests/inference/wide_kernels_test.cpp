// The extended-range kernels: every vector form gives the one-by-one form's
// entries to the bit, and the one-by-one form gives the exact value within
// a double's rounding, on entries that lie many steps apart, zeros, and
// mantissas at the edges of their range; the forms agree on infinite and
// NaN entries too. The vector forms run here as the processor runs them
// where it has their instructions, and under an emulation of those
// instructions everywhere, so that each is checked on any machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "inference/wide_entry.h"
#include "inference/wide_kernels.h"
#include "support/seed_count.h"
#include "support/wide_kernels_emulated.h"
#include "support/wide_width.h"

namespace wide_kernels_test {

namespace {

using vrk_wide::ColumnTable;
using vrk_wide::Columns;
using vrk_wide::ConstColumns;
using vrk_wide::Scaled;

using tarsk_test::WideWidthGuard;
using tarsk_test::WidestWideWidth;

// One form of the kernels: the engine's own at a width (the processor's
// instructions, as the engine chooses them), or a vector form under
// emulation (width 0).
struct Form {
  std::string name;
  int width;
  void (*timesEach)(Columns, ConstColumns, int64_t);
  void (*timesRepeated)(Columns, ConstColumns, int64_t, int64_t);
  void (*timesOne)(Columns, const Scaled&, int64_t);
  void (*timesGathered)(Columns, ConstColumns, const int64_t*, int64_t);
  void (*overEach)(Columns, ConstColumns, int64_t);
  void (*copyEach)(Columns, ConstColumns, int64_t);
  void (*copyGathered)(Columns, ConstColumns, const int64_t*, int64_t);
  void (*addEach)(Columns, ConstColumns, int64_t);
  void (*addAll)(Scaled&, ConstColumns, int64_t);
  void (*foldRepeats)(ConstColumns, int64_t, int64_t, int64_t, Columns);
};

#define TARSK_KERNELS_OF(ns)                                                                          \
  &ns::TimesEach, &ns::TimesRepeated, &ns::TimesOne, &ns::TimesGathered, &ns::OverEach, &ns::CopyEach, \
      &ns::CopyGathered, &ns::AddEach

// The engine's forms this processor runs, the one-by-one reference first,
// then both vector forms under emulation.
std::vector<Form> Forms() {
  std::vector<Form> forms;
  for (int width : {1, 4, 8})
    if (width <= WidestWideWidth())
      forms.push_back(Form{"the engine's at width " + std::to_string(width), width,
                           TARSK_KERNELS_OF(vrk_wide), &vrk_wide::AddAll, &vrk_wide::FoldRepeats});
  forms.push_back(Form{"AVX2 emulated", 0, TARSK_KERNELS_OF(vrk_wide::emulated_avx2), &vrk_wide::emulated_avx2::AddAll,
                       &vrk_wide::emulated_avx2::FoldRepeats});
  // Partial sums by j mod 4 are the AVX2 form's at both widths.
  forms.push_back(Form{"AVX-512 emulated", 0, TARSK_KERNELS_OF(vrk_wide::emulated_avx512),
                       &vrk_wide::emulated_avx2::AddAll, &vrk_wide::emulated_avx512::FoldRepeats});
  return forms;
}

#undef TARSK_KERNELS_OF

// An entry as the pass makes them: zero, or a mantissa within
// [2^-256, 2^256) (the edges among them) with an exponent a few steps
// either side of 0. With `odd`, also entries no input makes: a mantissa
// or an exponent that is infinite or NaN, and a zero of sign -.
Scaled RandomEntry(std::mt19937_64& rng, bool odd = false) {
  std::uniform_int_distribution<int> kind(odd ? -6 : 0, 9), step(-3, 3), power(-256, 255);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  const int k = kind(rng);
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  if (k < 0) {
    const Scaled finite{std::ldexp(unit(rng), power(rng)), static_cast<double>(step(rng))};
    const Scaled odds[6] = {{inf, finite.e}, {nan, finite.e}, {finite.m, nan},
                            {finite.m, inf}, {finite.m, -inf}, {-0.0, vrk_wide::kZeroStep}};
    return odds[-k - 1];
  }
  if (k == 0) return Scaled();
  double m = std::ldexp(unit(rng), power(rng));
  if (k == 1) m = vrk_wide::kLow;
  if (k == 2) m = std::nextafter(vrk_wide::kHigh, 0.0);
  if (k == 3) m = 1.0;
  return Scaled{m, static_cast<double>(step(rng))};
}

ColumnTable RandomTable(std::mt19937_64& rng, size_t n, bool odd = false) {
  ColumnTable t;
  t.AssignZeros(n);
  for (size_t j = 0; j < n; j++) t.Set(j, RandomEntry(rng, odd));
  return t;
}

// The same bits, or both NaN: which NaN an operation of two NaNs gives
// follows the order of its operands, which the compiler may swap in one
// form and not in another.
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof(double)) == 0 || (std::isnan(a) && std::isnan(b));
}
bool SameBits(const Scaled& a, const Scaled& b) { return SameBits(a.m, b.m) && SameBits(a.e, b.e); }

void ExpectSameTables(const ColumnTable& a, const ColumnTable& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t j = 0; j < a.size(); j++)
    ASSERT_TRUE(SameBits(a.Get(j), b.Get(j)))
        << what << ": entry " << j << " is (" << a.Get(j).m << ", " << a.Get(j).e << ") one by one and ("
        << b.Get(j).m << ", " << b.Get(j).e << ") there";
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

// Runs `kernel` on copies of the same inputs in every form and checks that
// each gives the reference's entries.
template <class Kernel>
void CompareForms(const ColumnTable& start, Kernel kernel, const std::string& what) {
  WideWidthGuard guard;
  ColumnTable reference;
  bool first = true;
  for (const Form& form : Forms()) {
    if (form.width > 0) vrk_wide::UseVectorWidth(form.width);
    ColumnTable t = start;
    kernel(form, t);
    if (first)
      reference = t;
    else
      ExpectSameTables(reference, t, what + " in " + form.name);
    first = false;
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

namespace {

// Every kernel of one or two tables of n entries, in every form: products,
// quotients, sums and copies, by entry, by one entry, gathered and
// repeated; folds of every stretch width and repeat count; partial sums.
void CompareEveryKernel(std::mt19937_64& rng, int n, bool odd) {
  const ColumnTable a = RandomTable(rng, static_cast<size_t>(n), odd);
  const ColumnTable b = RandomTable(rng, static_cast<size_t>(n), odd);
  const Scaled single = RandomEntry(rng, odd);
  std::vector<int64_t> offsets(static_cast<size_t>(n));
  std::uniform_int_distribution<int64_t> pick(0, n > 0 ? n - 1 : 0);
  for (int64_t& o : offsets) o = pick(rng);
  const std::string size = " of " + std::to_string(n) + (odd ? " with odd entries" : "");
  CompareForms(a, [&](const Form& k, ColumnTable& t) { k.timesEach(t.Data(), b.Data(), n); }, "TimesEach" + size);
  CompareForms(a, [&](const Form& k, ColumnTable& t) { k.timesOne(t.Data(), single, n); }, "TimesOne" + size);
  CompareForms(
      a, [&](const Form& k, ColumnTable& t) { k.timesGathered(t.Data(), b.Data(), offsets.data(), n); },
      "TimesGathered" + size);
  CompareForms(a, [&](const Form& k, ColumnTable& t) { k.addEach(t.Data(), b.Data(), n); }, "AddEach" + size);
  CompareForms(a, [&](const Form& k, ColumnTable& t) { k.overEach(t.Data(), b.Data(), n); }, "OverEach" + size);
  CompareForms(a, [&](const Form& k, ColumnTable& t) { k.copyEach(t.Data(), b.Data(), n); }, "CopyEach" + size);
  CompareForms(
      a, [&](const Form& k, ColumnTable& t) { k.copyGathered(t.Data(), b.Data(), offsets.data(), n); },
      "CopyGathered" + size);
  ColumnTable holder;
  holder.AssignZeros(1);
  holder.Set(0, single);
  CompareForms(
      holder,
      [&](const Form& k, ColumnTable& t) {
        Scaled sum = t.Get(0);
        k.addAll(sum, a.Data(), n);
        t.Set(0, sum);
      },
      "AddAll" + size);
  // A's entries as the repeats of stretches of every width that divides n.
  for (int f = 1; f <= n; f++) {
    if (n % f != 0) continue;
    CompareForms(
        a, [&](const Form& k, ColumnTable& t) { k.timesRepeated(t.Data(), b.Data(), f, n / f); },
        "TimesRepeated " + std::to_string(f) + " x " + std::to_string(n / f) + size);
    for (int c = 2; c <= n / f; c++) {
      if ((n / f) % c != 0) continue;
      ColumnTable out;
      out.AssignZeros(static_cast<size_t>(n / c));
      CompareForms(
          out, [&](const Form& k, ColumnTable& t) { k.foldRepeats(a.Data(), f, c, n / (f * c), t.Data()); },
          "FoldRepeats f " + std::to_string(f) + " c " + std::to_string(c) + size);
    }
  }
}

}  // namespace

TEST(WideKernels, EveryKernelIsTheSameToTheBitInEveryForm) {
  std::mt19937_64 rng(11);
  for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 12, 16, 24, 31, 64, 100}) CompareEveryKernel(rng, n, false);
}

// Entries no input makes (tables are checked finite before any update)
// still give the one-by-one form's results in every form: an infinite or
// NaN mantissa two steps below a sum's exponent gives NaN there too (its
// product by 0), and a NaN divisor divides.
TEST(WideKernels, EveryFormAgreesOnInfiniteAndNaNEntries) {
  std::mt19937_64 rng(19);
  for (int n : {1, 4, 8, 9, 16, 24, 40, 64}) CompareEveryKernel(rng, n, true);
}

// Products and quotients of every entry against the logarithms, in the
// engine's own form.
TEST(WideKernels, ProductsAndQuotientsAreTheValuesOfTheirEntries) {
  std::mt19937_64 rng(23);
  for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 16, 31, 64, 100}) {
    const ColumnTable a = RandomTable(rng, static_cast<size_t>(n));
    const ColumnTable b = RandomTable(rng, static_cast<size_t>(n));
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
}

// Folds of every stretch width (below, at and above a vector's width) and
// repeat count: the same bits in every form, the right sums.
TEST(WideKernels, FoldsAreTheSameToTheBitInEveryFormAndSumTheRepeats) {
  std::mt19937_64 rng(13);
  for (int f : {1, 2, 3, 4, 5, 7, 8, 9, 12, 17, 33}) {
    for (int c : {2, 3, 4, 8, 11, 19}) {
      for (int groups : {1, 2, 5, 9, 17}) {
        const ColumnTable in = RandomTable(rng, static_cast<size_t>(f * c * groups));
        ColumnTable out;
        out.AssignZeros(static_cast<size_t>(f * groups));
        const std::string what = "fold f " + std::to_string(f) + " c " + std::to_string(c) + " groups " +
                                 std::to_string(groups);
        CompareForms(
            out, [&](const Form& k, ColumnTable& t) { k.foldRepeats(in.Data(), f, c, groups, t.Data()); }, what);
        vrk_wide::FoldRepeats(in.Data(), f, c, groups, out.Data());
        for (int g = 0; g < groups; g++)
          for (int x = 0; x < f; x++) {
            std::vector<Scaled> terms;
            for (int r = 0; r < c; r++) terms.push_back(in.Get(static_cast<size_t>((g * c + r) * f + x)));
            const Scaled got = out.Get(static_cast<size_t>(g * f + x));
            ASSERT_TRUE(Settled(got)) << what;
            const long double expected = Log2OfSum(terms);
            if (std::isinf(expected)) {
              EXPECT_EQ(got.m, 0.0) << what;
            } else {
              EXPECT_NEAR(static_cast<double>(Log2(got)), static_cast<double>(expected), 1e-12) << what;
            }
          }
      }
    }
  }
}

TEST(WideKernels, AddAllSumsEveryEntry) {
  std::mt19937_64 rng(17);
  for (int n = 0; n <= 21; n++) {
    const ColumnTable x = RandomTable(rng, static_cast<size_t>(n));
    const Scaled start = RandomEntry(rng);
    Scaled s = start;
    vrk_wide::AddAll(s, x.Data(), n);
    std::vector<Scaled> terms = {start};
    for (int j = 0; j < n; j++) terms.push_back(x.Get(static_cast<size_t>(j)));
    const long double expected = Log2OfSum(terms);
    if (std::isinf(expected)) {
      EXPECT_EQ(s.m, 0.0);
    } else {
      EXPECT_NEAR(static_cast<double>(Log2(s)), static_cast<double>(expected), 1e-12) << n;
    }
  }
}

// Narrowing never widens past the processor, and the width is restored.
TEST(WideKernels, WidthIsOneFourOrEightAndNeverBeyondTheProcessor) {
  WideWidthGuard guard;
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
