// The arithmetic between the engine's stored drawing values and java.awt's:
// rectangles stored as centre and size, colours stored red-in-the-low-byte.
#include <gtest/gtest.h>

#include <climits>

#include "jni/glue/awt_objects.h"

namespace awt_conversions_test {

namespace {

struct Span {
  int corner;
  int size;
  int centre;  // worked out by hand: corner + size / 2, truncating toward zero, wrapping like Java's int
};

const Span kSpans[] = {
    {10, 77, 48},  {20, 35, 37},   {0, -3, -1},    {0, 5, 2},      {5, 101, 55},  {-10, 4, -8},
    {-7, -7, -10}, {0, 0, 0},      {0, 1, 0},      {0, -1, 0},     {3, 2, 4},
    // At the int limits the centre wraps as Java's int does, and the corner
    // comes back exactly.
    {INT_MAX, 2, INT_MIN}, {INT_MIN, -2, INT_MAX}, {INT_MAX, INT_MAX, -1073741826},
};

TEST(AwtConversions, CentreIsCornerPlusTruncatedHalfAndCornerComesBack) {
  for (const Span& s : kSpans) {
    EXPECT_EQ(CentreFromCorner(s.corner, s.size), s.centre) << s.corner << " " << s.size;
    EXPECT_EQ(CornerFromCentre(s.centre, s.size), s.corner) << s.corner << " " << s.size;
  }
}

struct Colour {
  int java;    // 0xAARRGGBB
  int stored;  // 0x00BBGGRR
  int back;    // the opaque Java value read back, without alpha
};

const Colour kColours[] = {
    {static_cast<int>(0x80123456u), 0x00563412, 0x00123456},
    {static_cast<int>(0xFFFF0000u), 0x000000FF, 0x00FF0000},  // red
    {static_cast<int>(0xFF00FF00u), 0x0000FF00, 0x0000FF00},  // green stays
    {static_cast<int>(0xFF0000FFu), 0x00FF0000, 0x000000FF},  // blue
    {0x00000000, 0x00000000, 0x00000000},
    {static_cast<int>(0xFFFFFFFFu), 0x00FFFFFF, 0x00FFFFFF},
};

TEST(AwtConversions, ColoursSwapRedAndBlueAndDropAlpha) {
  for (const Colour& c : kColours) {
    EXPECT_EQ(SwapRedAndBlue(c.java), c.stored) << std::hex << c.java;
    EXPECT_EQ(SwapRedAndBlue(c.stored), c.back) << std::hex << c.java;
  }
  // The never-set marker 0x80000001 reads as blue 0x01.
  EXPECT_EQ(SwapRedAndBlue(-2147483647), 0x00010000);
}

}  // namespace

}  // namespace awt_conversions_test
