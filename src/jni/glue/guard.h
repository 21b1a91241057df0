// The wrapper pattern every exported native method follows: its body runs
// inside Guard, which turns any C++ exception into a pending Java exception
// (tarsk.TARSKException, or the Java exception a JNI call already left) and
// then returns the default result: 0, false, 0.0, null, or nothing.
//
//   JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeCount(JNIEnv* env, jobject self) {
//     return Guard(env, [&] { return NetworkPeer(env, self)->GetNodeCount(); });
//   }
#ifndef TARSK_JNI_GLUE_GUARD_H
#define TARSK_JNI_GLUE_GUARD_H

#include <jni.h>

#include <type_traits>

#include "jni/glue/java_exception.h"

template <class Body>
auto Guard(JNIEnv* env, Body&& body) noexcept -> decltype(body()) {
  using Result = decltype(body());
  try {
    return body();
  } catch (...) {
    TranslateCurrentException(env);
  }
  if constexpr (!std::is_void_v<Result>) return Result{};
}

#endif
