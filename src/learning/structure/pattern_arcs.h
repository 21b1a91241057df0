// VRK_patternArcs: the arcs of a learned pattern as lists, read from its
// square of marks row by row, and what the pattern's operations ask of them:
// whether they hold a directed cycle, and how deep each variable lies (the
// arcs of the longest directed path into it). Reading the marks costs the
// square of the variables once; everything after it costs what the arcs
// hold, where walking the square for each pair of variables cost its cube.
#ifndef TARSK_LEARNING_STRUCTURE_PATTERN_ARCS_H
#define TARSK_LEARNING_STRUCTURE_PATTERN_ARCS_H

#include <vector>

class VRK_pattern;

struct VRK_patternArcs {
  // children[r]: every i with an arc r -> i, ascending.
  std::vector<std::vector<int>> children;

  // The arcs a directed path follows: mark (r, i) = 2 whose opposite is not
  // 2 (a two-way arc is no step either way). The diagonal is never an arc.
  static VRK_patternArcs Followed(const VRK_pattern& p);
  // Every mark (r, i) = 2 off the diagonal, whatever its opposite.
  static VRK_patternArcs AnyDirected(const VRK_pattern& p);

  // True when the arcs hold no directed cycle. depth[v]: 0 for a variable
  // without an arc into it, else one more than the deepest variable with an
  // arc into it; the variables on a cycle, and those below one, are given
  // one more than the deepest of the others.
  bool Depths(std::vector<int>& depth) const;
  bool Acyclic() const {
    std::vector<int> depth;
    return Depths(depth);
  }
};

#endif
