#include "jni/glue/java_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "jni/glue/engine_error.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_heap_call.h"
#include "jni/glue/null_argument.h"
#include "jni/glue/utf16.h"

namespace {

// Gives the characters back however the conversion ends.
class StringChars {
 public:
  StringChars(JNIEnv* env, jstring text) : env_(env), text_(text), chars_(env->GetStringChars(text, nullptr)) {
    if (!chars_) throw JavaExceptionPending();
  }
  ~StringChars() { env_->ReleaseStringChars(text_, chars_); }
  StringChars(const StringChars&) = delete;
  StringChars& operator=(const StringChars&) = delete;
  const jchar* get() const { return chars_; }

 private:
  JNIEnv* env_;
  jstring text_;
  const jchar* chars_;
};

jstring NewJavaString(JNIEnv* env, const VRK_utf16Text& units) {
  if (units.size() > static_cast<size_t>(INT32_MAX)) throw std::length_error("Text too long for a Java string");
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (!s) {
    NoteJavaHeapRequest(static_cast<int64_t>(units.size()) * static_cast<int64_t>(sizeof(jchar)));
    throw JavaExceptionPending();
  }
  return s;
}

// For 7-bit text only: the Java heap keeps it one byte a character.
jstring NewJavaStringUtf(JNIEnv* env, const char* text) {
  jstring s = env->NewStringUTF(text);
  if (!s) {
    NoteJavaHeapRequest(static_cast<int64_t>(std::strlen(text)));
    throw JavaExceptionPending();
  }
  return s;
}

jstring ConvertUtf8(JNIEnv* env, const char* text, size_t length) {
  if (IsPlainAscii(text, length)) return NewJavaStringUtf(env, text);
  return NewJavaString(env, Utf8ToUtf16(text, length));
}

bool IsHighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The index of the first unit the engine cannot take, or count: U+0000, or
// half of a surrogate pair standing alone.
size_t FirstUnusableUnit(const uint16_t* units, size_t count) {
  for (size_t i = 0; i < count; i++) {
    uint16_t u = units[i];
    if (u == 0 || IsLowSurrogate(u)) return i;
    if (IsHighSurrogate(u)) {
      if (i + 1 == count || !IsLowSurrogate(units[i + 1])) return i;
      i++;
    }
  }
  return count;
}

// Refuses a string the engine cannot take, before anything uses it, as a
// value the call cannot take (-4), named after the Java method that was
// called, giving the index and what comes before it (which tells the caller
// which text it was). The engine's texts end at their first zero byte: a
// Java string holding U+0000 would arrive cut short (a path
// "x.xvrk\0.csv" would write x.xvrk). Half of a surrogate pair alone
// encodes no character, and no UTF-8 text can hold it.
void RefuseUnusable(JNIEnv* env, const uint16_t* units, size_t count) {
  size_t index = FirstUnusableUnit(units, count);
  if (index == count) return;
  const size_t kShown = 60;
  size_t from = index > kShown ? index - kShown : 0;
  // The shown part starts on a whole character.
  if (from > 0 && IsLowSurrogate(units[from])) from++;
  std::string before;
  try {
    before = Utf16ToUtf8(units + from, index - from);
  } catch (...) {
    before.clear();  // cannot happen: everything before the index is whole
  }
  char unit[8];
  std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(units[index]));
  std::string message =
      units[index] == 0 ? "Unexpected NUL character (U+0000)"
                        : std::string("Unpaired surrogate (U+") + unit + ", half of a pair that encodes one character)";
  message += " at index " + std::to_string(index) + " of a Java string";
  if (!before.empty()) message += std::string(" (after \"") + (from > 0 ? "..." : "") + before + "\")";
  message += units[index] == 0 ? ": texts, identifiers and paths cannot hold one"
                               : ": texts, identifiers and paths must be whole UTF-16 text";
  std::string method;
  RunningNativeMethod(env, nullptr, &method);
  throw tarsk_exception(method.empty() ? "native method" : method.c_str(), -4, message);
}

}  // namespace

std::string JavaStringToUtf8(JNIEnv* env, jstring text, const char* parameter, const char* part,
                             NullKind container) {
  if (!text) ThrowNullArgument(env, NullKind::kString, parameter, part, container);
  jsize length = env->GetStringLength(text);
  StringChars chars(env, text);
  static_assert(sizeof(jchar) == sizeof(uint16_t), "jchar is a UTF-16 code unit");
  const uint16_t* units = reinterpret_cast<const uint16_t*>(chars.get());
  RefuseUnusable(env, units, static_cast<size_t>(length));
  return Utf16ToUtf8(units, static_cast<size_t>(length));
}

jstring Utf8ToJavaString(JNIEnv* env, const char* text) {
  if (!text) return nullptr;
  return ConvertUtf8(env, text, std::strlen(text));
}

jstring Utf8ToJavaString(JNIEnv* env, const std::string& text) {
  // The engine's texts end at their first zero byte, as a C string would.
  return ConvertUtf8(env, text.c_str(), std::strlen(text.c_str()));
}

jstring Utf8ToJavaStringLenient(JNIEnv* env, const char* text, size_t length) {
  if (!text) return nullptr;
  if (IsPlainAscii(text, length)) return NewJavaStringUtf(env, std::string(text, length).c_str());
  return NewJavaString(env, Utf8ToUtf16Lenient(text, length));
}
