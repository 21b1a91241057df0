// Where the benchmark programs find the project's shared reference networks,
// and how they enter a network's evidence set.
#ifndef TARSK_BENCH_SHARED_NETWORKS_H
#define TARSK_BENCH_SHARED_NETWORKS_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_def.h"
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

// A marginals file holds "nodeId p0 p1 ..." lines ('#' starts a comment
// line); fills `byHandle` (indexed by node handle, empty for a node the file
// does not list). False when the file is missing, names a node the network
// lacks or gives a node a wrong number of entries.
inline bool ReadMarginals(VRK_network& net, const std::string& path,
                          std::vector<std::vector<double>>& byHandle) {
  std::ifstream in(path);
  if (!in) return false;
  byHandle.assign(static_cast<size_t>(net.GetSlotCount()), std::vector<double>());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string node;
    if (!(words >> node)) continue;
    int h = net.FindNode(node.c_str());
    if (h < 0) return false;
    std::vector<double> p;
    double v;
    while (words >> v) p.push_back(v);
    if (static_cast<int>(p.size()) != net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes())
      return false;
    byHandle[static_cast<size_t>(h)] = p;
  }
  return true;
}

}  // namespace tarsk_bench

#endif  // TARSK_BENCH_SHARED_NETWORKS_H
