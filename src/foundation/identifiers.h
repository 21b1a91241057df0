// The identifier rule shared by nodes, submodels, outcomes, properties and
// networks, and the ways of repairing a text into an identifier.
//
// An identifier is non-empty, begins with a letter and continues with
// letters, digits or '_'. Beyond ASCII (identifier_letters.h) the first
// character is a letter or ideograph of any script, and the later ones may
// also be its combining marks, its digits and joining punctuation, as ASCII
// digits and '_' may; never a control, space or separator, invisible or
// formatting character, other punctuation, symbol, emoji, private-use
// character or non-character. Identifiers are written in UTF-8 and
// compared byte for byte. Every identifier can be written into an XML
// document (the native XML format, XMLBIF) and reads back as it was; the
// text formats (the native text format, Netica, Hugin, MSBN, Ergo) take only
// ASCII letters, digits and '_' in identifiers, and their writers refuse a
// network with others, naming them.
#ifndef TARSK_FOUNDATION_IDENTIFIERS_H
#define TARSK_FOUNDATION_IDENTIFIERS_H

#include <string>

// A byte's first look, for scanners of text that holds identifiers: true
// for bytes from 0x80 up and ASCII letters; unless first, also for digits and
// '_'. The bytes of a character beyond ASCII all pass; whether the
// character is a letter is VRK_isValidId's to say.
bool VRK_isIdChar(int byte, bool first);
// The identifier rule; null and the empty text are invalid.
bool VRK_isValidId(const char* text);
// Why a text is refused as an identifier, to follow a noun ("Identifier",
// "the identifier"): "'<text>' is invalid - it should start with a letter and
// contain only letters, digits and underscores", the text quoted as
// VRK_quotedValue quotes it (controls by number, a long text cut), and, when
// the fault is a character beyond ASCII or an ASCII control, which one it is
// ("; U+2028, a space or separator, is no letter", "; U+0007, a control
// character, is no letter", "; U+0301, a mark, digit or joining punctuation,
// cannot begin an identifier", "; the byte 0xFF begins no UTF-8 character").
std::string VRK_invalidIdText(const std::string& text);

// Leaves a valid identifier alone. An empty text becomes the fill byte; else
// the fill byte goes in front when the first character cannot begin an
// identifier, and every character that cannot appear in one becomes one '_'
// (a byte that begins no UTF-8 character counts as one). Callers pass 'x'.
void VRK_makeValidId(std::string& text, char fill);

// Repairs in place without changing the length: the bytes of an invalid
// first character become 'x' and then '_', every byte of a later invalid
// character '_'. False (and no change) for a null or empty text, else true.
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
