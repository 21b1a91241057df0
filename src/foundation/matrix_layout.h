// Layout helpers shared by the table operations: stride computation with
// overflow checks, and an odometer that walks a few dimensions while keeping
// running offsets into two tables, so that hot loops never divide.
#ifndef TARSK_FOUNDATION_MATRIX_LAYOUT_H
#define TARSK_FOUNDATION_MATRIX_LAYOUT_H

#include "foundation/int_array.h"

// Fills strides[0..n) for the sizes (last dimension fastest) and returns the
// item count; every product is checked and an overflow throws
// std::overflow_error("VRK_smulThrowOnOverflow"). n must be at least 1.
int VRK_computeStrides(const int* sizes, int n, int* strides);

// Strides for the sizes into an int array sized to n; returns the item count.
int VRK_computeStrides(const VRK_intArray& sizes, VRK_intArray& strides);

// Steps through every combination of a list of dimensions, last fastest,
// keeping offset a and offset b (one stride per dimension for each). Pushing
// merges a dimension into the previous one when both offsets run on
// seamlessly, and drops dimensions of size 1, so the common layouts collapse
// into one or two long runs.
class VRK_matrixOdometer {
 public:
  // A table of 2^31 items has at most 31 dimensions larger than 1.
  static const int kMaxDims = 32;

  void Push(int size, int strideA, int strideB) {
    if (size == 1) return;
    if (n_ > 0 && strideA_[n_ - 1] == static_cast<long long>(strideA) * size &&
        strideB_[n_ - 1] == static_cast<long long>(strideB) * size) {
      size_[n_ - 1] *= size;
      strideA_[n_ - 1] = strideA;
      strideB_[n_ - 1] = strideB;
      return;
    }
    size_[n_] = size;
    strideA_[n_] = strideA;
    strideB_[n_] = strideB;
    coord_[n_] = 0;
    n_++;
  }
  // Takes the last (fastest) dimension off the walk; false when there is none.
  bool PopLast(int& size, int& strideA, int& strideB) {
    if (n_ == 0) return false;
    n_--;
    size = size_[n_];
    strideA = strideA_[n_];
    strideB = strideB_[n_];
    return true;
  }
  int GetNumberOfDimensions() const { return n_; }
  void Reset() {
    for (int k = 0; k < n_; k++) coord_[k] = 0;
    offA = offB = 0;
  }
  // Advances to the next combination; false (and back at the start) after
  // the last one.
  bool Next() {
    for (int k = n_ - 1; k >= 0; k--) {
      if (++coord_[k] < size_[k]) {
        offA += strideA_[k];
        offB += strideB_[k];
        return true;
      }
      coord_[k] = 0;
      offA -= strideA_[k] * (size_[k] - 1);
      offB -= strideB_[k] * (size_[k] - 1);
    }
    return false;
  }

  int offA = 0;
  int offB = 0;

 private:
  int n_ = 0;
  int size_[kMaxDims];
  int strideA_[kMaxDims];
  int strideB_[kMaxDims];
  int coord_[kMaxDims];
};

#endif
