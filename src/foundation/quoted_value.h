// How a message shows a value a user gave (an identifier, a data cell, a
// name): between single quotes, so that the reader sees where it begins and
// ends, and so that it can neither hide nor flood the message.
//
//   VRK_quotedValue("a\x07")             'a<U+0007>'
//   VRK_quotedValue(five million 'x')    'xxx...xxx...' (5000000 characters)
//
// Characters that show nothing or move the text (controls of both ranges,
// tab and line ends among them, the line and paragraph separators, the
// invisible and formatting characters such as U+200B and the bidirectional
// controls, non-characters) stand as <U+XXXX>; a byte that begins no UTF-8
// character as <0xXX>. Every other character is shown as it is. A value of
// more than kMaxShownCharacters characters is cut after kCutCharacters of
// them, with "..." and its length in characters after the closing quote.
#ifndef TARSK_FOUNDATION_QUOTED_VALUE_H
#define TARSK_FOUNDATION_QUOTED_VALUE_H

#include <string>

constexpr int kMaxShownCharacters = 80;
constexpr int kCutCharacters = 60;

std::string VRK_quotedValue(const std::string& text);

// True for the code points VRK_quotedValue shows by number.
bool VRK_isUnshownCharacter(unsigned codePoint);
// The invisible and formatting characters (Unicode's default-ignorable code
// points): soft hyphen, zero-width characters, bidirectional controls,
// fillers, variation selectors, tags.
bool VRK_isInvisibleCharacter(unsigned codePoint);

#endif
