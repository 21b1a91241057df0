// Which native method the calling thread is running, known without asking the
// virtual machine. Guard records the exported function's name for the length
// of the call (the compiler gives it at the call site), so that a refusal can
// name the Java method even when the Java heap is too full for a walk of the
// thread's stack, and without the cost of one. The name is decoded from the
// JNI name: "Java_tarsk_Network_getOutcomeIds__I" is the method
// getOutcomeIds of tarsk.Network.
#ifndef TARSK_JNI_GLUE_NATIVE_CALL_H
#define TARSK_JNI_GLUE_NATIVE_CALL_H

#include <cstddef>

// Records a native call's exported name for the scope's length, and puts back
// the one of the call around it when it ends (an identifier overload calls its
// handle twin). A name that is no JNI name (a helper's, when a helper opens
// the Guard) leaves the recorded one as it is.
class NativeCallScope {
 public:
  explicit NativeCallScope(const char* jniName) noexcept;
  ~NativeCallScope();
  NativeCallScope(const NativeCallScope&) = delete;
  NativeCallScope& operator=(const NativeCallScope&) = delete;

 private:
  const char* previous_;
};

// The qualified class ("tarsk.Network") and the method of the native call
// the thread is in, decoded into the caller's buffers without the heap;
// false when no call is recorded or a name does not fit.
bool RecordedNativeMethodInto(char* qualifiedClass, size_t classSize, char* method, size_t methodSize) noexcept;

// The same decoding of a given JNI name (Java_<class>_<method>[__<arguments>],
// with the escapes _1 for '_', _0xxxx for a character beyond ASCII).
bool DecodeJniNameInto(const char* jniName, char* qualifiedClass, size_t classSize, char* method,
                       size_t methodSize) noexcept;

#endif
