// Only entries that are exactly 0 make an outcome impossible. A row
// (1 - 1e-20, 1e-20) is stored as (1.0, 1e-20), since 1 - 1e-20 rounds to
// 1; the second outcome keeps its probability: nothing is implied, nothing
// is refused, and every algorithm keeps the tiny posterior.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/value_validity.h"

namespace near_certain_rows_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::Value;
using tarsk_test::ValueOf;

const double kTiny = 1e-20;

// A (0.5, 0.5) -> B with B | A = 0 = (1 - 1e-20, 1e-20) and
// B | A = 1 = (0.5, 0.5); A -> C (0.9, 0.1 | 0.2, 0.8).
struct NearCertain {
  NearCertain() {
    a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    b = AddCpt(net, "B", 2, {a}, {1 - kTiny, kTiny, 0.5, 0.5});
    c = AddCpt(net, "C", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  }
  VRK_network net;
  int a, b, c;
};

TEST(NearCertainRows, AStoredOneBesideATinyEntryImpliesNothingAndRefusesNothing) {
  NearCertain n;
  ASSERT_EQ(tarsk_test::TableOf(n.net, n.b)[0], 1.0);
  for (bool aFirst : {true, false}) {
    NearCertain m;
    VRK_nodeVal* first = Value(m.net, aFirst ? m.a : m.b);
    VRK_nodeVal* second = Value(m.net, aFirst ? m.b : m.a);
    ASSERT_EQ(first->SetEvidence(aFirst ? 0 : 1), 0);
    // A = 0 leaves B = 1 possible, B = 1 leaves both outcomes of A.
    EXPECT_FALSE(Value(m.net, aFirst ? m.b : m.a)->HasEvidence());
    EXPECT_EQ(second->SetEvidence(aFirst ? 1 : 0), 0) << m.net.GetLogger()->GetLastErrorMessage();
    // P(A = 0, B = 1) = 0.5 x 1e-20.
    double p = -1;
    ASSERT_EQ(m.net.ProbEvidence(&p, false), 0);
    EXPECT_NEAR(p / 5e-21, 1, 1e-12);
    ASSERT_EQ(m.net.ProbEvidence(&p, true), 0);
    EXPECT_NEAR(p / 5e-21, 1, 1e-12);
    ASSERT_EQ(m.net.UpdateBeliefs(), 0);
    EXPECT_NEAR(ValueOf(m.net, m.c)[0], 0.9, 1e-15);
  }
}

// The exact algorithms keep the tiny posteriors whole; the sub-network
// build (propagation off in the network, so the build derives what it can)
// must not take A = 0 for B = 0.
TEST(NearCertainRows, ExactPosteriorsKeepTheTinyProbability) {
  for (int code : {0, 2, 10, 11, 12})
    for (bool propagation : {true, false}) {
      std::string where = "code " + std::to_string(code) + (propagation ? "" : ", propagation off");
      {
        // B = 1 alone: P(A = 0 | B = 1) = 0.5e-20 / (0.25 + 0.5e-20), which is
        // 2e-20 to 20 digits.
        NearCertain n;
        n.net.SetPropagationOn(propagation);
        n.net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
        ASSERT_EQ(Value(n.net, n.b)->SetEvidence(1), 0);
        ASSERT_EQ(n.net.UpdateBeliefs(), 0) << where;
        EXPECT_NEAR(ValueOf(n.net, n.a)[0] / 2e-20, 1, 1e-9) << where;
      }
      {
        // A = 0 alone: B = (1, 1e-20) as its row says.
        NearCertain n;
        n.net.SetPropagationOn(propagation);
        n.net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
        ASSERT_EQ(Value(n.net, n.a)->SetEvidence(0), 0);
        ASSERT_EQ(n.net.UpdateBeliefs(), 0) << where;
        EXPECT_NEAR(ValueOf(n.net, n.b)[1] / kTiny, 1, 1e-9) << where;
      }
      {
        // A = 0 and D = 1 below B, D | B = (0.5, 0.5 | 0, 1):
        // P(B = 1 | A = 0, D = 1) = 1e-20 / (0.5 (1 - 1e-20) + 1e-20), which
        // is 2e-20 to 20 digits.
        NearCertain n;
        int d = AddCpt(n.net, "D", 2, {n.b}, {0.5, 0.5, 0, 1});
        n.net.SetPropagationOn(propagation);
        n.net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
        ASSERT_EQ(Value(n.net, n.a)->SetEvidence(0), 0);
        ASSERT_EQ(Value(n.net, d)->SetEvidence(1), 0);
        ASSERT_EQ(n.net.UpdateBeliefs(), 0) << where;
        EXPECT_NEAR(ValueOf(n.net, n.b)[1] / 2e-20, 1, 1e-9) << where;
      }
    }
}

}  // namespace

}  // namespace near_certain_rows_test
