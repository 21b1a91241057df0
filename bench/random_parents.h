// Parents drawn for node i of the benchmark networks built node by node, so
// that the programs that time the same kind of network build the same one.
#ifndef TARSK_BENCH_RANDOM_PARENTS_H
#define TARSK_BENCH_RANDOM_PARENTS_H

#include <vector>

#include "foundation/rand_gen.h"

namespace tarsk_bench {

// Three distinct parents (fewer for the first three nodes): i-1, and two
// drawn among the 50 nodes before i.
inline std::vector<int> ThreeParentsAmongFifty(int i, VRK_randGen& gen) {
  int want = i < 3 ? i : 3;
  std::vector<int> parents;
  while (static_cast<int>(parents.size()) < want) {
    int window = i < 50 ? i : 50;
    int p = parents.empty() ? i - 1 : i - 1 - static_cast<int>(gen.UniformInt(window));
    bool seen = false;
    for (int q : parents) seen = seen || q == p;
    if (!seen) parents.push_back(p);
  }
  return parents;
}

// Up to three parents drawn among the 20 nodes before i; a node drawn twice
// is listed twice (the second arc is refused).
inline std::vector<int> UpToThreeParentsAmongTwenty(int i, VRK_randGen& gen) {
  int count = i == 0 ? 0 : static_cast<int>(gen.UniformInt(4));
  std::vector<int> parents;
  for (int k = 0; k < count; k++) {
    int window = i < 20 ? i : 20;
    parents.push_back(i - 1 - static_cast<int>(gen.UniformInt(window)));
  }
  return parents;
}

}  // namespace tarsk_bench

#endif
