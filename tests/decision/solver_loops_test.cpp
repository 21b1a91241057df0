// Influence diagrams under polytree propagation: a loop that utility nodes
// close is no refusal for either solver, a loop of the belief part (chance
// nodes and decisions, the arcs into decisions left out) is refused by
// both. Expected utilities by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

namespace solver_loops_test {

using tarsk_test::AddNode;
using tarsk_test::ExpectNear;
using tarsk_test::SolveWithAlgorithm;
using tarsk_test::ValueOf;

// D (two choices), X (0.3, 0.7); U0(D, X) (-5, 8 | 10, 2), U1(D, X) (7, -5
// | 2, -1): the loop D - U0 - X - U1 - D. EU0 = (0.3 * -5 + 0.7 * 8, 0.3 *
// 10 + 0.7 * 2) = (4.1, 4.4); EU1 = (0.3 * 7 - 0.7 * 5, 0.3 * 2 - 0.7) =
// (-1.4, -0.1); the sum (2.7, 4.3): Choice1. Under a MAU node of weights
// (2, 1): (6.8, 8.7), Choice1. With an arc X -> Y and Y, X -> Z (a loop of
// chance nodes), or with Y and Z both children of D and X (a loop through the
// decision's own arcs), both solvers refuse.
TEST(SolverLoops, BothSolversAnswerALoopOfUtilitiesAndRefuseALoopOfTheBeliefPart) {
  enum Shape { kSum, kMau, kChanceLoop, kDecisionLoop };
  for (Shape shape : {kSum, kMau, kChanceLoop, kDecisionLoop}) {
    SCOPED_TRACE(static_cast<int>(shape));
    VRK_network net;
    net.SetAutoUpdate(false);
    int d = AddNode(net, 17, "D", 2);
    int x = AddNode(net, 18, "X", 2, {}, {0.3, 0.7});
    int u0 = AddNode(net, 8, "U0", 0, {d, x}, {-5, 8, 10, 2});
    int u1 = AddNode(net, 8, "U1", 0, {d, x}, {7, -5, 2, -1});
    int m = -1;
    if (shape == kMau) {
      m = net.AddNode(VRK_nodeDef::kMau, "M");
      ASSERT_EQ(net.AddArc(u0, m), 0);
      ASSERT_EQ(net.AddArc(u1, m), 0);
      ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{2, 1}), 0);
    }
    if (shape == kChanceLoop) {
      int y = AddNode(net, 18, "Y", 2, {x}, {0.5, 0.5, 0.5, 0.5});
      AddNode(net, 18, "Z", 2, {x, y}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    }
    if (shape == kDecisionLoop) {
      AddNode(net, 18, "Y", 2, {d, x}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
      AddNode(net, 18, "Z", 2, {d, x}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    }
    const bool refused = shape == kChanceLoop || shape == kDecisionLoop;
    EXPECT_EQ(net.IsSinglyConnected(), 0);
    net.SetDefaultBNAlgorithm(2);
    for (int algorithm : {0, 1}) {
      SCOPED_TRACE(algorithm);
      VRK_network copy;
      copy.Copy(net, 0);
      int status = SolveWithAlgorithm(copy, algorithm);
      if (refused) {
        EXPECT_EQ(status, -1);
        continue;
      }
      ASSERT_EQ(status, 0) << copy.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(copy.GetDefaultBNAlgorithm(), 2);
      if (algorithm == 1) {
        ExpectNear(ValueOf(copy, d), {0, 1}, 0);
        continue;
      }
      ExpectNear(ValueOf(copy, shape == kMau ? m : d), shape == kMau ? std::vector<double>{6.8, 8.7}
                                                                      : std::vector<double>{2.7, 4.3},
                 1e-12);
      ExpectNear(ValueOf(copy, u0), {4.1, 4.4}, 1e-12);
      ExpectNear(ValueOf(copy, u1), {-1.4, -0.1}, 1e-12);
    }
  }
}

}  // namespace solver_loops_test
