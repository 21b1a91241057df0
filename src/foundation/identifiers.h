// The identifier rule shared by nodes, submodels, outcomes, properties and
// networks, and the ways of repairing a text into an identifier.
//
// An identifier is non-empty, begins with an ASCII letter and continues with
// ASCII letters, digits or '_'. Every byte from 0x80 up counts as a letter, so
// UTF-8 identifiers pass unchanged. Comparison is byte-exact.
#ifndef TARSK_FOUNDATION_IDENTIFIERS_H
#define TARSK_FOUNDATION_IDENTIFIERS_H

#include <string>

// True for bytes from 0x80 up and ASCII letters; unless first, also for
// digits and '_'.
bool VRK_isIdChar(int byte, bool first);
// The identifier rule; null and the empty text are invalid.
bool VRK_isValidId(const char* text);
// Why a text is refused as an identifier, to follow a noun ("Identifier",
// "the identifier"): "'<text>' is invalid - it should start with a letter and
// contain only letters, digits and underscores".
std::string VRK_invalidIdText(const std::string& text);

// Leaves a valid identifier alone. An empty text becomes the fill byte; else
// the fill byte goes in front when the first byte cannot begin an identifier,
// and every byte that cannot appear in one becomes '_'. Callers pass 'x'.
void VRK_makeValidId(std::string& text, char fill);

// Repairs in place without changing the length: an invalid first byte
// becomes 'x', every later invalid byte '_'. False (and no change) for a null
// or empty text, else true.
bool VRK_repairIdInPlace(char* text);
inline bool VRK_repairId(char* text) { return VRK_repairIdInPlace(text); }
// The same on a growable string; false for an empty text.
bool VRK_repairIdString(std::string& text);

// 0 and no change when text is a valid identifier. Otherwise 1 and the text
// is rebuilt: "o__<n>__" (nothing when n < 0) followed by the old bytes with
// ASCII letters and digits kept and every other byte, 0x80 and up included,
// turned into '_'. With n >= 0 the result is always valid.
int VRK_makeValidIdNumbered(std::string& text, int n);

#endif
