// tarsk.Network: the bounds and discretization intervals of equation nodes,
// and continuous evidence: a number observed for a node (an equation node
// takes the number itself, a discretized chance node the interval holding it).
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "foundation/identifiers.h"
#include "foundation/memory_budget.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/node_refusals.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Gives empty text for a null identifier, which std::string could not be built from, so the
// refusal texts can use the result directly.
std::string EquationId(const VRK_equation* def) {
  const char* id = def->GetNodeId();
  return id != nullptr ? id : "";
}

// Why bounds were refused: not numbers, in the wrong order, or leaving an
// interval of the node's discretization empty (its inner ends stay).
std::string BoundsRefusedReason(const VRK_equation* def, double lower, double upper) {
  // Meant for use after SetBounds has refused: the definition then still holds its old
  // discretization, and the new bounds are compared with that. The causes are tried in turn, and
  // the last one is reached by elimination.
  std::string id = "node '" + EquationId(def) + "'";
  // NaN has to be tested first, because lower > upper is false when either side is NaN and the
  // refusal would be put down to the intervals.
  if (std::isnan(lower) || std::isnan(upper))
    return "The bounds of " + id + " must be numbers, not " + NumberText(lower) + " and " + NumberText(upper);
  if (lower > upper)
    return "The lower bound of " + id + " (" + NumberText(lower) + ") lies above its upper bound (" +
           NumberText(upper) + ")";
  const std::vector<VRK_discInterval>& intervals = def->GetDiscIntervals();
  // With fewer than two intervals there is no inner end to report. The test also protects the
  // index below: size() is unsigned, so size() - 2 would wrap round to a huge number.
  if (intervals.size() < 2) return std::string();
  // The end of the last interval is the node's upper bound, so the inner ends run from the first
  // to the last but one. With upper ends 2, 5 and 10 the text names 2 to 5; new bounds 3 and 10
  // would leave the first interval empty.
  return "The bounds " + NumberText(lower) + " and " + NumberText(upper) + " would leave an interval of " + id +
         " empty: its inner interval ends lie from " + NumberText(intervals.front().upper) + " to " +
         NumberText(intervals[intervals.size() - 2].upper);
}

// Shared by the reading and the building of intervals, so both use the same Java class. JNI wants
// slashes, not dots, in this name.
constexpr const char* kIntervalClass = "tarsk/DiscretizationInterval";

// The intervals of a Java DiscretizationInterval[]: a null element is refused,
// a null "id" gives an empty label.
std::vector<VRK_discInterval> ReadIntervals(JNIEnv* env, jobjectArray array) {
  // A null array comes back as an empty list, the same as an array of length zero, so the setter
  // can treat both as a request to remove the discretization.
  std::vector<VRK_discInterval> intervals;
  if (!array) return intervals;
  jsize n = JavaArrayLength(env, array);
  LocalRef<jclass> cls(env, env->FindClass(kIntervalClass));
  // When FindClass returns null it has already raised a Java exception. The C++ exception just
  // leaves this function and adds no message of its own.
  if (!cls.get()) throw JavaExceptionPending();
  // Names and type codes must match the fields of the Java class: a String called id and a double
  // ("D") called boundary. They are looked up once, before the loop, since field IDs hold for
  // every element of the class.
  jfieldID idField = JavaFieldId(env, cls.get(), "id", "Ljava/lang/String;");
  jfieldID boundaryField = JavaFieldId(env, cls.get(), "boundary", "D");
  intervals.resize(static_cast<size_t>(n));
  for (jsize i = 0; i < n; i++) {
    // JNI keeps local references until the native method returns unless they are deleted. Each
    // pass obtains up to two, so they are held in wrappers scoped to the pass and do not pile up
    // over a long array.
    LocalRef<jobject> element(env, env->GetObjectArrayElement(array, i));
    // A pending Java exception has to be dealt with before further JNI calls, and it would
    // otherwise be mistaken for a null element.
    CheckJavaException(env);
    if (!element.get()) throw std::runtime_error("Discretization interval is null at index " + std::to_string(i));
    LocalRef<jstring> id(env, static_cast<jstring>(env->GetObjectField(element.get(), idField)));
    if (id.get()) intervals[static_cast<size_t>(i)].label = JavaStringToUtf8(env, id.get());
    intervals[static_cast<size_t>(i)].upper = env->GetDoubleField(element.get(), boundaryField);
  }
  return intervals;
}

// Why a discretization was refused: a single interval, two labels that
// become the same identifier, or upper ends that do not rise strictly from
// the node's lower bound to its upper bound.
std::string IntervalsRefusedReason(const VRK_equation* def, const std::vector<VRK_discInterval>& intervals,
                                   int status) {
  // Most texts belong to one status together with one list length, so the status alone does not
  // decide. The definition is consulted as it stands after the call.
  size_t n = intervals.size();
  if (status == -2 && n == 0 && def->GetNumberOfIntervals() == 0)
    return "Node '" + EquationId(def) + "' has no discretization to remove";
  if (status == -51 && n == 0) {
    const VRK_intArray& children = def->GetChildren();
    // Looks for the first child with more than one outcome, as its table depends on this node's
    // intervals, and names it. If no child fits, the function goes on and ends with an empty
    // reason, since the status is not -4.
    for (int c = 0; c < children.GetSize(); c++) {
      const VRK_nodeDef* child = def->GetDefinitionOf(children[c]);
      if (child != nullptr && child->GetNumberOfOutcomes() > 1)
        return "The discretization of node '" + EquationId(def) + "' cannot be removed: its child '" +
               def->GetIdOf(children[c]) + "' has a table over its intervals";
    }
  }
  if (status == -2 && n == 1)
    return "The discretization of node '" + EquationId(def) + "' needs at least 2 intervals, not 1";
  if (status == -32) {
    // Replays the making of identifiers to find the clash. The made forms are compared, not the
    // given labels, because two different labels can turn into the same identifier.
    std::vector<std::string> made;
    for (size_t i = 0; i < n; i++) {
      // Works on a copy, since the call below rewrites the label in place and the list itself must
      // stay as given.
      std::string label = intervals[i].label;
      VRK_makeValidIdNumbered(label, static_cast<int>(i));
      // Each label is compared with those before it, so j is less than i and the message names the
      // earlier interval first.
      for (size_t j = 0; j < made.size(); j++)
        if (made[j] == label)
          return "Intervals " + std::to_string(j) + " and " + std::to_string(i) + " of node '" + EquationId(def) +
                 "' would have the same label '" + label + "'";
      made.push_back(label);
    }
  }
  // Leaves here for every status but -4, success included. What follows reads front() and element
  // n - 2, so it relies on -4 coming with at least two intervals.
  if (status != -4) return std::string();
  std::string id = "node '" + EquationId(def) + "'";
  // The last interval is left out because its end is the node's upper bound, whatever was given.
  // With ends 1, 3, 3, 9 the loop compares 1 with 3, then 3 with 3, and reports interval 2 as not
  // above interval 1. Writing i + 2 < n avoids subtracting from an unsigned n, and the negated <
  // also catches NaN.
  for (size_t i = 0; i + 2 < n; i++)
    if (!(intervals[i].upper < intervals[i + 1].upper))
      return "Interval " + std::to_string(i + 1) + " of " + id + " ends at " + NumberText(intervals[i + 1].upper) +
             ", not above interval " + std::to_string(i) + " (" + NumberText(intervals[i].upper) +
             "): the intervals must rise";
  // Checked after the inner ends are known to rise, so the first end is the lowest one and
  // comparing it alone with the lower bound is enough.
  if (!(def->GetLowerBound() < intervals.front().upper))
    return "Interval 0 of " + id + " ends at " + NumberText(intervals.front().upper) +
           ", not above the node's lower bound (" + NumberText(def->GetLowerBound()) + ")";
  // What remains by elimination is the last inner end. For bounds 0 and 10 and ends 4, 12, 20, the
  // ends 4 and 12 rise and 4 lies above 0, so interval 1 is reported as ending at 12, not below
  // 10.
  return "Interval " + std::to_string(n - 2) + " of " + id + " ends at " + NumberText(intervals[n - 2].upper) +
         ", not below the node's upper bound (" + NumberText(def->GetUpperBound()) + "), where the last interval ends";
}

}  // namespace

// The engine keeps the old bounds when it refuses new ones (lower above upper,
// a NaN bound, or bounds that no longer hold the inner interval ends); the
// refusal is raised, so that the caller does not take the old bounds for the
// new ones.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquationBounds__IDD(JNIEnv* env, jobject self, jint node,
                                                                   jdouble lower, jdouble upper) {
  Guard(env, [&] {
    VRK_equation* def = EquationOf(env, self, node);
    int status = def->SetBounds(lower, upper);
    // The text is built inside the test, so it is made on failure alone, while the definition
    // still holds the intervals that the refused bounds conflicted with.
    if (status != 0) ThrowEngineError("SetBounds", status, BoundsRefusedReason(def, lower, upper));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquationBounds__Ljava_lang_String_2DD(JNIEnv* env, jobject self,
                                                                                     jstring node, jdouble lower,
                                                                                     jdouble upper) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeEquationBounds__IDD, lower, upper);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeEquationBounds__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    double bounds[2];
    // GetBounds fills both elements through references, so the Java array holds the lower bound at
    // index 0 and the upper bound at index 1.
    EquationOf(env, self, node)->GetBounds(bounds[0], bounds[1]);
    return NewJavaDoubleArray(env, bounds, 2);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeEquationBounds__Ljava_lang_String_2(JNIEnv* env,
                                                                                           jobject self,
                                                                                           jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeEquationBounds__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeEquationDiscretization__I(JNIEnv* env, jobject self,
                                                                                 jint node) {
  return Guard(env, [&] {
    const std::vector<VRK_discInterval>& intervals = EquationOf(env, self, node)->GetDiscIntervals();
    int n = static_cast<int>(intervals.size());
    // The signature, a String and then a double, must match a constructor of the Java class, and
    // the arguments given to NewJavaObject below must keep that order.
    JavaConstructor ctor = FindJavaConstructor(env, kIntervalClass, "(Ljava/lang/String;D)V", n);
    LocalRef<jclass> cls(env, ctor.cls);
    // A node without a discretization gives an array of length zero, not null. Passing that array
    // back to setNodeEquationDiscretization asks for a removal.
    LocalRef<jobjectArray> array(env, NewJavaObjectArray(env, ctor, n));
    for (int i = 0; i < n; i++) {
      const VRK_discInterval& interval = intervals[static_cast<size_t>(i)];
      LocalRef<jstring> label(env, Utf8ToJavaString(env, interval.label));
      SetJavaArrayElement(env, array.get(), i, NewJavaObject(env, ctor, label.get(), interval.upper));
    }
    // release() gives up ownership, so the wrapper does not drop the reference that is about to be
    // returned to Java.
    return array.release();
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeEquationDiscretization__Ljava_lang_String_2(JNIEnv* env,
                                                                                                   jobject self,
                                                                                                   jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeEquationDiscretization__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquationUniformDiscretization__II(JNIEnv* env, jobject self,
                                                                                 jint node, jint count) {
  Guard(env, [&] {
    VRK_equation* def = EquationOf(env, self, node);
    // Each of the three statuses tested below gets a text with the numbers that explain it; any
    // other failure reaches the plain RaiseIfFailed at the end.
    int status = def->SetUniformDiscIntervals(count);
    std::string id = "node '" + EquationId(def) + "'";
    // Equal widths come from dividing the distance between the bounds, which has no finite value
    // when one of them is infinite. The text shows the present bounds so that the caller sees
    // which one to change.
    if (status == -2)
      ThrowEngineError("SetUniformDiscIntervals", status,
                       "The bounds of " + id + " are " + NumberText(def->GetLowerBound()) + " and " +
                           NumberText(def->GetUpperBound()) +
                           ": equal intervals need finite bounds (setNodeEquationBounds)");
    if (status == -19)
      ThrowEngineError("SetUniformDiscIntervals", status,
                       "The discretization of " + id + " needs at least 2 intervals, not " + std::to_string(count));
    // The size is worked out in 64 bits, with count widened before the multiplication: a large
    // jint times the size of an interval would not fit in 32 bits.
    if (status == -42)
      ThrowEngineError("SetUniformDiscIntervals", status,
                       VRK_needAndLeftText(("for " + std::to_string(count) + " intervals of " + id).c_str(),
                                           static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(VRK_discInterval)),
                                           ""));
    RaiseIfFailed("SetUniformDiscIntervals", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquationUniformDiscretization__Ljava_lang_String_2I(JNIEnv* env,
                                                                                                   jobject self,
                                                                                                   jstring node,
                                                                                                   jint count) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeEquationUniformDiscretization__II, count);
}

// Null or an empty array removes the discretization. The node's own bounds
// stay: the last interval ends at the upper bound whatever its element says.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquationDiscretization__I_3Ltarsk_DiscretizationInterval_2(
    JNIEnv* env, jobject self, jint node, jobjectArray intervals) {
  Guard(env, [&] {
    VRK_equation* def = EquationOf(env, self, node);
    // The whole array is read before the definition is touched, so a null element raises its error
    // and leaves the old discretization in place.
    std::vector<VRK_discInterval> list = ReadIntervals(env, intervals);
    // The node's present bounds are passed back in, which is why this call changes the intervals
    // alone. To move the bounds, setNodeEquationBounds must be called separately.
    int status = def->SetDiscIntervals(list, def->GetLowerBound(), def->GetUpperBound());
    // The reason is evaluated on success as well, so IntervalsRefusedReason has to accept status
    // 0; it then returns empty text.
    RaiseIfFailed("SetDiscIntervals", status, IntervalsRefusedReason(def, list, status));
  });
}

JNIEXPORT void JNICALL
Java_tarsk_Network_setNodeEquationDiscretization__Ljava_lang_String_2_3Ltarsk_DiscretizationInterval_2(
    JNIEnv* env, jobject self, jstring node, jobjectArray intervals) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeEquationDiscretization__I_3Ltarsk_DiscretizationInterval_2,
             intervals);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setContEvidence__ID(JNIEnv* env, jobject self, jint node, jdouble value) {
  Guard(env, [&] {
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    int status = n->GetValue()->SetEvidence(static_cast<double>(value));
    // The reason function gets the node, the status and the refused number, as it needs all three
    // to explain the failure. It runs before RaiseIfFailed looks at the status.
    RaiseIfFailed("SetEvidence", status, ContEvidenceReason(n, status, value));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setContEvidence__Ljava_lang_String_2D(JNIEnv* env, jobject self,
                                                                              jstring node, jdouble value) {
  WithNodeId(env, self, node, Java_tarsk_Network_setContEvidence__ID, value);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getContEvidence__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    const VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    const VRK_nodeVal* value = n->GetValue();
    // Tested before the number is read, so that a node without evidence and a node whose evidence
    // is an outcome get different messages.
    if (!value->HasEvidence()) throw std::runtime_error("Node '" + NodeIdText(n) + "' has no evidence set");
    double number = 0.0;
    // The status decides whether number means anything: its initial 0.0 is not handed back as
    // evidence, because a failure raises an error before the return.
    RaiseIfFailed("GetEvidence", value->GetContEvidence(number),
                  "The evidence of node '" + NodeIdText(n) + "' is an outcome (getEvidence), not a number");
    return number;
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getContEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getContEvidence__I);
}
