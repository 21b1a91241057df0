// VRK_intArray: growable list of ints with room for eight inside the object;
// holds sizes, strides, coordinates, handle lists and permutations.
#ifndef TARSK_FOUNDATION_INT_ARRAY_H
#define TARSK_FOUNDATION_INT_ARRAY_H

#include "foundation/small_array.h"

// True when buf[0..n) holds each of 0..n-1 exactly once.
bool VRK_isPermutation(const int* buf, int n);

class VRK_intArray : public VRK_smallArray<int, 8> {
 public:
  int FindPosition(int value) const {
    for (int i = 0; i < count_; i++)
      if (data_[i] == value) return i;
    return -2;
  }
  int DeleteByContent(int value) {
    int pos = FindPosition(value);
    if (pos < 0) return -2;
    Delete(pos);
    return 0;
  }
  bool IsPermutation() const { return VRK_isPermutation(data_, count_); }
  bool IsIdentity() const {
    for (int i = 0; i < count_; i++)
      if (data_[i] != i) return false;
    return true;
  }
  void SetIdentity(int n) {
    if (n < 0) return;
    SetSize(n);
    for (int i = 0; i < n; i++) data_[i] = i;
  }
  // New entry i is the old entry perm[i].
  int Permute(const VRK_intArray& perm);
};

#endif
