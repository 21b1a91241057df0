// tarsk.Network: adding and removing arcs, and a node's parents and children.
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "jni/glue/arc_natives.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

// The engine says why it refused an arc (a cycle, a type pair, the child's
// definition) in the Logger; the exception carries what this call logged.
JNIEXPORT void JNICALL Java_tarsk_Network_addArc__II(JNIEnv* env, jobject self, jint parent, jint child) {
  // Parent comes before child here and in the engine helper, and that order alone gives the arc
  // its direction: swapping the two ints would still compile and reverse the arc.
  AddArcNative(env, self, parent, child, 0);
}

JNIEXPORT void JNICALL Java_tarsk_Network_addArc__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring parent,
                                                                                       jstring child) {
  // Both identifiers are resolved in this network and passed on in the same order, so the int
  // overload stays the single place where an arc is added.
  WithArcIds(env, self, parent, child, Java_tarsk_Network_addArc__II);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteArc__II(JNIEnv* env, jobject self, jint parent, jint child) {
  // Mirrors addArc, with the same argument order and the same last argument; a change to that
  // argument in one of the two should be weighed for the other.
  RemoveArcNative(env, self, parent, child, 0);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteArc__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring parent,
                                                                                          jstring child) {
  WithArcIds(env, self, parent, child, Java_tarsk_Network_deleteArc__II);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getParents__I(JNIEnv* env, jobject self, jint node) {
  // The member pointer picks which side of the node's links is read, so parents and children share
  // one helper and differ only in this argument.
  return LinkHandles(env, self, node, &VRK_node::Parents);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getParents__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getParents__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getParentIds__I(JNIEnv* env, jobject self, jint node) {
  // Same links as getParents, but given as identifiers. Both read through VRK_node::Parents, so
  // the two methods draw on one source.
  return LinkIds(env, self, node, &VRK_node::Parents);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getParentIds__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getParentIds__I);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getChildren__I(JNIEnv* env, jobject self, jint node) {
  // The counterpart of getParents: only the member pointer changes, to the links leaving the node.
  return LinkHandles(env, self, node, &VRK_node::Children);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getChildren__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getChildren__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getChildIds__I(JNIEnv* env, jobject self, jint node) {
  return LinkIds(env, self, node, &VRK_node::Children);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getChildIds__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                 jstring node) {
  // As in the other identifier overloads, the string is resolved to a handle first, and the int
  // version then does the reading.
  return WithNodeId(env, self, node, Java_tarsk_Network_getChildIds__I);
}
