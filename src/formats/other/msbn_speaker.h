// The MSBN network format ("dsc"): a header naming the network, node blocks
// with names, positions and outcomes, then one probability, utility or
// information object per node holding its parents and its table as rows
// placed by their parent configuration.
#ifndef TARSK_FORMATS_OTHER_MSBN_SPEAKER_H
#define TARSK_FORMATS_OTHER_MSBN_SPEAKER_H

#include <map>
#include <string>
#include <vector>

#include "formats/native/file_format.h"
#include "formats/native/single_outcomes.h"
#include "formats/other/node_parts.h"

class VRK_node;

class VRK_microsoftSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_microsoftSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  // 0, or the code of an open failure, of a file without a network header
  // or with a broken one. Faulty objects and rows are reported with their
  // line and passed over, and the read fails once the file is read (damage
  // that loses a node, its outcomes, parents or table with a summary naming
  // it). An object or node statement of a word the reader does not know is
  // passed over with a warning; a state name given twice is warned of, and
  // so is a node statement given twice (the later is kept) and the states
  // of a node that its object makes a utility. A second object for one node
  // is refused: it would replace the node's kind, parents and table.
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
  // The rows of an object: the table's dimensions and numbers as the file
  // gives them (none for a decision, which has no table), which numbers the
  // rows gave, where a row without configuration starts, and the default
  // row with its line (empty while none was given).
  struct TableRows {
    std::vector<int> sizes;
    std::vector<double> values;
    std::vector<bool> filled;
    long long next = 0;
    std::vector<double> defaults;
    int defaultLine = 0;
  };
  int ReadRow(const VRK_node& node, TableRows& rows);
  // The configuration of a row, "(" integers ")" ":", into the index of its
  // first number; *named is set when it names a row (not a cell).
  int ReadConfiguration(const VRK_node& node, const TableRows& rows, long long& start, std::string& named);
  // The numbers of a row, up to its ";" (or the body's "}").
  int ReadRowNumbers(const VRK_node& node, std::vector<double>& values);
  // A "default :" row: the numbers of every row no other row gives.
  int ReadDefaultRow(const VRK_node& node, TableRows& rows);
  // Puts the default row into every row the file left out whole.
  static void FillDefaults(TableRows& rows);
  // A statement of the node block given a second time: warned of.
  void NoteRepeatedStatement(const VRK_node& node, const std::string& word, std::map<std::string, int>& seen);
  // Passes the rest of an object over: its family and its body.
  void SkipObjectRest();

  // Every node's block and whether its object was read.
  VRK_nodeParts parts_;
  // The nodes whose block gave no type, by the line of their block: the
  // format lets a utility go without one, but any other node keeps the
  // states it was made with, which is warned of where its object is read.
  std::map<int, int> untyped_;
  // The line of each node's type statement, and of its object.
  std::map<int, int> typeLines_;
  std::map<int, int> objectLines_;
  VRK_singleOutcomes single_;
  // The size of the file read, held against the tables its parents make.
  long long fileBytes_ = -1;
};

#endif
