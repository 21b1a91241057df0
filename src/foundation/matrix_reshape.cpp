// Reshaping of VRK_matrix: dimensions inserted and permuted, entries of a
// dimension appended, inserted, removed and reordered. Every surviving item
// keeps its meaning. Each operation builds its new arrays before it touches
// the matrix, so a refusal, an overflow or exhausted memory leaves it intact.
#include <algorithm>
#include <cstring>

#include "foundation/matrix.h"
#include "foundation/matrix_layout.h"

namespace {

void CopyDoubles(double* to, const double* from, int n) {
  if (n > 0) std::memcpy(to, from, sizeof(double) * static_cast<size_t>(n));
}

void FillDoubles(double* to, double value, int n) {
  for (int i = 0; i < n; i++) to[i] = value;
}

}  // namespace

int VRK_matrix::InsertDimension(int position, int size) {
  int n = dims_.GetSize();
  if (size < 1 || position < 0 || position > n) return -2;
  // Without dimensions there are no blocks to repeat, so the matrix is simply set up with this one
  // dimension.
  if (n == 0) {
    Setup(&size, 1);
    return 0;
  }
  VRK_intArray newDims;
  newDims.SetSize(n + 1);
  // j advances only when an old size is taken: {2, 3} with size 4 at position 1 becomes {2, 4, 3}.
  for (int i = 0, j = 0; i <= n; i++) newDims[i] = i == position ? size : dims_[j++];
  VRK_intArray newStrides;
  int total = VRK_computeStrides(newDims, newStrides);  // throws before any change
  VRK_doubleArray newItems;
  newItems.SetSize(total);

  // Every block of the old sizes from the position on is repeated size times.
  int block = position < n ? strides_[position] * dims_[position] : 1;
  // In that example block is 3 and blocks is 2, so each run of three items is written four times,
  // 24 in all.
  int blocks = items_.GetSize() / block;
  const double* src = items_.Items();
  double* dst = newItems.Items();
  if (block == 1) {
    for (int o = 0; o < blocks; o++, dst += size) FillDoubles(dst, src[o], size);
  } else {
    for (int o = 0; o < blocks; o++, src += block)
      for (int k = 0; k < size; k++, dst += block) CopyDoubles(dst, src, block);
  }
  Install(newDims, newStrides, newItems);
  return 0;
}

int VRK_matrix::AddDimension(int size) { return InsertDimension(dims_.GetSize(), size); }

// Dimensions are appended one at a time; a refused size ends the loop, and those added before it
// stay.
int VRK_matrix::AddDimensions(const VRK_intArray& sizes) {
  for (int i = 0; i < sizes.GetSize(); i++) {
    int res = AddDimension(sizes[i]);
    if (res != 0) return res;
  }
  return 0;
}

// Shared by the operations that change a dimension's size. Callers must have checked that d exists
// and newSize is at least 1. Entries are kept from the front, and added ones are zero.
void VRK_matrix::ResizeBlocks(int d, int newSize) {
  int oldSize = dims_[d];
  int inner = strides_[d];
  VRK_intArray newDims(dims_);
  newDims[d] = newSize;
  VRK_intArray newStrides;
  int total = VRK_computeStrides(newDims, newStrides);
  VRK_doubleArray newItems;
  newItems.SetSize(total);

  // Sizes {2, 3} with the last grown to 4 give 2 blocks, keep 3 and zeros 1. Shrunk to 2, keep is
  // 2 and zeros 0, while src still advances by 3 to skip the dropped item.
  int blocks = items_.GetSize() / (oldSize * inner);
  int keep = std::min(oldSize, newSize) * inner;
  int zeros = newSize * inner - keep;
  const double* src = items_.Items();
  double* dst = newItems.Items();
  for (int o = 0; o < blocks; o++) {
    CopyDoubles(dst, src, keep);
    FillDoubles(dst + keep, 0.0, zeros);
    src += oldSize * inner;
    dst += newSize * inner;
  }
  Install(newDims, newStrides, newItems);
}

int VRK_matrix::ResizeDimension(int d, int size) {
  if (d < 0 || d >= dims_.GetSize() || size <= 0) return -2;
  if (size != dims_[d]) ResizeBlocks(d, size);
  return 0;
}

int VRK_matrix::SetSize(int size) {
  int n = dims_.GetSize();
  // A single dimension is resized in place of being rebuilt, so its leading items survive.
  if (n == 1) return ResizeDimension(0, size);
  if (n > 1) CleanUp();
  return AddDimension(size);
}

int VRK_matrix::AppendEntry(int d) {
  if (d < 0 || d >= dims_.GetSize()) return -2;
  // Worked out in 64 bits so that a table too large for int is refused with -2 before the stride
  // computation could throw.
  long long grown = static_cast<long long>(items_.GetSize() / dims_[d]) * (dims_[d] + 1);
  if (grown > 0x7fffffff) return -2;
  ResizeBlocks(d, dims_[d] + 1);
  return 0;
}

int VRK_matrix::RemoveLastEntry(int d) {
  // A dimension of size 1 is refused, so no dimension can shrink to zero entries.
  if (d < 0 || d >= dims_.GetSize() || dims_[d] == 1) return -2;
  ResizeBlocks(d, dims_[d] - 1);
  return 0;
}

// The size stays the same, so the last entry is pushed out: {a, b, c} with v at position 1 becomes
// {a, v, b}. Calling AppendEntry first gives the old last entry room to survive.
int VRK_matrix::InsertEntry(int d, int position, double value) {
  if (d < 0 || d >= dims_.GetSize() || position < 0 || position >= dims_[d]) return -2;
  int inner = strides_[d];
  int blockSize = dims_[d] * inner;
  int moved = (dims_[d] - 1 - position) * inner;
  double* p = items_.Items();
  for (int start = 0; start < items_.GetSize(); start += blockSize) {
    double* at = p + start + position * inner;
    // The entries must move up before the value is written over position, and source and target
    // overlap whenever more than one entry moves.
    if (moved > 0) std::memmove(at + inner, at, sizeof(double) * static_cast<size_t>(moved));
    FillDoubles(at, value, inner);
  }
  return 0;
}

// The size stays the same here too: {a, b, c} without position 1 becomes {a, c, 0}.
// RemoveLastEntry can then drop the zero entry.
int VRK_matrix::RemoveEntry(int d, int position) {
  if (d < 0 || d >= dims_.GetSize() || position < 0 || position >= dims_[d]) return -2;
  int inner = strides_[d];
  int blockSize = dims_[d] * inner;
  int moved = (dims_[d] - 1 - position) * inner;
  double* p = items_.Items();
  for (int start = 0; start < items_.GetSize(); start += blockSize) {
    double* at = p + start + position * inner;
    if (moved > 0) std::memmove(at, at + inner, sizeof(double) * static_cast<size_t>(moved));
    FillDoubles(p + start + blockSize - inner, 0.0, inner);
  }
  return 0;
}

// New dimension k is old dimension perm[k]. Items are gathered into a new array in runs along the
// fastest remaining dimension.
int VRK_matrix::PermuteDimensions(const VRK_intArray& perm) {
  int n = dims_.GetSize();
  VRK_intArray newDims(dims_);
  if (newDims.Permute(perm) != 0) return -2;
  if (n == 0) return 0;
  VRK_intArray newStrides;
  int total = VRK_computeStrides(newDims, newStrides);
  VRK_doubleArray newItems;
  newItems.SetSize(total);

  // Walk the new items in flat order; the odometer keeps the old index.
  VRK_matrixOdometer walk;
  // Sizes {2, 3} with perm {1, 0} push (3, 1, 2) and (2, 3, 1). The second becomes the run, so old
  // items are read as 0, 3, then 1, 4, then 2, 5.
  for (int k = 0; k < n; k++) walk.Push(newDims[k], strides_[perm[k]], newStrides[k]);
  // These defaults serve a table whose sizes are all 1: nothing was pushed, PopLast changes
  // nothing, and one item is copied.
  int run = 1, oldStep = 0, newStep = 0;
  walk.PopLast(run, oldStep, newStep);  // newStep is 1: new items are contiguous
  const double* src = items_.Items();
  double* dst = newItems.Items();
  // The body must run before Next, which returns false at once when the popped run was the only
  // dimension.
  do {
    const double* from = src + walk.offA;
    double* to = dst + walk.offB;
    if (oldStep == 1) {
      CopyDoubles(to, from, run);
    } else {
      for (int i = 0; i < run; i++) to[i] = from[static_cast<size_t>(i) * oldStep];
    }
  } while (walk.Next());
  Install(newDims, newStrides, newItems);
  return 0;
}

// The result is built in a separate matrix and swapped in only on success, so a refusal changes
// nothing.
int VRK_matrix::RemapDimensionEntries(int d, const VRK_intArray& from, double fill) {
  VRK_matrix remapped;
  int status = RemappedDimensionEntries(d, from, fill, remapped);
  if (status == 0) Swap(remapped);
  return status;
}

// The length of from becomes the new size, and entries may be repeated or left out. A negative
// number asks for the fill: {a, b, c} with from {2, -1, 2} becomes {c, fill, c}.
int VRK_matrix::RemappedDimensionEntries(int d, const VRK_intArray& from, double fill, VRK_matrix& out) const {
  if (d < 0 || d >= dims_.GetSize() || from.GetSize() < 1) return -2;
  const int size = dims_[d];
  for (int k = 0; k < from.GetSize(); k++)
    if (from[k] >= size) return -2;
  VRK_intArray newDims(dims_);
  newDims[d] = from.GetSize();
  VRK_intArray newStrides;
  int total = VRK_computeStrides(newDims, newStrides);  // throws before any change
  VRK_doubleArray newItems;
  newItems.SetSize(total);
  const int inner = strides_[d];
  const int blocks = items_.GetSize() / (size * inner);
  const double* src = items_.Items();
  double* dst = newItems.Items();
  for (int o = 0; o < blocks; o++, src += size * inner) {
    // New entry k holds what entry from[k] held, or the fill.
    for (int k = 0; k < from.GetSize(); k++, dst += inner) {
      if (from[k] >= 0)
        CopyDoubles(dst, src + from[k] * inner, inner);
      else
        FillDoubles(dst, fill, inner);
    }
  }
  out.Install(newDims, newStrides, newItems);
  return 0;
}

int VRK_matrix::ReorderDimensionEntries(int d, const VRK_intArray& order) {
  if (d < 0 || d >= dims_.GetSize()) return -2;
  int size = dims_[d];
  // A full permutation keeps each entry exactly once, so sizes and strides stay valid and only the
  // items need replacing. Order {2, 0, 1} turns {a, b, c} into {c, a, b}.
  if (order.GetSize() != size || !order.IsPermutation()) return -2;
  VRK_doubleArray newItems;
  newItems.SetSize(items_.GetSize());
  int inner = strides_[d];
  int blockSize = size * inner;
  const double* src = items_.Items();
  double* dst = newItems.Items();
  for (int start = 0; start < items_.GetSize(); start += blockSize) {
    // New position k holds what position order[k] held.
    if (inner == 1) {
      for (int k = 0; k < size; k++) dst[start + k] = src[start + order[k]];
    } else {
      for (int k = 0; k < size; k++)
        CopyDoubles(dst + start + k * inner, src + start + order[k] * inner, inner);
    }
  }
  items_.Swap(newItems);
  return 0;
}
