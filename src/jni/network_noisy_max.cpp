// tarsk.Network: the parameters only noisy-MAX nodes have: the strength order
// of each parent's outcomes, the full table expanded from the noisy
// parameters and the parameters in Henrion's form. The synchronized and
// expanded flags are fixed answers: the engine always keeps the expanded
// table in step with the parameters.
#include <stdexcept>
#include <string>

#include "definitions/noisy_max.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Goes from a definition back to its node through the network and the handle the definition holds;
// the checks below need the node for their error texts.
const VRK_node* NodeOf(const VRK_noisyMAX* def) { return def->GetNetwork()->GetNode(def->GetHandle()); }

// Valid positions run from 0 to the number of parents less one: with two parents, 0 and 1 pass,
// while -1 and 2 throw. Callers run it before they use the position to ask for a parent's data.
void CheckParentPosition(const VRK_noisyMAX* def, int position) {
  if (position < 0 || position >= def->GetNumberOfParents())
    throw std::invalid_argument("Invalid parent index " + std::to_string(position) + " for node " +
                                NodeIdText(NodeOf(def)));
}

}  // namespace

// A list that is not a permutation of the parent's outcome indices is
// refused by the engine, which keeps the old order; the refusal is raised
// rather than lost, so that the caller does not go on with parameters laid
// out in an order it did not get.
JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyParentStrengths__II_3I(JNIEnv* env, jobject self, jint node,
                                                                       jint parent, jintArray strengths) {
  // The checks go from cheap to specific: null array, node, parent position, array length. Each
  // relies on the one before, and the definition is changed only by the last call, so a failed
  // check leaves the old order in place.
  Guard(env, [&] {
    if (!strengths) throw std::invalid_argument("Parent strenghts array cannot be null");
    VRK_noisyMAX* def = NoisyMaxOf(env, self, node);
    // Must precede the size check, which asks the definition for the outcome count of this very
    // parent.
    CheckParentPosition(def, parent);
    // One entry is needed for each outcome of the parent, not of the node itself. For a parent
    // with three outcomes, {2, 0, 1} passes; {0, 1} is refused here, while {0, 0, 1} has the right
    // length and is left for the engine to refuse.
    CheckNodeArraySize(env, "Invalid parent strength array size", NodeOf(def), def->GetParentOutcomeCount(parent),
                       strengths);
    VRK_intArray order;
    CopyJavaInts(env, strengths, order);
    RaiseIfFailed("SetParentOutcomeStrengths", def->SetParentOutcomeStrengths(parent, order));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyParentStrengths__Ljava_lang_String_2I_3I(JNIEnv* env, jobject self,
                                                                                         jstring node, jint parent,
                                                                                         jintArray strengths) {
  // The node identifier is resolved first; parent and strengths follow the handle unchanged.
  WithNodeId(env, self, node, Java_tarsk_Network_setNoisyParentStrengths__II_3I, parent, strengths);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyParentStrengths__ILjava_lang_String_2_3I(JNIEnv* env, jobject self,
                                                                                         jint node, jstring parent,
                                                                                         jintArray strengths) {
  // WithParentId needs the node's handle as well as the parent's identifier, because a parent
  // position has a meaning only within one node's list of parents.
  WithParentId(env, self, node, parent, Java_tarsk_Network_setNoisyParentStrengths__II_3I, strengths);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyParentStrengths__Ljava_lang_String_2Ljava_lang_String_2_3I(
    JNIEnv* env, jobject self, jstring node, jstring parent, jintArray strengths) {
  // Resolved in two steps: WithNodeId turns the node into a handle, then the overload it calls
  // turns the parent into a position. The order cannot be swapped, since the position depends on
  // the node.
  WithNodeId(env, self, node, Java_tarsk_Network_setNoisyParentStrengths__ILjava_lang_String_2_3I, parent, strengths);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getNoisyParentStrengths__II(JNIEnv* env, jobject self, jint node,
                                                                         jint parent) {
  return Guard(env, [&] {
    VRK_noisyMAX* def = NoisyMaxOf(env, self, node);
    // Guards the indexing below, where the cast to size_t would turn -1 into a huge index.
    CheckParentPosition(def, parent);
    return NewJavaIntArray(env, def->GetParentOutcomeStrengths()[static_cast<size_t>(parent)]);
  });
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getNoisyParentStrengths__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                           jstring node, jint parent) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNoisyParentStrengths__II, parent);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getNoisyParentStrengths__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                           jint node, jstring parent) {
  return WithParentId(env, self, node, parent, Java_tarsk_Network_getNoisyParentStrengths__II);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getNoisyParentStrengths__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring parent) {
  // The same two steps as in the setter: first the node's handle, then the parent's position
  // within that node.
  return WithNodeId(env, self, node, Java_tarsk_Network_getNoisyParentStrengths__ILjava_lang_String_2, parent);
}

// The expanded table is never out of step with the parameters, so every node
// counts as synchronized and expanded, whatever its type or handle. Only the
// peer is read: a closed network refuses these calls like every other.
namespace {

// The default argument is evaluated where AlwaysTrue is called, so native holds the name of the
// calling JNI function. It is handed to Guard explicitly because a name taken inside this helper
// would be AlwaysTrue for every caller.
jboolean AlwaysTrue(JNIEnv* env, jobject self, const char* native = __builtin_FUNCTION()) {
  return Guard(
      env,
      [&]() -> jboolean {
        // Called for its check of the peer alone; the pointer is not used.
        GetNetworkPeer(env, self);
        return JNI_TRUE;
      },
      native);
}

}  // namespace

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNoisySynchronized__I(JNIEnv* env, jobject self, jint) {
  return AlwaysTrue(env, self);
}

// The identifier is not looked up, so one that names no node gets the same answer.
JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNoisySynchronized__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                     jstring) {
  return AlwaysTrue(env, self);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNoisyExpanded__I(JNIEnv* env, jobject self, jint) {
  return AlwaysTrue(env, self);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNoisyExpanded__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                 jstring) {
  return AlwaysTrue(env, self);
}

// Accepts the flag and ignores it: after a call with false, isNoisySynchronized still answers
// true. The result of AlwaysTrue is dropped, and only its check of the peer matters here.
JNIEXPORT void JNICALL Java_tarsk_Network_setNoisySynchronized__IZ(JNIEnv* env, jobject self, jint, jboolean) {
  AlwaysTrue(env, self);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisySynchronized__Ljava_lang_String_2Z(JNIEnv* env, jobject self,
                                                                                   jstring, jboolean) {
  AlwaysTrue(env, self);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNoisyExpandedDefinition__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    // The matrix is handed to Java as its flat list of items, without its dimensions.
    return NewJavaDoubleArray(env, NoisyMaxOf(env, self, node)->GetExpandedDefinition()->GetItems());
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNoisyExpandedDefinition__Ljava_lang_String_2(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNoisyExpandedDefinition__I);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNoisyHenrionDefinition__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    // A local matrix that the engine fills with the converted form; the node's own parameters are
    // only read. Java gets the flat items, the same layout setNoisyHenrionDefinition takes.
    VRK_matrix henrion;
    NoisyMaxOf(env, self, node)->GetHenrionProbabilities(henrion);
    return NewJavaDoubleArray(env, henrion.GetItems());
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNoisyHenrionDefinition__Ljava_lang_String_2(JNIEnv* env,
                                                                                               jobject self,
                                                                                               jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNoisyHenrionDefinition__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyHenrionDefinition__I_3D(JNIEnv* env, jobject self, jint node,
                                                                        jdoubleArray probabilities) {
  Guard(env, [&] {
    if (!probabilities) throw std::invalid_argument("Henrion probabilities array cannot be null");
    VRK_noisyMAX* def = NoisyMaxOf(env, self, node);
    // Copies the current parameters for their shape, not their values: the Henrion form has the
    // same dimensions, and the numbers are overwritten below. Working on a copy also keeps the
    // definition untouched until the new form has been accepted.
    VRK_matrix henrion(def->GetParameters());
    // Comes before the copying, so that the numbers fit the dimensions taken from the parameters:
    // if the parameter matrix has 12 cells, the array must hold exactly 12 numbers.
    CheckNodeArraySize(env, "Invalid Henrion probabilities array size", NodeOf(def), henrion.GetSize(), probabilities);
    CopyJavaDoubles(env, probabilities, henrion.GetItems());
    // The conversion takes any numbers and clamps what it cannot use: a form
    // that no parameters give is refused before it replaces them.
    std::string why;
    RaiseIfFailed("SetHenrionProbabilities", def->CheckHenrionProbabilities(henrion, why), why);
    // Reached only when the check above has passed; the setter's own status is still raised, so a
    // failure at this stage is not lost.
    RaiseIfFailed("SetHenrionProbabilities", def->SetHenrionProbabilities(henrion));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyHenrionDefinition__Ljava_lang_String_2_3D(JNIEnv* env, jobject self,
                                                                                          jstring node,
                                                                                          jdoubleArray probabilities) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNoisyHenrionDefinition__I_3D, probabilities);
}
