// The identifier overloads of the tarsk.Network natives: a native that takes a
// node, outcome or submodel identifier where its twin takes a handle (or index)
// resolves the identifier under its own Guard, then calls the twin's exported
// function with the same environment and object. The twin translates its own
// failures and returns its default result with the Java exception pending;
// the overload hands that result back unchanged. Each takes the environment
// as a NativeEnv (guard.h), so that its Guard names the overload's own Java
// method, also where the identifier is refused.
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
auto WithNodeId(NativeEnv at, jobject self, jstring node, Twin twin, Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env, [&] { return twin(env, self, NodeIdToHandle(env, GetNetworkPeer(env, self), node), rest...); }, at.native);
}

// twin(env, self, node, index of outcome among the node's outcomes, rest...)
template <class Twin, class... Rest>
auto WithOutcomeId(NativeEnv at, jobject self, jint node, jstring outcome, Twin twin, Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env,
      [&] { return twin(env, self, node, OutcomeIdToIndex(env, GetNetworkPeer(env, self), node, outcome), rest...); },
      at.native);
}

// The same with the network that lookup(env, self) gives (and locks), for
// objects that work on a network they do not own.
template <class Lookup, class Twin, class... Rest>
auto WithNodeIdOf(NativeEnv at, jobject self, Lookup lookup, jstring node, Twin twin, Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env, [&] { return twin(env, self, NodeIdToHandle(env, lookup(env, self), node), rest...); }, at.native);
}

template <class Lookup, class Twin, class... Rest>
auto WithOutcomeIdOf(NativeEnv at, jobject self, Lookup lookup, jint node, jstring outcome, Twin twin,
                     Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env, [&] { return twin(env, self, node, OutcomeIdToIndex(env, lookup(env, self), node, outcome), rest...); },
      at.native);
}

// Objects attached to a network (its field "net"), such as tarsk.DiagNetwork:
// identifiers are resolved on the owning network.
template <class Twin, class... Rest>
auto WithOwnerNodeId(NativeEnv at, jobject self, jstring node, Twin twin, Rest... rest) noexcept {
  return WithNodeIdOf(at, self, GetOwnerNetwork, node, twin, rest...);
}

template <class Twin, class... Rest>
auto WithOwnerOutcomeId(NativeEnv at, jobject self, jint node, jstring outcome, Twin twin, Rest... rest) noexcept {
  return WithOutcomeIdOf(at, self, GetOwnerNetwork, node, outcome, twin, rest...);
}

// twin(env, self, handle of submodel, rest...)
template <class Twin, class... Rest>
auto WithSubmodelId(NativeEnv at, jobject self, jstring submodel, Twin twin, Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env, [&] { return twin(env, self, SubmodelIdToHandle(env, GetNetworkPeer(env, self), submodel), rest...); },
      at.native);
}

// twin(env, self, node, position of the parent in the node's parent list, rest...)
template <class Twin, class... Rest>
auto WithParentId(NativeEnv at, jobject self, jint node, jstring parent, Twin twin, Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env,
      [&] { return twin(env, self, node, ParentIdToPosition(env, GetNetworkPeer(env, self), node, parent), rest...); },
      at.native);
}

// twin(env, self, node, order, position of the parent among the node's
// temporal parents of that order, rest...)
template <class Twin, class... Rest>
auto WithTemporalParentId(NativeEnv at, jobject self, jint node, jint order, jstring parent, Twin twin,
                          Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env,
      [&] {
        return twin(env, self, node, order, CheckTemporalChild(env, GetNetworkPeer(env, self), node, order, parent),
                    rest...);
      },
      at.native);
}

#endif
