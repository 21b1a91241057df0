// tarsk.Network: the annealed MAP search, the most probable joint outcome of a
// set of nodes given the evidence set in the network.
#include "foundation/int_array.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/algorithm_settings.h"
#include "network/network.h"

namespace {

// The fields of a tarsk.AnnealedMapTuning, in the order the search's tuning
// lists them.
VRK_annealedMapTuning ReadAnnealedMapTuning(JNIEnv* env, jobject tuning) {
  VRK_annealedMapTuning t;
  t.speed = GetJavaDoubleField(env, tuning, "speed");
  t.Tmin = GetJavaDoubleField(env, tuning, "Tmin");
  t.Tinit = GetJavaDoubleField(env, tuning, "Tinit");
  t.kReheat = GetJavaDoubleField(env, tuning, "kReheat");
  t.kMAP = GetJavaIntField(env, tuning, "kMAP");
  t.kRFC = GetJavaDoubleField(env, tuning, "kRFC");
  t.numCycle = GetJavaIntField(env, tuning, "numCycle");
  t.iReheatSteps = GetJavaIntField(env, tuning, "iReheatSteps");
  t.iStopSteps = GetJavaIntField(env, tuning, "iStopSteps");
  return t;
}

}  // namespace

// A tuning object replaces the network's tuning for this and every later
// search; one the search cannot run with is refused ("SetAnnealedMapTuning",
// -2, saying what a valid one is) before anything changes, instead of being
// ignored silently. A null tuning keeps the network's and seeds the search
// from the clock.
JNIEXPORT jobject JNICALL Java_tarsk_Network_annealedMap___3ILtarsk_AnnealedMapTuning_2(JNIEnv* env, jobject self,
                                                                                      jintArray nodes,
                                                                                      jobject tuning) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    int seed = 0;
    if (tuning) {
      VRK_annealedMapTuning t = ReadAnnealedMapTuning(env, tuning);
      seed = GetJavaIntField(env, tuning, "randSeed");
      int status = net->SetAnnealedMapTuning(t);
      if (status != 0)
        ThrowEngineError("SetAnnealedMapTuning", status,
                         "Invalid annealed MAP tuning: speed must lie in [0.5, 0.99], Tmin, Tinit and kReheat must be "
                         "positive with Tmin < Tinit, numCycle and iReheatSteps positive and iStopSteps at least "
                         "iReheatSteps");
    }
    // The search's copy of the network holds all its evidence: no finding
    // need be listed besides.
    VRK_intArray mapNodes, states;
    CopyJavaInts(env, nodes, mapNodes);
    double score = 0, evidenceProbability = 0;
    RaiseIfFailed("AnnealedMAP",
                  net->AnnealedMAP({}, mapNodes, states, &score, &evidenceProbability, seed, nullptr));
    LocalRef<jintArray> outcomes(env, NewJavaIntArray(env, states));
    return NewJavaObject(env, "tarsk/AnnealedMapResults", "(DD[I)V", score, evidenceProbability, outcomes.get());
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_annealedMap___3Ljava_lang_String_2Ltarsk_AnnealedMapTuning_2(
    JNIEnv* env, jobject self, jobjectArray nodes, jobject tuning) {
  return Guard(env, [&] {
    LocalRef<jintArray> handles(env, NodeIdsToHandles(env, self, nodes));
    return Java_tarsk_Network_annealedMap___3ILtarsk_AnnealedMapTuning_2(env, self, handles.get(), tuning);
  });
}
