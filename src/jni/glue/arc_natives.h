// The bodies the arc natives of tarsk.Network share, for ordinary arcs
// (layer 0) and observation-cost arcs (layer 1). Each runs inside its own
// Guard, like an exported native.
#ifndef TARSK_JNI_GLUE_ARC_NATIVES_H
#define TARSK_JNI_GLUE_ARC_NATIVES_H

#include <jni.h>

#include "jni/glue/guard.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"

class VRK_network;
class VRK_node;
class VRK_intArray;

// Both ends of an arc (ordinary, cost or temporal) name nodes: the parent is
// checked first, like CheckNodeHandle.
void CheckArcEnds(const VRK_network* net, int parent, int child);

// Checks both handles and adds the arc; a refusal raises "AddArc" with the
// messages the engine logged during the call.
void AddArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer,
                  const char* native = __builtin_FUNCTION());
// Checks both handles and removes the arc; a refusal raises "RemoveArc".
void RemoveArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer,
                     const char* native = __builtin_FUNCTION());

// twin(env, self, parent handle, child handle, rest...), for ordinary, cost
// and temporal arcs. The child is resolved first, so that with two unknown
// identifiers the message names the child.
template <class Twin, class... Rest>
auto WithArcIds(NativeEnv at, jobject self, jstring parent, jstring child, Twin twin, Rest... rest) noexcept {
  JNIEnv* env = at.env;
  return Guard(
      env,
      [&] {
        VRK_network* net = GetNetworkPeer(env, self);
        int c = NodeIdToHandle(env, net, child);
        int p = NodeIdToHandle(env, net, parent);
        return twin(env, self, p, c, rest...);
      },
      at.native);
}

// A node's list of linked nodes (parents, children, cost parents, ...), as
// handles or identifiers.
using LinkList = const VRK_intArray& (VRK_node::*)() const;
jintArray LinkHandles(JNIEnv* env, jobject self, jint node, LinkList links, const char* native = __builtin_FUNCTION());
jobjectArray LinkIds(JNIEnv* env, jobject self, jint node, LinkList links, const char* native = __builtin_FUNCTION());

#endif
