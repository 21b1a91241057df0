// A JNIEnv without a virtual machine, for testing the binding glue in plain
// C++ (also under the sanitizers): the handful of JNI functions the glue's
// error and text paths call, recording what Java would have received.
#ifndef TARSK_TESTS_JNI_FAKE_JNI_ENV_H
#define TARSK_TESTS_JNI_FAKE_JNI_ENV_H

#include <jni.h>

#include <cstdarg>
#include <cstring>
#include <deque>
#include <string>

class FakeJniEnv : public JNIEnv {
 public:
  FakeJniEnv() {
    std::memset(&table_, 0, sizeof table_);
    table_.FindClass = &FindClass;
    table_.ThrowNew = &ThrowNew;
    table_.Throw = &Throw;
    table_.ExceptionCheck = &ExceptionCheck;
    table_.ExceptionClear = &ExceptionClear;
    table_.ExceptionOccurred = &ExceptionOccurred;
    table_.IsInstanceOf = &IsInstanceOf;
    table_.CallObjectMethodV = &CallObjectMethodV;
    table_.GetMethodID = &GetMethodID;
    table_.GetStaticMethodID = &GetStaticMethodID;
    table_.NewObjectV = &NewObjectV;
    table_.GetObjectClass = &GetObjectClass;
    table_.GetLongField = &GetLongField;
    table_.GetFieldID = &GetFieldID;
    table_.NewStringUTF = &NewStringUTF;
    table_.NewString = &NewString;
    table_.GetStringLength = &GetStringLength;
    table_.GetStringChars = &GetStringChars;
    table_.ReleaseStringChars = &ReleaseStringChars;
    table_.DeleteLocalRef = &DeleteLocalRef;
    table_.NewLocalRef = &NewLocalRef;
    table_.IsSameObject = &IsSameObject;
    table_.MonitorEnter = &MonitorEnter;
    table_.MonitorExit = &MonitorExit;
    functions = &table_;
  }
  FakeJniEnv(const FakeJniEnv&) = delete;
  FakeJniEnv& operator=(const FakeJniEnv&) = delete;

  JNIEnv* env() { return this; }

  // A Java string made of UTF-16 code units.
  jstring MakeString(const std::u16string& units) {
    strings_.push_back(units);
    return reinterpret_cast<jstring>(&strings_.back());
  }
  static std::u16string TextOf(jstring s) { return *reinterpret_cast<std::u16string*>(s); }

  // An object whose "ptrNative" holds the peer.
  jobject MakeWrapper(jlong peer) {
    peers_.push_back(peer);
    return reinterpret_cast<jobject>(&peers_.back());
  }

  bool pending = false;
  int throwNewCalls = 0;
  std::string thrownBytes;     // what ThrowNew received
  std::u16string thrownText;   // the message of an exception thrown with Throw
  jint thrownCode = 0;
  int charsHeld = 0;           // GetStringChars minus ReleaseStringChars
  // Monitor calls in order, as "+<name>" for MonitorEnter and "-<name>" for
  // MonitorExit of an object made by MakeObject with that name; local
  // references are the objects themselves.
  std::string monitorLog;
  int monitorsHeld = 0;
  jobject MakeObject(char name) {
    names_.push_back(name);
    return reinterpret_cast<jobject>(&names_.back());
  }
  bool failFindClass = false;
  // The pending exception is a java.lang.OutOfMemoryError (what a JNI
  // allocation leaves when the Java heap is full); an exception thrown
  // afterwards replaces it.
  bool pendingOutOfMemory = false;

 private:
  static FakeJniEnv* Self(JNIEnv* env) {
    return static_cast<FakeJniEnv*>(env);
  }
  static jclass FindClass(JNIEnv* env, const char*) {
    FakeJniEnv* self = Self(env);
    if (self->failFindClass) {
      self->pending = true;
      return nullptr;
    }
    return reinterpret_cast<jclass>(&self->classTag_);
  }
  static jint ThrowNew(JNIEnv* env, jclass, const char* message) {
    FakeJniEnv* self = Self(env);
    self->throwNewCalls++;
    self->thrownBytes = message;
    self->pending = true;
    self->pendingOutOfMemory = false;
    return 0;
  }
  static jint Throw(JNIEnv* env, jthrowable throwable) {
    FakeJniEnv* self = Self(env);
    self->pending = true;
    self->pendingOutOfMemory = reinterpret_cast<char*>(throwable) == &self->outOfMemoryTag_;
    return 0;
  }
  static jthrowable ExceptionOccurred(JNIEnv* env) {
    FakeJniEnv* self = Self(env);
    if (!self->pending) return nullptr;
    return reinterpret_cast<jthrowable>(self->pendingOutOfMemory ? &self->outOfMemoryTag_ : &self->otherThrowableTag_);
  }
  // Only an out-of-memory throwable is an instance of anything asked about.
  static jboolean IsInstanceOf(JNIEnv* env, jobject object, jclass) {
    return reinterpret_cast<char*>(object) == &Self(env)->outOfMemoryTag_ ? JNI_TRUE : JNI_FALSE;
  }
  // Methods answer null (a throwable without a message).
  static jobject CallObjectMethodV(JNIEnv*, jobject, jmethodID, va_list) { return nullptr; }
  static jboolean ExceptionCheck(JNIEnv* env) { return Self(env)->pending ? JNI_TRUE : JNI_FALSE; }
  static void ExceptionClear(JNIEnv* env) { Self(env)->pending = false; }
  static jmethodID GetMethodID(JNIEnv* env, jclass, const char*, const char*) {
    return reinterpret_cast<jmethodID>(&Self(env)->classTag_);
  }
  // No stack to walk: the glue names no running method.
  static jmethodID GetStaticMethodID(JNIEnv*, jclass, const char*, const char*) { return nullptr; }
  static jobject NewObjectV(JNIEnv* env, jclass, jmethodID, va_list args) {
    FakeJniEnv* self = Self(env);
    jstring message = va_arg(args, jstring);
    self->thrownText = TextOf(message);
    self->thrownCode = va_arg(args, jint);
    return reinterpret_cast<jobject>(&self->classTag_);
  }
  static jclass GetObjectClass(JNIEnv*, jobject) { return nullptr; }
  static jfieldID GetFieldID(JNIEnv* env, jclass, const char*, const char*) {
    return reinterpret_cast<jfieldID>(&Self(env)->classTag_);
  }
  static jlong GetLongField(JNIEnv*, jobject object, jfieldID) { return *reinterpret_cast<jlong*>(object); }
  static jstring NewStringUTF(JNIEnv* env, const char* bytes) {
    std::u16string units;
    for (const char* p = bytes; *p; p++) units += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return Self(env)->MakeString(units);
  }
  static jstring NewString(JNIEnv* env, const jchar* units, jsize n) {
    return Self(env)->MakeString(std::u16string(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(n)));
  }
  static jsize GetStringLength(JNIEnv*, jstring s) {
    return static_cast<jsize>(reinterpret_cast<std::u16string*>(s)->size());
  }
  static const jchar* GetStringChars(JNIEnv* env, jstring s, jboolean*) {
    Self(env)->charsHeld++;
    return reinterpret_cast<const jchar*>(reinterpret_cast<std::u16string*>(s)->data());
  }
  static void ReleaseStringChars(JNIEnv* env, jstring, const jchar*) { Self(env)->charsHeld--; }
  static void DeleteLocalRef(JNIEnv*, jobject) {}
  static jobject NewLocalRef(JNIEnv*, jobject object) { return object; }
  static jboolean IsSameObject(JNIEnv*, jobject a, jobject b) { return a == b ? JNI_TRUE : JNI_FALSE; }
  static jint MonitorEnter(JNIEnv* env, jobject object) {
    FakeJniEnv* self = Self(env);
    self->monitorLog += '+';
    self->monitorLog += *reinterpret_cast<char*>(object);
    self->monitorsHeld++;
    return JNI_OK;
  }
  static jint MonitorExit(JNIEnv* env, jobject object) {
    FakeJniEnv* self = Self(env);
    self->monitorLog += '-';
    self->monitorLog += *reinterpret_cast<char*>(object);
    self->monitorsHeld--;
    return JNI_OK;
  }

  JNINativeInterface_ table_;
  char classTag_ = 0;
  char outOfMemoryTag_ = 0;
  char otherThrowableTag_ = 0;
  std::deque<std::u16string> strings_;
  std::deque<jlong> peers_;
  std::deque<char> names_;
};

#endif
