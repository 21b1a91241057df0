// tarsk.Network: the point values and interval bounds of discrete nodes. Every
// method needs a node with at least two outcomes.
#include <string>

#include "definitions/disc_def.h"
#include "foundation/double_array.h"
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

// A null identifier becomes empty text, because building a std::string from a null char pointer is
// undefined. The messages below can then join the result to other text without a check.
std::string IdOf(const VRK_discDef* def) {
  const char* id = def->GetNodeId();
  return id != nullptr ? id : "";
}

// Why a node has no numbers of the kind asked for ("point values" or
// "intervals"), naming the kind it has when it has the other.
std::string NoNumbersReason(const VRK_network* net, int handle, const char* kind) {
  // The static cast checks nothing. It relies on the callers, which pass the same handle through
  // GetDiscreteDefinition in the argument that yields the status, so that a handle refused there
  // does not get this far.
  const VRK_discDef* def = static_cast<const VRK_discDef*>(net->GetNode(handle)->GetDefinition());
  std::string text = "Node '" + IdOf(def) + "' has no " + kind;
  // Both tests look at the node as it stands after the refused call. Asking a node with intervals
  // for point values gives "Node 'X' has no point values: its outcomes have intervals
  // (getIntervals)"; a node with neither kind gets the sentence without a hint.
  if (def->HasIntervals()) text += ": its outcomes have intervals (getIntervals)";
  if (def->HasPointValues()) text += ": its outcomes have point values (getPointValues)";
  return text;
}

// Takes the status of a call that has already run and builds the text on failure alone, so a
// success costs no node lookup. Every non-zero status is reported as missing numbers, whatever its
// value.
void RaiseNoNumbers(const char* op, int status, const VRK_network* net, int handle, const char* kind) {
  if (status != 0) ThrowEngineError(op, status, NoNumbersReason(net, handle, kind));
}

// Why bounds were refused as the intervals of a node: too few, out of order
// (or three equal in a row), blank identifiers where they must stay, or a
// count of outcomes a fixed outcome set cannot take.
std::string BoundsReason(const VRK_discDef* def, int status, const VRK_doubleArray& bounds, bool clearIds) {
  // The tests run from the most specific status to a plain scan of the bounds, and the first match
  // wins. The caller evaluates this function on success too, so it must also cope with status 0.
  std::string node = "node '" + IdOf(def) + "'";
  int n = bounds.GetSize();
  if (status == -2)
    return "The intervals of " + node + " need at least 3 bounds (two outcomes), not " + std::to_string(n);
  // Status -51 has two readings here. The identifiers are tested first, so a call that asks to
  // blank identifiers the node needs is told about that, even if its number of bounds is wrong as
  // well.
  if (status == -51 && clearIds && def->NeedsOutcomeIds())
    return "Cannot blank the outcome identifiers of " + node + ": a " + def->GetKindText() +
           " node keeps its outcome identifiers (set the intervals with the flag false)";
  if (status == -51 && def->IsOutcomeSetFixed()) {
    // The counts differ by one because each outcome lies between two neighbouring bounds: 3 fixed
    // outcomes need 4 bounds, while 6 bounds would make 5 outcomes.
    const int outcomes = def->GetNumberOfOutcomes();
    return "The intervals of " + node + " need " + std::to_string(outcomes + 1) + " bounds, not " +
           std::to_string(n) + ": a " + def->GetKindText() + " node's " + std::to_string(outcomes) +
           " outcomes are fixed, and " + std::to_string(n) + " bounds would make " + std::to_string(n - 1);
  }
  // Stops at the first offending place. For the bounds 0, 2, 1 the pair at k = 1 fails, and the
  // text says that bound 2 (1) does not follow bound 1 (2).
  for (int k = 0; k + 1 < n; k++) {
    // Written as a negated <= so that a NaN is caught too: comparisons with NaN are false, and a
    // plain > would let it through. Two equal neighbours pass this test.
    if (!(bounds[k] <= bounds[k + 1]))
      return "The bounds of the intervals of " + node + " must ascend: bound " + std::to_string(k + 1) + " (" +
             NumberText(bounds[k + 1]) + ") does not follow bound " + std::to_string(k) + " (" +
             NumberText(bounds[k]) + ")";
    // The test k > 0 keeps bounds[k - 1] inside the array. With 0, 1, 1, 1 nothing is reported at
    // k = 1, since 0 differs from 1; at k = 2 the three equal bounds are found.
    if (k > 0 && bounds[k - 1] == bounds[k] && bounds[k] == bounds[k + 1])
      return "The bounds of the intervals of " + node + " hold " + NumberText(bounds[k]) +
             " three times in a row, which would make an empty outcome";
  }
  // Reached when no test explains the status, and also after a success with well-ordered bounds;
  // the caller hands the empty text on together with the status.
  return std::string();
}

}  // namespace

// JNI finds this function by its name: the part after the double underscore encodes the parameter
// types and tells the overloads apart. Changing the name or the Java parameters on one side alone
// breaks the link.
JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasPointValues__I(JNIEnv* env, jobject self, jint node) {
  // The return type is spelled out so that the lambda yields a jboolean, not whatever type
  // HasPointValues has.
  return Guard(env, [&]() -> jboolean { return GetDiscreteDefinition(GetNetworkPeer(env, self), node)->HasPointValues(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasPointValues__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  // The handle version is passed along as the work to do, so both overloads share one set of
  // checks and messages.
  return WithNodeId(env, self, node, Java_tarsk_Network_hasPointValues__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_removePointValues__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // The removal runs while the arguments are evaluated, so it is over before RaiseNoNumbers
    // looks at its status.
    RaiseNoNumbers("RemovePointValues", GetDiscreteDefinition(net, node)->RemovePointValues(), net, node,
                   "point values");
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_removePointValues__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                               jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_removePointValues__I);
}

// The engine wants one value per outcome.
JNIEXPORT void JNICALL Java_tarsk_Network_setPointValues__I_3D(JNIEnv* env, jobject self, jint node,
                                                             jdoubleArray values) {
  Guard(env, [&] {
    VRK_discDef* definition = GetDiscreteDefinition(GetNetworkPeer(env, self), node);
    VRK_doubleArray items;
    CopyJavaDoubles(env, values, items);
    int status = definition->SetPointValues(items);
    // A wrong count gets its own text, with both numbers: 2 values for 3 outcomes reads "has 3
    // outcomes and needs one point value per outcome, not 2". Other failures are left to
    // RaiseIfFailed below.
    if (status == -2)
      ThrowEngineError("SetPointValues", status,
                       "Node '" + IdOf(definition) + "' has " +
                           std::to_string(definition->GetNumberOfOutcomes()) +
                           " outcomes and needs one point value per outcome, not " + std::to_string(items.GetSize()));
    RaiseIfFailed("SetPointValues", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setPointValues__Ljava_lang_String_2_3D(JNIEnv* env, jobject self,
                                                                               jstring node, jdoubleArray values) {
  WithNodeId(env, self, node, Java_tarsk_Network_setPointValues__I_3D, values);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getPointValues__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_doubleArray items;
    VRK_network* net = GetNetworkPeer(env, self);
    // Evaluating the status argument also fills items, so the array must be declared before this
    // call and turned into a Java array after it, once the status is known to be zero.
    RaiseNoNumbers("GetPointValues", GetDiscreteDefinition(net, node)->GetPointValues(items), net, node,
                   "point values");
    return NewJavaDoubleArray(env, items);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getPointValues__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getPointValues__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasIntervals__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean { return GetDiscreteDefinition(GetNetworkPeer(env, self), node)->HasIntervals(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasIntervals__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_hasIntervals__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_removeIntervals__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // The mirror of removePointValues: on a node that has point values instead, the refusal points
    // the caller to getPointValues.
    RaiseNoNumbers("RemoveIntervals", GetDiscreteDefinition(net, node)->RemoveIntervals(), net, node, "intervals");
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_removeIntervals__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_removeIntervals__I);
}

// At least three ascending bounds; the outcome count becomes the number of
// bounds minus one. With the flag set the outcome identifiers are blanked.
JNIEXPORT void JNICALL Java_tarsk_Network_setIntervals__I_3DZ(JNIEnv* env, jobject self, jint node,
                                                            jdoubleArray bounds, jboolean flag) {
  Guard(env, [&] {
    VRK_discDef* definition = GetDiscreteDefinition(GetNetworkPeer(env, self), node);
    VRK_doubleArray items;
    CopyJavaDoubles(env, bounds, items);
    // A jboolean is an 8-bit integer, so comparing it with JNI_FALSE makes any non-zero value
    // count as true.
    int status = definition->SetIntervals(items, flag != JNI_FALSE);
    // The reason is an argument and so is built on each call, after SetIntervals has returned. It
    // gets the same flag as the engine, since status -51 is explained differently when identifiers
    // were to be blanked.
    RaiseIfFailed("SetIntervals", status, BoundsReason(definition, status, items, flag != JNI_FALSE));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setIntervals__Ljava_lang_String_2_3DZ(JNIEnv* env, jobject self,
                                                                              jstring node, jdoubleArray bounds,
                                                                              jboolean flag) {
  // The extra arguments follow in the order in which the handle version declares them after the
  // node.
  WithNodeId(env, self, node, Java_tarsk_Network_setIntervals__I_3DZ, bounds, flag);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getIntervals__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_doubleArray items;
    VRK_network* net = GetNetworkPeer(env, self);
    // As with point values, items is filled while the status is computed, and the conversion below
    // depends on that order.
    RaiseNoNumbers("GetIntervals", GetDiscreteDefinition(net, node)->GetIntervals(items), net, node, "intervals");
    return NewJavaDoubleArray(env, items);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getIntervals__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getIntervals__I);
}
