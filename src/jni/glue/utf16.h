// Text conversion between the UTF-16 of Java strings and the UTF-8 of the
// engine, without any JNI call, so that it can be tested on its own.
#ifndef TARSK_JNI_GLUE_UTF16_H
#define TARSK_JNI_GLUE_UTF16_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using VRK_utf16Text = std::vector<uint16_t>;

// Strict conversions: an unpaired surrogate throws utf8::invalid_utf16; a
// malformed or overlong UTF-8 sequence, an encoded surrogate, a code point above
// 0x10FFFF or a sequence cut off at the end throws utf8::invalid_utf8,
// utf8::invalid_code_point or utf8::not_enough_room.
std::string Utf16ToUtf8(const uint16_t* units, size_t count);
VRK_utf16Text Utf8ToUtf16(const char* bytes, size_t count);

// True when every byte is 0x01..0x7F: such text means the same in UTF-8 and in
// the modified UTF-8 of JNI, so it can go to NewStringUTF unchanged.
bool IsPlainAscii(const char* bytes, size_t count);

// True when the bytes are UTF-8 the strict conversion takes (no malformed,
// overlong or cut-off sequence, no encoded surrogate, nothing above
// 0x10FFFF).
bool IsValidUtf8(const char* bytes, size_t count);

// Never fails: every byte that does not start a valid UTF-8 sequence becomes
// U+FFFD, the valid parts are kept. For texts of unknown origin (messages that
// quote raw file bytes).
VRK_utf16Text Utf8ToUtf16Lenient(const char* bytes, size_t count);

// JNI's modified UTF-8 of UTF-16 text: U+0000 as the two bytes C0 80 and every
// surrogate as its own three-byte sequence, so that ThrowNew and NewStringUTF
// always get what they expect.
std::string Utf16ToModifiedUtf8(const uint16_t* units, size_t count);

// Any byte string as valid modified UTF-8 (lenient decoding, then encoding).
std::string ToModifiedUtf8(const char* bytes, size_t count);

#endif
