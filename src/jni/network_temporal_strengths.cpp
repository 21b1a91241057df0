// tarsk.Network: the outcome-strength orders of the temporal definitions of
// noisy-MAX plate nodes, one order (a permutation of the parent's outcomes)
// per parent of the temporal definition.
#include <vector>

#include "definitions/noisy_max.h"
#include "foundation/int_array.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"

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
    RaiseIfFailed("SetTemporalParentOutcomeStrengths", def->SetTemporalParentOutcomeStrengths(order, orders));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNoisyTemporalParentStrengths__Ljava_lang_String_2I_3_3I(
    JNIEnv* env, jobject self, jstring node, jint order, jobjectArray strengths) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNoisyTemporalParentStrengths__II_3_3I, order, strengths);
}
