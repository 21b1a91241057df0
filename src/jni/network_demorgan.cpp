// tarsk.Network: the parameters of DeMorgan nodes: the prior belief and, per
// parent, its type (0 inhibitor, 1 requirement, 2 cause, 3 barrier) and its
// weight in [0, 1], in the node's own definition and in its temporal
// definitions (parents counted among the temporal parents of one order).
// Positions are handed to the engine unchecked: it answers a bad one.
#include <climits>
#include <string>

#include "definitions/demorgan.h"
#include "definitions/node_def.h"
#include "foundation/int_array.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/node_refusals.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Each method here reaches its node through this check, by way of its (int, ...) form. The callers
// use the pointer at once without testing it, so a node of another type must be stopped here and
// not handed back as null.
VRK_demorgan* DeMorganOf(JNIEnv* env, jobject self, jint node) {
  return CheckDefinition<VRK_demorgan>(GetNetworkPeer(env, self), node, VRK_nodeDef::kDemorgan, "DeMorgan");
}

// The order argument of the reasons below that stands for the node's own parents.
constexpr int kOwnParents = INT_MIN;

// Used only to build error texts. It returns a copy, so the message does not depend on how long
// the engine keeps its own string.
std::string IdOf(const VRK_demorgan* def) {
  const char* id = def->GetNodeId();
  // Constructing a std::string from a null pointer is undefined, so a node without an identifier
  // appears in the texts as ''.
  return id != nullptr ? id : "";
}

// Why a position names no parent of the node (order kOwnParents) or
// no temporal parent of the node of that order.
std::string NoParentReason(JNIEnv* env, jobject self, jint node, int order, int position) {
  // The network is needed besides the definition, because the node's type and its temporal parents
  // are asked of the network by handle.
  VRK_network* net = GetNetworkPeer(env, self);
  // The cast is unchecked. It relies on the caller having run DeMorganOf on the same node first,
  // which the setters and getters do while working out the status or answer they pass on. A new
  // caller must keep that order.
  const VRK_demorgan* def = static_cast<const VRK_demorgan*>(net->GetNode(node)->GetDefinition());
  // This is the count for the node's own parents. For a temporal order it is replaced below.
  int count = def->GetParents().GetSize();
  std::string parents = "parents";
  // The marker is INT_MIN and not 0 or -1, so that a mistaken order such as 0 still counts as
  // temporal and gets the explanation about orders rather than one about the node's own parents.
  if (order != kOwnParents) {
    parents = "temporal parents of order " + std::to_string(order);
    // Answered before the network is asked for anything. Order 0 on node 'X' gives "Node 'X' has
    // no temporal parents of order 0: a temporal order is 1 or more".
    if (order < 1) return "Node '" + IdOf(def) + "' has no " + parents + ": a temporal order is 1 or more";
    VRK_intArray temporal;
    // Only a plate node is asked for temporal parents. A node of another temporal type, or a call
    // that returns nonzero, counts as 0 parents and so ends in the "has no" text below instead of
    // raising a second error while the first is being explained.
    count = net->GetTemporalType(node) == VRK_node::kPlate && net->GetTemporalParents(node, order, temporal) == 0
                ? temporal.GetSize()
                : 0;
  }
  // This must come before the range text: with a count of 0 that text would offer the positions
  // 0..-1.
  if (count == 0) return "Node '" + IdOf(def) + "' has no " + parents;
  // With 3 parents and position 5 on node 'X' the text reads "Position 5 names none of the parents
  // of node 'X': its 3 have the positions 0..2". For order 1 the word "parents" becomes "temporal
  // parents of order 1".
  return "Position " + std::to_string(position) + " names none of the " + parents + " of node '" + IdOf(def) +
         "': its " + std::to_string(count) + " have the positions 0.." + std::to_string(count - 1);
}

// Raises a DeMorgan setter's refusal: a weight (or prior belief) outside
// [0, 1], or a position that names no parent. A parent type the node does not
// know is logged by the engine.
void RaiseDeMorganStatus(JNIEnv* env, jobject self, const char* op, int status, jint node, int order, int position,
                         const double* weight) {
  // Success leaves before any text is built, so the lookups for the reasons cost nothing in the
  // normal case.
  if (status == 0) return;
  // The pointer does two jobs: it carries the refused number, and being non-null it marks the
  // caller as a weight setter. Only then is -4 explained as a weight out of range, for example
  // when 1.5 was passed.
  if (status == -4 && weight != nullptr)
    ThrowEngineError(op, status,
                     "The weight of a parent of DeMorgan node '" + IdOf(DeMorganOf(env, self, node)) + "' is " +
                         NumberText(*weight) + ": it must lie between 0 and 1");
  // A -4 from a type setter, which passes no weight, is raised with the operation and the status
  // alone. Without this line it would go on to the next one and be blamed on the position.
  if (status == -4) RaiseIfFailed(op, status);
  // What remains is any nonzero status other than -4, and it is explained as a bad position or
  // order. If the engine gains another status for these setters, it needs its own branch above
  // this line.
  ThrowEngineError(op, status, NoParentReason(env, self, node, order, position));
}

// A getter answers a negative number for a position it does not know.
template <class Answer>
Answer CheckedAnswer(JNIEnv* env, jobject self, const char* op, Answer answer, jint node, int order, int position) {
  // One test serves both kinds of answer, since types run from 0 to 3 and weights from 0 to 1: 0
  // is a real answer and only a number below it is a refusal. The status raised is always -1,
  // whatever negative number came back. The reason is built only in this case, so good reads do
  // not pay for it.
  if (answer < 0) ThrowEngineError(op, -1, NoParentReason(env, self, node, order, position));
  return answer;
}

}  // namespace

// A belief outside [0, 1] is refused by the engine, which keeps the old one;
// the refusal is raised rather than passed over in silence.
JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganPriorBelief__ID(JNIEnv* env, jobject self, jint node,
                                                                   jdouble belief) {
  // The checks and refusals raise by throwing, and a C++ exception must not unwind into the Java
  // virtual machine. That is why even the node lookup stands inside the lambda given to Guard.
  Guard(env, [&] {
    // Kept in a variable because both the call and the error text need it.
    VRK_demorgan* def = DeMorganOf(env, self, node);
    // This does not go through RaiseDeMorganStatus, whose fallback would speak of a parent
    // position, and a prior belief has none. The text takes the number from the argument and not
    // from the node, so it shows the refused belief and not the one the node still holds.
    RaiseIfFailed("SetPriorBelief", def->SetPriorBelief(belief),
                  "The prior belief of DeMorgan node '" + IdOf(def) + "' is " + NumberText(belief) +
                      ": it must lie between 0 and 1");
  });
}

// The part of the name after the double underscore is the JNI encoding of the Java parameters:
// Ljava_lang_String_2 is a String and D a double. It must match the Java declaration exactly, or
// the method fails to link when it is first called.
JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganPriorBelief__Ljava_lang_String_2D(JNIEnv* env, jobject self,
                                                                                     jstring node, jdouble belief) {
  // The int form is passed as the function to call once the identifier is resolved, so the
  // DeMorgan check and the range error are written only there.
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganPriorBelief__ID, belief);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganPriorBelief__I(JNIEnv* env, jobject self, jint node) {
  // There is no position that could be wrong, so the answer needs no CheckedAnswer. The check of
  // the node is the only one made here.
  return Guard(env, [&] { return DeMorganOf(env, self, node)->GetPriorBelief(); });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganPriorBelief__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganPriorBelief__I);
}

// ---- Parent types ------------------------------------------------------------------

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__III(JNIEnv* env, jobject self, jint node,
                                                                   jint position, jint type) {
  Guard(env, [&] {
    // The setter runs while the arguments are being evaluated, so the node is checked and the type
    // stored or refused before RaiseDeMorganStatus starts. The null weight tells it that a -4 is
    // not about a weight.
    RaiseDeMorganStatus(env, self, "SetParentType", DeMorganOf(env, self, node)->SetParentType(position, type), node,
                        kOwnParents, position, nullptr);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__ILjava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                     jint node, jstring parent,
                                                                                     jint type) {
  // The parent's identifier stands where the int form takes a position. WithParentId fills that
  // place, and the type follows it as the last argument.
  WithParentId(env, self, node, parent, Java_tarsk_Network_setDeMorganParentType__III, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__Ljava_lang_String_2II(JNIEnv* env, jobject self,
                                                                                     jstring node, jint position,
                                                                                     jint type) {
  // Position and type are both jint, so swapping them would still compile. They must stay in the
  // order of the III form.
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentType__III, position, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__Ljava_lang_String_2Ljava_lang_String_2I(
    JNIEnv* env, jobject self, jstring node, jstring parent, jint type) {
  // Two steps: the node's identifier is resolved here, and the (int, String) form then resolves
  // the parent's. The node has to come first because a parent's position has meaning only within
  // one node.
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentType__ILjava_lang_String_2I, parent, type);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__II(JNIEnv* env, jobject self, jint node,
                                                                  jint position) {
  // The return type is spelled out because jint is not the same integer type on every platform,
  // and CheckedAnswer returns whatever type the engine's getter has. The weight getters do without
  // it, since jdouble is double.
  return Guard(env, [&]() -> jint {
    return CheckedAnswer(env, self, "GetParentType", DeMorganOf(env, self, node)->GetParentType(position), node,
                         kOwnParents, position);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jint node, jstring parent) {
  return WithParentId(env, self, node, parent, Java_tarsk_Network_getDeMorganParentType__II);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                    jstring node, jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentType__II, position);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring parent) {
  // Goes through the (int, String) form, so a bad answer is raised by the same CheckedAnswer call
  // as for a plain position.
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentType__ILjava_lang_String_2, parent);
}

// ---- Parent weights ----------------------------------------------------------------

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__IID(JNIEnv* env, jobject self, jint node,
                                                                     jint position, jdouble weight) {
  Guard(env, [&] {
    // A local double whose address can be passed on. The pointer is used only during the call
    // below, so it never outlives this variable.
    double w = weight;
    // The address of w is what separates this call from the one for types: with it a -4 is
    // reported with the refused number, while other refusals are explained by the position.
    RaiseDeMorganStatus(env, self, "SetParentWeight", DeMorganOf(env, self, node)->SetParentWeight(position, weight),
                        node, kOwnParents, position, &w);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__ILjava_lang_String_2D(JNIEnv* env, jobject self,
                                                                                       jint node, jstring parent,
                                                                                       jdouble weight) {
  WithParentId(env, self, node, parent, Java_tarsk_Network_setDeMorganParentWeight__IID, weight);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__Ljava_lang_String_2ID(JNIEnv* env, jobject self,
                                                                                       jstring node, jint position,
                                                                                       jdouble weight) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentWeight__IID, position, weight);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__Ljava_lang_String_2Ljava_lang_String_2D(
    JNIEnv* env, jobject self, jstring node, jstring parent, jdouble weight) {
  // The parent is still an identifier at this point, so the target has to be the (int, String)
  // form and not the one that takes a position.
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentWeight__ILjava_lang_String_2D, parent, weight);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__II(JNIEnv* env, jobject self, jint node,
                                                                       jint position) {
  return Guard(env, [&] {
    // A weight of 0 is returned like any other. Only a negative answer is turned into an error, so
    // Java code never receives a negative number as a weight.
    return CheckedAnswer(env, self, "GetParentWeight", DeMorganOf(env, self, node)->GetParentWeight(position), node,
                         kOwnParents, position);
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                         jint node, jstring parent) {
  return WithParentId(env, self, node, parent, Java_tarsk_Network_getDeMorganParentWeight__II);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                         jstring node,
                                                                                         jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentWeight__II, position);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring parent) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentWeight__ILjava_lang_String_2, parent);
}

// ---- Temporal parent types ---------------------------------------------------------

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__III(JNIEnv* env, jobject self, jint node,
                                                                           jint order, jint position) {
  return Guard(env, [&]() -> jint {
    // Order and position go to the engine as they came, order first. The same two are handed to
    // CheckedAnswer, so a negative answer is explained against the temporal parents of that order
    // and not against the node's own.
    return CheckedAnswer(env, self, "GetTemporalParentType",
                         DeMorganOf(env, self, node)->GetTemporalParentType(order, position), node, order, position);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__IILjava_lang_String_2(JNIEnv* env,
                                                                                             jobject self, jint node,
                                                                                             jint order,
                                                                                             jstring parent) {
  // The order is needed to resolve the parent as well as to read the type, because positions are
  // counted within one order. WithTemporalParentId therefore takes it ahead of the identifier.
  return WithTemporalParentId(env, self, node, order, parent, Java_tarsk_Network_getDeMorganTemporalParentType__III);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__Ljava_lang_String_2II(JNIEnv* env,
                                                                                             jobject self,
                                                                                             jstring node, jint order,
                                                                                             jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentType__III, order, position);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__Ljava_lang_String_2ILjava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jint order, jstring parent) {
  // The order is passed along untouched with the parent's identifier, and the next form uses both
  // together to find the position.
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentType__IILjava_lang_String_2, order,
                    parent);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__IIII(JNIEnv* env, jobject self, jint node,
                                                                            jint order, jint position, jint type) {
  Guard(env, [&] {
    // The node is checked in a statement of its own, before the setter is called. The effect is
    // the same as in the one-line form used for the node's own parents.
    VRK_demorgan* def = DeMorganOf(env, self, node);
    // Passing the real order instead of kOwnParents selects the temporal wording. An order below 1
    // that the engine refuses with a status other than -4 is answered with the rule that orders
    // start at 1.
    RaiseDeMorganStatus(env, self, "SetTemporalParentType", def->SetTemporalParentType(order, position, type), node,
                        order, position, nullptr);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__IILjava_lang_String_2I(JNIEnv* env,
                                                                                              jobject self, jint node,
                                                                                              jint order,
                                                                                              jstring parent,
                                                                                              jint type) {
  WithTemporalParentId(env, self, node, order, parent, Java_tarsk_Network_setDeMorganTemporalParentType__IIII, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__Ljava_lang_String_2III(JNIEnv* env,
                                                                                              jobject self,
                                                                                              jstring node,
                                                                                              jint order,
                                                                                              jint position,
                                                                                              jint type) {
  // Order, position and type are three jints in a row, so the compiler cannot notice a wrong
  // sequence. It must follow the IIII form.
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentType__IIII, order, position, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__Ljava_lang_String_2ILjava_lang_String_2I(
    JNIEnv* env, jobject self, jstring node, jint order, jstring parent, jint type) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentType__IILjava_lang_String_2I, order, parent,
             type);
}

// ---- Temporal parent weights -------------------------------------------------------

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganTemporalParentWeight__III(JNIEnv* env, jobject self,
                                                                                jint node, jint order,
                                                                                jint position) {
  return Guard(env, [&] {
    // A negative answer can come from the order as well as from the position. NoParentReason tells
    // them apart: an order below 1, an order with no parents, or a position past the last one.
    return CheckedAnswer(env, self, "GetTemporalParentWeight",
                         DeMorganOf(env, self, node)->GetTemporalParentWeight(order, position), node, order, position);
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganTemporalParentWeight__IILjava_lang_String_2(JNIEnv* env,
                                                                                                  jobject self,
                                                                                                  jint node,
                                                                                                  jint order,
                                                                                                  jstring parent) {
  return WithTemporalParentId(env, self, node, order, parent,
                              Java_tarsk_Network_getDeMorganTemporalParentWeight__III);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganTemporalParentWeight__Ljava_lang_String_2II(JNIEnv* env,
                                                                                                  jobject self,
                                                                                                  jstring node,
                                                                                                  jint order,
                                                                                                  jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentWeight__III, order, position);
}

JNIEXPORT jdouble JNICALL
Java_tarsk_Network_getDeMorganTemporalParentWeight__Ljava_lang_String_2ILjava_lang_String_2(JNIEnv* env,
                                                                                            jobject self,
                                                                                            jstring node, jint order,
                                                                                            jstring parent) {
  // The function named here takes a jint node and a jstring parent. The III form would not fit, as
  // it expects a position in place of the identifier.
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentWeight__IILjava_lang_String_2, order,
                    parent);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentWeight__IIID(JNIEnv* env, jobject self,
                                                                              jint node, jint order, jint position,
                                                                              jdouble weight) {
  Guard(env, [&] {
    double w = weight;
    // As with the types, the status is worked out before the call, so the node has already passed
    // its check when a reason is looked up. The weight's address lets a -4 name the number, and
    // order and position serve the other refusals.
    RaiseDeMorganStatus(env, self, "SetTemporalParentWeight",
                        DeMorganOf(env, self, node)->SetTemporalParentWeight(order, position, weight), node, order,
                        position, &w);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentWeight__IILjava_lang_String_2D(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jint node,
                                                                                                jint order,
                                                                                                jstring parent,
                                                                                                jdouble weight) {
  // The weight comes last, after the position that takes the place of the identifier, as in the
  // IIID form.
  WithTemporalParentId(env, self, node, order, parent, Java_tarsk_Network_setDeMorganTemporalParentWeight__IIID,
                       weight);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentWeight__Ljava_lang_String_2IID(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jstring node,
                                                                                                jint order,
                                                                                                jint position,
                                                                                                jdouble weight) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentWeight__IIID, order, position, weight);
}

JNIEXPORT void JNICALL
Java_tarsk_Network_setDeMorganTemporalParentWeight__Ljava_lang_String_2ILjava_lang_String_2D(JNIEnv* env,
                                                                                            jobject self,
                                                                                            jstring node, jint order,
                                                                                            jstring parent,
                                                                                            jdouble weight) {
  // The longest path in this group: node identifier here, parent identifier in the next form, then
  // the IIID form, which alone calls the engine's setter and raises its refusals. A change to the
  // weight rule belongs there and reaches all four forms.
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentWeight__IILjava_lang_String_2D, order,
             parent, weight);
}
