// Parents drawn for node i of the benchmark networks built node by node, so
// that the programs that time the same kind of network build the same one.
#ifndef TARSK_BENCH_RANDOM_PARENTS_H
#define TARSK_BENCH_RANDOM_PARENTS_H

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"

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

// The identifier of node i of the benchmark networks.
inline std::string IdOf(int i) { return "node" + std::to_string(i); }

// n binary nodes named by IdOf, node i with ThreeParentsAmongFifty (the
// generator seeded 11); random tables where `randomTables`, else the
// uniform ones a new node has.
inline void BuildThreeParentNetwork(VRK_network& net, int n, bool randomTables) {
  VRK_randGen gen(11);
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str());
    for (int p : ThreeParentsAmongFifty(i, gen)) net.AddArc(p, h);
    if (randomTables) net.GetNode(h)->GetDefinition()->Randomize(gen);
  }
}

}  // namespace tarsk_bench

#endif
