#include "jni/native_registry.h"

#include "jni/natives/registry.h"

void RegisterNatives(JNIEnv* env) noexcept {
  for (const TarskNativeClass& entry : kTarskNativeClasses) {
    jclass cls = env->FindClass(entry.jniClass);
    if (cls != nullptr && !env->ExceptionCheck()) env->RegisterNatives(cls, entry.methods, entry.count);
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (cls != nullptr) env->DeleteLocalRef(cls);
  }
}
