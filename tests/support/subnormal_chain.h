// A chain whose evidence has a subnormal probability: X0 (0, 1) -> X1 (three
// outcomes, rows (1, 0, 0) and (1e-310, 0, 1)) -> X2 (every row (1, 0)) ->
// X3 (every row (0, 1)), the likelihood (1, 1e-10, 0) on X1 and X3 = 1
// observed. Only X0 = 1, X1 = 0, X2 = 0, X3 = 1 survives the evidence, with
// weight 1e-310 times the likelihood of X1 = 0 scaled to sum 1: P(e) =
// 1e-310 / (1 + 1e-10), the posteriors X0 = (0, 1), X1 = (1, 0, 0), X2 =
// (1, 0), worked out by hand. The doubles' products meet the subnormal entry,
// the likelihood and a deterministic child at once.
#ifndef TARSK_TESTS_SUPPORT_SUBNORMAL_CHAIN_H
#define TARSK_TESTS_SUPPORT_SUBNORMAL_CHAIN_H

#include <vector>

#include <gtest/gtest.h>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tarsk_test {

struct SubnormalChain {
  SubnormalChain() {
    x0 = AddCpt(net, "X0", 2, {}, {0, 1});
    x1 = AddCpt(net, "X1", 3, {x0}, {1, 0, 0, 1e-310, 0, 1});
    x2 = AddCpt(net, "X2", 2, {x1}, {1, 0, 1, 0, 1, 0});
    x3 = AddCpt(net, "X3", 2, {x2}, {0, 1, 0, 1});
    EXPECT_EQ(net.GetNode(x1)->GetValue()->SetVirtualEvidence(std::vector<double>{1, 1e-10, 0}), 0);
    EXPECT_EQ(net.GetNode(x3)->GetValue()->SetEvidence(1), 0);
  }
  static double EvidenceProbability() { return static_cast<double>(1e-310L / (1 + 1e-10L)); }
  VRK_network net;
  int x0, x1, x2, x3;
};

}  // namespace tarsk_test

#endif
