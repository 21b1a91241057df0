// The library's natives registered with the virtual machine when it loads.
#ifndef TARSK_JNI_NATIVE_REGISTRY_H
#define TARSK_JNI_NATIVE_REGISTRY_H

#include <jni.h>

// Binds every native of every class but tarsk.Wrapper to its function
// (RegisterNatives), so that no first call of a native is looked up by
// name: that lookup takes the Java heap, and a method first called while
// the heap is full would fail with the virtual machine's OutOfMemoryError
// before the library could refuse it. Loads (and so initialises) the classes.
// A class that cannot be found, and a method the class declares otherwise or
// not at all, is left to the virtual machine's lookup by name. Leaves no Java exception pending.
void RegisterNatives(JNIEnv* env) noexcept;

#endif
