// Orienting a learned pattern into a DAG: every arc kept, undirected edges
// oriented by a consistent extension where one exists and by layers where
// it does not, two-way arcs last. The marks are read row by row a few times;
// the rest walks neighbour and arc lists, so that a pattern of n variables
// and E edges costs about n^2 + E (more only where many undirected edges
// meet at one variable) instead of a walk over the square for every pair.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "learning/structure/pattern.h"
#include "learning/structure/pattern_arcs.h"

namespace {

// Every variable's neighbours in g (either mark non-zero), ascending.
std::vector<std::vector<int>> Neighbours(const VRK_pattern& g) {
  int n = g.GetSize();
  std::vector<std::vector<int>> out(static_cast<size_t>(n));
  for (int a = 0; a < n; a++)
    for (int b = 0; b < n; b++) {
      if (b == a || g.GetEdge(a, b) == VRK_pattern::None) continue;
      // A pair marked both ways is listed from the lower variable's row.
      if (g.GetEdge(b, a) != VRK_pattern::None && b < a) continue;
      out[static_cast<size_t>(a)].push_back(b);
      out[static_cast<size_t>(b)].push_back(a);
    }
  for (auto& list : out) std::sort(list.begin(), list.end());
  return out;
}

// The depth of every variable under the arcs of g (marks (r, i) = 2).
std::vector<int> DepthsOf(const VRK_pattern& g) {
  std::vector<int> depth;
  VRK_patternArcs::AnyDirected(g).Depths(depth);
  return depth;
}

// Whether a sits before b in the order of layers: by depth, then by index.
bool Before(const std::vector<int>& depth, int a, int b) {
  return depth[static_cast<size_t>(a)] != depth[static_cast<size_t>(b)]
             ? depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)]
             : a < b;
}

}  // namespace

void OrientEdge(int a, int b, VRK_pattern& g) {
  g.SetEdge(a, b, VRK_pattern::Directed);
  g.SetEdge(b, a, VRK_pattern::None);
}

// The variable taken at each round is the lowest one that qualifies among
// those left: a sink (no mark 2 from it to one left) whose undirected
// neighbours left are each joined to all its other neighbours left. Taking
// a variable away only drops conditions, so a variable that qualifies keeps
// qualifying, and only the neighbours of the one taken need asking again.
bool ExtendToDag(const VRK_pattern& g, VRK_pattern& out) {
  out = g;
  int n = g.GetSize();
  std::vector<std::vector<int>> nb = Neighbours(g);
  std::vector<char> inR(static_cast<size_t>(n), 1);
  auto adjacent = [&](int a, int b) { return g.GetEdge(a, b) != 0 || g.GetEdge(b, a) != 0; };
  auto qualifies = [&](int x) {
    const std::vector<int>& around = nb[static_cast<size_t>(x)];
    for (int y : around)
      if (inR[static_cast<size_t>(y)] && g.GetEdge(x, y) == VRK_pattern::Directed) return false;
    for (int y : around) {
      if (!inR[static_cast<size_t>(y)] || g.GetEdge(x, y) != VRK_pattern::Undirected) continue;
      for (int z : around)
        if (z != y && inR[static_cast<size_t>(z)] && !adjacent(y, z)) return false;
    }
    return true;
  };
  std::set<int> ready;
  for (int x = 0; x < n; x++)
    if (qualifies(x)) ready.insert(x);
  for (int remaining = n; remaining > 0; remaining--) {
    if (ready.empty()) return false;
    int chosen = *ready.begin();
    ready.erase(ready.begin());
    for (int j : nb[static_cast<size_t>(chosen)])
      if (out.GetEdge(j, chosen) == VRK_pattern::Undirected) OrientEdge(j, chosen, out);
    inR[static_cast<size_t>(chosen)] = 0;
    for (int w : nb[static_cast<size_t>(chosen)])
      if (inR[static_cast<size_t>(w)] && ready.count(w) == 0 && qualifies(w)) ready.insert(w);
  }
  return true;
}

// Each variable lies in the layer of its depth: one past the deepest of its
// parents (marks (r, i) = 2), roots in layer 0. (Arcs that hold a cycle,
// which the orientation never lays out, put the variables on and below it
// in one last layer.)
void ComputeLayers(const VRK_pattern& g, std::vector<std::set<int>>& layers) {
  std::vector<int> depth = DepthsOf(g);
  layers.clear();
  for (size_t v = 0; v < depth.size(); v++) {
    size_t layer = static_cast<size_t>(depth[v]);
    if (layer >= layers.size()) layers.resize(layer + 1);
    layers[layer].insert(static_cast<int>(v));
  }
}

int OrientPatternToDag(const VRK_pattern& p, VRK_pattern& out) {
  if (p.IsDAG()) {
    out = p;
    return 0;
  }
  int n = p.GetSize();
  out = VRK_pattern();
  out.SetSize(n);
  // Arcs one way and undirected edges are kept; the two-way arcs come back
  // at the end.
  std::vector<std::pair<int, int>> twoWay;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      if (i == j) continue;
      int mark = p.GetEdge(i, j);
      if (mark == VRK_pattern::None) continue;
      int back = p.GetEdge(j, i);
      if (mark == VRK_pattern::Directed && back == VRK_pattern::None)
        out.SetEdge(i, j, VRK_pattern::Directed);
      else if (mark == VRK_pattern::Undirected && back == VRK_pattern::Undirected)
        out.SetEdge(i, j, VRK_pattern::Undirected);
      else if (mark == VRK_pattern::Directed && back == VRK_pattern::Directed && i < j)
        twoWay.push_back({i, j});
    }
  if (out.HasCycle()) return -11;
  VRK_pattern t;
  bool extended = ExtendToDag(out, t);
  out = std::move(t);
  if (!extended) {
    // Every undirected edge left goes from the lower layer to the higher,
    // and within a layer from the lower index to the higher: the layers do
    // not change meanwhile, so the order the edges are taken in is free.
    std::vector<int> depth = DepthsOf(out);
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++)
        if (out.GetEdge(a, b) == VRK_pattern::Undirected) {
          if (Before(depth, a, b))
            OrientEdge(a, b, out);
          else
            OrientEdge(b, a, out);
        }
  }
  // The two-way arcs go from the earlier variable to the later in the
  // order of the layers of the DAG so far, which keeps it acyclic.
  std::vector<int> depth = DepthsOf(out);
  for (const auto& pair : twoWay) {
    int i = pair.first, j = pair.second;
    if (out.GetEdge(i, j) != VRK_pattern::None || out.GetEdge(j, i) != VRK_pattern::None) continue;
    if (Before(depth, i, j))
      OrientEdge(i, j, out);
    else
      OrientEdge(j, i, out);
  }
  return 0;
}
