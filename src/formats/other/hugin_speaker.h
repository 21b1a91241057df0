// The Hugin net text format ("net"): a net block of attributes, node blocks
// (chance, decision and utility nodes with label, position, states and free
// string attributes) and one potential per node with its table as nested
// lists. Files that hold what the engine cannot express (continuous or
// function nodes, class files, expression-defined tables, undirected
// potentials) are refused with the line and the construct named.
#ifndef TARSK_FORMATS_OTHER_HUGIN_SPEAKER_H
#define TARSK_FORMATS_OTHER_HUGIN_SPEAKER_H

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "formats/native/file_format.h"
#include "formats/native/single_outcomes.h"
#include "formats/other/node_parts.h"
#include "foundation/double_array.h"

class VRK_node;

class VRK_huginSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_huginSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  // 0, or a negative code: the file cannot be opened (-103), is empty
  // (-102), holds no net block or a broken one, or holds a construct the
  // engine cannot express (-127, with the line). Damage that loses a node,
  // its states, parents or table fails the read once it is read through.
  int ReadFile(const char* fileName) override;
  // 0; -2 for a node the format cannot hold (equation and multi-attribute
  // utility nodes, temporal nodes, diagnosis types, observation costs;
  // nothing is written); the file output's code when the file cannot be
  // written (the old file stays).
  int WriteFile(const char* fileName) override;

  // Lists of this format have no commas; entries are strings, words or
  // numbers.
  int ReadIdentifierList(VRK_stringArray& out) override;
  int ReadDoubleList(VRK_doubleArray& out) override;

 private:
  // -2 naming the first node whose position, mirrored as the file holds it,
  // or mirrored back as the reader does, lies beyond an int; 0 otherwise.
  int CheckMirroredLayout(const VRK_intArray& order, const std::vector<std::pair<int, int>>& centres, int bottom,
                          int height);
  int ReadNet();
  int ReadNetAttribute();
  int ReadNode();
  int ReadNodeAttribute(int handle);
  // A list of two numbers for a place or size of the display: kept when it
  // is two numbers of the int range; otherwise passed over with a warning
  // naming the attribute and subject (kept false, 0). A list that cannot
  // be read at all answers its code.
  int ReadDisplayPair(const char* attribute, const std::string& subject, int& first, int& second, bool& kept);
  // True when the node block being read gave the attribute before (line
  // noted): reported as an error that damages the read when structural
  // (the states, given otherwise), else as a warning that the last is
  // kept.
  bool GivenAgain(const std::string& attribute, const std::string& subject, int line, bool structural);
  int ReadPotential();
  int ReadData(int handle);
  // The node's state values (state_values, with its subtype) once its block
  // is read: kept, or passed over with a warning that says why.
  void KeepStateValues(VRK_node& node);
  // A node's name as written: a word or a number, with the ".00" of names
  // such as K01.00 joined to it.
  int ReadNodeName(std::string& out);
  bool AtNodeName();
  int FindNamed(const std::string& name) const;
  // The value of an attribute that is not kept, up to its ";".
  int SkipValue();
  // Reports the construct with the line and marks the read as failed.
  int Refuse(const char* construct, const char* what);
  void FinishRead();

  int nodeType_ = 18;
  // The node block being read gave states; it held a list the reader
  // passed over.
  bool hasStates_ = false;
  bool skippedList_ = false;
  bool refused_ = false;
  // The subtype and state values of the node being read.
  std::string subtype_;
  VRK_doubleArray stateValues_;
  // Where state_values stood (0: nowhere).
  int stateValuesLine_ = 0;
  // Nodes that got an impossible second state, and the nodes whose data
  // was read.
  VRK_singleOutcomes single_;
  std::unordered_set<int> tableRead_;
  // The attributes the node block being read gave, with their lines, and
  // the line of each node's potential.
  std::unordered_map<std::string, int> given_;
  // The states the node block gave last, and the numbers of the last data
  // statement read.
  std::vector<std::string> statesGiven_;
  std::vector<double> dataGiven_;
  std::unordered_map<int, int> potentialLines_;
  // The size of the file read, held against the tables its parents make.
  long long fileBytes_ = -1;
  // Every node's block and whether its potential was read.
  VRK_nodeParts parts_;
  // Names as written in the file (K01.00) to handles, for names that are
  // not identifiers themselves.
  std::unordered_map<std::string, int> names_;
  // The net block's name and label.
  std::string networkId_, networkLabel_;
};

#endif
