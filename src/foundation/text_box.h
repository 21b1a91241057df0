// VRK_textBox: a free text placed on a submodel's canvas; its rectangle is
// centre x, centre y, width, height like every stored rectangle.
#ifndef TARSK_FOUNDATION_TEXT_BOX_H
#define TARSK_FOUNDATION_TEXT_BOX_H

#include <string>

struct VRK_textBox {
  std::string text;
  int centerX = 0;
  int centerY = 0;
  int width = 0;
  int height = 0;
};

#endif
