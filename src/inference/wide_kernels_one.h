// The kernels of wide_kernels.h one entry at a time: the reference that the
// vector forms (wide_kernels_vector.inc) match bit for bit, and their tails.
#ifndef TARSK_INFERENCE_WIDE_KERNELS_ONE_H
#define TARSK_INFERENCE_WIDE_KERNELS_ONE_H

#include <cstdint>

#include "inference/wide_entry.h"

namespace vrk_wide {
namespace one {

inline void TimesEach(Columns a, ConstColumns b, int64_t n) {
  for (int64_t j = 0; j < n; j++) a.Set(j, Times(a.Get(j), b.Get(j)));
}
inline void TimesRepeated(Columns a, ConstColumns b, int64_t width, int64_t repeats) {
  for (int64_t q = 0; q < repeats; q++) one::TimesEach(a + q * width, b, width);
}
inline void TimesOne(Columns a, const Scaled& b, int64_t n) {
  const Scaled factor = b;
  for (int64_t j = 0; j < n; j++) a.Set(j, Times(a.Get(j), factor));
}
inline void TimesGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n) {
  for (int64_t j = 0; j < n; j++) a.Set(j, Times(a.Get(j), b.Get(offsets[j])));
}
inline void OverEach(Columns a, ConstColumns b, int64_t n) {
  for (int64_t j = 0; j < n; j++) a.Set(j, IsZero(b.Get(j)) ? Scaled() : Over(a.Get(j), b.Get(j)));
}
inline void CopyEach(Columns a, ConstColumns b, int64_t n) {
  for (int64_t j = 0; j < n; j++) a.Set(j, b.Get(j));
}
inline void CopyGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n) {
  for (int64_t j = 0; j < n; j++) a.Set(j, b.Get(offsets[j]));
}
inline void AddEach(Columns s, ConstColumns x, int64_t n) {
  for (int64_t j = 0; j < n; j++) {
    Scaled sum = s.Get(j);
    Add(sum, x.Get(j));
    s.Set(j, sum);
  }
}
// The partial sums of x[from .. n), x[j] to partial[j mod 4].
inline void AddToPartials(Scaled* partial, ConstColumns x, int64_t from, int64_t n) {
  for (int64_t j = from; j < n; j++) Add(partial[j & 3], x.Get(j));
}
inline void AddPartials(Scaled& s, const Scaled* partial) {
  for (int k = 0; k < 4; k++) Add(s, partial[k]);
}
inline void AddAll(Scaled& s, ConstColumns x, int64_t n) {
  Scaled partial[4];
  one::AddToPartials(partial, x, 0, n);
  one::AddPartials(s, partial);
}
// Entry o (g f + x) of a fold: the largest exponent of its c repeats
// first, then their mantissas aligned to it added in turn, the sum brought
// back into range once at the end (c mantissas below 2^256 each sum far
// below the largest double). Each addition is then one of doubles, where
// Add would settle every partial sum.
inline double FoldedExponent(ConstColumns in, int64_t f, int64_t c, int64_t first) {
  double e = kZeroStep;
  for (int64_t r = 0; r < c; r++) e = MaxStep(e, in.e[first + r * f]);
  return e;
}
inline double FoldedMantissa(ConstColumns in, int64_t f, int64_t c, int64_t first, double e) {
  double m = 0;
  for (int64_t r = 0; r < c; r++) m += in.m[first + r * f] * AlignFactor(e - in.e[first + r * f]);
  return m;
}
inline Scaled FoldedSum(double m, double e) {
  const int high = static_cast<int>(m >= kHigh);
  return Scaled{m * kSettle[1 + high], e + high};
}
inline Scaled FoldedEntry(ConstColumns in, int64_t f, int64_t c, int64_t o) {
  const int64_t first = (o / f) * c * f + o % f;
  const double e = one::FoldedExponent(in, f, c, first);
  return one::FoldedSum(one::FoldedMantissa(in, f, c, first, e), e);
}
// Entries from `from` on.
inline void FoldRepeats(ConstColumns in, int64_t f, int64_t c, int64_t groups, Columns out, int64_t from = 0) {
  for (int64_t o = from; o < groups * f; o++) out.Set(o, one::FoldedEntry(in, f, c, o));
}

}  // namespace one
}  // namespace vrk_wide

#endif
