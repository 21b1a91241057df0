// Utilities at both ends of the doubles, under both solvers: tables a
// subnormal wide (whose width has no finite reciprocal) and tables from
// -1e308 to 1e308 (whose width overflows) give the expected utilities that
// enumeration in long double gives, the beliefs of the chance nodes stay
// their priors, and the best policy follows the larger expected utility.
// Utilities whose sum overflows are chosen between by the best-policy solver
// and refused by Cooper's, whose expected utilities cannot be held.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_diagrams.h"
#include "support/near_items.h"
#include "support/network_builder.h"

namespace utility_extremes_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ValueOf;

const double kDenormMin = std::numeric_limits<double>::denorm_min();
const double kPrior[3] = {0.2, 0.3, 0.5};

// The expected utility of the row over f's prior, in long double (whose range
// holds every such product and sum), rounded once.
double ExpectedUtility(const std::vector<double>& row) {
  long double sum = 0;
  for (size_t i = 0; i < row.size(); i++) sum += static_cast<long double>(kPrior[i]) * row[i];
  return static_cast<double>(sum);
}

// What the normalized arithmetic of the solvers may lose: a few units in the
// last place of the table's width, and a few subnormal units.
double Tolerance(const std::vector<double>& row) {
  double lo = row[0], hi = row[0];
  for (double u : row) {
    lo = std::fmin(lo, u);
    hi = std::fmax(hi, u);
  }
  return 8 * DBL_EPSILON * (std::fabs(lo) + std::fabs(hi)) + 4 * kDenormMin;
}

const std::vector<std::vector<double>> kRows = {
    {1e-320, 0, 0},
    {1e-320, kDenormMin, 0},
    {kDenormMin, 0, 0},
    {kDenormMin, kDenormMin, 0},
    {1e-310, -1e-310, 0},
    {DBL_MIN, 0, -DBL_MIN},
    {1, 2, 3},
    {1e308, -1e308, 0},
    {DBL_MAX, -DBL_MAX, 0},
    {DBL_MAX, kDenormMin, -DBL_MAX},
    {-DBL_MAX, 1e-320, 0},
    {DBL_MAX, DBL_MAX, DBL_MAX},
};

std::string Where(const std::vector<double>& row, int algorithm) {
  char text[160];
  std::snprintf(text, sizeof text, "utilities %g, %g, %g, algorithm %d", row[0], row[1], row[2], algorithm);
  return text;
}

}  // namespace

// U over f (0.2, 0.3, 0.5), no decision: the expected utility is the
// prior's average of the row, and f keeps its prior. The table (1e-320, 0,
// 0) answered f = (NaN, 0, 0) and U = NaN, valid; (1e-320, 4.9e-324, 0)
// failed -5 without a reason. Both are 2e-321, the double nearest 0.2e-320.
TEST(UtilityExtremes, ExpectedUtilityOfOneChanceNode) {
  for (const std::vector<double>& row : kRows)
    for (int algorithm : {0, 1}) {
      SCOPED_TRACE(Where(row, algorithm));
      VRK_network net;
      const int f = AddCpt(net, "f", 3, {}, {0.2, 0.3, 0.5});
      const int u = AddNode(net, VRK_nodeDef::kUtility, "U", 0, {f}, row);
      net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
      ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
      ASSERT_TRUE(net.GetNode(u)->GetValue()->IsValid());
      const std::vector<double> eu = ValueOf(net, u);
      ASSERT_EQ(eu.size(), 1u);
      EXPECT_NEAR(eu[0], ExpectedUtility(row), Tolerance(row));
      tarsk_test::ExpectNear(ValueOf(net, f), {0.2, 0.3, 0.5}, 1e-15);
    }
  for (int algorithm : {0, 1}) {
    VRK_network net;
    const int f = AddCpt(net, "f", 3, {}, {0.2, 0.3, 0.5});
    const int u = AddNode(net, VRK_nodeDef::kUtility, "U", 0, {f}, {1e-320, 0, 0});
    net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_EQ(ValueOf(net, u), (std::vector<double>{2e-321}));
  }
}

// A decision D before U(D, f): U(d0, f) is the row, U(d1, f) the row halved,
// so EU(d1) = EU(d0) / 2 and d0 is best when EU(d0) > 0, d1 when it is
// below. Cooper's solver gives both expected utilities; the best-policy
// solver the better choice (both solvers gave NaN or chose wrongly where a
// utility was subnormal or the width overflowed).
TEST(UtilityExtremes, TheBestChoiceFollowsTheLargerExpectedUtility) {
  for (const std::vector<double>& row : kRows) {
    std::vector<double> table(row);
    for (double x : row) table.push_back(x / 2);
    const double eu0 = ExpectedUtility(row), eu1 = ExpectedUtility({row[0] / 2, row[1] / 2, row[2] / 2});
    for (int algorithm : {0, 1}) {
      SCOPED_TRACE(Where(row, algorithm));
      VRK_network net;
      const int f = AddCpt(net, "f", 3, {}, {0.2, 0.3, 0.5});
      const int d = AddNode(net, VRK_nodeDef::kDecision, "D", 2);
      const int u = AddNode(net, VRK_nodeDef::kUtility, "U", 0, {d, f}, table);
      net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
      ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
      const std::vector<double> value = ValueOf(net, d);
      ASSERT_EQ(value.size(), 2u);
      if (algorithm == 0) {
        EXPECT_NEAR(value[0], eu0, Tolerance(row));
        EXPECT_NEAR(value[1], eu1, Tolerance(row));
        tarsk_test::ExpectNear(ValueOf(net, u), {value[0], value[1]}, 0);
        tarsk_test::ExpectNear(ValueOf(net, f), {0.2, 0.3, 0.5}, 1e-15);
      } else if (eu0 != eu1) {
        EXPECT_EQ(value, (eu0 > eu1 ? std::vector<double>{1, 0} : std::vector<double>{0, 1}));
      }
    }
  }
}

// Two utility nodes whose sum lies beyond the largest double, f uniform:
// U1 + U2 is 2e308 for d0 and 1.5e308 for d1 in the first diagram, and
// 2e308 against 2 * DBL_MAX in the second, the sums of both choices
// overflowing there. The best-policy solver scales them by a power of two
// and chooses d0, then d1; Cooper's solver, whose expected utility of d0
// would be infinite, refuses the update naming the decision.
TEST(UtilityExtremes, UtilitiesWhoseSumOverflows) {
  const struct {
    std::vector<double> u1, u2;
    std::vector<double> best;
  } cases[] = {{{1e308, 1e308, 1e308, 0}, {1e308, 1e308, 1e308, 1e308}, {1, 0}},
               {{1e308, 1e308, DBL_MAX, DBL_MAX}, {1e308, 1e308, DBL_MAX, DBL_MAX}, {0, 1}}};
  for (const auto& c : cases) {
    VRK_network net;
    const int f = AddCpt(net, "f", 2, {}, {0.5, 0.5});
    const int d = AddNode(net, VRK_nodeDef::kDecision, "D", 2);
    AddNode(net, VRK_nodeDef::kUtility, "U1", 0, {d, f}, c.u1);
    AddNode(net, VRK_nodeDef::kUtility, "U2", 0, {d, f}, c.u2);
    net.SetDefaultIDAlgorithm(1);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(ValueOf(net, d), c.best);
    net.SetDefaultIDAlgorithm(0);
    const tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
    EXPECT_EQ(seen.status, -5);
    ASSERT_FALSE(seen.messages.empty());
    EXPECT_EQ(seen.messages.back(),
              "The update computed no finite number for node 'D': entry 0 of its value (outcome 'Choice0') is infinite, which "
              "no answer may be");
    // The refused update left every value as the best-policy solve did.
    EXPECT_EQ(ValueOf(net, d), c.best);
  }
}

}  // namespace utility_extremes_test
