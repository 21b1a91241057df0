// The MSBN network format ("dsc"): a header naming the network, node blocks
// with names, positions and outcomes, then one probability, utility or
// information object per node holding its parents and its table as rows
// placed by their parent configuration.
#ifndef TARSK_FORMATS_OTHER_MSBN_SPEAKER_H
#define TARSK_FORMATS_OTHER_MSBN_SPEAKER_H

#include "formats/native/file_format.h"

class VRK_microsoftSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_microsoftSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  // 0 (faulty objects and rows are reported with their line and passed
  // over), or the code of an open failure or a broken header.
  int ReadFile(const char* fileName) override;
  // 0; -2 for a node the format cannot hold (equation and multi-attribute
  // utility nodes, temporal nodes, diagnosis types, observation costs;
  // nothing is written); the file output's code when the file cannot be
  // written (the old file stays).
  int WriteFile(const char* fileName) override;

  // Lists of this format: "(" entries ")" with the separators skipped as
  // blanks.
  int ReadIdentifierList(VRK_stringArray& out) override;
  int ReadDoubleList(VRK_doubleArray& out) override;
  int ReadIntList(VRK_intArray& out) override;
  // name ":" and a token of the kind.
  int ReadAssignment(const char* name, int kind) override;

 private:
  int ReadNode();
  int ReadNodeStatement(int handle);
  int ReadObject();
  // One row of a table; next is where a row without configuration starts.
  int ReadRow(int handle, int& next);
};

#endif
