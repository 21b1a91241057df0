/*
 * Makes Java objects and object arrays through JNI and gets at fields of Java objects by name.
 * Making an object runs from class to constructor to instance, and a caller with many to make can
 * do the first two steps once and reuse the JavaConstructor. A failed lookup or allocation leaves
 * the Java exception pending and unwinds the C++ code with JavaExceptionPending. Where objects
 * were being made, the class and count are noted first, for the message that may replace an
 * OutOfMemoryError when the call ends.
 */
#include "jni/glue/java_objects.h"

#include <cstdarg>
#include <stdexcept>

#include "jni/glue/java_exception.h"
#include "jni/glue/java_heap_call.h"
#include "jni/glue/java_heap_full.h"
#include "jni/glue/java_text.h"
#include "jni/glue/null_argument.h"

namespace {

// The class of objects the call is about to make (count -1 for one object):
// loading it, or looking up its constructor, takes the Java heap too, so a
// full heap that refuses it is noted as the objects asked for.
jclass FindJavaClass(JNIEnv* env, const char* className, int count) {
  // A class held since the load is already initialised, so it is tried first. A null answer leaves
  // no exception pending, which lets FindClass run straight after.
  jclass cls = HeldResultClass(env, className);
  if (cls != nullptr) return cls;
  cls = env->FindClass(className);
  if (!cls || env->ExceptionCheck()) {
    NoteJavaHeapObjects(className, count);
    throw JavaExceptionPending();
  }
  return cls;
}

// What NewObjectV answered; throws when it made nothing or left an exception
// pending. Callers end their argument list before this may throw.
jobject CheckedNewObject(JNIEnv* env, jobject object, const char* className) {
  if (!object || env->ExceptionCheck()) {
    NoteJavaHeapObjects(className, -1);
    throw JavaExceptionPending();
  }
  return object;
}

jobjectArray NewObjectArrayOf(JNIEnv* env, jclass cls, const char* className, int n) {
  // Refused before JNI sees it; zero is allowed and gives an empty array. The elements of a new
  // array start out null.
  if (n < 0) throw std::invalid_argument("Negative Java array length");
  jobjectArray array = env->NewObjectArray(n, cls, nullptr);
  if (!array) {
    NoteJavaHeapObjects(className, n);
    throw JavaExceptionPending();
  }
  return array;
}

jfieldID ObjectFieldId(JNIEnv* env, jobject object, const char* name, const char* signature) {
  if (!object) ThrowNullArgument(env, NullKind::kObject);
  // Only the field ID leaves this function. It outlives the class reference because the caller's
  // object keeps its class loaded.
  LocalRef<jclass> cls(env, env->GetObjectClass(object));
  return JavaFieldId(env, cls.get(), name, signature);
}

}  // namespace

// On success the caller owns the local reference in cls and must delete it; on failure it is
// deleted here. The className pointer is kept as it is, so the text must outlive the result.
JavaConstructor FindJavaConstructor(JNIEnv* env, const char* className, const char* signature, int count) {
  jclass cls = FindJavaClass(env, className, count);
  jmethodID ctor = env->GetMethodID(cls, "<init>", signature);
  if (!ctor || env->ExceptionCheck()) {
    env->DeleteLocalRef(cls);
    NoteJavaHeapObjects(className, count);
    throw JavaExceptionPending();
  }
  return JavaConstructor{cls, ctor, className};
}

// The constructor is taken by value because va_start may not be given a reference parameter. The
// variable arguments are unchecked and must match the signature exactly: "(IJ)V" needs a jint and
// then a jlong, not two ints. The class reference is left alone, ready for the next object.
jobject NewJavaObject(JNIEnv* env, JavaConstructor constructor, ...) {
  va_list args;
  va_start(args, constructor);
  jobject object = env->NewObjectV(constructor.cls, constructor.ctor, args);
  va_end(args);
  return CheckedNewObject(env, object, constructor.className);
}

jobject NewJavaObject(JNIEnv* env, const char* className, const char* signature, ...) {
  JavaConstructor constructor = FindJavaConstructor(env, className, signature);
  LocalRef<jclass> cls(env, constructor.cls);
  va_list args;
  va_start(args, signature);
  jobject object = env->NewObjectV(constructor.cls, constructor.ctor, args);
  va_end(args);
  return CheckedNewObject(env, object, className);
}

jobjectArray NewJavaObjectArray(JNIEnv* env, const JavaConstructor& elements, int n) {
  return NewObjectArrayOf(env, elements.cls, elements.className, n);
}

jobjectArray NewJavaObjectArray(JNIEnv* env, const char* className, int n) {
  LocalRef<jclass> cls(env, FindJavaClass(env, className, n));
  return NewObjectArrayOf(env, cls.get(), className, n);
}

// Takes over the element's local reference, so callers must not use it afterwards. It is deleted
// before the check, which JNI permits with an exception pending; a failed store therefore does not
// leak it, and a long filling loop does not pile up references.
void SetJavaArrayElement(JNIEnv* env, jobjectArray array, int index, jobject element) {
  env->SetObjectArrayElement(array, index, element);
  if (element) env->DeleteLocalRef(element);
  CheckJavaException(env);
}

jfieldID JavaFieldId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  jfieldID field = env->GetFieldID(cls, name, signature);
  if (!field) throw JavaExceptionPending();
  return field;
}

jint GetJavaIntField(JNIEnv* env, jobject object, const char* name) {
  // The field ID is worked out as an argument, so a null object throws before GetIntField is
  // reached.
  return env->GetIntField(object, ObjectFieldId(env, object, name, "I"));
}

jdouble GetJavaDoubleField(JNIEnv* env, jobject object, const char* name) {
  return env->GetDoubleField(object, ObjectFieldId(env, object, name, "D"));
}

// The result is a new local reference that the caller deletes, or null when the field holds null.
jobject GetJavaObjectField(JNIEnv* env, jobject object, const char* name, const char* signature) {
  return env->GetObjectField(object, ObjectFieldId(env, object, name, signature));
}

std::string GetJavaStringField(JNIEnv* env, jobject object, const char* name) {
  LocalRef<jstring> text(env, static_cast<jstring>(GetJavaObjectField(env, object, name, "Ljava/lang/String;")));
  std::string part = "field '" + std::string(name) + "'";
  return JavaStringToUtf8(env, text.get(), nullptr, part.c_str(), NullKind::kObject);
}

void SetJavaDoubleField(JNIEnv* env, jobject object, const char* name, jdouble value) {
  env->SetDoubleField(object, ObjectFieldId(env, object, name, "D"), value);
}
