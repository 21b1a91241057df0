// Temporal equations of plate equation nodes: validation messages and
// positions, installation, temporal arcs edited through the equations, and
// the equations of the unrolled slices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "equations/node_equation.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace temporal_equations_test {

namespace {

using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationText;

// x and y plate equation nodes, c contemporal, an anchor, te terminal.
struct Plate {
  Plate() {
    c = AddEquation(net, "c", "c = 2", 0, 10);
    an = AddEquation(net, "an", "an = 1", 0, 10);
    x = AddEquation(net, "x", "", 0, 10);
    y = AddEquation(net, "y", "", 0, 10);
    te = AddEquation(net, "te", "", 0, 10);
    for (int h : {x, y}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    EXPECT_EQ(net.SetTemporalType(an, 1), 0);
    EXPECT_EQ(net.SetTemporalType(te, 2), 0);
  }
  int Set(const std::vector<std::string>& texts) {
    index = position = -9;
    message.clear();
    return EquationOf(net, x)->SetTemporalEquations(texts, &index, &position, &message);
  }
  VRK_network net;
  int c, an, x, y, te;
  int index = -9, position = -9;
  std::string message;
};

// The text the engine prints for an equation written by hand.
std::string Printed(const std::string& text) {
  VRK_nodeEquation e;
  EXPECT_EQ(e.Parse(text, nullptr, nullptr, nullptr, nullptr), 0) << text;
  std::string out;
  e.ToString(out);
  return out;
}

std::vector<int> Orders(VRK_network& net, int h) {
  VRK_intArray a;
  EXPECT_EQ(net.GetTemporalOrders(h, a), 0);
  std::vector<int> out;
  for (int i = 0; i < a.GetSize(); i++) out.push_back(a[i]);
  return out;
}

TEST(TemporalEquations, ValidationMessagesAndPositions) {
  struct Case {
    std::vector<std::string> texts;
    int status, index, position;
    std::string message;
  } cases[] = {
      {{},
       -51,
       -1,
       -1,
       "No equations: give the equation of slice 0 (x{0} = ...) and one per temporal order (x{t+1} = ...)"},
      {{"x{0} = 1"}, -2, 0, 0, "Subscripts are not allowed in single equation for a plate node"},
      {{"x{0} = 1", "x{2} = 5"}, -2, 1, 0, "1 expected as subscript expression"},
      {{"x{0} = y{t}", "x{t+1} = x{t}"}, -2, 0, 7, "y{t}: Constant subscript expression expected"},
      {{"x{t} = x{t-1}", "x{t+1} = x{t}"}, -2, 0, 0, "First equation must specify initial conditions"},
      {{"x{0} = 1", "x{t+1} = y{t+2}"}, -2, 1, 9, "y{t+2}: Subscript expression cannot contain time delta greater than 1"},
      {{"x{0} = 1", "x{t+1} = x{t}", "x{t+1} = x{t} * 2"}, -2, 2, 0, "Duplicate equation of order 1"},
      {{"x{0} = 1", "x{t+2} = x{t}", "x{t+1} = x{t}"}, -2, 2, 0, "Invalid equation order 1, expected value greater than 2"},
      {{"x{0} = 1", "y{t+1} = x{t}"}, -2, 1, 0, "Invalid variable on the LHS, expected 'x'"},
      {{"x{0} = 1", "x = 2"}, -2, 1, 0, "LHS subscript expression missing"},
      {{"x{0} = 1", "2 = x{t}"}, -2, 1, 0, "Variable expected on the LHS"},
      {{"x{0} = 1", "x{t+1} = c{t}"}, -2, 1, 9, "c{t}: Subscript expressions are not allowed for non-plate nodes"},
      {{"x{0} = 1", "x{t+1} = 3 * y"}, -2, 1, 13, "y: Subscript expressions are required for plate nodes"},
      {{"x{0} = 1", "x{t+1} = an"}, -2, 1, 9, "an: Anchor nodes can only be referenced in the first equation"},
      {{"x{0} = 1", "x{t+1} = te"}, -2, 1, 9, "te: Terminal nodes cannot be referenced in temporal equations"},
      {{"x{0} = 1", "x{t+1} = nope{t}"}, -2, 1, 9, "nope{t}: Unknown node identifier"},
      {{"x{0} = 1", "x{t+1} = x{s}"}, -2, 1, 9, "x{s}: Invalid subscript expression variable, expected t"},
      {{"x{0} = 1", "x{t+1} = x{t}", "x{s+2} = x{s}"}, -2, 2, 0, "Subscript expression variable is invalid, expected 't'"},
      {{"x{0} = 1", "x{t+1} = x{t}", "x{2} = x{1}"}, -2, 2, 0, "Constant subscript expression is not allowed on the LHS of this equation"},
      // A subscript counts slices forward from its variable: a negated one
      // is refused where it stands, never read as x{t}.
      {{"x{0} = 1", "x{t+1} = x{-t}"}, -2, 1, 11, "Invalid subscript expression"},
      {{"x{0} = 1", "x{-t} = x{t}"}, -2, 1, 2, "Invalid subscript expression"},
      {{"x{0} = 1", "x{t+1} = 2 * x{-(t+1)}"}, -2, 1, 15, "Invalid subscript expression"},
  };
  for (const Case& k : cases) {
    Plate t;
    std::string label = k.texts.empty() ? "(none)" : k.texts.back();
    EXPECT_EQ(t.Set(k.texts), k.status) << label;
    EXPECT_EQ(t.index, k.index) << label;
    EXPECT_EQ(t.position, k.position) << label;
    EXPECT_EQ(t.message, k.message) << label;
    // Nothing changed.
    EXPECT_FALSE(t.net.FindDbnImpl()->HasTemporalEquations(EquationOf(t.net, t.x))) << label;
  }
  Plate t;
  EXPECT_EQ(EquationOf(t.net, t.c)->SetTemporalEquations({"c{0} = 1", "c{t+1} = c{t}"}, &t.index, &t.position,
                                                          &t.message),
            -51);
  EXPECT_EQ(t.message, "c is not a temporal plate node");
  EXPECT_EQ(t.index, -1);
}

// Temporal equations are refused for a node outside the plate, and the
// refusal gives a network without a dynamic part none (no slices, no
// temporal order).
TEST(TemporalEquations, ANodeOutsideThePlateIsRefusedWithoutMakingAPart) {
  VRK_network net;
  int x = AddEquation(net, "x", "x = 1", 0, 10);
  int index = -9, position = -9;
  std::string message;
  EXPECT_EQ(EquationOf(net, x)->SetTemporalEquations({"x{0} = 1", "x{t+1} = x{t}"}, &index, &position, &message),
            -51);
  EXPECT_EQ(message, "x is not a temporal plate node");
  EXPECT_EQ(net.FindDbnImpl(), nullptr);
  EXPECT_EQ(net.GetNumberOfSlices(), 0);
  EXPECT_EQ(net.GetMaxTemporalOrder(), 0);
}

TEST(TemporalEquations, ValidationUnderTheNodesFutureIdentifier) {
  Plate t;
  const VRK_dbnImpl& dbn = *t.net.FindDbnImpl();
  VRK_equation* x = EquationOf(t.net, t.x);
  EXPECT_TRUE(dbn.ValidateTemporalEquations(x, {"z{0} = 1", "z{t+1} = z{t} + y{t}"}, &t.index, &t.position,
                                            &t.message, "z"));
  EXPECT_FALSE(dbn.ValidateTemporalEquations(x, {"x{0} = 1", "x{t+1} = x{t}"}, &t.index, &t.position, &t.message,
                                             "z"));
  EXPECT_EQ(t.message, "Invalid variable on the LHS, expected 'z'");
  EXPECT_FALSE(dbn.HasTemporalEquations(x));
}

TEST(TemporalEquations, InstalledEquationsGiveOrdersAndArcs) {
  Plate t;
  ASSERT_EQ(t.Set({"x{0} = c + 1", "x{t} = x{t-1} + y{t-2}"}), 0) << t.message;
  EXPECT_EQ(Orders(t.net, t.x), (std::vector<int>{2}));
  EXPECT_EQ(t.net.TemporalArcExists(t.x, t.x, 1), 1);
  EXPECT_EQ(t.net.TemporalArcExists(t.y, t.x, 2), 1);
  EXPECT_EQ(t.net.TemporalArcExists(t.y, t.x, 1), 0);
  EXPECT_EQ(t.net.GetMaxTemporalOrder(), 2);
  EXPECT_EQ(EquationText(t.net, t.x), Printed("x{0} = c + 1"));
  // The ordinary parent is the reference of lag 0.
  ASSERT_EQ(t.net.GetNode(t.x)->Parents().GetSize(), 1);
  EXPECT_EQ(t.net.GetNode(t.x)->Parents()[0], t.c);
  std::vector<std::string> texts;
  ASSERT_EQ(EquationOf(t.net, t.x)->GetTemporalEquations(texts), 0);
  EXPECT_EQ(texts, (std::vector<std::string>{Printed("x{0} = c + 1"), Printed("x{t} = x{t-1} + y{t-2}")}));
  // One plain text makes x an ordinary equation node again.
  ASSERT_EQ(t.Set({"x = 3"}), 0);
  EXPECT_FALSE(t.net.FindDbnImpl()->HasTemporalEquations(EquationOf(t.net, t.x)));
  EXPECT_EQ(t.net.TemporalArcExists(t.x, t.x, 1), 0);
}

TEST(TemporalEquations, TemporalArcsEditTheEquations) {
  Plate t;
  int p = AddEquation(t.net, "p", "", 0, 10);
  int q = AddEquation(t.net, "q", "", 0, 10);
  for (int h : {p, q}) ASSERT_EQ(t.net.SetTemporalType(h, 3), 0);
  ASSERT_EQ(EquationOf(t.net, t.x)->SetEquation("x = y + c", nullptr, nullptr), 0);
  ASSERT_EQ(t.net.AddTemporalArc(p, t.x, 1), 0);
  EXPECT_EQ(EquationText(t.net, t.x), Printed("x{0} = y{0} + c"));
  std::vector<std::string> texts;
  ASSERT_EQ(EquationOf(t.net, t.x)->GetTemporalEquations(texts), 0);
  EXPECT_EQ(texts.back(), Printed("x{t+1} = p{t}"));
  ASSERT_EQ(t.net.AddTemporalArc(q, t.x, 1), 0);
  ASSERT_EQ(EquationOf(t.net, t.x)->GetTemporalEquations(texts), 0);
  EXPECT_EQ(texts.back(), Printed("x{t+1} = p{t} + q{t}"));
  EXPECT_EQ(t.net.AddTemporalArc(q, t.x, 1), -2);
  ASSERT_EQ(t.net.RemoveTemporalArc(q, t.x, 1), 0);
  ASSERT_EQ(t.net.RemoveTemporalArc(p, t.x, 1), 0);
  // The last temporal arc gone, x is an ordinary equation node again.
  EXPECT_FALSE(t.net.FindDbnImpl()->HasTemporalEquations(EquationOf(t.net, t.x)));
  EXPECT_EQ(EquationText(t.net, t.x), Printed("x = y + c"));
}

// Every message the network's Logger holds.
std::vector<std::string> Logged(VRK_network& net) {
  std::vector<std::string> out;
  for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++) out.push_back(net.GetLogger()->GetErrorMessage(i));
  return out;
}

// Removing a parent rebuilds each right side that referred to it as the sum
// of its other references (each once, by name), which always gives a defined
// equation; an equation of a temporal arc with no other reference goes. Each
// rewrite is logged. p = 2 and q = 3 are plate nodes, so the slice values of
// x follow from the texts by hand.
TEST(TemporalEquations, RemovingAParentKeepsTheOtherReferences) {
  enum Action { kTemporalArc, kOrdinaryArc, kDeletion };
  struct Case {
    std::vector<std::string> texts;
    Action action;
    std::vector<std::string> after;  // empty: no temporal equation is left
    std::string own;                 // the own equation then
    std::vector<double> slices;
    std::vector<std::pair<std::string, std::string>> rewrites;  // before, after ("" when removed)
  } cases[] = {
      // Read as 0, p{t} made a division by 0.
      {{"x{0} = 1", "x{t+1} = q{t} / p{t} + 1"}, kTemporalArc, {"x{0} = 1", "x{t+1} = q{t}"}, "", {1, 3, 3, 3},
       {{"x{t+1} = q{t} / p{t} + 1", "x{t+1} = q{t}"}}},
      {{"x{0} = 1", "x{t+1} = 2 * p{t} + sqrt(q{t}) + 5"}, kTemporalArc, {"x{0} = 1", "x{t+1} = q{t}"}, "",
       {1, 3, 3, 3}, {{"x{t+1} = 2 * p{t} + sqrt(q{t}) + 5", "x{t+1} = q{t}"}}},
      // Read as 0, p{t} made the product vanish; q{t} twice counts once.
      {{"x{0} = 1", "x{t+1} = x{t} * p{t} + q{t} * q{t}"}, kTemporalArc, {"x{0} = 1", "x{t+1} = q{t} + x{t}"}, "",
       {1, 4, 7, 10}, {{"x{t+1} = x{t} * p{t} + q{t} * q{t}", "x{t+1} = q{t} + x{t}"}}},
      // The ordinary arc: its references of lag 0, in every equation.
      {{"x{0} = p{0} + q{0}", "x{t+1} = q{t} * p{t+1}"}, kOrdinaryArc, {"x{0} = q{0}", "x{t+1} = q{t}"}, "",
       {3, 3, 3, 3}, {{"x{t+1} = q{t} * p{t+1}", "x{t+1} = q{t}"}, {"x{0} = p{0} + q{0}", "x{0} = q{0}"}}},
      {{"x{0} = 1", "x{t+1} = x{t} / p{t}"}, kDeletion, {"x{0} = 1", "x{t+1} = x{t}"}, "", {1, 1, 1, 1},
       {{"x{t+1} = x{t} / p{t}", "x{t+1} = x{t}"}}},
      // Nothing else referred to: the equation goes, and with it the last
      // temporal arc.
      {{"x{0} = 1", "x{t+1} = p{t}"}, kTemporalArc, {}, "x = 1", {1, 1, 1, 1}, {{"x{t+1} = p{t}", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.back());
    Plate t;
    int p = AddEquation(t.net, "p", "p = 2", 0, 10);
    int q = AddEquation(t.net, "q", "q = 3", 0, 10);
    for (int h : {p, q}) ASSERT_EQ(t.net.SetTemporalType(h, 3), 0);
    ASSERT_EQ(t.net.SetNumberOfSlices(4), 0);
    ASSERT_EQ(t.Set(c.texts), 0) << t.message;
    t.net.GetLogger()->Flush();
    int status = c.action == kTemporalArc   ? t.net.RemoveTemporalArc(p, t.x, 1)
                 : c.action == kOrdinaryArc ? t.net.RemoveArc(p, t.x)
                                            : t.net.DeleteNode(p);
    ASSERT_EQ(status, 0);

    std::vector<std::string> texts, expected;
    for (const std::string& text : c.after) expected.push_back(Printed(text));
    if (c.after.empty()) {
      EXPECT_FALSE(t.net.FindDbnImpl()->HasTemporalEquations(EquationOf(t.net, t.x)));
      EXPECT_EQ(EquationText(t.net, t.x), Printed(c.own));
    } else {
      ASSERT_EQ(EquationOf(t.net, t.x)->GetTemporalEquations(texts), 0);
      EXPECT_EQ(texts, expected);
    }
    std::vector<std::string> messages;
    for (const auto& r : c.rewrites)
      messages.push_back("Parent p removed from the equations of x: " + Printed(r.first) +
                         (r.second.empty() ? " was removed, no other reference is left" : " became " + Printed(r.second)));
    EXPECT_EQ(Logged(t.net), messages);

    ASSERT_EQ(t.net.UpdateBeliefs(), 0) << t.net.GetLogger()->GetLastErrorMessage();
    VRK_equationEvaluation* value = tarsk_test::EquationValueOf(t.net, t.x);
    ASSERT_TRUE(value->IsValid());
    EXPECT_EQ(value->GetSliceSampleCounts(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(value->GetSamples(), c.slices);
  }
}

// Equations of constant left sides that refer to p only at lag 0 hold no
// temporal arc; removing the arc p -> x empties them, and the network's
// largest temporal order goes with them.
TEST(TemporalEquations, TheLargestOrderFollowsEquationsAnArcRemovalEmptied) {
  Plate t;
  int p = AddEquation(t.net, "p", "p = 2", 0, 10);
  ASSERT_EQ(t.net.SetTemporalType(p, 3), 0);
  ASSERT_EQ(t.Set({"x{0} = p{0}", "x{1} = p{1}"}), 0) << t.message;
  EXPECT_EQ(Orders(t.net, t.x), std::vector<int>{1});
  EXPECT_EQ(t.net.GetMaxTemporalOrder(), 1);
  ASSERT_EQ(t.net.RemoveArc(p, t.x), 0);
  EXPECT_EQ(Orders(t.net, t.x), std::vector<int>{});
  VRK_network plain;
  int lone = AddEquation(plain, "x", "x = 1", 0, 10);
  ASSERT_EQ(plain.SetTemporalType(lone, 3), 0);
  EXPECT_EQ(t.net.GetMaxTemporalOrder(), plain.GetMaxTemporalOrder());
  EXPECT_EQ(t.net.GetMaxTemporalOrder(), -1);
}

TEST(TemporalEquations, AParentMovedIntoThePlateTakesTheLeftSubscript) {
  Plate t;
  ASSERT_EQ(t.Set({"x{0} = 1", "x{t+2} = c * 3 + x{t}"}), 0) << t.message;
  ASSERT_EQ(t.net.SetTemporalType(t.c, 3), 0);
  std::vector<std::string> texts;
  ASSERT_EQ(EquationOf(t.net, t.x)->GetTemporalEquations(texts), 0);
  EXPECT_EQ(texts.back(), Printed("x{t+2} = c{t+2} * 3 + x{t}"));
}

// A plate node referenced only at lag 0 may leave the plate; the slice
// equations then read it once for all slices.
TEST(TemporalEquations, AParentThatLeftThePlateIsReadOnceForAllSlices) {
  Plate t;
  ASSERT_EQ(EquationOf(t.net, t.y)->SetEquation("y = 2", nullptr, nullptr), 0);
  ASSERT_EQ(t.Set({"x{0} = y{0}", "x{t+1} = x{t} + y{t+1}"}), 0) << t.message;
  ASSERT_EQ(t.net.SetTemporalType(t.y, 0), 0);
  ASSERT_EQ(t.net.SetNumberOfSlices(3), 0);
  VRK_network u;
  std::vector<int> map;
  ASSERT_EQ(t.net.UnrollNetwork(u, map), 0);
  EXPECT_EQ(EquationText(u, map[2]), Printed("x_2 = x_1 + y"));
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  EXPECT_EQ(tarsk_test::EquationValueOf(t.net, t.x)->GetSamples(), (std::vector<double>{2, 4, 6}));
}

TEST(TemporalEquations, AnEquationParentOfATemporalArcGetsIntervals) {
  Plate t;
  int child = t.net.AddNode(18, "child");
  ASSERT_EQ(t.net.SetTemporalType(child, 3), 0);
  ASSERT_FALSE(EquationOf(t.net, t.y)->HasDiscIntervals());
  ASSERT_EQ(t.net.AddTemporalArc(t.y, child, 1), 0);
  const std::vector<VRK_discInterval>& intervals = EquationOf(t.net, t.y)->GetDiscIntervals();
  ASSERT_EQ(intervals.size(), 2u);
  EXPECT_EQ(intervals[0].label, "State0");
  EXPECT_EQ(intervals[1].label, "State1");
  // The child's order-1 table has the parent's two intervals.
  const VRK_matrix* table = t.net.GetNode(child)->GetDefinition()->GetTemporalDefinition(1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetSizeOfDimension(0), 2);
}

// New intervals of an equation parent reach the temporal tables as they
// reach an ordinary child's table.
TEST(TemporalEquations, NewIntervalsOfATemporalParentReachTheTemporalTables) {
  Plate t;
  int temporalChild = t.net.AddNode(18, "later");
  int ordinaryChild = t.net.AddNode(18, "now");
  for (int h : {temporalChild, ordinaryChild}) ASSERT_EQ(t.net.SetTemporalType(h, 3), 0);
  ASSERT_EQ(EquationOf(t.net, t.y)->SetDiscIntervals(tarsk_test::Intervals({1, 10}), 0, 10), 0);
  ASSERT_EQ(t.net.AddArc(t.y, ordinaryChild), 0);
  ASSERT_EQ(t.net.AddTemporalArc(t.y, temporalChild, 1), 0);
  ASSERT_EQ(EquationOf(t.net, t.y)->SetDiscIntervals(tarsk_test::Intervals({1, 2, 10}), 0, 10), 0);
  const VRK_matrix* table = t.net.GetNode(temporalChild)->GetDefinition()->GetTemporalDefinition(1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetSizeOfDimension(0), tarsk_test::DimensionsOf(t.net, ordinaryChild)[0]);
  EXPECT_EQ(table->GetSizeOfDimension(0), 3);
}

TEST(TemporalEquations, RenamingReachesEveryEquation) {
  Plate t;
  ASSERT_EQ(t.Set({"x{0} = 1", "x{t+1} = x{t} + y{t}"}), 0);
  ASSERT_EQ(t.net.SetNodeId(t.y, "y", "w"), 0);
  ASSERT_EQ(t.net.SetNodeId(t.x, "x", "v"), 0);
  std::vector<std::string> texts;
  ASSERT_EQ(EquationOf(t.net, t.x)->GetTemporalEquations(texts), 0);
  EXPECT_EQ(texts[1], Printed("v{t+1} = v{t} + w{t}"));
}

TEST(TemporalEquations, UnrolledSlicesGetTheirOwnEquationsAndValues) {
  Plate t;
  ASSERT_EQ(t.net.SetNumberOfSlices(4), 0);
  ASSERT_EQ(t.Set({"x{0} = 1", "x{t+1} = x{t} * 0.5 + t"}), 0) << t.message;
  VRK_network u;
  std::vector<int> map;
  ASSERT_EQ(t.net.UnrollNetwork(u, map), 0);
  ASSERT_EQ(map.size(), 8u);
  EXPECT_EQ(EquationText(u, t.x), Printed("x = 1"));
  for (int s = 1; s < 4; s++) {
    std::string here = "x_" + std::to_string(s), before = s == 1 ? "x" : "x_" + std::to_string(s - 1);
    EXPECT_EQ(EquationText(u, map[s * 2]), Printed(here + " = " + before + " * 0.5 + " + std::to_string(s)));
  }
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  VRK_equationEvaluation* value = tarsk_test::EquationValueOf(t.net, t.x);
  ASSERT_TRUE(value->IsValid());
  EXPECT_EQ(value->GetSliceSampleCounts(), (std::vector<int>{1, 1, 1, 1}));
  // x0 = 1, x1 = 1.5, x2 = 2.75, x3 = 4.375.
  EXPECT_EQ(value->GetSamples(), (std::vector<double>{1.0, 1.5, 2.75, 4.375}));
}

TEST(TemporalEquations, SampledSlicesAreConcatenatedWithTheirCounts) {
  Plate t;
  ASSERT_EQ(t.net.SetNumberOfSlices(3), 0);
  ASSERT_EQ(t.Set({"x{0} = 1", "x{t+1} = x{t} * 0.5 + 1 + Normal(0, 0.1)"}), 0) << t.message;
  t.net.SetNumberOfSamples(2000);
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  VRK_equationEvaluation* value = tarsk_test::EquationValueOf(t.net, t.x);
  ASSERT_TRUE(value->IsValid());
  const std::vector<int>& counts = value->GetSliceSampleCounts();
  ASSERT_EQ(counts.size(), 3u);
  const std::vector<double>& samples = value->GetSamples();
  ASSERT_EQ(static_cast<size_t>(counts[0] + counts[1] + counts[2]), samples.size());
  // Slice means: 1, then 1.5, then 1.75 (the noise has mean 0, deviation
  // 0.1 and 0.11 after one and two steps).
  size_t at = 0;
  const double means[3] = {1.0, 1.5, 1.75};
  for (int s = 0; s < 3; s++) {
    double sum = 0;
    for (int k = 0; k < counts[s]; k++) sum += samples[at++];
    EXPECT_NEAR(sum / counts[s], means[s], 0.02) << s;
  }
}

// Virtual evidence sends the unrolled network to the discretizing update.
// Every slice copy has its own equation (the slice number is in it), so no
// copy may borrow another's discretized table: x0 = 1, x1 = 1.5, x2 = 2.75
// and x3 = 4.375 fall into the intervals 0, 0, 1 and 2 of [0,2) [2,4) [4,10].
TEST(TemporalEquations, DiscretizedSlicesEachFollowTheirOwnEquation) {
  Plate t;
  ASSERT_EQ(EquationOf(t.net, t.x)->SetDiscIntervals(tarsk_test::Intervals({2, 4, 10}), 0, 10), 0);
  int child = t.net.AddNode(18, "seen");
  ASSERT_EQ(t.net.SetTemporalType(child, 3), 0);
  ASSERT_EQ(t.net.AddArc(t.x, child), 0);
  ASSERT_EQ(t.net.SetNumberOfSlices(4), 0);
  ASSERT_EQ(t.Set({"x{0} = 1", "x{t+1} = x{t} * 0.5 + t"}), 0) << t.message;
  ASSERT_EQ(t.net.GetNode(child)->GetValue()->SetTemporalEvidence(1, std::vector<double>{0.3, 0.7}), 0);
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  VRK_equationEvaluation* value = tarsk_test::EquationValueOf(t.net, t.x);
  ASSERT_TRUE(value->IsValid());
  ASSERT_TRUE(value->HasDiscretizedValue());
  const VRK_matrix& rows = *value->GetMatrix();
  ASSERT_EQ(rows.GetSize(), 12);
  const int interval[4] = {0, 0, 1, 2};
  for (int s = 0; s < 4; s++)
    for (int k = 0; k < 3; k++) EXPECT_EQ(rows[s * 3 + k], k == interval[s] ? 1.0 : 0.0) << s << " " << k;
}


// The node's own equation set afresh while temporal equations stand beside
// it, by the setter or by EM's fit: it is the list's equation of slice 0,
// in its subscripted form, and the network writes and reads back.
TEST(TemporalEquations, ANewOwnEquationStaysTheListsSliceZeroEquation) {
  const std::string later = "y{t}=x{t}+0.5*y{t-1}+Normal(0,1)";
  for (bool fitted : {false, true}) {
    SCOPED_TRACE(fitted ? "EM's fit" : "the setter");
    Plate p;
    int index = -1, position = -1;
    std::string message;
    ASSERT_EQ(EquationOf(p.net, p.y)->SetTemporalEquations({"y{0}=x{0}+Normal(0,1)", later}, &index, &position,
                                                           &message),
              0)
        << message;
    if (fitted) {
      // y = 2 x + 1 exactly, so the fit is y = 2*x + Normal(1, 0).
      VRK_dataset data;
      data.AddFloatVariable("x");
      data.AddFloatVariable("y");
      data.SetNumberOfRecords(4);
      for (int r = 0; r < 4; r++) {
        data.SetFloat(0, r, static_cast<float>(r));
        data.SetFloat(1, r, static_cast<float>(2 * r + 1));
      }
      std::vector<VRK_dataMatch> matches;
      std::string error;
      ASSERT_EQ(data.MatchNetwork(p.net, matches, error), 0) << error;
      VRK_em em;
      ASSERT_EQ(em.Learn(data, p.net, matches, {}, nullptr, nullptr), 0) << p.net.GetLogger()->GetLastErrorMessage();
    } else {
      ASSERT_EQ(EquationOf(p.net, p.y)->SetEquation("y=2*x+Normal(1,0.3)", nullptr, nullptr), 0);
    }
    std::vector<std::string> list;
    ASSERT_EQ(EquationOf(p.net, p.y)->GetTemporalEquations(list), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], Printed(fitted ? "y{0}=2*x{0}+Normal(1,0)" : "y{0}=2*x{0}+Normal(1,0.3)"));
    EXPECT_EQ(list[1], Printed(later));
    std::string text;
    ASSERT_EQ(p.net.WriteString(text), 0);
    VRK_network back;
    ASSERT_EQ(back.ReadString(text.c_str()), 0) << back.GetLogger()->GetLastErrorMessage();
    std::vector<std::string> read;
    ASSERT_EQ(EquationOf(back, back.FindNode("y"))->GetTemporalEquations(read), 0);
    EXPECT_EQ(read, list);
    EXPECT_EQ(back.UpdateBeliefs(), 0) << back.GetLogger()->GetLastErrorMessage();
  }
}

}  // namespace

}  // namespace temporal_equations_test
