/*
 * Tests text with a strict UTF-8 decoder and converts what fails it from Latin-1.
 */
#include "formats/other/text_encoding.h"

bool VRK_isValidUtf8(const char* text, size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    unsigned char c = p[i];
    if (c < 0x80) {
      i++;
      continue;
    }
    int follow;
    unsigned int code;
    // The leads C0 and C1 could begin only overlong forms of ASCII and those above F4 only codes
    // past U+10FFFF, so they are refused, as is a continuation byte without a lead.
    if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    for (int k = 1; k <= follow; k++) {
      // The length is tested first, so a sequence cut off by the end is refused without reading
      // past it.
      if (i + k >= length || (p[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and codes above U+10FFFF are not UTF-8.
    if ((follow == 2 && code < 0x800) || (follow == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += follow + 1;
  }
  return true;
}

void VRK_latin1ToUtf8(std::string& text) {
  if (VRK_isValidUtf8(text.data(), text.size())) return;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // For example E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  text.swap(out);
}
