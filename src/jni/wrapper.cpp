// tarsk.Wrapper: the one call the Java side makes after loading the library.
#include "jni/glue/guard.h"
#include "jni/glue/java_heap_full.h"
#include "jni/glue/java_text.h"
#include "jni/glue/peer.h"
#include "jni/native_registry.h"
#include "jni/natives/wrapper.h"

// Keeps the identifier of "ptrNative" for every later native method and answers
// the library's version.
JNIEXPORT jstring JNICALL Java_tarsk_Wrapper_staticInitNative(JNIEnv* env, jclass cls) {
  return Guard(env, [&]() -> jstring {
    if (!InitPeerField(env, cls)) throw JavaExceptionPending();
    // While the heap has room: what a full heap will need, and every native
    // bound, as a first call's lookup by name needs the heap too.
    PrepareForFullJavaHeap(env);
    RegisterNatives(env);
    return Utf8ToJavaString(env, TARSK_VERSION);
  });
}
