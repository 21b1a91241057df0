// VRK_screenInfo: how a node or submodel is drawn. The rectangle is centre x,
// centre y, width, height in int canvas coordinates (y grows downwards);
// colours are 0x00BBGGRR (red in the low byte); style fields hold
// VRK_SCREEN_UNSET until someone sets them.
#ifndef TARSK_FOUNDATION_SCREEN_INFO_H
#define TARSK_FOUNDATION_SCREEN_INFO_H

// 0x80000001: the "not set" value of style fields and bar-chart sizes.
constexpr int VRK_SCREEN_UNSET = -2147483647;

struct VRK_screenInfo {
  int centerX = 0;
  int centerY = 0;
  int width = 0;
  int height = 0;
  int color = VRK_SCREEN_UNSET;
  int selColor = VRK_SCREEN_UNSET;
  int font = VRK_SCREEN_UNSET;
  int fontColor = VRK_SCREEN_UNSET;
  int borderThickness = VRK_SCREEN_UNSET;
  int borderColor = VRK_SCREEN_UNSET;
  bool barchartActive = false;
  int barchartWidth = VRK_SCREEN_UNSET;
  int barchartHeight = VRK_SCREEN_UNSET;

  // Takes from other the width and height where they are 0 and every style
  // field and bar-chart size that is unset here; always takes the bar-chart
  // flag; keeps the centre.
  void FillUnset(const VRK_screenInfo& other) {
    if (width == 0) width = other.width;
    if (height == 0) height = other.height;
    int* mine[] = {&color, &selColor, &font, &fontColor, &borderThickness,
                   &borderColor, &barchartWidth, &barchartHeight};
    const int* theirs[] = {&other.color, &other.selColor, &other.font, &other.fontColor,
                           &other.borderThickness, &other.borderColor, &other.barchartWidth,
                           &other.barchartHeight};
    for (int i = 0; i < 8; i++)
      if (*mine[i] == VRK_SCREEN_UNSET) *mine[i] = *theirs[i];
    barchartActive = other.barchartActive;
  }
};

#endif
