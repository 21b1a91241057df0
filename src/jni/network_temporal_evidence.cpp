// tarsk.Network: evidence of plate nodes per time slice (slice 0 is the
// node's ordinary evidence) and the temporal definitions of plate nodes per
// temporal order.
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/ci_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/node_refusals.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The value of a checked node in a checked slice.
VRK_nodeVal* SliceValue(JNIEnv* env, jobject self, jint node, jint slice) {
  // The node is checked before the slice, so with both wrong the exception is about the node. The
  // value returned belongs to the node; callers use it and do not free it.
  VRK_network* net = GetNetworkPeer(env, self);
  VRK_node* n = CheckNodeHandle(net, node);
  CheckSlice(net, slice);
  return n->GetValue();
}

// The table of a plate node for an order: its own definition's for 0, its
// temporal definition's otherwise. The action ("get", "set") starts the
// message of a node without such a table.
const VRK_matrix* TemporalTable(VRK_network* net, int node, int order, const char* action) {
  // The matrix returned belongs to the definition. The getter copies its items into a Java array
  // and the setter works on a copy, so nothing is written through this pointer.
  VRK_node* n = CheckNodeHandle(net, node);
  // Tested before a table is looked for, order 0 included, so a node outside the plate is refused
  // even though it has a definition of its own.
  if (net->GetTemporalType(node) != 3)
    throw std::invalid_argument("Node '" + NodeIdText(n) + "' is " +
                                VRK_dbnImpl::TemporalTypeWithArticle(net->GetTemporalType(node)) +
                                " node: only plate nodes have temporal definitions");
  const VRK_nodeDef* def = n->GetDefinition();
  const VRK_matrix* table = nullptr;
  // A missing table is told by a null pointer on both branches, so the result of GetDefinition is
  // not needed: table keeps its initial nullptr if nothing is stored. A negative order also takes
  // the else branch.
  if (order == 0)
    def->GetDefinition(table);
  else
    table = def->GetTemporalDefinition(order);
  if (table != nullptr) return table;
  std::string text = std::string("Cannot ") + action + " the temporal definition of the " + def->GetKindText() +
                     " node '" + NodeIdText(n) + "' as an array of doubles for order " + std::to_string(order);
  VRK_intArray parents;
  // The hint about a missing arc is given only when the engine confirms it: the query for parents
  // must succeed and find none. Order 2 with no parent at order 2 gets the hint; order 2 with
  // parents, or order 0, gets the plain sentence.
  if (order > 0 && net->GetTemporalParents(node, order, parents) == 0 &&
      parents.GetSize() == 0)
    text += ": the node has no temporal parents of that order (a temporal arc of order " + std::to_string(order) +
            " to it makes one: addTemporalArc)";
  else if (order < 0)
    text += ": a temporal order is 0 (the node's own definition) or more";
  throw std::runtime_error(text);
}

// Asked after a failed call, to choose between a reason that names the node's kind and the general
// report for nodes outside the plate.
bool IsPlate(const VRK_network* net, int node) { return net->GetTemporalType(node) == VRK_node::kPlate; }

// The kinds of evidence one slice can hold, as the getters name them: 1 an
// outcome, 2 a number, 3 likelihoods.
const char* const kSliceEvidenceKinds[] = {"", "an outcome (getTemporalEvidence)", "a number (getTemporalContEvidence)",
                                           "likelihoods (getTemporalVirtualEvidence)"};

// Answers 0 for no evidence, otherwise an index into kSliceEvidenceKinds, whose entry 0 is a
// filler that keeps the numbers and texts aligned.
int SliceEvidenceKind(const VRK_node* node, int slice) {
  const VRK_nodeVal* value = node->GetValue();
  // Evidence of slice 0 is read from the node's value, that of later slices from VRK_dbnImpl. A
  // network without one has no evidence in later slices, hence 0.
  if (slice != 0) {
    const VRK_dbnImpl* dbn = node->GetNetwork()->FindDbnImpl();
    return dbn != nullptr ? dbn->GetTemporalEvidenceKind(node->GetHandle(), slice) : 0;
  }
  // Likelihoods are looked for first, by flag, so such a slice is reported as 3 whatever the two
  // calls below would answer.
  if (value->EvidenceFlags() & VRK_nodeVal::kVirtual) return 3;
  double number = 0;
  // Only the status counts; 0 means that a number was there, and the number itself is dropped.
  if (value->GetContEvidence(number) == 0) return 2;
  // GetEvidence answers an outcome index from 0 up, or a negative status. Outcome 0 is real
  // evidence, so the test must be >= 0.
  return value->GetEvidence() >= 0 ? 1 : 0;
}

// Why a slice's evidence of one kind (1, 2 or 3) cannot be read: the node
// takes no evidence, or the slice holds none or evidence of another kind.
[[noreturn]] void RefuseSliceEvidence(int status, const VRK_node* node, int slice, int kind) {
  // Status -51 at slice 0 means the node takes no evidence of the kind asked. Kind 2 is left out
  // because the text points to getTemporalContEvidence, the very call that has then just been
  // refused.
  if (status == -51 && slice == 0 && kind != 2)
    ThrowEngineError("GetTemporalEvidence", status, TakesNoEvidenceText(node, "getTemporalContEvidence", kind == 3));
  const char* asked[] = {"", "outcome", "number", "likelihoods"};
  std::string text = "Node '" + NodeIdText(node) + "' has no " + asked[kind] + " as evidence in slice " +
                     std::to_string(slice);
  // What the slice does hold is looked up only to help the caller. Asking for an outcome in slice
  // 2 that holds a number gives "has no outcome as evidence in slice 2: its evidence there is a
  // number (getTemporalContEvidence)".
  int held = SliceEvidenceKind(node, slice);
  if (held != 0 && held != kind) text += std::string(": its evidence there is ") + kSliceEvidenceKinds[held];
  ThrowEngineError("GetTemporalEvidence", status, text);
}

// A yes-or-no question about the evidence of one slice.
jboolean SliceTest(JNIEnv* env, jobject self, jint node, jint slice, bool (VRK_nodeVal::*test)(int) const,
                   const char* native = __builtin_FUNCTION()) {
  // The slice is used twice: SliceValue checks its range, then the member function chosen by the
  // caller is asked about it. Nodes outside the plate may be asked too, as the temporal type is
  // not tested here. native is the name of the calling native, as evaluated at the call.
  return Guard(
      env, [&] { return static_cast<jboolean>((SliceValue(env, self, node, slice)->*test)(slice)); }, native);
}

// Node identifier, slice, outcome identifier: the outcome identifier is
// looked up among that node's outcomes.
void SetEvidenceByOutcomeId(JNIEnv* env, jobject self, jint node, jint slice, jstring outcome,
                            const char* native = __builtin_FUNCTION()) {
  Guard(
      env,
      [&] {
        // The lookup comes first: if it throws, the setter below is not reached and the evidence
        // stays as it was.
        int index = OutcomeIdToIndex(env, GetNetworkPeer(env, self), node, outcome);
        // The setter has a Guard of its own and reports a failure as a pending Java exception. It
        // must stay the last step, since the lambda goes on after such a failure.
        Java_tarsk_Network_setTemporalEvidence__III(env, self, node, slice, index);
      },
      native);
}

}  // namespace

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasTemporalEvidence__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    return static_cast<jboolean>(CheckNodeHandle(GetNetworkPeer(env, self), node)->GetValue()->HasTemporalEvidence());
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasTemporalEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                      jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_hasTemporalEvidence__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTemporalEvidence__II(JNIEnv* env, jobject self, jint node,
                                                                    jint slice) {
  return SliceTest(env, self, node, slice, &VRK_nodeVal::IsTemporalEvidence);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTemporalEvidence__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                      jstring node, jint slice) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isTemporalEvidence__II, slice);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTemporalVirtualEvidence__II(JNIEnv* env, jobject self, jint node,
                                                                           jint slice) {
  return SliceTest(env, self, node, slice, &VRK_nodeVal::IsTemporalVirtualEvidence);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTemporalVirtualEvidence__Ljava_lang_String_2I(JNIEnv* env,
                                                                                             jobject self,
                                                                                             jstring node,
                                                                                             jint slice) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isTemporalVirtualEvidence__II, slice);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTemporalContEvidence__II(JNIEnv* env, jobject self, jint node,
                                                                        jint slice) {
  return SliceTest(env, self, node, slice, &VRK_nodeVal::IsTemporalContEvidence);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTemporalContEvidence__Ljava_lang_String_2I(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring node, jint slice) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isTemporalContEvidence__II, slice);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getTemporalEvidence__II(JNIEnv* env, jobject self, jint node, jint slice) {
  return Guard(env, [&] {
    // One int carries both answers: 0 or more is the outcome index, below 0 a status that explains
    // why there is none.
    int outcome = SliceValue(env, self, node, slice)->GetTemporalEvidence(slice);
    // The handle has passed the check in SliceValue, so GetNode can be used without another.
    // RefuseSliceEvidence does not return, so a negative value does not reach Java as an outcome.
    if (outcome < 0) RefuseSliceEvidence(outcome, GetNetworkPeer(env, self)->GetNode(node), slice, 1);
    return static_cast<jint>(outcome);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getTemporalEvidence__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                   jstring node, jint slice) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getTemporalEvidence__II, slice);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getTemporalEvidenceId__II(JNIEnv* env, jobject self, jint node,
                                                                      jint slice) {
  jint outcome = Java_tarsk_Network_getTemporalEvidence__II(env, self, node, slice);
  // On failure the jint above means nothing, and most JNI calls are not allowed while an exception
  // is pending. Returning at once lets Java see the first exception.
  if (env->ExceptionCheck()) return nullptr;
  return Java_tarsk_Network_getOutcomeId__II(env, self, node, outcome);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getTemporalEvidenceId__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                        jstring node, jint slice) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getTemporalEvidenceId__II, slice);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getTemporalVirtualEvidence__II(JNIEnv* env, jobject self,
                                                                                jint node, jint slice) {
  return Guard(env, [&] {
    std::vector<double> likelihoods;
    // The type of the second argument picks the overload: a vector asks for likelihoods, a double
    // for a number.
    int status = SliceValue(env, self, node, slice)->GetTemporalEvidence(slice, likelihoods);
    if (status < 0) RefuseSliceEvidence(status, GetNetworkPeer(env, self)->GetNode(node), slice, 3);
    return NewJavaDoubleArray(env, likelihoods);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getTemporalVirtualEvidence__Ljava_lang_String_2I(JNIEnv* env,
                                                                                                  jobject self,
                                                                                                  jstring node,
                                                                                                  jint slice) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getTemporalVirtualEvidence__II, slice);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getTemporalContEvidence__II(JNIEnv* env, jobject self, jint node,
                                                                        jint slice) {
  return Guard(env, [&] {
    double value = 0.0;
    // The number comes back through value because evidence may itself be negative; the return
    // value is left to the status.
    int status = SliceValue(env, self, node, slice)->GetTemporalEvidence(slice, value);
    if (status < 0) RefuseSliceEvidence(status, GetNetworkPeer(env, self)->GetNode(node), slice, 2);
    return static_cast<jdouble>(value);
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getTemporalContEvidence__Ljava_lang_String_2I(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring node, jint slice) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getTemporalContEvidence__II, slice);
}

// The outcome is checked before the slice.
JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalEvidence__III(JNIEnv* env, jobject self, jint node, jint slice,
                                                                  jint outcome) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    VRK_node* n = CheckOutcomeIndex(net, node, outcome);
    CheckSlice(net, slice);
    // The casts settle the overload. On Windows jint is long, which converts equally well to int
    // and double, so without them the call would be ambiguous between outcome and number.
    int status = n->GetValue()->SetTemporalEvidence(static_cast<int>(slice), static_cast<int>(outcome));
    // For a plate node -51 is turned into advice to use setTemporalContEvidence. Nodes outside the
    // plate, and other failures, go on to the general report.
    if (status == -51 && IsPlate(net, node))
      ThrowEngineError("SetTemporalEvidence", status, TakesNoEvidenceText(n, "setTemporalContEvidence"));
    RaiseIfFailed("SetTemporalEvidence", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalEvidence__Ljava_lang_String_2II(JNIEnv* env, jobject self,
                                                                                    jstring node, jint slice,
                                                                                    jint outcome) {
  WithNodeId(env, self, node, Java_tarsk_Network_setTemporalEvidence__III, slice, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalEvidence__IILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jint node, jint slice,
                                                                                    jstring outcome) {
  SetEvidenceByOutcomeId(env, self, node, slice, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalEvidence__Ljava_lang_String_2ILjava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jint slice, jstring outcome) {
  // Only the node is resolved at this step; the outcome identifier is looked up later, once the
  // node is known, as its meaning depends on the node.
  WithNodeId(env, self, node, Java_tarsk_Network_setTemporalEvidence__IILjava_lang_String_2, slice, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalVirtualEvidence__II_3D(JNIEnv* env, jobject self, jint node,
                                                                           jint slice, jdoubleArray values) {
  Guard(env, [&] {
    // Tested before anything else, as the JNI array functions need an array that is not null.
    if (values == nullptr) throw std::invalid_argument("Virtual evidence array cannot be null");
    VRK_nodeVal* value = SliceValue(env, self, node, slice);
    int status = value->SetTemporalEvidence(static_cast<int>(slice), JavaDoubleArrayToVector(env, values));
    if (status == -51 && IsPlate(GetNetworkPeer(env, self), node))
      ThrowEngineError("SetTemporalEvidence", status,
                       TakesNoEvidenceText(GetNetworkPeer(env, self)->GetNode(node), "setTemporalContEvidence", true));
    RaiseIfFailed("SetTemporalEvidence", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalVirtualEvidence__Ljava_lang_String_2I_3D(
    JNIEnv* env, jobject self, jstring node, jint slice, jdoubleArray values) {
  WithNodeId(env, self, node, Java_tarsk_Network_setTemporalVirtualEvidence__II_3D, slice, values);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalContEvidence__IID(JNIEnv* env, jobject self, jint node,
                                                                      jint slice, jdouble value) {
  Guard(env, [&] {
    VRK_nodeVal* v = SliceValue(env, self, node, slice);
    // The cast to double selects the overload for numbers; an int in this place would set an
    // outcome instead.
    int status = v->SetTemporalEvidence(static_cast<int>(slice), static_cast<double>(value));
    // On a plate node the reason is worked out from the node, the status and the value refused.
    // The call below then handles success and nodes outside the plate.
    if (status != 0 && IsPlate(GetNetworkPeer(env, self), node))
      RaiseIfFailed("SetTemporalEvidence", status,
                    ContEvidenceReason(GetNetworkPeer(env, self)->GetNode(node), status, value));
    RaiseIfFailed("SetTemporalEvidence", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTemporalContEvidence__Ljava_lang_String_2ID(JNIEnv* env, jobject self,
                                                                                        jstring node, jint slice,
                                                                                        jdouble value) {
  WithNodeId(env, self, node, Java_tarsk_Network_setTemporalContEvidence__IID, slice, value);
}

JNIEXPORT void JNICALL Java_tarsk_Network_clearTemporalEvidence__II(JNIEnv* env, jobject self, jint node,
                                                                   jint slice) {
  Guard(env, [&] {
    VRK_nodeVal* value = SliceValue(env, self, node, slice);
    int status = value->ClearTemporalEvidence(slice);
    // The special reason speaks of slice 0, so it is limited to that slice; a failure in slice 3,
    // say, gets the general report.
    if (status != 0 && slice == 0 && IsPlate(GetNetworkPeer(env, self), node))
      ThrowEngineError(
          "ClearTemporalEvidence", status,
          NoEvidenceReason(GetNetworkPeer(env, self)->GetNode(node), status, "evidence in slice 0 to clear"));
    RaiseIfFailed("ClearTemporalEvidence", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_clearTemporalEvidence__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                     jstring node, jint slice) {
  WithNodeId(env, self, node, Java_tarsk_Network_clearTemporalEvidence__II, slice);
}

// ---- Temporal definitions ------------------------------------------------------

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeTemporalDefinition__II(JNIEnv* env, jobject self,
                                                                               jint node, jint order) {
  return Guard(env, [&] {
    const VRK_matrix* table = TemporalTable(GetNetworkPeer(env, self), node, order, "get");
    // Order 0 is allowed for reading and gives the node's own table. The items are copied in the
    // order the matrix stores them, which is also the order the setter expects.
    return NewJavaDoubleArray(env, table->GetItems());
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeTemporalDefinition__Ljava_lang_String_2I(JNIEnv* env,
                                                                                                 jobject self,
                                                                                                 jstring node,
                                                                                                 jint order) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeTemporalDefinition__II, order);
}

// A noisy-MAX node's temporal table is its matrix of noisy parameters, which
// is written through its own setter.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTemporalDefinition__II_3D(JNIEnv* env, jobject self, jint node,
                                                                          jint order, jdoubleArray values) {
  Guard(env, [&] {
    if (values == nullptr) throw std::invalid_argument("Temporal definition array cannot be null");
    VRK_network* net = GetNetworkPeer(env, self);
    // Besides finding the table, this refuses a bad handle, a node outside the plate and an order
    // without a table. The GetNode below relies on that.
    const VRK_matrix* table = TemporalTable(net, node, order, "set");
    VRK_node* n = net->GetNode(node);
    // The table of order 0 is the node's own definition, which
    // setNodeDefinition sets; reading it here is allowed.
    if (order < 1)
      ThrowEngineError("SetTemporalDefinition", -2,
                       "Cannot set the temporal definition of order " + std::to_string(order) + " of node '" +
                           NodeIdText(n) + "': temporal orders are 1 or more, and the table of order 0 is the "
                           "node's own definition (setNodeDefinition)");
    // The loop below reads one value for each table item, so the length must match first: with 12
    // items and an array of 11, items[11] would lie past the end.
    CheckDefinitionArraySize(env, n, table->GetSize(), values);
    std::vector<double> items = JavaDoubleArrayToVector(env, values);
    VRK_nodeDef* def = n->GetDefinition();
    // Checked as the update would check the node's own table, but before
    // anything is stored, naming the node rather than a node of the
    // unrolled network.
    VRK_matrix candidate(*table);
    for (int i = 0; i < candidate.GetSize(); i++) candidate[i] = items[static_cast<size_t>(i)];
    std::string why;
    RaiseIfFailed("SetTemporalDefinition",
                  def->CheckCandidateTable(candidate, (" for order " + std::to_string(order)).c_str(), why), why);
    if (def->GetType() != VRK_nodeDef::kNoisyMax) {
      RaiseIfFailed("SetTemporalDefinition", def->SetTemporalDefinition(order, items));
    } else {
      // The static_cast is not verified at run time; it rests on the kNoisyMax test above.
      VRK_ciDef* ci = static_cast<VRK_ciDef*>(def);
      const VRK_matrix* weights = ci->GetTemporalCiWeights(order);
      if (weights == nullptr) ThrowEngineError("GetTemporalCiWeights", -4);
      RaiseIfFailed("SetTemporalCiWeights", ci->SetTemporalCiWeights(order, candidate));
    }
    // Reached only after a successful store, as failures leave by exception. A value computed from
    // the old table must not be taken for current.
    n->GetValue()->MarkInvalid();
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTemporalDefinition__Ljava_lang_String_2I_3D(
    JNIEnv* env, jobject self, jstring node, jint order, jdoubleArray values) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeTemporalDefinition__II_3D, order, values);
}
