// tarsk.Network: the point values and interval bounds of discrete nodes. Every
// method needs a node with at least two outcomes.
#include "definitions/disc_def.h"
#include "foundation/double_array.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasPointValues__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean { return GetDiscreteDefinition(GetNetworkPeer(env, self), node)->HasPointValues(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasPointValues__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_hasPointValues__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_removePointValues__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    RaiseIfFailed("RemovePointValues", GetDiscreteDefinition(GetNetworkPeer(env, self), node)->RemovePointValues());
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_removePointValues__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                               jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_removePointValues__I);
}

// The engine wants one value per outcome.
JNIEXPORT void JNICALL Java_tarsk_Network_setPointValues__I_3D(JNIEnv* env, jobject self, jint node,
                                                             jdoubleArray values) {
  Guard(env, [&] {
    VRK_discDef* definition = GetDiscreteDefinition(GetNetworkPeer(env, self), node);
    VRK_doubleArray items;
    CopyJavaDoubles(env, values, items);
    RaiseIfFailed("SetPointValues", definition->SetPointValues(items));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setPointValues__Ljava_lang_String_2_3D(JNIEnv* env, jobject self,
                                                                               jstring node, jdoubleArray values) {
  WithNodeId(env, self, node, Java_tarsk_Network_setPointValues__I_3D, values);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getPointValues__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_doubleArray items;
    RaiseIfFailed("GetPointValues", GetDiscreteDefinition(GetNetworkPeer(env, self), node)->GetPointValues(items));
    return NewJavaDoubleArray(env, items);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getPointValues__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getPointValues__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasIntervals__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean { return GetDiscreteDefinition(GetNetworkPeer(env, self), node)->HasIntervals(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasIntervals__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_hasIntervals__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_removeIntervals__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    RaiseIfFailed("RemoveIntervals", GetDiscreteDefinition(GetNetworkPeer(env, self), node)->RemoveIntervals());
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_removeIntervals__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring node) {
  WithNodeId(env, self, node, Java_tarsk_Network_removeIntervals__I);
}

// At least three ascending bounds; the outcome count becomes the number of
// bounds minus one. With the flag set the outcome identifiers are blanked.
JNIEXPORT void JNICALL Java_tarsk_Network_setIntervals__I_3DZ(JNIEnv* env, jobject self, jint node,
                                                            jdoubleArray bounds, jboolean flag) {
  Guard(env, [&] {
    VRK_discDef* definition = GetDiscreteDefinition(GetNetworkPeer(env, self), node);
    VRK_doubleArray items;
    CopyJavaDoubles(env, bounds, items);
    RaiseIfFailed("SetIntervals", definition->SetIntervals(items, flag != JNI_FALSE));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setIntervals__Ljava_lang_String_2_3DZ(JNIEnv* env, jobject self,
                                                                              jstring node, jdoubleArray bounds,
                                                                              jboolean flag) {
  WithNodeId(env, self, node, Java_tarsk_Network_setIntervals__I_3DZ, bounds, flag);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getIntervals__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_doubleArray items;
    RaiseIfFailed("GetIntervals", GetDiscreteDefinition(GetNetworkPeer(env, self), node)->GetIntervals(items));
    return NewJavaDoubleArray(env, items);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getIntervals__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getIntervals__I);
}
