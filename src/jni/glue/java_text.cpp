#include "jni/glue/java_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "jni/glue/engine_error.h"
#include "jni/glue/java_exception.h"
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
  if (!s) throw JavaExceptionPending();
  return s;
}

jstring NewJavaStringUtf(JNIEnv* env, const char* text) {
  jstring s = env->NewStringUTF(text);
  if (!s) throw JavaExceptionPending();
  return s;
}

jstring ConvertUtf8(JNIEnv* env, const char* text, size_t length) {
  if (IsPlainAscii(text, length)) return NewJavaStringUtf(env, text);
  return NewJavaString(env, Utf8ToUtf16(text, length));
}

// The engine's texts end at their first zero byte: a Java string holding
// U+0000 would arrive cut short (a path "x.xvrk\0.csv" would write x.xvrk), so
// it is refused before anything uses it, as a value the call cannot take
// (-4), named after the Java method that was called.
void RefuseNul(JNIEnv* env, const uint16_t* units, size_t count) {
  const uint16_t* nul = std::find(units, units + count, uint16_t{0});
  if (nul == units + count) return;
  size_t index = static_cast<size_t>(nul - units);
  // What comes before the NUL tells the caller which text it was.
  const size_t kShown = 60;
  size_t from = index > kShown ? index - kShown : 0;
  std::string before;
  try {
    before = Utf16ToUtf8(units + from, index - from);
  } catch (...) {
    before.clear();  // an unpaired surrogate: the index alone has to do
  }
  std::string message = "Unexpected NUL character (U+0000) at index " + std::to_string(index) + " of a Java string";
  if (!before.empty()) message += std::string(" (after \"") + (from > 0 ? "..." : "") + before + "\")";
  message += ": texts, identifiers and paths cannot hold one";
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
  RefuseNul(env, units, static_cast<size_t>(length));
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
