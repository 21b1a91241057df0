/*
 * Keeps three separate records of damage (a cause, an unfinished end, text after the end) and
 * turns them into one logged message. Each record holds its first report, except that a lack of
 * memory displaces another cause. Verdict ranks the records by a fixed order of tests, not by
 * line.
 */
#include "formats/native/read_damage.h"

#include "foundation/logger.h"

void VRK_readDamage::Note(int cause, int line, const std::string& node) {
  // A lack of memory says more than any damage before it: the file may be
  // sound and only too large.
  if (cause_ != 0 && !(cause == -42 && cause_ != -42)) return;
  // Every other cause, even 0, is stored as -127, because a cause_ of 0 means that nothing was
  // noted.
  cause_ = cause == -42 || cause == -103 ? cause : -127;
  line_ = line;
  node_ = node;
}

void VRK_readDamage::NoteIncomplete(int line) {
  if (incompleteLine_ == 0) incompleteLine_ = line > 0 ? line : 1;
}

void VRK_readDamage::NoteTextAfterEnd(int line, const char* block) {
  if (!afterEnd_.empty()) return;
  afterEndLine_ = line;
  // The text doubles as the flag that this damage was noted, so it must not stay empty.
  afterEnd_ = block != nullptr && block[0] != '\0' ? block : "The network";
}

int VRK_readDamage::Verdict(VRK_logger& logger, int code) const {
  const int damaged = code != 0 ? code : -127;
  if (cause_ == -42) {
    if (node_.empty())
      return logger.ErrorF(damaged, "(line %d) : ERROR: Part of the network could not be read: not enough memory",
                           line_);
    return logger.ErrorF(damaged, "(line %d) : ERROR: Node '%s' could not be read whole: not enough memory", line_,
                         node_.c_str());
  }
  if (cause_ == -103)
    return logger.ErrorF(damaged, "(line %d) : ERROR: The file could not be read past this line", line_);
  // Tested before the ordinary causes, so an unfinished file is reported as such even when a
  // damaged node was noted earlier.
  if (incompleteLine_ != 0)
    return logger.ErrorF(code != 0 ? code : -128, "(line %d) : ERROR: The file ends inside a block; it is incomplete",
                         incompleteLine_);
  if (!afterEnd_.empty())
    return logger.ErrorF(damaged, "(line %d) : ERROR: %s ends before the end of the file; the file is damaged",
                         afterEndLine_, afterEnd_.c_str());
  if (cause_ == 0) return 0;
  if (node_.empty())
    return logger.ErrorF(damaged, "(line %d) : ERROR: Part of the network could not be read; the file is damaged",
                         line_);
  return logger.ErrorF(damaged, "(line %d) : ERROR: Node '%s' could not be read whole; the file is damaged", line_,
                       node_.c_str());
}
