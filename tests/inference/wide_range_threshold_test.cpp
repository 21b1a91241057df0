// The extended range keeps an exponent per entry: a posterior resting on an
// entry more than 2^-16382 below its table's largest (beyond even a long
// double's range, where a table scaled as a whole would lose it) comes out
// as one just within that range does.
//
// Roots X1 .. Xk, each (1 - u, u) with u = 1e-310; their child Y is y1
// exactly when every root is x1; Z, a child of Y, has P(z1 | y0) = v =
// 1e-300 and P(z1 | y1) = 1, and Z = z1 is observed. P(Y = y1 | e) = u^k /
// ((1 - u^k) v + u^k), about 1e-4650 for k = 15 (within long double's range
// beside the table's largest entry, about 1) and 1e-4960 for k = 16
// (beyond it): positive, so it reads the smallest double, never 0. P(X1 =
// x1 | e) = u ((1 - u^(k-1)) v + u^(k-1)) / P(e), u to the digits a double
// keeps of it.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

namespace wide_range_threshold_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

const double u = 1e-310, v = 1e-300;
const double kSmallest = std::numeric_limits<double>::denorm_min();

TEST(WideRangeThreshold, APosteriorBelowLongDoubleReadsTheSmallestDoubleOnBothSides) {
  for (int k : {15, 16}) {
    for (bool relevance : {true, false}) {
      VRK_network net;
      std::vector<int> roots;
      for (int i = 0; i < k; i++) roots.push_back(AddCpt(net, ("X" + std::to_string(i)).c_str(), 2, {}, {1 - u, u}));
      const int y = AddCpt(net, "Y", 2);
      for (int r : roots) ASSERT_EQ(net.AddArc(r, y), 0);
      std::vector<double> table;
      for (int row = 0; row < (1 << k); row++) {
        const bool allSecond = row == (1 << k) - 1;
        table.push_back(allSecond ? 0 : 1);
        table.push_back(allSecond ? 1 : 0);
      }
      ASSERT_EQ(net.GetNode(y)->GetDefinition()->SetDefinition(table), 0);
      const int z = AddCpt(net, "Z", 2, {y}, {1 - v, v, 0, 1});
      ASSERT_EQ(net.GetNode(z)->GetValue()->SetEvidence(1), 0);
      net.SetRelevanceOn(relevance);
      for (unsigned code : {0u, 2u, 10u, 11u, 12u}) {
        const std::string where =
            std::to_string(k) + " roots, code " + std::to_string(code) + (relevance ? ", relevance on" : "");
        ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, code), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        const std::vector<double> py = ValueOf(net, y);
        ASSERT_EQ(py.size(), 2u) << where;
        EXPECT_EQ(py[0], 1.0) << where;
        EXPECT_EQ(py[1], kSmallest) << where;
        // u is subnormal: its double holds it to about 5e-324.
        tarsk_test::AssertPosterior(net, roots[0], {1 - u, u}, 1e-322, where);
      }
    }
  }
}

}  // namespace

}  // namespace wide_range_threshold_test
