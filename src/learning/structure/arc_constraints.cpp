// Arc constraints of the Bayesian search.
#include "learning/structure/arc_constraints.h"

#include <algorithm>

// Decides which single-arc changes are permitted, from two sources: marks on ordered node pairs,
// looked up in a table of permitted operations, and the structure passed to Update, which yields
// parent counts and longest path lengths. IsOperationAllowed reads both, so Update must be called
// again after the structure changes, because it works on a copy; mark changes take effect at once.
VRK_bsArcConstraints::VRK_bsArcConstraints(int nodeCount, int maxParents) : n_(nodeCount), maxParents_(maxParents) {
  const unsigned char A = 1 << Add, R = 1 << Reverse, D = 1 << Delete;
  // Row: mark of a -> b times 3 plus mark of b -> a.
  const unsigned char table[9] = {A | R | D, 0, A | D, A, A, A, D, D, D};
  std::copy(table, table + 9, rules_);
}

void VRK_bsArcConstraints::ClearMarks() {
  marks_.assign(static_cast<size_t>(n_), std::vector<signed char>(static_cast<size_t>(n_), 0));
  for (int i = 0; i < n_; i++) marks_[i][i] = 2;
}

void VRK_bsArcConstraints::MergeMarks(const Marks& given) {
  if (marks_.empty() || given.empty()) return;
  for (int a = 0; a < n_; a++)
    for (int b = 0; b < n_; b++) {
      // Marks 1 and 2 conflict and combine to 3, in which case the given mark wins; a 0 on either
      // side yields to the other.
      int merged = given[a][b] | marks_[a][b];
      marks_[a][b] = static_cast<signed char>(merged < 3 ? merged : given[a][b]);
    }
}

int VRK_bsArcConstraints::GetMark(int a, int b) const {
  if (a < 0 || b < 0 || a >= n_ || b >= n_) return 2;
  if (marks_.empty()) return a == b ? 2 : 0;
  return marks_[a][b];
}

void VRK_bsArcConstraints::SetMark(int a, int b, int mark, int bothDirections) {
  if (a < 0 || b < 0 || a >= n_ || b >= n_) return;
  if (marks_.empty()) ClearMarks();
  marks_[a][b] = static_cast<signed char>(mark);
  if (bothDirections == 1) marks_[b][a] = static_cast<signed char>(mark);
}

void VRK_bsArcConstraints::ResetPathLengths() {
  pathLengths_.assign(static_cast<size_t>(n_), std::vector<short>(static_cast<size_t>(n_), -1));
  for (int i = 0; i < n_; i++) pathLengths_[i][i] = 0;
}

void VRK_bsArcConstraints::Update(const Structure& structure) {
  structure_ = structure;
  ResetPathLengths();
  inDegree_.assign(static_cast<size_t>(n_), 0);
  for (int k = 0; k < n_; k++)
    for (int i = 0; i < n_; i++)
      if (structure_[k][i] > 0) inDegree_[i]++;
  parentCounts_ = inDegree_;
  int eliminated = 0;
  for (int i = 0; i < n_;) {
    if (inDegree_[i] != 0) {
      i++;
      continue;
    }
    // The -1 keeps an eliminated node from being picked again. A node's turn comes only after all
    // its parents, so its row of path lengths is final when passed on.
    inDegree_[i] = -1;
    eliminated++;
    for (int k = 0; k < n_; k++) {
      if (k == i || structure_[i][k] <= 0) continue;
      inDegree_[k]--;
      for (int l = 0; l < n_; l++)
        if (l != k && pathLengths_[i][l] >= 0)
          pathLengths_[k][l] = std::max<short>(pathLengths_[k][l], static_cast<short>(pathLengths_[i][l] + 1));
    }
    // Start over, as a node with a lower index may just have lost its last parent.
    i = 0;
  }
  acyclic_ = eliminated == n_;
}

bool VRK_bsArcConstraints::IsOperationAllowed(int a, int b, int kind) const {
  if (!acyclic_ || a < 0) return false;
  if (b < 0 || a >= n_ || b >= n_) return false;
  if (kind < Add || kind > Delete) return false;
  if (!marks_.empty() && (rules_[marks_[a][b] * 3 + marks_[b][a]] & (1 << kind)) == 0) return false;
  switch (kind) {
    case Add:
      return pathLengths_[a][b] < 1 && parentCounts_[b] < maxParents_;
    case Reverse:
      // Entry [a][b] is the longest path from b to a. With 0 -> 1 -> 2 and 0 -> 2, [2][0] is 2, so
      // turning 0 -> 2 round is refused: 2 -> 0 would close a cycle through 1.
      return pathLengths_[a][b] < 2 && parentCounts_[b] < maxParents_;
    default:
      return true;
  }
}
