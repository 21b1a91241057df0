// What a caller reading a value that is not valid is told to do.
#include <gtest/gtest.h>

#include <string>

#include "definitions/node_val.h"
#include "jni/glue/node_refusals.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_diagrams.h"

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
  // Both decisions taken: no decision without evidence is left to recommend.
  ASSERT_EQ(net.GetNode(g.d1)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.GetNode(g.d2)->GetValue()->SetEvidence(0), 0);
  EXPECT_NE(net.UpdateBeliefs(), 0);
  ASSERT_FALSE(net.GetNode(g.h)->GetValue()->IsValid());
  EXPECT_EQ(InvalidValueRemedy(net.GetNode(g.h)), kUpdate);
}

}  // namespace

}  // namespace node_refusals_test
