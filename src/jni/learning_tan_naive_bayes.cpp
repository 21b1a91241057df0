// tarsk.learning.TAN and tarsk.learning.NaiveBayes: a class variable each
// (TAN also a time limit and a seed); learn answers a new tarsk.Network.
// Neither changes the caller's data set.
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/learner_options.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_naive_bayes.h"
#include "jni/natives/learning_tan.h"
#include "learning/data/dataset.h"
#include "learning/structure/naive_bayes.h"
#include "learning/structure/tan.h"
#include "network/network.h"

// Two learners that build a network around a class variable share one scheme here: a native object
// per Java object, options set beforehand, and a learn call that fills a newly created Java
// Network. The class variable is kept as text, since no data set is known when it is set. The
// learners differ in how they take the data: TAN reads the caller's data set through a const
// reference, while NaiveBayes works on a copy of its own.
JNIEXPORT jlong JNICALL Java_tarsk_learning_TAN_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_tan()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_TAN_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_tan*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_TAN_setMaxSearchTime(JNIEnv* env, jobject self, jint value) {
  // The time limit is checked against the range of VRK_tan, whereas the seed below takes every
  // int.
  SetCheckedOption(env, self, &VRK_tan::maxSearchTime, value, VRK_tan::kMaxSearchTimeRange);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_TAN_getMaxSearchTime(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_tan::maxSearchTime);
}

JNIEXPORT void JNICALL Java_tarsk_learning_TAN_setRandSeed(JNIEnv* env, jobject self, jint value) {
  SetOption(env, self, &VRK_tan::randSeed, value);
}

JNIEXPORT jint JNICALL Java_tarsk_learning_TAN_getRandSeed(JNIEnv* env, jobject self) {
  return GetOption(env, self, &VRK_tan::randSeed);
}

JNIEXPORT void JNICALL Java_tarsk_learning_TAN_setClassVariableId(JNIEnv* env, jobject self, jstring id) {
  // The identifier is stored without a lookup, so a name that no column bears can first show up in
  // learn.
  SetTextOption(env, self, &VRK_tan::classVariableId, id);
}

JNIEXPORT jstring JNICALL Java_tarsk_learning_TAN_getClassVariableId(JNIEnv* env, jobject self) {
  return GetTextOption(env, self, &VRK_tan::classVariableId);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_TAN_learn(JNIEnv* env, jobject self, jobject data) {
  return Guard(env, [&] {
    // The data set stays locked for the learning run because TAN reads the original, not a
    // snapshot.
    HoldMonitors(env, {{self, LockRank::kSession}, {data, LockRank::kDataSet}});
    const VRK_dataset& dataset = DataSetArgument(env, data);
    jobject network = NewJavaNetwork(env);
    VRK_network& net = *GetNetworkPeer(env, network);
    // Learn writes into the peer of the new network. A refusal throws before the return, so an
    // unfinished network is not handed to Java.
    RaiseIfFailed("Learn", GetNativePeer<VRK_tan>(env, self)->Learn(dataset, net, nullptr, nullptr));
    return network;
  });
}

JNIEXPORT jlong JNICALL Java_tarsk_learning_NaiveBayes_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_naiveBayes()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_NaiveBayes_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_naiveBayes*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_NaiveBayes_setClassVariableId(JNIEnv* env, jobject self, jstring id) {
  SetTextOption(env, self, &VRK_naiveBayes::classVariableId, id);
}

JNIEXPORT jstring JNICALL Java_tarsk_learning_NaiveBayes_getClassVariableId(JNIEnv* env, jobject self) {
  return GetTextOption(env, self, &VRK_naiveBayes::classVariableId);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_NaiveBayes_learn(JNIEnv* env, jobject self, jobject data) {
  return Guard(env, [&] {
    HoldMonitors(env, {{self, LockRank::kSession}, {data, LockRank::kDataSet}});
    // Changes that Learn makes to its data end up in this copy, which is destroyed when the call
    // ends. It is taken after locking, so it shows one consistent state, and it costs the memory
    // of a second data set while learning runs.
    VRK_dataset copy(DataSetArgument(env, data));
    jobject network = NewJavaNetwork(env);
    VRK_network& net = *GetNetworkPeer(env, network);
    // The learner gets the copy; passing the caller's data set instead would expose it to those
    // changes.
    RaiseIfFailed("Learn", GetNativePeer<VRK_naiveBayes>(env, self)->Learn(copy, net, nullptr, nullptr));
    return network;
  });
}
