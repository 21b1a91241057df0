/*
 * Checks how the definition of an equation node behaves inside a network: its formula, bounds,
 * intervals, default value and cached table. Each test builds its own small network through the
 * helpers, changes it through arcs, identifiers, evidence or the definition itself, and reads the
 * formula back as text. Calls report 0 for success and a negative code for refusal, and several
 * tests check that a refused call left the old state in place. Formula text and parent arcs must
 * agree, so many cases change one and look at the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "equations/equation_value.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace equation_def_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationText;
using tarsk_test::EquationValueOf;
using tarsk_test::Intervals;
using tarsk_test::ParentsOf;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(EquationDefinition, NewNodeDefaults) {
  VRK_network net;
  int x = AddEquation(net, "x");
  VRK_equation* def = EquationOf(net, x);
  // The same number 4 is what ChangeType takes further down to turn a discrete node into an
  // equation node.
  EXPECT_EQ(def->GetType(), 4);
  EXPECT_STREQ(def->GetTypeName(), "EQUATION");
  EXPECT_EQ(EquationText(net, x), "x=0");
  EXPECT_TRUE(def->GetEquation().IsConstant());
  EXPECT_FALSE(def->GetEquation().IsRandom());
  EXPECT_EQ(def->GetLowerBound(), -1.0);
  EXPECT_EQ(def->GetUpperBound(), 1.0);
  double lo = 0, hi = 0;
  def->GetNominalBounds(lo, hi);
  // The nominal bounds start out unlimited, unlike the working bounds of -1 and 1 checked just
  // above.
  EXPECT_EQ(lo, -kInf);
  EXPECT_EQ(hi, kInf);
  EXPECT_FALSE(def->HasDefaultValue());
  EXPECT_FALSE(def->HasDiscIntervals());
  EXPECT_EQ(def->GetNumberOfOutcomes(), -51);
  EXPECT_EQ(def->GetOutcomeIds(), nullptr);
  EXPECT_EQ(def->GetDefinitionMatrix(), nullptr);
  EXPECT_EQ(net.GetNode(x)->GetValue()->GetType(), 8);
  EXPECT_FALSE(net.GetNode(x)->GetValue()->IsValid());
}

TEST(EquationDefinition, ArcsAddTermsAndRemovedParentsKeepTheFormula) {
  VRK_network net;
  int a = AddEquation(net, "a");
  int b = AddEquation(net, "b");
  int x = AddEquation(net, "x");
  // The first parent replaces the default 0 instead of being added to it, so the text is x=a and
  // not x=0+a.
  ASSERT_EQ(net.AddArc(a, x), 0);
  EXPECT_EQ(EquationText(net, x), "x=a");
  EXPECT_FALSE(EquationOf(net, x)->GetEquation().IsConstant());
  ASSERT_EQ(net.AddArc(b, x), 0);
  EXPECT_EQ(EquationText(net, x), "x=a+b");
  ASSERT_EQ(net.RemoveArc(a, x), 0);
  EXPECT_EQ(EquationText(net, x), "x=b");
  ASSERT_EQ(net.RemoveArc(b, x), 0);
  EXPECT_EQ(EquationText(net, x), "x=0");
  EXPECT_TRUE(EquationOf(net, x)->GetEquation().IsConstant());

  // The user's formula survives a removed parent: its references become the
  // parent's known value, 0 for a parent without one.
  struct Case {
    const char* text;
    const char* removed;
    // A reference that was a term of a sum disappears together with its 0, and so do parentheses
    // no longer needed: (a+b)*2 becomes a*2. A factor is written out instead, as in 0*b+1, and a 0
    // the user typed stays, as in a+0.
    const char* expected;
  } cases[] = {
      {"x = a*b + 1", "a", "x=0*b+1"},
      {"x = Sqrt(a) - b", "b", "x=Sqrt(a)"},
      {"x = b - a", "b", "x=-a"},
      {"x = (a + b) * 2", "b", "x=a*2"},
      {"x = a + 0 + b", "b", "x=a+0"},
  };
  for (const Case& c : cases) {
    // Setting the formula must also link the parents it names, because the previous round removed
    // one of these arcs and RemoveArc below has to find it again.
    ASSERT_EQ(EquationOf(net, x)->SetEquation(c.text, nullptr, nullptr), 0) << c.text;
    ASSERT_EQ(net.RemoveArc(net.FindNode(c.removed), x), 0);
    EXPECT_EQ(EquationText(net, x), c.expected) << c.text;
  }
  // A constant parent's value, or its default value, stands in for it.
  ASSERT_EQ(EquationOf(net, a)->SetEquation("a = 2.5", nullptr, nullptr), 0);
  ASSERT_EQ(EquationOf(net, b)->SetDefaultValue(4), 0);
  // With a random equation b has no constant value, so only the default of 4 set before can stand
  // in for it.
  ASSERT_EQ(EquationOf(net, b)->SetEquation("b = Normal(0, 1)", nullptr, nullptr), 0);
  ASSERT_EQ(EquationOf(net, x)->SetEquation("x = a * b", nullptr, nullptr), 0);
  ASSERT_EQ(net.RemoveArc(a, x), 0);
  EXPECT_EQ(EquationText(net, x), "x=2.5*b");
  ASSERT_EQ(net.RemoveArc(b, x), 0);
  // The numbers are put in without folding the product, so the text keeps 2.5*4 and only the
  // evaluation gives 10.
  EXPECT_EQ(EquationText(net, x), "x=2.5*4");
  double v = 0;
  EXPECT_EQ(EquationOf(net, x)->EvaluateConstant(&v), 0);
  EXPECT_EQ(v, 10.0);
}

TEST(EquationDefinition, DeletingAParentKeepsAnEquationThatCanBeEvaluated) {
  VRK_network net;
  int a = AddEquation(net, "a");
  int x = AddEquation(net, "x", "x = Exp(a) * 3");
  ASSERT_EQ(net.DeleteNode(a), 0);
  // The deleted parent still had its initial equation a=0, so 0 takes its place: Exp(0) is 1, and
  // 1*3 gives the 3 expected below.
  EXPECT_EQ(EquationText(net, x), "x=Exp(0)*3");
  double v = 0;
  EXPECT_EQ(EquationOf(net, x)->EvaluateConstant(&v), 0);
  EXPECT_EQ(v, 3.0);
}

TEST(EquationDefinition, IdentifierChangesRenameTheVariables) {
  VRK_network net;
  int a = AddEquation(net, "a");
  int x = AddEquation(net, "x", "x = a * a + 1");
  ASSERT_EQ(net.GetNode(a)->Header().SetId("alpha"), 0);
  EXPECT_EQ(EquationText(net, x), "x=alpha*alpha+1");
  ASSERT_EQ(net.GetNode(x)->Header().SetId("y"), 0);
  EXPECT_EQ(EquationText(net, x), "y=alpha*alpha+1");
  double v = 0;
  // Evaluating by the new name shows that the stored expression was renamed along with its text:
  // 3*3+1 is 10.
  EXPECT_EQ(EquationOf(net, x)->EvaluateWithValues({{"alpha", 3}}, &v), 0);
  EXPECT_EQ(v, 10.0);
}

TEST(EquationDefinition, Bounds) {
  VRK_network net;
  int x = AddEquation(net, "x");
  VRK_equation* def = EquationOf(net, x);
  EXPECT_EQ(def->SetBounds(2, 1), -2);
  // NaN compares false with everything, so a test for lower above upper alone would let it
  // through.
  EXPECT_EQ(def->SetBounds(kNaN, 1), -2);
  EXPECT_EQ(def->SetBounds(0, kNaN), -2);
  EXPECT_EQ(def->GetLowerBound(), -1.0);
  EXPECT_EQ(def->GetUpperBound(), 1.0);
  EXPECT_EQ(def->SetBounds(-1, 1), 0);
  // Equal bounds are accepted; only a lower bound above the upper one is refused.
  EXPECT_EQ(def->SetBounds(3, 3), 0);

  ASSERT_EQ(def->SetDiscIntervals(Intervals({1, 5, 7}), 0, 7), 0);
  // Widening the range stretches the outer interval: its end moves from 7 to 10, while the inner
  // ends 1 and 5 stay.
  EXPECT_EQ(def->SetBounds(0, 10), 0);
  EXPECT_EQ(def->GetDiscIntervals().back().upper, 10.0);
  // Bounds that would leave an inner interval end outside are refused.
  EXPECT_EQ(def->SetBounds(1, 10), -4);
  // An inner end equal to the new bound is refused too. With an upper bound of 5 the last
  // interval, from 5 up, would have no width, just as a lower bound of 1 would empty the first.
  EXPECT_EQ(def->SetBounds(0, 5), -4);
  EXPECT_EQ(def->GetLowerBound(), 0.0);
  EXPECT_EQ(def->GetUpperBound(), 10.0);
  EXPECT_EQ(def->GetDiscIntervals().back().upper, 10.0);

  EXPECT_EQ(def->SetNominalBounds(5, 4), -2);
  EXPECT_EQ(def->SetNominalBounds(kNaN, 4), -2);
  EXPECT_EQ(def->SetNominalBounds(1, 4), 0);
  double lo = 0, hi = 0;
  def->GetNominalBounds(lo, hi);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 4.0);
  double value = 0;
  EXPECT_EQ(def->GetDefaultValue(value), -4);
  EXPECT_EQ(def->SetDefaultValue(2.5), 0);
  EXPECT_EQ(def->GetDefaultValue(value), 0);
  EXPECT_EQ(value, 2.5);
  // Setting NaN succeeds and clears the default, so reading it fails again with -4 as it did
  // before one was set.
  EXPECT_EQ(def->SetDefaultValue(kNaN), 0);
  EXPECT_EQ(def->GetDefaultValue(value), -4);
}

// A changed bound changes what the sampler accepts and what the table holds:
// results computed before are stale.
TEST(EquationDefinition, ChangedBoundsMakeResultsStale) {
  VRK_network net;
  int x = AddEquation(net, "x", "x = Uniform(0, 1)", 0, 1);
  int y = AddEquation(net, "y", "y = x");
  int c = AddCpt(net, "c", 2, {x});
  // The update has to come first: without valid results the checks after the change would prove
  // nothing.
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ASSERT_TRUE(net.GetNode(x)->GetValue()->IsValid());
  ASSERT_TRUE(net.GetNode(y)->GetValue()->IsValid());
  ASSERT_TRUE(net.GetNode(c)->GetValue()->IsValid());
  ASSERT_NE(EquationOf(net, y)->GetDiscretizedCpt(), nullptr);
  // The new range still holds every value Uniform(0, 1) can give, yet the results of x, of the
  // equation y and of the discrete child c must all go.
  EXPECT_EQ(EquationOf(net, x)->SetBounds(0, 2), 0);
  EXPECT_FALSE(net.GetNode(x)->GetValue()->IsValid());
  EXPECT_FALSE(net.GetNode(y)->GetValue()->IsValid());
  EXPECT_FALSE(net.GetNode(c)->GetValue()->IsValid());
  EXPECT_EQ(EquationOf(net, x)->GetCachedCpt(), nullptr);
  EXPECT_EQ(EquationOf(net, y)->GetCachedCpt(), nullptr);
}

TEST(EquationDefinition, SubstitutingConstantParents) {
  VRK_network net;
  int a = AddEquation(net, "a", "a = 3");
  AddEquation(net, "b", "b = Normal(0, 1)");
  int k = AddEquation(net, "k", "k = 2");
  int x = AddEquation(net, "x", "x = a * b + k");
  // The evidence of 5 contradicts k's own equation, which says 2, so the two calls below show
  // which one is used: true takes the evidence, false the equation.
  ASSERT_EQ(EquationValueOf(net, k)->SetEvidence(5.0), 0);
  EXPECT_EQ(EquationOf(net, x)->SubstituteConstantParents(true), 0);
  EXPECT_EQ(EquationText(net, x), "x=3*b+5");
  // The first substitution replaced a and k in the formula, so it has to be set again before the
  // second.
  ASSERT_EQ(EquationOf(net, x)->SetEquation("x = a * b + k", nullptr, nullptr), 0);
  EXPECT_EQ(EquationOf(net, x)->SubstituteConstantParents(false), 0);
  EXPECT_EQ(EquationText(net, x), "x=3*b+2");
  int y = AddEquation(net, "y", "y = b + 1");
  // The only parent is random, so there is nothing to substitute: the call answers -3 and leaves
  // the formula alone.
  EXPECT_EQ(EquationOf(net, y)->SubstituteConstantParents(true), -3);
  EXPECT_EQ(EquationText(net, y), "y=b+1");
  (void)a;
}

TEST(EquationDefinition, NotAPlateNode) {
  VRK_network net;
  int x = AddEquation(net, "x");
  VRK_equationList list;
  std::vector<std::string> texts;
  // Outside a plate both queries give -51, the code an equation node also returns for its number
  // of outcomes.
  EXPECT_EQ(EquationOf(net, x)->GetEquationList(list), -51);
  EXPECT_EQ(EquationOf(net, x)->GetTemporalEquations(texts), -51);
}

TEST(EquationDefinition, ConversionFromAndToDiscreteNodes) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int q = AddCpt(net, "q", 3);
  int x = AddCpt(net, "x", 4, {p, q});
  int c = AddCpt(net, "c", 2, {x});
  ASSERT_EQ(net.GetNode(x)->ChangeType(4), 0);
  VRK_equation* def = EquationOf(net, x);
  // The discrete parents stay linked and the new formula is their sum, as if the arcs had been
  // added to an equation node.
  EXPECT_EQ(EquationText(net, x), "x=p+q");
  // Four outcomes over the default bounds: [-1, 1] split evenly.
  ASSERT_EQ(def->GetNumberOfIntervals(), 4);
  std::vector<double> bounds;
  def->GetDiscBounds(bounds);
  // The range has width 2, so each of the four intervals is 0.5 wide.
  EXPECT_EQ(bounds, std::vector<double>({-1, -0.5, 0, 0.5, 1}));
  EXPECT_EQ(def->GetDiscIntervals()[2].label, "State2");
  // The child's table keeps its shape, with x's four intervals in place of its four outcomes.
  EXPECT_EQ(tarsk_test::DimensionsOf(net, c), std::vector<int>({4, 2}));

  // A discrete node with intervals keeps its bounds.
  int w = AddCpt(net, "w", 3);
  auto* discrete = static_cast<VRK_discDef*>(net.GetNode(w)->GetDefinition());
  // Three outcomes need four ends, and the uneven spacing tells kept bounds from an even split.
  ASSERT_EQ(discrete->SetIntervals(std::vector<double>{0, 2, 3, 10}, false), 0);
  ASSERT_EQ(net.GetNode(w)->ChangeType(4), 0);
  EquationOf(net, w)->GetDiscBounds(bounds);
  EXPECT_EQ(bounds, std::vector<double>({0, 2, 3, 10}));
  EXPECT_EQ(EquationOf(net, w)->GetLowerBound(), 0.0);
  EXPECT_EQ(EquationOf(net, w)->GetUpperBound(), 10.0);
}

TEST(EquationDefinition, CopiesCarryEverything) {
  VRK_network net;
  int a = AddEquation(net, "a", "a = Uniform(0, 1)", 0, 1);
  int x = AddEquation(net, "x", "x = 2 * a", 0, 2);
  ASSERT_EQ(EquationOf(net, x)->SetDiscIntervals(Intervals({1, 2}), 0, 2), 0);
  ASSERT_EQ(EquationOf(net, x)->SetDefaultValue(0.5), 0);
  // The table is built before copying so that there is a cached one for the copy to carry over.
  ASSERT_NE(EquationOf(net, x)->GetDiscretizedCpt(), nullptr);
  VRK_network copy(net);
  VRK_equation* def = EquationOf(copy, x);
  EXPECT_EQ(EquationText(copy, x), "x=2*a");
  EXPECT_EQ(def->GetUpperBound(), 2.0);
  EXPECT_EQ(def->GetNumberOfIntervals(), 2);
  ASSERT_NE(def->GetCachedCpt(), nullptr);
  EXPECT_TRUE(*def->GetCachedCpt() == *EquationOf(net, x)->GetCachedCpt());
  double v = 0;
  EXPECT_EQ(def->GetDefaultValue(v), 0);
  EXPECT_EQ(v, 0.5);
  // The copied definition must belong to the new network; still pointing at the old one, it would
  // work with the wrong nodes.
  EXPECT_EQ(def->GetNetwork(), &copy);
  (void)a;
}

}  // namespace

}  // namespace equation_def_test
