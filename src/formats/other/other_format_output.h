// Pieces the writers of other tools' text formats share: the text goes to
// the file in pieces and replaces the target only once it is whole (a failed
// write leaves the old file as it was), numbers are written so that they
// read back exactly, and tables are written as nested lists.
#ifndef TARSK_FORMATS_OTHER_OTHER_FORMAT_OUTPUT_H
#define TARSK_FORMATS_OTHER_OTHER_FORMAT_OUTPUT_H

#include <cstddef>
#include <string>

#include "foundation/output_pieces.h"
#include "foundation/safe_file_output.h"

class VRK_network;
class VRK_matrix;

// A file written in pieces through the safe file output. The writer builds
// its text in Text() and calls Pass() as it goes, which hands the text to
// the file once a piece of it has gathered: a table of millions of numbers
// never stands whole in memory. Only Commit replaces the target; dropped
// without it (a writer that gave up, memory that ran out), the object leaves
// the old file as it was. Messages go to the network's Logger.
class VRK_pieceFile {
 public:
  explicit VRK_pieceFile(VRK_network& network) : network_(network) {}
  VRK_pieceFile(const VRK_pieceFile&) = delete;
  VRK_pieceFile& operator=(const VRK_pieceFile&) = delete;

  // 0; -103 ("Cannot create the file ...") when the file cannot be created.
  int Open(const char* path);
  std::string& Text() { return text_; }
  void Pass() {
    if (VRK_isWholePiece(text_)) Drain();
  }
  // Writes what is left and puts the file in place: 0, or -101 ("Could not
  // write ...; the file was left as it was") when any write failed.
  int Commit();

 private:
  void Drain();

  VRK_network& network_;
  VRK_safeFileOutput output_;
  std::string text_;
};

// What a writer puts in its file: which identifiers stand as bare words
// (the tokenizer reads a word of ASCII letters, digits and '_' only, while
// the engine's identifiers may hold bytes from 0x80 up) and which texts it
// writes (each must be short enough to be read back whole).
struct VRK_writtenParts {
  const char* format;  // "Netica", named in the messages
  bool networkIdWord;  // the network's identifier
  bool outcomeWords;   // the outcome identifiers
  bool propertyWords;  // the identifiers of the nodes' user properties
  bool networkName, networkComment;
  bool name, comment, propertyValues;  // of the nodes
};

// Refuses the node with the code and the message, prefixed "Node '<id>': "
// so that a refusal in the format's own words still names the node.
int VRK_refuseNode(VRK_network& network, int handle, int code, const char* message);

// Refuses a node of a kind the format has no place for, naming the node, its
// kind and what the format holds: the code with "Node '<id>': ERROR: This
// Network cannot be saved in <format> format: it is <a noisy-MAX node>, and
// the format holds <holds>".
int VRK_refuseNodeKind(VRK_network& network, int handle, int code, const char* format, const char* holds);
// What the formats that hold every node of a table hold (Netica, Hugin, MSBN).
extern const char* const kTableKinds;

// 0, or the code with "ERROR: Node '<id>' cannot be saved in <format>
// format: the format has no place for <what>" logged, when the node has a
// part that weighs in inference and that the formats of other tools do not
// hold (a temporal type with its arcs and definitions, a diagnosis type,
// observation costs; see formats/native/held_content.h).
int VRK_checkHeldContent(VRK_network& network, int handle, const char* format, int code);

// The network's own part, checked before anything is written: 0, or -2 with
// a message when its identifier or a text of it would not read back.
int VRK_checkWrittenNetwork(VRK_network& network, const VRK_writtenParts& parts);

// Every node the writers put out is checked first: 0, or -2 with a message
// naming the node when it has a part the format does not hold
// (VRK_checkHeldContent), one of its identifiers or texts would not read
// back (the node identifier always stands as a bare word), its canonical
// parameters hold an entry the update refuses (VRK_checkCanonicalParameters)
// or its table holds a value that is not a finite number
// (VRK_checkFiniteTable).
int VRK_checkWrittenNode(VRK_network& network, int handle, const VRK_writtenParts& parts);

// 0, or the code naming the node (in the format's name) whose centre, as
// the caller placed its box (corner and size, the centre their sum in
// wrapping int arithmetic), lies beyond the int range: a format that keeps
// centres alone cannot hold it, and the wrapped number kept would move the
// box to the other end of the range.
int VRK_checkWrittenCentre(VRK_network& network, int handle, const char* format, int code);

// 0, or the code naming the node (VRK_refuseNode) when it is a noisy-MAX or
// noisy-adder node whose parameters hold a NaN, an infinite or a negative
// entry: the update refuses them, while the table they compute, which the
// formats of other tools hold in their place, would clamp or lose the entry
// and read back as a table the update takes (or refuses for another reason).
int VRK_checkCanonicalParameters(VRK_network& network, int handle, const char* format, int code);

// 0, or the code with "ERROR: '<id>' : The table holds a value that is not a
// finite number" logged: the formats of other tools spell no NaN or
// infinity that their readers take back.
int VRK_checkFiniteTable(VRK_network& network, int handle, int code);

// The shortest decimal text that reads back as the same double.
void VRK_appendNumber(std::string& out, double value);

// How a nested table is spelled.
struct VRK_nestedTableStyle {
  const char* valueSeparator;  // between the numbers of one innermost list
  const char* groupSeparator;  // between two lists or groups of one level
  std::string indent;          // put after every line break
};

// The table with its first (dimensions - inner) dimensions as nested
// parentheses and the last `inner` dimensions (1 or 2, at most all) as one
// flat innermost list per cell: "((0.1 0.9) (0.4 0.6))", appended to the
// file's text in pieces.
void VRK_appendNestedTable(VRK_pieceFile& file, const VRK_matrix& table, int inner,
                           const VRK_nestedTableStyle& style);

#endif
