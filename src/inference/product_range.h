// Messages and tables of the exact propagations are products of many
// factors: a node with 1,500 observed children multiplies 1,500 messages,
// and their product leaves the range of a double although the evidence is
// possible. Such a product only matters up to a factor, so when its largest
// entry leaves [2^-400, 2^400] the entries are brought back by a power of
// two, which is exact for every entry that stays a normal double. Products
// in range are left as they are, to the last bit.
#ifndef TARSK_INFERENCE_PRODUCT_RANGE_H
#define TARSK_INFERENCE_PRODUCT_RANGE_H

#include <cmath>

// `largest` is the largest entry; an all-zero product stays as it is.
// Answers the power of two taken out (the entries are divided by 2^shift;
// 0 when none).
inline int VRK_bringIntoRange(double* items, int n, double largest) {
  if (!(largest > 0) || (largest >= 0x1p-400 && largest <= 0x1p400) || !std::isfinite(largest))
    return 0;
  int shift = 0;
  std::frexp(largest, &shift);
  for (int i = 0; i < n; i++) items[i] = std::ldexp(items[i], -shift);
  return shift;
}

// items[i] *= factors[i] for every i, brought into range: the largest entry
// is found in the same pass as the product (once per message multiplied).
// Answers the power of two taken out, as VRK_bringIntoRange.
inline int VRK_multiplyInRange(double* items, const double* factors, int n) {
  double largest = 0;
  for (int i = 0; i < n; i++) {
    items[i] *= factors[i];
    if (items[i] > largest) largest = items[i];
  }
  return VRK_bringIntoRange(items, n, largest);
}

#endif
