/*
 * Builds a two-node network and checks that the equation view finds nodes by identifier and gives
 * each a state view that reads the current definition, so a pointer taken before an edit shows the
 * result.
 */
#include <gtest/gtest.h>

#include "definitions/disc_def.h"
#include "network/equation_network_view.h"
#include "network/network.h"
#include "network/node.h"

namespace equation_view_test {

namespace {

TEST(EquationView, NodesAndTheirStates) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  int u = net.AddNode(8, "u");
  VRK_networkEquationView view(&net);
  EXPECT_EQ(view.FindNode("x"), x);
  EXPECT_LT(view.FindNode("nope"), 0);
  EXPECT_EQ(view.GetNodeStates(7), nullptr);
  const VRK_discreteNodeView* states = view.GetNodeStates(x);
  // A fatal assertion, because the lines below dereference the pointer.
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(view.GetNodeStates(x), states);
  EXPECT_EQ(states->GetNumberOfOutcomes(), 2);
  EXPECT_EQ(states->FindOutcome("State1"), 1);
  EXPECT_LT(states->FindOutcome("State9"), 0);
  EXPECT_FALSE(states->HasIntervals());
  // Later edits are seen.
  auto* def = static_cast<VRK_discDef*>(net.GetNode(x)->GetDefinition());
  ASSERT_EQ(def->SetPointValues(std::vector<double>{3, 8}), 0);
  EXPECT_TRUE(states->HasPointValues());
  double v = 0;
  EXPECT_EQ(states->GetPointValue(1, v), 0);
  EXPECT_EQ(v, 8);
  EXPECT_EQ(states->FindPointValue(3), 0);
  // Two outcomes take three boundaries: 0 to 1 and 1 to 4, so the value 2 falls in the second
  // interval, index 1.
  ASSERT_EQ(def->SetIntervals(std::vector<double>{0, 1, 4}, false), 0);
  EXPECT_EQ(states->FindInterval(2), 1);
  EXPECT_LT(view.GetNodeStates(u)->GetNumberOfOutcomes(), 2);
  EXPECT_FALSE(view.GetNodeStates(u)->HasIntervals());
}

}  // namespace

}  // namespace equation_view_test
