// The engine keeps all text in UTF-8. Older text files carry Latin-1: a text
// read from a file that is not valid UTF-8 is taken as Latin-1 and converted,
// so that whatever the engine holds can be written into a document its own
// XML reader accepts.
#ifndef TARSK_FOUNDATION_TEXT_ENCODING_H
#define TARSK_FOUNDATION_TEXT_ENCODING_H

#include <cstddef>
#include <cstdint>
#include <string>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool VRK_isValidUtf8(const char* text, size_t length);

// The strict UTF-8 character at p, which holds left > 0 bytes: its byte
// count, its code point in *codePoint; 0 when the bytes there are no
// character (a stray or cut sequence, an overlong form, a surrogate, a code
// point beyond U+10FFFF). An ASCII byte is a character of one byte.
size_t VRK_decodeUtf8(const unsigned char* p, size_t left, uint32_t* codePoint);

// Each byte as the Latin-1 character it stands for, in UTF-8.
std::string VRK_latin1ToUtf8(const char* text, size_t length);

// Leaves valid UTF-8 as it is and converts anything else from Latin-1;
// true when it converted.
bool VRK_makeUtf8(std::string& text);

#endif
