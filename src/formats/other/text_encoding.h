// Texts read from other tools' files: those tools write names and comments
// in UTF-8 or, older ones, in Latin-1. The engine holds UTF-8 only, so a text
// that is not valid UTF-8 is taken as Latin-1 and converted. Every reader of
// these formats passes the names, labels and comments it keeps through here.
#ifndef TARSK_FORMATS_OTHER_TEXT_ENCODING_H
#define TARSK_FORMATS_OTHER_TEXT_ENCODING_H

#include <string>

// True when the bytes form valid UTF-8 (ASCII included).
bool VRK_isValidUtf8(const char* text, size_t length);
// Leaves valid UTF-8 alone; otherwise every byte from 0x80 up is taken as the
// Latin-1 character of that code and written as its two-byte UTF-8 form.
void VRK_latin1ToUtf8(std::string& text);

#endif
