// VRK_bkKnowledge: what a user knows before structure learning starts:
// forced arcs, forbidden arcs and ordered tiers, plus what an editor needs to
// show them (variable boxes, tier widths, comments). Its integers are
// variable indices into `variables` while it is edited or read, and data-set
// column indices once MatchData has bound it to a data set; the learners read
// them as columns. Value semantics: copies copy everything.
//
// The knowledge file is XML with the root "knowledge" (version 1.0), its
// "tier", "variable", "force" and "forbid" elements and their comments.
#ifndef TARSK_LEARNING_STRUCTURE_BK_KNOWLEDGE_H
#define TARSK_LEARNING_STRUCTURE_BK_KNOWLEDGE_H

#include <map>
#include <string>
#include <utility>
#include <vector>

class IXmlWriter;
class VRK_dataset;

struct VRK_bkVariable {
  std::string id;
  std::string comment;
  std::vector<int> position;  // empty, or left, top, right, bottom
};

class VRK_bkKnowledge {
 public:
  using PairList = std::vector<std::pair<int, int>>;

  PairList forcedArcs;
  PairList forbiddenArcs;
  PairList tierAssignments;  // (variable, tier); tier 0 when absent
  std::vector<VRK_bkVariable> variables;
  std::vector<int> tierWidths;
  std::map<std::pair<int, int>, std::string> arcComments;

  int FindVariable(const std::string& id) const;
  // The tier of a variable: that of its first pair, 0 without one.
  int GetTier(int variable) const;
  // GetTier of the variables 0 to n - 1, in one pass over the pairs.
  std::vector<int> TiersOf(int n) const;
  bool IsEmpty() const { return forcedArcs.empty() && forbiddenArcs.empty() && tierAssignments.empty(); }
  void Clear();

  // 0, or -103 with the reader's message in *errorText (when not null); the
  // knowledge is emptied first and keeps what was read before an error.
  int ReadFile(const std::string& path, std::string* errorText);
  // 0; -103 when the file cannot be written; -2 (nothing written) for a
  // knowledge that would give an unreadable file: no variables, or an arc or
  // tier pair naming an index past the variables (after matching). Fills in
  // missing variables, tier widths and positions first, in this object.
  // A failed write leaves an existing file as it was.
  int WriteFile(const std::string& path, std::string* errorText);
  // Binds the knowledge to the data set's columns; -2 when no variable
  // names a column.
  int MatchData(const VRK_dataset& data, std::string* errorText);
  // Empty when the arcs and tiers over the data set's columns agree; else
  // what contradicts them, naming the arc by its columns' identifiers: a
  // forced arc that leads from a later tier into an earlier one, one that is
  // also forbidden, one from a column to itself, or forced arcs that close a
  // cycle. The learners refuse such knowledge rather than drop an arc the
  // user asked for. Pairs naming a column outside the data set are skipped,
  // as the learners skip them.
  std::string FindContradiction(const VRK_dataset& data) const;
  // Erases pairs whose mapped end is -1 or has no map entry.
  static void RemapIndexPairs(PairList& pairs, const std::vector<int>& map, bool both);
  void WriteArcList(IXmlWriter& writer, const char* element, const PairList& pairs) const;
};

#endif
