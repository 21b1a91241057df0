// tarsk.learning.PC: the options of the PC learner; learn answers a new
// tarsk.learning.Pattern.
#include <string>

#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/learner_options.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_pc.h"
#include "learning/data/dataset.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"

// The PC learner keeps its limits, significance level and background knowledge in a native VRK_pc
// owned by the Java object. Numeric setters check a value against a range that VRK_pc declares,
// and learn later reads the stored options. It locks learner and data set, creates an empty Java
// Pattern and lets the engine write straight into that pattern's native peer.
JNIEXPORT jlong JNICALL Java_tarsk_learning_PC_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_pc()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_PC_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_pc*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_PC_setMaxAdjacency(JNIEnv* env, jobject self, jint value) {
  // The range sits beside the field in VRK_pc, so a changed limit needs no edit here.
  SetCheckedOption(env, self, &VRK_pc::maxAdjacency, value, VRK_pc::kMaxAdjacencyRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_PC_getMaxAdjacency(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_pc::maxAdjacency);
}

JNIEXPORT void JNICALL Java_tarsk_learning_PC_setMaxSearchTime(JNIEnv* env, jobject self, jint value) {
  SetCheckedOption(env, self, &VRK_pc::maxSearchTime, value, VRK_pc::kMaxSearchTimeRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_PC_getMaxSearchTime(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_pc::maxSearchTime);
}

JNIEXPORT void JNICALL Java_tarsk_learning_PC_setSignificance(JNIEnv* env, jobject self, jdouble value) {
  SetCheckedOption(env, self, &VRK_pc::significance, value, VRK_pc::kSignificanceRange);
}

JNIEXPORT jdouble JNICALL Java_tarsk_learning_PC_getSignificance(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_pc::significance);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_PC_getBkKnowledge(JNIEnv* env, jobject self) {
  // A new Java object is built on each call, so two calls never return the same one.
  return Guard(env, [&] { return NewJavaBkKnowledge(env, GetNativePeer<VRK_pc>(env, self)->bkKnowledge); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_PC_setBkKnowledge(JNIEnv* env, jobject self, jobject knowledge) {
  Guard(env, [&] {
    // The knowledge object is locked together with the learner, as its content is read while the
    // learner's field is written.
    HoldMonitors(env, {{self, LockRank::kSession}, {knowledge, LockRank::kInput}});
    CopyJavaBkKnowledge(env, knowledge, GetNativePeer<VRK_pc>(env, self)->bkKnowledge);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_PC_learn(JNIEnv* env, jobject self, jobject data) {
  return Guard(env, [&] {
    HoldMonitors(env, {{self, LockRank::kSession}, {data, LockRank::kDataSet}});
    // The const reference lets the learner read the caller's data set without changing it through
    // this path.
    const VRK_dataset& dataset = DataSetArgument(env, data);
    const VRK_pc& options = *GetNativePeer<VRK_pc>(env, self);
    // The pattern must exist before the call because Learn fills its peer. If Learn is refused,
    // the exception leaves this function first and the caller never receives a partly filled
    // pattern.
    jobject pattern = NewJavaObject(env, "tarsk/learning/Pattern", "()V");
    std::string reason;
    RaiseIfFailed("Learn", VRK_pc::Learn(options, dataset, *GetNativePeer<VRK_pattern>(env, pattern), nullptr, &reason),
                  reason);
    return pattern;
  });
}
