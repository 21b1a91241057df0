#include "network/layered_graph.h"

#include <algorithm>
#include <cstddef>

VRK_layeredGraph::VRK_layeredGraph(int n)
    : n_(n < 0 ? 0 : n),
      children_(static_cast<std::size_t>(n_)),
      places_(static_cast<std::size_t>(n_), {0, 0}),
      inDegree_(static_cast<std::size_t>(n_), 0) {}

bool VRK_layeredGraph::AddArc(int parent, int child) {
  if (parent < 0 || child < 0 || parent >= n_ || child >= n_ || parent == child) return false;
  uint64_t lo = static_cast<uint64_t>(parent < child ? parent : child);
  uint64_t hi = static_cast<uint64_t>(parent < child ? child : parent);
  if (!pairs_.insert(lo << 32 | hi).second) return false;
  children_[static_cast<std::size_t>(parent)].push_back(child);
  inDegree_[static_cast<std::size_t>(child)]++;
  return true;
}

bool VRK_layeredGraph::AssignLayers() {
  // A pass places, in ascending index, the nodes whose in-degree is 0 at its
  // start: the roots first, then the nodes whose last parent the pass before
  // placed. Counting down happens as the pass places nodes, but a child
  // whose count reaches 0 waits for the next pass.
  std::vector<int> frontier;
  for (int i = 0; i < n_; i++)
    if (inDegree_[static_cast<std::size_t>(i)] == 0) frontier.push_back(i);
  int placed = 0;
  for (int layer = 0; placed < n_; layer++) {
    if (frontier.empty()) return false;
    std::vector<int> next;
    int position = 0;
    for (int i : frontier) {
      places_[static_cast<std::size_t>(i)] = {layer, position++};
      inDegree_[static_cast<std::size_t>(i)] = -1;
      for (int j : children_[static_cast<std::size_t>(i)])
        if (--inDegree_[static_cast<std::size_t>(j)] == 0) next.push_back(j);
    }
    std::sort(next.begin(), next.end());
    frontier.swap(next);
    placed += position;
  }
  return true;
}

bool VRK_layerArcs(int n, const std::vector<std::pair<int, int>>& arcs,
                   std::vector<std::pair<int, int>>& places) {
  VRK_layeredGraph graph(n);
  for (const auto& arc : arcs)
    if (!graph.AddArc(arc.first, arc.second)) return false;
  if (!graph.AssignLayers()) return false;
  places = graph.GetPlaces();
  return true;
}
