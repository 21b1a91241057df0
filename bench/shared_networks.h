// Where the benchmark programs find the project's shared reference networks,
// and how they enter a network's evidence set.
#ifndef TARSK_BENCH_SHARED_NETWORKS_H
#define TARSK_BENCH_SHARED_NETWORKS_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_bench {

// $TARSK_NETWORKS, else the shared folder beside the project:
// <project>/../shared/networks, reached from the test data folder
// <project>/tests/data.
inline std::string NetworkFolder() {
  const char* env = std::getenv("TARSK_NETWORKS");
  return env != nullptr && env[0] != '\0' ? env : TARSK_BENCH_DATA "/../../../shared/networks";
}

// An evidence file holds "node outcome" pairs, one a line. False when the file
// is missing or names a node or outcome the network lacks.
inline bool ReadEvidence(VRK_network& net, const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string node, outcome;
    if (!(words >> node >> outcome)) continue;
    int h = net.FindNode(node.c_str());
    if (h < 0 || net.GetNode(h)->GetValue()->SetEvidence(outcome.c_str()) != 0) return false;
  }
  return true;
}

}  // namespace tarsk_bench

#endif  // TARSK_BENCH_SHARED_NETWORKS_H
