// The identifier overloads of the tarsk.Network natives: a native that takes a
// node, outcome or submodel identifier where its twin takes a handle (or index)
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
#include "jni/glue/submodel_helpers.h"
#include "jni/glue/temporal_helpers.h"

// twin(env, self, handle of node, rest...)
template <class Twin, class... Rest>
auto WithNodeId(JNIEnv* env, jobject self, jstring node, Twin twin, Rest... rest) noexcept {
  return Guard(env, [&] { return twin(env, self, NodeIdToHandle(env, GetNetworkPeer(env, self), node), rest...); });
}

// twin(env, self, node, index of outcome among the node's outcomes, rest...)
template <class Twin, class... Rest>
auto WithOutcomeId(JNIEnv* env, jobject self, jint node, jstring outcome, Twin twin, Rest... rest) noexcept {
  return Guard(env, [&] {
    return twin(env, self, node, OutcomeIdToIndex(env, GetNetworkPeer(env, self), node, outcome), rest...);
  });
}

// The same for objects attached to a network (its field "net"), such as
// tarsk.DiagNetwork: identifiers are resolved on the owning network.
template <class Twin, class... Rest>
auto WithOwnerNodeId(JNIEnv* env, jobject self, jstring node, Twin twin, Rest... rest) noexcept {
  return Guard(env, [&] { return twin(env, self, NodeIdToHandle(env, GetOwnerNetwork(env, self), node), rest...); });
}

template <class Twin, class... Rest>
auto WithOwnerOutcomeId(JNIEnv* env, jobject self, jint node, jstring outcome, Twin twin, Rest... rest) noexcept {
  return Guard(env, [&] {
    return twin(env, self, node, OutcomeIdToIndex(env, GetOwnerNetwork(env, self), node, outcome), rest...);
  });
}

// twin(env, self, handle of submodel, rest...)
template <class Twin, class... Rest>
auto WithSubmodelId(JNIEnv* env, jobject self, jstring submodel, Twin twin, Rest... rest) noexcept {
  return Guard(env,
               [&] { return twin(env, self, SubmodelIdToHandle(env, GetNetworkPeer(env, self), submodel), rest...); });
}

// twin(env, self, node, position of the parent in the node's parent list, rest...)
template <class Twin, class... Rest>
auto WithParentId(JNIEnv* env, jobject self, jint node, jstring parent, Twin twin, Rest... rest) noexcept {
  return Guard(env, [&] {
    return twin(env, self, node, ParentIdToPosition(env, GetNetworkPeer(env, self), node, parent), rest...);
  });
}

// twin(env, self, node, order, position of the parent among the node's
// temporal parents of that order, rest...)
template <class Twin, class... Rest>
auto WithTemporalParentId(JNIEnv* env, jobject self, jint node, jint order, jstring parent, Twin twin,
                          Rest... rest) noexcept {
  return Guard(env, [&] {
    return twin(env, self, node, order, CheckTemporalChild(env, GetNetworkPeer(env, self), node, order, parent),
                rest...);
  });
}

#endif
