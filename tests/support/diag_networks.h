// Diagnosis roles for test networks, and the small diagnostic networks the
// diagnosis tests share.
#ifndef TARSK_TESTS_SUPPORT_DIAG_NETWORKS_H
#define TARSK_TESTS_SUPPORT_DIAG_NETWORKS_H

#include <initializer_list>
#include <string>
#include <vector>

#include "network/network.h"

class VRK_diagNetwork;

namespace tarsk_test {

// A fault node (diagnosis type 0) whose listed outcomes are faults.
void MakeFaultNode(VRK_network& net, int handle, std::initializer_list<int> faultOutcomes);
// A ranked observation node (a test); mandatory when asked.
void MakeTest(VRK_network& net, int handle, bool mandatory = false);
// Replaces the node's cost table items (cost data is created as needed).
void SetCosts(VRK_network& net, int handle, const std::vector<double>& costs);

// fault F (outcomes faulty, ok; prior 0.1 on faulty, a fault) and test T,
// child of F, with P(T = pos | faulty) = 0.9 and P(T = pos | ok) = 0.2.
struct OneFaultOneTest {
  OneFaultOneTest();
  VRK_network net;
  int fault, test;
};

// Posteriors of every node under the network's evidence, by enumeration.
std::vector<std::vector<double>> Enumerate(VRK_network& net);

// Everything a refused call of a session must leave as it was, as text: per
// node its evidence of every kind, whether its value is valid and then its
// table, and whether it is a target; the network's user properties; the
// session's pursued faults, unperformed tests, result rows and values.
std::string DescribeSessionState(VRK_diagNetwork& session);

}  // namespace tarsk_test

#endif
