/*
 * Builds the quoted form of a string in two passes over the same decoding helper: the first counts
 * characters to decide on a cut, the second copies or escapes them. Both passes must step alike,
 * or the count and the cut would disagree. No state is kept between calls.
 */
#include "foundation/quoted_value.h"

#include <cstdint>
#include <cstdio>

#include "foundation/text_encoding.h"

namespace {

// The UTF-8 character at text[at] (its byte count, at least 1) and its code
// point; a byte that begins no character counts alone, with valid false.
size_t CharacterAt(const std::string& text, size_t at, uint32_t& codePoint, bool& valid) {
  const size_t n = VRK_decodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at,
                                  &codePoint);
  valid = n != 0;
  // Stepping 1 past a bad byte keeps both loops moving to the end.
  return valid ? n : 1;
}

}  // namespace

bool VRK_isInvisibleCharacter(unsigned c) {
  return c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
         (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool VRK_isUnshownCharacter(unsigned c) {
  // The mask ignores the plane and the lowest bit, so the last two code points of each plane
  // match: 0x1FFFF & 0xFFFE is 0xFFFE.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || VRK_isInvisibleCharacter(c) ||
         (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

std::string VRK_quotedValue(const std::string& text) {
  // The characters, counted first: a long value is cut.
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); characters++) {
    uint32_t c;
    bool valid;
    at += CharacterAt(text, at, c, valid);
  }
  // 80 characters stay whole; 81 are cut to 60.
  const size_t shown = characters > static_cast<size_t>(kMaxShownCharacters) ? kCutCharacters : characters;
  std::string out = "'";
  size_t at = 0;
  for (size_t k = 0; k < shown; k++) {
    uint32_t c;
    bool valid;
    const size_t n = CharacterAt(text, at, c, valid);
    char number[16];
    if (!valid) {
      // Without the cast, a signed char 0xFF would print as FFFFFFFF.
      snprintf(number, sizeof number, "<0x%02X>", static_cast<unsigned char>(text[at]));
      out += number;
    } else if (VRK_isUnshownCharacter(c)) {
      snprintf(number, sizeof number, "<U+%04X>", static_cast<unsigned>(c));
      out += number;
    } else {
      out.append(text, at, n);
    }
    at += n;
  }
  // Empty text skips both loops and leaves here as two quotes.
  if (shown == characters) return out + "'";
  return out + "...' (" + std::to_string(characters) + " characters)";
}
