/*
 * Remembers, per thread, the exported name of the native call in progress and decodes it into
 * class and method on request. Scopes nest like a stack: each saves the slot's value and its
 * destructor restores it, so they must end in reverse order. Entering a call costs a prefix test
 * and a pointer store; the characters are not copied, so the name must outlive its scope.
 */
#include "jni/glue/native_call.h"

#include <cstring>

#include "foundation/thread_slot.h"

namespace {

// The exported name of the innermost native call of this thread that Guard
// recorded; null outside a call (a plain slot, thread_slot.h).
VRK_THREAD_SLOT const char* t_nativeName = nullptr;

constexpr char kPrefix[] = "Java_";
// Leaves out the terminating zero that sizeof counts: 6 - 1 = 5.
constexpr size_t kPrefixLength = sizeof kPrefix - 1;

bool IsJniName(const char* name) { return name != nullptr && std::strncmp(name, kPrefix, kPrefixLength) == 0; }

// Appends a code point as UTF-8; false when it does not fit (with the zero).
bool Append(char* out, size_t size, size_t& at, unsigned long cp) {
  char bytes[4];
  size_t n = 0;
  if (cp < 0x80) {
    bytes[n++] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    bytes[n++] = static_cast<char>(0xC0 | (cp >> 6));
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are enough, as an escape has four hex digits and so ends at 0xFFFF. 0x20AC
    // becomes E2 82 AC.
    bytes[n++] = static_cast<char>(0xE0 | (cp >> 12));
    bytes[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  // Equality is refused too, which keeps a byte free for the zero that ends the name.
  if (at + n >= size) return false;
  std::memcpy(out + at, bytes, n);
  at += n;
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The old value is saved even when the name is not recorded, so the destructor is right either
// way.
NativeCallScope::NativeCallScope(const char* jniName) noexcept : previous_(t_nativeName) {
  if (IsJniName(jniName)) t_nativeName = jniName;
}

NativeCallScope::~NativeCallScope() { t_nativeName = previous_; }

bool DecodeJniNameInto(const char* jniName, char* qualifiedClass, size_t classSize, char* method,
                       size_t methodSize) noexcept {
  if (!IsJniName(jniName) || classSize == 0 || methodSize == 0) return false;
  // The whole name, '/' as '.', then split at the last '.': the class and the
  // method. "__" starts the arguments ('_' itself is always escaped).
  char whole[256];
  size_t at = 0, lastDot = 0;
  bool dotted = false;
  for (const char* p = jniName + kPrefixLength; *p != '\0'; p++) {
    if (*p != '_') {
      if (!Append(whole, sizeof whole, at, static_cast<unsigned char>(*p))) return false;
      continue;
    }
    const char next = p[1];
    if (next == '\0') return false;
    if (next == '_') break;
    if (next == '1' || next == '2' || next == '3') {
      if (!Append(whole, sizeof whole, at, next == '1' ? '_' : next == '2' ? ';' : '[')) return false;
      p++;
    } else if (next == '0') {
      unsigned long cp = 0;
      // The terminating zero is no hex digit, so a name cut short inside an escape stops here
      // before anything past its end is read.
      for (int k = 2; k < 6; k++) {
        int digit = HexValue(p[k]);
        if (digit < 0) return false;
        cp = cp * 16 + static_cast<unsigned long>(digit);
      }
      if (!Append(whole, sizeof whole, at, cp)) return false;
      // The escape has six characters; the loop's own step takes the sixth.
      p += 5;
    } else {
      // Later separators overwrite this, so the last one wins: "tarsk.Network.getOutcomeIds"
      // splits at 13.
      lastDot = at;
      dotted = true;
      if (!Append(whole, sizeof whole, at, '.')) return false;
    }
  }
  whole[at] = '\0';
  // Refuses a name without a separator, or with an empty class or method.
  if (!dotted || lastDot == 0 || lastDot + 1 >= at) return false;
  const size_t classLength = lastDot, methodLength = at - lastDot - 1;
  // Both lengths are checked before either copy, so a false result leaves the caller's buffers
  // untouched.
  if (classLength >= classSize || methodLength >= methodSize) return false;
  std::memcpy(qualifiedClass, whole, classLength);
  qualifiedClass[classLength] = '\0';
  std::memcpy(method, whole + lastDot + 1, methodLength + 1);
  return true;
}

bool RecordedNativeMethodInto(char* qualifiedClass, size_t classSize, char* method, size_t methodSize) noexcept {
  return DecodeJniNameInto(t_nativeName, qualifiedClass, classSize, method, methodSize);
}
