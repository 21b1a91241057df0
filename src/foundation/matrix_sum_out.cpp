// Summing one dimension out of a VRK_matrix: weighted marginalization and the
// product-and-sum with another table over shared dimensions.
//
// Both come down to one kernel. Result item (o, i), where o runs over the
// coordinates before d and i over those after it, is
//     sum over j = 0, 1, ... of  item(o, j, i) * b[offset(o, j, i)]
// with the sum starting from 0.0 and taking its terms in increasing j, so
// that results do not depend on how the loops are arranged. For weights, b
// is the weight vector (offset j); for another table, the offset follows
// its strides through the dimension map.
//
// The table is walked in flat order. The inner coordinates are cut into
// tiles of at most kTile results that stay in the first-level cache while
// the terms j = 0, 1, ... are added into them; the offsets into b are taken
// once per row of a tile by an odometer, never per item and never by
// division. The result may be written over the table itself: result (o, i)
// lies at or before item (o, 0, i) and after every item of earlier blocks.
#include <algorithm>

#include "foundation/matrix.h"
#include "foundation/matrix_layout.h"

namespace {

const int kTile = 512;

enum StepKind { kBroadcast, kContiguous, kStrided };

template <StepKind K>
inline double At(const double* b, int i, int step) {
  if (K == kBroadcast) return b[0];
  if (K == kContiguous) return b[i];
  return b[static_cast<size_t>(i) * step];
}

// sum = term + sum for one run of results.
template <StepKind K>
inline void NextTerms(double* __restrict out, const double* __restrict a, const double* __restrict b, int step,
                      int len) {
  for (int i = 0; i < len; i++) out[i] = a[i] * At<K>(b, i, step) + out[i];
}

// The first term onto a sum of 0.0, into a separate result.
template <StepKind K>
inline void FirstTerms(double* __restrict out, const double* __restrict a, const double* __restrict b, int step,
                       int len) {
  for (int i = 0; i < len; i++) out[i] = a[i] * At<K>(b, i, step) + 0.0;
}

// The first term onto a sum of 0.0, written over the item it comes from.
template <StepKind K>
inline void FirstTermsInPlace(double* __restrict p, const double* __restrict b, int step, int len) {
  for (int i = 0; i < len; i++) p[i] = p[i] * At<K>(b, i, step) + 0.0;
}

// Adds term j of every row of a tile: row r has len results at out + r * len,
// its items at a + r * len and its factors from b + rowB[r], step apart.
template <StepKind K>
void TileTerms(bool first, double* out, const double* a, const double* b, const int* rowB, int rows, int len,
               int step) {
  if (!first) {
    for (int r = 0; r < rows; r++) NextTerms<K>(out + r * len, a + r * len, b + rowB[r], step, len);
  } else if (out != a) {
    for (int r = 0; r < rows; r++) FirstTerms<K>(out + r * len, a + r * len, b + rowB[r], step, len);
  } else {
    for (int r = 0; r < rows; r++) FirstTermsInPlace<K>(out + r * len, b + rowB[r], step, len);
  }
}

void Terms(bool first, double* out, const double* a, const double* b, const int* rowB, int rows, int len, int step) {
  if (step == 0)
    TileTerms<kBroadcast>(first, out, a, b, rowB, rows, len, step);
  else if (step == 1)
    TileTerms<kContiguous>(first, out, a, b, rowB, rows, len, step);
  else
    TileTerms<kStrided>(first, out, a, b, rowB, rows, len, step);
}

// Dimension d last (or followed only by dimensions of size 1): each result
// is one dot product of a run of sd consecutive items. The fastest outer
// dimension is stepped here in registers; the odometer moves only between
// its runs.
void SumOutLast(const double* src, double* dst, int outerCount, int sd, const double* b, int stepB,
                VRK_matrixOdometer& outer) {
  int run = 1, unused = 0, runStep = 0;
  outer.PopLast(run, unused, runStep);
  int o = 0;
  for (int g = outerCount / run; g > 0; g--) {
    const double* bg = b + outer.offB;
    int l = 0;
    // Two results at a time: their sums are independent chains.
    for (; l + 2 <= run; l += 2, o += 2) {
      const double* a0 = src + static_cast<size_t>(o) * sd;
      const double* a1 = a0 + sd;
      const double* b0 = bg + static_cast<size_t>(l) * runStep;
      const double* b1 = b0 + runStep;
      double s0 = 0.0, s1 = 0.0;
      for (int j = 0; j < sd; j++) {
        size_t k = static_cast<size_t>(j) * stepB;
        s0 = a0[j] * b0[k] + s0;
        s1 = a1[j] * b1[k] + s1;
      }
      dst[o] = s0;
      dst[o + 1] = s1;
    }
    for (; l < run; l++, o++) {
      const double* a = src + static_cast<size_t>(o) * sd;
      const double* bo = bg + static_cast<size_t>(l) * runStep;
      double sum = 0.0;
      if (stepB == 1) {
        for (int j = 0; j < sd; j++) sum = a[j] * bo[j] + sum;
      } else {
        for (int j = 0; j < sd; j++) sum = a[j] * bo[static_cast<size_t>(j) * stepB] + sum;
      }
      dst[o] = sum;
    }
    outer.Next();
  }
}

// dst may be src. sizes and strides describe the n dimensions of src;
// bStrides gives the step of b's offset per coordinate of each dimension.
void SumOut(const double* src, double* dst, const int* sizes, const int* strides, int n, int d, const double* b,
            const int* bStrides) {
  int sd = sizes[d];
  int inner = strides[d];
  int stepD = bStrides[d];
  VRK_matrixOdometer outer;
  int outerCount = 1;
  for (int t = 0; t < d; t++) {
    outer.Push(sizes[t], 0, bStrides[t]);
    outerCount *= sizes[t];
  }
  if (inner == 1) {
    SumOutLast(src, dst, outerCount, sd, b, stepD, outer);
    return;
  }

  // The inner coordinates: rows of rowLen contiguous items, the rows
  // counted by a second-fastest dimension (rowRun of them, rowRunStep apart
  // in b) and an odometer over the rest.
  VRK_matrixOdometer rows;
  for (int t = d + 1; t < n; t++) rows.Push(sizes[t], strides[t], bStrides[t]);
  int rowLen = 1, unit = 1, rowStep = 0;
  rows.PopLast(rowLen, unit, rowStep);  // unit is 1: rows of the table are contiguous
  int rowRun = 1, rowRunStride = 0, rowRunStep = 0;
  rows.PopLast(rowRun, rowRunStride, rowRunStep);
  int rowCount = inner / rowLen;
  int rowB[kTile];

  for (int o = 0; o < outerCount; o++) {
    double* out = dst + static_cast<size_t>(o) * inner;
    const double* block = src + static_cast<size_t>(o) * sd * inner;
    const double* bo = b + outer.offB;
    rows.Reset();
    int l = 0;  // position within the current run of rows
    if (rowLen <= kTile) {
      int perTile = kTile / rowLen;
      for (int r0 = 0; r0 < rowCount; r0 += perTile) {
        int cnt = std::min(perTile, rowCount - r0);
        for (int r = 0; r < cnt; r++) {
          rowB[r] = rows.offB + l * rowRunStep;
          if (++l == rowRun) {
            l = 0;
            rows.Next();
          }
        }
        size_t at = static_cast<size_t>(r0) * rowLen;
        for (int j = 0; j < sd; j++)
          Terms(j == 0, out + at, block + static_cast<size_t>(j) * inner + at, bo + static_cast<size_t>(j) * stepD,
                rowB, cnt, rowLen, rowStep);
      }
    } else {
      // Long rows are cut into tiles of their own.
      int zero = 0;
      for (int r = 0; r < rowCount; r++) {
        for (int c0 = 0; c0 < rowLen; c0 += kTile) {
          int len = std::min(kTile, rowLen - c0);
          size_t at = static_cast<size_t>(r) * rowLen + c0;
          const double* bc = bo + rows.offB + l * rowRunStep + static_cast<size_t>(c0) * rowStep;
          for (int j = 0; j < sd; j++)
            Terms(j == 0, out + at, block + static_cast<size_t>(j) * inner + at, bc + static_cast<size_t>(j) * stepD,
                  &zero, 1, len, rowStep);
        }
        if (++l == rowRun) {
          l = 0;
          rows.Next();
        }
      }
    }
    outer.Next();
  }
}

}  // namespace

int VRK_matrix::Marginalize(int d, const VRK_doubleArray& weights, VRK_matrix& out) const {
  if (&out == this) return out.MarginalizeDimension(d, weights);
  out.CleanUp();
  int n = dims_.GetSize();
  if (d < 0 || d >= n || weights.GetSize() < dims_[d]) return -2;
  if (n == 1) return 0;

  VRK_intArray newDims(dims_);
  newDims.Delete(d);
  VRK_intArray newStrides;
  int total = VRK_computeStrides(newDims, newStrides);
  out.items_.SetSize(total);  // on bad_alloc out stays empty
  VRK_intArray weightSteps;
  weightSteps.SetSize(n);
  weightSteps.Fill(0);
  weightSteps[d] = 1;
  SumOut(items_.Items(), out.items_.Items(), dims_.Items(), strides_.Items(), n, d, weights.Items(),
         weightSteps.Items());
  out.dims_.Swap(newDims);
  out.strides_.Swap(newStrides);
  return 0;
}

int VRK_matrix::MarginalizeDimension(int d, const VRK_doubleArray& weights) {
  int n = dims_.GetSize();
  if (d < 0 || d >= n || weights.GetSize() < dims_[d]) return -2;
  if (n == 1) {
    CleanUp();
    return 0;
  }
  if (&weights == &items_) {  // the sums are written over the items
    VRK_doubleArray copy(weights);
    return MarginalizeDimension(d, copy);
  }
  VRK_intArray weightSteps;
  weightSteps.SetSize(n);
  weightSteps.Fill(0);
  weightSteps[d] = 1;
  SumOut(items_.Items(), items_.Items(), dims_.Items(), strides_.Items(), n, d, weights.Items(), weightSteps.Items());
  items_.SetSize(items_.GetSize() / dims_[d]);
  dims_.Delete(d);
  RecomputeStrides();
  return 0;
}

int VRK_matrix::MultiplyAndSumOut(int d, const VRK_matrix& other, const VRK_intArray& map) {
  int n = dims_.GetSize();
  if (d < 0 || d >= n) return -2;
  int m = other.dims_.GetSize();
  if (map.GetSize() != m) return -2;
  bool follows = false;
  for (int i = 0; i < m; i++) {
    if (map[i] < 0 || map[i] >= n || other.dims_[i] != dims_[map[i]]) return -2;
    if (map[i] == d) follows = true;
  }
  if (!follows) return -2;
  if (n == 1) {  // the sum over the only dimension leaves no table
    CleanUp();
    return 0;
  }
  if (&other == this) {  // the sums are written over the items
    VRK_matrix copy(other);
    return MultiplyAndSumOut(d, copy, map);
  }
  // Other's offset per coordinate of each of our dimensions; where several
  // of other's dimensions follow one of ours, other is read along their
  // diagonal.
  VRK_intArray steps;
  steps.SetSize(n);
  steps.Fill(0);
  for (int i = 0; i < m; i++) steps[map[i]] += other.strides_[i];

  SumOut(items_.Items(), items_.Items(), dims_.Items(), strides_.Items(), n, d, other.items_.Items(), steps.Items());
  items_.SetSize(items_.GetSize() / dims_[d]);
  dims_.Delete(d);
  RecomputeStrides();
  return 0;
}
