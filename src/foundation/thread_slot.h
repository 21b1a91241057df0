// How the library declares its per-thread variables.
//
// The library is loaded into a running virtual machine. The thread-local
// blocks of a library loaded that way are, by default, made for each thread
// only when the thread first touches them, with memory taken from the heap;
// when that memory cannot be had the system library ends the process on the
// spot, with no way to refuse the call instead. A thread whose first engine
// call met exhausted memory died that way.
//
// VRK_THREAD_SLOT declares a variable in the initial-exec model: it sits in
// the block each thread is made with and is reached without any allocation.
// That block has little room to spare for a library loaded late (a few
// hundred bytes for every such library together), so a slot holds a plain
// pointer or counter that needs no constructor or destructor: what a thread
// keeps beyond that lives on the heap, made when needed and given back by
// the code that made it.
#ifndef TARSK_FOUNDATION_THREAD_SLOT_H
#define TARSK_FOUNDATION_THREAD_SLOT_H

#define VRK_THREAD_SLOT thread_local __attribute__((tls_model("initial-exec")))

#endif
