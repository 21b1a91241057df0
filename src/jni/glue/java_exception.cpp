#include "jni/glue/java_exception.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/memory_budget.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/java_text.h"
#include "jni/glue/null_argument.h"
#include "jni/glue/utf16.h"

namespace {

const char kExceptionClass[] = "tarsk/TARSKException";

// Last resort when even the message could not be built (memory exhausted).
void ThrowFixedMessage(JNIEnv* env, const char* message) noexcept {
  if (env->ExceptionCheck()) return;
  jclass cls = env->FindClass(kExceptionClass);
  if (cls) env->ThrowNew(cls, message);
}

}  // namespace

void ThrowJavaEngineError(JNIEnv* env, const tarsk_exception& e) {
  jclass cls = env->FindClass(kExceptionClass);
  if (!cls) return;
  jmethodID ctor = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;I)V");
  if (!ctor) return;
  // Logger messages may quote raw bytes of a file: convert leniently so that
  // the exception always carries the message.
  const char* what = e.what();
  jstring message = Utf8ToJavaStringLenient(env, what, std::strlen(what));
  jobject exception = env->NewObject(cls, ctor, message, static_cast<jint>(e.code));
  if (!exception) return;
  env->Throw(static_cast<jthrowable>(exception));
}

void ThrowJavaMessage(JNIEnv* env, const char* message) {
  if (!message) message = "";
  // ThrowNew expects modified UTF-8; raw bytes are converted first.
  std::string text = ToModifiedUtf8(message, std::strlen(message));
  jclass cls = env->FindClass(kExceptionClass);
  if (!cls) return;
  env->ThrowNew(cls, text.c_str());
}

void ThrowJavaError(JNIEnv* env, const std::exception& e) { ThrowJavaMessage(env, e.what()); }

namespace {

// The message of a Throwable, empty when it has none or cannot be read.
// Leaves no Java exception pending.
std::string ThrowableMessage(JNIEnv* env, jthrowable throwable) {
  std::string text;
  jclass cls = env->FindClass("java/lang/Throwable");
  jmethodID getMessage = cls != nullptr ? env->GetMethodID(cls, "getMessage", "()Ljava/lang/String;") : nullptr;
  jstring message =
      getMessage != nullptr ? static_cast<jstring>(env->CallObjectMethod(throwable, getMessage)) : nullptr;
  if (message != nullptr && !env->ExceptionCheck()) {
    const char* chars = env->GetStringUTFChars(message, nullptr);
    if (chars != nullptr) {
      text = chars;
      env->ReleaseStringUTFChars(message, chars);
    }
  }
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (message != nullptr) env->DeleteLocalRef(message);
  if (cls != nullptr) env->DeleteLocalRef(cls);
  return text;
}

}  // namespace

void ReplaceJavaOutOfMemory(JNIEnv* env) noexcept {
  if (!env->ExceptionCheck()) return;
  jthrowable pending = env->ExceptionOccurred();
  env->ExceptionClear();
  jclass oom = env->FindClass("java/lang/OutOfMemoryError");
  bool outOfMemory = oom != nullptr && env->IsInstanceOf(pending, oom);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (oom != nullptr) env->DeleteLocalRef(oom);
  if (outOfMemory) {
    try {
      std::string detail = ThrowableMessage(env, pending);
      std::string method, where = RunningNativeMethod(env, nullptr, &method);
      std::string text = "Out of memory in " + (where.empty() ? std::string("the native method") : where) +
                         ": the Java heap cannot hold what the call makes";
      if (!detail.empty()) text += " (" + detail + ")";
      ThrowJavaEngineError(env, tarsk_exception(method.empty() ? "native method" : method.c_str(), -42, text));
    } catch (...) {
      // The message could not be built: the Java exception stays as it was.
    }
  }
  // Whatever could not be replaced is given back as it came (a failed
  // replacement may itself have left an exception: that one stands).
  if (!env->ExceptionCheck()) env->Throw(pending);
  env->DeleteLocalRef(pending);
}

void TranslateCurrentException(JNIEnv* env) noexcept {
  try {
    try {
      throw;
    } catch (const JavaExceptionPending&) {
      // Java already has the exception the failed JNI call made.
    } catch (const tarsk_exception& e) {
      if (!env->ExceptionCheck()) ThrowJavaEngineError(env, e);
    } catch (const std::bad_alloc& e) {
      // Memory that ran out where no engine operation turned it into -42
      // itself: Java sees the engine's code for it all the same, named after
      // the Java method that was running, as the binding's own operations are.
      if (!env->ExceptionCheck()) {
        std::string method, where = RunningNativeMethod(env, nullptr, &method);
        std::string context = where.empty() ? "in the native method" : "in " + where;
        ThrowJavaEngineError(env, tarsk_exception(method.empty() ? "native method" : method.c_str(), -42,
                                                  VRK_outOfMemoryText(e, context.c_str())));
      }
    } catch (const std::exception& e) {
      if (!env->ExceptionCheck()) ThrowJavaError(env, e);
    } catch (...) {
      if (!env->ExceptionCheck()) ThrowJavaMessage(env, "Unknown native exception");
    }
  } catch (JavaExceptionPending&) {
    // Making the Java exception failed with a Java exception of its own.
  } catch (...) {
    ThrowFixedMessage(env, "Native error; its message could not be built (out of memory)");
  }
}
