// tarsk.Network: adding and removing arcs, and a node's parents and children.
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A node's parents or its children.
using LinkList = const VRK_intArray& (VRK_node::*)() const;

jintArray LinkHandles(JNIEnv* env, jobject self, jint node, LinkList links) {
  return Guard(env, [&] { return NewJavaIntArray(env, (CheckNodeHandle(GetNetworkPeer(env, self), node)->*links)()); });
}

jobjectArray LinkIds(JNIEnv* env, jobject self, jint node, LinkList links) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    return NodeHandlesToJavaIds(env, net, (CheckNodeHandle(net, node)->*links)());
  });
}

// twin(env, self, parent handle, child handle). The child is resolved first,
// so that with two unknown identifiers the message names the child.
void WithArcIds(JNIEnv* env, jobject self, jstring parent, jstring child,
                void (*twin)(JNIEnv*, jobject, jint, jint)) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    int c = NodeIdToHandle(env, net, child);
    int p = NodeIdToHandle(env, net, parent);
    twin(env, self, p, c);
  });
}

}  // namespace

// The engine says why it refused an arc (a cycle, a type pair, the child's
// definition) in the Logger; the exception carries what this call logged.
JNIEXPORT void JNICALL Java_tarsk_Network_addArc__II(JNIEnv* env, jobject self, jint parent, jint child) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    VRK_network::Logger& logger = *net->GetLogger();
    logger.Flush();
    CheckNodeHandle(net, parent);
    CheckNodeHandle(net, child);
    int status = net->AddArc(parent, child, 0);
    if (status != 0) ThrowEngineErrorWithLog("AddArc", status, logger);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_addArc__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring parent,
                                                                                       jstring child) {
  WithArcIds(env, self, parent, child, Java_tarsk_Network_addArc__II);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteArc__II(JNIEnv* env, jobject self, jint parent, jint child) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    CheckNodeHandle(net, parent);
    CheckNodeHandle(net, child);
    int status = net->RemoveArc(parent, child, 0);
    if (status != 0) ThrowEngineError("RemoveArc", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteArc__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring parent,
                                                                                          jstring child) {
  WithArcIds(env, self, parent, child, Java_tarsk_Network_deleteArc__II);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getParents__I(JNIEnv* env, jobject self, jint node) {
  return LinkHandles(env, self, node, &VRK_node::Parents);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getParents__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getParents__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getParentIds__I(JNIEnv* env, jobject self, jint node) {
  return LinkIds(env, self, node, &VRK_node::Parents);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getParentIds__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getParentIds__I);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getChildren__I(JNIEnv* env, jobject self, jint node) {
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
  return WithNodeId(env, self, node, Java_tarsk_Network_getChildIds__I);
}
