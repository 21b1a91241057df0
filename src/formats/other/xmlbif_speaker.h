// XMLBIF 0.3 ("bif"): the XML interchange format of discrete networks. It
// carries variables with their outcomes and positions, parents and tables,
// and the network's name and comment. Variables of the types "nature"
// (CPT nodes), "decision" and "utility" are read and written; other
// definitions are refused when writing.
#ifndef TARSK_FORMATS_OTHER_XMLBIF_SPEAKER_H
#define TARSK_FORMATS_OTHER_XMLBIF_SPEAKER_H

#include "formats/native/file_format.h"

class VRK_xmlbifSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_xmlbifSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  // 0, or -103 when the file cannot be opened or a fatal error stopped the
  // parse (the messages, with their position, are in the network's Logger).
  int ReadFile(const char* fileName) override;
  // 0; -51 for a node the format cannot hold (definitions other than
  // probability and truth tables, decisions and utilities; temporal nodes,
  // diagnosis types, observation costs; nothing is written);
  // -103 when the file cannot be created, -101 when writing it failed (the
  // old file then stays as it was).
  int WriteFile(const char* fileName) override;
};

#endif
