// Raising Java exceptions from native code, and the marker for a Java exception
// that a JNI call has already left pending.
#ifndef TARSK_JNI_GLUE_JAVA_EXCEPTION_H
#define TARSK_JNI_GLUE_JAVA_EXCEPTION_H

#include <jni.h>

#include <cstdint>
#include <exception>

class tarsk_exception;

// Thrown when a JNI call failed and left its own Java exception pending (out of
// memory, a missing class or field, an exception of a Java constructor). The
// wrapper unwinds to its handler without another JNI call, and Java sees the
// pending exception.
struct JavaExceptionPending : std::exception {
  const char* what() const noexcept override { return "Java exception pending"; }
};

// Throws JavaExceptionPending when the JNI call just made left an exception.
inline void CheckJavaException(JNIEnv* env) {
  if (env->ExceptionCheck()) throw JavaExceptionPending();
}

// A tarsk.TARSKException made with its (String, int) constructor from the
// exception's message and engine code, then thrown. Where the Java heap
// cannot hold it, a spare one carries the same code and message
// (java_heap_full.h). Never throws.
void ThrowJavaEngineError(JNIEnv* env, const tarsk_exception& e) noexcept;
// A tarsk.TARSKException made by ThrowNew from the exception's message.
void ThrowJavaError(JNIEnv* env, const std::exception& e);
// ThrowNew of tarsk.TARSKException with any bytes as message: bytes that are
// not valid UTF-8 become U+FFFD, so Java always gets a readable message; a
// class without the (String) constructor ThrowNew uses gets the same made by
// (String, int) with code 0; where the Java heap cannot hold it, a spare with
// code 0.
void ThrowJavaMessage(JNIEnv* env, const char* message);

// The last resort when even the message of a refusal could not be built
// (memory ran out): a tarsk.TARSKException that keeps the engine's code for
// it, -42, whose message is made on the stack as the refusal's would have
// been: named after the Java method running ("TARSK error -42 in function
// writeString. \nOut of memory in Network.writeString"), with what the call
// asked for (asked, -1 when not known) and the memory or address space left
// when they can be read without the heap (memory_budget.h). Only the Java
// side allocates; when even that fails, a spare exception carries the
// message (java_heap_full.h). Nothing when an exception is pending already.
void ThrowOutOfMemoryWithoutHeap(JNIEnv* env, int64_t asked = -1) noexcept;

// Inside a catch block: turns the exception being handled into a pending Java
// exception (unless one is pending already): a tarsk_exception as it is, a
// bad_alloc or an overflow_error (a table too large for any table) as -42
// named after the Java method, any other std::exception as a refusal of code
// 0 in its own words, or in the user's terms where its text names a C++
// function (foundation/fault_text.h). Never throws.
void TranslateCurrentException(JNIEnv* env) noexcept;

#endif
