/*
 * Tests for UTF-8, decodes single code points and converts Latin-1; VRK_makeUtf8 joins test and
 * conversion, so text that is already valid stays untouched.
 */
#include "foundation/text_encoding.h"

#include <utf8.h>

bool VRK_isValidUtf8(const char* text, size_t length) {
  if (text == nullptr) return true;
  for (size_t i = 0; i < length; i++)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return utf8::is_valid(text + i, text + length);
  return true;
}

size_t VRK_decodeUtf8(const unsigned char* p, size_t left, uint32_t* codePoint) {
  // Read before left is looked at, so the caller must have at least one byte.
  unsigned char lead = p[0];
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  size_t n;
  uint32_t c, least;
  // 0xC0 and 0xC1 could only start overlong forms, so they end in the 0 branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (left < n) return 0;
  for (size_t i = 1; i < n; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // E0 80 80 gives c = 0, below least = 0x800: overlong, refused.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *codePoint = c;
  return n;
}

std::string VRK_latin1ToUtf8(const char* text, size_t length) {
  std::string out;
  out.reserve(length + length / 8);
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the lead byte.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool VRK_makeUtf8(std::string& text) {
  if (VRK_isValidUtf8(text.data(), text.size())) return false;
  text = VRK_latin1ToUtf8(text.data(), text.size());
  return true;
}
