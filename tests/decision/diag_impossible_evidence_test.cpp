// Diagnosis sessions whose evidence is impossible: every call that computes
// from the evidence (the faults' probabilities, the most likely fault, the
// list by probability, the ranking) refuses with -43 when the observations
// made, or anything else it asks for, rest on evidence of probability 0,
// and a refusal leaves the network's values, evidence, targets and
// properties and the session's results as they were. Evidence that neither
// a fault, an observation nor a ranked test rests on counts as it does for
// the network's update with targets: not at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/node.h"
#include "support/diag_networks.h"
#include "support/enumeration_oracle.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace diag_impossible_evidence_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DescribeSessionState;
using tarsk_test::MakeFaultNode;
using tarsk_test::MakeTest;

// Expects the call to answer the status and to leave the state as it was.
void ExpectRefusedLeavingAll(VRK_diagNetwork& session, int status, const std::function<int()>& call,
                             const char* what) {
  SCOPED_TRACE(what);
  const std::string before = DescribeSessionState(session);
  EXPECT_EQ(call(), status);
  EXPECT_EQ(DescribeSessionState(session), before);
}

// Every call of the session that computes from the evidence refuses with
// the status and changes nothing.
void ExpectEveryCallRefused(VRK_diagNetwork& session, int status) {
  ExpectRefusedLeavingAll(session, status, [&] { return session.UpdateFaultBeliefs(); }, "fault beliefs");
  ExpectRefusedLeavingAll(session, VRK_diagNetwork::kFaultBeliefsFailed,
                          [&] { return session.FindMostLikelyFault(); }, "most likely fault");
  std::string why;
  EXPECT_EQ(session.GetFaultBeliefStatus(why), status) << why;
  std::vector<VRK_diagFaultProbability> list(1);
  ExpectRefusedLeavingAll(session, status, [&] { return session.GetFaultsByProbability(list, false); },
                          "faults by probability");
  EXPECT_TRUE(list.empty());
  ExpectRefusedLeavingAll(session, status, [&] { return session.UpdateTestStrengths(); }, "ranking");
  ExpectRefusedLeavingAll(session, status, [&] { return session.UpdateFaultBeliefsAndTests(); },
                          "fault beliefs and ranking");
}

double Probability(VRK_diagNetwork& session, int fault) {
  double p = -1;
  EXPECT_EQ(session.GetFaultProbability(fault, p), 0);
  return p;
}

// F0 (0.27, 0.73) and F2 (0.6, 0, 0.4) -> O4 -> O8, three outcomes each,
// with P(O8 = 2 | O4 = 1) = 0; the faults are F0 = 1 and F2 = 2, O4 and O8
// the tests. O8 = 2 and O4 = 1: each is possible alone, the two together
// are not. Observed one after the other, the second is refused at once
// (-26: O8's table rules O8 = 2 out under O4 = 1). Observed while O8's row
// under O4 = 1 is (0.13, 0.77, 0.1), and that row then made (0.13, 0.87,
// 0), they stand. O4's observation separates O8 from the faults, so the
// network's update with the fault nodes as its only targets answers them
// (P(F0 = 1 | O4 = 1) = 0.6647), yet the observations made contradict each
// other: the session, whose answers are given the observations made,
// refuses.
struct TwoFaultsTwoTests {
  TwoFaultsTwoTests() {
    f0 = AddCpt(net, "F0", 2, {}, {0.27, 0.73});
    f2 = AddCpt(net, "F2", 3, {}, {0.6, 0, 0.4});
    // Rows by (F2, F0), F0 fastest.
    o4 = AddCpt(net, "O4", 3, {f2, f0},
                {0, 0.9, 0.1, 0.16, 0.66, 0.18, 0.63, 0, 0.37, 0, 1, 0, 0.29, 0, 0.71, 0.15, 0, 0.85});
    o8 = AddCpt(net, "O8", 3, {o4}, {0.32, 0, 0.68, 0.13, 0.87, 0, 0.3, 0, 0.7});
    MakeFaultNode(net, f0, {1});
    MakeFaultNode(net, f2, {2});
    MakeTest(net, o4);
    MakeTest(net, o8);
  }
  // O8 = 2 and O4 = 1 observed through the session, then ruled out.
  void ObserveBothThenRuleOut(VRK_diagNetwork& session) {
    VRK_nodeDef* def = net.GetNode(o8)->GetDefinition();
    ASSERT_EQ(def->SetDefinition(std::vector<double>{0.32, 0, 0.68, 0.13, 0.77, 0.1, 0.3, 0, 0.7}), 0);
    ASSERT_EQ(session.InstantiateObservation(o8, 2), 0);
    ASSERT_EQ(session.InstantiateObservation(o4, 1), 0);
    ASSERT_EQ(def->SetDefinition(std::vector<double>{0.32, 0, 0.68, 0.13, 0.87, 0, 0.3, 0, 0.7}), 0);
  }
  VRK_network net;
  int f0, f2, o4, o8;
};

// An equation node Q apart from the rest, so that the session diagnoses
// through its discretized copy.
void AddEquationNodeApart(VRK_network& net) {
  int q = tarsk_test::AddEquation(net, "Q", "Q=Normal(0,1)", -4, 4);
  ASSERT_EQ(tarsk_test::EquationOf(net, q)->SetDiscIntervals(tarsk_test::Intervals({0, 4}), -4, 4), 0);
}

TEST(DiagImpossibleEvidence, ObservationsThatContradictEachOtherAreRefusedBehindAnObservedNode) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "through the discretized copy" : "directly");
    TwoFaultsTwoTests n;
    if (nested) AddEquationNodeApart(n.net);
    VRK_diagNetwork session(&n.net);
    EXPECT_EQ(session.GetNestedSession() != nullptr, nested);
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ASSERT_EQ(session.InstantiateObservation(n.o8, 2), 0);
    ExpectRefusedLeavingAll(session, -26, [&] { return session.InstantiateObservation(n.o4, 1); },
                            "the second observation");
    ASSERT_EQ(session.ReleaseObservation(n.o8), 0);
    ASSERT_NO_FATAL_FAILURE(n.ObserveBothThenRuleOut(session));
    ExpectEveryCallRefused(session, -43);
    ASSERT_EQ(session.ReleaseObservation(n.o8), 0);
    ASSERT_EQ(session.UpdateFaultBeliefsAndTests(), 0);
  }
  TwoFaultsTwoTests n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_NO_FATAL_FAILURE(n.ObserveBothThenRuleOut(session));
  std::vector<std::vector<double>> posteriors;
  double pe = -1;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(n.net, posteriors, &pe), -43);

  // The network's own update without targets refuses as well; with the
  // fault nodes alone as targets it answers from O4's evidence.
  n.net.InvalidateValues();
  EXPECT_EQ(n.net.UpdateBeliefs(), -43);
  ASSERT_EQ(n.net.SetTarget(n.f0, true), 0);
  ASSERT_EQ(n.net.SetTarget(n.f2, true), 0);
  EXPECT_EQ(n.net.UpdateBeliefs(), 0);
  ASSERT_EQ(n.net.ClearAllTargets(), 0);

  // Without O8's observation the session answers: P(F0 = 1, O4 = 1) =
  // 0.73 * 0.6 * 0.66 and P(F0 = 0, O4 = 1) = 0.27 * 0.6 * 0.9 (F2 = 1 has
  // probability 0, F2 = 2 never gives O4 = 1), so F0 = 1 has 0.28908 /
  // 0.43488 and F2 = 2 has 0.
  ASSERT_EQ(session.ReleaseObservation(n.o8), 0);
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(n.net, posteriors, &pe), 0);
  const double f0Fault = 0.73 * 0.6 * 0.66 / (0.73 * 0.6 * 0.66 + 0.27 * 0.6 * 0.9);
  EXPECT_NEAR(posteriors[static_cast<size_t>(n.f0)][1], f0Fault, 1e-15);
  ASSERT_EQ(session.UpdateFaultBeliefsAndTests(), 0);
  EXPECT_NEAR(Probability(session, 0), f0Fault, 1e-12);
  EXPECT_EQ(Probability(session, 1), 0.0);
  EXPECT_EQ(session.FindMostLikelyFault(), 0);
}

// The refusals name the observation the others rule out (each, where
// several are), its outcome and the rows of its table that give that
// outcome probability 0, and say to release it, before the update's own
// message (which names the node where the contradiction surfaced, a fault
// here); the text goes with every refusal until a call succeeds.
TEST(DiagImpossibleEvidence, TheRefusalNamesTheObservationRuledOutAndTheRowsThatRuleItOut) {
  struct Case {
    const char* what;
    std::function<void(tarsk_test::OneFaultOneTest&, VRK_diagNetwork&)> act;
    std::string text;
  };
  const std::string release = "; release it (releaseObservation) or change the table";
  const std::vector<Case> cases = {
      {"a table edit rules the observation out in every row",
       [](tarsk_test::OneFaultOneTest& n, VRK_diagNetwork& session) {
         ASSERT_EQ(session.InstantiateObservation(n.test, 1), 0);
         ASSERT_EQ(n.net.GetNode(n.test)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 1, 0}), 0);
       },
       "Observation 'T' = 'State1' is impossible given the other evidence: rows 0 (F = 'State0') and 1 (F = "
       "'State1') of its probability table, every row the other evidence leaves possible, give it probability 0" +
           release},
      {"in the one row the other evidence leaves",
       [](tarsk_test::OneFaultOneTest& n, VRK_diagNetwork& session) {
         ASSERT_EQ(n.net.GetNode(n.fault)->GetValue()->SetEvidence(1), 0);
         ASSERT_EQ(session.InstantiateObservation(n.test, 1), 0);
         ASSERT_EQ(n.net.GetNode(n.test)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 1, 0}), 0);
       },
       "Observation 'T' = 'State1' is impossible given the other evidence: row 1 (F = 'State1') of its probability "
       "table, the only row the other evidence leaves possible, gives it probability 0" +
           release},
      {"an observation without parents",
       [](tarsk_test::OneFaultOneTest& n, VRK_diagNetwork& session) {
         int o = AddCpt(n.net, "O", 2, {}, {0.5, 0.5});
         MakeTest(n.net, o);
         ASSERT_EQ(session.InstantiateObservation(o, 1), 0);
         ASSERT_EQ(n.net.GetNode(o)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
       },
       "Observation 'O' = 'State1' is impossible given the other evidence: its probability table gives it "
       "probability 0" +
           release},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tarsk_test::OneFaultOneTest n;
    VRK_diagNetwork session(&n.net);
    c.act(n, session);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ExpectRefusedLeavingAll(session, -43, [&] { return session.UpdateFaultBeliefs(); }, "fault beliefs");
    EXPECT_EQ(session.GetImpossibleObservationsText(), c.text);
    std::string why;
    ASSERT_EQ(session.GetFaultBeliefStatus(why), -43);
    EXPECT_EQ(why.substr(0, c.text.size() + 1), c.text + "\n") << why;
    ExpectRefusedLeavingAll(session, -43, [&] { return session.UpdateTestStrengths(); }, "ranking");
    EXPECT_EQ(session.GetImpossibleObservationsText(), c.text);
    ExpectRefusedLeavingAll(session, -43, [&] { return session.UpdateFaultBeliefsAndTests(); }, "both");
    EXPECT_EQ(session.GetImpossibleObservationsText(), c.text);
  }
}

// Two observations that contradict each other: each is named. O4 = 1 is
// ruled out through O8, below it; O8 = 2 by its row under O4 = 1.
TEST(DiagImpossibleEvidence, EachObservationTheOthersRuleOutIsNamed) {
  TwoFaultsTwoTests n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  // Observed together they would be refused at once: O8's row rules the
  // pair out. Observed before the row changes, they are found impossible
  // by the calls that compute from them.
  ASSERT_NO_FATAL_FAILURE(n.ObserveBothThenRuleOut(session));
  ASSERT_EQ(session.UpdateFaultBeliefs(), -43);
  EXPECT_EQ(session.GetImpossibleObservationsText(),
            "Observation 'O4' = 'State1' is impossible given the other evidence (through the observations below or "
            "beside it); release it (releaseObservation), or another observation it contradicts\n"
            "Observation 'O8' = 'State2' is impossible given the other evidence: row 1 (O4 = 'State1') of its "
            "probability table, the only row the other evidence leaves possible, gives it probability 0; release it "
            "(releaseObservation) or change the table");
  // Released, nothing is left to name.
  ASSERT_EQ(session.ReleaseObservation(n.o8), 0);
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  EXPECT_EQ(session.GetImpossibleObservationsText(), "");
}

// O8 = 2 and O4 = 1 observed while O8's row under O4 = 1 is (0.13, 0.77,
// 0.1); a session that ranked then finds the evidence impossible once the
// row is (0.13, 0.87, 0): the refusals keep the fault beliefs, rows and
// values of the last ranking, the evidence and the targets the caller set.
TEST(DiagImpossibleEvidence, ATableChangeThatMakesTheObservationsImpossibleKeepsTheLastResults) {
  TwoFaultsTwoTests n;
  ASSERT_EQ(n.net.GetNode(n.o8)->GetDefinition()->SetDefinition(
                std::vector<double>{0.32, 0, 0.68, 0.13, 0.77, 0.1, 0.3, 0, 0.7}),
            0);
  int spare = AddCpt(n.net, "T", 2, {n.f2}, {0.9, 0.1, 0.5, 0.5, 0.2, 0.8});
  MakeTest(n.net, spare);
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(1), 0);
  ASSERT_EQ(session.InstantiateObservation(n.o8, 2), 0);
  ASSERT_EQ(session.InstantiateObservation(n.o4, 1), 0);
  ASSERT_EQ(n.net.SetTarget(spare, true), 0);
  ASSERT_EQ(session.UpdateFaultBeliefsAndTests(), 0);
  ASSERT_EQ(session.GetTestResults().size(), 1u);
  ASSERT_EQ(n.net.GetNode(n.o8)->GetDefinition()->SetDefinition(
                std::vector<double>{0.32, 0, 0.68, 0.13, 0.87, 0, 0.3, 0, 0.7}),
            0);
  ExpectEveryCallRefused(session, -43);
  EXPECT_EQ(session.GetTestResults().size(), 1u);
  EXPECT_TRUE(n.net.IsTarget(spare));
}

// F (0.1, 0.9), fault F = 0, with its test T (0.9, 0.1 | 0.2, 0.8). Apart
// from them A (0.5, 0.5) and C (0, 1), parents of B, with B | A, C =
// (0.5, 0.5 | 1, 0 | 0.5, 0.5 | 0.3, 0.7): A = 0 and B = 1 are impossible
// (C = 1 makes B = 0 certain, C = 0 has probability 0). Set while C is
// (0.5, 0.5), and C then made (0, 1): set afresh, the second would be
// refused, as it implies C = 0, which C's table rules out.
struct FaultApartFromAContradiction {
  explicit FaultApartFromAContradiction(bool abTests, bool cTest) {
    f = AddCpt(net, "F", 2, {}, {0.1, 0.9});
    t = AddCpt(net, "T", 2, {f}, {0.9, 0.1, 0.2, 0.8});
    a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    c = AddCpt(net, "C", 2, {}, {0, 1});
    b = AddCpt(net, "B", 2, {a, c}, {0.5, 0.5, 1, 0, 0.5, 0.5, 0.3, 0.7});
    MakeFaultNode(net, f, {0});
    MakeTest(net, t);
    if (abTests) {
      MakeTest(net, a);
      MakeTest(net, b);
    }
    if (cTest) MakeTest(net, c);
  }
  VRK_network net;
  int f, t, a, c, b;
};

TEST(DiagImpossibleEvidence, AContradictionApartFromTheFaultsCountsWhereTheSessionAsksForWhatRestsOnIt) {
  struct Case {
    const char* name;
    bool abTests;  // A and B tests observed through the session, else evidence set on the network
    bool cTest;    // C an unperformed test, whose outcomes rest on the contradiction
    bool dSep;     // which then skips C, not below F
    int faultStatus, rankingStatus;
  } cases[] = {
      {"observations contradict each other", true, false, false, -43, -43},
      {"evidence on the network beside an unperformed test", false, true, false, 0, -43},
      {"evidence on the network that no test rests on", false, false, false, 0, 0},
      {"evidence on the network beside a test d-separation skips", false, true, true, 0, 0},
  };
  for (const Case& k : cases) {
    for (bool nested : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.name << (nested ? ", through the discretized copy" : ""));
      FaultApartFromAContradiction n(k.abTests, k.cTest);
      if (nested) AddEquationNodeApart(n.net);
      VRK_diagNetwork session(&n.net);
      session.dSep = k.dSep;
      ASSERT_EQ(session.SetPursuedFault(0), 0);
      VRK_nodeDef* cTable = n.net.GetNode(n.c)->GetDefinition();
      ASSERT_EQ(cTable->SetDefinition(std::vector<double>{0.5, 0.5}), 0);
      if (k.abTests) {
        ASSERT_EQ(session.InstantiateObservation(n.a, 0), 0);
        ASSERT_EQ(session.InstantiateObservation(n.b, 1), 0);
      } else {
        ASSERT_EQ(n.net.GetNode(n.a)->GetValue()->SetEvidence(0), 0);
        ASSERT_EQ(n.net.GetNode(n.b)->GetValue()->SetEvidence(1), 0);
      }
      ASSERT_EQ(cTable->SetDefinition(std::vector<double>{0, 1}), 0);
      double pe = -1;
      std::vector<std::vector<double>> posteriors;
      // (Enumeration takes no equation node.)
      if (!nested) {
        ASSERT_EQ(tarsk_test::EnumeratePosteriors(n.net, posteriors, &pe), -43);
      }
      if (k.faultStatus != 0) {
        ExpectEveryCallRefused(session, k.faultStatus);
        continue;
      }
      ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
      EXPECT_NEAR(Probability(session, 0), 0.1, 1e-15);
      EXPECT_EQ(session.FindMostLikelyFault(), 0);
      if (k.rankingStatus != 0) {
        // The fault beliefs just computed stay; the ranking and the call that
        // does both refuse, leaving them.
        ExpectRefusedLeavingAll(session, k.rankingStatus, [&] { return session.UpdateTestStrengths(); }, "ranking");
        ExpectRefusedLeavingAll(session, k.rankingStatus, [&] { return session.UpdateFaultBeliefsAndTests(); },
                                "fault beliefs and ranking");
        continue;
      }
      ASSERT_EQ(session.UpdateFaultBeliefsAndTests(), 0);
      // T's row: P(T = pos) = 0.1 * 0.9 + 0.9 * 0.2 = 0.27, and F = 0 after
      // each outcome 0.09 / 0.27 and 0.01 / 0.73.
      const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
      const std::vector<double>& values = session.GetResultValues();
      ASSERT_EQ(rows[0].node, n.t);
      const size_t at = static_cast<size_t>(rows[0].probabilitiesAt), post = static_cast<size_t>(rows[0].posteriorsAt);
      EXPECT_NEAR(values[at], 0.27, 1e-12);
      EXPECT_NEAR(values[at + 1], 0.73, 1e-12);
      EXPECT_NEAR(values[post], 0.09 / 0.27, 1e-12);
      EXPECT_NEAR(values[post + 1], 0.01 / 0.73, 1e-12);
      if (k.cTest) {
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].node, VRK_diagTestResult::kSkipNotBelowFault);
      }
    }
  }
}

// F (0.1, 0.9) -> T (0.9, 0.05, 0.05 | 0.2, 0.4, 0.4) -> X, T a test of F,
// X an auxiliary node with X | T = (0.5, 0.5, 0 | 0.3, 0.3, 0.4 | 0.3,
// 0.3, 0.4): X = 2 set on the network and T = 0 observed through the
// session are impossible together (observed after X = 2, T = 0 is refused;
// so X's row under T = 0 is made (0.5, 0.5, 0) after both), but T's
// observation separates X from the fault and from T itself, as it does for
// the network's update with them as targets: the session answers P(F = 0 |
// T = 0) = 0.09 / 0.27.
TEST(DiagImpossibleEvidence, EvidenceThatAnObservationSeparatesFromFaultsAndObservationsIsLeftOut) {
  VRK_network net;
  int f = AddCpt(net, "F", 2, {}, {0.1, 0.9});
  int t = AddCpt(net, "T", 3, {f}, {0.9, 0.05, 0.05, 0.2, 0.4, 0.4});
  int x = AddCpt(net, "X", 3, {t}, {0.5, 0.5, 0, 0.3, 0.3, 0.4, 0.3, 0.3, 0.4});
  MakeFaultNode(net, f, {0});
  MakeTest(net, t);
  VRK_diagNetwork session(&net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(2), 0);
  ExpectRefusedLeavingAll(session, -26, [&] { return session.InstantiateObservation(t, 0); }, "T = 0 after X = 2");
  VRK_nodeDef* xTable = net.GetNode(x)->GetDefinition();
  ASSERT_EQ(xTable->SetDefinition(std::vector<double>{0.4, 0.4, 0.2, 0.3, 0.3, 0.4, 0.3, 0.3, 0.4}), 0);
  ASSERT_EQ(session.InstantiateObservation(t, 0), 0);
  ASSERT_EQ(xTable->SetDefinition(std::vector<double>{0.5, 0.5, 0, 0.3, 0.3, 0.4, 0.3, 0.3, 0.4}), 0);
  std::vector<std::vector<double>> posteriors;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, posteriors, nullptr), -43);
  ASSERT_EQ(session.UpdateFaultBeliefsAndTests(), 0);
  EXPECT_NEAR(Probability(session, 0), 0.09 / 0.27, 1e-12);
  // The same contradiction between the test and the fault is refused.
  ASSERT_EQ(net.GetNode(t)->GetDefinition()->SetDefinition(std::vector<double>{0, 0.5, 0.5, 0, 0.5, 0.5}), 0);
  ExpectEveryCallRefused(session, -43);
}

// Likelihoods on the network weigh the ranking as they weigh the faults:
// F (0.1, 0.9) with the test T (0.9, 0.1 | 0.2, 0.8) and L (0.7, 0.3 |
// 0.4, 0.6), L's likelihoods (0.2, 0.8). T's outcome probabilities and the
// fault's posteriors after each are enumeration's.
TEST(DiagImpossibleEvidence, ARankingWeighsTheLikelihoodsOnTheNetwork) {
  tarsk_test::OneFaultOneTest n;
  int l = AddCpt(n.net, "L", 2, {n.fault}, {0.7, 0.3, 0.4, 0.6});
  ASSERT_EQ(n.net.GetNode(l)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.8}), 0);
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(session.UpdateFaultBeliefsAndTests(), 0);
  std::vector<std::vector<double>> prior;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(n.net, prior, nullptr), 0);
  // By hand: P(F = 0 | likelihoods) = 0.1 * 0.38 / (0.1 * 0.38 + 0.9 * 0.56).
  const double f0 = 0.1 * 0.38 / (0.1 * 0.38 + 0.9 * 0.56);
  EXPECT_NEAR(prior[static_cast<size_t>(n.fault)][0], f0, 1e-15);
  EXPECT_NEAR(Probability(session, 0), f0, 1e-12);
  const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
  const std::vector<double>& values = session.GetResultValues();
  ASSERT_EQ(rows.size(), 1u);
  for (int i = 0; i < 2; i++) {
    EXPECT_NEAR(values[static_cast<size_t>(rows[0].probabilitiesAt + i)], prior[static_cast<size_t>(n.test)][static_cast<size_t>(i)], 1e-12);
    VRK_network scratch(n.net);
    ASSERT_EQ(scratch.GetNode(n.test)->GetValue()->SetEvidence(i), 0);
    std::vector<std::vector<double>> after;
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(scratch, after, nullptr), 0);
    EXPECT_NEAR(values[static_cast<size_t>(rows[0].posteriorsAt + i)], after[static_cast<size_t>(n.fault)][0], 1e-12);
  }
}

}  // namespace

}  // namespace diag_impossible_evidence_test
