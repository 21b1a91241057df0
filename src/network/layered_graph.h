// VRK_layeredGraph: puts the nodes of an acyclic graph into layers, each
// node one layer after its deepest parent (the length of the longest arc
// path ending in it), positions within a layer following the node indexes.
// VRK_layerArcs runs it over an arc list.
//
// Each pair of nodes may be joined once: a repeated arc or one in the
// opposite direction is refused. The joined pairs are kept in a hash set and
// the children in lists, so memory grows with the arcs, not with the square
// of the node count.
#ifndef TARSK_NETWORK_LAYERED_GRAPH_H
#define TARSK_NETWORK_LAYERED_GRAPH_H

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

class VRK_layeredGraph {
 public:
  explicit VRK_layeredGraph(int n);

  // Joins the pair; false, changing nothing, when the pair is joined already
  // (a repeated arc or one in the opposite direction) or an index is out of
  // range.
  bool AddArc(int parent, int child);
  // true when every node got its (layer, position); false when the arcs
  // contain a cycle.
  bool AssignLayers();
  const std::vector<std::pair<int, int>>& GetPlaces() const { return places_; }

 private:
  int n_;
  std::unordered_set<uint64_t> pairs_;
  std::vector<std::vector<int>> children_;
  std::vector<std::pair<int, int>> places_;
  // -1 once placed.
  std::vector<int> inDegree_;
};

// Places for n nodes joined by the arcs (parent index, child index); false,
// leaving places alone, when an arc repeats a pair or the arcs hold a cycle.
bool VRK_layerArcs(int n, const std::vector<std::pair<int, int>>& arcs,
                   std::vector<std::pair<int, int>>& places);

#endif
