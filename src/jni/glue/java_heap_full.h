// What the binding keeps for a Java heap too full to hold anything more.
//
// A native method never throws the virtual machine's OutOfMemoryError: a
// result the heap cannot hold becomes a tarsk.TARSKException -42 naming the
// Java method (java_heap_call.h). Making that exception takes the heap too
// (its message, the object, its stack trace); when even that fails, the
// binding throws one of a few spare exceptions it made while the heap had
// room. A spare is taken out of the store when it is thrown, so an exception
// the caller holds never changes afterwards; the store is filled again at the
// end of a later call that finds room in the heap. When the store is empty,
// one last exception is thrown, whose fixed text is never rewritten.
//
// The Java classes are outside the library, and only their documented
// members are certain: the native methods, "ptrNative", "net", the result
// constructors and TARSKException's (String, int) constructor. The members
// used besides are optional, looked up once and done without when missing:
//   - TARSKException's ([C)V constructor and its int fields "spareLength" and
//     "errorCode": a spare made so holds a text of its own that the binding
//     writes the failure's message and code into (without the heap) as it
//     throws it. Without them the spares are made by the (String, int)
//     constructor with the fixed text of the last one, and code -42;
//   - TARSKException's (String) constructor, which ThrowNew uses: without it
//     the same exception is made by (String, int) with code 0;
//   - TARSKException's (String, int, boolean, boolean) constructor, which
//     passes the two flags on to Throwable's (suppression, writable stack
//     trace): the exception of last resort, and the spares of fixed text, are
//     made by it with both off. The exception of last resort is one object
//     thrown for unrelated failures, on any thread: with suppression on, what
//     try-with-resources adds to it would pile up from one failure to the
//     next. Without the constructor (and without the spare text above, whose
//     constructor turns both off too) it is made by (String, int), and keeps
//     both (DEVELOPING.md);
//   - tarsk.Wrapper's static textsFromUtf8([B[I) (java_arrays.h).
// The classes on the way (OutOfMemoryError, Error, Runtime, TARSKException,
// Wrapper) are held from the load on: looking a class up may itself need the
// heap. So are the classes of the objects the library makes, initialised
// then: a class whose initialisation fails under a full heap (java.awt's
// load a library as they initialise) stays unusable in the process.
#ifndef TARSK_JNI_GLUE_JAVA_HEAP_FULL_H
#define TARSK_JNI_GLUE_JAVA_HEAP_FULL_H

#include <jni.h>

#include <cstdint>

// Holds the classes, looks up the optional members and fills the store of
// spares; called when the library loads (Wrapper.staticInitNative), while the
// heap has room. Again later, it keeps what it made the first time. Leaves no
// Java exception pending; false when something could not be made (the
// binding then does without).
bool PrepareForFullJavaHeap(JNIEnv* env) noexcept;

// The classes held from the load on, as local references the caller deletes;
// looked up (FindClass) when none is held. Null, with the lookup's exception
// pending, when it fails.
jclass OutOfMemoryErrorClass(JNIEnv* env) noexcept;
jclass RuntimeClass(JNIEnv* env) noexcept;
jclass TarskExceptionClass(JNIEnv* env) noexcept;
jclass WrapperClass(JNIEnv* env) noexcept;

// Whether the throwable is an OutOfMemoryError, or any java.lang.Error. Leave
// no Java exception pending.
bool IsJavaOutOfMemoryError(JNIEnv* env, jthrowable throwable) noexcept;
bool IsJavaError(JNIEnv* env, jthrowable throwable) noexcept;

// The class of objects the library makes (a JNI name: "java/awt/Dimension"),
// held and initialised since the load, as a local reference the caller
// deletes; null, with no exception pending, when it is not one of them or
// could not be initialised then.
jclass HeldResultClass(JNIEnv* env, const char* name) noexcept;

// tarsk.Wrapper.textsFromUtf8([B[I)[Ljava/lang/String; of the class given
// (WrapperClass), or null, with no exception pending, when the class does not
// have it. Null with the lookup's exception pending when the lookup itself
// failed (the heap could not hold it).
jmethodID TextsFromUtf8Method(JNIEnv* env, jclass wrapper) noexcept;

// Whether the class of tarsk.TARSKException given (TarskExceptionClass) has
// the constructor (String) that ThrowNew uses; known from the load on, else
// looked up. Leaves no Java exception pending.
bool TarskExceptionHasMessageConstructor(JNIEnv* env, jclass cls) noexcept;

// Throws a spare tarsk.TARSKException with this code and message (UTF-8,
// invalid bytes shown as U+FFFD, cut with "..." where it is longer than the
// text a spare holds), taken out of the store; where the class has no spare
// text, or the store is empty, an exception of fixed text and code -42.
// Needs nothing from the Java heap. False, nothing thrown, while an exception
// is pending or when nothing was made at the load.
bool ThrowSpareTarskException(JNIEnv* env, int code, const char* message) noexcept;

// Fills the store again where spares were thrown, when the Java heap has
// room for them (a native call's end: Guard). A pending exception stays
// pending. Cheap when nothing was taken.
void RefillSpareExceptions(JNIEnv* env) noexcept;

// The Java heap's free bytes (what it can still grow to, besides what is
// free in it) and its maximum; false when the virtual machine does not say.
// Needs no heap; leaves no Java exception pending (call it with none).
bool JavaHeapRoom(JNIEnv* env, int64_t* free, int64_t* max) noexcept;

// The fixed text of the exception thrown when no spare is left.
extern const char kNoSpareLeftText[];

#endif
