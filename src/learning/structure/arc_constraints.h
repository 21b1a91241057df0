// VRK_bsArcConstraints: which single-arc moves the Bayesian search may make
// from the current structure. Combines the background-knowledge marks
// (entry [a][b] for the arc a -> b: 0 free, 1 forced, 2 forbidden) through a
// fixed rule table with the shape of the structure: acyclicity, the longest
// directed paths between nodes and the parent counts against the limit.
// Update after every move keeps each permission test constant-time.
#ifndef TARSK_LEARNING_STRUCTURE_ARC_CONSTRAINTS_H
#define TARSK_LEARNING_STRUCTURE_ARC_CONSTRAINTS_H

#include <vector>

class VRK_bsArcConstraints {
 public:
  enum Kind { Add = 0, Reverse = 1, Delete = 2 };
  using Structure = std::vector<std::vector<short>>;
  using Marks = std::vector<std::vector<signed char>>;

  VRK_bsArcConstraints(int nodeCount, int maxParents);

  void ClearMarks();
  void MergeMarks(const Marks& given);
  void SetMarks(const Marks& marks) { marks_ = marks; }
  const Marks& GetMarks() const { return marks_; }
  int GetMark(int a, int b) const;
  void SetMark(int a, int b, int mark, int bothDirections);
  void ResetPathLengths();
  void Update(const Structure& structure);
  bool IsOperationAllowed(int a, int b, int kind) const;
  bool IsAcyclic() const { return acyclic_; }
  // Arcs of the longest directed path from l to k; -1 for none.
  int PathLength(int k, int l) const { return pathLengths_[k][l]; }

 private:
  int n_;
  int maxParents_;
  bool acyclic_ = false;
  Structure structure_;
  Structure pathLengths_;
  Marks marks_;
  unsigned char rules_[9];  // bit per kind
  std::vector<int> inDegree_;
  std::vector<int> parentCounts_;
};

#endif
