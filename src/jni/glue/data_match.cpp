/*
 * Copies a Java array of column-to-node matches into plain C++ triples, so that later work on them
 * needs no JNI call. The class and its three int field ids are looked up once and serve for the
 * whole array.
 */
#include "jni/glue/data_match.h"

#include <stdexcept>
#include <string>

#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"

std::vector<VRK_jniDataMatch> ReadDataMatchArray(JNIEnv* env, jobjectArray matches) {
  jsize n = matches ? env->GetArrayLength(matches) : 0;
  if (n == 0) throw std::invalid_argument("No matching specified: match the data set to the network first (DataSet.matchNetwork)");
  LocalRef<jclass> cls(env, env->FindClass("tarsk/learning/DataMatch"));
  if (!cls.get()) throw JavaExceptionPending();
  jfieldID column = JavaFieldId(env, cls.get(), "column", "I");
  jfieldID node = JavaFieldId(env, cls.get(), "node", "I");
  jfieldID slice = JavaFieldId(env, cls.get(), "slice", "I");
  std::vector<VRK_jniDataMatch> out(static_cast<size_t>(n));
  for (jsize i = 0; i < n; i++) {
    LocalRef<jobject> match(env, env->GetObjectArrayElement(matches, i));
    CheckJavaException(env);
    // IsInstanceOf answers true for a null reference, so null needs its own test; reading a field
    // id on an object of another class is undefined in JNI.
    if (!match.get() || !env->IsInstanceOf(match.get(), cls.get()))
      throw std::invalid_argument("DataMatch array element " + std::to_string(i) + " is null or not a DataMatch");
    VRK_jniDataMatch& m = out[static_cast<size_t>(i)];
    m.node = env->GetIntField(match.get(), node);
    m.slice = env->GetIntField(match.get(), slice);
    m.column = env->GetIntField(match.get(), column);
  }
  return out;
}
