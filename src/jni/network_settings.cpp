// tarsk.Network: the network-wide algorithm and sampling settings, and the
// network's identifier, name and description (the main submodel's header).
#include <string>

#include "foundation/header.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_text.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"

JNIEXPORT jint JNICALL Java_tarsk_Network_getRandSeed(JNIEnv* env, jobject self) {
  // The spelled-out return type makes the lambda hand Guard a jint whatever integer type the
  // engine's getter has. The other number and flag getters do the same with their JNI type.
  return Guard(env, [&]() -> jint { return GetNetworkPeer(env, self)->GetRandSeed(); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setRandSeed(JNIEnv* env, jobject self, jint value) {
  Guard(env, [&] { GetNetworkPeer(env, self)->SetRandSeed(value); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getSampleCount(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jint { return GetNetworkPeer(env, self)->GetNumberOfSamples(); });
}

// A count below 1 is refused by the engine and ignored here.
JNIEXPORT void JNICALL Java_tarsk_Network_setSampleCount(JNIEnv* env, jobject self, jint value) {
  // No exception reports the refusal; a caller that needs to know reads the count back with
  // getSampleCount.
  Guard(env, [&] { GetNetworkPeer(env, self)->SetNumberOfSamples(value); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDiscretizationSampleCount(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jint { return GetNetworkPeer(env, self)->GetNumberOfDiscretizationSamples(); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDiscretizationSampleCount(JNIEnv* env, jobject self, jint value) {
  // Uses engine accessors of its own, not those of the sample count above, so a caller that wants
  // both changed has to call both setters.
  Guard(env, [&] { GetNetworkPeer(env, self)->SetNumberOfDiscretizationSamples(value); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isOutlierRejectionEnabled(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return GetNetworkPeer(env, self)->GetOutlierRejection(); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setOutlierRejectionEnabled(JNIEnv* env, jobject self, jboolean flag) {
  // jboolean is an unsigned 8-bit number in C++. The comparison makes a bool of it, with a value
  // such as 2 counting as true just like 1; the other flag setters here convert the same way.
  Guard(env, [&] { GetNetworkPeer(env, self)->SetOutlierRejection(flag != JNI_FALSE); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isZeroAvoidanceEnabled(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return GetNetworkPeer(env, self)->GetZeroAvoidance(); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setZeroAvoidanceEnabled(JNIEnv* env, jobject self, jboolean flag) {
  Guard(env, [&] { GetNetworkPeer(env, self)->SetZeroAvoidance(flag != JNI_FALSE); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNoisyDecompositionEnabled(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return GetNetworkPeer(env, self)->GetNoisyDecomposition(); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyDecompositionEnabled(JNIEnv* env, jobject self, jboolean flag) {
  Guard(env, [&] { GetNetworkPeer(env, self)->SetNoisyDecomposition(flag != JNI_FALSE); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNoisyDecompositionLimit(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jint { return GetNetworkPeer(env, self)->GetNoisyDecompositionLimit(); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyDecompositionLimit(JNIEnv* env, jobject self, jint value) {
  // The limit goes in on its own; this function does not switch noisy decomposition on or off,
  // which is left to setNoisyDecompositionEnabled.
  Guard(env, [&] { GetNetworkPeer(env, self)->SetNoisyDecompositionLimit(value); });
}

// Codes outside 0..12 (compared as unsigned, so negative ones too) are ignored.
JNIEXPORT void JNICALL Java_tarsk_Network_setBayesianAlgorithm(JNIEnv* env, jobject self, jint value) {
  // The cast folds the lower bound into the upper one: -1 becomes 4294967295, which is above 12
  // and so fails the same test as 13.
  Guard(env, [&] { GetNetworkPeer(env, self)->SetDefaultBNAlgorithm(static_cast<unsigned>(value)); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getBayesianAlgorithm(JNIEnv* env, jobject self) {
  // After an ignored code this still gives the algorithm set before, which is how a caller can
  // tell that its code was not taken.
  return Guard(env, [&]() -> jint { return GetNetworkPeer(env, self)->GetDefaultBNAlgorithm(); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setInfluenceDiagramAlgorithm(JNIEnv* env, jobject self, jint value) {
  // Same cast as for the Bayesian algorithm, so a negative code reaches the engine as a large
  // unsigned one. The two defaults are set and read through separate accessors.
  Guard(env, [&] { GetNetworkPeer(env, self)->SetDefaultIDAlgorithm(static_cast<unsigned>(value)); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getInfluenceDiagramAlgorithm(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jint { return GetNetworkPeer(env, self)->GetDefaultIDAlgorithm(); });
}

// The network header checks the syntax only: a network may share its
// identifier with one of its nodes.
JNIEXPORT void JNICALL Java_tarsk_Network_setId(JNIEnv* env, jobject self, jstring id) {
  Guard(env, [&] {
    VRK_header& header = GetNetworkPeer(env, self)->Header();
    // The text is held in a local string because SetId takes a plain pointer, which has to stay
    // valid during the call. CheckIdentifier looks at the identifier first; the status of SetId is
    // still examined after it.
    std::string text = CheckIdentifier(env, id);
    RaiseIfFailed("SetId", header.SetId(text.c_str()));
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getId(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return Utf8ToJavaString(env, GetNetworkPeer(env, self)->Header().GetId()); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setName(JNIEnv* env, jobject self, jstring name) {
  Guard(env, [&] {
    VRK_header& header = GetNetworkPeer(env, self)->Header();
    RaiseIfFailed("SetName", header.SetName(JavaStringToUtf8(env, name).c_str()));
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getName(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return Utf8ToJavaString(env, GetNetworkPeer(env, self)->Header().GetName()); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDescription(JNIEnv* env, jobject self, jstring text) {
  Guard(env, [&] {
    VRK_header& header = GetNetworkPeer(env, self)->Header();
    // What Java calls the description is the header's comment, hence the engine's name SetComment
    // in the error; getDescription reads it back through GetComment.
    RaiseIfFailed("SetComment", header.SetComment(JavaStringToUtf8(env, text).c_str()));
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getDescription(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return Utf8ToJavaString(env, GetNetworkPeer(env, self)->Header().GetComment()); });
}
