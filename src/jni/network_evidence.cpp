// tarsk.Network: evidence (an observed outcome, or likelihoods as virtual
// evidence), the kinds of evidence a node carries, and controlled values
// (chance nodes set from outside, cut off from their causes).
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/node_refusals.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Evidence flags only: they are current even while the network owes
// relevance reasoning, so asking about evidence between findings costs nothing.
bool HasAnyFlag(JNIEnv* env, jobject self, jint node, int flags) {
  // The mask asks for any of the given kinds, not for all of them: with two flags passed, one set
  // bit is enough. The parentheses matter, because != binds tighter than & in C++.
  return (CheckNodeHandle(GetNetworkPeer(env, self), node)->GetValue()->EvidenceFlags() & flags) != 0;
}

// The outcome index of the node's observed or propagated evidence; virtual
// evidence alone does not count.
int EvidenceIndex(const VRK_node* node) {
  const VRK_nodeVal* value = node->GetValue();
  // Asked before the index is read, so a node without evidence is reported by name and not by a
  // bare code.
  if (!value->HasEvidence())
    throw std::runtime_error("Node '" + NodeIdText(node) + "' has no evidence set");
  // A negative result is an error code and not an outcome, so it becomes an exception and callers
  // can use what they get as an index of 0 or more.
  return RaiseIfNegative("GetEvidence", value->GetEvidence());
}

// The outcome index of a controlled value; -2 for a node that is not controlled.
int ControlledIndex(const VRK_node* node) {
  const VRK_nodeVal* value = node->GetValue();
  // This test must come before the read below. GetEvidence is also what EvidenceIndex calls, so
  // without the test an ordinary observed outcome would be handed out as a controlled value.
  if (!value->IsControlled())
    ThrowEngineError("GetControlledValue", -2,
                     "Node '" + NodeIdText(node) + "' is not controlled: setControlledValue controls it");
  // A controlled outcome is read through the same call as evidence; only the IsControlled test
  // gives the index its other meaning.
  return RaiseIfNegative("GetControlledValue", value->GetEvidence());
}

// Raises an evidence operation's refusal with the reason a code alone leaves
// out: the node takes no such evidence (-51) or has none (what it lacks).
void RaiseEvidenceStatus(const char* op, int status, const VRK_node* node, const char* what,
                         bool virtualEvidence = false) {
  // The reason is put together only on failure. Any status other than 0 throws, a positive one
  // too, so a caller whose engine call may succeed with a positive number has to test the sign
  // first, as getVirtualEvidence does.
  if (status != 0) ThrowEngineError(op, status, NoEvidenceReason(node, status, what, virtualEvidence));
}

}  // namespace

// All four setEvidence overloads end here. The others first turn the node id, the outcome id or
// both into numbers.
JNIEXPORT void JNICALL Java_tarsk_Network_setEvidence__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  Guard(env, [&] {
    // Checks the handle and the outcome together and gives back the node, so the line below works
    // on a known node and an index within its outcomes.
    VRK_node* n = CheckOutcomeIndex(GetNetworkPeer(env, self), node, outcome);
    RaiseIfFailed("SetEvidence", n->GetValue()->SetEvidence(static_cast<int>(outcome)));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setEvidence__Ljava_lang_String_2I(JNIEnv* env, jobject self, jstring node,
                                                                          jint outcome) {
  WithNodeId(env, self, node, Java_tarsk_Network_setEvidence__II, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setEvidence__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                          jstring outcome) {
  // The node goes along with the outcome id because such an id has a meaning only among the
  // outcomes of its own node.
  WithOutcomeId(env, self, node, outcome, Java_tarsk_Network_setEvidence__II);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setEvidence__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                            jobject self,
                                                                                            jstring node,
                                                                                            jstring outcome) {
  // The ids are resolved one after the other: the node id here, the outcome id in the overload
  // named here. If "Rain" has handle 4 and "yes" is its outcome 1, the call goes from ("Rain",
  // "yes") to (4, "yes") to (4, 1).
  WithNodeId(env, self, node, Java_tarsk_Network_setEvidence__ILjava_lang_String_2, outcome);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getEvidence__I(JNIEnv* env, jobject self, jint node) {
  // A node without evidence raises an exception and returns no marker value; isEvidence is the way
  // to ask without one.
  return Guard(env, [&]() -> jint { return EvidenceIndex(CheckNodeHandle(GetNetworkPeer(env, self), node)); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self, jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getEvidence__I);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getEvidenceId__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    // The index comes from the same helper as in getEvidence, so both natives fail in the same
    // cases. The helper throws before any outcome name is looked up.
    return OutcomeIdOf(env, n, EvidenceIndex(n));
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getEvidenceId__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getEvidenceId__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isEvidence__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean {
    // These two kinds are the ones that fix a single outcome, which is what getEvidence can
    // return. Virtual evidence is left out, so a node that carries only likelihoods answers false.
    return HasAnyFlag(env, self, node, VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated);
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                            jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isEvidence__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isRealEvidence__I(JNIEnv* env, jobject self, jint node) {
  // Narrower than isEvidence: an outcome that was only propagated to the node answers false here
  // and true there.
  return Guard(env, [&]() -> jboolean { return HasAnyFlag(env, self, node, VRK_nodeVal::kEvidence); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isRealEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isRealEvidence__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isPropagatedEvidence__I(JNIEnv* env, jobject self, jint node) {
  // Tells apart the evidence that clearEvidence does not remove. A caller can ask this to learn
  // why a node that has evidence has none to clear.
  return Guard(env, [&]() -> jboolean { return HasAnyFlag(env, self, node, VRK_nodeVal::kPropagated); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isPropagatedEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                      jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isPropagatedEvidence__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isVirtualEvidence__I(JNIEnv* env, jobject self, jint node) {
  // True for a node with likelihoods even though isEvidence answers false for it when it has
  // nothing else. The likelihoods are read with getVirtualEvidence, not with getEvidence.
  return Guard(env, [&]() -> jboolean { return HasAnyFlag(env, self, node, VRK_nodeVal::kVirtual); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isVirtualEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isVirtualEvidence__I);
}

// Removes the observed outcome, or when there is none the virtual evidence;
// -2 when the node has neither (propagated evidence is not the user's to clear).
JNIEXPORT void JNICALL Java_tarsk_Network_clearEvidence__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    // The clearing happens while the arguments are evaluated; the helper then only judges the
    // status. The last argument names what the node lacks, for use in the message.
    RaiseEvidenceStatus("ClearEvidence", n->GetValue()->ClearEvidence(), n, "evidence to clear");
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_clearEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                           jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_clearEvidence__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_clearAllEvidence(JNIEnv* env, jobject self) {
  // There is no node to check and no status to judge, so unlike clearEvidence this raises no error
  // of its own when there was nothing to clear.
  Guard(env, [&] { GetNetworkPeer(env, self)->ClearAllEvidence(); });
}

// One likelihood per outcome, each in [0, 1]; the engine checks both.
JNIEXPORT void JNICALL Java_tarsk_Network_setVirtualEvidence__I_3D(JNIEnv* env, jobject self, jint node,
                                                                 jdoubleArray likelihoods) {
  Guard(env, [&] {
    // Refused before the array reaches any JNI function, since those must not be given a null
    // array reference.
    if (!likelihoods) throw std::invalid_argument("Virtual evidence array cannot be null");
    // The node is checked before the array is copied, so a bad handle costs no copy.
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    std::vector<double> items = JavaDoubleArrayToVector(env, likelihoods);
    int status = n->GetValue()->SetVirtualEvidence(items);
    // Treated apart from other failures because the message can then say that this node takes no
    // such evidence. The general test below has only the code to report.
    if (status == -51) ThrowEngineError("SetVirtualEvidence", status, TakesNoEvidenceText(n, "setContEvidence", true));
    // Catches what remains, such as a wrong number of items or one out of range. For a node with
    // three outcomes, {0.2, 0.7, 1.0} meets both rules, {0.2, 0.7} is too short and {0.2, 0.7,
    // 1.3} goes above 1.
    RaiseIfFailed("SetVirtualEvidence", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setVirtualEvidence__Ljava_lang_String_2_3D(JNIEnv* env, jobject self,
                                                                                   jstring node,
                                                                                   jdoubleArray likelihoods) {
  WithNodeId(env, self, node, Java_tarsk_Network_setVirtualEvidence__I_3D, likelihoods);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getVirtualEvidence__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    std::vector<double> items;
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    int status = n->GetValue()->GetVirtualEvidence(items);
    // Only a negative status is a failure here. The sign is tested before the helper is called
    // because the helper would throw on a positive one as well.
    if (status < 0) RaiseEvidenceStatus("GetVirtualEvidence", status, n, "virtual evidence", true);
    return NewJavaDoubleArray(env, items);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getVirtualEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                        jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getVirtualEvidence__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isControlled__I(JNIEnv* env, jobject self, jint node) {
  // The value is fetched through the belief vector check and not through the plain handle check
  // used for evidence. A node with another kind of value therefore raises an error here and does
  // not answer false.
  return Guard(env, [&]() -> jboolean { return GetBeliefVectorValue(GetNetworkPeer(env, self), node)->IsControlled(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isControlled__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isControlled__I);
}

// The outcome is checked before the value type, so that a bad index on a
// decision node is reported as such.
JNIEXPORT void JNICALL Java_tarsk_Network_setControlledValue__II(JNIEnv* env, jobject self, jint node,
                                                               jint outcome) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Called for its checks alone; the node it returns is not needed.
    CheckOutcomeIndex(net, node, outcome);
    RaiseIfFailed("ControlValue", GetBeliefVectorValue(net, node)->ControlValue(outcome));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setControlledValue__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                 jstring node, jint outcome) {
  WithNodeId(env, self, node, Java_tarsk_Network_setControlledValue__II, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setControlledValue__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                 jint node, jstring outcome) {
  // Resolves the outcome id within its node and goes on to the index version, the same route that
  // setEvidence takes.
  WithOutcomeId(env, self, node, outcome, Java_tarsk_Network_setControlledValue__II);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setControlledValue__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring outcome) {
  // Only the node id is resolved at this step; the outcome id travels on as text until the handle
  // is known.
  WithNodeId(env, self, node, Java_tarsk_Network_setControlledValue__ILjava_lang_String_2, outcome);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getControlledValue__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jint {
    VRK_network* net = GetNetworkPeer(env, self);
    // The result is dropped: the call is here to refuse a bad handle or a node without a belief
    // vector. It has to stay ahead of GetNode, whose result is used below without a null test.
    GetBeliefVectorValue(net, node);
    return ControlledIndex(net->GetNode(node));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getControlledValue__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getControlledValue__I);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getControlledValueId__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    GetBeliefVectorValue(net, node);
    // Kept in a local so that the controlled test has passed before the outcome's name is looked
    // up. The node has been through the same belief vector check as in getControlledValue.
    int index = ControlledIndex(net->GetNode(node));
    return OutcomeIdOf(env, net->GetNode(node), index);
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getControlledValueId__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                     jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getControlledValueId__I);
}

// Nothing happens when the node is not controlled.
JNIEXPORT void JNICALL Java_tarsk_Network_clearControlledValue__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    // A wrong kind of node still raises an error. Since a node that is not controlled does not, a
    // caller need not ask isControlled first, whereas clearEvidence fails with -2 when it finds
    // nothing to clear.
    RaiseIfFailed("ClearControlledValue",
                  GetBeliefVectorValue(GetNetworkPeer(env, self), node)->ClearControlledValue());
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_clearControlledValue__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_clearControlledValue__I);
}
