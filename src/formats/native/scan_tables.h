// The tokenizer's byte classes and the transition tables of its four lexical
// variants: 1 for the native text format (also KI and Netica), 2 for Ergo,
// 3 for Hugin, 4 for MSBN.
#ifndef TARSK_FORMATS_NATIVE_SCAN_TABLES_H
#define TARSK_FORMATS_NATIVE_SCAN_TABLES_H

// A table entry is either the next state (1-15: the byte joins the token) or
// one of these actions.
enum VRK_scanAction : signed char {
  VRK_SCAN_END = -1,             // the token ends before this byte
  VRK_SCAN_SKIP = -2,            // the byte is passed over before a token
  VRK_SCAN_STRING = -3,          // a quoted string begins
  VRK_SCAN_LINE_COMMENT = -4,    // "//" (and "%" in variant 3)
  VRK_SCAN_BLOCK_COMMENT = -5,   // "/*"
  VRK_SCAN_NESTED_COMMENT = -6,  // "/#"
  VRK_SCAN_BAD = -7,             // unknown character
};

const int VRK_SCAN_STATES = 16;
const int VRK_CHAR_CLASSES = 17;
// The class of blanks, and of the end of the line buffer.
const int VRK_CLASS_BLANK = 11;

typedef signed char VRK_scanTable[VRK_SCAN_STATES][VRK_CHAR_CLASSES];

// Class 0-16 of every byte.
struct VRK_charClassTable {
  unsigned char c[256];
};
extern const VRK_charClassTable VRK_charClasses;

// The table of a variant, null for an unknown variant.
const VRK_scanTable* VRK_getScanTable(int variant);

// The token kind of a token that ends in the given state (1-15).
int VRK_tokenKindOfState(int state);

#endif
