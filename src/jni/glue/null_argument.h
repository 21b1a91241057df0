// The refusal of a null reference where a native needs a Java string, array
// or object. It names the Java method the virtual machine is running (the
// native frame on top of the thread's stack) and the parameter, so that the
// caller of a method with several reference parameters knows which was null:
//   "Unexpected null Java string: parameter 'path' of Network.writeFile"
// The parameter is the one given, or else the method's only parameter of that
// kind (src/jni/natives/parameters.h); a method with several names them all
// ("parameter 'a' or 'b'"). A null inside a parameter (an element of an array,
// a field of an object) is named as part of it:
//   "Unexpected null Java string: field 'value' of element 2 of parameter
//    'properties' of Network.setUserProperties"
// Without a Java frame to read (the glue's tests) the method is left out, and
// without anything to name the text is the plain "Unexpected null Java string.".
#ifndef TARSK_JNI_GLUE_NULL_ARGUMENT_H
#define TARSK_JNI_GLUE_NULL_ARGUMENT_H

#include <jni.h>

#include <cstddef>
#include <string>

enum class NullKind { kString, kArray, kObject };

// The message of the refusal of a null `kind`. Without `part` the null is a
// parameter of the running method: `parameter`, or the method's parameters of
// that kind. With `part` ("element 2", "field 'text'") the null is that part
// of a parameter of kind `container`: `parameter`, or the method's parameters
// of that kind.
std::string NullArgumentText(JNIEnv* env, NullKind kind, const char* parameter, const char* part = nullptr,
                             NullKind container = NullKind::kObject);

// Throws std::invalid_argument with that message.
[[noreturn]] void ThrowNullArgument(JNIEnv* env, NullKind kind, const char* parameter = nullptr,
                                    const char* part = nullptr, NullKind container = NullKind::kObject);

// The Java class (without its package) and method of the native method on top
// of the calling thread's stack, "Network.writeFile"; empty when it cannot be
// read. Leaves no Java exception pending.
std::string RunningNativeMethod(JNIEnv* env, std::string* qualifiedClass = nullptr, std::string* method = nullptr);
// The same without the heap, for a refusal made when memory has run out: the
// qualified class ("tarsk.Network") and the method into the caller's
// buffers; false when they cannot be read or do not fit.
constexpr size_t kNativeNameBytes = 128;
bool RunningNativeMethodInto(JNIEnv* env, char* qualifiedClass, size_t classSize, char* method,
                             size_t methodSize) noexcept;
// The same as a refusal names it, without the heap: "Network.writeString"
// into where and "writeString" into method; false (both untouched) when it
// cannot be read or does not fit.
bool RunningNativeMethodNamesInto(JNIEnv* env, char* where, size_t whereSize, char* method,
                                  size_t methodSize) noexcept;

#endif
