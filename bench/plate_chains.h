// A dynamic network for the benchmarks of dynamic networks: four hidden
// chains (each with a temporal self-arc of order 1 and a parent in the chain
// before it) and four observed children per chain, 20 plate nodes unrolled
// over the given slice count. With `zero`, the first observed node's table
// holds an entry of 0 (its outcome 1 is impossible given its parent's first
// outcome), so that findings are tested against the other slices.
#ifndef TARSK_BENCH_PLATE_CHAINS_H
#define TARSK_BENCH_PLATE_CHAINS_H

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"

namespace plate_chains {

const int kChains = 4;
const int kObserved = 4;

inline std::vector<double> Table(int rows, double bias, bool zero = false) {
  std::vector<double> out;
  for (int r = 0; r < rows; r++) {
    double p = 0.2 + 0.6 * ((r * 7 + static_cast<int>(bias * 10)) % 5) / 4.0;
    if (zero && r == 0) p = 1.0;
    out.push_back(p);
    out.push_back(1 - p);
  }
  return out;
}

// Builds the network into `net` and lists its observed nodes.
inline void Build(VRK_network& net, int slices, bool zero, std::vector<int>& observed) {
  std::vector<int> hidden;
  for (int c = 0; c < kChains; c++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, ("H" + std::to_string(c)).c_str());
    if (c > 0) net.AddArc(hidden.back(), h);
    net.GetNode(h)->GetDefinition()->SetDefinition(Table(c > 0 ? 2 : 1, c));
    hidden.push_back(h);
    for (int k = 0; k < kObserved; k++) {
      int o = net.AddNode(VRK_nodeDef::kCpt, ("O" + std::to_string(c) + "_" + std::to_string(k)).c_str());
      net.AddArc(h, o);
      net.GetNode(o)->GetDefinition()->SetDefinition(Table(2, k + c, zero && c == 0 && k == 0));
      observed.push_back(o);
    }
  }
  for (int o : observed) net.SetTemporalType(o, 3);
  for (int i = kChains - 1; i >= 0; i--) net.SetTemporalType(hidden[i], 3);
  net.SetNumberOfSlices(slices);
  for (int c = 0; c < kChains; c++) {
    net.AddTemporalArc(hidden[c], hidden[c], 1);
    net.GetNode(hidden[c])->GetDefinition()->SetTemporalDefinition(1, Table(c > 0 ? 4 : 2, c + 1));
  }
}

}  // namespace plate_chains

#endif
