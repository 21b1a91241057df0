// Findings that their own consequences rule out, values beyond implied
// nodes, and implied nodes whose own likelihoods rule their outcome out,
// each worked by hand:
// - a finding is refused, with nothing set, whenever deterministic
//   propagation leaves some node's outcome (its own among them) with
//   probability 0 under its table, whatever the order of the findings;
// - an implied outcome separates nothing: a finding beyond it makes the
//   values on its other side stale, so that where the evidence is
//   impossible in a way the rules do not see, no value that rests on it
//   reads valid;
// - an implied node whose likelihoods give its implied outcome 0 has no
//   posterior and is never valid, as an update asking for it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/value_validity.h"

namespace findings_ruled_out_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::Value;
using tarsk_test::ValueOf;

int Implied(VRK_network& net, int h) { return Value(net, h)->HasPropagatedEvidence() ? Value(net, h)->GetEvidence() : -1; }

double ProbabilityOfEvidence(VRK_network& net) {
  double p = -1;
  EXPECT_EQ(net.ProbEvidence(&p, false), 0);
  return p;
}

// A (0.5, 0.5) -> B, a truth table of three outcomes (A = a0 gives b2, A =
// a1 gives b0); D (0.5, 0.5) apart; C a truth table of (B, D, A) giving c1
// only for (b0, d0, a0) and (b1, d1, a0), c2 for (b2, d1, a0) and c0
// elsewhere. C = c1 needs A = a0, which gives b2: it is impossible.
struct RuledOutByItsOwnConsequences {
  RuledOutByItsOwnConsequences() {
    a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    b = AddNode(net, VRK_nodeDef::kTruthTable, "B", 3, {a}, {0, 0, 1, 1, 0, 0});
    d = AddCpt(net, "D", 2, {}, {0.5, 0.5});
    std::vector<double> table;
    for (int bb = 0; bb < 3; bb++)
      for (int dd = 0; dd < 2; dd++)
        for (int aa = 0; aa < 2; aa++) {
          int c = 0;
          if (aa == 0 && ((bb == 0 && dd == 0) || (bb == 1 && dd == 1))) c = 1;
          if (aa == 0 && bb == 2 && dd == 1) c = 2;
          for (int k = 0; k < 3; k++) table.push_back(k == c ? 1 : 0);
        }
    c = AddNode(net, VRK_nodeDef::kTruthTable, "C", 3, {b, d, a}, table);
  }
  VRK_network net;
  int a, b, c, d;
};

TEST(FindingsRuledOut, AFindingWhoseConsequencesRuleItOutIsRefusedInEveryOrder) {
  {
    // Alone: C = c1 implies A = a0 (only a0 gives c1 anywhere) and so B =
    // b2, where C's table gives c1 probability 0.
    RuledOutByItsOwnConsequences n;
    tarsk_test::ExpectRefusedChangingNothing(
        n.net, -26, [&] { return Value(n.net, n.c)->SetEvidence(1); }, "C = c1 alone");
    EXPECT_STREQ(n.net.GetLogger()->GetLastErrorMessage(),
                 "ERROR: conflicting evidence: outcome [State1] of node [C] is impossible: the table of node [C] "
                 "gives it probability 0 where B = State2 (implied by other evidence), A = State0 (implied by "
                 "other evidence)");
    for (int h : {n.a, n.b, n.d}) EXPECT_FALSE(Value(n.net, h)->HasEvidence()) << h;
  }
  // Every order of A = a0, D = d1 and C = c1: C is refused -26 with nothing
  // set, A and D are taken. The reason names what rules c1 out when C is
  // set: its table where its parents are at what A (set or implied by C)
  // gives them; after D, C = c1 implies B = b1 (the one row of d1 giving c1)
  // and A = a0, which gives b2; after both, the outcome c2 they imply.
  const std::string ruledOut =
      "ERROR: conflicting evidence: outcome [State1] of node [C] is impossible: the table of node [C] gives it "
      "probability 0 where B = State2 (implied by other evidence), ";
  std::vector<int> order = {0, 1, 2};
  int orders = 0;
  do {
    RuledOutByItsOwnConsequences n;
    const int nodes[] = {n.a, n.d, n.c}, outcomes[] = {0, 1, 1};
    std::string where = "order";
    for (int k : order) where += std::string(" ") + n.net.GetNode(nodes[k])->GetId();
    auto before = [&](int k) {
      return std::find(order.begin(), order.end(), k) < std::find(order.begin(), order.end(), 2);
    };
    std::string reason;
    if (before(0) && before(1))
      reason =
          "Outcome 'State1' of node 'C' contradicts the evidence of other nodes, which implies its outcome 'State2'";
    else if (before(0))
      reason = ruledOut + "A = State0";
    else if (before(1))
      reason = "ERROR: conflicting evidence between nodes [A] and [B]";
    else
      reason = ruledOut + "A = State0 (implied by other evidence)";
    for (int k : order) {
      if (k != 2) {
        ASSERT_EQ(Value(n.net, nodes[k])->SetEvidence(outcomes[k]), 0) << where;
        continue;
      }
      tarsk_test::ExpectRefusedChangingNothing(
          n.net, -26, [&] { return Value(n.net, n.c)->SetEvidence(1); }, where);
      EXPECT_EQ(n.net.GetLogger()->GetLastErrorMessage(), reason) << where;
    }
    // A = a0 and D = d1 imply B = b2 and C = c2; P = 0.5 x 0.5.
    EXPECT_EQ(Implied(n.net, n.b), 2) << where;
    EXPECT_EQ(Implied(n.net, n.c), 2) << where;
    EXPECT_DOUBLE_EQ(ProbabilityOfEvidence(n.net), 0.25) << where;
    orders++;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 6);
}

// R (0, 1) -> M (a copy) -> E (a copy), M -> S (0.5, 0.5 | 0.2, 0.8), S -> O
// (a copy), S -> T (0.5, 0.5 | 0.6, 0.4). O = 0 implies S = 0, and T =
// (0.5, 0.5). E = 0 implies M = 0 and R = 0, which R's table rules out: it
// is refused, and T keeps its value.
TEST(FindingsRuledOut, AFindingThatRulesOutWhatAnImpliedNodeRestsOnIsRefused) {
  VRK_network net;
  int r = AddCpt(net, "R", 2, {}, {0, 1});
  int m = AddNode(net, VRK_nodeDef::kTruthTable, "M", 2, {r}, {1, 0, 0, 1});
  int e = AddNode(net, VRK_nodeDef::kTruthTable, "E", 2, {m}, {1, 0, 0, 1});
  int s = AddCpt(net, "S", 2, {m}, {0.5, 0.5, 0.2, 0.8});
  int o = AddNode(net, VRK_nodeDef::kTruthTable, "O", 2, {s}, {1, 0, 0, 1});
  int t = AddCpt(net, "T", 2, {s}, {0.5, 0.5, 0.6, 0.4});
  ASSERT_EQ(Value(net, o)->SetEvidence(0), 0);
  EXPECT_EQ(Implied(net, s), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(ValueOf(net, t), (std::vector<double>{0.5, 0.5}));
  tarsk_test::ExpectRefusedChangingNothing(
      net, -26, [&] { return Value(net, e)->SetEvidence(0); }, "E = 0");
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "ERROR: conflicting evidence: outcome [State0] of node [R] (implied by other evidence) is "
               "impossible: the table of node [R] gives it probability 0");
  ASSERT_TRUE(Value(net, t)->IsValid());
  EXPECT_EQ(ValueOf(net, t), (std::vector<double>{0.5, 0.5}));
  // P(O = 0) = P(S = 0 | M = 1) = 0.2: the evidence left is O's alone.
  EXPECT_DOUBLE_EQ(ProbabilityOfEvidence(net), 0.2);
}

// M (0.5, 0.5) -> B (a copy); M, B -> C, a truth table giving State1
// exactly when M and B differ; M -> S (0.5, 0.5 | 0.2, 0.8) -> O (a copy),
// S -> T (0.5, 0.5 | 0.6, 0.4). O = 0 implies S = 0; T = (0.5, 0.5). C = 1
// is impossible, which only the loop M, B, C shows: no rule refuses it.
// T depends on it through S, whose implied outcome separates nothing: T is
// stale, and an update asking for T, or for everything, refuses. C = 0,
// which is certain, makes T stale all the same (the walk passes S), and the
// update gives it back its value.
TEST(FindingsRuledOut, AValueBeyondAnImpliedNodeRestsOnTheEvidenceOnItsOtherSide) {
  for (bool batched : {true, false}) {
    std::string where = batched ? "batched" : "walked at once";
    VRK_network net;
    net.SetRelevanceBatching(batched);
    int m = AddCpt(net, "M", 2, {}, {0.5, 0.5});
    int b = AddNode(net, VRK_nodeDef::kTruthTable, "B", 2, {m}, {1, 0, 0, 1});
    int c = AddNode(net, VRK_nodeDef::kTruthTable, "C", 2, {m, b}, {1, 0, 0, 1, 0, 1, 1, 0});
    int s = AddCpt(net, "S", 2, {m}, {0.5, 0.5, 0.2, 0.8});
    int o = AddNode(net, VRK_nodeDef::kTruthTable, "O", 2, {s}, {1, 0, 0, 1});
    int t = AddCpt(net, "T", 2, {s}, {0.5, 0.5, 0.6, 0.4});
    ASSERT_EQ(Value(net, o)->SetEvidence(0), 0) << where;
    ASSERT_EQ(Implied(net, s), 0) << where;
    ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
    ASSERT_EQ(ValueOf(net, t), (std::vector<double>{0.5, 0.5})) << where;
    ASSERT_EQ(Value(net, c)->SetEvidence(0), 0) << where;
    EXPECT_FALSE(Value(net, t)->IsValid()) << where;
    EXPECT_TRUE(Value(net, s)->IsValid()) << where << ": an implied node shows its outcome";
    ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
    EXPECT_EQ(ValueOf(net, t), (std::vector<double>{0.5, 0.5})) << where;
    ASSERT_EQ(Value(net, c)->SetEvidence(1), 0) << where;
    EXPECT_FALSE(Value(net, t)->IsValid()) << where;
    EXPECT_EQ(ProbabilityOfEvidence(net), 0.0) << where;
    ASSERT_EQ(net.SetTarget(t, true), 0);
    tarsk_test::ExpectRefusedChangingNothing(
        net, -43, [&] { return net.UpdateBeliefs(); }, where + ", T the target");
    ASSERT_EQ(net.ClearAllTargets(), 0);
    tarsk_test::ExpectRefusedChangingNothing(
        net, -43, [&] { return net.UpdateBeliefs(); }, where + ", no target");
    EXPECT_FALSE(Value(net, t)->IsValid()) << where;
  }
}

// C (0.5, 0.5) -> X, a copy. C = 1 implies X = 1; X's likelihoods (1, 0)
// rule that out: X has no posterior, in either order of the two, and stays
// stale through an update that asks for T apart, while an update asking
// for X, or for everything, refuses. Replaced by likelihoods that leave it
// possible, or cleared, the likelihoods leave X showing its implied outcome
// again.
TEST(FindingsRuledOut, AnImpliedNodeWhoseOwnLikelihoodsRuleItsOutcomeOutIsNeverValid) {
  for (bool likelihoodsFirst : {false, true}) {
    std::string where = likelihoodsFirst ? "likelihoods first" : "finding first";
    VRK_network net;
    int c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
    int x = AddNode(net, VRK_nodeDef::kTruthTable, "X", 2, {c}, {1, 0, 0, 1});
    int t = AddCpt(net, "T", 2, {}, {0.3, 0.7});
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    if (likelihoodsFirst) {
      ASSERT_EQ(Value(net, x)->SetVirtualEvidence(std::vector<double>{1, 0}), 0) << where;
    }
    ASSERT_EQ(Value(net, c)->SetEvidence(1), 0) << where;
    if (!likelihoodsFirst) {
      ASSERT_EQ(Value(net, x)->SetVirtualEvidence(std::vector<double>{1, 0}), 0) << where;
    }
    ASSERT_EQ(Implied(net, x), 1) << where;
    EXPECT_FALSE(Value(net, x)->IsValid()) << where;
    EXPECT_EQ(ProbabilityOfEvidence(net), 0.0) << where;
    ASSERT_EQ(net.SetTarget(t, true), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
    EXPECT_NEAR(ValueOf(net, t)[0], 0.3, 1e-15) << where;
    EXPECT_FALSE(Value(net, x)->IsValid()) << where;
    ASSERT_EQ(net.ClearAllTargets(), 0);
    ASSERT_EQ(net.SetTarget(x, true), 0);
    tarsk_test::ExpectRefusedChangingNothing(
        net, -43, [&] { return net.UpdateBeliefs(); }, where + ", X the target");
    ASSERT_EQ(net.ClearAllTargets(), 0);
    tarsk_test::ExpectRefusedChangingNothing(
        net, -43, [&] { return net.UpdateBeliefs(); }, where + ", no target");
    EXPECT_FALSE(Value(net, x)->IsValid()) << where;
    // Likelihoods that leave the implied outcome possible let X show it;
    // those that rule it out again take it away.
    ASSERT_EQ(Value(net, x)->SetVirtualEvidence(std::vector<double>{0.4, 0.6}), 0) << where;
    ASSERT_TRUE(Value(net, x)->IsValid()) << where;
    EXPECT_EQ(ValueOf(net, x), (std::vector<double>{0, 1})) << where;
    ASSERT_EQ(Value(net, x)->SetVirtualEvidence(std::vector<double>{1, 0}), 0) << where;
    EXPECT_FALSE(Value(net, x)->IsValid()) << where;
    ASSERT_EQ(Value(net, x)->ClearEvidence(), 0) << where;
    ASSERT_EQ(Implied(net, x), 1) << where;
    ASSERT_TRUE(Value(net, x)->IsValid()) << where;
    EXPECT_EQ(ValueOf(net, x), (std::vector<double>{0, 1})) << where;
    EXPECT_DOUBLE_EQ(ProbabilityOfEvidence(net), 0.5) << where;
  }
}

}  // namespace

}  // namespace findings_ruled_out_test
