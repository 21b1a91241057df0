#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/checked_math.h"

namespace checked_math_test {

// Byte counts worked out in double become int64_t exactly below 2^63 and
// are held at INT64_MAX from there on, however far past (a product of
// table sizes may be); nothing negative or undefined comes out.
TEST(CheckedMath, HeldBytesAreExactBelowTwoToThe63AndHeldFromThere) {
  const double twoTo63 = 9223372036854775808.0;  // 2^63
  const struct {
    double bytes;
    int64_t held;
  } cases[] = {
      {0, 0},
      {1, 1},
      {8.0 * 2147483647.0, INT64_C(17179869176)},
      {4611686018427387904.0, INT64_C(4611686018427387904)},  // 2^62
      // The largest double below 2^63: 2^63 - 1024.
      {std::nextafter(twoTo63, 0.0), INT64_C(9223372036854774784)},
      {twoTo63, INT64_MAX},
      {1e300, INT64_MAX},
      {std::numeric_limits<double>::infinity(), INT64_MAX},
      {-5, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VRK_heldBytes(c.bytes), c.held) << c.bytes;
}

}  // namespace checked_math_test
