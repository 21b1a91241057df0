// Evaluation contexts and binders: variables by index, replacement
// expressions, the cache, and the network binder that turns outcome names of
// discrete nodes into numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "equations/binder_network.h"
#include "equations/binders.h"
#include "equations/eval_context.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "support/expression_helpers.h"

namespace binders_test {

namespace {

TEST(EvalContext, VariablesGetDenseIndicesAndStartAtZero) {
  VRK_evalContext context(4);
  EXPECT_EQ(context.AddVariable("a"), 0);
  EXPECT_EQ(context.AddVariable("b"), 1);
  EXPECT_EQ(context.AddVariable("a"), 0);
  EXPECT_EQ(context.FindVariable("b"), 1);
  EXPECT_EQ(context.FindVariable("B"), -1);
  EXPECT_EQ(context.FindVariable("c"), -1);
  EXPECT_EQ(context.GetNumberOfVariables(), 2);
  EXPECT_EQ(context.GetVariableValue(1), 0.0);
  EXPECT_THROW(VRK_evalContext bad(-1), std::length_error);
}

TEST(EvalContext, BoundTreesReadValuesByIndex) {
  ExprPtr tree = ParseText("a * b + c{t-1} - unknown");
  VRK_evalContext context(0);
  int a = context.AddVariable("a"), b = context.AddVariable("b"), c = context.AddVariable("c");
  tree->Bind(context);
  tree->AssignVariable("unknown", 1);  // not in the context: its own value
  context.SetVariableValue(a, 3);
  context.SetVariableValue(b, 4);
  context.SetVariableValue(c, 5);
  EXPECT_EQ(tree->EvaluateSigned(&context), 16.0);
  context.SetVariableValue(b, -1);
  EXPECT_EQ(tree->EvaluateSigned(&context), 1.0);
  // A tree bound to a larger context and read against a smaller one does
  // not read outside the smaller one's values.
  VRK_evalContext small(0);
  EXPECT_TRUE(std::isnan(tree->EvaluateSigned(&small)));
}

TEST(EvalContext, ReplacementExpressionsStandInForBoundNodes) {
  ExprPtr tree = ParseText("x + 1");
  VRK_expression* x = static_cast<VRK_binaryOperator*>(tree.get())->GetLeft();
  VRK_evalContext context(0);
  context.BindExpression(x, new VRK_constant(41));
  EXPECT_EQ(x->GetBoundIndex(), 0);
  EXPECT_EQ(tree->EvaluateSigned(&context), 42.0);
  x->FlipSign();  // the bound node's own sign still applies
  EXPECT_EQ(tree->EvaluateSigned(&context), -40.0);
  x->FlipSign();
  context.BindExpression(x, new VRK_constant(9));  // bound twice: the later binding
  EXPECT_EQ(x->GetBoundIndex(), 1);
  EXPECT_EQ(tree->EvaluateSigned(&context), 10.0);
  EXPECT_EQ(context.GetValue(0), 41.0);
  EXPECT_TRUE(std::isnan(context.GetValue(7)));  // an index never handed out
  // Without a context the bound index is ignored.
  tree->AssignVariable("x", 2);
  EXPECT_EQ(tree->EvaluateSigned(nullptr), 3.0);
}

class CountedItem : public VRK_evalContextCacheItem {
 public:
  explicit CountedItem(int& live) : live_(live) { live_++; }
  ~CountedItem() override { live_--; }

 private:
  int& live_;
};

TEST(EvalContext, CacheItemsAreOwnedAndReplaced) {
  int live = 0;
  int keyA = 0, keyB = 0;
  {
    VRK_evalContext context(0);
    EXPECT_EQ(context.FindCacheItem(&keyA), nullptr);
    CountedItem* first = new CountedItem(live);
    context.SetCacheItem(&keyA, first);
    EXPECT_EQ(context.FindCacheItem(&keyA), first);
    context.SetCacheItem(&keyA, new CountedItem(live));  // deletes the first
    EXPECT_EQ(live, 1);
    context.SetCacheItem(&keyB, new CountedItem(live));
    EXPECT_EQ(live, 2);
    // A nested context stores into the outer one's cache and owns nothing.
    {
      VRK_evalContext nested(0);
      nested.ShareWith(context);
      nested.SetCacheItem(&live, new CountedItem(live));
      EXPECT_NE(nested.FindCacheItem(&keyB), nullptr);
    }
    EXPECT_EQ(live, 3);
    EXPECT_NE(context.FindCacheItem(&live), nullptr);
  }
  EXPECT_EQ(live, 0);
}

// Fake network: X plain (outcomes lo, hi), Y with point values (a = 1.5,
// b = 2.5), Z with intervals [0, 1), [1, 2), [2, 3] (s0, s1, s2), C continuous.
class FakeStates : public VRK_discreteNodeView {
 public:
  FakeStates(std::vector<std::string> ids, std::vector<double> points, std::vector<double> bounds)
      : ids_(ids), points_(points), bounds_(bounds) {}
  int GetNumberOfOutcomes() const override { return static_cast<int>(ids_.size()); }
  int FindOutcome(const std::string& id) const override {
    for (size_t i = 0; i < ids_.size(); i++)
      if (ids_[i] == id) return static_cast<int>(i);
    return -2;
  }
  bool HasIntervals() const override { return !bounds_.empty(); }
  bool HasPointValues() const override { return !points_.empty(); }
  int GetPointValue(int outcome, double& value) const override {
    if (points_.empty()) return -3;
    value = points_[static_cast<size_t>(outcome)];
    return 0;
  }
  int FindInterval(double x) const override {
    for (size_t i = 0; i + 1 < bounds_.size(); i++)
      if (x >= bounds_[i] && (x < bounds_[i + 1] || (i + 2 == bounds_.size() && x == bounds_[i + 1])))
        return static_cast<int>(i);
    return -2;
  }
  int FindPointValue(double x) const override {
    for (size_t i = 0; i < points_.size(); i++)
      if (points_[i] == x) return static_cast<int>(i);
    return -3;
  }

 private:
  std::vector<std::string> ids_;
  std::vector<double> points_;
  std::vector<double> bounds_;
};

class FakeNetwork : public VRK_equationNetworkView {
 public:
  FakeNetwork()
      : x_({"lo", "hi"}, {}, {}),
        y_({"a", "b"}, {1.5, 2.5}, {}),
        z_({"s0", "s1", "s2"}, {}, {0, 1, 2, 3}),
        c_({}, {}, {}) {}
  int FindNode(const std::string& id) const override {
    static const std::map<std::string, int> handles = {{"X", 0}, {"Y", 1}, {"Z", 2}, {"C", 3}};
    auto it = handles.find(id);
    return it == handles.end() ? -2 : it->second;
  }
  const VRK_discreteNodeView* GetNodeStates(int handle) const override {
    const VRK_discreteNodeView* states[] = {&x_, &y_, &z_, &c_};
    return handle >= 0 && handle < 4 ? states[handle] : nullptr;
  }

 private:
  FakeStates x_, y_, z_, c_;
};

class NetworkBinder : public testing::Test {
 protected:
  // Binds text with the network binder over X, Y, Z and C (in that order of
  // indices); values by node.
  double Evaluate(const std::string& text, const NamedValues& values, bool record = false) {
    tree_ = ParseText(text);
    context_.reset(new VRK_evalContext(0));
    for (const char* id : {"X", "Y", "Z", "C"}) context_->AddVariable(id);
    for (const auto& v : values) context_->SetVariableValue(context_->FindVariable(v.first), v.second);
    binder_ = new VRK_networkEquationBinder(context_.get(), &network_, record);
    context_->SetBinder(binder_);
    tree_->Bind(*context_);
    return tree_->EvaluateSigned(context_.get());
  }

  FakeNetwork network_;
  ExprPtr tree_;
  std::unique_ptr<VRK_evalContext> context_;
  VRK_networkEquationBinder* binder_ = nullptr;
};

TEST_F(NetworkBinder, PlainNodesCompareByStateIndex) {
  EXPECT_EQ(Evaluate("X = \"hi\"", {{"X", 1}}), 1.0);
  EXPECT_EQ(Evaluate("X = \"hi\"", {{"X", 0}}), 0.0);
  EXPECT_EQ(Evaluate("\"lo\" = X", {{"X", 0}}), 1.0);
  EXPECT_EQ(Evaluate("X <> \"lo\"", {{"X", 1}}), 1.0);
  EXPECT_EQ(Evaluate("X > \"lo\" ? 10 : 20", {{"X", 1}}), 10.0);
  EXPECT_EQ(context_->GetNumberOfBoundExpressions(), 1);  // the literal only
}

TEST_F(NetworkBinder, PointValuedNodesCompareByPointValue) {
  EXPECT_EQ(Evaluate("Y = \"b\"", {{"Y", 2.5}}), 1.0);
  EXPECT_EQ(Evaluate("Y = \"b\"", {{"Y", 1.5}}), 0.0);
  EXPECT_EQ(Evaluate("Y < \"b\"", {{"Y", 1.5}}), 1.0);
}

TEST_F(NetworkBinder, IntervalNodesCompareByIntervalIndex) {
  EXPECT_EQ(Evaluate("Z = \"s1\"", {{"Z", 1.5}}), 1.0);
  EXPECT_EQ(Evaluate("Z = \"s1\"", {{"Z", 0.5}}), 0.0);
  EXPECT_EQ(Evaluate("\"s2\" = Z", {{"Z", 3}}), 1.0);
  EXPECT_EQ(Evaluate("Z >= \"s1\"", {{"Z", 2.2}}), 1.0);
  // Elsewhere the node still has its number.
  EXPECT_EQ(Evaluate("(Z = \"s1\") + Z", {{"Z", 1.25}}), 2.25);
}

TEST_F(NetworkBinder, SwitchBindsItsSelectorOnceAndEveryLabel) {
  EXPECT_EQ(Evaluate("Switch(Z, \"s0\", 10, \"s2\", 30, 99)", {{"Z", 2.5}}), 30.0);
  EXPECT_EQ(context_->GetNumberOfBoundExpressions(), 3);  // Z once, two labels
  EXPECT_EQ(Evaluate("switch(Z, \"s0\", 10, \"s2\", 30, 99)", {{"Z", 1.5}}), 99.0);
  EXPECT_EQ(Evaluate("Switch(Z, \"s0\", 10, \"s1\")", {{"Z", 1.5}}), 1.0);  // a label as default
  EXPECT_EQ(Evaluate("Switch(X, \"hi\", 5, 6)", {{"X", 1}}), 5.0);
  EXPECT_EQ(Evaluate("Switch(Y, \"a\", 5, \"b\", 6)", {{"Y", 2.5}}), 6.0);
}

TEST_F(NetworkBinder, ChooseSelectsByStateOfNumericNodes) {
  EXPECT_EQ(Evaluate("Choose(X, 10, 20)", {{"X", 1}}), 20.0);
  EXPECT_EQ(context_->GetNumberOfBoundExpressions(), 0);  // already a state index
  EXPECT_EQ(Evaluate("Choose(Z, 10, 20, 30)", {{"Z", 1.7}}), 20.0);
  EXPECT_EQ(Evaluate("Choose(Y, 10, 20)", {{"Y", 2.5}}), 20.0);
  EXPECT_EQ(Evaluate("Choose(C, 10, 20)", {{"C", 1}}), 20.0);  // continuous: its own value
}

TEST_F(NetworkBinder, UnknownNamesStayTextAndAreReportedInRecordMode) {
  EXPECT_EQ(Evaluate("X = \"nosuch\"", {{"X", 0}}), 0.0);
  EXPECT_EQ(Evaluate("X <> \"nosuch\"", {{"X", 0}}, true), 1.0);
  std::vector<VRK_expression*> unbound;
  binder_->GetUnboundTextLiterals(unbound);
  ASSERT_EQ(unbound.size(), 1u);
  EXPECT_EQ(Print(*unbound[0]), "\"nosuch\"");

  Evaluate("If(X = \"hi\", \"free\", C = \"x\") + (W = \"lo\")", {{"X", 1}}, true);
  binder_->GetUnboundTextLiterals(unbound);
  std::vector<std::string> texts;
  for (VRK_expression* e : unbound) texts.push_back(Print(*e));
  // "hi" names an outcome of X; C is continuous and W names no node.
  EXPECT_EQ(texts, (std::vector<std::string>{"\"free\"", "\"x\"", "\"lo\""}));
  EXPECT_EQ(Evaluate("C = \"x\"", {{"C", 0}}), 0.0);
}

TEST_F(NetworkBinder, TheContextOwnsTheReplacementsNotTheTree) {
  Evaluate("Switch(Z, \"s0\", 10, \"s2\", 30, 99)", {{"Z", 0.5}});
  context_.reset();  // deletes constants and state lookups; the tree stays
  EXPECT_EQ(Print(*tree_), "Switch(Z,\"s0\",10,\"s2\",30,99)");
}

}  // namespace

}  // namespace binders_test
