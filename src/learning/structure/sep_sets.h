// VRK_sepSets: the separating set of every pair of variables whose edge PC
// removed, the same for both orders of the pair; any other pair has the
// empty set. Only sets that are not empty take memory: most pairs of a wide
// data set are removed at level 0, by the empty set, and a square of lists
// would cost far more than the pattern itself.
#ifndef TARSK_LEARNING_STRUCTURE_SEP_SETS_H
#define TARSK_LEARNING_STRUCTURE_SEP_SETS_H

#include <cstdint>
#include <unordered_map>
#include <vector>

class VRK_sepSets {
 public:
  void Set(int a, int b, const std::vector<int>& set) {
    if (set.empty())
      sets_.erase(Key(a, b));
    else
      sets_[Key(a, b)] = set;
  }
  const std::vector<int>& Get(int a, int b) const {
    auto found = sets_.find(Key(a, b));
    return found != sets_.end() ? found->second : empty_;
  }

 private:
  static uint64_t Key(int a, int b) {
    uint32_t low = static_cast<uint32_t>(a < b ? a : b), high = static_cast<uint32_t>(a < b ? b : a);
    return (static_cast<uint64_t>(high) << 32) | low;
  }

  std::unordered_map<uint64_t, std::vector<int>> sets_;
  std::vector<int> empty_;
};

#endif
