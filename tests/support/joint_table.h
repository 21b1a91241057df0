// The joint distribution of chosen nodes of a small network of discrete
// nodes, by brute force: the product of every node's expanded table summed
// over all configurations of all nodes. Evidence is ignored.
#ifndef TARSK_TESTS_SUPPORT_JOINT_TABLE_H
#define TARSK_TESTS_SUPPORT_JOINT_TABLE_H

#include <vector>

#include "network/network.h"

namespace tarsk_test {

// Items over the listed nodes in list order, the last varying fastest.
std::vector<double> JointOf(VRK_network& network, const std::vector<int>& handles);

}  // namespace tarsk_test

#endif
