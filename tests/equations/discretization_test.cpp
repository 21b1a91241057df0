/*
 * Checks how a continuous equation node is cut into intervals: from an explicit list, evenly
 * spaced, or on demand when its number of discrete states is asked for. An interval holds a label
 * and its upper bound; its lower end is the previous upper bound, or the node's lower bound for
 * the first one. Setting a list therefore passes the node's bounds along with it, and it also
 * reshapes the tables of discrete children. Calls that change the intervals return 0 on success
 * and a negative code when they refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "definitions/cpt.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace discretization_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddEquation;
using tarsk_test::DimensionsOf;
using tarsk_test::EquationOf;
using tarsk_test::Intervals;
using tarsk_test::TableOf;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<double> Uppers(const VRK_equation* def) {
  std::vector<double> out;
  for (const VRK_discInterval& i : def->GetDiscIntervals()) out.push_back(i.upper);
  return out;
}

// An interval includes its lower end and excludes its upper one, so with bounds 0, 5, 10 the value
// 0 falls in interval 1 and 5 in interval 2. Values outside the range go to the nearest end
// interval, the top bound 10 belongs to the last one, and NaN is expected there too.
TEST(Discretization, FindInterval) {
  VRK_network net;
  int x = AddEquation(net, "x", "", -10, 10);
  VRK_equation* def = EquationOf(net, x);
  EXPECT_EQ(def->FindInterval(3), 0);  // no intervals
  ASSERT_EQ(def->SetDiscIntervals(Intervals({0, 5, 10}), -10, 10), 0);
  const struct {
    double x;
    int interval;
  } cases[] = {{-20, 0}, {-10, 0}, {-0.1, 0}, {0, 1}, {4.9, 1}, {5, 2}, {10, 2}, {99, 2}, {kNaN, 2}};
  for (const auto& c : cases) EXPECT_EQ(def->FindInterval(c.x), c.interval) << c.x;
}

TEST(Discretization, RefusedIntervalLists) {
  VRK_network net;
  int x = AddEquation(net, "x", "", -10, 10);
  VRK_equation* def = EquationOf(net, x);
  std::vector<VRK_discInterval> labelled = {{"a", 0}, {"b", 5}, {"a", 10}};
  EXPECT_EQ(def->SetDiscIntervals(Intervals({10}), -10, 10), -2);
  EXPECT_EQ(def->SetDiscIntervals(labelled, -10, 10), -32);
  // Upper bounds must rise strictly, starting above the lower bound: here the second interval
  // would be empty, and in the next call the first would be.
  EXPECT_EQ(def->SetDiscIntervals(Intervals({0, 0, 10}), -10, 10), -4);
  EXPECT_EQ(def->SetDiscIntervals(Intervals({0, 10}), 0, 10), -4);
  // The last upper bound gives way to the node's, so 10 becomes 0 and no longer exceeds the first
  // interval's 0.
  EXPECT_EQ(def->SetDiscIntervals(Intervals({0, 10}), -10, 0), -4);
  EXPECT_EQ(def->SetDiscIntervals(Intervals({kNaN, 10}), -10, 10), -4);
  EXPECT_EQ(def->SetDiscIntervals({}, -10, 10), -2);  // nothing to remove
  EXPECT_FALSE(def->HasDiscIntervals());
  // A refused list must leave the bounds alone too; one of the calls above passed 0 as the lower
  // bound.
  EXPECT_EQ(def->GetLowerBound(), -10.0);
  // Labels that are no identifiers never collide with each other.
  std::vector<VRK_discInterval> odd = {{"1 low", 0}, {"1 low", 5}, {"", 10}};
  EXPECT_EQ(def->SetDiscIntervals(odd, -10, 10), 0);
  EXPECT_EQ(def->GetDiscIntervals()[1].label, "1 low");
}

TEST(Discretization, LastUpperBoundIsTheNodesUpperBound) {
  VRK_network net;
  int x = AddEquation(net, "x");
  VRK_equation* def = EquationOf(net, x);
  ASSERT_EQ(def->SetDiscIntervals(Intervals({1, 2, 77}), 0, 3), 0);
  EXPECT_EQ(Uppers(def), std::vector<double>({1, 2, 3}));
  std::vector<double> bounds;
  def->GetDiscBounds(bounds);
  EXPECT_EQ(bounds, std::vector<double>({0, 1, 2, 3}));
  // The array form needs room for one value more than there are intervals: three intervals give
  // four bounds.
  double raw[4] = {};
  def->GetDiscBounds(raw);
  EXPECT_EQ(std::vector<double>(raw, raw + 4), bounds);
  EXPECT_EQ(def->ClearDiscIntervals(), 0);
  def->GetDiscBounds(bounds);
  EXPECT_TRUE(bounds.empty());
}

TEST(Discretization, UniformIntervals) {
  VRK_network net;
  int x = AddEquation(net, "x", "", 0, 1);
  VRK_equation* def = EquationOf(net, x);
  EXPECT_EQ(def->SetUniformDiscIntervals(1), -19);
  EXPECT_EQ(def->SetUniformDiscIntervals(4), 0);
  // The width is (1 - 0) / 4 = 0.25; these fractions are exact in binary, so comparing with
  // equality works.
  EXPECT_EQ(Uppers(def), std::vector<double>({0.25, 0.5, 0.75, 1}));
  for (const VRK_discInterval& i : def->GetDiscIntervals()) EXPECT_EQ(i.label, "");
  int y = AddEquation(net, "y");
  // One infinite side is enough to refuse, since an endless range has no equal widths; each side
  // is tried alone.
  ASSERT_EQ(EquationOf(net, y)->SetBounds(-kInf, 1), 0);
  EXPECT_EQ(EquationOf(net, y)->SetUniformDiscIntervals(4), -2);
  ASSERT_EQ(EquationOf(net, y)->SetBounds(0, kInf), 0);
  EXPECT_EQ(EquationOf(net, y)->SetUniformDiscIntervals(4), -2);
}

// A discrete child keeps one dimension position per interval: added and
// removed intervals are inserted and removed at the positions that no upper
// bound of the other list matches.
TEST(Discretization, DiscreteChildrenFollowTheIntervalCount) {
  VRK_network net;
  int x = AddEquation(net, "x", "", 0, 10);
  ASSERT_EQ(EquationOf(net, x)->SetDiscIntervals(Intervals({0.5, 5, 10}), 0, 10), 0);
  // Each pair is the distribution of c for one interval of x, so 0.2, 0.8 belongs to the interval
  // from 0.5 to 5.
  int c = AddCpt(net, "c", 2, {x}, {0.1, 0.9, 0.2, 0.8, 0.3, 0.7});
  VRK_equation* def = EquationOf(net, x);

  // Bound 20 is new, so position 3 is inserted and its column starts out uniform at 0.5, 0.5.
  ASSERT_EQ(def->SetDiscIntervals(Intervals({0.5, 5, 10, 20}), 0, 20), 0);
  EXPECT_EQ(DimensionsOf(net, c), std::vector<int>({4, 2}));
  EXPECT_EQ(TableOf(net, c), std::vector<double>({0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.5, 0.5}));

  // Bound 5 is gone, so position 1 goes and takes 0.2, 0.8 with it; the columns of 10 and 20 move
  // down by one.
  ASSERT_EQ(def->SetDiscIntervals(Intervals({0.5, 10, 20}), 0, 20), 0);
  EXPECT_EQ(TableOf(net, c), std::vector<double>({0.1, 0.9, 0.3, 0.7, 0.5, 0.5}));

  // With the count unchanged the table stays as it is, although none of the upper bounds match.
  ASSERT_EQ(def->SetDiscIntervals(Intervals({1, 2, 3}), 0, 3), 0);
  EXPECT_EQ(TableOf(net, c), std::vector<double>({0.1, 0.9, 0.3, 0.7, 0.5, 0.5}));

  // Clearing is refused while c depends on the intervals, and the three intervals stay.
  EXPECT_EQ(def->ClearDiscIntervals(), -51);
  EXPECT_EQ(def->GetNumberOfIntervals(), 3);
}

// Positions index the longer list, and there are as many as the lists differ in length. In the
// last case none of the three bounds match, yet a single position is expected, the last one.
TEST(Discretization, ChangedPositions) {
  const struct {
    std::vector<double> shorter, longer;
    std::vector<int> positions;
  } cases[] = {
      {{0.5, 5, 10}, {0.5, 5, 10, 20}, {3}},
      {{0.5, 10}, {0.5, 5, 10}, {1}},
      {{5, 10}, {1, 2, 5, 10}, {0, 1}},
      {{1, 2}, {3, 4, 5}, {2}},
  };
  for (const auto& c : cases) {
    std::vector<int> positions;
    VRK_equation::FindChangedIntervals(Intervals(c.shorter), Intervals(c.longer), positions);
    EXPECT_EQ(positions, c.positions);
  }
}

// With one infinite side the split must fall strictly inside the range: a lower bound of 2 gives
// 4, -3 gives 3 and 0 gives 1, mirrored for an infinite lower side. The constant equation loses
// its bounds 4 and 8 and is split at 0 over an unbounded range.
TEST(Discretization, AutomaticDiscretization) {
  const struct {
    double lower, upper;
    const char* equation;
    double split;
    double newLower, newUpper;
  } cases[] = {
      {-1, 1, "x = a", 0, -1, 1},   {2, kInf, "x = a", 4, 2, kInf},   {-3, kInf, "x = a", 3, -3, kInf},
      {0, kInf, "x = a", 1, 0, kInf}, {-kInf, 5, "x = a", -5, -kInf, 5}, {-kInf, -2, "x = a", -4, -kInf, -2},
      {-kInf, 0, "x = a", -1, -kInf, 0}, {-kInf, kInf, "x = a", 0, -kInf, kInf}, {4, 8, "x = 5", 0, -kInf, kInf},
  };
  for (const auto& c : cases) {
    VRK_network net;
    AddEquation(net, "a");
    int x = AddEquation(net, "x", c.equation);
    VRK_equation* def = EquationOf(net, x);
    ASSERT_EQ(def->SetBounds(c.lower, c.upper), 0);
    // Empties the log so that the single entry expected below comes from the discretization.
    net.GetLogger()->Flush();
    // This query creates the two intervals, so it has to run before the checks on them.
    EXPECT_EQ(def->GetNumberOfDiscreteStates(), 2);
    ASSERT_EQ(def->GetNumberOfIntervals(), 2);
    EXPECT_EQ(def->GetDiscIntervals()[0].label, "State0");
    EXPECT_EQ(def->GetDiscIntervals()[1].label, "State1");
    EXPECT_EQ(def->GetDiscIntervals()[0].upper, c.split) << c.lower << " " << c.upper;
    EXPECT_EQ(def->GetLowerBound(), c.newLower);
    EXPECT_EQ(def->GetUpperBound(), c.newUpper);
    ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 1);
    EXPECT_EQ(net.GetLogger()->GetError(0), -19);
    EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "Equation node x was discretized.");
  }
}

// Equal bounds leave no room for two intervals: the failure is reported as
// one, and a discrete child cannot take the node as parent.
TEST(Discretization, AFailedDiscretizationIsReported) {
  VRK_network net;
  AddEquation(net, "a");
  int x = AddEquation(net, "x", "x = a", 3, 3);
  net.GetLogger()->Flush();
  EXPECT_EQ(EquationOf(net, x)->GetNumberOfDiscreteStates(), 0);
  EXPECT_FALSE(EquationOf(net, x)->HasDiscIntervals());
  ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 1);
  EXPECT_EQ(net.GetLogger()->GetError(0), -4);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "Equation node x could not be discretized.");
  EXPECT_EQ(EquationOf(net, x)->GetLowerBound(), 3.0);
  int c = AddCpt(net, "c", 2);
  EXPECT_NE(net.AddArc(x, c), 0);
  // The refused arc must not leave a parent dimension behind in the child's table.
  EXPECT_EQ(DimensionsOf(net, c), std::vector<int>({2}));
}

}  // namespace

}  // namespace discretization_test
