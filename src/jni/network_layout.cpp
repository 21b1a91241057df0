// tarsk.Network: how a node is drawn (its rectangle, colours, outline and bar
// chart). These natives only touch the node's display record: inference never
// reads it, so nothing is invalidated, no update starts and nobody is told.
#include "foundation/screen_info.h"
#include "jni/glue/awt_objects.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

using ScreenField = int VRK_screenInfo::*;

// Every native here reaches the display record through this function, so the handle is checked in
// one place. The result is a reference and not a copy: what a setter assigns through it lands in
// the node's own record. It is meant for use within one call and must not be kept, as it would
// dangle once the node is gone.
VRK_screenInfo& NodeScreen(JNIEnv* env, jobject self, jint node) {
  return CheckNodeHandle(GetNetworkPeer(env, self), node)->Header().GetScreenInfo();
}

// One body serves the three colours; the pointer to member says which int of the record to write.
// The default of the last parameter is evaluated where SetColor is called, so it holds the name of
// the exported native and not of this helper. A new wrapper around this function would have to
// pass the name on in the same way.
void SetColor(JNIEnv* env, jobject self, jint node, jobject color, ScreenField field,
              const char* native = __builtin_FUNCTION()) {
  Guard(
      env,
      [&] {
        // The node is looked up before the colour is read, so a bad handle is reported ahead of a
        // bad colour.
        VRK_screenInfo& screen = NodeScreen(env, self, node);
        // The assignment happens only after ReadJavaColor has returned. If it throws, the old
        // colour stays in place.
        screen.*field = ReadJavaColor(env, color);
      },
      native);
}

// The reading twin of SetColor, with the same pointer to member and the same way of learning the
// native's name. Each call makes a new Java object from the stored int, so Java never holds a link
// to the record itself.
jobject GetColor(JNIEnv* env, jobject self, jint node, ScreenField field, const char* native = __builtin_FUNCTION()) {
  // The name is handed to Guard explicitly, because a name taken at this point would be that of
  // the helper for all three colours.
  return Guard(env, [&] { return NewJavaColor(env, NodeScreen(env, self, node).*field); }, native);
}

}  // namespace

// Stored as centre and size; no size is range-checked.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodePosition__IIIII(JNIEnv* env, jobject self, jint node, jint x, jint y,
                                                               jint width, jint height) {
  // The handle is checked while the arguments are evaluated, so with a bad node StoreRectangle
  // never runs and nothing is stored.
  Guard(env, [&] { StoreRectangle(x, y, width, height, NodeScreen(env, self, node)); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodePosition__Ljava_lang_String_2IIII(JNIEnv* env, jobject self,
                                                                                 jstring node, jint x, jint y,
                                                                                 jint width, jint height) {
  // The four numbers follow the node in the order x, y, width, height. All are ints, so the
  // compiler would not notice two of them swapped.
  WithNodeId(env, self, node, Java_tarsk_Network_setNodePosition__IIIII, x, y, width, height);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodePosition__I(JNIEnv* env, jobject self, jint node) {
  // A java.awt.Rectangle is placed by its top left corner while the record holds the centre, so
  // the two differ by half the size: centre (60, 50) with size 100 by 60 is the rectangle at
  // corner (10, 20).
  return Guard(env, [&] { return NewJavaRectangle(env, NodeScreen(env, self, node)); });
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodePosition__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodePosition__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNodeChartEnabled__I(JNIEnv* env, jobject self, jint node) {
  // Any value other than zero counts as on, and Java receives exactly JNI_TRUE or JNI_FALSE.
  return Guard(env, [&]() -> jboolean { return NodeScreen(env, self, node).barchartActive ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNodeChartEnabled__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isNodeChartEnabled__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeChartEnabled__IZ(JNIEnv* env, jobject self, jint node,
                                                                jboolean enabled) {
  // A jboolean is an 8-bit number, so native code could pass more than 0 and 1. The comparison
  // stores one of those two in every case.
  Guard(env, [&] { NodeScreen(env, self, node).barchartActive = enabled != JNI_FALSE; });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeChartEnabled__Ljava_lang_String_2Z(JNIEnv* env, jobject self,
                                                                                  jstring node, jboolean enabled) {
  // The flag is passed on as it came; the handle version brings it down to 0 or 1.
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeChartEnabled__IZ, enabled);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeChartSize__III(JNIEnv* env, jobject self, jint node, jint width,
                                                              jint height) {
  Guard(env, [&] {
    // One lookup serves both fields. Nothing between the two assignments can fail, so width and
    // height change together or, with a bad handle, not at all.
    VRK_screenInfo& screen = NodeScreen(env, self, node);
    // Both numbers are stored as given, zero and negative ones included. The on or off flag of the
    // chart is left alone, so a size can be set while the chart is hidden and is still there when
    // it is shown.
    screen.barchartWidth = width;
    screen.barchartHeight = height;
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeChartSize__Ljava_lang_String_2II(JNIEnv* env, jobject self,
                                                                                jstring node, jint width,
                                                                                jint height) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeChartSize__III, width, height);
}

// A size never set comes back as the unset marker, -2147483647, in both.
JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeChartSize__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    const VRK_screenInfo& screen = NodeScreen(env, self, node);
    // The stored numbers go out without a test, so the caller has to look for the unset marker
    // before using them as lengths. setNodeChartSize writes both fields at once, so after it
    // neither holds the marker unless the caller passed that number.
    return NewJavaDimension(env, screen.barchartWidth, screen.barchartHeight);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeChartSize__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                 jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeChartSize__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeBgColor__ILjava_awt_Color_2(JNIEnv* env, jobject self, jint node,
                                                                           jobject color) {
  // The background is the record's plain color field; the text and the outline have fields with
  // longer names. The call has to stay directly in this native, because the name reported to Guard
  // is taken here.
  SetColor(env, self, node, color, &VRK_screenInfo::color);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeBgColor__Ljava_lang_String_2Ljava_awt_Color_2(JNIEnv* env,
                                                                                             jobject self,
                                                                                             jstring node,
                                                                                             jobject color) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeBgColor__ILjava_awt_Color_2, color);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeBgColor__I(JNIEnv* env, jobject self, jint node) {
  // Reads the same field that setNodeBgColor writes. The two must keep naming the same member, or
  // a colour set from Java would not be the one read back.
  return GetColor(env, self, node, &VRK_screenInfo::color);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeBgColor__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                               jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeBgColor__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTextColor__ILjava_awt_Color_2(JNIEnv* env, jobject self, jint node,
                                                                             jobject color) {
  // Text colour is kept in fontColor, apart from the background, so setting one never changes the
  // other.
  SetColor(env, self, node, color, &VRK_screenInfo::fontColor);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTextColor__Ljava_lang_String_2Ljava_awt_Color_2(JNIEnv* env,
                                                                                               jobject self,
                                                                                               jstring node,
                                                                                               jobject color) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeTextColor__ILjava_awt_Color_2, color);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeTextColor__I(JNIEnv* env, jobject self, jint node) {
  // The name for Guard is taken at this call, so a failure is reported under getNodeTextColor and
  // not under the shared helper.
  return GetColor(env, self, node, &VRK_screenInfo::fontColor);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeTextColor__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                 jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeTextColor__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeBorderColor__ILjava_awt_Color_2(JNIEnv* env, jobject self,
                                                                               jint node, jobject color) {
  // Sets the outline's colour only. Its thickness is a separate field, so a border of width 0
  // keeps its colour for a later change of width.
  SetColor(env, self, node, color, &VRK_screenInfo::borderColor);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeBorderColor__Ljava_lang_String_2Ljava_awt_Color_2(JNIEnv* env,
                                                                                                 jobject self,
                                                                                                 jstring node,
                                                                                                 jobject color) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeBorderColor__ILjava_awt_Color_2, color);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeBorderColor__I(JNIEnv* env, jobject self, jint node) {
  // The member passed here is the one setNodeBorderColor writes, and as with the other colours a
  // new Java object is made on each call.
  return GetColor(env, self, node, &VRK_screenInfo::borderColor);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getNodeBorderColor__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeBorderColor__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeBorderWidth__II(JNIEnv* env, jobject self, jint node, jint width) {
  // Stored without a range check, so zero and negative widths are kept as they are and
  // getNodeBorderWidth returns the same number.
  Guard(env, [&] { NodeScreen(env, self, node).borderThickness = width; });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeBorderWidth__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                 jstring node, jint width) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeBorderWidth__II, width);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeBorderWidth__I(JNIEnv* env, jobject self, jint node) {
  // The return type is spelled out so that the lambda yields a jint, a plain copy of the number
  // and not a reference into the record.
  return Guard(env, [&]() -> jint { return NodeScreen(env, self, node).borderThickness; });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeBorderWidth__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  // As with the other overloads by id, only the id is resolved here; the handle version does the
  // reading and its error handling.
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeBorderWidth__I);
}
