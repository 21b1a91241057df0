// What a caller reading a value that is not valid is told to do.
#include <gtest/gtest.h>

#include <string>

#include "definitions/node_val.h"
#include "jni/glue/node_refusals.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_diagrams.h"
#include "support/network_builder.h"

namespace node_refusals_test {

namespace {

const char kUpdate[] = "update the beliefs (updateBeliefs) to compute it";
const char kLaterDecision[] =
    "the best-policy algorithm (influence-diagram algorithm 1) recommends a choice for the first decision without "
    "evidence, 'D1', and gives the later decisions no value; Cooper's algorithm (influence-diagram algorithm 0, "
    "setInfluenceDiagramAlgorithm) gives every decision its policy";
const char kOtherNode[] =
    "the best-policy algorithm (influence-diagram algorithm 1) recommends a choice for the first decision without "
    "evidence, 'D1', and computes no belief or expected utility; Cooper's algorithm (influence-diagram algorithm 0, "
    "setInfluenceDiagramAlgorithm) computes them";

// H hidden, D1 (test or skip), X the test's result seen before D2, U(D1, H,
// D2). The best-policy solve recommends D1 and leaves D2, H, X and U without
// a value: no update computes them under that algorithm, so the reader of
// D2 is pointed to Cooper's algorithm, not to another update.
TEST(InvalidValueRemedy, AfterABestPolicySolveALaterDecisionPointsToCoopersAlgorithm) {
  tarsk_test::TestAndActDiagram g;
  VRK_network& net = g.net;
  // Before any update, and whatever the algorithm, an update computes it.
  net.SetDefaultIDAlgorithm(1);
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(g.d2)), kUpdate);

  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  ASSERT_TRUE(net.GetNode(g.d1)->GetValue()->IsValid());
  ASSERT_FALSE(net.GetNode(g.d2)->GetValue()->IsValid());
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(g.d2)), kLaterDecision);
  EXPECT_EQ(InvalidValueText(net.GetNode(g.d2)), std::string("The value of node 'D2' is not valid: ") + kLaterDecision);
  for (int h : {g.h, g.x, g.ut}) {
    ASSERT_FALSE(net.GetNode(h)->GetValue()->IsValid());
    EXPECT_EQ(InvalidValueRemedy(net.GetNode(h)), kOtherNode) << net.GetNode(h)->GetId();
  }

  // A change after the solve: an update is what is missing again.
  ASSERT_EQ(net.GetNode(g.h)->GetValue()->SetEvidence(0), 0);
  ASSERT_FALSE(net.GetNode(g.d1)->GetValue()->IsValid());
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(g.d2)), kUpdate);

  // Cooper's algorithm values D2; with D2 set aside (its value made stale by
  // hand) nothing points to another algorithm.
  net.SetDefaultIDAlgorithm(0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  ASSERT_TRUE(net.GetNode(g.d2)->GetValue()->IsValid());
  net.GetNode(g.d2)->GetValue()->MarkInvalid();
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(g.d2)), kUpdate);
}

// A best-policy solve that fails leaves no decision valued: the remedy is
// not about the solver's reach.
TEST(InvalidValueRemedy, AFailedBestPolicySolveAsksForAnUpdate) {
  tarsk_test::TestAndActDiagram g;
  VRK_network& net = g.net;
  net.SetDefaultIDAlgorithm(1);
  // D1 taken: D2 is the first decision left, and its parent X has no
  // evidence.
  ASSERT_EQ(net.GetNode(g.d1)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(net.UpdateBeliefs(), -2);
  ASSERT_FALSE(net.GetNode(g.h)->GetValue()->IsValid());
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(g.h)), kUpdate);
}

// The same after a solve of a dynamic network, which runs on its unrolled
// form: D, U(D) = (1, 2) and a plate node P over two slices. The best-policy
// solve recommends D and leaves U and P without a value, as it would
// without the plate.
TEST(InvalidValueRemedy, AfterABestPolicySolveOfADynamicNetwork) {
  VRK_network net;
  int d = tarsk_test::AddNode(net, 17, "D", 2);
  int u = tarsk_test::AddNode(net, 8, "U", 0, {d}, {1, 2});
  int p = tarsk_test::AddNode(net, 18, "P", 2, {}, {0.5, 0.5});
  ASSERT_EQ(net.SetTemporalType(p, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(2), 0);
  net.SetDefaultIDAlgorithm(1);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  ASSERT_TRUE(net.GetNode(d)->GetValue()->IsValid());
  const std::string expected =
      "the best-policy algorithm (influence-diagram algorithm 1) recommends a choice for the first decision without "
      "evidence, 'D', and computes no belief or expected utility; Cooper's algorithm (influence-diagram algorithm 0, "
      "setInfluenceDiagramAlgorithm) computes them";
  for (int h : {u, p}) {
    ASSERT_FALSE(net.GetNode(h)->GetValue()->IsValid());
    EXPECT_EQ(InvalidValueRemedy(net.GetNode(h)), expected) << net.GetNode(h)->GetId();
  }
  // A change after the solve: an update is what is missing again.
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(p)), kUpdate);
}

const char kNoPolicy[] =
    "it has no policy because no utility depends on it (neither directly nor through what is observed before a "
    "later decision): every choice is worth the same";

// D and U(D, C) with C seen before D, beside a decision W that nothing
// depends on: after a successful solve by Cooper's algorithm W is told to
// have no policy (another update would give it none), not to be updated;
// D, which has one, and a value stale after a change or a failed solve, are
// told to update.
TEST(InvalidValueRemedy, ADecisionNoUtilityDependsOnHasNoPolicy) {
  tarsk_test::OneDecisionDiagram g(true);
  VRK_network& net = g.net;
  int w = tarsk_test::AddNode(net, 17, "W", 2);
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(w)), kUpdate);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  ASSERT_TRUE(net.GetNode(g.d)->GetValue()->IsValid());
  ASSERT_FALSE(net.GetNode(w)->GetValue()->IsValid());
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(w)), kNoPolicy);
  EXPECT_EQ(InvalidValueText(net.GetNode(w)), std::string("The value of node 'W' is not valid: ") + kNoPolicy);
  // A change: every value waits for the next update.
  ASSERT_EQ(net.GetNode(g.c)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(w)), kUpdate);
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(g.d)), kUpdate);
  // A solve that fails (likelihoods that rule out C's only possible
  // outcome) leaves every value invalid: an update is what is missing.
  ASSERT_EQ(net.GetNode(g.c)->GetValue()->ClearEvidence(), 0);
  ASSERT_EQ(net.GetNode(g.c)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
  ASSERT_EQ(net.GetNode(g.c)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
  ASSERT_NE(net.UpdateBeliefs(), 0);
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(w)), kUpdate);

  // Without any utility node no decision gets a policy.
  VRK_network bare;
  int c = tarsk_test::AddNode(bare, 18, "C", 2, {}, {0.3, 0.7});
  int d = tarsk_test::AddNode(bare, 17, "D", 2, {c});
  ASSERT_EQ(bare.UpdateBeliefs(), 0) << bare.GetLogger()->GetLastErrorMessage();
  ASSERT_FALSE(bare.GetNode(d)->GetValue()->IsValid());
  EXPECT_EQ(InvalidValueRemedy(bare.GetNode(d)),
            "it has no policy because no utility depends on it: the network has no utility node");
}

}  // namespace

}  // namespace node_refusals_test
