// Java strings to engine text (UTF-8 with a terminating zero) and back.
#ifndef TARSK_JNI_GLUE_JAVA_TEXT_H
#define TARSK_JNI_GLUE_JAVA_TEXT_H

#include <jni.h>

#include <cstddef>
#include <string>

#include "jni/glue/null_argument.h"

// The UTF-8 of a Java string; the std::string owns the bytes and their
// terminating zero (c_str()) for the rest of the call. A null reference throws
// std::invalid_argument "Unexpected null Java string: parameter 'p' of
// Class.method" (null_argument.h: the parameter given, else the running
// method's String parameter; `part` names a string inside a parameter of
// kind `container`, such as an array element); a string holding U+0000
// or half of a surrogate pair alone throws a tarsk_exception -4 named after
// the Java method, giving the index (the engine would cut the text at a NUL,
// and no UTF-8 text holds a lone surrogate).
std::string JavaStringToUtf8(JNIEnv* env, jstring text, const char* parameter = nullptr, const char* part = nullptr,
                             NullKind container = NullKind::kObject);

// A Java string of UTF-8 text: null for a null pointer; 7-bit text through
// NewStringUTF, anything else through a strict conversion to UTF-16 (invalid
// UTF-8 throws utfcpp's exceptions).
jstring Utf8ToJavaString(JNIEnv* env, const char* text);
jstring Utf8ToJavaString(JNIEnv* env, const std::string& text);

// The same, for texts of unknown origin: invalid bytes become U+FFFD.
jstring Utf8ToJavaStringLenient(JNIEnv* env, const char* text, size_t length);

#endif
