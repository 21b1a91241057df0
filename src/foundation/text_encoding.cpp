#include "foundation/text_encoding.h"

#include <utf8.h>

bool VRK_isValidUtf8(const char* text, size_t length) {
  if (text == nullptr) return true;
  for (size_t i = 0; i < length; i++)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return utf8::is_valid(text + i, text + length);
  return true;
}

std::string VRK_latin1ToUtf8(const char* text, size_t length) {
  std::string out;
  out.reserve(length + length / 8);
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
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
