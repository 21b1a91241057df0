// MAU nodes under both influence-diagram solvers: a utility counted once
// per path to the terminal utilities, weights that depend on decision
// parents, expressions, decision parents that reach the utility only
// through a MAU node, and the cells of configurations that cannot happen.
// Every expected value is worked out by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/mau_def.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

namespace mau_solvers_test {

using tarsk_test::AddNode;
using tarsk_test::ExpectNear;
using tarsk_test::SolveWithAlgorithm;
using tarsk_test::ValueOf;

namespace {

const double kTolerance = 1e-9;

// A MAU node over the parents, in order, with the weights (none: as made).
int AddMau(VRK_network& net, const char* id, const std::vector<int>& parents, const std::vector<double>& weights = {}) {
  int m = net.AddNode(VRK_nodeDef::kMau, id);
  EXPECT_GE(m, 0);
  for (int p : parents) EXPECT_EQ(net.AddArc(p, m), 0) << id;
  if (!weights.empty()) {
    EXPECT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(weights), 0) << id;
  }
  return m;
}

int SetExpressions(VRK_network& net, int m, const std::vector<std::string>& texts) {
  std::string error;
  return static_cast<VRK_mau*>(net.GetNode(m)->GetDefinition())->SetExpressions(texts, &error);
}

std::vector<int> IndexingOf(VRK_network& net, int h) {
  const VRK_intArray& parents = net.GetNode(h)->GetValue()->GetIndexingParents();
  std::vector<int> out;
  for (int k = 0; k < parents.GetSize(); k++) out.push_back(parents[k]);
  return out;
}

bool IsValid(VRK_network& net, int h) { return net.GetNode(h)->GetValue()->IsValid(); }

// Cooper's policy of the decision and the best-policy solver's choice for
// it, on a copy each.
struct Answers {
  std::vector<double> policy;
  std::vector<double> choice;
};

Answers SolveBoth(VRK_network& net, int d) {
  Answers out;
  VRK_network cooper;
  cooper.Copy(net, 0);
  EXPECT_EQ(SolveWithAlgorithm(cooper, 0), 0) << cooper.GetLogger()->GetLastErrorMessage();
  out.policy = ValueOf(cooper, d);
  VRK_network best;
  best.Copy(net, 0);
  EXPECT_EQ(SolveWithAlgorithm(best, 1), 0) << best.GetLogger()->GetLastErrorMessage();
  out.choice = ValueOf(best, d);
  return out;
}

}  // namespace

// U0 reaches the terminal utilities along two paths, through M0 and M1:
// it counts once per path, the sum being M0 + M1 = U0 + (w0 U0 + w1 U1).
TEST(MauSolvers, AUtilityWithTwoMauChildrenCountsOncePerPath) {
  struct Case {
    std::vector<double> m1Weights;
    std::vector<double> policy;
    std::vector<double> choice;
  } cases[] = {
      // 2 U0 + U1: Choice0 0 + 15 = 15, Choice1 20 + 0 = 20.
      {{1, 1}, {15, 20}, {0, 1}},
      // 3 U0 + 3 U1: Choice0 45, Choice1 30.
      {{2, 3}, {45, 30}, {1, 0}},
      // 0.5 U0 + U1: Choice0 15, Choice1 5.
      {{-0.5, 1}, {15, 5}, {1, 0}},
  };
  for (const Case& c : cases) {
    VRK_network net;
    int d0 = AddNode(net, 17, "D0", 2);
    int u0 = AddNode(net, 8, "U0", 0, {d0}, {0, 10});
    int u1 = AddNode(net, 8, "U1", 0, {d0}, {15, 0});
    AddMau(net, "M0", {u0}, {1});
    AddMau(net, "M1", {u0, u1}, c.m1Weights);
    Answers a = SolveBoth(net, d0);
    ExpectNear(a.policy, c.policy, kTolerance);
    EXPECT_EQ(a.choice, c.choice);
  }
}

// An expression of expression mode is what it says, also to the
// best-policy solver: -1*U over U (1, 2) is (-1, -2), so Choice0.
TEST(MauSolvers, ExpressionsCountAsWritten) {
  struct Case {
    std::vector<std::string> texts;
    std::vector<double> policy;
    std::vector<double> choice;
  } cases[] = {
      {{"-1*U"}, {-1, -2}, {1, 0}},
      {{"-(U + U)"}, {-2, -4}, {1, 0}},
      {{"3 - U/2"}, {2.5, 2}, {1, 0}},
      {{"U*2 + 7"}, {9, 11}, {0, 1}},
  };
  for (const Case& c : cases) {
    VRK_network net;
    int d = AddNode(net, 17, "D", 2);
    int u = AddNode(net, 8, "U", 0, {d}, {1, 2});
    int m = AddMau(net, "M", {u});
    ASSERT_EQ(SetExpressions(net, m, c.texts), 0) << c.texts[0];
    Answers a = SolveBoth(net, d);
    ExpectNear(a.policy, c.policy, kTolerance);
    EXPECT_EQ(a.choice, c.choice) << c.texts[0];
  }
}

// The built-in Sum adds its arguments, as + does, also to the best-policy
// solver: D with three choices, U0(D) (1, 5, 2), U1(D) (4, -3, 1). Sum(U0,
// U1) is (5, 2, 3): Choice0; Sum(U0, 2*U1, -7) is (2, -8, -3): Choice0;
// -Sum(U0, U1)/2 is (-2.5, -1, -1.5): Choice1; Sum(U0, U1*U1) squares a
// utility and is still refused.
TEST(MauSolvers, SumIsASumOfItsArguments) {
  struct Case {
    const char* text;
    std::vector<double> policy;
    std::vector<double> choice;
  } cases[] = {
      {"Sum(U0, U1)", {5, 2, 3}, {1, 0, 0}},
      {"sum(U0, 2*U1, -7)", {2, -8, -3}, {1, 0, 0}},
      {"-Sum(U0, U1)/2", {-2.5, -1, -1.5}, {0, 1, 0}},
      {"U0 + U1", {5, 2, 3}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VRK_network net;
    int d = AddNode(net, 17, "D", 3);
    int u0 = AddNode(net, 8, "U0", 0, {d}, {1, 5, 2});
    int u1 = AddNode(net, 8, "U1", 0, {d}, {4, -3, 1});
    int m = AddMau(net, "M", {u0, u1});
    ASSERT_EQ(SetExpressions(net, m, {c.text}), 0);
    Answers a = SolveBoth(net, d);
    ExpectNear(a.policy, c.policy, kTolerance);
    EXPECT_EQ(a.choice, c.choice);
  }
  VRK_network net;
  int d = AddNode(net, 17, "D", 3);
  int u0 = AddNode(net, 8, "U0", 0, {d}, {1, 5, 2});
  int u1 = AddNode(net, 8, "U1", 0, {d}, {4, -3, 1});
  int m = AddMau(net, "M", {u0, u1});
  ASSERT_EQ(SetExpressions(net, m, {"Sum(U0, U1*U1)"}), 0);
  EXPECT_EQ(SolveWithAlgorithm(net, 1), -2);
}

// Cooper's solver evaluates an expression at its parents' expected
// utilities in each configuration of the value's indexing parents: U(S) (0,
// 10) over S (0.5, 0.5), indexed by nothing, has expected utility 5, and
// "U*U" gives 25, not E[U^2] = 50. With S observed before a decision D (made
// or not), U and M are indexed by S, U is fixed in each configuration, and
// M is (0, 100), the square in each.
TEST(MauSolvers, AnExpressionTakesItsParentsExpectedUtilities) {
  enum Shape { kUnindexed, kSeenBeforeAMadeDecision, kSeenBeforeAnOpenDecision };
  for (Shape shape : {kUnindexed, kSeenBeforeAMadeDecision, kSeenBeforeAnOpenDecision}) {
    SCOPED_TRACE(static_cast<int>(shape));
    VRK_network net;
    int s = AddNode(net, 18, "S", 2, {}, {0.5, 0.5});
    int u = AddNode(net, 8, "U", 0, {s}, {0, 10});
    int m = AddMau(net, "M", {u});
    ASSERT_EQ(SetExpressions(net, m, {"U*U"}), 0);
    if (shape != kUnindexed) {
      int d = AddNode(net, 17, "D", 2, {s});
      if (shape == kSeenBeforeAMadeDecision) {
        ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
      }
    }
    ASSERT_EQ(SolveWithAlgorithm(net, 0), 0) << net.GetLogger()->GetLastErrorMessage();
    if (shape == kUnindexed) {
      EXPECT_EQ(IndexingOf(net, m), std::vector<int>{});
      ExpectNear(ValueOf(net, m), {25}, kTolerance);
    } else {
      EXPECT_EQ(IndexingOf(net, m), std::vector<int>{s});
      ExpectNear(ValueOf(net, m), {0, 100}, kTolerance);
    }
  }
}

// Weights and expressions that depend on a decision parent of the MAU node
// apply to that decision's choice: M = -U for Choice0 and 2 U for Choice1
// over U (3, -9) is (-3, -18).
TEST(MauSolvers, WeightsByADecisionParentApplyToItsChoice) {
  for (bool expressions : {false, true}) {
    VRK_network net;
    int d = AddNode(net, 17, "D", 2);
    int u = AddNode(net, 8, "U", 0, {d}, {3, -9});
    int m = AddMau(net, "M", {u, d}, {-1, 2});
    if (expressions) {
      ASSERT_EQ(SetExpressions(net, m, {"-U", "2*U"}), 0);
    }
    Answers a = SolveBoth(net, d);
    ExpectNear(a.policy, {-3, -18}, kTolerance);
    EXPECT_EQ(a.choice, (std::vector<double>{1, 0}));
  }
}

// An expression that is no weighted sum of the utility parents has no
// single table the best-policy solver could merge: it says so and refuses;
// Cooper's solver answers.
TEST(MauSolvers, BestPolicyRefusesAnExpressionThatIsNoWeightedSum) {
  for (const char* text : {"U*U", "abs(U)", "max(U, 2)"}) {
    VRK_network net;
    int d = AddNode(net, 17, "D", 2);
    int u = AddNode(net, 8, "U", 0, {d}, {1, -3});
    int m = AddMau(net, "M", {u});
    ASSERT_EQ(SetExpressions(net, m, {text}), 0) << text;
    EXPECT_EQ(SolveWithAlgorithm(net, 1), -2) << text;
    std::string message = net.GetLogger()->GetLastErrorMessage();
    EXPECT_NE(message.find("'M'"), std::string::npos) << message;
    EXPECT_FALSE(IsValid(net, d)) << text;
    ASSERT_EQ(SolveWithAlgorithm(net, 0), 0) << text;
    EXPECT_TRUE(IsValid(net, d)) << text;
  }
}

// M0 over U0 (by C0) and U1 (by D0, D1) is one of two terminal utilities:
// its cells for D0 = Choice0 and C0 = State1, which cannot happen, hold the
// undefined marker as they do when M0 is the only terminal utility.
// M0 = U0 + U1: C0 = State0 gives 0 + U1, State1 10 + U1.
TEST(MauSolvers, ImpossibleConfigurationsHoldTheMarker) {
  const double X = VRK_UNDEFINED_VALUE;
  for (bool second : {true, false}) {
    VRK_network net;
    int d0 = AddNode(net, 17, "D0", 2);
    int c0 = AddNode(net, 18, "C0", 2, {d0}, {1, 0, 0.5, 0.5});
    int d1 = AddNode(net, 17, "D1", 2, {d0, c0});
    int u0 = AddNode(net, 8, "U0", 0, {c0}, {0, 10});
    int u1 = AddNode(net, 8, "U1", 0, {d0, d1}, {1, 2, 3, 4});
    int m0 = AddMau(net, "M0", {u0, u1}, {1, 1});
    if (second) AddNode(net, 8, "U2", 0, {d1}, {1, 1});
    ASSERT_EQ(SolveWithAlgorithm(net, 0), 0);
    ASSERT_EQ(IndexingOf(net, m0), (std::vector<int>{d0, c0, d1})) << second;
    std::vector<double> m = ValueOf(net, m0);
    std::vector<double> expected = {1, 2, X, X, 3, 4, 13, 14};
    ASSERT_EQ(m.size(), expected.size());
    for (size_t i = 0; i < m.size(); i++) {
      if (expected[i] == X)
        EXPECT_EQ(m[i], X) << second << " cell " << i;
      else
        EXPECT_NEAR(m[i], expected[i], kTolerance) << second << " cell " << i;
    }
  }
}

// A decision that reaches the utility only as a decision parent of a MAU
// node is a scenario node: M = -U for Choice0, 2 U for Choice1 with U = 5.
TEST(MauSolvers, ADecisionParentOfAMauNodeGetsAPolicy) {
  VRK_network net;
  int d = AddNode(net, 17, "D", 2);
  int u = AddNode(net, 8, "U", 0, {}, {5});
  int m = AddMau(net, "M", {u, d}, {-1, 2});
  ASSERT_EQ(SolveWithAlgorithm(net, 0), 0);
  EXPECT_EQ(IndexingOf(net, m), std::vector<int>{d});
  ExpectNear(ValueOf(net, m), {-5, 10}, kTolerance);
  EXPECT_TRUE(IsValid(net, d));
  ExpectNear(ValueOf(net, d), {-5, 10}, kTolerance);
  VRK_network best;
  best.Copy(net, 0);
  ASSERT_EQ(SolveWithAlgorithm(best, 1), 0);
  EXPECT_EQ(ValueOf(best, d), (std::vector<double>{0, 1}));
}

// The same as plate nodes over two slices, unrolled: each slice's MAU node
// M{t} = -U{t} for Choice0 and 2 U{t} for Choice1 of D{t}, U{t} = 5. The
// sum over the slices, by (D, D_1): -10, 5, 5, 20.
TEST(MauSolvers, UnrolledPlateDecisionsOfMauNodesGetPolicies) {
  VRK_network net;
  int d = AddNode(net, 17, "D", 2);
  int u = AddNode(net, 8, "U", 0);
  int m = net.AddNode(VRK_nodeDef::kMau, "M");
  ASSERT_GE(m, 0);
  for (int h : {d, u, m}) ASSERT_EQ(net.SetTemporalType(h, 3), 0) << h;
  ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{5}), 0);
  ASSERT_EQ(net.AddArc(u, m), 0);
  ASSERT_EQ(net.AddArc(d, m), 0);
  ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{-1, 2}), 0);
  ASSERT_EQ(net.SetNumberOfSlices(2), 0);
  VRK_network unrolled;
  std::vector<int> map;
  ASSERT_EQ(net.UnrollNetwork(unrolled, map), 0);
  ASSERT_EQ(SolveWithAlgorithm(unrolled, 0), 0) << unrolled.GetLogger()->GetLastErrorMessage();
  const int n = 3;  // D, U, M in handle order
  int d0 = map[0], d1 = map[n], m0 = map[2], m1 = map[n + 2];
  ASSERT_TRUE(IsValid(unrolled, d0));
  ASSERT_TRUE(IsValid(unrolled, d1));
  ExpectNear(ValueOf(unrolled, d0), {5, 20}, kTolerance);
  EXPECT_EQ(IndexingOf(unrolled, d1), std::vector<int>{d0});
  ExpectNear(ValueOf(unrolled, d1), {-10, 5, 5, 20}, kTolerance);
  EXPECT_EQ(IndexingOf(unrolled, m0), std::vector<int>{d0});
  ExpectNear(ValueOf(unrolled, m0), {-5, 10}, kTolerance);
  EXPECT_EQ(IndexingOf(unrolled, m1), std::vector<int>{d1});
  ExpectNear(ValueOf(unrolled, m1), {-5, 10}, kTolerance);
  VRK_network best;
  best.Copy(unrolled, 0);
  ASSERT_EQ(SolveWithAlgorithm(best, 1), 0);
  EXPECT_EQ(ValueOf(best, d0), (std::vector<double>{0, 1}));
  // The dynamic network's own values cannot name the decision that indexes
  // M in each slice: its update says so, where it answered NaN before.
  EXPECT_EQ(SolveWithAlgorithm(net, 0), -2);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "The value of M in slice 0 depends on the decisions and observations (D), which the values of a "
               "dynamic network cannot index: solve the unrolled network instead");
}

// X (0.5, 0.5) -> U (10, -10), M = U for Choice0 and -U for Choice1: without
// X each choice is worth 0; knowing X first, 10 either way.
TEST(MauSolvers, ValueOfInformationThroughAMauNodesDecisionParent) {
  VRK_network net;
  int x = AddNode(net, 18, "X", 2, {}, {0.5, 0.5});
  int d = AddNode(net, 17, "D", 2);
  int u = AddNode(net, 8, "U", 0, {x}, {10, -10});
  AddMau(net, "M", {u, d}, {1, -1});
  VRK_valueOfInfo request(&net);
  ASSERT_EQ(request.AddNode(x), 0);
  ASSERT_EQ(request.SetDecision(d), 0);
  ASSERT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
  const VRK_matrix& values = request.GetValues();
  ASSERT_EQ(values.GetSize(), 1);
  EXPECT_NEAR(values[0], 10, kTolerance);
}

// The constants of utilities that a MAU node sums with fixed weights leave
// the value of information as it is: U1(x, d) = K + [d = x] and U2 = K
// under M = U1 + 2 U2, X uniform: seeing X is worth 0.5 for every K up to
// 1e15, of either sign. Where M weighs U by D's choice (U for Choice0, -U
// for Choice1) the constant changes the choice: U(x) = K + (10, -10) is
// worth (|K + 10| + |K - 10|) / 2 - |K| to see.
TEST(MauSolvers, ValueOfInformationWhateverConstantTheUtilitiesCarry) {
  for (double k : {0.0, 1.0, -1.0, 1e12, 1e13, 1e15, -1e12, -1e15}) {
    VRK_network net;
    int x = AddNode(net, 18, "X", 2, {}, {0.5, 0.5});
    int d = AddNode(net, 17, "D", 2);
    int u1 = AddNode(net, 8, "U1", 0, {x, d}, {k + 1, k, k, k + 1});
    int u2 = AddNode(net, 8, "U2", 0, {}, {k});
    AddMau(net, "M", {u1, u2}, {1, 2});
    VRK_valueOfInfo request(&net);
    ASSERT_EQ(request.AddNode(x), 0);
    ASSERT_EQ(request.SetDecision(d), 0);
    ASSERT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
    ASSERT_EQ(request.GetValues().GetSize(), 1);
    EXPECT_EQ(request.GetValues()[0], 0.5) << k;
  }
  for (double k : {0.0, 5.0, -5.0, 20.0, 1e12, -1e12}) {
    VRK_network net;
    int x = AddNode(net, 18, "X", 2, {}, {0.5, 0.5});
    int d = AddNode(net, 17, "D", 2);
    int u = AddNode(net, 8, "U", 0, {x}, {k + 10, k - 10});
    AddMau(net, "M", {u, d}, {1, -1});
    VRK_valueOfInfo request(&net);
    ASSERT_EQ(request.AddNode(x), 0);
    ASSERT_EQ(request.SetDecision(d), 0);
    ASSERT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
    ASSERT_EQ(request.GetValues().GetSize(), 1);
    EXPECT_EQ(request.GetValues()[0], (std::fabs(k + 10) + std::fabs(k - 10)) / 2 - std::fabs(k)) << k;
  }
}

// Weights that are all 0 make a MAU node worth 0 whatever its parents: U
// (3, 5) over D's choices under M = 0 U gives both choices 0, and every
// solve says why (both algorithms, and the value of information, in the
// caller's log); one weight that is not 0, for one of D's choices, says
// nothing.
TEST(MauSolvers, AllZeroWeightsAreSaid) {
  const std::string warning =
      "Warning: every weight of multi-attribute utility node 'M' is 0: it is worth 0 whatever its utility parents "
      "are worth, and adds nothing to the expected utility of any choice (give it the weights of its parents)";
  auto warnings = [&](VRK_network& net) {
    int count = 0;
    for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
      count += net.GetLogger()->GetErrorMessage(i) == warning ? 1 : 0;
    return count;
  };
  for (int algorithm : {0, 1}) {
    VRK_network net;
    int x = AddNode(net, 18, "X", 2, {}, {0.5, 0.5});
    int d = AddNode(net, 17, "D", 2);
    int u = AddNode(net, 8, "U", 0, {x, d}, {3, 5, 5, 3});
    int m = AddMau(net, "M", {u}, {0});
    net.GetLogger()->Flush();
    ASSERT_EQ(SolveWithAlgorithm(net, algorithm), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(warnings(net), 1) << algorithm;
    if (algorithm == 0) {
      EXPECT_EQ(ValueOf(net, d), (std::vector<double>{0, 0}));
      VRK_valueOfInfo request(&net);
      ASSERT_EQ(request.AddNode(x), 0);
      ASSERT_EQ(request.SetDecision(d), 0);
      net.GetLogger()->Flush();
      ASSERT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(request.GetValues()[0], 0.0);
      EXPECT_EQ(warnings(net), 1);
    }
    ASSERT_EQ(net.AddArc(d, m), 0);
    ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{0, 1}), 0);
    net.GetLogger()->Flush();
    ASSERT_EQ(SolveWithAlgorithm(net, algorithm), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(warnings(net), 0) << algorithm;
  }
}

// A MAU node without utility parents is worth 0 in weights mode, whatever
// its decision parent chooses; the other terminal utility U (3, 5) decides.
TEST(MauSolvers, AMauNodeWithoutUtilityParentsIsWorthNothing) {
  for (bool arcFirst : {false, true}) {
    VRK_network net;
    int d = AddNode(net, 17, "D", 2);
    int u = AddNode(net, 8, "U", 0, {d}, {3, 5});
    int m = AddMau(net, "M", arcFirst ? std::vector<int>{u, d} : std::vector<int>{d});
    if (arcFirst) {
      ASSERT_EQ(net.RemoveArc(u, m), 0);
    }
    ASSERT_EQ(SolveWithAlgorithm(net, 0), 0);
    for (double item : ValueOf(net, m)) EXPECT_EQ(item, 0.0) << arcFirst;
    EXPECT_TRUE(IsValid(net, m));
    ExpectNear(ValueOf(net, d), {3, 5}, kTolerance);
    VRK_network best;
    best.Copy(net, 0);
    ASSERT_EQ(SolveWithAlgorithm(best, 1), 0);
    EXPECT_EQ(ValueOf(best, d), (std::vector<double>{0, 1}));
  }
}

}  // namespace mau_solvers_test
