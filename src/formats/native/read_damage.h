// What a text reader met that the network it builds cannot keep. Readers of
// text files are forgiving: a statement they do not know is reported and
// passed over, and the rest of the file is read. But a file whose damage
// loses part of the network (a node that could not be created or whose
// outcomes, parents or table could not be read as written, text the reader
// had to pass over unread, a file that ends inside a block or holds no
// network at all) must not read as a success: the read fails, and the file
// dispatch gives the caller back the network it had.
//
// The record keeps the first damage with its line and the node it touched;
// the verdict, asked for once the reader is done, logs one located message
// that sums the damage up and answers the read's failure code.
#ifndef TARSK_FORMATS_NATIVE_READ_DAMAGE_H
#define TARSK_FORMATS_NATIVE_READ_DAMAGE_H

#include <string>

class VRK_logger;

class VRK_readDamage {
 public:
  // Part of the network is lost at the line, in the node (empty when the
  // damage is outside a node). cause is the failing operation's code; the
  // verdict's message tells -42 (not enough memory, which it puts before
  // any other damage: the file may be sound and only too large) and -103
  // (the file could not be read) from damage of the file.
  void Note(int cause, int line, const std::string& node);
  // The input ended inside a block, a statement or a string.
  void NoteIncomplete(int line);
  // Text follows the end of the network: what closed it early made the
  // reader stop before the rest. block names the network's block.
  void NoteTextAfterEnd(int line, const char* block);

  bool Any() const { return cause_ != 0 || incompleteLine_ != 0 || !afterEnd_.empty(); }
  bool IsIncomplete() const { return incompleteLine_ != 0; }

  // 0 when nothing was lost; otherwise the failure, with its message logged:
  // -128 for a file that ends inside a block, else -127. A reader whose read
  // fails with the code of its first error passes that code (not 0), which
  // the message then carries, so that the log and the read agree.
  int Verdict(VRK_logger& logger, int code = 0) const;

 private:
  int cause_ = 0;
  int line_ = 0;
  std::string node_;
  int incompleteLine_ = 0;
  int afterEndLine_ = 0;
  std::string afterEnd_;
};

#endif
