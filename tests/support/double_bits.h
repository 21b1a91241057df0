// The bits of a double, for tests that compare numbers bit for bit (a
// written number must read back as the same double, not a near one).
#ifndef TARSK_TESTS_SUPPORT_DOUBLE_BITS_H
#define TARSK_TESTS_SUPPORT_DOUBLE_BITS_H

#include <cstdint>
#include <cstring>

namespace tarsk_test {

inline uint64_t Bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline double FromBits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

}  // namespace tarsk_test

#endif
