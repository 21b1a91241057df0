// What a caught exception says to a user. The engine's own size checks and
// the standard library throw exceptions whose texts name the function that
// threw them ("VRK_smulThrowOnOverflow", "vector::_M_realloc_insert"): such
// a text tells a user nothing, and must never reach a refusal. This gives
// the exception's text when it is written for users (it holds a blank and
// names no C++ function), and otherwise what went wrong, told by the kind
// of the exception.
#ifndef TARSK_FOUNDATION_FAULT_TEXT_H
#define TARSK_FOUNDATION_FAULT_TEXT_H

#include <exception>
#include <string>

// True when the text is one of those internal names: a single word, or a
// text naming a C++ function or type ("::").
bool VRK_isInternalText(const char* text);

// The exception's text in the user's terms, as above, to stand after a
// context ("Table too large while updating beliefs: "): a size that
// overflowed is "a table would have more than 2147483647 entries, ...", a
// list or text beyond what can be indexed is said so, anything else is "an
// internal fault of the engine". The engine's own texts for a table too
// large to index start in lower case for the same reason ("the table of node
// 'X' would have ...").
std::string VRK_faultText(const std::exception& e);

#endif
