// Evidence of probability 0 under every algorithm code: an update refuses
// exactly when what it is asked for depends on it, a refused update changes
// no value, valid or not, and no value that rests on such evidence is made
// valid, likelihoods included. Beside them: the message of an outcome a
// table rules out, and a finding that replaces an intervention.
//
// The networks are small enough to work out by hand; the numbers are
// derived in the comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/value_validity.h"

namespace update_rollback_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::Value;
using tarsk_test::ValueOf;

// Codes 0, 2, 10, 11 and 12 are exact and refuse impossible evidence with
// -43; the samplers and loopy propagation find no useful sample or belief
// and refuse with -5.
bool Exact(int code) { return code == 0 || code == 2 || code >= 10; }
int Refusal(int code) { return Exact(code) ? -43 : -5; }
// Sampled posteriors are within this of the exact ones.
double Tolerance(int code) { return Exact(code) ? 1e-12 : 0.05; }

std::string Label(int code, bool relevance, const char* what) {
  return std::string(what) + ", code " + std::to_string(code) + (relevance ? "" : ", relevance off");
}

void Configure(VRK_network& net, int code, bool relevance) {
  net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
  net.SetNumberOfSamples(4000);
  net.SetRandSeed(5);
  net.SetRelevanceOn(relevance);
}

// A (1, 0) -> S, a truth table copying A; A -> D (0.9, 0.1 | 0.2, 0.8).
// Without evidence A = (1, 0), S = (1, 0) and D = (0.9, 0.1). S = s1 (a
// finding, or the likelihoods (0, 1)) needs A = s1, whose prior is 0: the
// evidence is impossible and every node depends on it (A through S, D
// through A, whose implied outcome separates nothing). With relevance
// reasoning on, the finding is refused at once: it implies A = s1, which
// A's table rules out.
struct CopyOfImpossibleRoot {
  CopyOfImpossibleRoot() {
    a = AddCpt(net, "A", 2, {}, {1, 0});
    s = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "S", 2, {a}, {1, 0, 0, 1});
    d = AddCpt(net, "D", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  }
  VRK_network net;
  int a, s, d;
};

TEST(ImpossibleEvidence, ARefusedUpdateLeavesEveryValueAsItWas) {
  for (int code = 0; code <= 12; code++)
    for (bool relevance : {true, false})
      for (bool likelihood : {false, true}) {
        std::string where = Label(code, relevance, likelihood ? "likelihoods (0, 1) on S" : "S = s1");
        CopyOfImpossibleRoot n;
        Configure(n.net, code, relevance);
        ASSERT_EQ(n.net.UpdateBeliefs(), 0) << where;
        EXPECT_EQ(ValueOf(n.net, n.a), (std::vector<double>{1, 0})) << where;
        EXPECT_NEAR(ValueOf(n.net, n.d)[0], 0.9, Tolerance(code)) << where;
        VRK_nodeVal* s = Value(n.net, n.s);
        if (relevance && !likelihood) {
          tarsk_test::ExpectRefusedChangingNothing(
              n.net, -26, [&] { return s->SetEvidence(1); }, where);
          continue;
        }
        ASSERT_EQ(likelihood ? s->SetVirtualEvidence(std::vector<double>{0, 1}) : s->SetEvidence(1), 0) << where;
        // With relevance reasoning on, the evidence made A (unless implied)
        // and D stale; off, every value stays as the first update left it.
        EXPECT_EQ(Value(n.net, n.d)->IsValid(), !relevance) << where;
        tarsk_test::ExpectRefusedChangingNothing(
            n.net, Refusal(code), [&] { return n.net.UpdateBeliefs(); }, where);
        if (relevance) {
          EXPECT_FALSE(Value(n.net, n.d)->IsValid()) << where;
          // A carries no evidence of its own beside likelihoods on S.
          EXPECT_EQ(Value(n.net, n.a)->IsValid(), !likelihood) << where;
        }
        // With a target that depends on nothing, the update answers it and
        // still leaves the others alone: T (0.3, 0.7) apart.
        int t = AddCpt(n.net, "T", 2, {}, {0.3, 0.7});
        ASSERT_EQ(n.net.SetTarget(t, true), 0);
        tarsk_test::NetworkState before = tarsk_test::CaptureState(n.net);
        ASSERT_EQ(n.net.UpdateBeliefs(), 0) << where << ": " << n.net.GetLogger()->GetLastErrorMessage();
        ASSERT_TRUE(Value(n.net, t)->IsValid()) << where;
        EXPECT_NEAR(ValueOf(n.net, t)[0], 0.3, Tolerance(code)) << where;
        tarsk_test::NetworkState after = tarsk_test::CaptureState(n.net);
        for (size_t h = 0; h + 1 < after.values.size(); h++) EXPECT_EQ(after.values[h], before.values[h]) << where;
      }
}

// A (0.5, 0.5) -> B, a copy of A; A, B -> C, a truth table that gives
// State1 exactly when A and B differ. C = State1 is impossible, which no
// single table shows (propagation derives nothing): only the loop A, B, C
// does. Every code refuses it (polytree propagation takes no loop) and
// leaves the values as they were.
TEST(ImpossibleEvidence, EvidenceThatOnlyALoopRulesOutIsRefused) {
  for (int code = 0; code <= 12; code++) {
    std::string where = Label(code, true, "C = s1 beside a copy");
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int b = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "B", 2, {a}, {1, 0, 0, 1});
    int c = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "C", 2, {a, b}, {1, 0, 0, 1, 0, 1, 1, 0});
    Configure(net, code, true);
    ASSERT_EQ(net.UpdateBeliefs(), code == 2 ? -1 : 0) << where;
    ASSERT_EQ(Value(net, c)->SetEvidence(1), 0) << where;
    EXPECT_FALSE(Value(net, a)->HasEvidence()) << where;
    tarsk_test::ExpectRefusedChangingNothing(
        net, code == 2 ? -1 : Refusal(code), [&] { return net.UpdateBeliefs(); }, where);
    double p = -1;
    ASSERT_EQ(net.ProbEvidence(&p, false), 0) << where;
    EXPECT_EQ(p, 0) << where;
  }
}

// R (1, 0) with the likelihoods (0, 1): R's posterior is 0/0 and never
// valid; T (0.5, 0.5) apart is the target and is answered. Without the
// target the update refuses. The same outcome as a finding is refused at
// once: R's table rules it out.
TEST(ImpossibleEvidence, ANodeWhoseOwnLikelihoodsAreImpossibleIsNeverMadeValid) {
  for (int code = 0; code <= 12; code++)
    for (bool relevance : {true, false}) {
      std::string where = Label(code, relevance, "likelihoods (0, 1) on R (1, 0)");
      VRK_network net;
      int r = AddCpt(net, "R", 2, {}, {1, 0});
      int t = AddCpt(net, "T", 2, {}, {0.5, 0.5});
      Configure(net, code, relevance);
      ASSERT_EQ(Value(net, r)->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
      ASSERT_EQ(net.SetTarget(t, true), 0);
      ASSERT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
      EXPECT_NEAR(ValueOf(net, t)[0], 0.5, Tolerance(code)) << where;
      EXPECT_FALSE(Value(net, r)->IsValid()) << where;
      ASSERT_EQ(net.ClearAllTargets(), 0);
      tarsk_test::ExpectRefusedChangingNothing(
          net, Refusal(code), [&] { return net.UpdateBeliefs(); }, where);
      EXPECT_FALSE(Value(net, r)->IsValid()) << where;
    }
}

// The outcome a table rules out is refused with the table that rules it
// out and, where the node's parents have evidence, their outcomes.
TEST(ImpossibleEvidence, ARefusedOutcomeNamesTheTableThatRulesItOut) {
  struct Case {
    const char* name;
    const char* node;  // the node observed at State1 last
    std::vector<std::pair<const char*, int>> first;
    const char* message;
  };
  // X -> A a copy of X; A -> B (0.5, 0, 0.5 | 0.2, 0.3, 0.5), so that
  // A = State0 rules B = State1 out and leaves B uncertain; R (1, 0) a root;
  // A -> Z (3 outcomes: 0.5, 0.5, 0 | 0.2, 0.8, 0), so Z = State2 is
  // ruled out whatever A is.
  const Case cases[] = {
      {"a root", "R", {}, "ERROR: conflicting evidence: outcome [State1] of node [R] is impossible: the table of node [R] gives it "
       "probability 0"},
      {"an observed parent",
       "B",
       {{"A", 0}},
       "ERROR: conflicting evidence: outcome [State1] of node [B] is impossible: the table of node [B] gives it "
       "probability 0 where A = State0"},
      {"an implied parent",
       "B",
       {{"X", 0}},
       "ERROR: conflicting evidence: outcome [State1] of node [B] is impossible: the table of node [B] gives it "
       "probability 0 where A = State0 (implied by other evidence)"},
      {"every row", "Z", {}, nullptr},
  };
  for (const Case& k : cases) {
    VRK_network net;
    int x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
    int a = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "A", 2, {x}, {1, 0, 0, 1});
    AddCpt(net, "B", 3, {a}, {0.5, 0, 0.5, 0.2, 0.3, 0.5});
    AddCpt(net, "R", 2, {}, {1, 0});
    AddCpt(net, "Z", 3, {a}, {0.5, 0.5, 0, 0.2, 0.8, 0});
    for (const auto& e : k.first) ASSERT_EQ(Value(net, net.FindNode(e.first))->SetEvidence(e.second), 0) << k.name;
    int h = net.FindNode(k.node);
    int outcome = k.message != nullptr ? 1 : 2;
    tarsk_test::ExpectRefusedChangingNothing(
        net, -26, [&] { return Value(net, h)->SetEvidence(outcome); }, k.name);
    const std::string message = net.GetLogger()->GetLastErrorMessage();
    if (k.message != nullptr)
      EXPECT_EQ(message, k.message) << k.name;
    else
      EXPECT_EQ(message,
                "ERROR: conflicting evidence: outcome [State2] of node [Z] is impossible: the table of node [Z] gives "
                "it probability 0 in every row, whatever its parents")
          << k.name;
  }
}

// A (0.3, 0.3, 0.4) -> B (a truth table: State1 exactly when A = State0);
// A -> C (0, 1 | 1, 0 | 0.5, 0.5); B -> D (0, 1 | 0.5, 0.5). Set afresh,
// C = 0 rules out A = 0 and so B = 1, which D = 0 needs: D = 0 is refused.
// With B set to 1 from outside, C = 0 and D = 0 are possible:
// P = P(C = 0) P(D = 0 | B = 1) = (0.3 + 0.5 x 0.4) x 0.5 = 0.25. Observing
// B = 1 instead puts B back among its causes: the same findings as set
// afresh, refused, and the intervention stays.
struct ControlledCopy {
  ControlledCopy() {
    a = AddCpt(net, "A", 3, {}, {0.3, 0.3, 0.4});
    b = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "B", 2, {a}, {0, 1, 1, 0, 1, 0});
    c = AddCpt(net, "C", 2, {a}, {0, 1, 1, 0, 0.5, 0.5});
    d = AddCpt(net, "D", 2, {b}, {0, 1, 0.5, 0.5});
  }
  VRK_network net;
  int a, b, c, d;
};

TEST(ImpossibleEvidence, AFindingThatReplacesAnInterventionIsCheckedLikeAFreshOne) {
  for (bool batched : {true, false}) {
    std::string where = batched ? "batched" : "walked at once";
    {
      ControlledCopy n;
      n.net.SetRelevanceBatching(batched);
      ASSERT_EQ(Value(n.net, n.c)->SetEvidence(0), 0);
      EXPECT_EQ(Value(n.net, n.d)->SetEvidence(0), -26) << where;
    }
    ControlledCopy n;
    n.net.SetRelevanceBatching(batched);
    ASSERT_EQ(Value(n.net, n.b)->ControlValue(1), 0);
    ASSERT_EQ(Value(n.net, n.c)->SetEvidence(0), 0);
    ASSERT_EQ(Value(n.net, n.d)->SetEvidence(0), 0);
    double p = -1;
    ASSERT_EQ(n.net.ProbEvidence(&p, false), 0);
    EXPECT_NEAR(p, 0.25, 1e-15) << where;
    tarsk_test::ExpectRefusedChangingNothing(
        n.net, -26, [&] { return Value(n.net, n.b)->SetEvidence(1); }, where);
    EXPECT_TRUE(Value(n.net, n.b)->IsControlled()) << where;
    EXPECT_EQ(Value(n.net, n.b)->GetEvidence(), 1) << where;
    ASSERT_EQ(n.net.ProbEvidence(&p, false), 0);
    EXPECT_NEAR(p, 0.25, 1e-15) << where;
  }
  // A replacement the other evidence allows is taken: with C = 1, B = 1
  // observed implies A = 0, and P(B = 1, C = 1) = P(A = 0) = 0.3.
  ControlledCopy n;
  ASSERT_EQ(Value(n.net, n.b)->ControlValue(1), 0);
  ASSERT_EQ(Value(n.net, n.c)->SetEvidence(1), 0);
  ASSERT_EQ(Value(n.net, n.b)->SetEvidence(1), 0);
  EXPECT_FALSE(Value(n.net, n.b)->IsControlled());
  EXPECT_TRUE(Value(n.net, n.a)->HasPropagatedEvidence());
  EXPECT_EQ(Value(n.net, n.a)->GetEvidence(), 0);
  double p = -1;
  ASSERT_EQ(n.net.ProbEvidence(&p, false), 0);
  EXPECT_NEAR(p, 0.3, 1e-15);
}

// An observation separates, whatever its own probability: its children
// take its outcome as given, and its parents learn nothing from what lies
// below it; a common child with nothing observed at or below it joins
// nothing. Each case's evidence is impossible, and the target does not
// depend on the impossible part: every code answers it; without targets
// every code refuses.
struct SeparatedCase {
  const char* name;
  // Builds the network and its evidence; answers the target.
  int (*build)(VRK_network& net);
  std::vector<double> posterior;
};

// N0 (0.4, 0.6) and N4 (0.2, 0.3, 0.5) -> N1, N0's copy whatever N4; N4
// observed at s0, then its table made (0, 1, 0), which rules s0 out. N1
// takes N4 = s0 as given: N1 = (0.4, 0.6).
int ImpossibleObservedRootAboveTheTarget(VRK_network& net) {
  int n0 = AddCpt(net, "N0", 2, {}, {0.4, 0.6});
  int n4 = AddCpt(net, "N4", 3, {}, {0.2, 0.3, 0.5});
  int n1 = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "N1", 2, {n0, n4},
                               {1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1});
  EXPECT_EQ(Value(net, n4)->SetEvidence(0), 0);
  EXPECT_EQ(net.GetNode(n4)->GetDefinition()->SetDefinition(std::vector<double>{0, 1, 0}), 0);
  return n1;
}

// A (0.5, 0.5) -> B (0.9, 0.1 | 0.2, 0.8) -> C (1, 0 | 1, 0); B = s0
// observed and C's likelihoods (0, 1), which C's table rules out. A learns
// only B: P(A = s0 | B = s0) = 0.45 / (0.45 + 0.1) = 9/11.
int ImpossibleLikelihoodsBelowAnObservation(VRK_network& net) {
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  int c = AddCpt(net, "C", 2, {b}, {1, 0, 1, 0});
  EXPECT_EQ(Value(net, b)->SetEvidence(0), 0);
  EXPECT_EQ(Value(net, c)->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
  return a;
}

// T (0.3, 0.7) and R (1, 0) -> C (0.9, 0.1 | 0.2, 0.8 | 0.5, 0.5 | 0.6,
// 0.4), with nothing observed at or below C; R's likelihoods (0, 1) are
// impossible. C joins T and R only if something at or below it is
// observed: T = (0.3, 0.7).
int ImpossibleLikelihoodsBeyondAnUnobservedCommonChild(VRK_network& net) {
  int t = AddCpt(net, "T", 2, {}, {0.3, 0.7});
  int r = AddCpt(net, "R", 2, {}, {1, 0});
  AddCpt(net, "C", 2, {t, r}, {0.9, 0.1, 0.2, 0.8, 0.5, 0.5, 0.6, 0.4});
  EXPECT_EQ(Value(net, r)->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
  return t;
}

TEST(ImpossibleEvidence, AnObservationSeparatesTheTargetFromImpossibleEvidenceBeyondIt) {
  const SeparatedCase cases[] = {
      {"impossible observed root above the target", ImpossibleObservedRootAboveTheTarget, {0.4, 0.6}},
      {"impossible likelihoods below an observation", ImpossibleLikelihoodsBelowAnObservation, {9.0 / 11, 2.0 / 11}},
      {"impossible likelihoods beyond an unobserved common child", ImpossibleLikelihoodsBeyondAnUnobservedCommonChild,
       {0.3, 0.7}},
  };
  for (const SeparatedCase& k : cases)
    for (int code = 0; code <= 12; code++)
      for (bool relevance : {true, false}) {
        std::string where = Label(code, relevance, k.name);
        VRK_network net;
        int target = k.build(net);
        Configure(net, code, relevance);
        double p = -1;
        ASSERT_EQ(net.ProbEvidence(&p, false), 0) << where;
        EXPECT_EQ(p, 0) << where;
        tarsk_test::ExpectRefusedChangingNothing(
            net, Refusal(code), [&] { return net.UpdateBeliefs(); }, where);
        ASSERT_EQ(net.SetTarget(target, true), 0);
        ASSERT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        std::vector<double> belief = ValueOf(net, target);
        ASSERT_EQ(belief.size(), k.posterior.size()) << where;
        for (size_t i = 0; i < belief.size(); i++) EXPECT_NEAR(belief[i], k.posterior[i], Tolerance(code)) << where;
      }
}

// B = s1 implies A = s1 and D = (0.2, 0.8), whatever A's prior, as long as
// it leaves A = s1 possible: A -> B, a truth table copying A; A -> D (0.9,
// 0.1 | 0.2, 0.8). A change that rules the implied outcome out makes the
// evidence impossible, and D, which depends on it through A (an implied
// outcome separates nothing), may no longer read as valid; every code then
// refuses, for D as a target too. The changes: A, a root (0.5, 0.5), made
// (1, 0); or A a truth table copying a root P (0.5, 0.5), whose arc P -> A
// goes, leaving A the row of P = s0, (1, 0).
TEST(ImpossibleEvidence, AChangeThatRulesOutAnImpliedOutcomeMakesTheValuesBeyondItStale) {
  for (bool arc : {false, true})
    for (int code = 0; code <= 12; code++)
      for (bool target : {false, true}) {
        std::string where = Label(code, true, arc ? "P -> A removed under B = s1" : "A's table (1, 0) under B = s1") +
                            (target ? ", D the target" : "");
        VRK_network net;
        int p = arc ? AddCpt(net, "P", 2, {}, {0.5, 0.5}) : -1;
        int a = arc ? tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "A", 2, {p}, {1, 0, 0, 1})
                    : AddCpt(net, "A", 2, {}, {0.5, 0.5});
        int b = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "B", 2, {a}, {1, 0, 0, 1});
        int d = AddCpt(net, "D", 2, {a}, {0.9, 0.1, 0.2, 0.8});
        Configure(net, code, true);
        if (target) {
          ASSERT_EQ(net.SetTarget(d, true), 0);
        }
        ASSERT_EQ(Value(net, b)->SetEvidence(1), 0) << where;
        ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
        ASSERT_TRUE(Value(net, d)->IsValid()) << where;
        EXPECT_NEAR(ValueOf(net, d)[0], 0.2, Tolerance(code)) << where;
        int changed = arc ? net.RemoveArc(p, a)
                          : net.GetNode(a)->GetDefinition()->SetDefinition(std::vector<double>{1, 0});
        ASSERT_EQ(changed, 0) << where;
        const VRK_matrix* table = net.GetNode(a)->GetDefinition()->GetDefinitionMatrix();
        ASSERT_EQ(table->GetSize(), 2) << where;
        ASSERT_EQ(table->GetItem(1), 0.0) << where;
        EXPECT_FALSE(Value(net, d)->IsValid()) << where;
        tarsk_test::ExpectRefusedChangingNothing(
            net, Refusal(code), [&] { return net.UpdateBeliefs(); }, where);
        EXPECT_FALSE(Value(net, d)->IsValid()) << where;
      }
}

// M (made first, so that it has the lowest handle) a copy of N; N | P =
// (0, 1 | 0.5, 0.5); P a root (0.5, 0.5), or a decision with a utility of
// P and N. N set to 0 from outside, then M = 0 and P = 0: possible while N
// is cut off from P. Observing N = 0 instead puts N back among its causes,
// where P = 0 leaves only N = 1 and M = 0 only N = 0: the other evidence
// contradicts itself without the intervention, so the finding is refused
// -26 and the intervention stays. Which contradiction the rules meet first
// depends on where they start; the refusal, its code and what it logs must
// not: not on whether the network walks its changes at once or later, nor
// on whether it knows its implied findings to be complete (as built) or
// not (a copy, which derives them afresh). So must what the rules derive
// once the intervention is cleared for good.
TEST(ImpossibleEvidence, AFindingThatReplacesAnInterventionIsRefusedAlikeWhateverTheNetworkKnew) {
  for (bool decision : {false, true}) {
    std::vector<std::string> firstLog;
    for (bool batched : {true, false}) {
      for (bool copied : {false, true}) {
        std::string where = std::string(decision ? "P a decision" : "P a chance node") +
                            (batched ? ", batched" : ", walked at once") + (copied ? ", a copy" : ", as built");
        VRK_network built;
        int m = AddCpt(built, "M", 2);
        int n = AddCpt(built, "N", 2);
        int p = decision ? tarsk_test::AddNode(built, VRK_nodeDef::kDecision, "P", 2) : AddCpt(built, "P", 2);
        ASSERT_EQ(built.AddArc(n, m), 0);
        ASSERT_EQ(built.AddArc(p, n), 0);
        built.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0, 1});
        built.GetNode(n)->GetDefinition()->SetDefinition(std::vector<double>{0, 1, 0.5, 0.5});
        if (decision) {
          int u = built.AddNode(VRK_nodeDef::kUtility, "U");
          ASSERT_EQ(built.AddArc(p, u), 0);
          ASSERT_EQ(built.AddArc(n, u), 0);
          built.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{3, 0, 1, 2});
        }
        ASSERT_EQ(Value(built, n)->ControlValue(0), 0) << where;
        ASSERT_EQ(Value(built, m)->SetEvidence(0), 0) << where;
        ASSERT_EQ(Value(built, p)->SetEvidence(0), 0) << where;
        VRK_network copy;
        if (copied) copy.Copy(built, 0);
        VRK_network& net = copied ? copy : built;
        net.SetRelevanceBatching(batched);
        tarsk_test::ExpectRefusedChangingNothing(
            net, -26, [&] { return Value(net, n)->SetEvidence(0); }, where);
        EXPECT_TRUE(Value(net, n)->IsControlled()) << where;
        EXPECT_EQ(Value(net, n)->GetEvidence(), 0) << where;
        VRK_network::Logger* logger = net.GetLogger();
        ASSERT_GT(logger->GetNumberOfErrors(), 0) << where;
        EXPECT_STREQ(logger->GetErrorMessage(logger->GetNumberOfErrors() - 1),
                     "A finding on node 'N' cannot replace its intervention: without the intervention the other "
                     "evidence contradicts itself (the intervention is kept)")
            << where;
        // Set free for good, N follows the rules again, which contradict
        // each other: what they derived for it by then is the same too.
        ASSERT_EQ(Value(net, n)->ClearControlledValue(), 0) << where;
        std::vector<std::string> log;
        for (int i = 0; i < logger->GetNumberOfErrors(); i++) log.push_back(logger->GetErrorMessage(i));
        const VRK_nodeVal* freed = Value(net, n);
        log.push_back("N implied " + std::to_string(freed->HasPropagatedEvidence() ? freed->GetEvidence() : -1));
        if (firstLog.empty()) firstLog = log;
        EXPECT_EQ(log, firstLog) << where;
      }
    }
  }
}

}  // namespace

}  // namespace update_rollback_test
