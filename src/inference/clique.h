// VRK_clique: one clique of the junction tree, made by one elimination step
// of the triangulation, and the store that owns the cliques of one tree.
#ifndef TARSK_INFERENCE_CLIQUE_H
#define TARSK_INFERENCE_CLIQUE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "inference/clique_potential.h"

// Hands out blocks of ints that never move, so cliques can point into them.
class VRK_intPool {
 public:
  int* Allocate(int count);
  void Clear();

 private:
  std::vector<std::unique_ptr<int[]>> chunks_;
  int used_ = 0;
  int capacity_ = 0;
};

class VRK_clique {
 public:
  static constexpr int kMaxMembers = 30;

  // ---- Construction ------------------------------------------------------
  int64_t weight = 0;      // table size with observed members counted as 1
  int index = 0;           // creation order
  int rank = 0;            // position in the tree's list (ascending weight)
  int memberCount = 0;
  int* members = nullptr;  // ascending node indices
  int separatorCount = 0;
  int* separator = nullptr;  // members left in the graph after this step, ascending
  VRK_clique* parent = nullptr;
  VRK_clique* firstChild = nullptr;
  VRK_clique* lastChild = nullptr;
  VRK_clique* nextSibling = nullptr;
  int assignedCount = 0;
  int* assigned = nullptr;  // nodes whose potentials make up the table, in node order

  // ---- Propagation -------------------------------------------------------
  int tableCount = 0;
  int* table = nullptr;  // unobserved members in table order (first fastest)
  int separatorTableCount = 0;
  int* separatorTable = nullptr;  // unobserved separator members, separator table order
  int64_t tableSize = 0;           // entries of the clique table
  int64_t separatorTableSize = 0;  // entries of the separator table (0 for the root)
  VRK_cliquePotential potential;
  VRK_cliquePotential separatorPotential;
  // Steps in the separator table along each dimension of the own table, and
  // of the parent's table (0 for a dimension the separator does not have).
  int64_t* toSeparator = nullptr;
  int64_t* parentToSeparator = nullptr;
  bool filled = false;  // a table not filled stands for all ones

  bool Contains(int node) const;
  // Whether every listed node is a member.
  bool ContainsAll(const int* nodes, int count) const;
  // Whether the node and all its parents are members.
  bool HoldsFamily(int node, const int* parents, int count) const;
  // Moves the clique under a new parent, appended after its other children.
  void SetParent(VRK_clique* newParent);
};

// The cliques of one tree in creation order, with their node lists.
class VRK_cliqueStore {
 public:
  // A new clique with room for `capacity` members and separator entries.
  VRK_clique* Add(int64_t weight, int capacity);
  int Count() const { return count_; }
  VRK_clique* At(int i) { return &chunks_[static_cast<size_t>(i >> kShift)][i & kMask]; }
  const VRK_clique* At(int i) const { return &chunks_[static_cast<size_t>(i >> kShift)][i & kMask]; }
  VRK_intPool& Pool() { return pool_; }
  void Clear();

 private:
  // Cliques come in chunks so they never move and few allocations are made;
  // a chunk is small because most trees are: every sub-network of an update
  // builds one, often of a few cliques, and a chunk is constructed whole.
  static constexpr int kShift = 6;
  static constexpr int kMask = (1 << kShift) - 1;
  std::vector<std::unique_ptr<VRK_clique[]>> chunks_;
  int count_ = 0;
  VRK_intPool pool_;
};

#endif
