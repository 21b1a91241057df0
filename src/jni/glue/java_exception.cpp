#include "jni/glue/java_exception.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/fault_text.h"
#include "foundation/memory_budget.h"
#include "foundation/refused_request.h"
#include "foundation/thread_slot.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/java_heap_full.h"
#include "jni/glue/java_text.h"
#include "jni/glue/utf16.h"
#include "jni/glue/null_argument.h"

namespace {

// The running Java method without the heap: "Network.writeString" into
// where and "writeString" into method; false (both untouched) when it
// cannot be read.
bool RunningMethodInto(JNIEnv* env, char* where, size_t whereSize, char* method, size_t methodSize) {
  char running[kNativeNameBytes], name[kNativeNameBytes];
  if (!RunningNativeMethodInto(env, running, sizeof running, name, sizeof name)) return false;
  // "tarsk.Network" and "writeString" become "Network.writeString".
  const char* dot = std::strrchr(running, '.');
  const char* shortClass = dot != nullptr ? dot + 1 : running;
  if (std::strlen(shortClass) + 1 + std::strlen(name) + 1 > whereSize || std::strlen(name) + 1 > methodSize)
    return false;
  std::snprintf(where, whereSize, "%s.%s", shortClass, name);
  std::snprintf(method, methodSize, "%s", name);
  return true;
}

bool IsOutOfMemoryError(JNIEnv* env, jthrowable throwable) {
  jclass oom = OutOfMemoryErrorClass(env);
  bool is = oom != nullptr && env->IsInstanceOf(throwable, oom);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (oom != nullptr) env->DeleteLocalRef(oom);
  return is;
}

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
  RunningMethodInto(env, where, sizeof where, operation, sizeof operation);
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
    const bool outOfMemory = IsOutOfMemoryError(env, thrown);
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

namespace {

// What a refused JNI allocation of this thread's native call asked the Java
// heap for (a plain slot, thread_slot.h): none, bytes, texts or objects.
enum RequestKind : int32_t { kNoRequest = 0, kBytes, kTexts, kObjects };
struct JavaHeapRequest {
  int32_t kind;
  int32_t count;          // texts or objects; -1 for one object
  int64_t size;           // bytes, or the texts' characters in all
  const char* className;  // JNI name of the objects' class
};
VRK_THREAD_SLOT JavaHeapRequest t_javaHeapRequest = {kNoRequest, 0, 0, nullptr};

JavaHeapRequest TakeJavaHeapRequest() {
  JavaHeapRequest request = t_javaHeapRequest;
  t_javaHeapRequest = JavaHeapRequest{kNoRequest, 0, 0, nullptr};
  return request;
}

// "it asked for ..." into text; false when nothing is known.
bool RequestTextInto(const JavaHeapRequest& request, char* text, size_t size) {
  switch (request.kind) {
    case kBytes: {
      char bytes[64];
      if (!VRK_byteTextInto(request.size, bytes, sizeof bytes)) return false;
      std::snprintf(text, size, request.size == 0 ? "it asked for an empty array" : "it asked for %s", bytes);
      return true;
    }
    case kTexts:
      if (request.count == 0)
        std::snprintf(text, size, "it asked for an empty list of texts");
      else if (request.count == 1)
        std::snprintf(text, size, "it asked for a text of %" PRId64 " character%s", request.size,
                      request.size == 1 ? "" : "s");
      else
        std::snprintf(text, size, "it asked for %" PRId32 " texts of %" PRId64 " character%s in all", request.count,
                      request.size, request.size == 1 ? "" : "s");
      return true;
    case kObjects: {
      // The JNI class name with dots: "tarsk.UserProperty".
      char cls[128];
      std::snprintf(cls, sizeof cls, "%s", request.className != nullptr ? request.className : "java/lang/Object");
      for (char* p = cls; *p != '\0'; p++)
        if (*p == '/') *p = '.';
      if (request.count < 0)
        std::snprintf(text, size, "it asked for a %s object", cls);
      else
        std::snprintf(text, size, "it asked for an array of %" PRId32 " %s object%s", request.count, cls,
                      request.count == 1 ? "" : "s");
      return true;
    }
    default:
      return false;
  }
}

// The message of a Throwable into text, without the heap; empty when it has
// none or cannot be read. Leaves no Java exception pending.
void ThrowableMessageInto(JNIEnv* env, jthrowable throwable, char* text, size_t size) {
  text[0] = '\0';
  jclass cls = env->GetObjectClass(throwable);
  jmethodID getMessage = cls != nullptr ? env->GetMethodID(cls, "getMessage", "()Ljava/lang/String;") : nullptr;
  jstring message = getMessage != nullptr && !env->ExceptionCheck()
                        ? static_cast<jstring>(env->CallObjectMethod(throwable, getMessage))
                        : nullptr;
  if (message != nullptr && !env->ExceptionCheck()) {
    jsize bytes = env->GetStringUTFLength(message);
    if (!env->ExceptionCheck() && bytes >= 0 && static_cast<size_t>(bytes) < size) {
      env->GetStringUTFRegion(message, 0, env->GetStringLength(message), text);
      text[bytes] = '\0';
    }
  }
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    text[0] = '\0';
  }
  if (message != nullptr) env->DeleteLocalRef(message);
  if (cls != nullptr) env->DeleteLocalRef(cls);
}

}  // namespace

void ForgetJavaHeapRequest() noexcept { TakeJavaHeapRequest(); }

void NoteJavaHeapRequest(int64_t bytes) noexcept { t_javaHeapRequest = JavaHeapRequest{kBytes, 0, bytes, nullptr}; }

void NoteJavaHeapTexts(int32_t count, int64_t characters) noexcept {
  t_javaHeapRequest = JavaHeapRequest{kTexts, count, characters, nullptr};
}

void NoteJavaHeapObjects(const char* className, int32_t count) noexcept {
  t_javaHeapRequest = JavaHeapRequest{kObjects, count, 0, className};
}

void ReplaceJavaOutOfMemory(JNIEnv* env) noexcept {
  if (!env->ExceptionCheck()) return;
  jthrowable pending = env->ExceptionOccurred();
  env->ExceptionClear();
  const JavaHeapRequest request = TakeJavaHeapRequest();
  if (IsOutOfMemoryError(env, pending)) {
    // Everything on the stack: the heap may hold nothing more.
    char where[2 * kNativeNameBytes] = "the native method", method[kNativeNameBytes] = "native method";
    RunningMethodInto(env, where, sizeof where, method, sizeof method);
    char detail[160], asked[320], room[200] = "", free[64], max[64];
    ThrowableMessageInto(env, pending, detail, sizeof detail);
    const bool hasAsked = RequestTextInto(request, asked, sizeof asked);
    int64_t freeBytes = 0, maxBytes = 0;
    // What it asked for, when a result array or text of the binding was
    // refused, and what the heap has room for.
    if (JavaHeapRoom(env, &freeBytes, &maxBytes) && VRK_byteTextInto(freeBytes, free, sizeof free) &&
        VRK_byteTextInto(maxBytes, max, sizeof max))
      std::snprintf(room, sizeof room, "%s of the Java heap's %s is free", free, max);
    char text[1024];
    std::snprintf(text, sizeof text, "Out of memory in %s: the Java heap cannot hold what the call makes%s%s%s%s%s%s",
                  where, detail[0] != '\0' ? " (" : "", detail, detail[0] != '\0' ? ")" : "",
                  hasAsked ? ": " : "", hasAsked ? asked : "",
                  room[0] == '\0' ? "" : hasAsked ? ", and " : ": ");
    std::strncat(text, room, sizeof text - std::strlen(text) - 1);
    try {
      // With the messages the engine logged during the call, as every refusal.
      ThrowJavaEngineError(env, tarsk_exception(method, -42, text));
    } catch (...) {
      // The message could not be built in the native heap either: the head
      // and the text alone, on a spare.
      char whole[1200];
      std::snprintf(whole, sizeof whole, "TARSK error -42 in function %s. \n%s", method, text);
      ThrowSpareTarskException(env, -42, whole);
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

void LeaveJavaHeapCall(JNIEnv* env) noexcept {
  ReplaceJavaOutOfMemory(env);
  RefillSpareExceptions(env);
}
