// Diagnosis of a network with equation nodes through its discretized copy:
// faults beyond nominal bounds, evidence handed down as interval indices, and
// fault beliefs and ranking rows mapped back.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/node.h"
#include "support/diag_networks.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace diag_equation_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::Intervals;
using tarsk_test::MakeFaultNode;
using tarsk_test::MakeTest;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Discrete fault D, discrete test T below it; equation fault E (uniform on
// [0, 4), four unit intervals, faulty at or above 3) with an equation test
// Y = E + noise below it, and a constant equation C observed as a test.
struct EquationNetwork {
  EquationNetwork() {
    d = AddCpt(net, "D", 2, {}, {0.1, 0.9});
    t = AddCpt(net, "T", 2, {d}, {0.9, 0.1, 0.2, 0.8});
    e = AddEquation(net, "E", "E=Uniform(0,4)", 0, 4);
    y = AddEquation(net, "Y", "Y=E+Normal(0,0.3)", -2, 6);
    c = AddEquation(net, "C", "C=2", 0, 4);
    EXPECT_EQ(EquationOf(net, e)->SetDiscIntervals(Intervals({1, 2, 3, 4}), 0, 4), 0);
    EXPECT_EQ(EquationOf(net, y)->SetDiscIntervals(Intervals({0, 2, 4, 6}), -2, 6), 0);
    EXPECT_EQ(EquationOf(net, c)->SetDiscIntervals(Intervals({2, 4}), 0, 4), 0);
    EXPECT_EQ(EquationOf(net, e)->SetNominalBounds(-kInfinity, 3), 0);
    MakeFaultNode(net, d, {0});
    net.GetNode(e)->SetDiagType(VRK_node::kDiagTarget);
    MakeTest(net, t);
    MakeTest(net, y);
    MakeTest(net, c);
  }
  VRK_network net;
  int d, t, e, y, c;
};

std::vector<int> List(const VRK_intArray& list) { return std::vector<int>(list.Items(), list.Items() + list.GetSize()); }

TEST(EquationDiagnosis, FaultsBeyondNominalBoundsMapToFlaggedIntervals) {
  EquationNetwork n;
  VRK_diagNetwork session(&n.net);
  ASSERT_NE(session.GetNestedSession(), nullptr);
  ASSERT_EQ(session.GetNumberOfFaults(), 2);
  EXPECT_TRUE((session.GetFault(0) == VRK_diagFault{n.d, 0}));
  EXPECT_TRUE((session.GetFault(1) == VRK_diagFault{n.e, 1}));  // only the upper bound is finite
  VRK_intArray outcomes;
  session.GetEquationFaultOutcomes(n.e, 1, outcomes);
  EXPECT_EQ(List(outcomes), std::vector<int>{3});
  session.GetEquationFaultOutcomes(n.e, -1, outcomes);
  EXPECT_TRUE(List(outcomes).empty());
}

TEST(EquationDiagnosis, FaultBeliefsComeFromTheNestedSession) {
  EquationNetwork n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  VRK_network* nested = session.GetNestedNetwork();
  double pd, pe;
  ASSERT_EQ(session.GetFaultProbability(0, pd), 0);
  ASSERT_EQ(session.GetFaultProbability(1, pe), 0);
  EXPECT_NEAR(pd, 0.1, 1e-12);
  EXPECT_EQ(pe, nested->GetNode(n.e)->GetValue()->GetMatrix()->GetItem(3));
  EXPECT_NEAR(pe, 0.25, 0.03);  // a quarter of a uniform, up to discretization sampling
  // Nodes outside the faults have no value computed.
  EXPECT_FALSE(n.net.GetNode(n.t)->GetValue()->IsValid());
}

TEST(EquationDiagnosis, ContinuousEvidenceReachesTheCopyAsItsInterval) {
  EquationNetwork n;
  VRK_diagNetwork session(&n.net);
  EXPECT_EQ(session.InstantiateObservation(n.y, 0), -51);  // an outcome for an equation
  EXPECT_EQ(session.InstantiateObservation(n.t, 0.5), -51);
  ASSERT_EQ(session.InstantiateObservation(n.y, 4.5), 0);
  ASSERT_EQ(session.InstantiateObservation(n.c, 3.0), 0);
  EXPECT_EQ(List(session.GetUnperformedObservations()), std::vector<int>{n.t});
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  VRK_network* nested = session.GetNestedNetwork();
  EXPECT_EQ(nested->GetNode(n.y)->GetValue()->GetEvidence(), 3);
  // A constant equation passes nothing down.
  EXPECT_FALSE(nested->GetNode(n.c)->GetValue()->HasEvidence());
  double pe;
  ASSERT_EQ(session.GetFaultProbability(1, pe), 0);
  EXPECT_GT(pe, 0.5);  // Y in [4, 6) makes E >= 3 likely
}

TEST(EquationDiagnosis, RankingRowsAreTheNestedRowsInOuterOrder) {
  EquationNetwork n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.InstantiateObservation(n.c, 3.0), 0);
  ASSERT_EQ(session.ReleaseObservation(n.c), 0);  // outer list: T, Y, C
  ASSERT_EQ(session.InstantiateObservation(n.t, 1), 0);
  ASSERT_EQ(session.ReleaseObservation(n.t), 0);  // outer list: Y, C, T
  ASSERT_EQ(session.SetPursuedFault(1), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  const VRK_diagNetwork* nested = session.GetNestedSession();
  ASSERT_EQ(List(nested->GetPursuedFaults()), std::vector<int>{nested->FindFault(n.e, 3)});
  std::vector<int> order = List(session.GetUnperformedObservations());
  ASSERT_EQ(order, (std::vector<int>{n.y, n.c, n.t}));
  ASSERT_EQ(session.GetTestResults().size(), 3u);
  for (size_t i = 0; i < order.size(); i++) {
    int at = nested->GetUnperformedObservations().FindPosition(order[i]);
    ASSERT_GE(at, 0);
    const VRK_diagTestResult& mine = session.GetTestResults()[i];
    const VRK_diagTestResult& theirs = nested->GetTestResults()[static_cast<size_t>(at)];
    EXPECT_EQ(mine.node, theirs.node);
    EXPECT_EQ(mine.value, theirs.value);
    EXPECT_EQ(mine.probabilitiesAt, theirs.probabilitiesAt);
  }
  EXPECT_EQ(session.GetResultValues(), nested->GetResultValues());
  // Y tells about E, T does not.
  EXPECT_GT(session.GetTestResults()[0].value, 0.1);
  EXPECT_NEAR(session.GetTestResults()[2].value, 0.0, 1e-12);
  // The alpha values were read, and so added, on the outer network.
  EXPECT_GE(n.net.GetUserProperties().FindProperty("DIAG_alphaValue"), 0);
  EXPECT_GE(n.net.GetUserProperties().FindProperty("DIAG_maxAlphaValue"), 0);
}

// Tests observed on the network directly (a continuous value on the equation
// test Y, an outcome on the discrete test T) stay among the unperformed tests
// and tell nothing more: under every single-fault measure their rows are
// rated 0, as a discrete test observed on the network is in a session
// without equation nodes, not -1 as tests left without a row.
TEST(EquationDiagnosis, TestsObservedOnTheNetworkAreRatedZero) {
  for (unsigned code : {0x200u, 0x400u, 0x800u}) {
    SCOPED_TRACE(code);
    EquationNetwork n;
    VRK_diagNetwork session(&n.net);
    ASSERT_EQ(n.net.GetNode(n.y)->GetValue()->SetEvidence(4.5), 0);
    ASSERT_EQ(n.net.GetNode(n.t)->GetValue()->SetEvidence(0), 0);
    ASSERT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.t, n.y, n.c}));
    ASSERT_EQ(session.SetPursuedFault(1), 0);
    ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
    ASSERT_EQ(rows.size(), 3u);
    for (int i : {0, 1}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[static_cast<size_t>(i)].node, i == 0 ? n.t : n.y);
      EXPECT_NEAR(rows[static_cast<size_t>(i)].measure, 0.0, 1e-12);
      EXPECT_NEAR(rows[static_cast<size_t>(i)].value, 0.0, 1e-12);
      EXPECT_EQ(rows[static_cast<size_t>(i)].cost, 0.0);
    }
    // Y's observed interval [4, 6) has probability 1 in its details, and the
    // fault's posterior is the one the fault beliefs give.
    const VRK_diagTestResult& y = rows[1];
    ASSERT_GE(y.probabilitiesAt, 0);
    const std::vector<double>& values = session.GetResultValues();
    EXPECT_EQ(values[static_cast<size_t>(y.probabilitiesAt) + 3], 1.0);
    ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
    double pe = -1;
    ASSERT_EQ(session.GetFaultProbability(1, pe), 0);
    EXPECT_GT(pe, 0.5);
    EXPECT_NEAR(values[static_cast<size_t>(y.posteriorsAt) + 3], pe, 1e-12);
  }
}

// The discretized copy is built afresh for every use, so that it follows the
// network, with one seed per session: the fault beliefs and the ranking read
// one set of sampled tables (the prior a ranking measures from is the fault's
// probability), an unchanged network gives the same numbers every time, and a
// changed equation is sampled anew.
TEST(EquationDiagnosis, FaultBeliefsAndRankingReadOneDiscretization) {
  EquationNetwork n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(1), 0);
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  double pe = -1, again = -1;
  ASSERT_EQ(session.GetFaultProbability(1, pe), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  ASSERT_EQ(session.GetFaultProbability(1, again), 0);
  EXPECT_EQ(again, pe);
  // Y's row under 0x800: posterior after each outcome less the prior.
  const std::vector<int> order = List(session.GetUnperformedObservations());
  const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), n.y) - order.begin());
  ASSERT_LT(at, order.size());
  const VRK_diagTestResult& y = session.GetTestResults()[at];
  const std::vector<double>& values = session.GetResultValues();
  for (int i = 0; i < 4; i++) {
    double posterior = values[static_cast<size_t>(y.posteriorsAt + i)];
    double measure = values[static_cast<size_t>(y.outcomeMeasuresAt + i)];
    EXPECT_NEAR(posterior - measure, pe, 1e-12) << "outcome " << i;
  }
  // E uniform on [2, 4): half its mass at or above 3, up to sampling.
  ASSERT_EQ(EquationOf(n.net, n.e)->SetEquation("E=Uniform(2,4)", nullptr, nullptr), 0);
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  ASSERT_EQ(session.GetFaultProbability(1, pe), 0);
  EXPECT_NEAR(pe, 0.5, 0.05);
}

}  // namespace

}  // namespace diag_equation_test
