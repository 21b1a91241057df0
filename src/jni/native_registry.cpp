#include "jni/native_registry.h"

#include "jni/natives/registry.h"

void RegisterNatives(JNIEnv* env) noexcept {
  for (const TarskNativeClass& entry : kTarskNativeClasses) {
    jclass cls = env->FindClass(entry.jniClass);
    if (cls == nullptr || env->ExceptionCheck()) {
      env->ExceptionClear();
      continue;
    }
    // One method at a time: the virtual machine refuses a whole table at its
    // first method the class declares otherwise (or not at all), and the
    // classes fix only the natives' names and results, not every parameter
    // (createNative's are open). A method left out is found by its name.
    for (int i = 0; i < entry.count; i++) {
      env->RegisterNatives(cls, &entry.methods[i], 1);
      if (env->ExceptionCheck()) env->ExceptionClear();
    }
    env->DeleteLocalRef(cls);
  }
}
