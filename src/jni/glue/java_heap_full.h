// What the binding keeps for a Java heap too full to hold anything more.
//
// A native method never throws the virtual machine's OutOfMemoryError: a
// result the heap cannot hold becomes a tarsk.TARSKException -42 naming the
// Java method (java_exception.h). Making that exception takes the heap too
// (its message, the object, its stack trace); when even that fails, the
// binding throws one of a few exceptions it made while the library loaded,
// writing the message into the text each keeps (a char[] of its own, filled
// without the heap). Such an exception carries no stack trace, and its
// message is read from that text when asked for. The classes the way there
// needs (OutOfMemoryError, Runtime, TARSKException) are held from the load on
// too, as is tarsk.Wrapper, whose textsFromUtf8 makes every long String[]
// result: looking a class up may itself need the heap.
#ifndef TARSK_JNI_GLUE_JAVA_HEAP_FULL_H
#define TARSK_JNI_GLUE_JAVA_HEAP_FULL_H

#include <jni.h>

// Makes the spare exceptions and holds the classes; called when the library
// loads (Wrapper.staticInitNative), while the heap has room. Again later, it
// keeps what it made the first time. Leaves no Java exception pending; false
// when something could not be made (the binding then does without).
bool PrepareForFullJavaHeap(JNIEnv* env) noexcept;

// The classes held from the load on, as local references the caller deletes;
// looked up (FindClass) when none is held. Null, with the lookup's exception
// pending, when it fails.
jclass OutOfMemoryErrorClass(JNIEnv* env) noexcept;
jclass RuntimeClass(JNIEnv* env) noexcept;
jclass TarskExceptionClass(JNIEnv* env) noexcept;
jclass WrapperClass(JNIEnv* env) noexcept;

// Throws a spare tarsk.TARSKException with this code and message (UTF-8,
// invalid bytes shown as U+FFFD, cut with "..." where it is longer than the
// text a spare holds). Needs nothing from the Java heap. False, nothing
// thrown, while an exception is pending or when no spare was made.
bool ThrowSpareTarskException(JNIEnv* env, int code, const char* message) noexcept;

#endif
