// Which characters beyond ASCII count as letters in identifiers. The table
// behind it is written by scripts/gen_identifier_letters.py from the tables
// of one Unicode version, pinned there, which tells the rule in full: the
// letters and ideographs of every script begin and continue an identifier;
// their combining marks, the digits of other scripts and joining
// punctuation only continue one (as ASCII digits and '_' do); code points
// that Unicode does not assign yet do both; controls, spaces and other
// separators, format and other invisible characters, other punctuation,
// symbols and emoji, private use and non-characters do neither.
#ifndef TARSK_FOUNDATION_IDENTIFIER_LETTERS_H
#define TARSK_FOUNDATION_IDENTIFIER_LETTERS_H

#include <cstdint>

// May the code point continue an identifier. False for code points below
// U+0080 (ASCII has its own rule) and beyond U+10FFFF.
bool VRK_isIdLetter(uint32_t codePoint);
// May it begin one: a letter that is no mark, digit or joining punctuation.
bool VRK_isIdStart(uint32_t codePoint);

#endif
