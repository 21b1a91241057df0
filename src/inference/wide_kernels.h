// The loops of the extended-range pass over its tables (wide_entry.h): the
// products and sums it makes entry by entry, over contiguous entries, one
// entry repeated, or entries gathered by offsets.
//
// Where the processor has vector instructions (AVX-512F or AVX2, asked of
// the processor when first used) eight or four entries are computed at
// once; elsewhere one by one. Every form computes each entry by the same
// operations in the same order, so that their results are the same to the
// bit: an entry's product or sum does not depend on the machine that made
// it.
#ifndef TARSK_INFERENCE_WIDE_KERNELS_H
#define TARSK_INFERENCE_WIDE_KERNELS_H

#include <cstdint>

#include "inference/wide_entry.h"

namespace vrk_wide {

// a[j] = a[j] x b[j] for j < n.
void TimesEach(Columns a, ConstColumns b, int64_t n);
// a[q width + j] = a[q width + j] x b[j] for j < width and q < repeats.
void TimesRepeated(Columns a, ConstColumns b, int64_t width, int64_t repeats);
// a[j] = a[j] x b for j < n.
void TimesOne(Columns a, const Scaled& b, int64_t n);
// a[j] = a[j] x b[offsets[j]] for j < n.
void TimesGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n);
// a[j] = a[j] / b[j] for j < n, and 0 where b[j] is 0.
void OverEach(Columns a, ConstColumns b, int64_t n);
// a[j] = b[j] for j < n (a short copy without a library call).
void CopyEach(Columns a, ConstColumns b, int64_t n);
// a[j] = b[offsets[j]] for j < n.
void CopyGathered(Columns a, ConstColumns b, const int64_t* offsets, int64_t n);
// s[j] = s[j] + x[j] for j < n.
void AddEach(Columns s, ConstColumns x, int64_t n);
// s = s + the sum of x[0 .. n): x[j] goes to the partial sum j mod 4 (so
// that a sum does not wait on the one before), and the four partial sums
// are added to s in turn.
void AddAll(Scaled& s, ConstColumns x, int64_t n);

// out[g f + x] = in[(g c) f + x] + in[(g c + 1) f + x] + ... + in[(g c + c - 1) f + x]
// for g < groups and x < f, added in that order: the c repeats of each
// stretch of f entries summed into one stretch.
void FoldRepeats(ConstColumns in, int64_t f, int64_t c, int64_t groups, Columns out);

// How many entries the kernels compute at once: 8 (AVX-512F), 4 (AVX2) or
// 1, the widest the processor has. Tests narrow it to compare the forms;
// nothing is widened beyond what the processor has.
int VectorWidth();
void UseVectorWidth(int width);

}  // namespace vrk_wide

#endif
