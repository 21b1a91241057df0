// The wrapper pattern every exported native method follows: its body runs
// inside Guard, which turns any C++ exception into a pending Java exception
// (tarsk.TARSKException, or the Java exception a JNI call already left) and
// then returns the default result: 0, false, 0.0, null, or nothing. Guard
// records which native method runs (the exported function that called it,
// native_call.h), so that every refusal can name the Java method without a
// walk of the thread's stack, and opens the call's log capture, so that an engine error raised in the
// body carries the messages the engine logged during the call, and leaves the
// monitors the body entered (monitor_scope.h) on every way out. A Java heap
// that cannot hold what the body makes (a JNI allocation left an
// OutOfMemoryError pending) becomes the same -42 TARSKException as the
// engine's own memory failures, named after the Java method, also when the
// heap is too full to hold even that exception; so does any other Error of
// the virtual machine a JNI call leaves (a class that could not be loaded or
// initialised), never thrown from a native: Guard enters the keeper of
// the Java heap's failures once as the call starts and leaves it once as it
// ends (java_heap_call.h, java_heap_full.h). The body computes in the
// engine's floating-point mode, whatever another library left on the
// thread, and the caller's mode is given back (floating_point_mode.h).
//
// A helper that opens the Guard for the natives calling it takes the name the
// same way and hands it on: `const char* native = __builtin_FUNCTION()` as its
// last parameter, and Guard(env, body, native). A helper whose last
// parameters are a pack cannot default one after them: it takes its
// environment as a NativeEnv, which the native's JNIEnv* converts to,
// bringing the native's name along, and calls Guard(at.env, body, at.native).
//
//   JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeCount(JNIEnv* env, jobject self) {
//     return Guard(env, [&] { return GetNetworkPeer(env, self)->GetNodeCount(); });
//   }
//
// An identifier overload resolves its identifiers under its own Guard, then
// calls its handle twin's exported function with the same environment and
// object; the twin translates its own failures (leaving the Java exception
// pending and returning its default), and the overload returns what it got:
//
//   JNIEXPORT jint JNICALL Java_tarsk_Network_getOutcomeCount__Ljava_lang_String_2(JNIEnv* env, jobject self,
//                                                                                  jstring node) {
//     return Guard(env, [&] {
//       int handle = NodeIdToHandle(env, GetNetworkPeer(env, self), node);
//       return Java_tarsk_Network_getOutcomeCount__I(env, self, handle);
//     });
//   }
#ifndef TARSK_JNI_GLUE_GUARD_H
#define TARSK_JNI_GLUE_GUARD_H

#include <jni.h>

#include <type_traits>

#include "foundation/floating_point_mode.h"
#include "foundation/log_capture.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_heap_call.h"
#include "jni/glue/monitor_scope.h"
#include "jni/glue/native_call.h"

// A native's environment with the name of the function that passed it (the
// conversion happens in the exported function's own call).
struct NativeEnv {
  NativeEnv(JNIEnv* jni, const char* caller = __builtin_FUNCTION()) noexcept : env(jni), native(caller) {}
  JNIEnv* env;
  const char* native;
};

template <class Body>
auto Guard(JNIEnv* env, Body&& body, const char* native = __builtin_FUNCTION()) noexcept -> decltype(body()) {
  using Result = decltype(body());
  NativeCallScope call(native);
  VRK_floatingPointMode mode;
  EnterJavaHeapCall();
  MonitorScope monitors(env);
  VRK_logCapture messages;
  try {
    if constexpr (std::is_void_v<Result>) {
      body();
      LeaveJavaHeapCall(env);
      return;
    } else {
      Result result = body();
      LeaveJavaHeapCall(env);
      return result;
    }
  } catch (...) {
    TranslateCurrentException(env);
  }
  LeaveJavaHeapCall(env);
  if constexpr (!std::is_void_v<Result>) return Result{};
}

#endif
