// VRK_wideTreeShelf: the clique trees of the extended-range pass
// (wide_propagation.h), kept from one update to the next. Choosing a tree
// takes one or two eliminations of the sub-network, which on a layered
// network costs most of an ordinary update; a network updated again over
// sub-networks of the same structure finds its trees here.
//
// A tree is found only for a sub-network of exactly the structure it was
// made for: the same number of records, and every record with the same
// outcome count and the same parents, by position. Nothing else of a
// sub-network shapes its tree (the evidence is entered into the tables, not
// cut out of the cliques), so a kept tree serves only sub-networks it fits,
// whatever changed in the network meanwhile. The network drops the shelf
// with its update memory (update_memory.h) when its structure changes.
#ifndef TARSK_INFERENCE_WIDE_TREE_SHELF_H
#define TARSK_INFERENCE_WIDE_TREE_SHELF_H

#include <memory>
#include <utility>
#include <vector>

#include "inference/clique_engine.h"
#include "inference/stride_map.h"

class VRK_subnet;

class VRK_wideTreeShelf {
 public:
  // A tree and the walks over its tables that depend on the tree alone.
  struct Plan {
    std::unique_ptr<VRK_cliqueEngine> tree;
    // By separator: its parent clique's table onto the separator's.
    std::vector<VRK_strideMap> separatorMaps;
    // By separator: its child clique's table onto the separator's, which is
    // the child's trailing block.
    std::vector<VRK_strideMap> childMaps;
    // By record: the smallest clique holding it, and that clique's table
    // onto the record's outcomes.
    std::vector<int> source;
    std::vector<VRK_strideMap> marginalMaps;
    // By clique: the records whose tables it receives, in order.
    std::vector<std::vector<int>> homed;
  };

  // The structure a tree is kept under (numbers the records by position).
  static void KeyOf(VRK_subnet* subnet, std::vector<int>& key);

  // The plan kept under the key, null for none.
  const Plan* Find(const std::vector<int>& key);
  // Keeps the plan under the key and answers it; the least recently used
  // beyond kKept are dropped.
  const Plan* Keep(std::vector<int> key, std::unique_ptr<Plan> plan);
  void Clear() { kept_.clear(); }
  int GetCount() const { return static_cast<int>(kept_.size()); }
  // How many times Find answered a kept plan.
  long long GetFound() const { return found_; }

  // A network's update rarely holds more distinct sub-networks that leave
  // the range of doubles.
  static constexpr size_t kKept = 8;

 private:
  // Most recently used first.
  std::vector<std::pair<std::vector<int>, std::unique_ptr<Plan>>> kept_;
  long long found_ = 0;
};

#endif
