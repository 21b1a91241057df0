// tarsk.Network: adding, retyping and deleting nodes, walking them, and their
// identifier, name and description.
#include <string>

#include "definitions/node_def.h"
#include "foundation/int_array.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

// A null identifier lets the engine name the node "Node<n>".
JNIEXPORT jint JNICALL Java_tarsk_Network_addNode__ILjava_lang_String_2(JNIEnv* env, jobject self, jint typeCode,
                                                                      jstring id) {
  // An engine answer below zero is an error code and does not reach Java as a handle: 5 would be
  // returned as handle 5, while -2 would go to ThrowEngineError together with the name of the
  // engine call.
  return Guard(env, [&]() -> jint {
    VRK_network* net = GetNetworkPeer(env, self);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    int handle;
    // Null is split off before CheckIdentifier, so only a given identifier is checked, and the
    // engine receives a real nullptr, not an empty text.
    if (id) {
      // The string must outlive the AddNode call, because c_str() points into its buffer.
      std::string text = CheckIdentifier(env, id);
      handle = net->AddNode(typeCode, text.c_str());
    } else {
      handle = net->AddNode(typeCode, nullptr);
    }
    // 0 passes as a handle, since only negative answers count as failures.
    if (handle < 0) ThrowEngineError("AddNode", handle);
    return handle;
  });
}

// Calls the two-argument native as a plain function. That one has its own Guard, so none is needed
// here, and the null identifier selects the generated name.
JNIEXPORT jint JNICALL Java_tarsk_Network_addNode__I(JNIEnv* env, jobject self, jint typeCode) {
  return Java_tarsk_Network_addNode__ILjava_lang_String_2(env, self, typeCode, nullptr);
}

// CheckNodeHandle returns the node it has checked, so the call can be chained on it; no node is
// touched before the handle has passed.
JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeType__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jint { return CheckNodeHandle(GetNetworkPeer(env, self), node)->GetType(); });
}

// The overloads taking a node identifier hold no logic of their own: WithNodeId finds the handle
// and calls the int overload given to it, so checks and errors are kept in one place.
JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeType__Ljava_lang_String_2(JNIEnv* env, jobject self, jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeType__I);
}

// The handle is checked first, then the engine decides whether the node can take the new type; a
// refusal is raised under the name setNodeType.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeType__II(JNIEnv* env, jobject self, jint node, jint typeCode) {
  Guard(env,
        [&] { RaiseIfFailed("setNodeType", CheckNodeHandle(GetNetworkPeer(env, self), node)->ChangeType(typeCode)); });
}

// Arguments after the function are passed on behind the resolved handle, so typeCode lands in the
// last parameter of the int overload.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeType__Ljava_lang_String_2I(JNIEnv* env, jobject self, jstring node,
                                                                          jint typeCode) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeType__II, typeCode);
}

// The engine's status is not passed on: the handle was checked.
JNIEXPORT void JNICALL Java_tarsk_Network_deleteNode__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Called only for its check; the returned node is not needed. It has to come before
    // DeleteNode, whose status is dropped, or a refused handle would go unnoticed by the caller.
    CheckNodeHandle(net, node);
    net->DeleteNode(node);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteNode__Ljava_lang_String_2(JNIEnv* env, jobject self, jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_deleteNode__I);
}

// Folds the node into its children's tables. The exception carries the
// messages of this call; after a failure midway the network keeps the partial
// changes.
JNIEXPORT void JNICALL Java_tarsk_Network_marginalizeNode__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Refuses a bad handle before the engine starts changing the tables of the children.
    CheckNodeHandle(net, node);
    RaiseIfFailed("MarginalizeNode", net->MarginalizeNode(node, nullptr));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_marginalizeNode__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_marginalizeNode__I);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeCount(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jint { return GetNetworkPeer(env, self)->GetNumberOfNodes(); });
}

// The walk ends with -1, whatever code the engine answers at the end.
JNIEXPORT jint JNICALL Java_tarsk_Network_getFirstNode(JNIEnv* env, jobject self) {
  // Any negative answer is folded into -1, so a Java loop needs one end test: -2 becomes -1, while
  // 0 stays 0 because it is a handle like any other.
  return Guard(env, [&]() -> jint {
    int handle = GetNetworkPeer(env, self)->GetFirstNode();
    return handle < 0 ? -1 : handle;
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNextNode(JNIEnv* env, jobject self, jint handle) {
  // The handle goes to the engine without CheckNodeHandle. Whatever negative code comes back is
  // turned into -1, as in getFirstNode, so the caller sees no reason, only that there is no next
  // node.
  return Guard(env, [&]() -> jint {
    int next = GetNetworkPeer(env, self)->GetNextNode(handle);
    return next < 0 ? -1 : next;
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNode(JNIEnv* env, jobject self, jstring id) {
  return Guard(env, [&]() -> jint { return NodeIdToHandle(env, GetNetworkPeer(env, self), id); });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeId(JNIEnv* env, jobject self, jint handle) {
  return Guard(env, [&] { return Utf8ToJavaString(env, CheckNodeHandle(GetNetworkPeer(env, self), handle)->GetId()); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeName__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                          jstring name) {
  Guard(env, [&] {
    // The node is checked before the name is converted, so a bad handle is reported ahead of any
    // trouble with the text.
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    // The converted text is a temporary that lives until the end of this statement; its pointer is
    // good only during the SetName call.
    n->Header().SetName(JavaStringToUtf8(env, name).c_str());
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeName__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                            jobject self,
                                                                                            jstring node,
                                                                                            jstring name) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeName__ILjava_lang_String_2, name);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeName__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    return Utf8ToJavaString(env, CheckNodeHandle(GetNetworkPeer(env, self), node)->Header().GetName());
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeName__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                            jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeName__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDescription__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                 jint node, jstring text) {
  Guard(env, [&] {
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    // What Java calls the description is the comment in the node's header, the same field
    // getNodeDescription reads. As with the name, the converted text lives only for this call.
    n->Header().SetComment(JavaStringToUtf8(env, text).c_str());
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDescription__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring text) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeDescription__ILjava_lang_String_2, text);
}

// Null for a node without a comment.
JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeDescription__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    return Utf8ToJavaString(env, CheckNodeHandle(GetNetworkPeer(env, self), node)->Header().GetComment());
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeDescription__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeDescription__I);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getAllNodes(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    // The engine fills a local array, which is then turned into a Java array, so the result is a
    // snapshot: nodes added or deleted later do not show in it.
    VRK_intArray handles;
    GetNetworkPeer(env, self)->GetAllNodes(handles);
    return NewJavaIntArray(env, handles);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getAllNodeIds(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    // One network pointer serves both steps, so the handles are turned into identifiers by the
    // network that listed them.
    VRK_network* net = GetNetworkPeer(env, self);
    VRK_intArray handles;
    net->GetAllNodes(handles);
    return NodeHandlesToJavaIds(env, net, handles);
  });
}
