/*
 * Adds, removes and lists arcs for the Java network object. Each native body runs inside Guard,
 * fetches the engine network from the Java object and checks its node handles before it touches
 * the graph. Engine refusals arrive as status codes and are turned into errors inside the same
 * Guard.
 */
#include "jni/glue/arc_natives.h"

#include <string>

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

void AddArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer, const char* native) {
  Guard(
      env,
      [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    // Handles are checked before the engine call, so a bad one is reported as an invalid handle
    // and not as a refused arc.
    CheckArcEnds(net, parent, child);
    RaiseIfFailed("AddArc", net->AddArc(parent, child, layer));
      },
      native);
}

namespace {

// Why there is no arc (layer 0) or cost arc (layer 1) to remove.
std::string NoArcReason(const VRK_network* net, int parent, int child, int layer) {
  // Both nodes are dereferenced here without a test, so the handles must already have passed
  // CheckArcEnds.
  std::string p = NodeIdText(net->GetNode(parent)), c = NodeIdText(net->GetNode(child));
  const char* kind = layer == 1 ? "cost arc" : "arc";
  if (parent == child) return std::string("Node '") + p + "' has no " + kind + " to itself";
  std::string text = std::string("There is no ") + kind + " from '" + p + "' to '" + c + "'";
  // Looks among the parents of the requested parent to detect swapped ends. If only B -> A exists
  // and A -> B is to be removed, B is found among A's parents and the text ends with "the arc goes
  // from 'B' to 'A'". The list must match the layer, or an arc of the other kind would be
  // reported.
  const VRK_intArray& reverse =
      layer == 1 ? net->GetNode(parent)->GetCostParents() : net->GetNode(parent)->Parents();
  if (reverse.FindPosition(child) >= 0) text += ": the " + std::string(kind) + " goes from '" + c + "' to '" + p + "'";
  return text;
}

}  // namespace

void RemoveArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer, const char* native) {
  Guard(
      env,
      [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    CheckArcEnds(net, parent, child);
    int status = net->RemoveArc(parent, child, layer);
    // Only -2 gets the detailed reason, which is built from the graph as it stands after the
    // refused call. Other statuses go to RaiseIfFailed.
    if (status == -2) ThrowEngineError("RemoveArc", status, NoArcReason(net, parent, child, layer));
    RaiseIfFailed("RemoveArc", status);
      },
      native);
}

// The links argument is a pointer to a member function, applied to the node that CheckNodeHandle
// returns, so one body serves every kind of link list.
jintArray LinkHandles(JNIEnv* env, jobject self, jint node, LinkList links, const char* native) {
  return Guard(
      env, [&] { return NewJavaIntArray(env, (CheckNodeHandle(GetNetworkPeer(env, self), node)->*links)()); }, native);
}

jobjectArray LinkIds(JNIEnv* env, jobject self, jint node, LinkList links, const char* native) {
  return Guard(
      env,
      [&] {
        // Kept in a local because the network is needed twice: to check the handle and to turn the
        // linked handles into identifiers.
        VRK_network* net = GetNetworkPeer(env, self);
        return NodeHandlesToJavaIds(env, net, (CheckNodeHandle(net, node)->*links)());
      },
      native);
}
