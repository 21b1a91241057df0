// tarsk.learning.BayesianSearch and tarsk.learning.GreedyThickThinning: one
// options record each; the second switches greedy thick thinning on for good
// at its first learn.
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/learner_options.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_bayesian_search.h"
#include "jni/natives/learning_greedy_thick_thinning.h"
#include "learning/data/dataset.h"
#include "learning/structure/bayesian_search.h"
#include "network/network.h"

namespace {

using BS = VRK_bayesianSearch;

// Serves both Java classes, because each of them owns a VRK_bayesianSearch. It throws for a null
// or closed object.
VRK_bayesianSearch& Peer(JNIEnv* env, jobject self) { return *GetNativePeer<VRK_bayesianSearch>(env, self); }

// The new network, or a thrown "Learn" with the engine's code and the
// reasons the learner logged in the new network.
jobject Learn(JNIEnv* env, jobject self, jobject data, double* score) {
  // The data set is checked first, so a bad argument is reported before a Java network is made.
  const VRK_dataset& dataset = DataSetArgument(env, data);
  jobject network = NewJavaNetwork(env);
  // The new network needs no monitor: no other thread has seen the object yet.
  VRK_network& net = *GetNetworkPeer(env, network);
  // A failure leaves by exception here, so a partly learned network is not returned to Java. The
  // score pointer may be null when the caller has no use for the score.
  RaiseIfFailed("Learn", Peer(env, self).Learn(dataset, net, nullptr, nullptr, score, nullptr, nullptr));
  return network;
}

}  // namespace

// Ownership of the record passes to the Java object as a plain address. It lives until that
// address comes back through deleteNative.
JNIEXPORT jlong JNICALL Java_tarsk_learning_BayesianSearch_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_bayesianSearch()); });
}

// The address is an argument because the method is static and has no wrapper at hand. Zero is
// accepted, since deleting a null pointer does nothing.
JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_bayesianSearch*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setMaxParents(JNIEnv* env, jobject self, jint value) {
  // The member pointer selects the field, and the getter below uses the same one, so the two
  // cannot drift apart. The limits are the engine's own constant, which means a changed limit
  // needs no edit here.
  SetCheckedOption(env, self, &BS::maxParents, value, BS::kMaxParentsRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BayesianSearch_getMaxParents(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::maxParents);
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setMaxSearchTime(JNIEnv* env, jobject self, jint value) {
  SetCheckedOption(env, self, &BS::maxSearchTime, value, BS::kMaxSearchTimeRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BayesianSearch_getMaxSearchTime(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::maxSearchTime);
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setRandSeed(JNIEnv* env, jobject self, jint value) {
  // No range is passed for the seed, unlike for the other numeric options of this class.
  SetOption(env, self, &BS::randSeed, value);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BayesianSearch_getRandSeed(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::randSeed);
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setIterationCount(JNIEnv* env, jobject self, jint value) {
  SetCheckedOption(env, self, &BS::iterationCount, value, BS::kIterationCountRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BayesianSearch_getIterationCount(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::iterationCount);
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setPriorSampleSize(JNIEnv* env, jobject self, jint value) {
  SetCheckedOption(env, self, &BS::priorSampleSize, value, BS::kPriorSampleSizeRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BayesianSearch_getPriorSampleSize(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::priorSampleSize);
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setLinkProbability(JNIEnv* env, jobject self,
                                                                             jdouble value) {
  // The helper is the same as for the integer options; here the member pointer selects a
  // floating-point field and the range constant goes with it.
  SetCheckedOption(env, self, &BS::linkProbability, value, BS::kLinkProbabilityRange);
}

JNIEXPORT jdouble JNICALL Java_tarsk_learning_BayesianSearch_getLinkProbability(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::linkProbability);
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setPriorLinkProbability(JNIEnv* env, jobject self,
                                                                                  jdouble value) {
  SetCheckedOption(env, self, &BS::priorLinkProbability, value, BS::kPriorLinkProbabilityRange);
}

JNIEXPORT jdouble JNICALL Java_tarsk_learning_BayesianSearch_getPriorLinkProbability(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::priorLinkProbability);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_BayesianSearch_getBkKnowledge(JNIEnv* env, jobject self) {
  // Each call builds another Java object from the learner's record, so Java code should not expect
  // to get back the very object it once passed to setBkKnowledge.
  return Guard(env, [&] { return NewJavaBkKnowledge(env, Peer(env, self).bkKnowledge); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BayesianSearch_setBkKnowledge(JNIEnv* env, jobject self,
                                                                         jobject knowledge) {
  Guard(env, [&] {
    // Both objects are locked because one is read while the other is written. The knowledge counts
    // as an input of the learner, hence its different rank.
    HoldMonitors(env, {{self, LockRank::kSession}, {knowledge, LockRank::kInput}});
    // The learner's record is filled in place, so the setting stays with this learner for later
    // calls of learn.
    CopyJavaBkKnowledge(env, knowledge, Peer(env, self).bkKnowledge);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_BayesianSearch_learn(JNIEnv* env, jobject self, jobject data) {
  return Guard(env, [&] {
    // Both monitors are held for the whole search, so neither the options nor the data can be
    // closed under it. Another thread that needs one of them waits until learning ends.
    HoldMonitors(env, {{self, LockRank::kSession}, {data, LockRank::kDataSet}});
    // The start value keeps the number defined even if the engine reports success without writing
    // a score.
    double score = 0;
    jobject network = Learn(env, self, data, &score);
    // Reached only after a successful run: when Learn throws, the object keeps the lastScore of
    // the run before.
    SetJavaDoubleField(env, self, "lastScore", score);
    return network;
  });
}

// Greedy thick thinning has no seed setter: its restarts take this fixed
// seed, so that the same data give the same network on every call.
constexpr int kGreedyThickThinningSeed = 1;

JNIEXPORT jlong JNICALL Java_tarsk_learning_GreedyThickThinning_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] {
    auto* options = new VRK_bayesianSearch();
    // The seed is set before Java gets the address, so no thread can see the record without it and
    // no lock is needed.
    options->randSeed = kGreedyThickThinningSeed;
    return reinterpret_cast<jlong>(options);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_GreedyThickThinning_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_bayesianSearch*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_GreedyThickThinning_setMaxParents(JNIEnv* env, jobject self, jint value) {
  // Field and range are those of BayesianSearch, as both classes share the record type. A new
  // limit there applies here too.
  SetCheckedOption(env, self, &BS::maxParents, value, BS::kMaxParentsRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_GreedyThickThinning_getMaxParents(JNIEnv* env, jobject self) {
  return GetOption(env, self, &BS::maxParents);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_GreedyThickThinning_getBkKnowledge(JNIEnv* env, jobject self) {
  // Forwarding works although self is of another Java class: the called function uses self only to
  // reach the peer, and the peer has the same type. Giving either class a peer of its own would
  // break this.
  return Java_tarsk_learning_BayesianSearch_getBkKnowledge(env, self);
}

JNIEXPORT void JNICALL Java_tarsk_learning_GreedyThickThinning_setBkKnowledge(JNIEnv* env, jobject self,
                                                                              jobject knowledge) {
  // The called function takes the monitors of self and knowledge, so none are taken here.
  Java_tarsk_learning_BayesianSearch_setBkKnowledge(env, self, knowledge);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_GreedyThickThinning_learn(JNIEnv* env, jobject self, jobject data) {
  return Guard(env, [&] {
    HoldMonitors(env, {{self, LockRank::kSession}, {data, LockRank::kDataSet}});
    // Must be set before Learn, which runs the search with this same record. It is written under
    // the monitor of self and stays set even when the run fails.
    Peer(env, self).greedyThickThinning = true;
    // The null score means that nothing is stored in the Java object, in contrast to
    // BayesianSearch, which fills lastScore.
    return Learn(env, self, data, nullptr);
  });
}
