// Dynamic networks for the benchmarks whose temporal tables hold a
// deterministic row, so that findings of later slices can contradict one
// another and are checked as they are set (with relevance reasoning on).
//
// SelfChain: x -> x of order 1, x's temporal row given x = 0 is (1, 0):
// once 0, x stays 0. Findings: outcome 1 in every other slice, from slice
// 0 (even) or from slice 1 (odd: each finding then implies x = 1 in the
// slice before it, which relevance reasoning propagates).
// ThreeChain: three chained plate nodes X0 -> X1 -> X2, each with a temporal
// self-arc of order 1 whose row given its outcome 0 is (1, 0), and X1's,
// X2's row given their parent's outcome 0 also (1, 0). Findings: X2 = 1 in
// every slice.
#ifndef TARSK_BENCH_DETERMINISTIC_ROWS_H
#define TARSK_BENCH_DETERMINISTIC_ROWS_H

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace deterministic_rows {

// Builds x -> x over `slices` slices; returns x.
inline int SelfChain(VRK_network& net, int slices) {
  int x = net.AddNode(VRK_nodeDef::kCpt, "x");
  net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5});
  net.SetTemporalType(x, 3);
  net.SetNumberOfSlices(slices);
  net.AddTemporalArc(x, x, 1);
  net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0.3, 0.7});
  return x;
}

// Builds X0 -> X1 -> X2 over `slices` slices; returns X2.
inline int ThreeChain(VRK_network& net, int slices) {
  std::vector<int> nodes;
  for (int i = 0; i < 3; i++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, ("X" + std::to_string(i)).c_str());
    if (i > 0) {
      net.AddArc(nodes.back(), h);
      net.GetNode(h)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0.4, 0.6});
    } else {
      net.GetNode(h)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5});
    }
    nodes.push_back(h);
  }
  for (int h : nodes) net.SetTemporalType(h, 3);
  net.SetNumberOfSlices(slices);
  for (size_t i = 0; i < nodes.size(); i++) {
    net.AddTemporalArc(nodes[i], nodes[i], 1);
    // Parents of the temporal table: the node's own parent (X1, X2), then
    // itself one slice before; the first parent varies slowest.
    if (i == 0)
      net.GetNode(nodes[i])->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0.3, 0.7});
    else
      net.GetNode(nodes[i])->GetDefinition()->SetTemporalDefinition(
          1, std::vector<double>{1, 0, 1, 0, 1, 0, 0.3, 0.7});
  }
  return nodes.back();
}

// Sets the findings the header names: outcome 1 in slices first,
// first + step, ... The number of findings set, or -1 when one was refused.
inline int SetFindings(VRK_network& net, int node, int slices, int step, int first = 0) {
  int count = 0;
  for (int s = first; s < slices; s += step) {
    if (net.GetNode(node)->GetValue()->SetTemporalEvidence(s, 1) != 0) return -1;
    count++;
  }
  return count;
}

}  // namespace deterministic_rows

#endif
