#include "foundation/identifiers.h"

#include <cstring>

namespace {

bool IsAsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool IsDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// n > 0 bytes: a first byte that cannot start an identifier becomes 'x',
// any later byte that cannot continue one '_'.
void RepairBytes(char* text, size_t n) {
  if (!VRK_isIdChar(static_cast<unsigned char>(text[0]), true)) text[0] = 'x';
  for (size_t i = 1; i < n; i++)
    if (!VRK_isIdChar(static_cast<unsigned char>(text[i]), false)) text[i] = '_';
}

}  // namespace

bool VRK_isIdChar(int byte, bool first) {
  unsigned char b = static_cast<unsigned char>(byte);
  if (b >= 0x80 || IsAsciiLetter(b)) return true;
  return !first && (IsDigit(b) || b == '_');
}

bool VRK_isValidId(const char* text) {
  if (!text || !*text) return false;
  if (!VRK_isIdChar(static_cast<unsigned char>(text[0]), true)) return false;
  for (const char* p = text + 1; *p; p++)
    if (!VRK_isIdChar(static_cast<unsigned char>(*p), false)) return false;
  return true;
}

std::string VRK_invalidIdText(const std::string& text) {
  return "'" + text + "' is invalid - it should start with a letter and contain only letters, digits and underscores";
}

void VRK_makeValidId(std::string& text, char fill) {
  // An embedded NUL would hide the rest of the text from VRK_isValidId.
  if (text.find('\0') == std::string::npos && VRK_isValidId(text.c_str())) return;
  if (text.empty()) {
    text.assign(1, fill);
    return;
  }
  std::string out;
  out.reserve(text.size() + 1);
  if (!VRK_isIdChar(static_cast<unsigned char>(text[0]), true)) out += fill;
  for (char c : text) out += VRK_isIdChar(static_cast<unsigned char>(c), false) ? c : '_';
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
