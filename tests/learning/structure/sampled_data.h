// Data sets for the structure-learning tests: small hand-made ones and
// records drawn from a known network.
#ifndef TARSK_TESTS_LEARNING_STRUCTURE_SAMPLED_DATA_H
#define TARSK_TESTS_LEARNING_STRUCTURE_SAMPLED_DATA_H

#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "learning/data/dataset.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/random_network.h"

namespace tarsk_test {

// Discrete columns given cell by cell (columns[v][record]); states "s0",
// "s1", ... up to the largest value of each column.
inline VRK_dataset MakeDiscreteData(const std::vector<std::string>& ids, const std::vector<std::vector<int>>& columns) {
  VRK_dataset data;
  for (size_t v = 0; v < ids.size(); v++) {
    data.AddIntVariable(ids[v]);
    int top = 1;
    for (int x : columns[v]) top = std::max(top, x);
    std::vector<std::string> names;
    for (int s = 0; s <= top; s++) names.push_back("s" + std::to_string(s));
    data.SetStateNames(static_cast<int>(v), names);
  }
  data.SetNumberOfRecords(columns.empty() ? 0 : static_cast<int>(columns[0].size()));
  for (size_t v = 0; v < ids.size(); v++)
    for (size_t r = 0; r < columns[v].size(); r++) data.SetInt(static_cast<int>(v), static_cast<int>(r), columns[v][r]);
  return data;
}

// One column per live node (handle order) named after it, records drawn
// from the network's joint distribution.
inline VRK_dataset SampleNetwork(VRK_network& net, int records, unsigned seed) {
  std::vector<int> handles;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles.push_back(h);
  const VRK_intArray& order = net.GetPartialOrder();
  std::vector<int> topo;
  for (int k = 0; k < order.GetSize(); k++) topo.push_back(order[k]);
  std::mt19937 rng(seed);
  VRK_dataset data;
  for (size_t v = 0; v < handles.size(); v++) {
    const VRK_node* node = net.GetNode(handles[v]);
    data.AddIntVariable(node->Header().GetId());
    const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
    std::vector<std::string> names;
    for (int k = 0; k < ids->GetSize(); k++) names.push_back((*ids)[k]);
    data.SetStateNames(static_cast<int>(v), names);
  }
  data.SetNumberOfRecords(records);
  for (int r = 0; r < records; r++) {
    std::vector<int> sample = ForwardSample(net, topo, rng);
    for (size_t v = 0; v < handles.size(); v++) data.SetInt(static_cast<int>(v), r, sample[handles[v]]);
  }
  return data;
}

// Six binary nodes: a -> c <- b (a collider), c -> d, and the chain
// a -> e -> f, whose edges no collider orients. Handles 0 to 5 are a to f.
inline void BuildSixNodes(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "b", 2, {}, {0.4, 0.6});
  // c is likely 1 as soon as a or b is 1.
  int c = AddCpt(net, "c", 2, {a, b}, {0.9, 0.1, 0.15, 0.85, 0.15, 0.85, 0.05, 0.95});
  AddCpt(net, "d", 2, {c}, {0.85, 0.15, 0.15, 0.85});
  int e = AddCpt(net, "e", 2, {a}, {0.85, 0.15, 0.2, 0.8});
  AddCpt(net, "f", 2, {e}, {0.8, 0.2, 0.15, 0.85});
}

}  // namespace tarsk_test

#endif
