// tarsk.learning.Pattern: a learned pattern of edge marks, read and edited
// with range checks, tested for cycles and turned into a network.
#include <stdexcept>
#include <string>

#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/learner_options.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_pattern.h"
#include "learning/data/dataset.h"
#include "learning/structure/pattern.h"

namespace {

VRK_pattern& Peer(JNIEnv* env, jobject self) { return *GetNativePeer<VRK_pattern>(env, self); }

void CheckEdgeIndex(const VRK_pattern& p, int index) {
  if (index < 0 || index >= p.GetSize()) throw std::invalid_argument("Invalid edge index: " + std::to_string(index));
}

}  // namespace

JNIEXPORT jlong JNICALL Java_tarsk_learning_Pattern_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_pattern()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_Pattern_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_pattern*>(peer); });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_Pattern_getSize(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Peer(env, self).GetSize()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_Pattern_setSize(JNIEnv* env, jobject self, jint size) {
  Guard(env, [&] {
    if (size < 0) throw std::length_error("Invalid pattern size: " + std::to_string(size));
    Peer(env, self).SetSize(size);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_Pattern_getEdge(JNIEnv* env, jobject self, jint from, jint to) {
  return Guard(env, [&] {
    VRK_pattern& p = Peer(env, self);
    CheckEdgeIndex(p, from);
    CheckEdgeIndex(p, to);
    return static_cast<jint>(p.GetEdge(from, to));
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_Pattern_setEdge(JNIEnv* env, jobject self, jint from, jint to,
                                                           jint type) {
  Guard(env, [&] {
    VRK_pattern& p = Peer(env, self);
    CheckEdgeIndex(p, from);
    CheckEdgeIndex(p, to);
    if (type < 0 || type > 2) throw std::invalid_argument("Invalid edge type: " + std::to_string(type));
    p.SetEdge(from, to, type);
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_Pattern_hasCycle(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return Peer(env, self).HasCycle() ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_Pattern_isDAG(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return Peer(env, self).IsDAG() ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Pattern_makeNetwork(JNIEnv* env, jobject self, jobject data) {
  return Guard(env, [&] {
    HoldMonitors(env, {{self, LockRank::kSession}, {data, LockRank::kDataSet}});
    const VRK_dataset& dataset = DataSetArgument(env, data);
    VRK_pattern& p = Peer(env, self);
    // Pattern variable k is data-set column k, one for one: a pattern of
    // fewer variables would leave the last columns out of the network.
    int columns = dataset.GetNumberOfVariables();
    if (columns != p.GetSize())
      throw std::invalid_argument("The data set has " + std::to_string(columns) + " variables and the pattern " +
                                  std::to_string(p.GetSize()) + ": pattern variable k is column k of the data set, " +
                                  "so the counts must be equal (setSize(" + std::to_string(columns) + "))");
    // A lone mark stands for no edge, which orientation would drop without
    // a word: most likely one of the two marks of an undirected edge.
    int a = 0, b = 0;
    if (p.FindLoneMark(a, b))
      throw std::invalid_argument("The edge between variables " + std::to_string(a) + " ('" +
                                  dataset.GetVariableId(a) + "') and " + std::to_string(b) + " ('" +
                                  dataset.GetVariableId(b) + "') is marked " + std::to_string(p.GetEdge(a, b)) +
                                  " one way and " + std::to_string(p.GetEdge(b, a)) +
                                  " the other: mark an undirected edge 1 both ways, an arc 2 one way and 0 the other");
    jobject network = NewJavaNetwork(env);
    // A refused arc leaves its reason in the new network's Logger; a pattern
    // that cannot be oriented leaves none.
    VRK_network& net = *GetNetworkPeer(env, network);
    if (!p.MakeNetwork(dataset, net)) ThrowEngineError("MakeNetwork", -1);
    return network;
  });
}
