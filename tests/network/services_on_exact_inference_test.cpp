// Node marginalization, arc reversal and the probability of evidence run the
// belief update of the network they change. The other tests of these
// operations give the network a brute-force algorithm; here they run on the
// engine's own junction tree, and the results are checked against hand
// values and enumeration.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/joint_table.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/random_network.h"

namespace services_on_exact_inference_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ExpectNear;
using tarsk_test::TableOf;

// A -> X -> C with X of three outcomes. Summing X out by hand:
// P(c0 | a0) = 0.2 * 0.9 + 0.5 * 0.4 + 0.3 * 0.25 = 0.455
// P(c0 | a1) = 0.6 * 0.9 + 0.1 * 0.4 + 0.3 * 0.25 = 0.655
TEST(ServicesOnExactInference, MarginalizingTheMiddleOfAChain) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int x = AddCpt(net, "X", 3, {a}, {0.2, 0.5, 0.3, 0.6, 0.1, 0.3});
  int c = AddCpt(net, "C", 2, {x}, {0.9, 0.1, 0.4, 0.6, 0.25, 0.75});
  // Evidence elsewhere must not change the new table, and must stay set.
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.MarginalizeNode(x, nullptr), 0);
  EXPECT_FALSE(net.IsValidHandle(x));
  ExpectNear(TableOf(net, c), {0.455, 0.545, 0.655, 0.345}, 1e-12);
  EXPECT_EQ(net.GetNode(c)->GetValue()->GetEvidence(), 1);
}

TEST(ServicesOnExactInference, ReversingArcsKeepsTheJoint) {
  std::mt19937 rng(11);
  for (int round = 0; round < 20; round++) {
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 7;
    std::vector<int> nodes = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::vector<double> before = tarsk_test::JointOf(net, nodes);
    // Reverse every arc that can be reversed, child by child.
    int reversed = 0;
    for (int child : nodes) {
      const VRK_intArray& parents = net.GetNode(child)->Parents();
      if (parents.GetSize() == 0) continue;
      int parent = parents[0];
      int status = net.ReverseArc(parent, child);
      ASSERT_TRUE(status == 0 || status == -11) << status;
      if (status == 0) reversed++;
    }
    EXPECT_GT(reversed, 0);
    ExpectNear(tarsk_test::JointOf(net, nodes), before, 1e-12);
  }
}

// B = b1, C = c2 and D = d0 on A -> B -> C, A -> D. By hand:
// P(b1) = 0.3 * 0.1 + 0.7 * 0.8 = 0.59, P(c2 | b1) = 0.3,
// P(d0 | b1) = (0.3 * 0.1 * 0.6 + 0.7 * 0.8 * 0.25) / 0.59,
// so P(e) = 0.3 * 0.158 = 0.0474, by either method.
TEST(ServicesOnExactInference, ProbabilityOfEvidenceByHand) {
  for (bool chainRuleOnly : {false, true}) {
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    int c = AddCpt(net, "C", 3, {b}, {0.5, 0.3, 0.2, 0.1, 0.6, 0.3});
    int d = AddCpt(net, "D", 2, {a}, {0.6, 0.4, 0.25, 0.75});
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(2), 0);
    ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
    double p = -5;
    ASSERT_EQ(net.ProbEvidence(&p, chainRuleOnly), 0);
    EXPECT_NEAR(p, 0.0474, 1e-15);
    EXPECT_EQ(net.GetNode(d)->GetValue()->GetEvidence(), 0);
  }
}

TEST(ServicesOnExactInference, ProbabilityOfEvidenceMatchesEnumeration) {
  std::mt19937 rng(5);
  for (int round = 0; round < 30; round++) {
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 9;
    shape.zeroShare = 0.1;
    std::vector<int> nodes = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::vector<int> sample = tarsk_test::ForwardSample(net, nodes, rng);
    tarsk_test::ObserveSample(net, nodes, sample, 0.4, rng);
    std::vector<std::vector<double>> posteriors;
    double expected = -1;
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, posteriors, &expected), 0);
    for (bool chainRuleOnly : {false, true}) {
      double p = -5;
      ASSERT_EQ(net.ProbEvidence(&p, chainRuleOnly), 0);
      EXPECT_NEAR(p, expected, 1e-12 * expected + 1e-300) << round << " " << chainRuleOnly;
    }
  }
}

}  // namespace

}  // namespace services_on_exact_inference_test
