// The java.awt values of the drawing natives: rectangles, colours and sizes.
//
// The engine keeps a rectangle as its centre and size, Java as its top-left
// corner and size; the centre is corner + size / 2 (division truncating toward
// zero) and the corner centre - size / 2, so a rectangle comes back exactly as
// it was stored, odd and negative sizes included. Both are computed with the
// wrap-around of Java's int, so that no extreme value overflows.
//
// The engine keeps a colour as 0x00BBGGRR (red in the low byte), Java as
// 0xAARRGGBB; the conversion swaps red and blue and drops the alpha byte.
#ifndef TARSK_JNI_GLUE_AWT_OBJECTS_H
#define TARSK_JNI_GLUE_AWT_OBJECTS_H

#include <jni.h>

struct VRK_screenInfo;

// Centre of a span from its start and size, and back.
int CentreFromCorner(int corner, int size);
int CornerFromCentre(int centre, int size);

// 0xAARRGGBB to 0x00BBGGRR and back: the same swap of the low and the third
// byte, with the top byte cleared.
int SwapRedAndBlue(int rgb);

// A stored rectangle (centre x, centre y, width, height) as a new
// java.awt.Rectangle (x, y, width, height).
jobject NewJavaRectangle(JNIEnv* env, int centerX, int centerY, int width, int height);
jobject NewJavaRectangle(JNIEnv* env, const VRK_screenInfo& screen);
// Stores a corner-and-size rectangle as the display record's centre and size.
void StoreRectangle(int x, int y, int width, int height, VRK_screenInfo& screen);

// The stored colour of a java.awt.Color (through its getRGB()); a null colour
// throws std::invalid_argument "Color cannot be null".
int ReadJavaColor(JNIEnv* env, jobject color);
// A new opaque java.awt.Color of a stored colour.
jobject NewJavaColor(JNIEnv* env, int stored);

// A new java.awt.Dimension (width, height).
jobject NewJavaDimension(JNIEnv* env, int width, int height);

#endif
