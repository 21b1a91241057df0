// Reading pieces that several text speakers of other formats share: passing
// over a brace group after a statement failed, and number lists without
// separators.
#ifndef TARSK_FORMATS_OTHER_TOKEN_SKIPPING_H
#define TARSK_FORMATS_OTHER_TOKEN_SKIPPING_H

class VRK_fileFormat;
class VRK_doubleArray;

// Passes over tokens, counting braces from the given depth, through the "}"
// that brings the count to 0. With strayCloses a "}" met at depth 0 is
// passed over and skipping goes on (the brace group still to come ends it);
// without, it ends the skipping too. At the end of input the tokenizer's
// code is logged and returned.
int VRK_skipThroughGroup(VRK_fileFormat& speaker, int depth, bool strayCloses);

// "(" numbers without separators ")" appended to out.
int VRK_readBareNumberList(VRK_fileFormat& speaker, VRK_doubleArray& out);

#endif
