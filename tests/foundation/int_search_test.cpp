/*
 * Checks integer lookup in raw buffers and in VRK_intArray: the first match's index comes back, or
 * -3 without one.
 */
#include <gtest/gtest.h>

#include "foundation/int_array.h"
#include "foundation/int_search.h"

namespace int_search_test {

namespace {

TEST(IntSearch, FirstOccurrenceOrMinusThree) {
  const int buf[] = {4, 7, 4, -1};
  EXPECT_EQ(VRK_findInt(buf, 4, 4), 0);
  EXPECT_EQ(VRK_findInt(buf, 4, -1), 3);
  EXPECT_EQ(VRK_findInt(buf, 3, -1), -3);  // only the first n count
  EXPECT_EQ(VRK_findInt(buf, 0, 4), -3);
  EXPECT_EQ(VRK_findInt(nullptr, 0, 4), -3);

  VRK_intArray a;
  EXPECT_EQ(VRK_findInt(a, 0), -3);
  // The values cycle through 0 to 4, so 3 sits at indexes 3, 8, 13 and 18.
  for (int i = 0; i < 20; i++) a.Add(i % 5);
  EXPECT_EQ(VRK_findInt(a, 3), 3);
  EXPECT_EQ(VRK_findInt(a, 5), -3);
}

}  // namespace

}  // namespace int_search_test
