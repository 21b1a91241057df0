// tarsk.Network: the probability of the evidence and the most probable
// explanation of the nodes without evidence.
#include <utility>
#include <vector>

#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"

// A failure is reported with the engine's code of the fault (-51 for networks
// with decision, utility, equation or MAU nodes, -4 for a table holding a
// number that is no probability, -42 when memory ran out) and its messages.
JNIEXPORT jdouble JNICALL Java_tarsk_Network_probEvidence(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    double probability = 0;
    RaiseIfFailed("ProbEvidence", net->ProbEvidence(&probability, false));
    return probability;
  });
}

// A tarsk.MpeResults: the two probabilities and, in pair order, the nodes and
// their outcomes (empty when every node has evidence). The search is seeded
// from the clock, so two calls may differ.
JNIEXPORT jobject JNICALL Java_tarsk_Network_mostProbableExplanation(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    std::vector<std::pair<int, int>> explanation;
    double probability = 0, evidenceProbability = 0;
    RaiseIfFailed("AnnealedMPE",
                  GetNetworkPeer(env, self)->AnnealedMPE(explanation, &probability, &evidenceProbability, 0, nullptr));
    std::vector<int> nodes, outcomes;
    for (const std::pair<int, int>& p : explanation) {
      nodes.push_back(p.first);
      outcomes.push_back(p.second);
    }
    LocalRef<jintArray> nodeArray(env, NewJavaIntArray(env, nodes));
    LocalRef<jintArray> outcomeArray(env, NewJavaIntArray(env, outcomes));
    return NewJavaObject(env, "tarsk/MpeResults", "(DD[I[I)V", probability, evidenceProbability, nodeArray.get(),
                         outcomeArray.get());
  });
}
