// The keeper of the Java heap's failures in one native call. Guard enters it
// once as the call starts and leaves it once as the call ends (an identifier
// overload's twin, called inside the overload's Guard, is part of the same
// call). Between the two, the glue's helpers note what each JNI allocation
// asks the Java heap for; leaving turns an Error of the virtual machine the
// call left pending into a tarsk.TARSKException that names the Java method
// and the Error (made without the heap, on a spare where even the exception
// does not fit), then fills the store of spare exceptions again where the
// heap has room (java_heap_full.h). An Error that came of want of memory (an
// OutOfMemoryError; a class that could not be initialised for it) gives
// -42, saying what was asked for and what the heap has free; any other (an
// AssertionError, a StackOverflowError, a class the class set lacks) gives
// -1.
#ifndef TARSK_JNI_GLUE_JAVA_HEAP_CALL_H
#define TARSK_JNI_GLUE_JAVA_HEAP_CALL_H

#include <jni.h>

#include <cstdint>

// Notes what a JNI allocation the Java heap refused asked for, for the
// message of the -42 that replaces its OutOfMemoryError: so many bytes (an
// array of numbers, a text of the binding), so many texts of so many
// characters in all (a String[]), an array of so many objects of a class, or
// one object of a class (count -1). The class is a JNI class name of static
// storage ("tarsk/UserProperty").
void NoteJavaHeapRequest(int64_t bytes) noexcept;
void NoteJavaHeapTexts(int32_t count, int64_t characters) noexcept;
void NoteJavaHeapObjects(const char* className, int32_t count) noexcept;

// A native call's start and end (Guard).
void EnterJavaHeapCall() noexcept;
void LeaveJavaHeapCall(JNIEnv* env) noexcept;

#endif
