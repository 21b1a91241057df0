// The order of a ranking's tests by their values, ties within rounding kept
// in list order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "decision/diag_rank_order.h"
#include "foundation/number_text.h"

namespace diag_rank_order_test {

namespace {

using VRK_diagRankOrder::Order;

TEST(DiagRankOrder, ByDecreasingValueThenNotAvailableThenNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The sizes of -0.3255830548016497 and of +0.32558305480164995, the
  // same strength with the sign rounding gave it on two runs.
  const double a = std::fabs(-0.3255830548016497), b = 0.32558305480164995;
  ASSERT_NE(a, b);
  struct Case {
    std::vector<double> values;
    std::vector<int> order;
  } cases[] = {
      {{0.1, b, a, VRK_NOT_AVAILABLE, nan, 0.5, -0.2}, {5, 1, 2, 0, 6, 3, 4}},
      {{0.1, a, b, VRK_NOT_AVAILABLE, nan, 0.5, -0.2}, {5, 1, 2, 0, 6, 3, 4}},
      // A cost that outweighs the strength puts the test below one of value 0.
      {{-0.6, 0.0, 0.494}, {2, 1, 0}},
      {{nan, VRK_NOT_AVAILABLE, nan, VRK_NOT_AVAILABLE}, {1, 3, 0, 2}},
      // Equal values keep list order; values apart by more than rounding do not.
      {{0.25, 0.25, 0.25 + 1e-9}, {2, 0, 1}},
      // The tolerance grows with the values: a large cost leaves rounding
      // of its own size.
      {{-1000.0 + 1e-10, -1000.0, -999.0}, {2, 0, 1}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Order(c.values), c.order);
}

}  // namespace

}  // namespace diag_rank_order_test
