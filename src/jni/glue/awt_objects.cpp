/*
 * Converts geometry and colours between the engine's form and java.awt objects. The engine keeps a
 * rectangle by its centre and a colour with red and blue in swapped places, while Java uses the
 * top-left corner and RGB order, so values pass through the small arithmetic helpers in both
 * directions.
 */
#include "jni/glue/awt_objects.h"

#include <cstdint>
#include <stdexcept>

#include "foundation/screen_info.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"

namespace {

// Java's int arithmetic: the result wraps instead of overflowing.
int WrapToInt(int64_t value) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

}  // namespace

// Adds in 64 bits and then wraps to int. Half the size is truncated, exactly as in
// CornerFromCentre, so the two undo each other: corner 10 with size 5 gives centre 12, and 12 - 2
// is 10 again. Changing the rounding in one alone would shift odd-sized rectangles on each round
// trip.
int CentreFromCorner(int corner, int size) { return WrapToInt(static_cast<int64_t>(corner) + size / 2); }

int CornerFromCentre(int centre, int size) { return WrapToInt(static_cast<int64_t>(centre) - size / 2); }

// Green stays in place and the top byte is dropped: 0xFF112233 becomes 0x00332211. Apart from that
// byte, applying it twice restores the input, so one function serves both directions.
int SwapRedAndBlue(int rgb) {
  uint32_t v = static_cast<uint32_t>(rgb);
  return static_cast<int>(((v >> 16) & 0xFF) | ((v & 0xFF) << 16) | (v & 0xFF00));
}

jobject NewJavaRectangle(JNIEnv* env, int centerX, int centerY, int width, int height) {
  return NewJavaObject(env, "java/awt/Rectangle", "(IIII)V", CornerFromCentre(centerX, width),
                       CornerFromCentre(centerY, height), width, height);
}

jobject NewJavaRectangle(JNIEnv* env, const VRK_screenInfo& screen) {
  return NewJavaRectangle(env, screen.centerX, screen.centerY, screen.width, screen.height);
}

// Takes the corner form that Java uses; the halves come from the new width and height, not from
// those already in the screen info.
void StoreRectangle(int x, int y, int width, int height, VRK_screenInfo& screen) {
  screen.centerX = CentreFromCorner(x, width);
  screen.centerY = CentreFromCorner(y, height);
  screen.width = width;
  screen.height = height;
}

int ReadJavaColor(JNIEnv* env, jobject color) {
  if (!color) throw std::invalid_argument("Color cannot be null");
  LocalRef<jclass> cls(env, env->GetObjectClass(color));
  jmethodID getRgb = env->GetMethodID(cls.get(), "getRGB", "()I");
  // A failed lookup leaves a Java exception pending, so no further JNI call may be made before
  // unwinding.
  if (!getRgb) throw JavaExceptionPending();
  jint rgb = env->CallIntMethod(color, getRgb);
  // The returned number is meaningless if getRGB threw, so this check must come before it is used.
  CheckJavaException(env);
  return SwapRedAndBlue(rgb);
}

// This Color constructor ignores alpha and yields an opaque colour, so the zero top byte does no
// harm.
jobject NewJavaColor(JNIEnv* env, int stored) {
  return NewJavaObject(env, "java/awt/Color", "(I)V", SwapRedAndBlue(stored));
}

jobject NewJavaDimension(JNIEnv* env, int width, int height) {
  return NewJavaObject(env, "java/awt/Dimension", "(II)V", width, height);
}
