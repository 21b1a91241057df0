// The Ergo format ("erg"): a stream of numbers and words, the node count,
// the nodes' outcome counts and parent lists by 1-based position, then
// sections (probabilities, names, labels, centres) under "/* name */"
// headers. A node with a full table becomes a CPT; a node whose entry gives
// a table size of 0 is a noisy-MAX node read from cumulative parameters.
#ifndef TARSK_FORMATS_OTHER_ERGO_SPEAKER_H
#define TARSK_FORMATS_OTHER_ERGO_SPEAKER_H

#include <string>
#include <vector>

#include "formats/native/file_format.h"
#include "formats/native/single_outcomes.h"

class VRK_node;

class VRK_ergoSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_ergoSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  // 0, or a negative code. The file's entries are known only by their
  // place, so an entry that cannot be read would shift every later one onto
  // the wrong node: the first error (a number that does not fit, a parent
  // position outside the file's nodes, an arc or a table refused, a section
  // the reader does not know) ends the read with its code and line. Only
  // warnings (a name repeated, centres left out, a section given again,
  // whose later one is kept) let the read go on. A file that ends where an
  // entry should stand is incomplete: -128.
  int ReadFile(const char* fileName) override;
  // 0; -2 for a node the format cannot hold (any but chance nodes, temporal
  // nodes, diagnosis types, observation costs; nothing is written); the
  // file output's code when the file cannot be written (the old file stays).
  int WriteFile(const char* fileName) override;

 private:
  // An integer of the file: 0, or the failure's code, reported (-128 where
  // the file ends instead).
  int ExpectInt(int& value, const char* what);
  // A number of the node's table or parameters, and a word of its name or
  // labels, likewise.
  int ExpectNumber(double& value, const VRK_node& node);
  int ExpectWord(const char* what, const VRK_node& node);
  // The file ends where what should stand: -128, reported.
  int Incomplete(const std::string& what);
  int ReadProbabilities();
  int ReadNoisyParameters(int handle);
  int ReadNames();
  int ReadLabels();
  int ReadCenters();

  // The handles of the nodes the read created, in file order.
  std::vector<int> nodes_;
  // Nodes of a single state, which get a second one.
  VRK_singleOutcomes single_;
  // The size of the file read, held against the tables its parents make.
  long long fileBytes_ = -1;
};

#endif
