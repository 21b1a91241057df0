/*
 * Does size arithmetic in which a product too large for its type is reported instead of wrapping.
 * The int and 64-bit helpers rest on the compiler's overflow builtins and differ in whether they
 * throw or return false. VRK_productText keeps the product in limbs of its own, so it can print
 * numbers that no integer type here holds, and VRK_heldBytes clamps an estimate made in double.
 */
#include "foundation/checked_math.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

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

int64_t VRK_heldBytes(double bytes) {
  // 2^63, exactly a double: everything below it converts without overflow.
  const double kPast = 9223372036854775808.0;
  // Written as a negation because a comparison with NaN is false.
  if (!(bytes > 0)) return 0;
  return bytes >= kPast ? INT64_MAX : static_cast<int64_t>(bytes);
}

std::string VRK_productText(const int* sizes, int count, bool* fitsInt) {
  // Little-endian base 10^9 limbs: exact for any number of factors.
  std::vector<uint32_t> limbs(1, 1);
  for (int i = 0; i < count; i++) {
    uint64_t factor = sizes[i] > 1 ? static_cast<uint64_t>(sizes[i]) : 1;
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
      // With a limb below 10^9 and a factor below 2^31, this stays under 2^61 and cannot wrap.
      uint64_t v = limb * factor + carry;
      limb = static_cast<uint32_t>(v % 1000000000u);
      carry = v / 1000000000u;
    }
    while (carry > 0) {
      limbs.push_back(static_cast<uint32_t>(carry % 1000000000u));
      carry /= 1000000000u;
    }
  }
  std::string text = std::to_string(limbs.back());
  // Lower limbs need their leading zeros: 5000000007 is held as 7 and 5, and prints as "5"
  // followed by "000000007".
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    text += std::string(9 - part.size(), '0') + part;
  }
  if (fitsInt != nullptr) {
    const std::string max = std::to_string(INT_MAX);
    *fitsInt = text.size() < max.size() || (text.size() == max.size() && text <= max);
  }
  return text;
}

bool VRK_pairSecondGreater(const std::pair<int, int>& a, const std::pair<int, int>& b) {
  return a.second > b.second;
}
