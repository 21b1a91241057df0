// tarsk.Network: the native network's life, and belief updating.
#include "foundation/logger.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"

// An empty network: slots for 64 nodes, the default settings, identifier and
// name "Unnamed". 0 when it cannot be made.
JNIEXPORT jlong JNICALL Java_tarsk_Network_createNative(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_network()); });
}

// 0 (a network that was never made) is ignored.
JNIEXPORT void JNICALL Java_tarsk_Network_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_network*>(peer); });
}

// Uses the algorithm the network's codes select; the exception carries every
// message the update logged.
JNIEXPORT void JNICALL Java_tarsk_Network_updateBeliefs(JNIEnv* env, jobject self) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    RaiseIfFailed("UpdateBeliefs", net->UpdateBeliefs());
  });
}
