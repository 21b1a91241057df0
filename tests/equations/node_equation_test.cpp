// Node equations: the top-level "=" rule, the random and constant flags,
// printing, substitution, sums of parents, copying and patching.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "equations/equation_patcher.h"
#include "equations/eval_context.h"
#include "equations/expression_leaves.h"
#include "equations/node_equation.h"
#include "support/expression_helpers.h"
#include "support/self_assign.h"

namespace node_equation_test {

namespace {

// The seed "stale" shows that ToString replaces its output. Appending would leave the word in
// front, and an equation without sides must still turn it into an empty string.
std::string Text(const VRK_nodeEquation& e) {
  std::string out = "stale";
  e.ToString(out);
  return out;
}

TEST(NodeEquation, ParseNeedsATopLevelEquals) {
  // The equation starts out as y=0, so the null sides checked after the failed parse show that a
  // failure discards what was there before. Code -3 means the top-level "=" is missing, while -2
  // further down is a syntax error.
  VRK_nodeEquation e("y");
  int position = -1;
  std::string message;
  EXPECT_EQ(e.Parse("x + 1", &position, &message, nullptr, nullptr), -3);
  EXPECT_EQ(message, "Toplevel '=' sign missing in equation");
  EXPECT_EQ(position, -1);  // no position for this one
  EXPECT_EQ(e.GetLeft(), nullptr);
  EXPECT_EQ(e.GetRight(), nullptr);
  EXPECT_FALSE(e.IsConstant());
  EXPECT_EQ(Text(e), "");

  EXPECT_EQ(e.Parse("y =", &position, &message, nullptr, nullptr), -2);
  EXPECT_EQ(message, "Factor expected");
  // Position 3 is the length of "y =": the error lies at the end of the text, where the right side
  // should start.
  EXPECT_EQ(position, 3);
  // "?" binds loosest of all: this is (y = a) ? b : c, not an equation.
  EXPECT_EQ(e.Parse("y = a ? b : c", nullptr, nullptr, nullptr, nullptr), -3);
  EXPECT_EQ(e.Parse("(y = x)", nullptr, nullptr, nullptr, nullptr), 0);  // parentheses are no obstacle
  EXPECT_EQ(Text(e), "y=x");
}

// A draw makes the equation random even inside a call, as in the If row, where Uniform is just one
// of the arguments.
TEST(NodeEquation, FlagsFollowTheSides) {
  struct Case {
    const char* text;
    bool random;
    bool constant;
  } cases[] = {
      {"y = Normal(0, 1)", true, false}, {"y = 3", false, true},       {"y = x + 1", false, false},
      // The names of each side are counted separately: y on both sides is two.
      {"y = y * 2", false, false},       {"y{t} = y{t-1} + 1", false, false}, {"y = \"a\"", false, true},
      {"y = If(x, Uniform(0, 1), 0)", true, false},
  };
  for (const auto& c : cases) {
    VRK_nodeEquation e;
    ASSERT_EQ(e.Parse(c.text, nullptr, nullptr, nullptr, nullptr), 0) << c.text;
    EXPECT_EQ(e.IsRandom(), c.random) << c.text;
    EXPECT_EQ(e.IsConstant(), c.constant) << c.text;
  }
}

// The parentheses in y=(x=1) must survive, because "=" groups to the left and y=x=1 would read as
// (y=x)=1. A conditional keeps them on either side, since "?" binds looser than "=".
TEST(NodeEquation, PrintsWithoutBlanksAndWithTheNeededParentheses) {
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {
      {"y = (a ? b : c)", "y=(a ? b : c)"},
      {"y = (x = 1)", "y=(x=1)"},
      {"y = (x <> 1)", "y=(x<>1)"},
      {"y = x < 1", "y=x<1"},
      {"y = a = b", "y=a=b"},  // (y = a) = b: the left side is a comparison
      {"(a ? b : c) = d", "(a ? b : c)=d"},
      {"y = -(a + b)", "y=-(a+b)"},
      {"x{t+1} = x{t} * 0.5 + t", "x{t+1}=x{t}*0.5+t"},
  };
  for (const auto& c : cases) {
    VRK_nodeEquation e;
    ASSERT_EQ(e.Parse(c.text, nullptr, nullptr, nullptr, nullptr), 0) << c.text;
    EXPECT_EQ(Text(e), c.printed);
    // Printing must be stable: the printed text parses again and prints the same, so the grouping
    // is not lost on the way through text.
    VRK_nodeEquation again;
    ASSERT_EQ(again.Parse(Text(e), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Text(again), c.printed);
  }
  VRK_nodeEquation chained;
  ASSERT_EQ(chained.Parse("y = a = b", nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Print(*chained.GetLeft()), "y=a");
  EXPECT_EQ(Print(*chained.GetRight()), "b");
}

TEST(NodeEquation, ReportsSourcePositionsOfBothSides) {
  VRK_nodeEquation e;
  VRK_nodePositions positions;
  ASSERT_EQ(e.Parse("y = a + 2*Sqrt(b{t-1})", nullptr, nullptr, &positions, nullptr), 0);
  std::map<std::string, int> found;
  // Positions are zero-based offsets into the parsed text, keyed by pointers to nodes of e, so e
  // must stay alive while they are read. Using the printed text as key works because no two nodes
  // here print alike.
  for (const auto& p : positions) found[Print(*p.first)] = p.second;
  EXPECT_EQ(found, (std::map<std::string, int>{{"y", 0}, {"a", 4}, {"2", 8}, {"Sqrt(b{t-1})", 10}, {"b{t-1}", 15}}));
}

TEST(NodeEquation, SubstitutionReplacesEveryReferenceWithItsSign) {
  VRK_nodeEquation e;
  ASSERT_EQ(e.Parse("y = -x", nullptr, nullptr, nullptr, nullptr), 0);
  // The minus stays in place when x is replaced, so 2 gives -2. With no variable left on the
  // right, a null context is enough to evaluate it.
  EXPECT_EQ(e.SubstituteValues({{"x", 2}}), 0);
  EXPECT_EQ(Text(e), "y=-2");
  EXPECT_EQ(e.GetRight()->EvaluateSigned(nullptr), -2.0);
  EXPECT_TRUE(e.IsConstant());

  ASSERT_EQ(e.Parse("y = x{t-1} + x * z", nullptr, nullptr, nullptr, nullptr), 0);
  // Subscripts play no part in the match: x{t-1} and x both become 2.
  EXPECT_EQ(e.SubstituteValues({{"x", 2}, {"x", 5}}), 0);  // the first pair of a name wins
  EXPECT_EQ(Text(e), "y=2+2*z");
  EXPECT_FALSE(e.IsConstant());
  EXPECT_EQ(e.SubstituteValues({{"z", -1.5}}), 0);
  // 2 + 2 * -1.5 = -1.
  EXPECT_EQ(e.GetRight()->EvaluateSigned(nullptr), -1.0);
  std::string text = Text(e);
  VRK_nodeEquation back;  // the printed text means the same
  ASSERT_EQ(back.Parse(text, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(back.GetRight()->EvaluateSigned(nullptr), -1.0);

  ASSERT_EQ(e.Parse("y = a - x", nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(e.SubstituteValues({{"x", -3}}), 0);
  e.GetRight()->AssignVariable("a", 1);
  // 1 - (-3) = 4. AssignVariable puts the value into the tree itself, so no context is needed, and
  // the text still shows the name a.
  EXPECT_EQ(e.GetRight()->EvaluateSigned(nullptr), 4.0);
  EXPECT_EQ(Text(e), "y=a--3");

  ASSERT_EQ(e.Parse("y = a + b", nullptr, nullptr, nullptr, nullptr), 0);
  // Substitution is all or nothing: a does occur, but the unknown q makes the call return -3
  // before a is replaced.
  EXPECT_EQ(e.SubstituteValues({{"a", 1}, {"q", 2}}), -3);  // q occurs nowhere: nothing changes
  EXPECT_EQ(Text(e), "y=a+b");
}

TEST(NodeEquation, SumsOfParents) {
  VRK_nodeEquation e("y");
  EXPECT_EQ(Text(e), "y=0");
  EXPECT_TRUE(e.IsConstant());
  // The first term takes the place of the 0 instead of giving 0+a. Later terms are appended on the
  // right.
  e.AddTerm("a", nullptr);
  EXPECT_EQ(Text(e), "y=a");
  EXPECT_FALSE(e.IsConstant());
  e.AddTerm("b", nullptr);
  EXPECT_EQ(Text(e), "y=a+b");
  VRK_subscript lag(-1, "t");
  e.AddTerm("c", &lag);
  EXPECT_EQ(Text(e), "y=a+b+c{t-1}");

  VRK_subscript now(0, "t");
  e.SetSum("x", {"p", "q"}, &now);
  EXPECT_EQ(Text(e), "x{t}=p+q");
  EXPECT_FALSE(e.IsConstant());
  // SetSum rewrites both sides: an empty list of parents gives the sum 0, and a null subscript
  // drops the {t} set just before.
  e.SetSum("x", {}, nullptr);
  EXPECT_EQ(Text(e), "x=0");
  EXPECT_TRUE(e.IsConstant());

  VRK_nodeEquation empty;
  EXPECT_EQ(empty.GetLeft(), nullptr);
  EXPECT_EQ(Text(empty), "");
  VRK_nodeEquation subscripted("x", &now);
  EXPECT_EQ(Text(subscripted), "x{t}=0");
}

TEST(NodeEquation, VariablesRenamingAndUse) {
  VRK_nodeEquation e;
  ASSERT_EQ(e.Parse("y = a + y{t-1} * b + a", nullptr, nullptr, nullptr, nullptr), 0);
  std::vector<std::string> names;
  // Names come in order of first appearance, left side first. The second a and the lagged y{t-1}
  // add no further entry.
  e.GetVariables(names);
  EXPECT_EQ(names, (std::vector<std::string>{"y", "a", "b"}));
  EXPECT_TRUE(e.UsesVariable("b"));
  EXPECT_FALSE(e.UsesVariable("B"));
  e.RenameVariable("y", "z");
  EXPECT_EQ(Text(e), "z=a+z{t-1}*b+a");
}

TEST(NodeEquation, CopiesAreDeep) {
  VRK_nodeEquation e;
  ASSERT_EQ(e.Parse("y = Normal(a, 1)", nullptr, nullptr, nullptr, nullptr), 0);
  VRK_nodeEquation copy(e);
  VRK_nodeEquation assigned("w");
  assigned = e;
  // Self-assignment must leave the sides intact; freeing them before copying would lose the
  // equation.
  tarsk_test::AssignToItself(assigned);
  e.RenameVariable("a", "b");
  EXPECT_EQ(Text(copy), "y=Normal(a,1)");
  EXPECT_EQ(Text(assigned), "y=Normal(a,1)");
  EXPECT_TRUE(copy.IsRandom());
  EXPECT_TRUE(assigned.IsRandom());
  VRK_nodeEquation fromEmpty;
  // Assigning an equation without sides must clear the sides that copy already holds.
  copy = fromEmpty;
  EXPECT_EQ(copy.GetLeft(), nullptr);
}

TEST(NodeEquation, BindsBothSides) {
  VRK_nodeEquation e;
  ASSERT_EQ(e.Parse("y = a * 2", nullptr, nullptr, nullptr, nullptr), 0);
  VRK_evalContext context(0);
  context.SetVariableValue(context.AddVariable("a"), 4);
  context.SetVariableValue(context.AddVariable("y"), 8);
  // Bind has to reach the left side too: y reads 8 from the context, while the right side computes
  // 4 * 2.
  e.Bind(context);
  EXPECT_EQ(e.GetLeft()->EvaluateSigned(&context), 8.0);
  EXPECT_EQ(e.GetRight()->EvaluateSigned(&context), 8.0);
}

// Replaces the right side by a random draw.
class MakeRandom : public VRK_equationPatcher {
 public:
  // The patcher gets the address of each side's pointer, so it can swap a whole tree. It has to
  // delete the old tree itself before storing the new one.
  void Patch(VRK_expression**, VRK_expression** right) override {
    delete *right;
    *right = VRK_expression::Parse("Uniform(0, 1)", nullptr, nullptr, nullptr, nullptr);
  }
};

TEST(NodeEquation, PatchersRewriteBothSidesAndFlagsFollow) {
  VRK_nodeEquation e;
  ASSERT_EQ(e.Parse("y = 3", nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(e.IsConstant());
  MakeRandom patcher;
  // The flags must be worked out again after the patch, since the ones from parsing "y = 3" no
  // longer fit the new right side.
  e.ApplyPatcher(patcher);
  EXPECT_EQ(Text(e), "y=Uniform(0,1)");
  EXPECT_TRUE(e.IsRandom());
  // A random equation is no constant, even where it replaced one.
  EXPECT_FALSE(e.IsConstant());
}

}  // namespace

}  // namespace node_equation_test
