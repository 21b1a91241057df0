// tarsk.Network: the parameters of DeMorgan nodes: the prior belief and, per
// parent, its type (0 inhibitor, 1 requirement, 2 cause, 3 barrier) and its
// weight in [0, 1], in the node's own definition and in its temporal
// definitions (parents counted among the temporal parents of one order).
// Positions are handed to the engine unchecked: it answers a bad one.
#include "definitions/demorgan.h"
#include "definitions/node_def.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"

namespace {

VRK_demorgan* DeMorganOf(JNIEnv* env, jobject self, jint node) {
  return CheckDefinition<VRK_demorgan>(GetNetworkPeer(env, self), node, VRK_nodeDef::kDemorgan, "DeMorgan");
}

// A weight getter answers -1.0 for a position it does not know.
double CheckedWeight(const char* op, double answer) {
  if (answer < 0.0) ThrowEngineError(op, -1);
  return answer;
}

}  // namespace

// A belief outside [0, 1] is refused by the engine, which keeps the old one;
// the refusal is raised rather than passed over in silence.
JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganPriorBelief__ID(JNIEnv* env, jobject self, jint node,
                                                                   jdouble belief) {
  Guard(env, [&] { RaiseIfFailed("SetPriorBelief", DeMorganOf(env, self, node)->SetPriorBelief(belief)); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganPriorBelief__Ljava_lang_String_2D(JNIEnv* env, jobject self,
                                                                                     jstring node, jdouble belief) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganPriorBelief__ID, belief);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganPriorBelief__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] { return DeMorganOf(env, self, node)->GetPriorBelief(); });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganPriorBelief__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganPriorBelief__I);
}

// ---- Parent types ------------------------------------------------------------------

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__III(JNIEnv* env, jobject self, jint node,
                                                                   jint position, jint type) {
  Guard(env, [&] {
    RaiseIfFailed("SetParentType", DeMorganOf(env, self, node)->SetParentType(position, type));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__ILjava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                     jint node, jstring parent,
                                                                                     jint type) {
  WithParentId(env, self, node, parent, Java_tarsk_Network_setDeMorganParentType__III, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__Ljava_lang_String_2II(JNIEnv* env, jobject self,
                                                                                     jstring node, jint position,
                                                                                     jint type) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentType__III, position, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentType__Ljava_lang_String_2Ljava_lang_String_2I(
    JNIEnv* env, jobject self, jstring node, jstring parent, jint type) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentType__ILjava_lang_String_2I, parent, type);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__II(JNIEnv* env, jobject self, jint node,
                                                                  jint position) {
  return Guard(env, [&]() -> jint {
    return RaiseIfNegative("GetParentType", DeMorganOf(env, self, node)->GetParentType(position));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jint node, jstring parent) {
  return WithParentId(env, self, node, parent, Java_tarsk_Network_getDeMorganParentType__II);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                    jstring node, jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentType__II, position);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganParentType__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring parent) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentType__ILjava_lang_String_2, parent);
}

// ---- Parent weights ----------------------------------------------------------------

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__IID(JNIEnv* env, jobject self, jint node,
                                                                     jint position, jdouble weight) {
  Guard(env, [&] {
    RaiseIfFailed("SetParentWeight", DeMorganOf(env, self, node)->SetParentWeight(position, weight));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__ILjava_lang_String_2D(JNIEnv* env, jobject self,
                                                                                       jint node, jstring parent,
                                                                                       jdouble weight) {
  WithParentId(env, self, node, parent, Java_tarsk_Network_setDeMorganParentWeight__IID, weight);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__Ljava_lang_String_2ID(JNIEnv* env, jobject self,
                                                                                       jstring node, jint position,
                                                                                       jdouble weight) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentWeight__IID, position, weight);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganParentWeight__Ljava_lang_String_2Ljava_lang_String_2D(
    JNIEnv* env, jobject self, jstring node, jstring parent, jdouble weight) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganParentWeight__ILjava_lang_String_2D, parent, weight);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__II(JNIEnv* env, jobject self, jint node,
                                                                       jint position) {
  return Guard(env, [&] {
    return CheckedWeight("GetParentWeight", DeMorganOf(env, self, node)->GetParentWeight(position));
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                         jint node, jstring parent) {
  return WithParentId(env, self, node, parent, Java_tarsk_Network_getDeMorganParentWeight__II);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                         jstring node,
                                                                                         jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentWeight__II, position);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganParentWeight__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring parent) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganParentWeight__ILjava_lang_String_2, parent);
}

// ---- Temporal parent types ---------------------------------------------------------

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__III(JNIEnv* env, jobject self, jint node,
                                                                           jint order, jint position) {
  return Guard(env, [&]() -> jint {
    return RaiseIfNegative("GetTemporalParentType",
                           DeMorganOf(env, self, node)->GetTemporalParentType(order, position));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__IILjava_lang_String_2(JNIEnv* env,
                                                                                             jobject self, jint node,
                                                                                             jint order,
                                                                                             jstring parent) {
  return WithTemporalParentId(env, self, node, order, parent, Java_tarsk_Network_getDeMorganTemporalParentType__III);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__Ljava_lang_String_2II(JNIEnv* env,
                                                                                             jobject self,
                                                                                             jstring node, jint order,
                                                                                             jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentType__III, order, position);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDeMorganTemporalParentType__Ljava_lang_String_2ILjava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jint order, jstring parent) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentType__IILjava_lang_String_2, order,
                    parent);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__IIII(JNIEnv* env, jobject self, jint node,
                                                                            jint order, jint position, jint type) {
  Guard(env, [&] {
    VRK_demorgan* def = DeMorganOf(env, self, node);
    RaiseIfFailed("SetTemporalParentType", def->SetTemporalParentType(order, position, type));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__IILjava_lang_String_2I(JNIEnv* env,
                                                                                              jobject self, jint node,
                                                                                              jint order,
                                                                                              jstring parent,
                                                                                              jint type) {
  WithTemporalParentId(env, self, node, order, parent, Java_tarsk_Network_setDeMorganTemporalParentType__IIII, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__Ljava_lang_String_2III(JNIEnv* env,
                                                                                              jobject self,
                                                                                              jstring node,
                                                                                              jint order,
                                                                                              jint position,
                                                                                              jint type) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentType__IIII, order, position, type);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentType__Ljava_lang_String_2ILjava_lang_String_2I(
    JNIEnv* env, jobject self, jstring node, jint order, jstring parent, jint type) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentType__IILjava_lang_String_2I, order, parent,
             type);
}

// ---- Temporal parent weights -------------------------------------------------------

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganTemporalParentWeight__III(JNIEnv* env, jobject self,
                                                                                jint node, jint order,
                                                                                jint position) {
  return Guard(env, [&] {
    return CheckedWeight("GetTemporalParentWeight",
                         DeMorganOf(env, self, node)->GetTemporalParentWeight(order, position));
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganTemporalParentWeight__IILjava_lang_String_2(JNIEnv* env,
                                                                                                  jobject self,
                                                                                                  jint node,
                                                                                                  jint order,
                                                                                                  jstring parent) {
  return WithTemporalParentId(env, self, node, order, parent,
                              Java_tarsk_Network_getDeMorganTemporalParentWeight__III);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getDeMorganTemporalParentWeight__Ljava_lang_String_2II(JNIEnv* env,
                                                                                                  jobject self,
                                                                                                  jstring node,
                                                                                                  jint order,
                                                                                                  jint position) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentWeight__III, order, position);
}

JNIEXPORT jdouble JNICALL
Java_tarsk_Network_getDeMorganTemporalParentWeight__Ljava_lang_String_2ILjava_lang_String_2(JNIEnv* env,
                                                                                            jobject self,
                                                                                            jstring node, jint order,
                                                                                            jstring parent) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDeMorganTemporalParentWeight__IILjava_lang_String_2, order,
                    parent);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentWeight__IIID(JNIEnv* env, jobject self,
                                                                              jint node, jint order, jint position,
                                                                              jdouble weight) {
  Guard(env, [&] {
    RaiseIfFailed("SetTemporalParentWeight",
                  DeMorganOf(env, self, node)->SetTemporalParentWeight(order, position, weight));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentWeight__IILjava_lang_String_2D(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jint node,
                                                                                                jint order,
                                                                                                jstring parent,
                                                                                                jdouble weight) {
  WithTemporalParentId(env, self, node, order, parent, Java_tarsk_Network_setDeMorganTemporalParentWeight__IIID,
                       weight);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setDeMorganTemporalParentWeight__Ljava_lang_String_2IID(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jstring node,
                                                                                                jint order,
                                                                                                jint position,
                                                                                                jdouble weight) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentWeight__IIID, order, position, weight);
}

JNIEXPORT void JNICALL
Java_tarsk_Network_setDeMorganTemporalParentWeight__Ljava_lang_String_2ILjava_lang_String_2D(JNIEnv* env,
                                                                                            jobject self,
                                                                                            jstring node, jint order,
                                                                                            jstring parent,
                                                                                            jdouble weight) {
  WithNodeId(env, self, node, Java_tarsk_Network_setDeMorganTemporalParentWeight__IILjava_lang_String_2D, order,
             parent, weight);
}
