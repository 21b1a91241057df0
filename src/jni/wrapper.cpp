// tarsk.Wrapper: the one call the Java side makes after loading the library.
#include "jni/glue/guard.h"
#include "jni/glue/java_text.h"
#include "jni/glue/peer.h"
#include "jni/natives/wrapper.h"

// Keeps the identifier of "ptrNative" for every later native method and answers
// the library's version.
JNIEXPORT jstring JNICALL Java_tarsk_Wrapper_staticInitNative(JNIEnv* env, jclass cls) {
  return Guard(env, [&]() -> jstring {
    if (!InitPeerField(env, cls)) throw JavaExceptionPending();
    return Utf8ToJavaString(env, TARSK_VERSION);
  });
}
