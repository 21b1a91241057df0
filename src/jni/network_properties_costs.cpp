// tarsk.Network: user properties of the network and its nodes, the nodes'
// documentation links, and observation costs (cost arcs and cost tables).
#include <cmath>
#include <stdexcept>
#include <string>

#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "jni/glue/arc_natives.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_properties.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Fetches the network behind the Java object, then lets CheckNodeHandle match the handle against
// it. The callers below dereference the result at once, so this check has to stay in front of
// them. Call it inside a Guard body, as the functions here do.
VRK_node* Node(JNIEnv* env, jobject self, jint node) { return CheckNodeHandle(GetNetworkPeer(env, self), node); }

}  // namespace

// ---- User properties and documentation ---------------------------------------------

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getUserProperties(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return NewUserPropertyArray(env, GetNetworkPeer(env, self)->GetUserProperties()); });
}

// Replaces every property of the network.
JNIEXPORT void JNICALL Java_tarsk_Network_setUserProperties(JNIEnv* env, jobject self, jobjectArray properties) {
  // Filled in place: the Java array is the source and the network's own property collection the
  // destination. That is why no store call follows the read.
  Guard(env, [&] { ReadUserPropertyArray(env, properties, GetNetworkPeer(env, self)->GetUserProperties()); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeUserProperties__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] { return NewUserPropertyArray(env, Node(env, self, node)->Header().GetUserProperties()); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeUserProperties__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                            jstring node) {
  // WithNodeId resolves the identifier and passes the handle to the function named last, so both
  // overloads share one implementation and its checks. The later identifier overloads for nodes
  // follow the same pattern.
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeUserProperties__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeUserProperties__I_3Ltarsk_UserProperty_2(JNIEnv* env, jobject self,
                                                                                         jint node,
                                                                                         jobjectArray properties) {
  Guard(env, [&] { ReadUserPropertyArray(env, properties, Node(env, self, node)->Header().GetUserProperties()); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeUserProperties__Ljava_lang_String_2_3Ltarsk_UserProperty_2(
    JNIEnv* env, jobject self, jstring node, jobjectArray properties) {
  // Arguments after the twin are handed on behind the handle, in the twin's parameter order; here
  // that is the property array.
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeUserProperties__I_3Ltarsk_UserProperty_2, properties);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeDocumentation__I(JNIEnv* env, jobject self, jint node) {
  // The address taken is that of the header's own documentation, the same object that the setter
  // below fills, so no separate copy has to be kept in step.
  return Guard(env, [&] { return NewDocItemInfoArray(env, &Node(env, self, node)->Header().GetDocumentation()); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeDocumentation__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                           jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeDocumentation__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDocumentation__I_3Ltarsk_DocItemInfo_2(JNIEnv* env, jobject self,
                                                                                       jint node, jobjectArray items) {
  Guard(env, [&] { ReadDocItemArray(env, items, Node(env, self, node)->Header().GetDocumentation()); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDocumentation__Ljava_lang_String_2_3Ltarsk_DocItemInfo_2(
    JNIEnv* env, jobject self, jstring node, jobjectArray items) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeDocumentation__I_3Ltarsk_DocItemInfo_2, items);
}

// ---- Observation costs --------------------------------------------------------------------

// The exception carries the messages the engine logged.
JNIEXPORT void JNICALL Java_tarsk_Network_addCostArc__II(JNIEnv* env, jobject self, jint parent, jint child) {
  // The closing 1 goes to RemoveArcNative in deleteCostArc__II as well. Change the two together,
  // or the delete would no longer address the arcs added here.
  AddArcNative(env, self, parent, child, 1);
}

JNIEXPORT void JNICALL Java_tarsk_Network_addCostArc__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                            jstring parent,
                                                                                            jstring child) {
  // WithArcIds takes the parent before the child, as the twin does. Both are strings, so swapped
  // arguments would still compile and the arc would be asked for in the other direction.
  WithArcIds(env, self, parent, child, Java_tarsk_Network_addCostArc__II);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteCostArc__II(JNIEnv* env, jobject self, jint parent, jint child) {
  RemoveArcNative(env, self, parent, child, 1);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteCostArc__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                               jobject self,
                                                                                               jstring parent,
                                                                                               jstring child) {
  WithArcIds(env, self, parent, child, Java_tarsk_Network_deleteCostArc__II);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getCostParents__I(JNIEnv* env, jobject self, jint node) {
  // The member pointer selects the links to read: getCostChildren__I passes
  // &VRK_node::GetCostChildren to the same helper and differs in nothing else.
  return LinkHandles(env, self, node, &VRK_node::GetCostParents);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getCostParents__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getCostParents__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getCostParentIds__I(JNIEnv* env, jobject self, jint node) {
  // Same link getter as getCostParents__I, but LinkIds answers with identifiers where LinkHandles
  // answers with handles.
  return LinkIds(env, self, node, &VRK_node::GetCostParents);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getCostParentIds__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getCostParentIds__I);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getCostChildren__I(JNIEnv* env, jobject self, jint node) {
  return LinkHandles(env, self, node, &VRK_node::GetCostChildren);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getCostChildren__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getCostChildren__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getCostChildIds__I(JNIEnv* env, jobject self, jint node) {
  return LinkIds(env, self, node, &VRK_node::GetCostChildren);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getCostChildIds__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                      jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getCostChildIds__I);
}

// [0.0] for a node without cost data.
JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeCost__I(JNIEnv* env, jobject self, jint node) {
  // The table goes out as its flat run of items, without its dimensions; setNodeCost__I_3D takes a
  // flat array as well.
  return Guard(env, [&] { return NewJavaDoubleArray(env, Node(env, self, node)->GetCost().GetItems()); });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeCost__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeCost__I);
}

// The array must hold exactly the table's item count; a null array is
// refused like any null Java array.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeCost__I_3D(JNIEnv* env, jobject self, jint node,
                                                           jdoubleArray costs) {
  Guard(env, [&] {
    VRK_node* n = Node(env, self, node);
    // The length is compared with the size the node's table has at this moment: a table of 6 items
    // takes an array of 6 and refuses 5 or 7. This runs before the copy, so a wrong length is
    // reported before the values are looked at.
    CheckNodeArraySize(env, "Invalid cost array size", n, n->GetCost().GetSize(), costs);
    VRK_doubleArray items;
    CopyJavaDoubles(env, costs, items);
    // The values are tested before SetCost is called, so a bad one leaves the node's costs as they
    // were. The first offender ends the loop: with {1, NaN, infinity} the error names index 1 and
    // index 2 is not reached. NaN has to be asked for before the sign, since NaN > 0 is false and
    // it would be reported as minus infinity. Zero and negative costs pass.
    for (int i = 0; i < items.GetSize(); i++)
      if (!std::isfinite(items[i]))
        ThrowEngineError("SetCost", -4,
                         "The cost at index " + std::to_string(i) + " for node '" + NodeIdText(n) + "' is " +
                             (std::isnan(items[i]) ? "NaN" : items[i] > 0 ? "infinite" : "minus infinity") +
                             ": a cost must be a finite number (a test ranks as free with a cost of 0 or less)");
    RaiseIfFailed("SetCost", n->SetCost(items));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeCost__Ljava_lang_String_2_3D(JNIEnv* env, jobject self, jstring node,
                                                                             jdoubleArray costs) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeCost__I_3D, costs);
}
