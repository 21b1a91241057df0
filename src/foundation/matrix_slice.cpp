// Slices of VRK_matrix (one dimension fixed at one position) and the tests
// of whether a part of a table holds one value.
#include "foundation/matrix.h"
#include "foundation/matrix_layout.h"

int VRK_matrix::Slice(int d, int position, VRK_matrix& out) const {
  if (&out == this) return out.FixDimension(d, position);
  out.CleanUp();
  int n = dims_.GetSize();
  if (d < 0 || d >= n || position < 0 || position >= dims_[d]) return -2;
  if (n == 1) return 0;

  VRK_intArray newDims(dims_);
  newDims.Delete(d);
  VRK_intArray newStrides;
  int total = VRK_computeStrides(newDims, newStrides);
  out.items_.SetSize(total);  // on bad_alloc out stays empty

  int inner = strides_[d];
  int blockSize = dims_[d] * inner;
  const double* src = items_.Items() + position * inner;
  double* dst = out.items_.Items();
  for (int start = 0; start < items_.GetSize(); start += blockSize, dst += inner)
    for (int i = 0; i < inner; i++) dst[i] = src[start + i];
  out.dims_.Swap(newDims);
  out.strides_.Swap(newStrides);
  return 0;
}

int VRK_matrix::FixDimension(int d, int position) {
  int n = dims_.GetSize();
  if (d < 0 || d >= n || position < 0 || position >= dims_[d]) return -2;
  if (n == 1) {
    CleanUp();
    return 0;
  }
  // In place: block o's slice moves down to o * inner, never past a block
  // that is still to be read.
  int inner = strides_[d];
  int blockSize = dims_[d] * inner;
  int count = items_.GetSize();
  double* p = items_.Items();
  double* dst = p;
  for (int start = position * inner; start < count; start += blockSize, dst += inner)
    for (int i = 0; i < inner; i++) dst[i] = p[start + i];
  items_.SetSize(count / dims_[d]);
  dims_.Delete(d);
  RecomputeStrides();
  return 0;
}

int VRK_matrix::FixDimensions(const VRK_intArray& pattern, VRK_matrix& out) const {
  int n = dims_.GetSize();
  if (pattern.GetSize() < n) return -2;
  // Dimensions are fixed from the last to the first; a position outside its
  // dimension stops the walk there, with the later dimensions already fixed.
  int stop = -1;
  for (int i = n - 1; i >= 0; i--)
    if (pattern[i] >= dims_[i]) {
      stop = i;
      break;
    }
  int first = n - 1;
  while (first > stop && pattern[first] < 0) first--;
  if (&out != this) {
    // The first fix copies only the slice, not the whole table.
    if (first > stop)
      Slice(first, pattern[first], out);
    else
      out = *this;
  } else if (first > stop) {
    out.FixDimension(first, pattern[first]);
  }
  for (int i = first - 1; i > stop; i--)
    if (pattern[i] >= 0) out.FixDimension(i, pattern[i]);
  return stop >= 0 ? -2 : 0;
}

int VRK_matrix::AllItemsEqual(const VRK_intArray& pattern, double value) const {
  int n = dims_.GetSize();
  if (pattern.GetSize() < n) return -2;
  if (items_.GetSize() == 0) return 1;
  int base = 0;
  VRK_matrixOdometer walk;
  for (int i = 0; i < n; i++) {
    if (pattern[i] >= dims_[i]) return -2;
    if (pattern[i] >= 0)
      base += pattern[i] * strides_[i];
    else
      walk.Push(dims_[i], strides_[i], 0);
  }
  int run = 1, step = 0, unused = 0;
  walk.PopLast(run, step, unused);
  const double* p = items_.Items() + base;
  do {
    const double* q = p + walk.offA;
    for (int i = 0; i < run; i++)
      if (!(q[static_cast<size_t>(i) * step] == value)) return 0;
  } while (walk.Next());
  return 1;
}

bool VRK_matrix::SliceAllEqual(int dimA, int posA, int dimB, int posB, double value) const {
  int n = dims_.GetSize();
  if (dimA < 0 || dimA >= n || dimB < 0 || dimB >= n) return false;
  VRK_intArray pattern;
  pattern.SetSize(n);
  pattern.Fill(-1);
  pattern[dimA] = posA;
  pattern[dimB] = posB;
  return AllItemsEqual(pattern, value) == 1;
}

int VRK_matrix::CountNonZeroInLast(const VRK_intArray& pattern, int& only) const {
  only = -1;
  int n = dims_.GetSize();
  if (pattern.GetSize() < n) return -2;
  if (items_.GetSize() == 0 || n == 0) return 0;
  int base = 0;
  VRK_matrixOdometer walk;
  for (int i = 0; i + 1 < n; i++) {
    if (pattern[i] >= dims_[i]) return -2;
    if (pattern[i] >= 0)
      base += pattern[i] * strides_[i];
    else
      walk.Push(dims_[i], strides_[i], 0);
  }
  // The last dimension is the innermost, of stride 1: every block of the
  // walk is one row.
  const int m = dims_[n - 1];
  const double* p = items_.Items() + base;
  do {
    const double* row = p + walk.offA;
    for (int j = 0; j < m; j++) {
      if (row[j] == 0.0 || j == only) continue;
      if (only >= 0) {
        only = -1;
        return 2;
      }
      only = j;
    }
  } while (walk.Next());
  return only >= 0 ? 1 : 0;
}
