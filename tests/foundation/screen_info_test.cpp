/*
 * Pins down how a screen record starts out and how it is completed from a second one. The tests
 * write fields directly, call FillUnset with the other record as the source, then compare field by
 * field. Style fields carry a sentinel for "not given", while width and height use 0, so both
 * marks have to survive any change to the record.
 */
#include <gtest/gtest.h>

#include "foundation/screen_info.h"
#include "foundation/text_box.h"

namespace screen_info_test {

namespace {

// 0x80000001 is 2147483649; less 2^32 that is -2147483647, one above the least int. No colour,
// font number or thickness used here comes near it.
const int kUnset = static_cast<int>(0x80000001u);

TEST(ScreenInfo, NewRecordHasAZeroRectangleAndUnsetStyle) {
  EXPECT_EQ(VRK_SCREEN_UNSET, kUnset);
  EXPECT_EQ(VRK_SCREEN_UNSET, -2147483647);
  VRK_screenInfo s;
  for (int v : {s.centerX, s.centerY, s.width, s.height}) EXPECT_EQ(v, 0);
  for (int v : {s.color, s.selColor, s.font, s.fontColor, s.borderThickness, s.borderColor,
                s.barchartWidth, s.barchartHeight})
    EXPECT_EQ(v, kUnset);
  EXPECT_FALSE(s.barchartActive);

  VRK_textBox t;
  EXPECT_TRUE(t.text.empty());
  // The OR of the four ints is 0 only if each of them is 0.
  EXPECT_EQ(t.centerX | t.centerY | t.width | t.height, 0);
}

TEST(ScreenInfo, FillUnsetTakesOnlyWhatIsMissing) {
  VRK_screenInfo defaults;
  defaults.centerX = 500;
  defaults.centerY = 600;
  defaults.width = 80;
  defaults.height = 30;
  defaults.color = 0x00E5F6F7;
  defaults.selColor = 0x000080FF;
  defaults.font = 3;
  // A given 0, which has to reach the blank record like any other value.
  defaults.fontColor = 0;
  defaults.borderThickness = 1;
  defaults.borderColor = 0x00AABBCC;
  defaults.barchartActive = true;
  defaults.barchartWidth = 128;
  defaults.barchartHeight = 64;

  VRK_screenInfo blank;
  blank.centerX = 10;
  blank.centerY = 20;
  blank.FillUnset(defaults);
  EXPECT_EQ(blank.centerX, 10);  // the centre is never taken
  EXPECT_EQ(blank.centerY, 20);
  EXPECT_EQ(blank.width, 80);
  EXPECT_EQ(blank.height, 30);
  EXPECT_EQ(blank.color, 0x00E5F6F7);
  EXPECT_EQ(blank.selColor, 0x000080FF);
  EXPECT_EQ(blank.font, 3);
  EXPECT_EQ(blank.fontColor, 0);
  EXPECT_EQ(blank.borderThickness, 1);
  EXPECT_EQ(blank.borderColor, 0x00AABBCC);
  EXPECT_TRUE(blank.barchartActive);
  EXPECT_EQ(blank.barchartWidth, 128);
  EXPECT_EQ(blank.barchartHeight, 64);

  VRK_screenInfo set;
  set.width = 40;
  // For a height, 0 means missing, so 33 is taken from the other record below, whereas the 0 in
  // color is kept.
  set.height = 0;
  set.color = 0;  // black is a set colour
  set.fontColor = 0x000000FF;
  set.barchartHeight = 5;
  set.barchartActive = true;
  VRK_screenInfo other;  // nothing set, bar chart off
  other.width = 80;
  other.height = 33;
  set.FillUnset(other);
  EXPECT_EQ(set.width, 40);
  EXPECT_EQ(set.height, 33);
  EXPECT_EQ(set.color, 0);
  EXPECT_EQ(set.fontColor, 0x000000FF);
  EXPECT_EQ(set.selColor, kUnset);  // unset on both sides stays unset
  EXPECT_EQ(set.barchartHeight, 5);
  EXPECT_FALSE(set.barchartActive);  // the flag is always copied
}

}  // namespace

}  // namespace screen_info_test
