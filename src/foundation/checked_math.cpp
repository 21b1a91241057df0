#include "foundation/checked_math.h"

#include <stdexcept>

int VRK_smulThrowOnOverflow(int a, int b) {
  int r;
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("VRK_smulThrowOnOverflow");
  return r;
}

bool VRK_checkedMul(int64_t& value, int factor) {
  int64_t r;
  if (__builtin_mul_overflow(value, static_cast<int64_t>(factor), &r)) return false;
  value = r;
  return true;
}

void VRK_ptrDiffMulThrowOnOverflow(int64_t& value, int factor) {
  if (!VRK_checkedMul(value, factor)) throw std::overflow_error("VRK_ptrDiffMulThrowOnOverflow");
}

bool VRK_pairSecondGreater(const std::pair<int, int>& a, const std::pair<int, int>& b) {
  return a.second > b.second;
}
