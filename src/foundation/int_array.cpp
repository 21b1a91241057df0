#include "foundation/int_array.h"

#include <vector>

bool VRK_isPermutation(const int* buf, int n) {
  // Every value of 0..n-1 present among n entries means each occurs once.
  std::vector<bool> seen(n > 0 ? n : 0, false);
  for (int i = 0; i < n; i++) {
    if (buf[i] < 0 || buf[i] >= n) return false;
    seen[buf[i]] = true;
  }
  for (int v = 0; v < n; v++)
    if (!seen[v]) return false;
  return true;
}

int VRK_intArray::Permute(const VRK_intArray& perm) {
  if (perm.GetSize() != count_ || !perm.IsPermutation()) return -2;
  VRK_intArray tmp;
  tmp.SetSize(count_);
  for (int i = 0; i < count_; i++) tmp[i] = data_[perm[i]];
  Swap(tmp);
  return 0;
}
