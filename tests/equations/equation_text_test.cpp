/*
 * Takes a node's equation text from validation through storage to evaluation. ValidateEquation
 * judges a text against the network and leaves the node untouched, while SetEquation also stores
 * the text and makes the nodes it names the parents, from whose values the evaluation calls then
 * compute. The fixture's small network supplies nodes for the refusals: a descendant, a decision
 * and a chance node with named outcomes. Status codes are compared exactly, with 0 for success,
 * and the logger is flushed before a step whose logged message is checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "equations/equation_patcher.h"
#include "equations/expression.h"
#include "equations/expression_leaves.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace equation_text_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationText;
using tarsk_test::ParentsOf;

// x with a child z (so z is a descendant), chance node d with outcomes
// State0/State1, equation nodes a and b, decision D.
class EquationTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = AddEquation(net, "a");
    b = AddEquation(net, "b");
    d = AddCpt(net, "d", 2);
    D = net.AddNode(17, "D");
    x = AddEquation(net, "x");
    // Comes after x because its text names x. The arc from x to z is what makes "x = a + z" a
    // cycle later.
    z = AddEquation(net, "z", "z=x");
  }
  VRK_network net;
  int a = -1, b = -1, d = -1, D = -1, x = -1, z = -1;
};

// A fault tied to one name or literal reports the offset where it starts, counted from zero: in "x
// = q + 1" the q stands at 4, and in the If text the opening quote of "Nope" stands at 7. A fault
// of the equation as a whole reports 0.
TEST_F(EquationTextTest, ValidationMessagesAndPositions) {
  const struct {
    const char* text;
    // When not null, this name takes the place of x on the left side. It must not belong to
    // another node, so "a" is refused, and x itself can then no longer appear in the text, as the
    // "w = x + 1" row shows.
    const char* alternate;
    const char* message;
    int position;
  } cases[] = {
      {"", nullptr, "Equation cannot be empty.", 0},
      {"x=a", "a", "Alternate id is already used by another node in the network", 0},
      {"x + 1", nullptr, "Toplevel '=' sign missing in equation", 0},
      // The conditional binds loosest, so its condition took the '='.
      {"x = a < 0 ? -a : 2*a", nullptr,
       "Toplevel '=' sign missing in equation: '?:' binds more loosely than '=', so the conditional needs "
       "parentheses, as in y = (c ? a : b)",
       0},
      {"x = (a < 0 ? -a : 2*a) ? 1 : 2", nullptr,
       "Toplevel '=' sign missing in equation: '?:' binds more loosely than '=', so the conditional needs "
       "parentheses, as in y = (c ? a : b)",
       0},
      {"a < 0 ? 1 : 2", nullptr, "Toplevel '=' sign missing in equation", 0},
      {"y = 3", nullptr, "Can't solve equation for 'x'", 0},
      {"x = x + 1", nullptr, "Can't solve equation for 'x'", 0},
      {"2*x = a", nullptr, "Can't solve equation for 'x'", 0},
      {"x = q + 1", nullptr, "Unknown node identifier: 'q'", 4},
      {"x = a + z", nullptr,
       "Node 'z' cannot be used in equation for current node, because it would result in a cycle.", 8},
      {"x=If(d=\"Nope\",1,0)", nullptr, "Invalid text literal: 'Nope'", 7},
      {"w = x + 1", "w", "Identifier 'x' by 'w and cannot be used", 4},
      {"x = a + D", nullptr, "Node 'D' cannot be a parent of an equation node", 8},
  };
  for (const auto& c : cases) {
    std::vector<std::string> variables;
    std::string message;
    // Starts at -1 so that an expected 0 proves the call wrote the position.
    int position = -1;
    EXPECT_FALSE(EquationOf(net, x)->ValidateEquation(c.text, variables, message, &position, nullptr, c.alternate))
        << c.text;
    EXPECT_EQ(message, c.message) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
  }
  // The first offending name in the text is the one reported.
  std::vector<std::string> variables;
  std::string message;
  int position = -1;
  EXPECT_FALSE(EquationOf(net, x)->ValidateEquation("x = r + q", variables, message, &position, nullptr, nullptr));
  EXPECT_EQ(message, "Unknown node identifier: 'r'");
  EXPECT_EQ(position, 4);
}

TEST_F(EquationTextTest, ValidationAcceptsAndListsTheNames) {
  std::vector<std::string> variables;
  std::string message;
  bool constant = true;
  VRK_equation* def = EquationOf(net, x);
  EXPECT_TRUE(def->ValidateEquation("x = b * a + b", variables, message, nullptr, &constant, nullptr));
  // Names come in order of first appearance, starting with the left side, and a repeated name is
  // listed once: b occurs twice in the text but fills one place.
  EXPECT_EQ(variables, std::vector<std::string>({"x", "b", "a"}));
  EXPECT_FALSE(constant);
  EXPECT_TRUE(def->ValidateEquation("x=If(d=\"State1\",1,0)", variables, message, nullptr, nullptr, nullptr));
  // The flag still holds false from the first call, so true here shows that it was written again.
  EXPECT_TRUE(def->ValidateEquation("x = 4", variables, message, nullptr, &constant, nullptr));
  EXPECT_TRUE(constant);
  // A temporal equation is checked under its alternate name.
  EXPECT_TRUE(def->ValidateEquation("w = a + 1", variables, message, nullptr, nullptr, "w"));
  EXPECT_EQ(variables, std::vector<std::string>({"w", "a"}));
  // Validation changes nothing.
  EXPECT_EQ(EquationText(net, x), "x=0");
  EXPECT_TRUE(ParentsOf(net, x).empty());
}

TEST_F(EquationTextTest, SettingATextMakesTheNamedNodesTheParents) {
  VRK_equation* def = EquationOf(net, x);
  // Both arcs exist before any text is set, so the first SetEquation has to remove b as well as
  // keep a.
  ASSERT_EQ(net.AddArc(a, x), 0);
  ASSERT_EQ(net.AddArc(b, x), 0);
  EXPECT_EQ(def->SetEquation("x = a", nullptr, nullptr), 0);
  EXPECT_EQ(ParentsOf(net, x), std::vector<int>({a}));
  EXPECT_EQ(EquationText(net, x), "x=a");
  EXPECT_EQ(def->SetEquation("x = Sqrt(a) + d * b", nullptr, nullptr), 0);
  // Parents follow the order of the text, not the order in which the nodes were added, which would
  // put b before d.
  EXPECT_EQ(ParentsOf(net, x), std::vector<int>({a, d, b}));
  EXPECT_EQ(EquationText(net, x), "x=Sqrt(a)+d*b");
  EXPECT_FALSE(def->GetEquation().IsConstant());
  EXPECT_EQ(def->SetEquation("x = 2", nullptr, nullptr), 0);
  EXPECT_TRUE(ParentsOf(net, x).empty());
  EXPECT_TRUE(def->GetEquation().IsConstant());
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0);
}

// The texts fail for a decision, an unknown name, an empty text and a cycle. The first two also
// name the valid parent a, so a change applied halfway would show up as a lost b.
TEST_F(EquationTextTest, ARefusedTextLeavesTheNodeAsItWas) {
  VRK_equation* def = EquationOf(net, x);
  ASSERT_EQ(def->SetEquation("x = a + b", nullptr, nullptr), 0);
  for (const char* text : {"x = a + D", "x = a + q", "", "x = z"}) {
    // Without the flush, errors from earlier texts would add to the count of 1 expected below.
    net.GetLogger()->Flush();
    int position = -1;
    std::string message;
    EXPECT_EQ(def->SetEquation(text, &position, &message), -2) << text;
    EXPECT_EQ(ParentsOf(net, x), std::vector<int>({a, b})) << text;
    EXPECT_EQ(EquationText(net, x), "x=a+b") << text;
    ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 1) << text;
    EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), message) << text;
  }
  // The decision named by the refused text got no arc.
  EXPECT_TRUE(net.GetNode(D)->Children().GetSize() == 0);
}

TEST_F(EquationTextTest, EvaluationAsConstantAndFromParentValues) {
  VRK_equation* def = EquationOf(net, x);
  double v = -1;
  EXPECT_TRUE(def->GetEquation().IsConstant());
  EXPECT_EQ(def->EvaluateConstant(&v), 0);
  EXPECT_EQ(v, 0.0);
  ASSERT_EQ(def->SetEquation("x = 2^3 - 1", nullptr, nullptr), 0);
  EXPECT_EQ(def->EvaluateConstant(&v), 0);
  EXPECT_EQ(v, 7.0);
  ASSERT_EQ(def->SetEquation("x = -(a * 2 + b)", nullptr, nullptr), 0);
  // The equation now depends on a and b, so it has no constant value and the call returns -51.
  EXPECT_EQ(def->EvaluateConstant(&v), -51);
  EXPECT_EQ(def->EvaluateWithValues({{"a", 1.5}, {"b", 1.0}}, &v), 0);
  // -(1.5 * 2 + 1.0) = -4.
  EXPECT_EQ(v, -4.0);
  // A parent without a value, here b, fails the call. The output is reset to 0 and does not keep
  // the -4 of the previous call.
  EXPECT_EQ(def->EvaluateWithValues({{"a", 1.5}}, &v), -2);
  EXPECT_EQ(v, 0.0);
}

// Replaces the left side, so that the equation no longer defines its node.
class LeftSideReplacer : public VRK_equationPatcher {
 public:
  // Receives the address of each side's pointer, so a side can be swapped for another tree. The
  // old left tree is deleted before its pointer is overwritten, since nothing else here would free
  // it.
  void Patch(VRK_expression** left, VRK_expression**) override {
    delete *left;
    *left = new VRK_constant(3);
  }
};

TEST_F(EquationTextTest, AnEquationThatDoesNotDefineItsNodeHasNoEvaluator) {
  VRK_equation* def = EquationOf(net, x);
  ASSERT_EQ(def->SetEquation("x = a", nullptr, nullptr), 0);
  // Shows that the evaluator existed before the patch, so its absence afterwards is due to the new
  // left side.
  ASSERT_NE(def->GetEvaluator(), nullptr);
  LeftSideReplacer patcher;
  EXPECT_EQ(def->ApplyPatcher(&patcher), 0);
  // The patch itself succeeds; the message checked below has to come from GetEvaluator, so the log
  // is emptied in between.
  net.GetLogger()->Flush();
  EXPECT_EQ(def->GetEvaluator(), nullptr);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "Can't solve the equation for x : 3=a");
  double v = 1;
  EXPECT_EQ(def->EvaluateWithValues({{"a", 1.0}}, &v), -6);
  EXPECT_EQ(v, 0.0);
}

// An equation follows the network's user-defined functions: calls are
// re-linked when the functions are replaced, and a replacement that would
// break the equation is refused as a whole.
TEST(EquationFunctions, EquationsFollowTheNetworksUserFunctions) {
  VRK_network net;
  AddEquation(net, "a");
  std::string message;
  int index = -1, position = -1;
  // Has to precede the creation of x, whose text calls f.
  ASSERT_EQ(net.SetExtFunctions({"f(p) = p * 2"}, &index, &position, &message), 0) << message;
  int x = AddEquation(net, "x", "x = f(a) + 1");
  double v = 0;
  ASSERT_EQ(EquationOf(net, x)->EvaluateWithValues({{"a", 3}}, &v), 0);
  EXPECT_EQ(v, 7.0);
  // The text of x is not set again. The result moves from 3 * 2 + 1 = 7 to 3 * 3 + 1 = 10 because
  // the existing call now reaches the new f.
  ASSERT_EQ(net.SetExtFunctions({"f(p) = p * 3"}, &index, &position, &message), 0) << message;
  ASSERT_EQ(EquationOf(net, x)->EvaluateWithValues({{"a", 3}}, &v), 0);
  EXPECT_EQ(v, 10.0);
  // The new list replaces the old one and has no f, which x still calls, so the whole list is
  // refused.
  EXPECT_EQ(net.SetExtFunctions({"g(p) = p"}, &index, &position, &message), -4);
  const std::string suffix = " in node x";
  ASSERT_GE(message.size(), suffix.size());
  EXPECT_EQ(message.substr(message.size() - suffix.size()), suffix) << message;
  // The f that triples its argument is still in force after the refusal, so the result stays 10.
  ASSERT_EQ(EquationOf(net, x)->EvaluateWithValues({{"a", 3}}, &v), 0);
  EXPECT_EQ(v, 10.0);
}

}  // namespace

}  // namespace equation_text_test
