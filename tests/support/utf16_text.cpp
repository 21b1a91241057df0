/*
 * Decodes UTF-8 into 16-bit units, then lays each unit down as two bytes; the input must be well
 * formed, since the lead byte alone decides how many bytes are read after it.
 */
#include "support/utf16_text.h"

#include <vector>

namespace tarsk_test {

std::string Utf16(const std::string& utf8, bool bigEndian) {
  std::vector<unsigned> units = {0xFEFF};
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    unsigned code = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; k++) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    // Code points past 16 bits become a pair: U+1F600 leaves 0xF600, which gives 0xD83D and
    // 0xDE00.
    if (code >= 0x10000) {
      units.push_back(0xD800 + ((code - 0x10000) >> 10));
      units.push_back(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      units.push_back(code);
    }
  }
  std::string bytes;
  for (unsigned u : units) {
    char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

}  // namespace tarsk_test
