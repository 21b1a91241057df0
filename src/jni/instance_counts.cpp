// tarsk.InstanceCounts: the number of data records behind each configuration
// of every node's parents, and Network.calcConfidenceIntervals, which bounds
// posteriors by redrawing the parameters according to such counts.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/rand_gen.h"
#include "jni/glue/data_match.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/monitor_scope.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/instance_counts.h"
#include "jni/natives/network.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/instance_counts.h"
#include "network/network.h"

namespace {

// A null or closed object throws inside GetNativePeer, before the dereference. The callers below
// take the monitor of self first, since the reference is good only as long as the peer exists.
VRK_instanceCounts& Peer(JNIEnv* env, jobject self) { return *GetNativePeer<VRK_instanceCounts>(env, self); }

}  // namespace

JNIEXPORT jlong JNICALL Java_tarsk_InstanceCounts_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_instanceCounts()); });
}

// A static native has no object to read the field from, so the address comes as an argument. An
// address of 0 does nothing, as delete accepts null.
JNIEXPORT void JNICALL Java_tarsk_InstanceCounts_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_instanceCounts*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_InstanceCounts_setUniform(JNIEnv* env, jobject self, jobject net, jint count) {
  Guard(env, [&] {
    // The monitors come before the peers are read: otherwise a close() on another thread could
    // free an object between the lookup and its use.
    HoldMonitors(env, {{self, LockRank::kInput}, {net, LockRank::kNetwork}});
    VRK_instanceCounts& counts = Peer(env, self);
    std::string why;
    // The engine writes its reason into why, which then goes into the raised error along with the
    // result code.
    RaiseIfFailed("SetUniform", counts.SetUniform(*GetNetworkPeer(env, net), count, &why), why);
  });
}

JNIEXPORT void JNICALL Java_tarsk_InstanceCounts_calculate(JNIEnv* env, jobject self, jobject net, jobject data,
                                                          jobjectArray matching) {
  Guard(env, [&] {
    // The rank belongs to the kind of object and not to its place in the argument list: a network
    // has kNetwork here and also where it is self.
    HoldMonitors(env, {{self, LockRank::kInput}, {data, LockRank::kDataSet}, {net, LockRank::kNetwork}});
    VRK_instanceCounts& counts = Peer(env, self);
    // The engine has its own match type, so node, slice and column are copied one by one, in the
    // order of the Java array.
    std::vector<VRK_dataMatch> matches;
    for (const VRK_jniDataMatch& m : ReadDataMatchArray(env, matching))
      matches.push_back(VRK_dataMatch{m.node, m.slice, m.column});
    VRK_network* network = GetNetworkPeer(env, net);
    std::string why;
    RaiseIfFailed("Calculate", counts.Calculate(*network, *GetNativePeer<VRK_dataset>(env, data), matches, &why), why);
  });
}

// Gives one row for each entry of the engine's result, with the bounds of its intervals laid end
// to end. The pairs (0.1, 0.3) and (0.5, 0.8) become the row 0.1, 0.3, 0.5, 0.8, so interval k
// starts at index 2k.
JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_calcConfidenceIntervals___3ILtarsk_InstanceCounts_2DII(
    JNIEnv* env, jobject self, jintArray nodes, jobject counts, jdouble level, jint samples, jint seed) {
  return Guard(env, [&] {
    HoldMonitors(env, {{counts, LockRank::kInput}, {self, LockRank::kNetwork}});
    VRK_network* network = GetNetworkPeer(env, self);
    std::vector<int> handles = JavaIntArrayToVector(env, nodes);
    // Thrown before the seeding below, so an empty request leaves the network's random generator
    // alone.
    if (handles.empty()) throw std::invalid_argument("No nodes specified for confidence intervals calculation.");
    VRK_intArray list;
    for (int h : handles) list.Add(h);
    // A fixed non-zero seed makes the draws, and so the result, repeatable.
    network->GetRandGen()->Seed(seed);
    std::vector<std::vector<std::pair<double, double>>> intervals;
    RaiseIfFailed("CalcConfidenceIntervals",
                  network->CalcConfidenceIntervals(list, *GetNativePeer<VRK_instanceCounts>(env, counts), samples,
                                                   intervals, level));
    std::vector<std::vector<double>> rows;
    for (const std::vector<std::pair<double, double>>& node : intervals) {
      // The row is added even if the node has no intervals, which keeps row numbers in step with
      // the engine's result.
      rows.emplace_back();
      for (const std::pair<double, double>& bounds : node) {
        rows.back().push_back(bounds.first);
        rows.back().push_back(bounds.second);
      }
    }
    return NewJavaDoubleMatrix(env, rows);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_calcConfidenceIntervals___3Ljava_lang_String_2Ltarsk_InstanceCounts_2DII(
    JNIEnv* env, jobject self, jobjectArray nodes, jobject counts, jdouble level, jint samples, jint seed) {
  return Guard(env, [&] {
    // The called overload takes the same monitors again, which is harmless because Java monitors
    // are re-entrant. Taking them here as well keeps the nodes from changing between the
    // identifier lookup and the calculation.
    HoldMonitors(env, {{counts, LockRank::kInput}, {self, LockRank::kNetwork}});
    LocalRef<jintArray> handles(env, NodeIdsToHandles(env, self, nodes));
    return Java_tarsk_Network_calcConfidenceIntervals___3ILtarsk_InstanceCounts_2DII(env, self, handles.get(), counts,
                                                                                    level, samples, seed);
  });
}
