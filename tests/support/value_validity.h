// Reading and setting which node values count as up to date.
#ifndef TARSK_TESTS_SUPPORT_VALUE_VALIDITY_H
#define TARSK_TESTS_SUPPORT_VALUE_VALIDITY_H

#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_test {

inline VRK_nodeVal* Value(VRK_network& network, int handle) { return network.GetNode(handle)->GetValue(); }

inline void MarkAllValid(VRK_network& network) {
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) Value(network, h)->MarkValid();
}

// The handles of the nodes whose values are not valid, ascending.
inline std::vector<int> Invalid(VRK_network& network) {
  std::vector<int> out;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    if (!Value(network, h)->IsValid()) out.push_back(h);
  return out;
}

}  // namespace tarsk_test

#endif
