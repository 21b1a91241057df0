// Reading pieces that several text speakers of other formats share: opening
// the file, passing over a brace group after a statement failed, and number
// lists without separators.
#ifndef TARSK_FORMATS_OTHER_TOKEN_SKIPPING_H
#define TARSK_FORMATS_OTHER_TOKEN_SKIPPING_H

class VRK_fileFormat;
class VRK_doubleArray;

// The most outcomes a file may give a node by a count alone (KI, Ergo,
// Netica's numstates); a damaged count must not make the engine build
// millions of outcomes.
constexpr int kMaxCountedOutcomes = 1000;

// The most outcomes a count in the file may give a node when the file goes
// on to list them (KI's outcome blocks, Ergo's labels and tables): every
// listed outcome takes two bytes of the file at least, so a larger file may
// hold more than kMaxCountedOutcomes, and a count beyond what it can hold
// is damage.
int VRK_listedOutcomeLimit(const char* path);

// Gives the speaker a tokenizer of the lexical variant on the file: 0, or
// the open failure (logged by the text file), or -102 with "ERROR: The file
// is empty" logged.
int VRK_openTokenizer(VRK_fileFormat& speaker, int variant, const char* path);

// Passes over tokens, counting braces from the given depth, through the "}"
// that brings the count to 0. With strayCloses a "}" met at depth 0 is
// passed over and skipping goes on (the brace group still to come ends it);
// without, it ends the skipping too. At the end of input the tokenizer's
// code is logged and returned, and the file is noted as incomplete.
int VRK_skipThroughGroup(VRK_fileFormat& speaker, int depth, bool strayCloses);

// "(" numbers without separators ")" appended to out. With infinityWords,
// the words "infinity" and "-infinity" stand for the infinities too, as the
// bounds of Hugin's interval nodes are written.
int VRK_readBareNumberList(VRK_fileFormat& speaker, VRK_doubleArray& out, bool infinityWords = false);

#endif
