// The identifier overloads of the tarsk.Network natives: a native that takes a
// node (or outcome) identifier where its twin takes a handle (or index)
// resolves the identifier under its own Guard, then calls the twin's exported
// function with the same environment and object. The twin translates its own
// failures and returns its default result with the Java exception pending;
// the overload hands that result back unchanged.
//
//   JNIEXPORT jint JNICALL Java_tarsk_Network_getOutcomeCount__Ljava_lang_String_2(JNIEnv* env, jobject self,
//                                                                                  jstring node) {
//     return WithNodeId(env, self, node, Java_tarsk_Network_getOutcomeCount__I);
//   }
#ifndef TARSK_JNI_GLUE_ID_OVERLOADS_H
#define TARSK_JNI_GLUE_ID_OVERLOADS_H

#include <jni.h>

#include "jni/glue/guard.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"

// twin(env, self, handle of node, rest...)
template <class Twin, class... Rest>
auto WithNodeId(JNIEnv* env, jobject self, jstring node, Twin twin, Rest... rest) noexcept {
  return Guard(env, [&] { return twin(env, self, NodeIdToHandle(env, GetNetworkPeer(env, self), node), rest...); });
}

// The same for an object attached to a network (value of information,
// diagnosis): the identifier names a node of the owner network (field "net").
template <class Twin, class... Rest>
auto WithOwnerNodeId(JNIEnv* env, jobject self, jstring node, Twin twin, Rest... rest) noexcept {
  return Guard(env, [&] { return twin(env, self, NodeIdToHandle(env, GetOwnerNetwork(env, self), node), rest...); });
}

// twin(env, self, node, index of outcome among the node's outcomes)
template <class Twin>
auto WithOutcomeId(JNIEnv* env, jobject self, jint node, jstring outcome, Twin twin) noexcept {
  return Guard(env, [&] { return twin(env, self, node, OutcomeIdToIndex(env, GetNetworkPeer(env, self), node, outcome)); });
}

#endif
