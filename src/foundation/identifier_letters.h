// Which characters beyond ASCII count as letters in identifiers. The table
// behind it is written by scripts/gen_identifier_letters.py from Unicode's
// tables, which tells the rule in full: letters and ideographs of every
// script, their combining marks, the digits of other scripts and joining
// punctuation count, and so do code points that Unicode does not assign yet;
// controls, spaces and other separators, format and other invisible
// characters, punctuation, symbols and emoji, private use and non-characters
// do not.
#ifndef TARSK_FOUNDATION_IDENTIFIER_LETTERS_H
#define TARSK_FOUNDATION_IDENTIFIER_LETTERS_H

#include <cstdint>

// False for code points below U+0080 (ASCII has its own rule) and beyond
// U+10FFFF.
bool VRK_isIdLetter(uint32_t codePoint);

#endif
