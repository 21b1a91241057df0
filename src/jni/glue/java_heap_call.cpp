#include "jni/glue/java_heap_call.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "foundation/memory_budget.h"
#include "foundation/thread_slot.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_heap_full.h"
#include "jni/glue/null_argument.h"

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
// How deep this thread is in Guards: an identifier overload's Guard around
// its twin's (a plain slot, thread_slot.h).
VRK_THREAD_SLOT int t_callDepth = 0;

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

// A String's modified UTF-8 into text, without the heap; empty when it does
// not fit. Leaves no Java exception pending.
void JavaStringInto(JNIEnv* env, jstring string, char* text, size_t size) {
  text[0] = '\0';
  if (string == nullptr) return;
  jsize bytes = env->GetStringUTFLength(string);
  if (!env->ExceptionCheck() && bytes >= 0 && static_cast<size_t>(bytes) < size) {
    env->GetStringUTFRegion(string, 0, env->GetStringLength(string), text);
    text[bytes] = '\0';
  }
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    text[0] = '\0';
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
  if (env->ExceptionCheck())
    env->ExceptionClear();
  else
    JavaStringInto(env, message, text, size);
  if (message != nullptr) env->DeleteLocalRef(message);
  if (cls != nullptr) env->DeleteLocalRef(cls);
}

}  // namespace

void NoteJavaHeapRequest(int64_t bytes) noexcept { t_javaHeapRequest = JavaHeapRequest{kBytes, 0, bytes, nullptr}; }

void NoteJavaHeapTexts(int32_t count, int64_t characters) noexcept {
  t_javaHeapRequest = JavaHeapRequest{kTexts, count, characters, nullptr};
}

void NoteJavaHeapObjects(const char* className, int32_t count) noexcept {
  t_javaHeapRequest = JavaHeapRequest{kObjects, count, 0, className};
}

namespace {

// "java.lang.NoClassDefFoundError: Could not initialize class X" into text:
// the throwable's class name (which the heap may be too full to make: then
// "java.lang.Error") and its message. Leaves no Java exception pending.
void ErrorTextInto(JNIEnv* env, jthrowable throwable, char* text, size_t size) {
  char name[160] = "", detail[400];
  jclass cls = env->GetObjectClass(throwable);
  jclass classClass = cls != nullptr ? env->GetObjectClass(cls) : nullptr;
  jmethodID getName = classClass != nullptr ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
  jstring named = getName != nullptr && !env->ExceptionCheck()
                      ? static_cast<jstring>(env->CallObjectMethod(cls, getName))
                      : nullptr;
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    named = nullptr;
  }
  JavaStringInto(env, named, name, sizeof name);
  if (named != nullptr) env->DeleteLocalRef(named);
  if (classClass != nullptr) env->DeleteLocalRef(classClass);
  if (cls != nullptr) env->DeleteLocalRef(cls);
  ThrowableMessageInto(env, throwable, detail, sizeof detail);
  std::snprintf(text, size, "%s%s%s", name[0] != '\0' ? name : "java.lang.Error", detail[0] != '\0' ? ": " : "",
                detail);
}

// Whether an Error that is no OutOfMemoryError came of want of memory all
// the same: a class whose initialisation an OutOfMemoryError ended (as a
// full heap does) stays unusable, and each later use of it meets a
// NoClassDefFoundError "Could not initialize class" whose cause, an
// ExceptionInInitializerError, names that OutOfMemoryError in its message
// alone. Follows the causes a few steps; leaves no Java exception pending.
bool CameOfWantOfMemory(JNIEnv* env, jthrowable error) noexcept {
  static const char kLostToMemory[] = "Exception java.lang.OutOfMemoryError";
  jthrowable current = static_cast<jthrowable>(env->NewLocalRef(error));
  bool found = false;
  for (int step = 0; step < 8 && current != nullptr && !found; step++) {
    jclass cls = env->GetObjectClass(current);
    jmethodID getCause = cls != nullptr ? env->GetMethodID(cls, "getCause", "()Ljava/lang/Throwable;") : nullptr;
    jthrowable cause = getCause != nullptr && !env->ExceptionCheck()
                           ? static_cast<jthrowable>(env->CallObjectMethod(current, getCause))
                           : nullptr;
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      if (cause != nullptr) env->DeleteLocalRef(cause);
      cause = nullptr;
    }
    if (cls != nullptr) env->DeleteLocalRef(cls);
    env->DeleteLocalRef(current);
    current = cause;
    if (current == nullptr) break;
    char message[600];
    ThrowableMessageInto(env, current, message, sizeof message);
    found = IsJavaOutOfMemoryError(env, current) ||
            std::strncmp(message, kLostToMemory, sizeof kLostToMemory - 1) == 0;
  }
  if (current != nullptr) env->DeleteLocalRef(current);
  return found;
}

// The code of an Error of the virtual machine that did not come of want of
// memory (an AssertionError, a StackOverflowError, a class the class set
// lacks): the call failed, and -42 would send the caller looking for
// memory.
constexpr int kJavaErrorCode = -1;

// When the pending Java exception is an Error of the virtual machine,
// clears it and throws a tarsk.TARSKException naming the running Java
// method and the Error: -42 where it came of want of memory (an
// OutOfMemoryError where a JNI call could not allocate in the Java heap, or
// a class that could not be initialised for it), with what the call asked
// for (when a request was noted) and what the Java heap has free; -1 for any
// other Error, named by its class and message. Any other pending exception
// stays. The message is made without the heap, and where the heap cannot
// hold even the exception a spare one is thrown. Only when there is no spare
// does the Error stay.
void ReplaceJavaError(JNIEnv* env) noexcept {
  if (!env->ExceptionCheck()) return;
  jthrowable pending = env->ExceptionOccurred();
  env->ExceptionClear();
  const JavaHeapRequest request = TakeJavaHeapRequest();
  if (IsJavaError(env, pending)) {
    // Everything on the stack: the heap may hold nothing more.
    char where[2 * kNativeNameBytes] = "the native method", method[kNativeNameBytes] = "native method";
    RunningNativeMethodNamesInto(env, where, sizeof where, method, sizeof method);
    const bool outOfMemory = IsJavaOutOfMemoryError(env, pending);
    const bool wantOfMemory = outOfMemory || CameOfWantOfMemory(env, pending);
    const int code = wantOfMemory ? -42 : kJavaErrorCode;
    char detail[600], asked[320], room[200] = "", free[64], max[64];
    if (outOfMemory)
      ThrowableMessageInto(env, pending, detail, sizeof detail);
    else
      ErrorTextInto(env, pending, detail, sizeof detail);
    const bool hasAsked = outOfMemory && RequestTextInto(request, asked, sizeof asked);
    int64_t freeBytes = 0, maxBytes = 0;
    // What it asked for, when a result array or text of the binding was
    // refused, and what the heap has room for.
    if (wantOfMemory && JavaHeapRoom(env, &freeBytes, &maxBytes) && VRK_byteTextInto(freeBytes, free, sizeof free) &&
        VRK_byteTextInto(maxBytes, max, sizeof max))
      std::snprintf(room, sizeof room, "%s of the Java heap's %s is free", free, max);
    char text[1400];
    if (outOfMemory)
      std::snprintf(text, sizeof text,
                    "Out of memory in %s: the Java heap cannot hold what the call makes%s%s%s%s%s%s", where,
                    detail[0] != '\0' ? " (" : "", detail, detail[0] != '\0' ? ")" : "", hasAsked ? ": " : "",
                    hasAsked ? asked : "", room[0] == '\0' ? "" : hasAsked ? ", and " : ": ");
    else
      std::snprintf(text, sizeof text, "The Java virtual machine failed in %s (%s)%s", where, detail,
                    room[0] == '\0' ? "" : ": ");
    std::strncat(text, room, sizeof text - std::strlen(text) - 1);
    try {
      // With the messages the engine logged during the call, as every refusal.
      ThrowJavaEngineError(env, tarsk_exception(method, code, text));
    } catch (...) {
      // The message could not be built in the native heap either: the head
      // and the text alone, on a spare.
      char whole[1600];
      std::snprintf(whole, sizeof whole, "TARSK error %d in function %s. \n%s", code, method, text);
      ThrowSpareTarskException(env, code, whole);
    }
  }
  // Whatever could not be replaced is given back as it came (a failed
  // replacement may itself have left an exception: that one stands).
  if (!env->ExceptionCheck()) env->Throw(pending);
  env->DeleteLocalRef(pending);
}

}  // namespace

void EnterJavaHeapCall() noexcept {
  // The outermost call forgets what an earlier call noted; an identifier
  // overload's twin, called inside it, is part of the same call.
  if (t_callDepth++ == 0) TakeJavaHeapRequest();
}

void LeaveJavaHeapCall(JNIEnv* env) noexcept {
  if (--t_callDepth > 0) return;
  ReplaceJavaError(env);
  RefillSpareExceptions(env);
}
