#include "jni/glue/java_exception.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/fault_text.h"
#include "foundation/memory_budget.h"
#include "foundation/refused_request.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/java_heap_full.h"
#include "jni/glue/java_text.h"
#include "jni/glue/null_argument.h"
#include "jni/glue/utf16.h"

namespace {

// After a failure to make an exception (the heap could not hold it or its
// message, or its class could not be found): a spare with the code and
// message, or else the failure's own Java exception.
void ThrowSpareInstead(JNIEnv* env, int code, const char* message) {
  jthrowable failure = env->ExceptionOccurred();
  if (failure != nullptr) env->ExceptionClear();
  if (!ThrowSpareTarskException(env, code, message) && failure != nullptr) env->Throw(failure);
  if (failure != nullptr) env->DeleteLocalRef(failure);
}

// Throws a new tarsk.TARSKException (String, int); a spare one where the heap
// cannot hold it. Never throws.
void ThrowTarskException(JNIEnv* env, const char* message, int code) noexcept {
  if (env->ExceptionCheck()) return;
  jclass cls = TarskExceptionClass(env);
  jmethodID ctor = cls != nullptr ? env->GetMethodID(cls, "<init>", "(Ljava/lang/String;I)V") : nullptr;
  jobject exception = nullptr;
  if (ctor != nullptr && !env->ExceptionCheck()) {
    // Logger messages may quote raw bytes of a file: convert leniently so
    // that the exception always carries the message.
    jstring text = nullptr;
    try {
      text = Utf8ToJavaStringLenient(env, message, std::strlen(message));
    } catch (...) {
      text = nullptr;
    }
    if (text != nullptr && !env->ExceptionCheck()) exception = env->NewObject(cls, ctor, text, static_cast<jint>(code));
    if (text != nullptr) env->DeleteLocalRef(text);
  }
  if (cls != nullptr) env->DeleteLocalRef(cls);
  if (exception != nullptr && !env->ExceptionCheck()) {
    env->Throw(static_cast<jthrowable>(exception));
    env->DeleteLocalRef(exception);
    return;
  }
  if (exception != nullptr) env->DeleteLocalRef(exception);
  ThrowSpareInstead(env, code, message);
}

}  // namespace

void ThrowOutOfMemoryWithoutHeap(JNIEnv* env, int64_t asked) noexcept {
  if (env->ExceptionCheck()) return;
  // The same text as a refusal made with the heap gives (TranslateCurrentException),
  // made on the stack: the operation is the Java method running, and the
  // text says what the call asked for and what was left.
  char where[2 * kNativeNameBytes] = "a native method", operation[kNativeNameBytes] = "native method";
  RunningNativeMethodNamesInto(env, where, sizeof where, operation, sizeof operation);
  char tail[320];
  VRK_askedAndLeftInto(asked, tail, sizeof tail);
  char text[1024];
  std::snprintf(text, sizeof text, "TARSK error -42 in function %s. \nOut of memory in %s%s", operation, where, tail);
  ThrowTarskException(env, text, -42);
}

namespace {

// The text of an exception that is no engine refusal, for the start of a
// message: in the user's terms (fault_text.h), its first letter upper case.
std::string SentenceOf(const std::exception& e) {
  std::string text = VRK_faultText(e);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// The Java method running, as the operation a refusal of the binding names.
std::string RunningOperation(JNIEnv* env) {
  std::string method;
  RunningNativeMethod(env, nullptr, &method);
  return method.empty() ? std::string("native method") : method;
}

}  // namespace

void ThrowJavaEngineError(JNIEnv* env, const tarsk_exception& e) noexcept {
  ThrowTarskException(env, e.what(), e.code);
}

void ThrowJavaMessage(JNIEnv* env, const char* message) {
  if (!message) message = "";
  if (env->ExceptionCheck()) return;
  jclass cls = TarskExceptionClass(env);
  if (cls != nullptr && !TarskExceptionHasMessageConstructor(env, cls)) {
    // A class with the (String, int) constructor alone: ThrowNew would
    // fail for want of (String). Code 0 is what (String) gives.
    env->DeleteLocalRef(cls);
    ThrowTarskException(env, message, 0);
    return;
  }
  if (cls != nullptr) {
    // ThrowNew expects modified UTF-8; raw bytes are converted first.
    std::string text = ToModifiedUtf8(message, std::strlen(message));
    env->ThrowNew(cls, text.c_str());
    env->DeleteLocalRef(cls);
    // Where the heap cannot hold the exception, ThrowNew leaves the
    // OutOfMemoryError in its place (and answers success all the same).
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr) return;
    env->ExceptionClear();
    const bool outOfMemory = IsJavaOutOfMemoryError(env, thrown);
    env->Throw(thrown);
    env->DeleteLocalRef(thrown);
    if (!outOfMemory) return;
  }
  // A spare one, of code 0 as ThrowNew's.
  ThrowSpareInstead(env, 0, message);
}

void ThrowJavaError(JNIEnv* env, const std::exception& e) {
  // Argument checks say what is wrong in their own words; the texts of the
  // standard library's exceptions name C++ functions and are told in the
  // user's terms instead.
  ThrowJavaMessage(env, VRK_isInternalText(e.what()) ? SentenceOf(e).c_str() : e.what());
}

void TranslateCurrentException(JNIEnv* env) noexcept {
  // What a refused request asked for, for a message that cannot be built.
  int64_t asked = -1;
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
      if (const VRK_refusedRequest* refused = dynamic_cast<const VRK_refusedRequest*>(&e))
        asked = static_cast<int64_t>(refused->Bytes());
      if (!env->ExceptionCheck()) {
        std::string method, where = RunningNativeMethod(env, nullptr, &method);
        std::string context = where.empty() ? "in the native method" : "in " + where;
        ThrowJavaEngineError(env, tarsk_exception(method.empty() ? "native method" : method.c_str(), -42,
                                                  VRK_outOfMemoryText(e, context.c_str())));
      }
    } catch (const std::overflow_error& e) {
      // A table too large for any table to hold (a node of many parents
      // whose table is computed): the engine's code for a table that does
      // not fit, as when the engine's own operations meet it.
      if (!env->ExceptionCheck()) ThrowJavaEngineError(env, tarsk_exception(RunningOperation(env).c_str(), -42, SentenceOf(e)));
    } catch (const std::exception& e) {
      if (!env->ExceptionCheck()) ThrowJavaError(env, e);
    } catch (...) {
      if (!env->ExceptionCheck()) ThrowJavaMessage(env, "Unknown native exception");
    }
  } catch (JavaExceptionPending&) {
    // Making the Java exception failed with a Java exception of its own.
  } catch (...) {
    ThrowOutOfMemoryWithoutHeap(env, asked);
  }
}
