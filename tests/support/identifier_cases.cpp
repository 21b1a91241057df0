#include "support/identifier_cases.h"

#include <cstdio>

namespace tarsk_test {

const std::vector<CodePointCase>& IdentifierCodePoints() {
  static const std::vector<CodePointCase> cases = {
      {0xE9, nullptr},   {0xFC, nullptr},    {0xDF, nullptr},    {0x3B1, nullptr},   {0x416, nullptr},
      {0x5D0, nullptr},  {0x628, nullptr},   {0x915, nullptr},   {0x93F, nullptr},   {0x663, nullptr},
      {0x4E2D, nullptr}, {0xAC00, nullptr},  {0x20000, nullptr}, {0x31350, nullptr}, {0xB7, nullptr},
      {0x203F, nullptr}, {0x2160, nullptr},
      {0xFFFE, "a non-character"}, {0xFFFF, "a non-character"}, {0xFDD0, "a non-character"},
      {0x1FFFE, "a non-character"}, {0x85, "a control character"}, {0x9F, "a control character"},
      {0x2028, "a space or separator"}, {0x2029, "a space or separator"}, {0xA0, "a space or separator"},
      {0x3000, "a space or separator"}, {0x200B, "an invisible or formatting character"},
      {0x200D, "an invisible or formatting character"}, {0xFEFF, "an invisible or formatting character"},
      {0x202E, "an invisible or formatting character"}, {0x2066, "an invisible or formatting character"},
      {0xAD, "an invisible or formatting character"}, {0x3164, "an invisible or formatting character"},
      {0xFE0F, "an invisible or formatting character"}, {0xE0041, "an invisible or formatting character"},
      {0xE000, "a private-use character"}, {0x100000, "a private-use character"},
      {0x1F600, "a symbol or punctuation mark"}, {0x2764, "a symbol or punctuation mark"},
      {0xD7, "a symbol or punctuation mark"}, {0x20AC, "a symbol or punctuation mark"},
      {0xB0, "a symbol or punctuation mark"}, {0xB2, "a symbol or punctuation mark"},
      {0xBF, "a symbol or punctuation mark"}, {0x3001, "a symbol or punctuation mark"},
  };
  return cases;
}

std::string Utf8(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string CodePointName(uint32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace tarsk_test
