// tarsk.ValueOfInfo: value-of-information requests over a network. The
// request refers to the network of its field "net" without owning it.
#include <stdexcept>
#include <string>

#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "foundation/int_array.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/node_refusals.h"
#include "jni/glue/peer.h"
#include "jni/natives/value_of_info.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The request with the nodes deleted from its network since it took them
// dropped: a handle freed by a deletion may name a new node, which no getter
// and no setter may take for the old one.
// The owner network is read first: it must still be open (and its lock is
// held for the call) before the request looks at its nodes. The request's
// GetNetwork() is then that network, so the natives use it rather than look
// the owner up again.
VRK_valueOfInfo* Request(JNIEnv* env, jobject self) {
  VRK_network* net = GetOwnerNetwork(env, self);
  VRK_valueOfInfo* request = GetNativePeer<VRK_valueOfInfo>(env, self);
  if (request->GetNetwork() != net) throw std::invalid_argument("tarsk.ValueOfInfo is not attached to its network");
  request->DropDeletedNodes();
  return request;
}

// The request operations that take a node, with the message Java sees when
// the request refuses it (the node's identifier follows the prefix, then
// the suffix, then why).
typedef int (VRK_valueOfInfo::*NodeSetter)(int);

// "'A', 'B' and 'C'": the identifiers of a list of nodes.
std::string IdList(const VRK_network* net, const VRK_intArray& handles) {
  std::string text;
  for (int i = 0; i < handles.GetSize(); i++) {
    const VRK_node* n = net->GetNode(handles[i]);
    text += (i == 0 ? "" : i + 1 == handles.GetSize() ? " and " : ", ") + std::string("'") +
            (n != nullptr ? NodeIdText(n) : "") + "'";
  }
  return text;
}

// Why the request refused the node for the setter: it holds the node
// already or not at all, or the node is no decision (of the decision
// order), or it stands on the wrong side of the point of view or decision.
std::string RefusedNodeReason(const VRK_valueOfInfo* request, int node, NodeSetter setter) {
  const VRK_network* net = request->GetNetwork();
  const VRK_node* n = net->GetNode(node);
  if (setter == &VRK_valueOfInfo::AddNode) return "it is in the request already";
  if (setter == &VRK_valueOfInfo::RemoveNode) return "it is not in the request";
  bool decision = setter == &VRK_valueOfInfo::SetDecision;
  const VRK_intArray& candidates = decision ? request->GetDecisions() : request->GetActions();
  // The request reads the decisions of its network when it is made.
  if (candidates.FindPosition(node) < 0 && VRK_nodeDef::IsDecisionType(n->GetType()))
    return "it became a decision node after the request was made, which reads the decisions then: make the request "
           "anew";
  if (candidates.GetSize() == 0) return "the network has no decision nodes";
  if (candidates.FindPosition(node) < 0)
    return NodeKindText(n) + (decision ? "; the decision is one of the decision nodes " + IdList(net, candidates)
                                       : "; the point of view is one of the nodes of the decision order " +
                                             IdList(net, candidates));
  const VRK_node* other = net->GetNode(decision ? request->GetPointOfView() : request->GetDecision());
  std::string otherId = other != nullptr ? "'" + NodeIdText(other) + "'" : "";
  return decision ? "it comes before the point of view " + otherId + " in the decision order"
                  : "it comes after the decision " + otherId + " in the decision order";
}

void SetNode(JNIEnv* env, jobject self, jint node, NodeSetter setter, const char* prefix, const char* suffix) {
  VRK_valueOfInfo* request = Request(env, self);
  VRK_node* n = CheckNodeHandle(request->GetNetwork(), node);
  if ((request->*setter)(node) != 0)
    throw std::runtime_error(prefix + NodeIdText(n) + suffix + ": " + RefusedNodeReason(request, node, setter));
}

// The request's node lists, as handles and as identifiers of the owner
// network's nodes.
// (The list of observed nodes is read by a getter that is not const: it
// closes the holes that removed nodes left.)
template <typename NodeList>
jintArray Handles(JNIEnv* env, jobject self, NodeList list, const char* native = __builtin_FUNCTION()) {
  return Guard(env, [&] { return NewJavaIntArray(env, (Request(env, self)->*list)()); }, native);
}

template <typename NodeList>
jobjectArray Ids(JNIEnv* env, jobject self, NodeList list, const char* native = __builtin_FUNCTION()) {
  return Guard(
      env,
      [&] {
        VRK_valueOfInfo* request = Request(env, self);
        return NodeHandlesToJavaIds(env, request->GetNetwork(), (request->*list)());
      },
      native);
}

// The identifier of the node a request's getter names; null when it names
// none (never set, or deleted since).
typedef int (VRK_valueOfInfo::*NodeGetter)() const;

jstring NodeIdOrNull(JNIEnv* env, jobject self, NodeGetter getter, const char* native = __builtin_FUNCTION()) {
  return Guard(
      env,
      [&]() -> jstring {
        const VRK_valueOfInfo* request = Request(env, self);
        const VRK_node* node = request->GetNetwork()->GetNode((request->*getter)());
        return node != nullptr ? Utf8ToJavaString(env, node->GetId()) : nullptr;
      },
      native);
}

}  // namespace

JNIEXPORT jlong JNICALL Java_tarsk_ValueOfInfo_createNative(JNIEnv* env, jobject self, jobject net) {
  return Guard(env, [&] {
    HoldMonitors(env, {{net, LockRank::kNetwork}});
    return reinterpret_cast<jlong>(new VRK_valueOfInfo(GetNetworkPeer(env, net)));
  });
}

// 0 is ignored; the network is untouched.
JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_valueOfInfo*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_update(JNIEnv* env, jobject self) {
  Guard(env, [&] {
    VRK_valueOfInfo* request = Request(env, self);
    RaiseIfFailed("Update", request->GetNetwork()->ValueOfInfoUpdate(*request));
  });
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_addNode__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] { SetNode(env, self, node, &VRK_valueOfInfo::AddNode, "Cannot add node ", " to ValueOfInfo object"); });
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_addNode__Ljava_lang_String_2(JNIEnv* env, jobject self, jstring node) {
  WithOwnerNodeId(env, self, node, Java_tarsk_ValueOfInfo_addNode__I);
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_removeNode__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    SetNode(env, self, node, &VRK_valueOfInfo::RemoveNode, "Cannot remove node ", " from ValueOfInfo object");
  });
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_removeNode__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                            jstring node) {
  WithOwnerNodeId(env, self, node, Java_tarsk_ValueOfInfo_removeNode__I);
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_setDecision__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    SetNode(env, self, node, &VRK_valueOfInfo::SetDecision, "Cannot set decision on ValueOfInfo object to node ", "");
  });
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_setDecision__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring node) {
  WithOwnerNodeId(env, self, node, Java_tarsk_ValueOfInfo_setDecision__I);
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_setPointOfView__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    SetNode(env, self, node, &VRK_valueOfInfo::SetPointOfView,
            "Cannot set point of view on ValueOfInfo object to node ", "");
  });
}

JNIEXPORT void JNICALL Java_tarsk_ValueOfInfo_setPointOfView__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  WithOwnerNodeId(env, self, node, Java_tarsk_ValueOfInfo_setPointOfView__I);
}

JNIEXPORT jintArray JNICALL Java_tarsk_ValueOfInfo_getAllNodes(JNIEnv* env, jobject self) {
  return Handles(env, self, &VRK_valueOfInfo::GetNodes);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_ValueOfInfo_getAllNodeIds(JNIEnv* env, jobject self) {
  return Ids(env, self, &VRK_valueOfInfo::GetNodes);
}

JNIEXPORT jint JNICALL Java_tarsk_ValueOfInfo_getDecision(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Request(env, self)->GetDecision()); });
}

JNIEXPORT jstring JNICALL Java_tarsk_ValueOfInfo_getDecisionId(JNIEnv* env, jobject self) {
  return NodeIdOrNull(env, self, &VRK_valueOfInfo::GetDecision);
}

JNIEXPORT jintArray JNICALL Java_tarsk_ValueOfInfo_getAllDecisions(JNIEnv* env, jobject self) {
  return Handles(env, self, &VRK_valueOfInfo::GetDecisions);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_ValueOfInfo_getAllDecisionIds(JNIEnv* env, jobject self) {
  return Ids(env, self, &VRK_valueOfInfo::GetDecisions);
}

JNIEXPORT jintArray JNICALL Java_tarsk_ValueOfInfo_getAllActions(JNIEnv* env, jobject self) {
  return Handles(env, self, &VRK_valueOfInfo::GetActions);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_ValueOfInfo_getAllActionIds(JNIEnv* env, jobject self) {
  return Ids(env, self, &VRK_valueOfInfo::GetActions);
}

JNIEXPORT jint JNICALL Java_tarsk_ValueOfInfo_getPointOfView(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Request(env, self)->GetPointOfView()); });
}

JNIEXPORT jstring JNICALL Java_tarsk_ValueOfInfo_getPointOfViewId(JNIEnv* env, jobject self) {
  return NodeIdOrNull(env, self, &VRK_valueOfInfo::GetPointOfView);
}

JNIEXPORT jintArray JNICALL Java_tarsk_ValueOfInfo_getIndexingNodes(JNIEnv* env, jobject self) {
  return Handles(env, self, &VRK_valueOfInfo::GetIndexingNodes);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_ValueOfInfo_getIndexingNodeIds(JNIEnv* env, jobject self) {
  return Ids(env, self, &VRK_valueOfInfo::GetIndexingNodes);
}

// The result cells, the last indexing node varying fastest.
JNIEXPORT jdoubleArray JNICALL Java_tarsk_ValueOfInfo_getValues(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return NewJavaDoubleArray(env, Request(env, self)->GetValues().GetItems()); });
}
