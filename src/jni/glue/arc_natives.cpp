#include "jni/glue/arc_natives.h"

#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "network/network.h"
#include "network/node.h"

void CheckArcEnds(const VRK_network* net, int parent, int child) {
  CheckNodeHandle(net, parent);
  CheckNodeHandle(net, child);
}

void AddArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    CheckArcEnds(net, parent, child);
    RaiseIfFailed("AddArc", net->AddArc(parent, child, layer));
  });
}

void RemoveArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    CheckArcEnds(net, parent, child);
    RaiseIfFailed("RemoveArc", net->RemoveArc(parent, child, layer));
  });
}

jintArray LinkHandles(JNIEnv* env, jobject self, jint node, LinkList links) {
  return Guard(env, [&] { return NewJavaIntArray(env, (CheckNodeHandle(GetNetworkPeer(env, self), node)->*links)()); });
}

jobjectArray LinkIds(JNIEnv* env, jobject self, jint node, LinkList links) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    return NodeHandlesToJavaIds(env, net, (CheckNodeHandle(net, node)->*links)());
  });
}
