// tarsk.Network: the structure of a dynamic network: slice count, temporal
// types, temporal arcs with their orders, temporal parents and children,
// parents in the unrolled network, and unrolling.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "dynamic/dbn_impl.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "jni/glue/arc_natives.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/glue/temporal_helpers.h"
#include "jni/natives/network.h"
#include "network/network.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// The network and its node checked.
VRK_network* NetworkWithNode(JNIEnv* env, jobject self, jint node) {
  // A refused handle leaves by exception, as the result of the check is not looked at here.
  // Callers therefore run this inside Guard: a C++ exception must not cross from a native into the
  // Java VM.
  VRK_network* net = GetNetworkPeer(env, self);
  CheckNodeHandle(net, node);
  return net;
}

// Why a query of the temporal structure was refused: the node is outside the
// plate, or the order is below 1; empty when neither is the case.
std::string TemporalQueryRefusal(const VRK_network* net, int node, int order, const char* what) {
  // Callers build this text as an argument of RaiseIfFailed, so it runs on success too. It must
  // only read the network, and it needs a handle that CheckNodeHandle has already accepted.
  int type = net->GetTemporalType(node);
  // The type is tested before the order, so a node outside the plate asked for order 0 is told
  // about its type, which no other order would cure.
  if (type != VRK_dbnImpl::kPlate)
    return "Node '" + NodeIdText(net->GetNode(node)) + "' is " + VRK_dbnImpl::TemporalTypeWithArticle(type) +
           " node: only plate nodes have " + what;
  // Order 0 means the slice itself, not an earlier one, so the smallest order accepted is 1.
  // Queries that take no order pass 1 to keep this branch from firing.
  if (order <= 0) return "Temporal order " + std::to_string(order) + " asked for: a temporal order is 1 or more";
  return std::string();
}

// A __builtin_FUNCTION() default argument is evaluated where the helper is called, so native holds
// the name of the JNI function that called, not that of this helper or of the lambda. Guard is
// given it explicitly for that reason.
jobjectArray UnrolledParents(JNIEnv* env, jobject self, jint node, jint order,
                             const char* native = __builtin_FUNCTION()) {
  return Guard(
      env,
      [&] {
    VRK_network* net = NetworkWithNode(env, self, node);
    Pairs parents;
    // The call comes first, in a statement of its own; parents is read only once its status has
    // passed RaiseIfFailed.
    int status = net->GetUnrolledParents(node, order, parents);
    RaiseIfFailed("GetUnrolledParents", status, TemporalQueryRefusal(net, node, order, "temporal parents"));
    return NewTemporalInfoArray(env, net, parents);
      },
      native);
}

}  // namespace

JNIEXPORT jint JNICALL Java_tarsk_Network_getSliceCount(JNIEnv* env, jobject self) {
  // The cast gives the lambda, and so the value handed back through Guard, the JNI type jint.
  return Guard(env, [&] { return static_cast<jint>(GetNetworkPeer(env, self)->GetNumberOfSlices()); });
}

// A count the engine refuses (0 or less) leaves the slice count as it was;
// the refusal is not reported.
JNIEXPORT void JNICALL Java_tarsk_Network_setSliceCount(JNIEnv* env, jobject self, jint count) {
  Guard(env, [&] { GetNetworkPeer(env, self)->SetNumberOfSlices(count); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeTemporalType__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] { return static_cast<jint>(NetworkWithNode(env, self, node)->GetTemporalType(node)); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeTemporalType__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeTemporalType__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTemporalType__II(JNIEnv* env, jobject self, jint node, jint type) {
  Guard(env,
        [&] { RaiseIfFailed("setNodeTemporalType", NetworkWithNode(env, self, node)->SetTemporalType(node, type)); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTemporalType__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                   jstring node, jint type) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeTemporalType__II, type);
}

// Why a temporal arc was refused is in the Logger; the exception carries what
// this call logged.
JNIEXPORT void JNICALL Java_tarsk_Network_addTemporalArc__III(JNIEnv* env, jobject self, jint parent, jint child,
                                                             jint order) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    CheckArcEnds(net, parent, child);
    // With the log emptied above, what it holds now was written during this call, so messages of
    // an earlier refusal cannot mix into the reason.
    RaiseIfFailed("AddTemporalArc", net->AddTemporalArc(parent, child, order));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_addTemporalArc__Ljava_lang_String_2Ljava_lang_String_2I(
    JNIEnv* env, jobject self, jstring parent, jstring child, jint order) {
  // Both identifiers become handles before the handle overload runs; the order goes through
  // unchanged.
  WithArcIds(env, self, parent, child, Java_tarsk_Network_addTemporalArc__III, order);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteTemporalArc__III(JNIEnv* env, jobject self, jint parent, jint child,
                                                                jint order) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    CheckArcEnds(net, parent, child);
    // The order is part of what names a temporal arc: the same two nodes may be joined at order 1
    // and at order 2, and only the arc of the given order is asked to go.
    RaiseIfFailed("RemoveTemporalArc", net->RemoveTemporalArc(parent, child, order));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteTemporalArc__Ljava_lang_String_2Ljava_lang_String_2I(
    JNIEnv* env, jobject self, jstring parent, jstring child, jint order) {
  WithArcIds(env, self, parent, child, Java_tarsk_Network_deleteTemporalArc__III, order);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_temporalArcExists__III(JNIEnv* env, jobject self, jint parent,
                                                                    jint child, jint order) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    CheckArcEnds(net, parent, child);
    // Compared with 0 before the cast, because jboolean has 8 bits: an int of 256 cast directly
    // would become 0 and read as false.
    return static_cast<jboolean>(net->TemporalArcExists(parent, child, order) != 0);
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_temporalArcExists__Ljava_lang_String_2Ljava_lang_String_2I(
    JNIEnv* env, jobject self, jstring parent, jstring child, jint order) {
  return WithArcIds(env, self, parent, child, Java_tarsk_Network_temporalArcExists__III, order);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getMaxTemporalOrder(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(GetNetworkPeer(env, self)->GetMaxTemporalOrder()); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getMaxNodeTemporalOrder__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env,
               [&] { return static_cast<jint>(NetworkWithNode(env, self, node)->GetMaxNodeTemporalOrder(node)); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getMaxNodeTemporalOrder__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                      jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getMaxNodeTemporalOrder__I);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getTemporalOrders__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_intArray orders;
    VRK_network* net = NetworkWithNode(env, self, node);
    // This query takes no order, so 1 is handed to TemporalQueryRefusal: its order test then
    // cannot fire, and only a node outside the plate gets a reason.
    RaiseIfFailed("GetTemporalOrders", net->GetTemporalOrders(node, orders),
                  TemporalQueryRefusal(net, node, 1, "temporal orders"));
    return NewJavaIntArray(env, orders);
  });
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getTemporalOrders__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                     jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getTemporalOrders__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getTemporalChildren__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_network* net = NetworkWithNode(env, self, node);
    Pairs children;
    // The engine fills pairs of child handle and order directly, as children may hang on arcs of
    // different orders. As in getTemporalOrders, the 1 stands for no particular order.
    RaiseIfFailed("GetTemporalChildren", net->GetTemporalChildren(node, children),
                  TemporalQueryRefusal(net, node, 1, "temporal children"));
    return NewTemporalInfoArray(env, net, children);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getTemporalChildren__Ljava_lang_String_2(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getTemporalChildren__I);
}

// The engine answers parent handles; each is paired with the asked order.
JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getTemporalParents__II(JNIEnv* env, jobject self, jint node,
                                                                        jint order) {
  return Guard(env, [&] {
    VRK_network* net = NetworkWithNode(env, self, node);
    VRK_intArray parents;
    RaiseIfFailed("GetTemporalParents", net->GetTemporalParents(node, order, parents),
                  TemporalQueryRefusal(net, node, order, "temporal parents"));
    Pairs pairs;
    // NewTemporalInfoArray wants handle and order together. For order 2 and parents 4 and 7 the
    // pairs are (4, 2) and (7, 2); without parents the list stays empty.
    for (int i = 0; i < parents.GetSize(); i++) pairs.emplace_back(parents[i], order);
    return NewTemporalInfoArray(env, net, pairs);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getTemporalParents__Ljava_lang_String_2I(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring node, jint order) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getTemporalParents__II, order);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getUnrolledParents__II(JNIEnv* env, jobject self, jint node,
                                                                        jint order) {
  // Called straight from the native, so that the helper's default argument picks up this
  // function's name.
  return UnrolledParents(env, self, node, order);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getUnrolledParents__Ljava_lang_String_2I(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring node, jint order) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getUnrolledParents__II, order);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getUnrolledParents__I(JNIEnv* env, jobject self, jint node) {
  // INT_MAX stands for no order given. It passes the order test of TemporalQueryRefusal, so a
  // refusal explained there is about the type of the node.
  return UnrolledParents(env, self, node, INT_MAX);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getUnrolledParents__Ljava_lang_String_2(JNIEnv* env,
                                                                                         jobject self,
                                                                                         jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getUnrolledParents__I);
}

// The unrolled network is a new Java network, whose own constructor made
// the empty peer that the unrolling fills. It lives as long as its Java
// object, which may outlive this network: it keeps a log of its own instead
// of the redirect to this network's log that the unrolling gave it.
JNIEXPORT jobject JNICALL Java_tarsk_Network_unroll(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Held by LocalRef so that the local reference is released on each way out, including the
    // exceptions below.
    LocalRef<jobject> unrolled(env, NewJavaNetwork(env));
    // The peer belongs to the new Java object, so target is borrowed: it is not deleted here, even
    // when the unrolling fails.
    VRK_network* target = GetNetworkPeer(env, unrolled.get());
    std::vector<int> map;
    int status = net->UnrollNetwork(*target, map);
    // Undone before the status is looked at, so that a failed unrolling too leaves no pointer to
    // this network's log in a network that may live longer.
    target->GetLogger()->SetRedirect(nullptr);
    // Status -2 alone does not say why. Only when the network also has no VRK_dbnImpl is the
    // missing plate named as the cause; -2 with one present goes on to the general report below.
    if (status == -2 && net->FindDbnImpl() == nullptr)
      ThrowEngineError("UnrollNetwork", status,
                       "The network has no temporal plate to unroll: give it a slice count and plate nodes first "
                       "(setSliceCount, setNodeTemporalType)");
    RaiseIfFailed("UnrollNetwork", status);
    LocalRef<jintArray> mapping(env, NewJavaIntArray(env, map));
    // The signature must match the Java constructor exactly: a tarsk.Network and an int array,
    // returning void. Both references stay held until the new object refers to them.
    return NewJavaObject(env, "tarsk/UnrollResults", "(Ltarsk/Network;[I)V", unrolled.get(), mapping.get());
  });
}
