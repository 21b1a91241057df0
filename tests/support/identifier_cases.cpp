/*
 * Supplies a fixed table of non-ASCII code points with the verdict expected for each, and turns a
 * code point into the bytes to feed in or the label to look for. The three functions are
 * independent and can be called in any order; the table is the only data that outlives a call.
 */
#include "support/identifier_cases.h"

#include <cstdio>

namespace tarsk_test {

const std::vector<CodePointCase>& IdentifierCodePoints() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. In these rows laterOnly is true only where kind is null; a row with a kind is refused
  // in any position.
  static const std::vector<CodePointCase> cases = {
      {0xE9, nullptr, false},   {0xFC, nullptr, false},    {0xDF, nullptr, false},    {0x3B1, nullptr, false},
      {0x416, nullptr, false},  {0x5D0, nullptr, false},   {0x628, nullptr, false},   {0x915, nullptr, false},
      {0x4E2D, nullptr, false}, {0xAC00, nullptr, false},  {0x20000, nullptr, false}, {0x31350, nullptr, false},
      {0x2160, nullptr, false},
      // A combining mark (acute accent, Devanagari vowel sign), digits of
      // other scripts (Arabic-Indic three, fullwidth one), joining
      // punctuation (undertie, middle dot).
      {0x301, nullptr, true},   {0x93F, nullptr, true},    {0x663, nullptr, true},    {0xFF11, nullptr, true},
      {0x203F, nullptr, true},  {0xB7, nullptr, true},
      {0xFFFE, "a non-character", false}, {0xFFFF, "a non-character", false}, {0xFDD0, "a non-character", false},
      {0x1FFFE, "a non-character", false}, {0x85, "a control character", false}, {0x9F, "a control character", false},
      {0x2028, "a space or separator", false}, {0x2029, "a space or separator", false}, {0xA0, "a space or separator", false},
      {0x3000, "a space or separator", false}, {0x200B, "an invisible or formatting character", false},
      {0x200D, "an invisible or formatting character", false}, {0xFEFF, "an invisible or formatting character", false},
      {0x202E, "an invisible or formatting character", false}, {0x2066, "an invisible or formatting character", false},
      {0xAD, "an invisible or formatting character", false}, {0x3164, "an invisible or formatting character", false},
      {0xFE0F, "an invisible or formatting character", false}, {0xE0041, "an invisible or formatting character", false},
      {0xE000, "a private-use character", false}, {0x100000, "a private-use character", false},
      {0x1F600, "a symbol or punctuation mark", false}, {0x2764, "a symbol or punctuation mark", false},
      {0xD7, "a symbol or punctuation mark", false}, {0x20AC, "a symbol or punctuation mark", false},
      {0xB0, "a symbol or punctuation mark", false}, {0xB2, "a symbol or punctuation mark", false},
      {0xBF, "a symbol or punctuation mark", false}, {0x3001, "a symbol or punctuation mark", false},
  };
  return cases;
}

// The range of c picks the length, one to four bytes. The lead byte takes the top bits, and each
// following byte carries six more under the 0x80 marker.
std::string Utf8(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // 0xE9 gives 0xC3 0xA9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // 0x4E2D gives 0xE4 0xB8 0xAD.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // 0x1F600 gives 0xF0 0x9F 0x98 0x80; its top three bits are zero, so the lead byte is the bare
    // marker.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string CodePointName(uint32_t codePoint) {
  // Room for the longest result: "U+", eight hex digits and the terminator take 11 bytes.
  char name[16];
  // Four digits is a minimum, not a limit: 0xB7 becomes U+00B7, 0x1F600 stays U+1F600. The cast
  // matches the unsigned int that %X expects.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace tarsk_test
