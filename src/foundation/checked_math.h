// Size arithmetic that refuses to overflow: every product of table sizes and
// strides goes through these.
#ifndef TARSK_FOUNDATION_CHECKED_MATH_H
#define TARSK_FOUNDATION_CHECKED_MATH_H

#include <cstdint>
#include <string>
#include <utility>

// a*b as a signed 32-bit int; throws std::overflow_error("VRK_smulThrowOnOverflow").
int VRK_smulThrowOnOverflow(int a, int b);
// value *= factor when the product fits 64 bits (true); else false, value kept.
bool VRK_checkedMul(int64_t& value, int factor);
// VRK_checkedMul that throws std::overflow_error("VRK_ptrDiffMulThrowOnOverflow").
void VRK_ptrDiffMulThrowOnOverflow(int64_t& value, int factor);
// The product of the sizes in decimal digits, exact however large it is
// ("73786976294838206464" for 2^66), so that a refusal can say how many
// entries a table would have; fitsInt (when given) gets whether it is at
// most 2147483647. Sizes below 1 count as 1.
std::string VRK_productText(const int* sizes, int count, bool* fitsInt = nullptr);
// A byte count worked out in double (where a product of sizes past 2^63 is
// held, not wrapped) as an int64_t: INT64_MAX from 2^63 on, 0 below 0 and
// for NaN. Every estimate of what memory a request needs ends here.
int64_t VRK_heldBytes(double bytes);
// Orders (int, int) pairs by decreasing second element.
bool VRK_pairSecondGreater(const std::pair<int, int>& a, const std::pair<int, int>& b);

#endif
