#include "foundation/identifiers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/identifier_letters.h"
#include "foundation/quoted_value.h"
#include "foundation/text_encoding.h"

namespace {

bool IsAsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool IsDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// One character of a text as the identifier rule sees it: its bytes, and
// whether it may begin and continue an identifier. A byte that begins no
// UTF-8 character stands alone and may do neither.
struct IdUnit {
  size_t length;
  bool first;
  bool later;
  uint32_t codePoint;  // beyond ASCII; 0 for a byte that is no character
};

IdUnit UnitAt(const unsigned char* p, size_t left) {
  if (*p < 0x80) {
    bool letter = IsAsciiLetter(*p);
    return {1, letter, letter || IsDigit(*p) || *p == '_', *p};
  }
  uint32_t c = 0;
  size_t n = VRK_decodeUtf8(p, left, &c);
  if (n == 0) return {1, false, false, 0};
  return {n, VRK_isIdStart(c), VRK_isIdLetter(c), c};
}

// The first character of n > 0 bytes that breaks the rule; its offset in
// *at. False when there is none.
bool FirstFault(const char* text, size_t n, size_t* at, IdUnit* unit) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < n;) {
    IdUnit u = UnitAt(bytes + i, n - i);
    if (!(i == 0 ? u.first : u.later)) {
      *at = i;
      *unit = u;
      return true;
    }
    i += u.length;
  }
  return false;
}

// n > 0 bytes, in place: a first character that cannot start an identifier
// becomes 'x' (the rest of its bytes '_'), every byte of a later character
// that cannot continue one '_'.
void RepairBytes(char* text, size_t n) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < n;) {
    IdUnit u = UnitAt(bytes + i, n - i);
    if (!(i == 0 ? u.first : u.later)) {
      for (size_t k = 0; k < u.length; k++) text[i + k] = '_';
      if (i == 0) text[0] = 'x';
    }
    i += u.length;
  }
}

// What kind of character a code point beyond ASCII that is no letter is.
const char* KindOf(uint32_t c) {
  if (c <= 0x9F) return "a control character";
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return "a non-character";
  if (c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
      c == 0x205F || c == 0x3000)
    return "a space or separator";
  if (VRK_isInvisibleCharacter(c)) return "an invisible or formatting character";
  if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return "a private-use character";
  return "a symbol or punctuation mark";
}

}  // namespace

bool VRK_isIdChar(int byte, bool first) {
  unsigned char b = static_cast<unsigned char>(byte);
  if (b >= 0x80 || IsAsciiLetter(b)) return true;
  return !first && (IsDigit(b) || b == '_');
}

bool VRK_isValidId(const char* text) {
  if (!text || !*text) return false;
  size_t at;
  IdUnit unit;
  return !FirstFault(text, strlen(text), &at, &unit);
}

std::string VRK_invalidIdText(const std::string& text) {
  std::string message = VRK_quotedValue(text) +
                        " is invalid - it should start with a letter and contain only letters, digits and underscores";
  size_t at;
  IdUnit unit;
  if (text.empty() || !FirstFault(text.data(), text.size(), &at, &unit)) return message;
  const unsigned char byte = static_cast<unsigned char>(text[at]);
  char what[96];
  if (byte < 0x80) {
    // An ASCII character that shows nothing is named like one beyond ASCII;
    // the others are plain in the quoted text.
    if (!VRK_isUnshownCharacter(byte)) return message;
    snprintf(what, sizeof what, "; U+%04X, a control character, is no letter", static_cast<unsigned>(byte));
  } else if (unit.codePoint == 0) {
    snprintf(what, sizeof what, "; the byte 0x%02X begins no UTF-8 character", static_cast<unsigned char>(text[at]));
  } else if (unit.later) {
    // Only the first character can be at fault while being a letter.
    snprintf(what, sizeof what, "; U+%04X, a mark, digit or joining punctuation, cannot begin an identifier",
             static_cast<unsigned>(unit.codePoint));
  } else
    snprintf(what, sizeof what, "; U+%04X, %s, is no letter", static_cast<unsigned>(unit.codePoint),
             KindOf(unit.codePoint));
  return message + what;
}

void VRK_makeValidId(std::string& text, char fill) {
  // An embedded NUL would hide the rest of the text from VRK_isValidId.
  if (text.find('\0') == std::string::npos && VRK_isValidId(text.c_str())) return;
  if (text.empty()) {
    text.assign(1, fill);
    return;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::string out;
  out.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size();) {
    IdUnit u = UnitAt(bytes + i, text.size() - i);
    if (i == 0 && !u.first) out += fill;
    if (u.later)
      out.append(text, i, u.length);
    else
      out += '_';
    i += u.length;
  }
  text.swap(out);
}

bool VRK_repairIdInPlace(char* text) {
  if (!text || !*text) return false;
  RepairBytes(text, strlen(text));
  return true;
}

bool VRK_repairIdString(std::string& text) {
  if (text.empty()) return false;
  RepairBytes(&text[0], text.size());
  return true;
}

int VRK_makeValidIdNumbered(std::string& text, int n) {
  if (!text.empty() && text.find('\0') == std::string::npos && VRK_isValidId(text.c_str())) return 0;
  std::string out;
  if (n >= 0) out = "o__" + std::to_string(n) + "__";
  out.reserve(out.size() + text.size());
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    out += (IsAsciiLetter(b) || IsDigit(b)) ? c : '_';
  }
  text.swap(out);
  return 1;
}
