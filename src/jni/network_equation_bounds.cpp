// tarsk.Network: the bounds and discretization intervals of equation nodes,
// and continuous evidence: a number observed for a node (an equation node
// takes the number itself, a discretized chance node the interval holding it).
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

constexpr const char* kIntervalClass = "tarsk/DiscretizationInterval";

// The intervals of a Java DiscretizationInterval[]: a null element is refused,
// a null "id" gives an empty label.
std::vector<VRK_discInterval> ReadIntervals(JNIEnv* env, jobjectArray array) {
  std::vector<VRK_discInterval> intervals;
  if (!array) return intervals;
  jsize n = JavaArrayLength(env, array);
  LocalRef<jclass> cls(env, env->FindClass(kIntervalClass));
  if (!cls.get()) throw JavaExceptionPending();
  jfieldID idField = JavaFieldId(env, cls.get(), "id", "Ljava/lang/String;");
  jfieldID boundaryField = JavaFieldId(env, cls.get(), "boundary", "D");
  intervals.resize(static_cast<size_t>(n));
  for (jsize i = 0; i < n; i++) {
    LocalRef<jobject> element(env, env->GetObjectArrayElement(array, i));
    CheckJavaException(env);
    if (!element.get()) throw std::runtime_error("Discretization interval is null at index " + std::to_string(i));
    LocalRef<jstring> id(env, static_cast<jstring>(env->GetObjectField(element.get(), idField)));
    if (id.get()) intervals[static_cast<size_t>(i)].label = JavaStringToUtf8(env, id.get());
    intervals[static_cast<size_t>(i)].upper = env->GetDoubleField(element.get(), boundaryField);
  }
  return intervals;
}

}  // namespace

// The engine keeps the old bounds when it refuses new ones (lower above upper,
// a NaN bound, or bounds that no longer hold the inner interval ends); the
// refusal is raised, so that the caller does not take the old bounds for the
// new ones.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquationBounds__IDD(JNIEnv* env, jobject self, jint node,
                                                                   jdouble lower, jdouble upper) {
  Guard(env, [&] {
    RaiseIfFailed("SetBounds", EquationOf(env, self, node)->SetBounds(lower, upper));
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
    JavaConstructor ctor = FindJavaConstructor(env, kIntervalClass, "(Ljava/lang/String;D)V");
    LocalRef<jclass> cls(env, ctor.cls);
    int n = static_cast<int>(intervals.size());
    LocalRef<jobjectArray> array(env, NewJavaObjectArray(env, ctor.cls, n));
    for (int i = 0; i < n; i++) {
      const VRK_discInterval& interval = intervals[static_cast<size_t>(i)];
      LocalRef<jstring> label(env, Utf8ToJavaString(env, interval.label));
      SetJavaArrayElement(env, array.get(), i, NewJavaObject(env, ctor, label.get(), interval.upper));
    }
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
    RaiseIfFailed("SetUniformDiscIntervals", EquationOf(env, self, node)->SetUniformDiscIntervals(count));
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
    std::vector<VRK_discInterval> list = ReadIntervals(env, intervals);
    RaiseIfFailed("SetDiscIntervals", def->SetDiscIntervals(list, def->GetLowerBound(), def->GetUpperBound()));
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
    VRK_nodeVal* v = CheckNodeHandle(GetNetworkPeer(env, self), node)->GetValue();
    RaiseIfFailed("SetEvidence", v->SetEvidence(static_cast<double>(value)));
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
    if (!value->HasEvidence()) throw std::runtime_error("Node '" + NodeIdText(n) + "' has no evidence set");
    double number = 0.0;
    RaiseIfFailed("GetEvidence", value->GetContEvidence(number));
    return number;
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getContEvidence__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getContEvidence__I);
}
