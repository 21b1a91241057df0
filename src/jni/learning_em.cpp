// tarsk.learning.EM: the options of parameter learning and the two learn
// overloads (fixed nodes by identifier or by handle).
#include <vector>

#include "jni/glue/data_match.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/learner_options.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_em.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"

namespace {

// Parameter learning by EM is configured and run here on a native VRK_em that belongs to the Java
// object. Plain options are read and written through member pointers, while the equivalent sample
// size and the randomize and uniformize switches go through setters of VRK_em because they affect
// one another. Both learn overloads lock the learner, the data set and the network, reduce the
// fixed nodes to a list of handles and hand over to RunEmLearn. That function converts the
// matches, runs EM and stores the score in the Java object.
VRK_em& Peer(JNIEnv* env, jobject self) { return *GetNativePeer<VRK_em>(env, self); }

// The body of both learn overloads: the score goes to "lastScore" only on
// success.
void RunEmLearn(JNIEnv* env, jobject self, jobject data, jobject net, jobjectArray matching,
                const std::vector<int>& fixed) {
  // The monitors of all three objects are already held by the calling overload; this function
  // takes none itself.
  VRK_network* network = GetNetworkPeer(env, net);
  VRK_dataset* dataset = GetNativePeer<VRK_dataset>(env, data);
  std::vector<VRK_dataMatch> matches;
  // VRK_dataMatch is filled by position as node, slice, column, which is not the order of the Java
  // constructor. Column 2 matched to node 5 in slice 0 becomes {5, 0, 2}.
  for (const VRK_jniDataMatch& m : ReadDataMatchArray(env, matching))
    matches.push_back(VRK_dataMatch{m.node, m.slice, m.column});
  double score = 0;
  // A refusal carries what EM logged during this call (the guard collects it).
  RaiseIfFailed("Learn", Peer(env, self).Learn(*dataset, *network, matches, fixed, &score, nullptr));
  SetJavaDoubleField(env, self, "lastScore", score);
}

}  // namespace

JNIEXPORT jlong JNICALL Java_tarsk_learning_EM_createNative(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_em()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_EM_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_em*>(peer); });
}

// A negative size is refused; any size is ignored (nothing reported) while
// randomizing or uniformizing is on.
JNIEXPORT void JNICALL Java_tarsk_learning_EM_setEqSampleSize(JNIEnv* env, jobject self, jint size) {
  Guard(env, [&] {
    VRK_em& em = Peer(env, self);
    // The range is checked before the setter decides whether to ignore the size, so -1 is refused
    // even while randomizing is on.
    CheckSettingRange(VRK_em::kEqSampleSizeRange, size);
    // The size is stored as a float, which holds whole numbers exactly up to 16777216; 16777217
    // would read back as 16777216.
    em.SetEqSampleSize(static_cast<float>(size));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_EM_getEqSampleSize(JNIEnv* env, jobject self) {
  // The cast cuts any fraction toward zero.
  return Guard(env, [&] { return static_cast<jint>(Peer(env, self).eqSampleSize); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_EM_setRandomizeParameters(JNIEnv* env, jobject self, jboolean on) {
  // The setter is used instead of SetOption because this switch decides whether a sample size is
  // accepted. The getter can read the field directly.
  Guard(env, [&] { Peer(env, self).SetRandomizeParameters(on != JNI_FALSE); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_EM_getRandomizeParameters(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_em::randomizeParameters);
}

JNIEXPORT void JNICALL Java_tarsk_learning_EM_setSeed(JNIEnv* env, jobject self, jint seed) {
  // No range is applied: every int is passed on as a seed.
  SetOption(env, self, &VRK_em::seed, seed);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_EM_getSeed(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_em::seed);
}

JNIEXPORT void JNICALL Java_tarsk_learning_EM_setUniformizeParameters(JNIEnv* env, jobject self, jboolean on) {
  Guard(env, [&] { Peer(env, self).SetUniformizeParameters(on != JNI_FALSE); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_EM_getUniformizeParameters(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_em::uniformizeParameters);
}

JNIEXPORT void JNICALL Java_tarsk_learning_EM_setRelevance(JNIEnv* env, jobject self, jboolean on) {
  SetOption(env, self, &VRK_em::relevance, on);
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_EM_getRelevance(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_em::relevance);
}

JNIEXPORT void JNICALL Java_tarsk_learning_EM_setAutoSlices(JNIEnv* env, jobject self, jboolean on) {
  SetOption(env, self, &VRK_em::autoSlices, on);
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_EM_getAutoSlices(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_em::autoSlices);
}

JNIEXPORT void JNICALL
Java_tarsk_learning_EM_learn__Ltarsk_learning_DataSet_2Ltarsk_Network_2_3Ltarsk_learning_DataMatch_2_3Ljava_lang_String_2(
    JNIEnv* env, jobject self, jobject data, jobject net, jobjectArray matching, jobjectArray fixedNodes) {
  Guard(env, [&] {
    // Locking precedes the identifier lookup, so the handles found belong to the same state of the
    // network that EM then works on.
    HoldMonitors(env, {{self, LockRank::kInput}, {data, LockRank::kDataSet}, {net, LockRank::kNetwork}});
    std::vector<int> fixed;
    // A null array means that no node is fixed. Identifiers have meaning only within a network, so
    // its peer is needed here already, before RunEmLearn fetches it again.
    if (fixedNodes != nullptr) fixed = NodeIdsToHandleList(env, GetNetworkPeer(env, net), fixedNodes);
    RunEmLearn(env, self, data, net, matching, fixed);
  });
}

JNIEXPORT void JNICALL
Java_tarsk_learning_EM_learn__Ltarsk_learning_DataSet_2Ltarsk_Network_2_3Ltarsk_learning_DataMatch_2_3I(
    JNIEnv* env, jobject self, jobject data, jobject net, jobjectArray matching, jintArray fixedNodes) {
  Guard(env, [&] {
    HoldMonitors(env, {{self, LockRank::kInput}, {data, LockRank::kDataSet}, {net, LockRank::kNetwork}});
    std::vector<int> fixed;
    // Handles are taken over as given, without a lookup in the network; null again means that no
    // node is fixed.
    if (fixedNodes != nullptr) fixed = JavaIntArrayToVector(env, fixedNodes);
    RunEmLearn(env, self, data, net, matching, fixed);
  });
}
