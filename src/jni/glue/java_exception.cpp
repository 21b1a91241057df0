#include "jni/glue/java_exception.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/fault_text.h"
#include "foundation/memory_budget.h"
#include "foundation/refused_request.h"
#include "foundation/thread_slot.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/java_text.h"
#include "jni/glue/null_argument.h"
#include "jni/glue/utf16.h"

namespace {

const char kExceptionClass[] = "tarsk/TARSKException";

}  // namespace

void ThrowOutOfMemoryWithoutHeap(JNIEnv* env, int64_t asked) noexcept {
  if (env->ExceptionCheck()) return;
  // The same text as a refusal made with the heap gives (TranslateCurrentException),
  // made on the stack: the operation is the Java method running, and the
  // text says what the call asked for and what was left.
  char running[kNativeNameBytes], method[kNativeNameBytes];
  const char* where = "a native method";
  const char* operation = "native method";
  if (RunningNativeMethodInto(env, running, sizeof running, method, sizeof method)) {
    // "tarsk.Network" and "writeString" become "Network.writeString".
    const char* dot = std::strrchr(running, '.');
    const size_t shortClass = std::strlen(dot != nullptr ? dot + 1 : running);
    std::memmove(running, dot != nullptr ? dot + 1 : running, shortClass + 1);
    if (shortClass + 1 + std::strlen(method) + 1 <= sizeof running) {
      std::strcat(running, ".");
      std::strcat(running, method);
      where = running;
      operation = method;
    }
  }
  char tail[320];
  VRK_askedAndLeftInto(asked, tail, sizeof tail);
  char text[640];
  std::snprintf(text, sizeof text, "TARSK error -42 in function %s. \nOut of memory in %s%s", operation, where, tail);
  jclass cls = env->FindClass(kExceptionClass);
  if (cls == nullptr) return;
  jmethodID ctor = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;I)V");
  jstring message = ctor != nullptr ? env->NewStringUTF(text) : nullptr;
  jobject exception = message != nullptr ? env->NewObject(cls, ctor, message, static_cast<jint>(-42)) : nullptr;
  if (exception != nullptr) env->Throw(static_cast<jthrowable>(exception));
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

void ThrowJavaError(JNIEnv* env, const std::exception& e) {
  // Argument checks say what is wrong in their own words; the texts of the
  // standard library's exceptions name C++ functions and are told in the
  // user's terms instead.
  ThrowJavaMessage(env, VRK_isInternalText(e.what()) ? SentenceOf(e).c_str() : e.what());
}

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

// The bytes a JNI allocation of this thread's native call asked the Java heap
// for when it was refused; -1 when none was (a plain slot, thread_slot.h).
VRK_THREAD_SLOT int64_t t_javaHeapAsked = -1;

// The Java heap's free bytes (what it can still grow to, besides what is
// free in it) and its maximum; false when the virtual machine does not say.
// Leaves no Java exception pending.
bool JavaHeapRoom(JNIEnv* env, int64_t* free, int64_t* max) {
  bool known = false;
  jclass cls = env->FindClass("java/lang/Runtime");
  jobject runtime = nullptr;
  // Every call is followed by its check, as the virtual machine requires.
  auto fine = [env] { return !env->ExceptionCheck(); };
  if (cls != nullptr && fine()) {
    jmethodID getRuntime = env->GetStaticMethodID(cls, "getRuntime", "()Ljava/lang/Runtime;");
    if (getRuntime != nullptr && fine()) runtime = env->CallStaticObjectMethod(cls, getRuntime);
  }
  if (runtime != nullptr && fine()) {
    jlong values[3] = {0, 0, 0};
    const char* const names[3] = {"maxMemory", "totalMemory", "freeMemory"};
    bool read = true;
    for (int i = 0; i < 3 && read; i++) {
      jmethodID method = env->GetMethodID(cls, names[i], "()J");
      read = method != nullptr && fine();
      if (read) values[i] = env->CallLongMethod(runtime, method);
      read = read && fine();
    }
    if (read && values[0] > 0 && values[1] >= 0 && values[2] >= 0) {
      *max = values[0];
      *free = values[0] - values[1] + values[2];
      known = true;
    }
  }
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (runtime != nullptr) env->DeleteLocalRef(runtime);
  if (cls != nullptr) env->DeleteLocalRef(cls);
  return known;
}

}  // namespace

void NoteJavaHeapRequest(int64_t bytes) noexcept { t_javaHeapAsked = bytes; }

void ReplaceJavaOutOfMemory(JNIEnv* env) noexcept {
  if (!env->ExceptionCheck()) return;
  jthrowable pending = env->ExceptionOccurred();
  env->ExceptionClear();
  jclass oom = env->FindClass("java/lang/OutOfMemoryError");
  bool outOfMemory = oom != nullptr && env->IsInstanceOf(pending, oom);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (oom != nullptr) env->DeleteLocalRef(oom);
  const int64_t asked = t_javaHeapAsked;
  t_javaHeapAsked = -1;
  if (outOfMemory) {
    try {
      std::string detail = ThrowableMessage(env, pending);
      std::string method, where = RunningNativeMethod(env, nullptr, &method);
      std::string text = "Out of memory in " + (where.empty() ? std::string("the native method") : where) +
                         ": the Java heap cannot hold what the call makes";
      if (!detail.empty()) text += " (" + detail + ")";
      // What it asked for, when a result array or text of the binding was
      // refused, and what the heap has room for.
      int64_t free = 0, max = 0;
      const bool room = JavaHeapRoom(env, &free, &max);
      if (asked >= 0) text += ": it asked for " + VRK_byteText(asked);
      if (room)
        text += std::string(asked >= 0 ? ", and " : ": ") + VRK_byteText(free) + " of the Java heap's " +
                VRK_byteText(max) + " is free";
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
