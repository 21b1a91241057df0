/*
 * Reads a pattern's marks into child lists, then takes the variables in topological order.
 * Followed and AnyDirected differ only in the flag given to Read: a two-way arc lands in no list
 * or in both. In the second case it forms a cycle of two, so Depths answers false.
 */
#include "learning/structure/pattern_arcs.h"

#include <algorithm>

#include "learning/structure/pattern.h"

namespace {

VRK_patternArcs Read(const VRK_pattern& p, bool followedOnly) {
  int n = p.GetSize();
  VRK_patternArcs arcs;
  arcs.children.resize(static_cast<size_t>(n));
  for (int r = 0; r < n; r++)
    for (int i = 0; i < n; i++)
      if (i != r && p.GetEdge(r, i) == VRK_pattern::Directed &&
          !(followedOnly && p.GetEdge(i, r) == VRK_pattern::Directed))
        arcs.children[static_cast<size_t>(r)].push_back(i);
  return arcs;
}

}  // namespace

VRK_patternArcs VRK_patternArcs::Followed(const VRK_pattern& p) { return Read(p, true); }

VRK_patternArcs VRK_patternArcs::AnyDirected(const VRK_pattern& p) { return Read(p, false); }

bool VRK_patternArcs::Depths(std::vector<int>& depth) const {
  // Kahn's order: a variable is taken once every arc into it has been.
  size_t n = children.size();
  std::vector<int> waiting(n, 0), ready;
  for (const auto& list : children)
    for (int i : list) waiting[static_cast<size_t>(i)]++;
  depth.assign(n, 0);
  for (size_t v = 0; v < n; v++)
    if (waiting[v] == 0) ready.push_back(static_cast<int>(v));
  size_t taken = 0;
  int deepest = 0;
  while (!ready.empty()) {
    int r = ready.back();
    ready.pop_back();
    taken++;
    deepest = std::max(deepest, depth[static_cast<size_t>(r)]);
    for (int i : children[static_cast<size_t>(r)]) {
      // With arcs 0 -> 1, 0 -> 2 and 1 -> 2, taking 0 gives 2 the depth 1, and taking 1 raises it
      // to 2 before 2 becomes ready.
      depth[static_cast<size_t>(i)] = std::max(depth[static_cast<size_t>(i)], depth[static_cast<size_t>(r)] + 1);
      if (--waiting[static_cast<size_t>(i)] == 0) ready.push_back(i);
    }
  }
  if (taken == n) return true;
  // Partial depths are overwritten here: with 0 -> 1, 1 -> 2 and 2 -> 1 only 0 is taken, and 1 and
  // 2 both get 1.
  for (size_t v = 0; v < n; v++)
    if (waiting[v] > 0) depth[v] = deepest + 1;
  return false;
}
