// Expression trees: evaluation rules (signs, NaN, order of operands),
// cloning, the variable helpers, visitors, sums, constant text and rewriting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "equations/expression_function.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/expression_visitor.h"
#include "equations/ext_function.h"
#include "equations/std_function.h"
#include "foundation/rand_gen.h"
#include "support/expression_helpers.h"

namespace expression_tree_test {

namespace {

// NaN compares unequal to itself, so expectations of NaN go through SameValue or std::isnan;
// EXPECT_EQ would fail even on the right result.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// "n" is bound to NaN, while "unknown" has no binding and still evaluates to NaN. Comparisons
// follow IEEE rules: only <> holds when an operand is NaN. Division by zero gives a signed
// infinity instead of an error, and a NaN factor is not swallowed by a multiplication with 0.
TEST(ExpressionTree, NaNRules) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"n ? 1 : 2", 1},  // a NaN condition takes the true branch
      {"0 ? 1 : 2", 2},  {"n = n", 0},     {"n = 1", 0},     {"n <> n", 1},  {"n <> 1", 1},
      {"n < 1", 0},      {"n <= 1", 0},    {"n > 1", 0},     {"n >= 1", 0},  {"1 / 0", INFINITY},
      {"-1 / 0", -INFINITY}, {"0 / 0", kNaN}, {"unknown", kNaN}, {"-unknown * 0", kNaN},
  };
  // The text is streamed into the message because the loop would otherwise not show which row
  // failed.
  for (const auto& c : cases)
    EXPECT_TRUE(SameValue(EvaluateText(c.text, {{"n", kNaN}}), c.value)) << c.text;
}

TEST(ExpressionTree, UnboundVariableUsesItsOwnValue) {
  ExprPtr tree = ParseText("x * 2 + y");
  // With no context to read from, each variable falls back on its own value, which is NaN until
  // one is assigned. After the two assignments below the result is 4 * 2 + 1 = 9.
  EXPECT_TRUE(std::isnan(tree->Evaluate(nullptr)));
  tree->AssignVariable("x", 4);
  tree->AssignVariable("y", 1);
  EXPECT_EQ(tree->Evaluate(nullptr), 9.0);
  // A bound variable keeps reading its context until assigned again.
  EXPECT_EQ(EvaluateWith(*tree, {{"x", 10}, {"y", 0}}), 20.0);
  // Only x is assigned again. With a null context y still gives its own earlier value 1, not the 0
  // from the context, so the sum is 9 once more.
  tree->AssignVariable("x", 4);
  EXPECT_EQ(tree->Evaluate(nullptr), 9.0);
}

TEST(ExpressionTree, PowerEvaluatesTheExponentFirst) {
  // With two random operands the exponent receives the first draw.
  ExprPtr tree = ParseText("Uniform(0, 1) ^ Uniform(2, 3)");
  // Two generators with the same seed give the same sequence. Drawing by hand from the second one,
  // in the order the tree is expected to use, therefore reproduces the tree's operands exactly.
  VRK_randGen drawn(11), expected(11);
  double value = EvaluateWith(*tree, {}, &drawn);
  // The draws are separate statements on purpose: C++ does not fix the order in which function
  // arguments are evaluated, so drawing inside the std::pow call could swap them.
  double exponent = expected.Uniform(2, 3);
  double base = expected.Uniform(0, 1);
  EXPECT_EQ(value, std::pow(base, exponent));
  // Other operators take the left operand first.
  ExprPtr difference = ParseText("Uniform(0, 1) - Uniform(2, 3)");
  VRK_randGen d2(12), e2(12);
  double v2 = EvaluateWith(*difference, {}, &d2);
  // The left draw is stored first for the same reason: the operands of a C++ minus have no fixed
  // evaluation order either.
  double left = e2.Uniform(0, 1);
  EXPECT_EQ(v2, left - e2.Uniform(2, 3));
}

TEST(ExpressionTree, CloneIsDeepAndKeepsEverything) {
  // The text mixes a signed group, a subscript, two nested calls, a signed variable, a text
  // literal and a conditional, so a clone that lost any sign or subscript would print differently.
  ExprPtr tree = ParseText("-(a + f{t-1}) * If(b > 1, Sqrt(b), -c) ? \"x\" : 2");
  tree->AssignVariable("a", 1);
  tree->AssignVariable("f", 2);
  tree->AssignVariable("b", 4);
  tree->AssignVariable("c", 5);
  ExprPtr copy(tree->Clone());
  EXPECT_EQ(Print(*copy), Print(*tree));
  // The condition is -(1 + 2) * Sqrt(4) = -6, which is not zero, so the text branch is taken. A
  // text literal evaluates to NaN, hence SameValue and not EXPECT_EQ.
  EXPECT_TRUE(SameValue(copy->EvaluateSigned(nullptr), tree->EvaluateSigned(nullptr)));
  // Changes to the copy must stay in the copy. A node shared between the trees would show the new
  // name in the original's text as well.
  copy->RenameVariable("a", "z");
  copy->AssignVariable("b", 100);
  EXPECT_EQ(Print(*tree), "(-(a+f{t-1}))*If(b>1,Sqrt(b),-c) ? \"x\" : 2");
  EXPECT_EQ(Print(*copy), "(-(z+f{t-1}))*If(b>1,Sqrt(b),-c) ? \"x\" : 2");
  // The original goes first, so a copy that still pointed into it would now read freed memory.
  // With b = 100 the condition is still not zero and the text branch again gives NaN.
  tree.reset();
  EXPECT_TRUE(std::isnan(copy->EvaluateSigned(nullptr)));  // the copy lives on its own
}

TEST(ExpressionTree, VariableHelpersIgnoreSubscripts) {
  ExprPtr tree = ParseText("x{t-1} + y * x + Max(z, x{2}, y)");
  // The three hits are x{t-1}, the plain x and x{2}, the last one inside a call's argument list.
  EXPECT_EQ(tree->CountVariable("x"), 3);
  EXPECT_EQ(tree->CountVariable("y"), 2);
  EXPECT_EQ(tree->CountVariable("X"), 0);  // names keep their case
  // The leftover entry shows that GetVariables replaces the contents of the vector. Each name
  // appears once in the result, however often the tree uses it.
  std::vector<std::string> names = {"stale"};
  tree->GetVariables(names);
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
  tree->RenameVariable("x", "w");
  EXPECT_EQ(Print(*tree), "w{t-1}+y*w+Max(z,w{2},y)");
  // The leftmost w is returned, the one with {t-1}, and its offset of -1 shows that renaming left
  // the subscript alone. A missing name gives a null pointer, so the result needs a check before
  // it is used.
  EXPECT_EQ(VRK_findVariable(tree.get(), "w")->GetSubscript()->offset, -1);
  EXPECT_EQ(VRK_findVariable(tree.get(), "q"), nullptr);
}

TEST(ExpressionTree, SumsOfNames) {
  // An empty list still gives a tree, the constant 0, so callers need no null check.
  ExprPtr none(VRK_expression::MakeSum({}));
  EXPECT_EQ(Print(*none), "0");
  ExprPtr one(VRK_expression::MakeSum({"a"}));
  EXPECT_EQ(one->GetKind(), VRK_expression::kVariable);
  ExprPtr three(VRK_expression::MakeSum({"a", "b", "c"}));
  EXPECT_EQ(Print(*three), "a+b+c");
  // Left-deep: ((a+b)+c).
  ASSERT_EQ(three->GetKind(), VRK_expression::kPlus);
  EXPECT_EQ(static_cast<VRK_binaryOperator*>(three.get())->GetLeft()->GetKind(), VRK_expression::kPlus);
  // Subscripts are matched to names by position. An offset with the base "t" prints as t-1, one
  // with an empty base prints as the bare number 2.
  std::vector<VRK_subscript> subs = {VRK_subscript(-1, "t"), VRK_subscript(2, "")};
  ExprPtr subscripted(VRK_expression::MakeSum({"a", "b"}, &subs));
  EXPECT_EQ(Print(*subscripted), "a{t-1}+b{2}");

  VRK_expression* tree = VRK_expression::MakeSum({});
  // AddTerm may return a different root, as it does here where the zero constant gives way to p,
  // so the result must replace the old pointer. Continuing with the old one would use a tree that
  // is no longer there.
  tree = VRK_expression::AddTerm(tree, "p", nullptr);
  EXPECT_EQ(Print(*tree), "p");
  VRK_subscript s(1, "t");
  tree = VRK_expression::AddTerm(tree, "q", &s);
  EXPECT_EQ(Print(*tree), "p+q{t+1}");
  delete tree;
  // A negative zero is still zero; a non-zero constant stays.
  ExprPtr negZero = ParseText("-0");
  // The tree is released from its smart pointer because AddTerm consumes it. From here on the
  // returned pointer is the one to delete; keeping the old owner would free the tree twice.
  VRK_expression* replaced = VRK_expression::AddTerm(negZero.release(), "r", nullptr);
  EXPECT_EQ(Print(*replaced), "r");
  delete replaced;
  VRK_expression* kept = VRK_expression::AddTerm(ParseText("2").release(), "r", nullptr);
  EXPECT_EQ(Print(*kept), "2+r");
  delete kept;
}

// The sign belongs to the node and not to a separate operator. An operator needs parentheses after
// its sign, since -a+b would read back as (-a)+b, while variables, calls and text literals do
// without.
TEST(ExpressionTree, SignedTextOfEveryKind) {
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {{"-x", "-x"},         {"-(a+b)", "-(a+b)"},          {"-Abs(x)", "-Abs(x)"},
               {"-\"t\"", "-\"t\""}, {"-(a ? b : c)", "-(a ? b : c)"}, {"-x{t+1}", "-x{t+1}"}};
  for (const auto& c : cases) EXPECT_EQ(Print(*ParseText(c.text)), c.printed);
}

TEST(ExpressionTree, ConstantsPrintTheShortestTextThatReadsBack) {
  // The rows need different digit counts: 0.1 takes one digit, 1.0 / 3 takes sixteen and
  // 0.30000000000000004 all seventeen. 5e-324 is the smallest positive double, and
  // 123456789012345678 is too large to be held exactly, so its text shows the rounded value.
  struct Case {
    double value;
    const char* printed;
  } cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {3.14159265, "3.14159265"},
      {3.141592653589793, "3.141592653589793"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e-07, "1e-07"},
      {1234567, "1234567"},
      {1e300, "1e+300"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {5e-324, "5e-324"},
      {0, "0"},
  };
  for (const auto& c : cases) {
    VRK_constant constant(c.value);
    std::string text;
    constant.ToString(text);
    EXPECT_EQ(text, c.printed);
    ExprPtr back = ParseText(text);
    // This must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_TRUE(back);
    // The comparison is exact, with no tolerance: reading the text must return the very same
    // double.
    EXPECT_EQ(back->EvaluateSigned(nullptr), c.value) << text;
  }
}

TEST(ExpressionTree, NonFiniteConstantsReadBackAsTheSameValues) {
  // Three values and two signs give six combinations, among them a negated negative infinity,
  // which has to read back as plus infinity.
  for (double value : {double(INFINITY), -double(INFINITY), kNaN}) {
    for (int sign : {1, -1}) {
      VRK_constant constant(value);
      constant.SetSign(sign);
      // As the right operand of a plus, the constant's text, sign included, has to parse in the
      // middle of an expression and not just alone. The sum gets a heap clone because it deletes
      // its operands and the constant itself is on the stack.
      VRK_operatorPlus sum(new VRK_variable("a"), constant.Clone());
      ExprPtr back = ParseText(Print(sum));
      ASSERT_TRUE(back) << Print(sum);
      back->AssignVariable("a", 1);
      // Adding 1 leaves an infinity with its sign and keeps NaN as NaN, so the expected value
      // needs no special case.
      EXPECT_TRUE(SameValue(back->EvaluateSigned(nullptr), 1 + sign * value)) << Print(sum);
    }
  }
}

// Counts nodes by class through the function visitors' double dispatch.
class CallCounter : public VRK_constFunctionVisitor {
 public:
  void VisitVariable(const VRK_variable*) override { variables++; }
  void VisitConstant(const VRK_constant*) override { constants++; }
  void VisitTextLiteral(const VRK_textLiteral*) override { texts++; }
  void VisitOperator(const VRK_operator*) override { operators++; }
  void VisitStdFunction(const VRK_stdFunction*) override { builtIns++; }
  void VisitExtFunction(const VRK_extFunction*) override { userCalls++; }
  void VisitUnknownFunction(const VRK_unknownFunction*) override { unknown++; }
  // Nothing resets the totals, so a counter is good for one traversal.
  int variables = 0, constants = 0, texts = 0, operators = 0, builtIns = 0, userCalls = 0, unknown = 0;
};

TEST(ExpressionTree, FunctionVisitorsDispatchByCallClass) {
  VRK_extFunctionContainer functions;
  ASSERT_TRUE(functions.SetDefinitions({"twice(v) = v * 2"}, nullptr, nullptr, nullptr));
  ExprPtr tree = ParseText("Max(a, twice(1)) > 2 ? \"yes\" : -Sin(b)", &functions);
  VRK_unknownFunction* unknown = new VRK_unknownFunction("later");
  unknown->AddArgument(new VRK_constant(3));
  // The sum takes over both operands. The raw pointer "unknown" stays usable only while the sum is
  // alive.
  VRK_operatorPlus sum(tree.release(), unknown);
  CallCounter counter;
  // The cast selects the Traverse overload for constant visitors, since the sum itself is not
  // const.
  static_cast<const VRK_expression&>(sum).Traverse(counter);
  // Only the call is visited, not the body of twice: the variables are a and b, the constants 1, 2
  // and 3. Walking into v * 2 would give 3 and 4 instead.
  EXPECT_EQ(counter.variables, 2);
  EXPECT_EQ(counter.constants, 3);
  EXPECT_EQ(counter.texts, 1);
  EXPECT_EQ(counter.operators, 3);  // +, >, ? :
  // Max and Sin. The minus before Sin is a sign on the call, so it adds nothing to the operator
  // count.
  EXPECT_EQ(counter.builtIns, 2);
  EXPECT_EQ(counter.userCalls, 1);
  EXPECT_EQ(counter.unknown, 1);
  // A call without a definition evaluates to 0, whatever its argument; here that is 3.
  EXPECT_EQ(unknown->Evaluate(nullptr), 0.0);
}

// Records the visiting order: each node before its children, left to right.
class OrderRecorder : public VRK_expressionVisitor {
 public:
  void VisitVariable(VRK_variable* node) override { order += node->GetName(); }
  void VisitConstant(VRK_constant*) override { order += "#"; }
  void VisitOperator(VRK_operator* node) override { order += node->GetKind() == VRK_expression::kConditional ? "?" : "op"; }
  // This visitor has one hook for every kind of call, unlike the function visitor above, which
  // splits calls into three classes.
  void VisitFunction(VRK_function* node) override { order += node->GetName(); }
  std::string order;
};

TEST(ExpressionTree, TraversalIsPreOrder) {
  ExprPtr tree = ParseText("(a + b) * c ? Max(d, 1) : e");
  OrderRecorder recorder;
  tree->Traverse(recorder);
  // The conditional comes first, then * and + as two "op", then a, b and c, then Max with d and
  // its constant, and the false branch e last.
  EXPECT_EQ(recorder.order, "?opopabcMaxd#e");
}

// Replaces every variable named "x" by the constant 7, keeping its sign.
class XToSeven : public VRK_mutatingExpressionVisitor {
 public:
  // The owner argument is the address of the pointer that holds the node, either a slot in its
  // parent or the caller's root pointer. Writing to it is what puts the replacement into the tree.
  void VisitVariable(VRK_variable* node, VRK_expression** owner) override {
    if (node->GetName() != "x") return;
    VRK_constant* c = new VRK_constant(7);
    c->SetSign(node->GetSign());
    *owner = c;
    // Name and sign have been read and the slot already points to the constant, so the node can
    // go. Nothing may touch it after this line.
    delete node;
  }
};

TEST(ExpressionTree, MutatingVisitorReplacesLeaves) {
  VRK_expression* root = ParseText("x + Abs(-x) * (y ? x : 2)").release();
  XToSeven visitor;
  // The address of the root is passed along because the root has no parent slot. Without it a
  // visitor could not replace the top node.
  root->Traverse(visitor, &root);
  EXPECT_EQ(Print(*root), "7+Abs(-7)*(y ? 7 : 2)");
  delete root;
  // Here the variable is itself the root, so the visitor must update this very pointer; otherwise
  // it would dangle after the call.
  VRK_expression* lone = new VRK_variable("x");
  lone->Traverse(visitor, &lone);
  EXPECT_EQ(Print(*lone), "7");
  delete lone;
}

TEST(ExpressionTree, DeterminismFollowsRandomCalls) {
  EXPECT_TRUE(ParseText("a + Sqrt(b) ? 1 : 2")->IsDeterministic());
  EXPECT_FALSE(ParseText("a + Sqrt(Normal(0, 1))")->IsDeterministic());
  // The answer depends on the tree alone and not on which branch a given evaluation would take: a
  // random call in either branch is enough.
  EXPECT_FALSE(ParseText("a ? 1 : Uniform(0, 1)")->IsDeterministic());
  EXPECT_FALSE(ParseText("Bernoulli(0.5) = 1")->IsDeterministic());
}

TEST(ExpressionTree, SimplifyFoldsConstantSubtrees) {
  VRK_expression* tree = ParseText("x * (2 + 3) - -(4 * 2) + (1 ? 5 : y)").release();
  // The result tells whether anything was folded. The three groups become 5, -8 and 5; the
  // conditional folds although y is unknown, because its constant condition never selects y.
  EXPECT_TRUE(tree->Simplify(&tree));
  EXPECT_EQ(Print(*tree), "x*5--8+5");
  tree->AssignVariable("x", 2);
  // 2 * 5 - (-8) + 5 = 23. The last two constants stay apart because the tree is (x*5 - -8) + 5,
  // where no single node has two constant operands.
  EXPECT_EQ(tree->EvaluateSigned(nullptr), 23.0);
  EXPECT_FALSE(tree->Simplify(&tree));
  delete tree;
  VRK_expression* whole = ParseText("-(2 - 5)").release();
  // The root itself is folded, so its address is needed to replace it, and its sign goes into the
  // constant: -(2 - 5) = 3.
  EXPECT_TRUE(whole->Simplify(&whole));
  EXPECT_EQ(Print(*whole), "3");
  delete whole;
}

TEST(ExpressionTree, SolveForMovesOneLevelAcross) {
  // (a + x) * 2 = y, solved for x in two steps: a + x = y / 2, then x = y / 2 - a.
  VRK_expression* left = ParseText("(a + x) * 2").release();
  VRK_expression* right = ParseText("y").release();
  // Both sides are passed by address because each step replaces both roots. After the call only
  // the updated pointers may be used.
  EXPECT_TRUE(left->SolveFor("x", &left, &right));
  EXPECT_EQ(Print(*left), "a+x");
  EXPECT_TRUE(left->SolveFor("x", &left, &right));
  EXPECT_EQ(Print(*left), "x");
  EXPECT_EQ(Print(*right), "y/2-a");
  // With x alone on its side nothing is left to move, and false ends a solving loop.
  EXPECT_FALSE(left->SolveFor("x", &left, &right));
  right->AssignVariable("y", 10);
  right->AssignVariable("a", 1);
  // 10 / 2 - 1 = 4.
  EXPECT_EQ(right->EvaluateSigned(nullptr), 4.0);
  delete left;
  delete right;
  // A negated side moves its sign over: -(x - b) = y gives x = -y + b.
  VRK_expression* l2 = ParseText("-(x - b)").release();
  VRK_expression* r2 = ParseText("y").release();
  EXPECT_TRUE(l2->SolveFor("x", &l2, &r2));
  r2->AssignVariable("y", 3);
  r2->AssignVariable("b", 5);
  EXPECT_EQ(r2->EvaluateSigned(nullptr), 2.0);  // -(2 - 5) = 3
  delete l2;
  delete r2;
}

}  // namespace

}  // namespace expression_tree_test
