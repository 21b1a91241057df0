// Java strings to engine text (UTF-8 with a terminating zero) and back.
#ifndef TARSK_JNI_GLUE_JAVA_TEXT_H
#define TARSK_JNI_GLUE_JAVA_TEXT_H

#include <jni.h>

#include <cstddef>
#include <string>

// The UTF-8 of a Java string; the std::string owns the bytes and their
// terminating zero (c_str()) for the rest of the call. A null reference throws
// std::invalid_argument "Unexpected null Java string."; a string holding
// U+0000 throws std::invalid_argument naming the index (the engine would cut
// the text there); an unpaired surrogate throws utf8::invalid_utf16.
std::string JavaStringToUtf8(JNIEnv* env, jstring text);

// A Java string of UTF-8 text: null for a null pointer; 7-bit text through
// NewStringUTF, anything else through a strict conversion to UTF-16 (invalid
// UTF-8 throws utfcpp's exceptions).
jstring Utf8ToJavaString(JNIEnv* env, const char* text);
jstring Utf8ToJavaString(JNIEnv* env, const std::string& text);

// The same, for texts of unknown origin: invalid bytes become U+FFFD.
jstring Utf8ToJavaStringLenient(JNIEnv* env, const char* text, size_t length);

#endif
