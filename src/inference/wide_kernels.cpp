/*
 * Sends each kernel call to the eight-entry, four-entry or one-by-one form, by a width held for
 * the whole process. The width starts at the widest the processor has and is read anew at each
 * call, so a change takes effect from the next kernel on. Builds without the vector forms go
 * straight to the one-by-one loops.
 */
#include "inference/wide_kernels.h"

#include <atomic>

#include "inference/wide_kernels_one.h"
#include "inference/wide_kernels_simd.h"

namespace vrk_wide {

namespace {

// The widest the processor computes, asked once.
int WidestOfProcessor() {
#ifdef TARSK_WIDE_VECTORS
  static const int widest = [] {
    __builtin_cpu_init();
    // Widest first: a processor with AVX-512F has AVX2 as well, so the reverse order would stop at
    // 4.
    if (__builtin_cpu_supports("avx512f")) return 8;
    if (__builtin_cpu_supports("avx2")) return 4;
    return 1;
  }();
  return widest;
#else
  return 1;
#endif
}

std::atomic<int>& Width() {
  static std::atomic<int> width(WidestOfProcessor());
  return width;
}

}  // namespace

// Relaxed order is enough, as the width guards no other data.
int VectorWidth() { return Width().load(std::memory_order_relaxed); }

void UseVectorWidth(int width) {
  const int widest = WidestOfProcessor();
  // Rounds down to a form that exists and the processor can run: 6 becomes 4 where AVX2 is
  // present, 8 becomes 4 where AVX2 is the widest, and 0 or less becomes 1.
  Width().store(width >= 8 && widest >= 8 ? 8 : width >= 4 && widest >= 4 ? 4 : 1, std::memory_order_relaxed);
}

#ifdef TARSK_WIDE_VECTORS
// Each kernel in the widest form the processor (or a test) allows.
#define TARSK_WIDE_DISPATCH(call)        \
  switch (VectorWidth()) {               \
    case 8:                              \
      avx512::call;                      \
      break;                             \
    case 4:                              \
      avx2::call;                        \
      break;                             \
    default:                             \
      one::call;                         \
  }
#else
#define TARSK_WIDE_DISPATCH(call) one::call;
#endif

void TimesEach(Columns a, ConstColumns b, int64_t n) { TARSK_WIDE_DISPATCH(TimesEach(a, b, n)) }
void TimesRepeated(Columns a, ConstColumns b, int64_t width, int64_t repeats) {
  TARSK_WIDE_DISPATCH(TimesRepeated(a, b, width, repeats))
}
void TimesOne(Columns a, const Scaled& b, int64_t n) { TARSK_WIDE_DISPATCH(TimesOne(a, b, n)) }
void TimesGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n) {
  TARSK_WIDE_DISPATCH(TimesGathered(a, b, offsets, n))
}
void OverEach(Columns a, ConstColumns b, int64_t n) { TARSK_WIDE_DISPATCH(OverEach(a, b, n)) }
void CopyEach(Columns a, ConstColumns b, int64_t n) { TARSK_WIDE_DISPATCH(CopyEach(a, b, n)) }
void CopyGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n) {
  TARSK_WIDE_DISPATCH(CopyGathered(a, b, offsets, n))
}
void AddEach(Columns s, ConstColumns x, int64_t n) { TARSK_WIDE_DISPATCH(AddEach(s, x, n)) }
void FoldRepeats(ConstColumns in, int64_t f, int64_t c, int64_t groups, Columns out) {
  TARSK_WIDE_DISPATCH(FoldRepeats(in, f, c, groups, out))
}

// Partial sums by j mod 4 fill four lanes: the AVX2 form serves both widths.
void AddAll(Scaled& s, ConstColumns x, int64_t n) {
#ifdef TARSK_WIDE_VECTORS
  if (VectorWidth() >= 4) {
    avx2::AddAll(s, x, n);
    return;
  }
#endif
  // Also keeps four partial sums, so that rounding matches the vector form: six entries are summed
  // as x0+x4, x1+x5, x2 and x3.
  one::AddAll(s, x, n);
}

}  // namespace vrk_wide
