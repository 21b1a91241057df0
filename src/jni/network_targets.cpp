// tarsk.Network: target nodes, the nodes whose beliefs an update must give.
#include <stdexcept>
#include <string>

#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

// Also refused when the node already has the requested state.
JNIEXPORT void JNICALL Java_tarsk_Network_setTarget__IZ(JNIEnv* env, jobject self, jint node, jboolean on) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    VRK_node* n = CheckNodeHandle(net, node);
    // CheckNodeHandle has accepted the handle, so n can supply the identifier for the message. The
    // text follows from the requested state: a refused on = true reads "it is a target already", a
    // refused on = false "it is no target".
    if (net->SetTarget(node, on != JNI_FALSE) != 0)
      throw std::runtime_error("Cannot change target status for node '" + NodeIdText(n) +
                               (on != JNI_FALSE ? "': it is a target already" : "': it is no target"));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTarget__Ljava_lang_String_2Z(JNIEnv* env, jobject self, jstring node,
                                                                        jboolean on) {
  // The handle overload does the work, so both forms share one set of checks and messages.
  WithNodeId(env, self, node, Java_tarsk_Network_setTarget__IZ, on);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTarget__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean {
    VRK_network* net = GetNetworkPeer(env, self);
    CheckNodeHandle(net, node);
    // A zero or negative answer gives false, so a status code below 0 cannot pass for a target.
    return net->IsTarget(node) > 0;
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isTarget__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                          jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isTarget__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_clearAllTargets(JNIEnv* env, jobject self) {
  // Concerns the whole network, so there is no handle to check.
  Guard(env, [&] { GetNetworkPeer(env, self)->ClearAllTargets(); });
}
