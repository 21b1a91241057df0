// Rankings whose numbers reach either end of the doubles: pursued faults of
// probability 1e-160, whose squares underflow, rank by the directions of
// their changes as any others; a test whose cost times the weight of costs
// lies beyond the largest double has no value, and the ranking fails saying
// so, leaving the last results as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "decision/diag_types.h"
#include "foundation/logger.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "support/diag_networks.h"
#include "support/network_builder.h"

namespace non_finite_scores_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::MakeFaultNode;
using tarsk_test::MakeTest;

const double kTiny = 1e-160;
// P(T = 0 | A, B), A and B each at their fault (outcome 0) first.
const double kT0[2][2] = {{0.9, 0.8}, {0.7, 0.5}};

// A and B (1e-160 at the fault), T below both.
struct TinyFaults {
  TinyFaults() {
    a = AddCpt(net, "A", 2, {}, {kTiny, 1 - kTiny});
    b = AddCpt(net, "B", 2, {}, {kTiny, 1 - kTiny});
    t = AddCpt(net, "T", 2, {a, b},
               {kT0[0][0], 1 - kT0[0][0], kT0[0][1], 1 - kT0[0][1], kT0[1][0], 1 - kT0[1][0], kT0[1][1],
                1 - kT0[1][1]});
    MakeFaultNode(net, a, {0});
    MakeFaultNode(net, b, {0});
    MakeTest(net, t);
  }
  VRK_network net;
  int a, b, t;
};

// By hand: the faults' probabilities before are u = (t, t) and after T = i,
// to within a share t of themselves, v_i = t (P(i | a0, b1), P(i | a1,
// b0)) / P(i | a1, b1). The direction measures compare (1, 1) with (P(i |
// a0, b1), P(i | a1, b0)), whose scale does not count: 0x103 is 1 - (x + y)
// / (sqrt(2) sqrt(x^2 + y^2)), and 0x102 the distance between the unit
// vectors, sqrt(0.5 ((1 / sqrt(2) - x / n)^2 + (1 / sqrt(2) - y / n)^2))
// with n = sqrt(x^2 + y^2). The row's measure is the outcome's of the
// largest size.
double ByHand(unsigned code, int outcome) {
  const double x = outcome == 0 ? kT0[0][1] : 1 - kT0[0][1], y = outcome == 0 ? kT0[1][0] : 1 - kT0[1][0];
  const double n = std::sqrt(x * x + y * y), r = 1 / std::sqrt(2.0);
  if (code == 0x103) return 1 - (x + y) * r / n;
  return std::sqrt(0.5 * ((r - x / n) * (r - x / n) + (r - y / n) * (r - y / n)));
}

}  // namespace

TEST(NonFiniteScores, FaultsOfProbabilityNearTheSmallestDoublesRankByDirection) {
  for (unsigned code : {0x102u, 0x103u}) {
    SCOPED_TRACE(code);
    TinyFaults n;
    VRK_diagNetwork session(&n.net);
    VRK_intArray pursued;
    pursued.Add(session.FindFault(n.a, 0));
    pursued.Add(session.FindFault(n.b, 0));
    ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
    ASSERT_EQ(session.SetMultiFaultAlgorithm(code), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0) << n.net.GetLogger()->GetLastErrorMessage();
    ASSERT_EQ(session.GetTestResults().size(), 1u);
    const double d0 = ByHand(code, 0), d1 = ByHand(code, 1);
    EXPECT_NEAR(session.GetTestResults()[0].measure, std::fabs(d0) > std::fabs(d1) ? d0 : d1, 1e-12);
  }
}

// T's cost 1e10 times the weight 1e300 is beyond the largest double: the
// value would be minus infinity, as it would be for every test so charged,
// which ranks nothing. The ranking fails naming the test, and the session
// keeps the results of the ranking before.
TEST(NonFiniteScores, AValueBeyondTheLargestDoubleFailsTheRanking) {
  tarsk_test::OneFaultOneTest n;
  tarsk_test::SetCosts(n.net, n.test, {1e10});
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(session.FindFault(n.fault, 0)), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  const std::string before = tarsk_test::DescribeSessionState(session);
  n.net.GetUserProperties().AddProperty("DIAG_alphaValue", "1e300");
  n.net.GetLogger()->Flush();
  EXPECT_EQ(session.UpdateTestStrengths(), -5);
  EXPECT_STREQ(n.net.GetLogger()->GetLastErrorMessage(),
               "The ranking computed no finite number for test 'T': its value is infinite, which no answer may be");
  n.net.GetUserProperties().AddProperty("DIAG_alphaValue", "1");
  EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
}

}  // namespace non_finite_scores_test
