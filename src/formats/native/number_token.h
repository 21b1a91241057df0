// The value of a number token of the text formats, read the fast way: table
// data is most of the bytes of other tools' files, and the general reader
// first compares every number with the marker spellings and switches the
// numeric locale. The result is the same double.
#ifndef TARSK_FORMATS_NATIVE_NUMBER_TOKEN_H
#define TARSK_FORMATS_NATIVE_NUMBER_TOKEN_H

struct VRK_token;

// The value of the number token text of that length (the marker spellings
// "0.0E-2" and the like included, as VRK_parseSpecialDouble reads them).
double VRK_numberTokenValue(const char* text, int length);

// Whether the token is a number written with its point last ("12.", "-3."),
// which the tokenizer delivers as a token of the point's kind; it is as much
// a number of the formats' grammars as "12.0", and VRK_numberTokenValue
// gives its value.
bool VRK_isPointEndedNumber(const VRK_token& token);

#endif
