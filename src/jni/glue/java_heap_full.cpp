#include "jni/glue/java_heap_full.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "utf8.h"

namespace {

// A few spares, taken in turn, so that threads failing at once seldom write
// into the same text.
constexpr int kSpares = 4;
// The characters a spare's message holds (a refusal's message is a few
// hundred; the engine's messages it may carry are cut).
constexpr jsize kSpareChars = 2048;

struct Spare {
  std::atomic<jobject> exception{nullptr};  // global references
  std::atomic<jobject> text{nullptr};
};

Spare g_spares[kSpares];
std::atomic<unsigned> g_nextSpare{0};
std::atomic<jfieldID> g_lengthField{nullptr}, g_codeField{nullptr};
std::atomic<jobject> g_outOfMemoryClass{nullptr}, g_runtimeClass{nullptr}, g_tarskClass{nullptr},
    g_wrapperClass{nullptr};
std::atomic<bool> g_prepared{false};

bool Fine(JNIEnv* env) {
  if (!env->ExceptionCheck()) return true;
  env->ExceptionClear();
  return false;
}

jobject HoldClass(JNIEnv* env, const char* name) {
  jclass cls = env->FindClass(name);
  if (!Fine(env) || cls == nullptr) return nullptr;
  jobject held = env->NewGlobalRef(cls);
  env->DeleteLocalRef(cls);
  return Fine(env) ? held : nullptr;
}

jclass HeldOrFound(JNIEnv* env, const std::atomic<jobject>& held, const char* name) {
  jobject cls = held.load(std::memory_order_acquire);
  jclass local = static_cast<jclass>(cls != nullptr ? env->NewLocalRef(cls) : env->FindClass(name));
  return env->ExceptionCheck() ? nullptr : local;
}

void MakeSpare(JNIEnv* env, jclass cls, jmethodID ctor, Spare& spare) {
  jcharArray text = env->NewCharArray(kSpareChars);
  if (!Fine(env) || text == nullptr) return;
  jobject exception = env->NewObject(cls, ctor, text);
  if (Fine(env) && exception != nullptr) {
    spare.text.store(env->NewGlobalRef(text), std::memory_order_release);
    spare.exception.store(env->NewGlobalRef(exception), std::memory_order_release);
    env->DeleteLocalRef(exception);
  }
  env->DeleteLocalRef(text);
  Fine(env);
}

// The message as UTF-16 into units (capacity kSpareChars), cut with "...".
// A byte that starts no valid UTF-8 sequence gives U+FFFD, as in
// Utf8ToUtf16Lenient (utf16.h), which this repeats without the heap: the
// spare is thrown where even the native heap may hold nothing more.
jsize Utf16Into(const char* message, jchar* units) {
  const jsize room = kSpareChars - 3;
  jsize n = 0;
  const char* p = message != nullptr ? message : "";
  const char* const end = p + std::strlen(p);
  // The first byte from p on that starts no valid sequence.
  const char* invalid = utf8::find_invalid(p, end);
  while (p < end) {
    uint32_t cp = 0xFFFD;
    if (p < invalid) {
      cp = utf8::unchecked::next(p);
    } else {
      p++;
      invalid = utf8::find_invalid(p, end);
    }
    const jsize needed = cp > 0xFFFF ? 2 : 1;
    if (n + needed > room) {
      for (int i = 0; i < 3; i++) units[n++] = '.';
      break;
    }
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      units[n++] = static_cast<jchar>(0xD800 + (cp >> 10));
      units[n++] = static_cast<jchar>(0xDC00 + (cp & 0x3FF));
    } else {
      units[n++] = static_cast<jchar>(cp);
    }
  }
  return n;
}

}  // namespace

bool PrepareForFullJavaHeap(JNIEnv* env) noexcept {
  if (env->ExceptionCheck()) return false;
  bool expected = false;
  if (!g_prepared.compare_exchange_strong(expected, true)) return true;
  g_outOfMemoryClass.store(HoldClass(env, "java/lang/OutOfMemoryError"), std::memory_order_release);
  g_runtimeClass.store(HoldClass(env, "java/lang/Runtime"), std::memory_order_release);
  g_wrapperClass.store(HoldClass(env, "tarsk/Wrapper"), std::memory_order_release);
  jobject tarsk = HoldClass(env, "tarsk/TARSKException");
  g_tarskClass.store(tarsk, std::memory_order_release);
  if (tarsk == nullptr) return false;
  jclass cls = static_cast<jclass>(tarsk);
  jmethodID ctor = env->GetMethodID(cls, "<init>", "([C)V");
  jfieldID length = Fine(env) ? env->GetFieldID(cls, "spareLength", "I") : nullptr;
  jfieldID code = Fine(env) ? env->GetFieldID(cls, "errorCode", "I") : nullptr;
  if (!Fine(env) || ctor == nullptr || length == nullptr || code == nullptr) return false;
  g_lengthField.store(length, std::memory_order_release);
  g_codeField.store(code, std::memory_order_release);
  bool made = true;
  for (Spare& spare : g_spares) {
    MakeSpare(env, cls, ctor, spare);
    made = made && spare.exception.load() != nullptr;
  }
  return made;
}

jclass OutOfMemoryErrorClass(JNIEnv* env) noexcept {
  return HeldOrFound(env, g_outOfMemoryClass, "java/lang/OutOfMemoryError");
}

jclass RuntimeClass(JNIEnv* env) noexcept { return HeldOrFound(env, g_runtimeClass, "java/lang/Runtime"); }

jclass TarskExceptionClass(JNIEnv* env) noexcept { return HeldOrFound(env, g_tarskClass, "tarsk/TARSKException"); }

jclass WrapperClass(JNIEnv* env) noexcept { return HeldOrFound(env, g_wrapperClass, "tarsk/Wrapper"); }

bool ThrowSpareTarskException(JNIEnv* env, int code, const char* message) noexcept {
  if (env->ExceptionCheck()) return false;
  const Spare& spare = g_spares[g_nextSpare.fetch_add(1, std::memory_order_relaxed) % kSpares];
  jobject exception = spare.exception.load(std::memory_order_acquire);
  jobject text = spare.text.load(std::memory_order_acquire);
  jfieldID length = g_lengthField.load(std::memory_order_acquire);
  jfieldID codeField = g_codeField.load(std::memory_order_acquire);
  if (exception == nullptr || text == nullptr || length == nullptr || codeField == nullptr) return false;
  jchar units[kSpareChars];
  const jsize n = Utf16Into(message, units);
  env->SetCharArrayRegion(static_cast<jcharArray>(text), 0, n, units);
  env->SetIntField(exception, length, n);
  env->SetIntField(exception, codeField, code);
  if (!Fine(env)) return false;
  return env->Throw(static_cast<jthrowable>(exception)) == 0;
}
