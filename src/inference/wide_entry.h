// One entry of the extended-range tables (wide_propagation.h) and its
// arithmetic, shared by the pass and its table kernels (wide_kernels.h).
//
// A nonnegative number as m x 2^(512 e), each entry with its own exponent:
// m is 0 or lies within [2^-256, 2^256), so that the product or quotient of
// two mantissas never leaves the range of normal doubles, and e takes what
// the mantissa cannot hold. No product of such numbers underflows. The
// exponent counts steps of 2^512 rather than single powers of two: two
// entries of one table mostly share a step, and a sum of entries one step
// apart aligns them by one exact product, where single powers would need a
// scaling by an arbitrary power of two in every sum (a library call, most of
// the pass's time). Entries two or more steps apart differ by more than
// 2^512, and the smaller vanishes beside the larger as it would in a
// double's sum.
//
// The exponent is held as a double (an integer far within a double's 53
// bits), so that the vector kernels compute mantissas and exponents alike
// in floating-point registers.
//
// A zero carries the exponent kZeroStep, far below any number's (a product
// of doubles' worth of steps never comes near it), so that a sum takes the
// larger exponent without asking which entry is zero, and no operation
// branches on its operands: the entries of one table can lie many steps
// apart, and a branch on their steps would be mispredicted at every turn.
#ifndef TARSK_INFERENCE_WIDE_ENTRY_H
#define TARSK_INFERENCE_WIDE_ENTRY_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vrk_wide {

constexpr double kZeroStep = -0x1p40;

struct Scaled {
  double m = 0;
  double e = kZeroStep;
};

constexpr double kLow = 0x1p-256, kHigh = 0x1p256, kStepDown = 0x1p-512, kStepUp = 0x1p512;
constexpr int kStepBits = 512;

// The factor that brings a mantissa back within [2^-256, 2^256), by one
// plus the steps it moves the exponent (a table rather than a choice, which
// the compiler could make a branch).
constexpr double kSettle[3] = {kStepUp, 1.0, kStepDown};

// Brings a product, quotient or sum, m x 2^(512 e), back within
// [2^-256, 2^256): each of them lies within a step of it. A zero keeps a
// zero's exponent.
// The larger of two exponents, without a branch (which the compiler may
// make of std::max on doubles; exponents are never NaN).
inline double MaxStep(double a, double b) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
  return std::max(a, b);
#endif
}

inline Scaled Settled(double m, double e) {
  const int shift = static_cast<int>(m >= kHigh) - static_cast<int>(m < kLow);
  return Scaled{m * kSettle[1 + shift], MaxStep(e + shift, kZeroStep)};
}

inline Scaled FromDouble(double v) {
  Scaled x;
  if (!(v > 0)) return x;
  int shift = 0;
  const double f = std::frexp(v, &shift);
  // The step that leaves the mantissa within [2^-256, 2^256): its power of
  // two, shift - 512 step, within [-255, 256].
  const int step = (shift + 255 + 4 * kStepBits) / kStepBits - 4;
  x.m = std::ldexp(f, shift - step * kStepBits);
  x.e = step;
  return x;
}

inline Scaled Times(const Scaled& a, const Scaled& b) { return Settled(a.m * b.m, a.e + b.e); }

// a / b for a positive b.
inline Scaled Over(const Scaled& a, const Scaled& b) { return Settled(a.m / b.m, a.e - b.e); }

// What an entry a given number of steps below the sum's exponent keeps of
// its mantissa: all of it, a step's worth, or nothing from two steps on.
constexpr double kAlign[3] = {1.0, kStepDown, 0.0};

// kAlign of a difference of steps, a nonnegative integer, without a branch.
inline double AlignFactor(double steps) {
#if defined(__SSE2__)
  const __m128d d = _mm_set_sd(steps);
  const __m128d whole = _mm_and_pd(_mm_cmpeq_sd(d, _mm_setzero_pd()), _mm_set_sd(1.0));
  const __m128d one = _mm_and_pd(_mm_cmpeq_sd(d, _mm_set_sd(1.0)), _mm_set_sd(kStepDown));
  return _mm_cvtsd_f64(_mm_or_pd(whole, one));
#else
  return steps == 0 ? 1.0 : steps == 1 ? kStepDown : 0.0;
#endif
}

inline void Add(Scaled& sum, const Scaled& x) {
  const double e = MaxStep(sum.e, x.e);
  const double m = sum.m * AlignFactor(e - sum.e) + x.m * AlignFactor(e - x.e);
  // The term of the larger exponent keeps its whole mantissa: the sum
  // can only have grown past the range.
  const int high = static_cast<int>(m >= kHigh);
  sum.m = m * kSettle[1 + high];
  sum.e = e + high;
}

inline bool IsZero(const Scaled& x) { return x.m == 0; }

// The nearest double (0 below the smallest one).
inline double ToDouble(const Scaled& x) {
  if (x.m == 0) return 0;
  if (x.e > 8) return std::numeric_limits<double>::infinity();
  if (x.e < -8) return 0;
  return std::ldexp(x.m, static_cast<int>(x.e) * kStepBits);
}

// A table's entries as two columns, mantissas and exponents, which the
// vector kernels read four entries at a time.
struct Columns {
  double* m = nullptr;
  double* e = nullptr;
  Scaled Get(int64_t i) const { return Scaled{m[i], e[i]}; }
  void Set(int64_t i, const Scaled& x) const {
    m[i] = x.m;
    e[i] = x.e;
  }
  Columns operator+(int64_t k) const { return Columns{m + k, e + k}; }
};

struct ConstColumns {
  const double* m = nullptr;
  const double* e = nullptr;
  ConstColumns() = default;
  ConstColumns(const double* mantissas, const double* exponents) : m(mantissas), e(exponents) {}
  ConstColumns(const Columns& c) : m(c.m), e(c.e) {}  // NOLINT: a view may always be read
  Scaled Get(int64_t i) const { return Scaled{m[i], e[i]}; }
  ConstColumns operator+(int64_t k) const { return ConstColumns(m + k, e + k); }
};

// Columns that own their entries.
class ColumnTable {
 public:
  size_t size() const { return m_.size(); }
  // n zeros.
  void AssignZeros(size_t n) {
    m_.assign(n, 0.0);
    e_.assign(n, kZeroStep);
  }
  void Resize(size_t n) {
    m_.resize(n);
    e_.resize(n);
  }
  Columns Data() { return Columns{m_.data(), e_.data()}; }
  ConstColumns Data() const { return ConstColumns(m_.data(), e_.data()); }
  Scaled Get(size_t i) const { return Scaled{m_[i], e_[i]}; }
  void Set(size_t i, const Scaled& x) {
    m_[i] = x.m;
    e_[i] = x.e;
  }

 private:
  std::vector<double> m_, e_;
};

}  // namespace vrk_wide

#endif
