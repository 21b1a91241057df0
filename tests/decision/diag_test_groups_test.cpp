// Test groups in rankings: a group's node is read at its outcome 1 when a
// cost is looked up and at nothing else (the probabilities the measures
// read are those the evidence gives), and every measure charges a test of a
// group not yet started the group's cost on top of its own. Expected
// numbers by hand (Bayes' rule) and, for every code, from the brute-force
// oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "foundation/user_properties.h"
#include "network/node.h"
#include "support/diag_brute.h"
#include "support/diag_networks.h"
#include "support/network_builder.h"

namespace diag_test_groups_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::MakeFaultNode;
using tarsk_test::MakeTest;
using tarsk_test::SetCosts;

const unsigned kEveryCode[] = {0x200, 0x400, 0x800, 0x101, 0x102, 0x103, 0x104, 0x105,
                               0x41,  0x81,  0x0a,  0x12,  0x22,  0x0c,  0x14,  0x24};

void MakeGroup(VRK_network& net, int node) {
  net.GetNode(node)->Header().GetUserProperties().AddProperty("DIAG_TESTGROUPCOST", "True");
}

// G (0.5, 0.5) -> F (0.9, 0.1 | 0.2, 0.8) -> T1 (0.9, 0.1 | 0.2, 0.8),
// F -> T2 (0.7, 0.3 | 0.4, 0.6); F's fault at outcome 0; G a group of cost
// 0 over T1, whose cost is 0.25 at G = 0 and 0.5 at G = 1.
struct GroupAboveTheFault {
  GroupAboveTheFault() {
    g = AddCpt(net, "G", 2, {}, {0.5, 0.5});
    f = AddCpt(net, "F", 2, {g}, {0.9, 0.1, 0.2, 0.8});
    t1 = AddCpt(net, "T1", 2, {f}, {0.9, 0.1, 0.2, 0.8});
    t2 = AddCpt(net, "T2", 2, {f}, {0.7, 0.3, 0.4, 0.6});
    MakeFaultNode(net, f, {0});
    MakeTest(net, t1);
    MakeTest(net, t2);
    MakeGroup(net, g);
    EXPECT_EQ(net.AddCostArc(g, t1), 0);
    SetCosts(net, g, {0});
    SetCosts(net, t1, {0.25, 0.5});
    SetCosts(net, t2, {0.125});
  }
  VRK_network net;
  int g, f, t1, t2;
};

// P(F = 0) = 0.5 * 0.9 + 0.5 * 0.2 = 0.55. T1: P(T1 = 0) = 0.585, P(F = 0 |
// T1 = 0) = 0.495 / 0.585, P(F = 0 | T1 = 1) = 0.055 / 0.415. T2: P(T2 = 0) =
// 0.565, P(F = 0 | T2 = 0) = 0.385 / 0.565, P(F = 0 | T2 = 1) = 0.165 /
// 0.435. Read with G = 1 as evidence they would be -0.5197 and -0.4389.
TEST(DiagTestGroups, TheGroupsNodeMovesNoProbability) {
  GroupAboveTheFault n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(session.FindFault(n.f, 0)), 0);
  ASSERT_EQ(session.SetSingleFaultAlgorithm(0x800), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<double>& values = session.GetResultValues();
  struct Expected {
    int test;
    double q0, after0, after1, cost;
  } expected[] = {{n.t1, 0.585, 0.495 / 0.585, 0.055 / 0.415, 0.5},
                  {n.t2, 0.565, 0.385 / 0.565, 0.165 / 0.435, 0.125}};
  for (size_t r = 0; r < 2; r++) {
    const Expected& e = expected[r];
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r].node, e.test);
    EXPECT_NEAR(values[static_cast<size_t>(rows[r].probabilitiesAt)], e.q0, 1e-12);
    EXPECT_NEAR(values[static_cast<size_t>(rows[r].posteriorsAt)], e.after0, 1e-12);
    EXPECT_NEAR(values[static_cast<size_t>(rows[r].posteriorsAt) + 1], e.after1, 1e-12);
    EXPECT_NEAR(rows[r].measure, e.after1 - 0.55, 1e-12);
    EXPECT_NEAR(rows[r].cost, e.cost, 1e-12);
    EXPECT_NEAR(rows[r].value, std::fabs(e.after1 - 0.55) - e.cost, 1e-12);
  }
  EXPECT_NEAR(rows[0].measure, -0.41747, 1e-5);
  EXPECT_NEAR(rows[1].measure, -0.17069, 1e-5);

  // The other single-fault measures against the oracle, from the same
  // probabilities; the group's node holds no evidence afterwards.
  tarsk_test::DiagBrute brute(n.net);
  const std::vector<double> w0 = brute.Weights({});
  for (unsigned code : {0x200u, 0x400u, 0x800u}) {
    SCOPED_TRACE(code);
    ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    for (size_t r = 0; r < 2; r++) {
      int t = session.GetUnperformedObservations()[static_cast<int>(r)];
      tarsk_test::CheckRow(session.GetTestResults()[r],
                           tarsk_test::ExpectRow(n.net, brute, w0, code, {session.GetFault(0)}, t, 1.0), t);
    }
  }
  EXPECT_FALSE(n.net.GetNode(n.g)->GetValue()->HasEvidence());
}

// Faults F1 (below the group's node G) and F2, tests T1 below F1 and T2,
// T3 below F2, all three in the group G of cost 5 (G's node read at its
// outcome 1, which costs T1 2, T2 4 and T3 -1, a cost of none).
struct ThreeTestsInAGroup {
  ThreeTestsInAGroup() {
    g = AddCpt(net, "G", 2, {}, {0.5, 0.5});
    f1 = AddCpt(net, "F1", 2, {g}, {0.3, 0.7, 0.6, 0.4});
    f2 = AddCpt(net, "F2", 2, {}, {0.4, 0.6});
    t1 = AddCpt(net, "T1", 2, {f1}, {0.9, 0.1, 0.2, 0.8});
    t2 = AddCpt(net, "T2", 2, {f2}, {0.7, 0.3, 0.4, 0.6});
    t3 = AddCpt(net, "T3", 2, {f1, f2}, {0.9, 0.1, 0.6, 0.4, 0.5, 0.5, 0.1, 0.9});
    MakeFaultNode(net, f1, {0});
    MakeFaultNode(net, f2, {0});
    for (int t : {t1, t2, t3}) {
      MakeTest(net, t);
      EXPECT_EQ(net.AddCostArc(g, t), 0);
    }
    MakeGroup(net, g);
    SetCosts(net, g, {5});
    SetCosts(net, t1, {1, 2});
    SetCosts(net, t2, {3, 4});
    SetCosts(net, t3, {3, -1});
  }
  VRK_network net;
  int g, f1, f2, t1, t2, t3;
};

void Rank(VRK_diagNetwork& session, unsigned code, int f1, int f2) {
  if (code >= 0x200) {
    ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
    ASSERT_EQ(session.SetPursuedFault(session.FindFault(f1, 0)), 0);
  } else {
    ASSERT_EQ(session.SetMultiFaultAlgorithm(code), 0);
    VRK_intArray pursued;
    pursued.Add(session.FindFault(f1, 0));
    pursued.Add(session.FindFault(f2, 0));
    ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
  }
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
}

double CostOf(const VRK_diagNetwork& session, int test) {
  const VRK_intArray& unperformed = session.GetUnperformedObservations();
  for (int i = 0; i < unperformed.GetSize(); i++)
    if (unperformed[i] == test) return session.GetTestResults()[static_cast<size_t>(i)].cost;
  ADD_FAILURE() << "test " << test << " not ranked";
  return -1;
}

// Every measure charges the same: the group's cost on top while no test of
// it is performed (T3's own -1 counts as 0, not as a rebate on the group's
// cost), nothing on top afterwards.
TEST(DiagTestGroups, EveryMeasureChargesTheGroupsCostUntilATestOfItIsPerformed) {
  for (unsigned code : kEveryCode) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    ThreeTestsInAGroup n;
    VRK_diagNetwork session(&n.net);
    for (int round = 0; round < 2; round++) {  // a second ranking adds nothing twice
      Rank(session, code, n.f1, n.f2);
      if (testing::Test::HasFatalFailure()) return;
      EXPECT_DOUBLE_EQ(CostOf(session, n.t1), 7.0);
      EXPECT_DOUBLE_EQ(CostOf(session, n.t2), 9.0);
      EXPECT_DOUBLE_EQ(CostOf(session, n.t3), 5.0);
    }
    ASSERT_EQ(session.InstantiateObservation(n.t2, 0), 0);
    Rank(session, code, n.f1, n.f2);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_DOUBLE_EQ(CostOf(session, n.t1), 2.0);
    EXPECT_DOUBLE_EQ(CostOf(session, n.t3), 0.0);
    // The session's own cost tables are never touched.
    EXPECT_EQ(n.net.GetNode(n.t1)->GetCost().GetItem(1), 2.0);
  }
}

// Every row of every code against the oracle, with the group's node above a
// fault, before and after a test of the group is performed.
TEST(DiagTestGroups, EveryCodeAgainstEnumeration) {
  for (unsigned code : kEveryCode) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    ThreeTestsInAGroup n;
    VRK_diagNetwork session(&n.net);
    for (int performed = 0; performed < 2; performed++) {
      if (performed) {
        ASSERT_EQ(session.InstantiateObservation(n.t2, 1), 0);
      }
      Rank(session, code, n.f1, n.f2);
      if (testing::Test::HasFatalFailure()) return;
      tarsk_test::DiagBrute brute(n.net);
      const std::vector<double> w0 = brute.Weights({});
      std::vector<VRK_diagFault> pursued = {session.GetFault(session.FindFault(n.f1, 0)),
                                            session.GetFault(session.FindFault(n.f2, 0))};
      const VRK_intArray& unperformed = session.GetUnperformedObservations();
      ASSERT_EQ(session.GetTestResults().size(), static_cast<size_t>(unperformed.GetSize()));
      for (int r = 0; r < unperformed.GetSize(); r++) {
        int t = unperformed[r];
        SCOPED_TRACE(t);
        tarsk_test::CheckRow(session.GetTestResults()[static_cast<size_t>(r)],
                             tarsk_test::ExpectRow(n.net, brute, w0, code, pursued, t, 1.0), t);
      }
    }
  }
}

// A group under another: G2's tests carry G2's cost and G1's while neither
// group is started; performing a test of G2 starts both.
TEST(DiagTestGroups, AGroupBelowAGroupCarriesItsCost) {
  for (unsigned code : kEveryCode) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    ThreeTestsInAGroup n;
    int g2 = AddCpt(n.net, "G2", 2, {n.f2}, {0.5, 0.5, 0.1, 0.9});
    ASSERT_EQ(n.net.RemoveCostArc(n.g, n.t3), 0);
    ASSERT_EQ(n.net.AddCostArc(n.g, g2), 0);
    ASSERT_EQ(n.net.AddCostArc(g2, n.t3), 0);
    MakeGroup(n.net, g2);
    SetCosts(n.net, g2, {10, 20});  // at G = 0 and G = 1
    SetCosts(n.net, n.t3, {0.5, 0.25});  // at G2 = 0 and G2 = 1
    VRK_diagNetwork session(&n.net);
    Rank(session, code, n.f1, n.f2);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_DOUBLE_EQ(CostOf(session, n.t3), 0.25 + 20 + 5);
    EXPECT_DOUBLE_EQ(CostOf(session, n.t1), 7.0);
    ASSERT_EQ(session.InstantiateObservation(n.t3, 0), 0);
    Rank(session, code, n.f1, n.f2);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_DOUBLE_EQ(CostOf(session, n.t1), 2.0);
    EXPECT_DOUBLE_EQ(CostOf(session, n.t2), 4.0);
  }
}

// F (0.3, 0.7) -> T0 (0.9, 0.1 | 0.2, 0.8), F -> T1 (0.8, 0.2 | 0.3, 0.7),
// T0 -> T2 (0, 1 | 0.5, 0.5); G (0.5, 0.5) a group of cost 5 over T1 and T2,
// whose own costs are 2 and 3 at G = 1; T0 costs 1 and is in no group.
// T0 = 0 implies T2 = 1, yet neither T1 nor T2 is performed: both still pay
// the group's cost, until T1 is observed.
TEST(DiagTestGroups, AnImpliedOutcomeStartsNoGroup) {
  for (unsigned code : kEveryCode) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    VRK_network net;
    int g = AddCpt(net, "G", 2, {}, {0.5, 0.5});
    int f = AddCpt(net, "F", 2, {}, {0.3, 0.7});
    int f2 = AddCpt(net, "F2", 2, {}, {0.4, 0.6});
    int t0 = AddCpt(net, "T0", 2, {f}, {0.9, 0.1, 0.2, 0.8});
    int t1 = AddCpt(net, "T1", 2, {f, f2}, {0.8, 0.2, 0.6, 0.4, 0.3, 0.7, 0.1, 0.9});
    int t2 = AddCpt(net, "T2", 2, {t0}, {0, 1, 0.5, 0.5});
    MakeFaultNode(net, f, {0});
    MakeFaultNode(net, f2, {0});
    for (int t : {t0, t1, t2}) MakeTest(net, t);
    MakeGroup(net, g);
    ASSERT_EQ(net.AddCostArc(g, t1), 0);
    ASSERT_EQ(net.AddCostArc(g, t2), 0);
    SetCosts(net, g, {5});
    SetCosts(net, t0, {1});
    SetCosts(net, t1, {0, 2});
    SetCosts(net, t2, {0, 3});
    VRK_diagNetwork session(&net);
    ASSERT_EQ(session.InstantiateObservation(t0, 0), 0);
    Rank(session, code, f, f2);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(net.GetNode(t2)->GetValue()->HasPropagatedEvidence());
    EXPECT_EQ(session.GetUnperformedObservations().GetSize(), 2);
    EXPECT_DOUBLE_EQ(CostOf(session, t1), 7.0);
    EXPECT_DOUBLE_EQ(CostOf(session, t2), 8.0);
    // Every row against the oracle, whose rule for a started group is its
    // own: an observation of the group with a finding set.
    tarsk_test::DiagBrute brute(net);
    const std::vector<double> w0 = brute.Weights({});
    std::vector<VRK_diagFault> pursued = {session.GetFault(session.FindFault(f, 0)),
                                          session.GetFault(session.FindFault(f2, 0))};
    const VRK_intArray& unperformed = session.GetUnperformedObservations();
    for (int r = 0; r < unperformed.GetSize(); r++)
      tarsk_test::CheckRow(session.GetTestResults()[static_cast<size_t>(r)],
                           tarsk_test::ExpectRow(net, brute, w0, code, pursued, unperformed[r], 1.0), unperformed[r]);
    // Performing T1 starts the group: T2 pays its own cost alone.
    ASSERT_EQ(session.InstantiateObservation(t1, 1), 0);
    Rank(session, code, f, f2);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_DOUBLE_EQ(CostOf(session, t2), 3.0);
  }
}

// A cost that is no finite number, which a file can give a network though
// setNodeCost refuses it, refuses the ranking naming the node, a test's as a
// test group's, under every kind of measure; the last results and the
// network's tables stay as they were.
TEST(DiagTestGroups, ACostThatIsNoFiniteNumberRefusesTheRanking) {
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double bad;
    const char* text;
  } cases[] = {{std::numeric_limits<double>::quiet_NaN(), "NaN"}, {kInf, "infinity"}, {-kInf, "minus infinity"}};
  for (const Case& c : cases) {
    for (bool onGroup : {false, true}) {
      for (unsigned code : {0x800u, 0x101u}) {
        SCOPED_TRACE(testing::Message() << c.text << (onGroup ? " on the group" : " on T2") << " code 0x" << std::hex
                                        << code);
        ThreeTestsInAGroup n;
        VRK_diagNetwork session(&n.net);
        Rank(session, code, n.f1, n.f2);
        if (testing::Test::HasFatalFailure()) return;
        const std::string before = tarsk_test::DescribeSessionState(session);
        // Set as the native readers set it.
        if (onGroup) {
          ASSERT_EQ(n.net.GetNode(n.g)->SetCostValues({c.bad}), 0);
        } else {
          ASSERT_EQ(n.net.GetNode(n.t2)->SetCostValues({3, c.bad}), 0);
        }
        VRK_logCapture capture;
        EXPECT_EQ(session.UpdateTestStrengths(), -4);
        std::string messages;
        for (const std::string& m : capture.Messages()) messages += m + "\n";
        const std::string expected = std::string("The observation cost of ") + (onGroup ? "test group 'G'" : "node 'T2'") +
                                     " holds " + c.text + " at index " + (onGroup ? "0" : "1") + ": a cost must be a finite number";
        EXPECT_NE(messages.find(expected), std::string::npos) << messages;
        EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
      }
    }
  }
}

}  // namespace

}  // namespace diag_test_groups_test

namespace diag_test_groups_test {

namespace {

// F (0.5, 0.5) -> T0 (0.7, 0.3 | 0.3, 0.7), F -> T1 (0.9, 0.1 | 0.2, 0.8);
// F's fault at outcome 0, and F2 (0.4, 0.6) a fault node of its own for the
// multi-fault code. G a group over T0 and T1 (costs 1 and (3, 2) by G, read
// at G = 1: 1 and 2), whose own cost 5 depends on A (0, 1) through a cost
// arc A -> G; A's likelihoods make A impossible or leave it as it is.
struct GroupCostOnAnImpossibleNode {
  explicit GroupCostOnAnImpossibleNode(const std::vector<double>& likelihoods) {
    f = AddCpt(net, "F", 2, {}, {0.5, 0.5});
    f2 = AddCpt(net, "F2", 2, {}, {0.4, 0.6});
    t0 = AddCpt(net, "T0", 2, {f}, {0.7, 0.3, 0.3, 0.7});
    t1 = AddCpt(net, "T1", 2, {f}, {0.9, 0.1, 0.2, 0.8});
    g = AddCpt(net, "G", 2, {}, {0.5, 0.5});
    a = AddCpt(net, "A", 2, {}, {0, 1});
    MakeFaultNode(net, f, {0});
    MakeFaultNode(net, f2, {0});
    MakeTest(net, t0);
    MakeTest(net, t1);
    MakeGroup(net, g);
    EXPECT_EQ(net.AddCostArc(g, t0), 0);
    EXPECT_EQ(net.AddCostArc(g, t1), 0);
    EXPECT_EQ(net.AddCostArc(a, g), 0);
    SetCosts(net, g, {5, 5});
    SetCosts(net, t0, {1, 1});
    SetCosts(net, t1, {3, 2});
    EXPECT_EQ(net.GetNode(a)->GetValue()->SetVirtualEvidence(likelihoods), 0);
  }
  VRK_network net;
  int f, f2, t0, t1, g, a;
};

// Once T0 is performed (by the session or on the network) the group is
// started: T1 is charged its own 2 alone, and what the group's cost depends
// on plays no part, so A's impossible likelihoods refuse nothing. T0 = 0
// gives P(F = 0) = 0.35 / 0.5 = 0.7; P(T1 = 0) = 0.7 * 0.9 + 0.3 * 0.2 =
// 0.69, P(F = 0 | T1 = 0) = 0.63 / 0.69, P(F = 0 | T1 = 1) = 0.07 / 0.31.
// Before the group is started every test is charged the group's cost, which
// reads A: impossible likelihoods refuse the ranking (-43), possible ones
// charge T0 1 + 5 and T1 2 + 5.
TEST(DiagTestGroups, AStartedGroupsCostParentsPlayNoPart) {
  enum Start { kNone, kBySession, kOnNetwork };
  struct Case {
    Start start;
    bool impossible;
  } cases[] = {{kBySession, true},  {kOnNetwork, true},  {kBySession, false},
               {kOnNetwork, false}, {kNone, true},       {kNone, false}};
  for (const Case& c : cases) {
    for (unsigned code : {0x800u, 0x101u}) {
      SCOPED_TRACE(testing::Message() << "start " << c.start << (c.impossible ? " impossible" : " possible")
                                      << " code 0x" << std::hex << code);
      GroupCostOnAnImpossibleNode n(c.impossible ? std::vector<double>{1, 0} : std::vector<double>{1, 1});
      VRK_diagNetwork session(&n.net);
      if (c.start == kBySession) {
        ASSERT_EQ(session.InstantiateObservation(n.t0, 0), 0);
      } else if (c.start == kOnNetwork) {
        ASSERT_EQ(n.net.GetNode(n.t0)->GetValue()->SetEvidence(0), 0);
      }
      if (code >= 0x200) {
        ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
        ASSERT_EQ(session.SetPursuedFault(session.FindFault(n.f, 0)), 0);
      } else {
        ASSERT_EQ(session.SetMultiFaultAlgorithm(code), 0);
        VRK_intArray pursued;
        pursued.Add(session.FindFault(n.f, 0));
        pursued.Add(session.FindFault(n.f2, 0));
        ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
      }
      VRK_logCapture capture;
      int status = session.UpdateFaultBeliefsAndTests();
      if (c.start == kNone) {
        if (c.impossible) {
          EXPECT_EQ(status, -43);
          continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(CostOf(session, n.t0), 6, 1e-12);
        EXPECT_NEAR(CostOf(session, n.t1), 7, 1e-12);
        continue;
      }
      ASSERT_EQ(status, 0) << (capture.Messages().empty() ? "" : capture.Messages().back());
      double p = -1;
      ASSERT_EQ(session.GetFaultProbability(session.FindFault(n.f, 0), p), 0);
      EXPECT_NEAR(p, 0.7, 1e-12);
      EXPECT_NEAR(CostOf(session, n.t1), 2, 1e-12);
      if (code != 0x800) continue;
      const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
      const std::vector<double>& values = session.GetResultValues();
      const VRK_intArray& unperformed = session.GetUnperformedObservations();
      for (int i = 0; i < unperformed.GetSize(); i++) {
        if (unperformed[i] != n.t1) continue;
        const VRK_diagTestResult& row = rows[static_cast<size_t>(i)];
        EXPECT_NEAR(values[static_cast<size_t>(row.probabilitiesAt)], 0.69, 1e-12);
        EXPECT_NEAR(values[static_cast<size_t>(row.posteriorsAt)], 0.63 / 0.69, 1e-12);
        EXPECT_NEAR(values[static_cast<size_t>(row.posteriorsAt) + 1], 0.07 / 0.31, 1e-12);
        EXPECT_NEAR(row.measure, 0.07 / 0.31 - 0.7, 1e-12);
        EXPECT_NEAR(row.value, 0.7 - 0.07 / 0.31 - 2, 1e-12);
      }
    }
  }
}

}  // namespace

}  // namespace diag_test_groups_test
