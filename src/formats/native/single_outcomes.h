// Variables with a single outcome. Other tools allow a chance variable with
// one outcome (a constant, a title node); the engine's nodes have two at
// least. Such a variable gets a second outcome, "impossible", of probability
// 0 everywhere, which leaves every posterior of the other nodes as the file
// gives it. The tables of the file lack what the added outcome brings: the
// node's own column, and its children's rows for the impossible outcome. A
// reader keeps one of these for a read, pads such variables with it and
// sets every table through it, so that the file's tables are spread over the
// engine's larger ones.
#ifndef TARSK_FORMATS_NATIVE_SINGLE_OUTCOMES_H
#define TARSK_FORMATS_NATIVE_SINGLE_OUTCOMES_H

#include <string>
#include <unordered_set>
#include <vector>

class VRK_fileFormat;
class VRK_idArray;
class VRK_node;

class VRK_singleOutcomes {
 public:
  // The identifier of the added outcome (made unique among the node's).
  static constexpr const char* kAddedOutcome = "impossible";

  // outcomes holds the node's outcomes as the file gives them. With one
  // outcome, "impossible" is added to the list, the node is remembered and
  // a warning logged through the speaker (with its line, or the given line
  // when it is not 0): 0. A decision with a single option is no choice at
  // all: -127, reported, and nothing added. Any other list is left alone: 0.
  int Pad(VRK_fileFormat& speaker, const VRK_node& node, VRK_idArray& outcomes, bool decision = false,
          int line = 0);
  // A node the file gives one outcome by count alone: the outcome is named
  // "State0", the list padded (see Pad) and made the node's outcomes. 0,
  // Pad's refusal or the definition's code.
  int PadCounted(VRK_fileFormat& speaker, VRK_node& node, bool decision = false, int line = 0);
  // "ERROR: '<id>' : A decision with a single option is not supported".
  static std::string NoChoiceText(const char* id);
  bool IsPadded(int handle) const { return padded_.count(handle) != 0; }
  // The node's outcomes are given anew (a statement given again replaces
  // them): whether it is padded is decided by the new list.
  void Forget(int handle) { padded_.erase(handle); }
  bool Any() const { return !padded_.empty(); }

  // The node's outcome count as the file gives it.
  int FileOutcomes(const VRK_node& node) const;
  // Whether the node's table as the file gives it differs from the
  // engine's: the node or one of its parents was padded.
  bool Involves(const VRK_node& node) const;
  // The sizes of the dimensions of the node's table (parents in order, the
  // node's own outcomes last) as the file gives it; a utility's last
  // dimension keeps its one entry.
  std::vector<int> FileSizes(const VRK_node& node) const;
  long long FileTableSize(const VRK_node& node) const;

  // Sets the node's table from the values the file gives, in the file's
  // shape: the added outcome's column gets 0, the rows of a padded parent's
  // added outcome a uniform distribution (0 in a utility table). 0, -4 when
  // the count is not the file's table size, or the definition's code.
  int SetTable(VRK_node& node, const std::vector<double>& values) const;
  // A padded node whose file gives no table is certain of its one real
  // outcome.
  void MakeCertain(VRK_node& node) const;

 private:
  std::unordered_set<int> padded_;
};

#endif
