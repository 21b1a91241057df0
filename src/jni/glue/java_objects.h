// Building Java result objects and reading the fields of Java parameter
// objects. Constructors and fields are looked up on every call, and classes
// too but for those of the result objects, which the library holds from its
// load on (java_heap_full.h). Every helper turns a failed JNI call into
// JavaExceptionPending, so that no further JNI call is made.
#ifndef TARSK_JNI_GLUE_JAVA_OBJECTS_H
#define TARSK_JNI_GLUE_JAVA_OBJECTS_H

#include <jni.h>

#include <string>

// Deletes a local reference at the end of its scope (allowed even while a Java
// exception is pending); for loops that make one object per element.
template <class T>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  T get() const { return ref_; }
  // Deletes the held reference and holds another.
  void reset(T ref) {
    if (ref_) env_->DeleteLocalRef(ref_);
    ref_ = ref;
  }
  // Hands the reference to the caller, who then owns it.
  T release() {
    T ref = ref_;
    ref_ = nullptr;
    return ref;
  }

 private:
  JNIEnv* env_;
  T ref_;
};

// A class and one of its constructors, looked up once per call and used for
// every object of an array.
struct JavaConstructor {
  jclass cls;
  jmethodID ctor;
  const char* className;  // as given to FindJavaConstructor
};
// The class's constructor of that signature, for objects the call is about
// to make: count of them in an array, or -1 for one object (what a full Java
// heap that refuses the lookup is noted as asked for).
JavaConstructor FindJavaConstructor(JNIEnv* env, const char* className, const char* signature, int count = -1);

// NewObject with the arguments in the order of the constructor's signature
// (jboolean and jfloat arguments are promoted as for any variadic call).
jobject NewJavaObject(JNIEnv* env, JavaConstructor constructor, ...);
jobject NewJavaObject(JNIEnv* env, const char* className, const char* signature, ...);

// NewObjectArray(n, class, null), and storing an element (whose local
// reference is then deleted). A refused allocation notes what it asked for
// (java_exception.h), as NewJavaObject does.
jobjectArray NewJavaObjectArray(JNIEnv* env, const JavaConstructor& elements, int n);
jobjectArray NewJavaObjectArray(JNIEnv* env, const char* className, int n);
void SetJavaArrayElement(JNIEnv* env, jobjectArray array, int index, jobject element);

// Field access by name on the object's own class. A null object throws
// std::invalid_argument "Unexpected null Java object.".
jfieldID JavaFieldId(JNIEnv* env, jclass cls, const char* name, const char* signature);
jint GetJavaIntField(JNIEnv* env, jobject object, const char* name);
jdouble GetJavaDoubleField(JNIEnv* env, jobject object, const char* name);
jobject GetJavaObjectField(JNIEnv* env, jobject object, const char* name, const char* signature);
// The field's String converted by JavaStringToUtf8 (a null String throws there).
std::string GetJavaStringField(JNIEnv* env, jobject object, const char* name);
void SetJavaDoubleField(JNIEnv* env, jobject object, const char* name, jdouble value);

#endif
