#include "jni/glue/peer.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/monitor_scope.h"
#include "jni/glue/null_argument.h"

namespace {

// Written by staticInitNative before any other native method runs. Atomic
// because Java code may call staticInitNative again from any thread; it then
// stores the same identifier.
std::atomic<jfieldID> g_ptrNativeField{nullptr};

jfieldID PeerField() {
  jfieldID field = g_ptrNativeField.load(std::memory_order_acquire);
  if (!field) throw std::logic_error("The native library is not initialised: tarsk.Wrapper.staticInitNative has not run");
  return field;
}

}  // namespace

bool InitPeerField(JNIEnv* env, jclass wrapperClass) {
  jfieldID field = env->GetFieldID(wrapperClass, "ptrNative", "J");
  if (!field) return false;
  g_ptrNativeField.store(field, std::memory_order_release);
  return true;
}

std::string JavaClassName(JNIEnv* env, jobject object) {
  if (!object || env->ExceptionCheck()) return std::string();
  std::string name;
  jclass cls = env->GetObjectClass(object);
  jclass classClass = cls ? env->GetObjectClass(cls) : nullptr;
  jmethodID getName = classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
  jstring text = getName ? static_cast<jstring>(env->CallObjectMethod(cls, getName)) : nullptr;
  if (text && !env->ExceptionCheck()) {
    try {
      name = JavaStringToUtf8(env, text);
    } catch (...) {
      name.clear();
    }
  }
  // A failed lookup must not leave its Java exception behind: the caller
  // reports its own error.
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (text) env->DeleteLocalRef(text);
  if (classClass) env->DeleteLocalRef(classClass);
  if (cls) env->DeleteLocalRef(cls);
  return name;
}

jlong GetNativePeerAddress(JNIEnv* env, jobject wrapper) {
  jfieldID field = PeerField();
  if (!wrapper) ThrowNullArgument(env, NullKind::kObject);
  jlong peer = env->GetLongField(wrapper, field);
  if (peer == 0) {
    std::string name = JavaClassName(env, wrapper);
    throw std::invalid_argument((name.empty() ? std::string("Object") : name) +
                                " has no native object: it was closed or its creation failed");
  }
  return peer;
}

VRK_network* GetOwnerNetwork(JNIEnv* env, jobject attached) {
  jfieldID peerField = PeerField();
  if (!attached) ThrowNullArgument(env, NullKind::kObject);
  LocalRef<jclass> cls(env, env->GetObjectClass(attached));
  jfieldID field = env->GetFieldID(cls.get(), "net", "Ltarsk/Network;");
  if (!field) throw JavaExceptionPending();
  LocalRef<jobject> net(env, env->GetObjectField(attached, field));
  if (!net.get()) throw std::invalid_argument(JavaClassName(env, attached) + " has no network");
  // Read under the lock, so that a close() on another thread cannot slip in
  // between the test and the use.
  HoldMonitors(env, {{net.get(), LockRank::kNetwork}});
  jlong peer = env->GetLongField(net.get(), peerField);
  if (peer == 0)
    throw std::invalid_argument("The tarsk.Network of this " + JavaClassName(env, attached) +
                                " was closed: its native network is gone");
  return reinterpret_cast<VRK_network*>(peer);
}

jobject NewJavaNetwork(JNIEnv* env) { return NewJavaObject(env, "tarsk/Network", "()V"); }
