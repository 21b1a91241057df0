// tarsk.Network: the outcome-strength orders of the temporal definitions of
// noisy-MAX plate nodes, one order (a permutation of the parent's outcomes)
// per parent of the temporal definition.
#include <string>
#include <vector>

#include "definitions/noisy_max.h"
#include "foundation/int_array.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Why outcome-strength orders were refused: the node has no temporal
// definition of that order (-51), or the orders are not one permutation of
// the outcomes of each temporal parent of the order (-4).
std::string StrengthsRefusedReason(JNIEnv* env, jobject self, jint node, int order, int status) {
  VRK_network* net = GetNetworkPeer(env, self);
  const VRK_node* n = net->GetNode(node);
  std::string id = "'" + NodeIdText(n) + "'";
  if (status == -51 && net->GetTemporalType(node) != VRK_node::kPlate)
    return "Node " + id + " is not a plate node: only plate nodes have temporal definitions";
  if (status == -51)
    return "Node " + id + " has no temporal parents of order " + std::to_string(order) +
           ", so no temporal definition of that order";
  std::vector<VRK_intArray> current;
  static_cast<const VRK_noisyMAX*>(n->GetDefinition())->GetTemporalParentOutcomeStrengths(order, current);
  return "The temporal definition of order " + std::to_string(order) + " of node " + id + " needs " +
         std::to_string(current.size()) +
         " outcome orders, one per parent, each a permutation of the indices of that parent's outcomes";
}

}  // namespace

// Without a temporal definition of that order the answer is an empty array.
JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNoisyTemporalParentStrengths__II(JNIEnv* env, jobject self,
                                                                                     jint node, jint order) {
  return Guard(env, [&] {
    std::vector<VRK_intArray> strengths;
    NoisyMaxOf(env, self, node)->GetTemporalParentOutcomeStrengths(order, strengths);
    std::vector<std::vector<int>> rows(strengths.size());
    for (size_t i = 0; i < strengths.size(); i++)
      for (int j = 0; j < strengths[i].GetSize(); j++) rows[i].push_back(strengths[i][j]);
    return NewJavaIntMatrix(env, rows);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNoisyTemporalParentStrengths__Ljava_lang_String_2I(
    JNIEnv* env, jobject self, jstring node, jint order) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNoisyTemporalParentStrengths__II, order);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyTemporalParentStrengths__II_3_3I(JNIEnv* env, jobject self,
                                                                                  jint node, jint order,
                                                                                  jobjectArray strengths) {
  Guard(env, [&] {
    VRK_noisyMAX* def = NoisyMaxOf(env, self, node);
    std::vector<std::vector<int>> rows = JavaIntMatrixToVector(env, strengths);
    std::vector<VRK_intArray> orders(rows.size());
    for (size_t i = 0; i < rows.size(); i++)
      for (int v : rows[i]) orders[i].Add(v);
    int status = def->SetTemporalParentOutcomeStrengths(order, orders);
    if (status != 0)
      ThrowEngineError("SetTemporalParentOutcomeStrengths", status,
                       StrengthsRefusedReason(env, self, node, order, status));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyTemporalParentStrengths__Ljava_lang_String_2I_3_3I(
    JNIEnv* env, jobject self, jstring node, jint order, jobjectArray strengths) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNoisyTemporalParentStrengths__II_3_3I, order, strengths);
}
