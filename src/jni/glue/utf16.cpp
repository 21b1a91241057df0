/*
 * Converts text between UTF-16, UTF-8 and JNI's modified UTF-8. The strict conversions leave
 * errors to the utf8 library's exceptions, while the lenient path replaces bad bytes and goes on.
 * ToModifiedUtf8 joins the pieces: plain ASCII is copied as it is, other text is decoded leniently
 * and encoded again.
 */
#include "jni/glue/utf16.h"

#include <iterator>

#include "utf8.h"

std::string Utf16ToUtf8(const uint16_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  utf8::utf16to8(units, units + count, std::back_inserter(out));
  return out;
}

VRK_utf16Text Utf8ToUtf16(const char* bytes, size_t count) {
  VRK_utf16Text out;
  // Enough for every input, because no UTF-8 sequence yields more units than it has bytes.
  out.reserve(count);
  utf8::utf8to16(bytes, bytes + count, std::back_inserter(out));
  return out;
}

bool IsPlainAscii(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; i++) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0 || c >= 0x80) return false;
  }
  return true;
}

bool IsValidUtf8(const char* bytes, size_t count) { return utf8::find_invalid(bytes, bytes + count) == bytes + count; }

VRK_utf16Text Utf8ToUtf16Lenient(const char* bytes, size_t count) {
  VRK_utf16Text out;
  out.reserve(count);
  const char* p = bytes;
  const char* end = bytes + count;
  while (p < end) {
    const char* bad = utf8::find_invalid(p, end);
    // The unchecked conversion is allowed here because find_invalid has just vouched for
    // everything before bad.
    utf8::unchecked::utf8to16(p, bad, std::back_inserter(out));
    if (bad == end) break;
    out.push_back(0xFFFD);
    // Only one byte is skipped, so the next valid sequence is not lost: 41 FF 42 gives 0041 FFFD
    // 0042.
    p = bad + 1;
  }
  return out;
}

std::string Utf16ToModifiedUtf8(const uint16_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; i++) {
    unsigned u = units[i];
    // Zero is kept out of this branch and takes the two-byte form below, so the result holds no
    // zero byte.
    if (u != 0 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // A surrogate lands here by itself: D83D becomes ED A0 BD.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string ToModifiedUtf8(const char* bytes, size_t count) {
  if (IsPlainAscii(bytes, count)) return std::string(bytes, count);
  VRK_utf16Text units = Utf8ToUtf16Lenient(bytes, count);
  return Utf16ToModifiedUtf8(units.data(), units.size());
}
