// Native peers: the engine object a Java wrapper owns, whose address lives in
// the wrapper's long field "ptrNative". The field identifier is the binding's
// only process-wide variable; tarsk.Wrapper.staticInitNative sets it once.
#ifndef TARSK_JNI_GLUE_PEER_H
#define TARSK_JNI_GLUE_PEER_H

#include <jni.h>

#include <string>

class VRK_network;

// Looks up "ptrNative" ("J") on the class and keeps its identifier; false (with
// the Java NoSuchFieldError pending) when the class has no such field.
bool InitPeerField(JNIEnv* env, jclass wrapperClass);

// The peer address of a wrapper object. Throws std::invalid_argument for a null
// object and for a peer of 0 (an object used after close()), instead of
// handing out a null pointer.
jlong GetNativePeerAddress(JNIEnv* env, jobject wrapper);

template <class T>
T* GetNativePeer(JNIEnv* env, jobject wrapper) {
  return reinterpret_cast<T*>(GetNativePeerAddress(env, wrapper));
}

// The engine network of a tarsk.Network object.
inline VRK_network* GetNetworkPeer(JNIEnv* env, jobject network) { return GetNativePeer<VRK_network>(env, network); }

// The network behind an attached object (diagnosis session, value of
// information, validator): the peer of its field "net" ("Ltarsk/Network;"),
// whose monitor the call holds from here on (monitor_scope.h). Throws when the
// field is null or that network was closed.
VRK_network* GetOwnerNetwork(JNIEnv* env, jobject attached);

// A new tarsk.Network made by its no-argument constructor (which gives it an
// empty native network); a Java exception of the constructor stays pending and
// unwinds the caller.
jobject NewJavaNetwork(JNIEnv* env);

// The Java class name of an object ("tarsk.Network"), for messages; empty when
// it cannot be had. Clears nothing and throws nothing.
std::string JavaClassName(JNIEnv* env, jobject object);

#endif
