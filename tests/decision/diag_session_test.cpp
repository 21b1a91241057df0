// The diagnosis session's bookkeeping: faults, pursued faults, observations,
// fault beliefs, the refusals of Update and the automatic-updating switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/string_array.h"
#include "foundation/user_properties.h"
#include "network/node.h"
#include "support/diag_networks.h"
#include "support/network_builder.h"

namespace diag_session_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::MakeFaultNode;
using tarsk_test::MakeTest;
using tarsk_test::OneFaultOneTest;

std::vector<int> List(const VRK_intArray& list) { return std::vector<int>(list.Items(), list.Items() + list.GetSize()); }

// Two fault nodes A (outcomes 0 and 2 are faults) and B (outcome 0), a test
// X below A, a test Y below B, and a test D with default outcome 1.
struct TwoFaultNodes {
  TwoFaultNodes() {
    a = AddCpt(net, "A", 3, {}, {0.2, 0.5, 0.3});
    b = AddCpt(net, "B", 2, {}, {0.6, 0.4});
    x = AddCpt(net, "X", 2, {a}, {0.9, 0.1, 0.1, 0.9, 0.5, 0.5});
    y = AddCpt(net, "Y", 2, {b}, {0.8, 0.2, 0.3, 0.7});
    d = AddCpt(net, "D", 2, {b}, {0.5, 0.5, 0.5, 0.5});
    MakeFaultNode(net, a, {0, 2});
    MakeFaultNode(net, b, {0});
    MakeTest(net, x);
    MakeTest(net, y);
    MakeTest(net, d);
    dynamic_cast<VRK_discDef*>(net.GetNode(d)->GetDefinition())->SetDefaultOutcome(1);
  }
  VRK_network net;
  int a, b, x, y, d;
};

VRK_discDef* Disc(VRK_network& net, int handle) {
  return dynamic_cast<VRK_discDef*>(net.GetNode(handle)->GetDefinition());
}

TEST(DiagSession, ConstructionCollectsFaultsDefaultsAndTests) {
  TwoFaultNodes n;
  n.net.SetAutoUpdate(true);
  {
    VRK_diagNetwork session(&n.net);
    EXPECT_FALSE(n.net.IsAutoUpdateOn());
    ASSERT_EQ(session.GetNumberOfFaults(), 3);
    EXPECT_TRUE((session.GetFault(0) == VRK_diagFault{n.a, 0}));
    EXPECT_TRUE((session.GetFault(1) == VRK_diagFault{n.a, 2}));
    EXPECT_TRUE((session.GetFault(2) == VRK_diagFault{n.b, 0}));
    EXPECT_EQ(session.FindFault(n.a, 2), 1);
    EXPECT_EQ(session.FindFault(n.a, 1), -2);
    // D starts with its default outcome as evidence and is not a test to rank.
    EXPECT_EQ(n.net.GetNode(n.d)->GetValue()->GetEvidence(), 1);
    EXPECT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.x, n.y}));
    EXPECT_EQ(session.GetSingleFaultAlgorithm(), 0x800u);
    EXPECT_EQ(session.GetMultiFaultAlgorithm(), 0x101u);
  }
  EXPECT_TRUE(n.net.IsAutoUpdateOn());
}

TEST(DiagSession, AlgorithmCodesOfTheWrongKindAreRefused) {
  OneFaultOneTest fx;
  VRK_diagNetwork session(&fx.net);
  EXPECT_EQ(session.SetSingleFaultAlgorithm(0x101), -2);
  EXPECT_EQ(session.SetMultiFaultAlgorithm(0x800), -2);
  EXPECT_EQ(session.SetMultiFaultAlgorithm(0x106), -2);
  EXPECT_EQ(session.SetSingleFaultAlgorithm(0x400), 0);
  EXPECT_EQ(session.SetMultiFaultAlgorithm(0x24), 0);
  EXPECT_EQ(session.GetSingleFaultAlgorithm(), 0x400u);
  EXPECT_EQ(session.GetMultiFaultAlgorithm(), 0x24u);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  // One pursued fault cannot be ranked with a multi-fault code.
  EXPECT_EQ(session.Update(0x101), -2);
}

TEST(DiagSession, PursuedFaultEdits) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  VRK_intArray list;
  EXPECT_EQ(session.SetPursuedFaults(list), -2);
  list.Add(0);
  list.Add(7);
  EXPECT_EQ(session.SetPursuedFaults(list), -2);
  EXPECT_EQ(session.GetPursuedFaults().GetSize(), 0);
  list[1] = 0;  // a repeated index is kept
  EXPECT_EQ(session.SetPursuedFaults(list), 0);
  EXPECT_EQ(List(session.GetPursuedFaults()), (std::vector<int>{0, 0}));
  EXPECT_EQ(session.GetPursuedFault(), -2);
  EXPECT_EQ(session.SetPursuedFault(3), -2);
  EXPECT_EQ(session.SetPursuedFault(2), 0);
  EXPECT_EQ(session.GetPursuedFault(), 2);
  EXPECT_EQ(session.AddPursuedFault(2), -2);
  EXPECT_EQ(session.AddPursuedFault(0), 0);
  EXPECT_EQ(session.RemovePursuedFault(1), -2);
  EXPECT_EQ(session.RemovePursuedFault(2), 0);
  EXPECT_EQ(List(session.GetPursuedFaults()), (std::vector<int>{0}));
}

TEST(DiagSession, ObservationsMoveBetweenPerformedAndUnperformed) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.InstantiateObservation(n.x, 1), 0);
  EXPECT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.y}));
  ASSERT_EQ(session.ReleaseObservation(n.x), 0);
  EXPECT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.y, n.x}));
  // Releasing a test that has no evidence leaves the list alone.
  EXPECT_EQ(session.ReleaseObservation(n.x), -2);
  EXPECT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.y, n.x}));
  // Evidence entered on the network directly keeps Y listed; releasing it
  // through the session must not list it twice.
  ASSERT_EQ(n.net.GetNode(n.y)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(session.ReleaseObservation(n.y), 0);
  EXPECT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.y, n.x}));
  EXPECT_EQ(session.InstantiateObservation(n.x, 5), n.net.GetNode(n.x)->GetValue()->SetEvidence(5));
}

// F -> O1, a copy of F, and F -> O2 with O2 = 0 certain when F = 0. O1 = 0
// implies F = 0 and so O2 = 0. Observing O2 = 0 tells nothing new (-4);
// O2 = 1 contradicts what O1 implies: -26 with the network's own reason, as
// setting it on the network gives. Neither changes anything.
TEST(DiagSession, AnObservationOtherEvidenceRulesOutIsRefusedAsTheNetworkRefusesIt) {
  VRK_network net;
  int f = AddCpt(net, "F", 2, {}, {0.3, 0.7});
  int o1 = AddCpt(net, "O1", 2, {f}, {1, 0, 0, 1});
  int o2 = AddCpt(net, "O2", 2, {f}, {1, 0, 0.4, 0.6});
  MakeFaultNode(net, f, {0});
  MakeTest(net, o1);
  MakeTest(net, o2);
  VRK_diagNetwork session(&net);
  ASSERT_EQ(session.InstantiateObservation(o1, 0), 0);
  ASSERT_TRUE(net.GetNode(o2)->GetValue()->HasPropagatedEvidence());
  const std::string before = tarsk_test::DescribeSessionState(session);
  net.GetLogger()->Flush();
  EXPECT_EQ(session.InstantiateObservation(o2, 1), -26);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "Outcome 'State1' of node 'O2' contradicts the evidence of other nodes, which implies its outcome "
               "'State0'");
  EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
  EXPECT_EQ(session.InstantiateObservation(o2, 0), -4);
  EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
  // The network refuses the same finding alike.
  EXPECT_EQ(net.GetNode(o2)->GetValue()->SetEvidence(1), -26);
}

// Only observations are instantiated: a fault node's evidence would settle
// the fault sought, and an auxiliary node is no test. Each refusal names the
// node and its role and leaves the evidence and the unperformed list alone.
TEST(DiagSession, OnlyObservationsAreInstantiated) {
  TwoFaultNodes n;
  int aux = AddCpt(n.net, "H", 2, {n.a}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  VRK_diagNetwork session(&n.net);
  struct Case {
    int node;
    const char* message;
  } cases[] = {
      {n.a, "Node 'A' is no observation of diagnosis (its diagnosis type is 0, a target, whose outcomes are the "
            "faults sought): only nodes of type 1 are instantiated as observations; set evidence on the network "
            "for any other node"},
      {aux, "Node 'H' is no observation of diagnosis (its diagnosis type is 2, auxiliary): only nodes of type 1 "
            "are instantiated as observations; set evidence on the network for any other node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    n.net.GetLogger()->Flush();
    EXPECT_EQ(session.InstantiateObservation(c.node, 0), -51);
    EXPECT_STREQ(n.net.GetLogger()->GetLastErrorMessage(), c.message);
    EXPECT_EQ(session.InstantiateObservation(c.node, 0.5), -51);
    EXPECT_FALSE(n.net.GetNode(c.node)->GetValue()->HasEvidence());
    EXPECT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.x, n.y}));
  }
}

// "No faults" and "no fault beliefs" are told apart whatever code the
// failed update had (here -4: the fault node's table holds no
// distribution); the update's code and reason stay with the session.
TEST(DiagSession, MostLikelyFaultTellsNoFaultsFromAFailedUpdate) {
  VRK_network noFaults;
  MakeTest(noFaults, AddCpt(noFaults, "T", 2, {}, {0.5, 0.5}));
  VRK_diagNetwork empty(&noFaults);
  EXPECT_EQ(empty.FindMostLikelyFault(), VRK_diagNetwork::kNoFaults);
  EXPECT_EQ(VRK_diagNetwork::kNoFaults, -2);

  OneFaultOneTest fx;
  ASSERT_EQ(fx.net.GetNode(fx.fault)->GetDefinition()->SetDefinition(std::vector<double>{0.3, 0.3}), 0);
  VRK_diagNetwork session(&fx.net);
  EXPECT_EQ(session.FindMostLikelyFault(), VRK_diagNetwork::kFaultBeliefsFailed);
  EXPECT_NE(VRK_diagNetwork::kFaultBeliefsFailed, VRK_diagNetwork::kNoFaults);
  std::string why;
  EXPECT_EQ(session.GetFaultBeliefStatus(why), -4);
  EXPECT_NE(why.find("sums to 0.6"), std::string::npos) << why;
  ASSERT_EQ(fx.net.GetNode(fx.fault)->GetDefinition()->SetDefinition(std::vector<double>{0.1, 0.9}), 0);
  EXPECT_EQ(session.FindMostLikelyFault(), 0);
}

// T a copy of the fault node F; T = 1 observed implies F = 1. F's table then
// set to (1, 0) makes that evidence impossible while F's value still reads
// valid (an implied node keeps its value): the most likely fault is not
// picked from it, the failed update's -43 stays with the session.
TEST(DiagSession, MostLikelyFaultIsNotReadFromEvidenceMadeImpossible) {
  VRK_network net;
  int f = AddCpt(net, "F", 2, {}, {0.5, 0.5});
  int t = AddCpt(net, "T", 2, {f}, {1, 0, 0, 1});
  MakeFaultNode(net, f, {1});
  MakeTest(net, t);
  VRK_diagNetwork session(&net);
  ASSERT_EQ(session.InstantiateObservation(t, 1), 0);
  EXPECT_EQ(session.FindMostLikelyFault(), 0);
  ASSERT_EQ(net.GetNode(f)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
  EXPECT_EQ(session.FindMostLikelyFault(), VRK_diagNetwork::kFaultBeliefsFailed);
  std::string why;
  EXPECT_EQ(session.GetFaultBeliefStatus(why), -43);
  ASSERT_EQ(net.GetNode(f)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5}), 0);
  EXPECT_EQ(session.FindMostLikelyFault(), 0);
}

TEST(DiagSession, RestartClearsEvidenceAndSetsTheDefaultsAgain) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.InstantiateObservation(n.x, 1), 0);
  ASSERT_EQ(session.InstantiateObservation(n.d, 0), 0);
  EXPECT_EQ(session.Restart(), 0);
  EXPECT_FALSE(n.net.GetNode(n.x)->GetValue()->HasEvidence());
  EXPECT_EQ(n.net.GetNode(n.d)->GetValue()->GetEvidence(), 1);
  EXPECT_EQ(List(session.GetUnperformedObservations()), (std::vector<int>{n.x, n.y}));
}

TEST(DiagSession, FaultBeliefsAreUpdatedBeforeTheMostLikelyIsPicked) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  double p;
  EXPECT_EQ(session.GetFaultProbability(0, p), -4);  // nothing computed yet
  EXPECT_EQ(session.GetFaultProbability(3, p), -2);
  EXPECT_EQ(session.FindMostLikelyFault(), 2);  // B's 0.6
  ASSERT_EQ(session.GetFaultProbability(2, p), 0);
  EXPECT_NEAR(p, 0.6, 1e-12);
  // X = 0 raises A = 0 to 0.2*0.9 / (0.18 + 0.05 + 0.15) = 0.47 and Y = 1
  // lowers B = 0 to 0.6*0.2 / (0.12 + 0.28) = 0.3.
  ASSERT_EQ(session.InstantiateObservation(n.x, 0), 0);
  ASSERT_EQ(session.InstantiateObservation(n.y, 1), 0);
  EXPECT_EQ(session.FindMostLikelyFault(), 0);
  ASSERT_EQ(session.GetFaultProbability(2, p), 0);
  EXPECT_NEAR(p, 0.3, 1e-12);
  ASSERT_EQ(session.GetFaultProbability(0, p), 0);
  EXPECT_NEAR(p, 0.18 / 0.38, 1e-12);
}

TEST(DiagSession, FaultsByProbability) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  std::vector<VRK_diagFaultProbability> list;
  session.GetFaultsByProbability(list, false);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].faultIndex, 2);
  EXPECT_EQ(list[1].faultIndex, 1);
  EXPECT_EQ(list[2].faultIndex, 0);
  EXPECT_NEAR(list[1].probability, 0.3, 1e-12);
  session.GetFaultsByProbability(list, 0.25, 0.35);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].faultIndex, 1);
  // Strict bounds leave out faults at exactly 0 or 1.
  ASSERT_EQ(session.InstantiateObservation(n.x, 0), 0);
  n.net.GetNode(n.b)->GetValue()->SetEvidence(0);
  session.GetFaultsByProbability(list, true);
  for (const VRK_diagFaultProbability& f : list) EXPECT_NE(f.faultIndex, 2);
}

// A fault-belief update that fails (X's observed outcome made impossible)
// leaves the evidence and the caller's targets as they were, and the
// session keeps the failure until an update succeeds.
TEST(DiagSession, AFailedFaultUpdateKeepsEvidenceAndTargets) {
  for (bool dSep : {false, true}) {
    SCOPED_TRACE(dSep);
    TwoFaultNodes n;
    VRK_diagNetwork session(&n.net);
    session.dSep = dSep;
    ASSERT_EQ(session.InstantiateObservation(n.x, 0), 0);
    ASSERT_EQ(session.InstantiateObservation(n.y, 1), 0);
    ASSERT_EQ(n.net.SetTarget(n.y, true), 0);
    ASSERT_EQ(n.net.GetNode(n.x)->GetDefinition()->SetDefinition(std::vector<double>{0, 1, 0, 1, 0, 1}), 0);
    auto evidence = [&n] {
      std::vector<int> out;
      for (int h : {n.a, n.b, n.x, n.y, n.d}) {
        const VRK_nodeVal* value = n.net.GetNode(h)->GetValue();
        out.push_back(value->HasEvidence() ? value->GetEvidence() : -1);
      }
      return out;
    };
    const std::vector<int> before = evidence();
    EXPECT_EQ(before, (std::vector<int>{-1, -1, 0, 1, 1}));
    int status = session.UpdateFaultBeliefs();
    EXPECT_LT(status, 0);
    EXPECT_EQ(evidence(), before);
    EXPECT_EQ(n.net.GetNumberOfTargets(), 1);
    EXPECT_TRUE(n.net.IsTarget(n.y));
    std::string why;
    EXPECT_EQ(session.GetFaultBeliefStatus(why), status);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(session.FindMostLikelyFault(), VRK_diagNetwork::kFaultBeliefsFailed);
    EXPECT_EQ(session.GetFaultBeliefStatus(why), status);
    EXPECT_EQ(evidence(), before);
  }
}

// d-separation skips tests in rankings only: B, above no observed test,
// still gets its posterior (its prior 0.6, D being uniform in B) and A its
// posterior given X = 0.
TEST(DiagSession, DSepLeavesEveryFaultItsPosterior) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  session.dSep = true;
  ASSERT_EQ(session.ReleaseObservation(n.d), 0);
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  double p;
  EXPECT_EQ(session.GetFaultProbability(0, p), 0);
  EXPECT_EQ(session.GetFaultProbability(2, p), 0);
  ASSERT_EQ(session.InstantiateObservation(n.x, 0), 0);
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  ASSERT_EQ(session.GetFaultProbability(0, p), 0);
  EXPECT_NEAR(p, 0.18 / 0.38, 1e-12);
  ASSERT_EQ(session.GetFaultProbability(2, p), 0);
  EXPECT_NEAR(p, 0.6, 1e-12);
  EXPECT_EQ(n.net.GetNumberOfTargets(), 0);  // the targets are put back
}

TEST(DiagSession, UpdateRefusals) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int t = AddCpt(net, "T", 2, {a});
  MakeTest(net, t, true);
  VRK_diagNetwork noFaults(&net);
  EXPECT_EQ(noFaults.GetNumberOfFaults(), 0);
  EXPECT_EQ(noFaults.FindMostLikelyFault(), -2);
  EXPECT_EQ(noFaults.UpdateTestStrengths(), -2);

  OneFaultOneTest fx;
  MakeTest(fx.net, fx.test, true);
  VRK_diagNetwork session(&fx.net);
  EXPECT_EQ(session.UpdateTestStrengths(), -2);  // nothing pursued
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  EXPECT_FALSE(session.MandatoriesInstantiated());
  EXPECT_EQ(session.UpdateTestStrengths(), -2);
  ASSERT_EQ(session.InstantiateObservation(fx.test, 0), 0);
  EXPECT_TRUE(session.MandatoriesInstantiated());
  EXPECT_EQ(session.UpdateTestStrengths(), 0);
}

TEST(DiagSession, AlphaValuesAreNetworkProperties) {
  OneFaultOneTest fx;
  VRK_diagNetwork session(&fx.net);
  EXPECT_EQ(session.GetMaxAlphaValue(), 10.0);
  EXPECT_EQ(session.GetAlphaValue(), 1.0);
  session.SetAlphaValues(0.25, 4);
  const VRK_userProperties& props = fx.net.GetUserProperties();
  EXPECT_STREQ(props.GetValue(props.FindProperty("DIAG_alphaValue")), "0.25");
  EXPECT_STREQ(props.GetValue(props.FindProperty("DIAG_maxAlphaValue")), "4");
  EXPECT_EQ(session.GetAlphaValue(), 0.25);
  // Every digit is kept: the properties travel in the network's files.
  session.SetAlphaValues(0.123456789, 1.0 / 3);
  EXPECT_EQ(session.GetAlphaValue(), 0.123456789);
  EXPECT_EQ(session.GetMaxAlphaValue(), 1.0 / 3);
}

TEST(DiagSession, RestartDropsPursuedFaultsThatNoLongerExist) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(2), 0);
  dynamic_cast<VRK_discDef*>(n.net.GetNode(n.b)->GetDefinition())->SetFaultOutcome(0, false);
  EXPECT_EQ(session.Restart(), 0);
  EXPECT_EQ(session.GetNumberOfFaults(), 2);
  EXPECT_EQ(session.GetPursuedFaults().GetSize(), 0);
  EXPECT_EQ(session.UpdateTestStrengths(), -2);
}

// Restart collects the faults anew and keeps pursuing the faults it pursued,
// under their new indices: A = 0 no longer a fault, the faults (A, 2) and
// (B, 0) move from 1 and 2 to 0 and 1. It does not pick the most likely
// fault, as a new session's caller does; pursued faults of a node that took
// another's handle are dropped.
TEST(DiagSession, RestartKeepsPursuingTheSameFaults) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  VRK_intArray pursued;
  pursued.Add(2);
  pursued.Add(1);
  ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
  dynamic_cast<VRK_discDef*>(n.net.GetNode(n.a)->GetDefinition())->SetFaultOutcome(0, false);
  ASSERT_EQ(session.Restart(), 0);
  ASSERT_EQ(session.GetNumberOfFaults(), 2);
  EXPECT_TRUE((session.GetFault(0) == VRK_diagFault{n.a, 2}));
  EXPECT_EQ(List(session.GetPursuedFaults()), (std::vector<int>{1, 0}));

  ASSERT_EQ(n.net.DeleteNode(n.b), 0);
  int replacement = AddCpt(n.net, "B2", 2, {}, {0.6, 0.4});
  ASSERT_EQ(replacement, n.b);
  MakeFaultNode(n.net, replacement, {0});
  ASSERT_EQ(session.Restart(), 0);
  ASSERT_EQ(session.GetNumberOfFaults(), 2);
  EXPECT_EQ(List(session.GetPursuedFaults()), (std::vector<int>{0}));
}

}  // namespace

namespace {

// The network may change under a session: its rankings take the network as
// it is, while the faults and tests it holds stay those it collected, and no
// operation may read past what either side holds.
TEST(DiagSession, NodesDeletedOrChangedDuringASession) {
  for (unsigned code : {0x800u, 0x101u, 0x41u, 0x0au, 0x0cu}) {
    SCOPED_TRACE(code);
    TwoFaultNodes n;
    int z = AddCpt(n.net, "Z", 5, {n.a});
    MakeTest(n.net, z);
    VRK_diagNetwork session(&n.net);
    session.dSep = true;
    ASSERT_EQ(session.SetMultiFaultAlgorithm(code == 0x800 ? 0x101 : code), 0);
    VRK_intArray pursued;
    pursued.Add(1);
    if (code != 0x800) pursued.Add(2);
    ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
    ASSERT_EQ(session.InstantiateObservation(n.x, 0), 0);
    // Z gains outcomes, A gains one that is a fault, B disappears.
    for (const char* id : {"z5", "z6", "z7", "z8", "z9", "z10", "z11", "z12"})
      ASSERT_EQ(n.net.GetNode(z)->GetDefinition()->AddOutcome(id), 0);
    ASSERT_EQ(n.net.GetNode(n.a)->GetDefinition()->AddOutcome("worse"), 0);
    dynamic_cast<VRK_discDef*>(n.net.GetNode(n.a)->GetDefinition())->SetFaultOutcome(3, true);
    ASSERT_EQ(n.net.DeleteNode(n.b), 0);
    double p;
    EXPECT_EQ(session.GetFaultProbability(2, p), -4);
    session.FindMostLikelyFault();
    session.UpdateFaultBeliefs();
    EXPECT_EQ(session.UpdateTestStrengths(), 0);
    EXPECT_EQ(session.Restart(), 0);
    ASSERT_EQ(session.FindFault(n.a, 3), 2);
    ASSERT_EQ(session.SetPursuedFault(2), 0);
    EXPECT_EQ(session.UpdateTestStrengths(), 0);
    for (const VRK_diagTestResult& row : session.GetTestResults())
      EXPECT_LE(row.outcomeMeasuresAt, static_cast<int>(session.GetResultValues().size()));
  }
}

void ReorderOutcomes(VRK_network& net, int node, const std::vector<int>& permutation) {
  VRK_intArray p;
  for (int i : permutation) p.Add(i);
  ASSERT_EQ(net.GetNode(node)->GetDefinition()->ChangeOrderOfOutcomes(p), 0);
}

// The new outcome list and, for each, the old outcome it continues (-1 for a
// new one), as setOutcomes gives them.
void SetOutcomes(VRK_network& net, int node, const std::vector<const char*>& ids, const std::vector<int>& map) {
  VRK_stringArray list;
  VRK_intArray from;
  for (const char* id : ids) list.Add(id);
  for (int k : map) from.Add(k);
  ASSERT_EQ(net.GetNode(node)->GetDefinition()->ChangeOrderOfOutcomesWithAddAndRemove(list, from), 0);
}

// What the session holds as faults and tests is checked against the network
// before the Java calls use it: a node deleted, replaced or with other
// outcomes makes the session stale, naming the node, until it restarts.
TEST(DiagSession, ChangesOfHeldNodesAreNamedUntilRestart) {
  struct Case {
    const char* edit;
    std::function<void(TwoFaultNodes&)> apply;
    const char* names;  // empty when the session still matches
  };
  const std::vector<Case> cases = {
      {"a node that is no fault or test added", [](TwoFaultNodes& n) { AddCpt(n.net, "Q", 2); }, ""},
      {"a fault node deleted", [](TwoFaultNodes& n) { n.net.DeleteNode(n.b); },
       "node 'B', one of its faults or tests, was deleted or replaced"},
      {"a test put in another's place",
       [](TwoFaultNodes& n) {
         n.net.DeleteNode(n.y);
         AddCpt(n.net, "W", 2);
       },
       "node 'Y', one of its faults or tests, was deleted or replaced"},
      {"a fault node's outcome added",
       [](TwoFaultNodes& n) { n.net.GetNode(n.a)->GetDefinition()->AddOutcome("worse"); },
       "node 'A', one of its faults or tests, has changed its outcomes"},
      // Its fault indices would name other outcomes.
      {"a fault node's outcomes reordered",
       [](TwoFaultNodes& n) { ReorderOutcomes(n.net, n.b, {1, 0}); },
       "node 'B', one of its faults or tests, has changed its outcomes"},
      {"a fault node's two fault outcomes swapped",
       [](TwoFaultNodes& n) { ReorderOutcomes(n.net, n.a, {2, 1, 0}); },
       "node 'A', one of its faults or tests, has changed its outcomes"},
      {"a fault node's outcomes replaced by a list that moves them",
       [](TwoFaultNodes& n) { SetOutcomes(n.net, n.b, {"ok", "broken"}, {1, 0}); },
       "node 'B', one of its faults or tests, has changed its outcomes"},
      {"a fault outcome replaced by a new one",
       [](TwoFaultNodes& n) { SetOutcomes(n.net, n.b, {"new", "kept"}, {-1, 1}); },
       "node 'B', one of its faults or tests, has changed its outcomes"},
      // A fault the network no longer marks is no fault to list or pursue.
      {"a fault outcome unmarked",
       [](TwoFaultNodes& n) { Disc(n.net, n.a)->SetFaultOutcome(2, false); },
       "node 'A', one of its faults or tests, has lost its fault outcome 'State2' (the outcome is no longer marked "
       "as a fault) since"},
      {"a fault node made auxiliary",
       [](TwoFaultNodes& n) { n.net.GetNode(n.b)->SetDiagType(VRK_node::kDiagAuxiliary); },
       "node 'B', one of its faults or tests, has lost its fault outcome 'State0' (it is no longer a target of "
       "diagnosis, of type 0) since"},
      // A fault marked anew is collected when the session restarts; unmarked
      // and marked again, the fault is what it was.
      {"an outcome marked as a fault", [](TwoFaultNodes& n) { Disc(n.net, n.b)->SetFaultOutcome(1, true); }, ""},
      {"a fault outcome unmarked and marked again",
       [](TwoFaultNodes& n) {
         Disc(n.net, n.a)->SetFaultOutcome(0, false);
         Disc(n.net, n.a)->SetFaultOutcome(0, true);
       },
       ""},
      // Names and tests' outcome orders leave every index meaning what it did.
      {"a fault node's outcomes renamed", [](TwoFaultNodes& n) { SetOutcomes(n.net, n.b, {"bad", "good"}, {0, 1}); },
       ""},
      {"a test's outcomes reordered", [](TwoFaultNodes& n) { ReorderOutcomes(n.net, n.x, {1, 0}); }, ""},
  };
  for (const Case& k : cases) {
    TwoFaultNodes n;
    VRK_diagNetwork session(&n.net);
    std::string why;
    ASSERT_EQ(session.CheckNetworkUnchanged(why), 0) << k.edit;
    k.apply(n);
    int status = session.CheckNetworkUnchanged(why);
    if (*k.names == 0) {
      EXPECT_EQ(status, 0) << k.edit;
      continue;
    }
    EXPECT_EQ(status, -2) << k.edit;
    EXPECT_NE(why.find(k.names), std::string::npos) << k.edit << ": " << why;
    EXPECT_NE(why.find("restart the session"), std::string::npos) << k.edit;
    EXPECT_EQ(session.Restart(), 0);
    EXPECT_EQ(session.CheckNetworkUnchanged(why), 0) << k.edit;
  }
}

}  // namespace

namespace {

// A and B's faults pursued, A = State2 (0.3) unmarked: the session is
// refused until it restarts, which drops that fault and keeps pursuing the
// others; with every pursued fault unmarked, it pursues none, and a ranking
// is refused for that.
TEST(DiagSession, RestartDropsAPursuedFaultNoLongerMarked) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  VRK_intArray pursued;
  for (int i : {0, 1, 2}) pursued.Add(i);
  ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
  ASSERT_EQ(Disc(n.net, n.a)->SetFaultOutcome(2, false), 0);
  std::string why;
  EXPECT_EQ(session.CheckNetworkUnchanged(why), -2);
  EXPECT_NE(why.find("node 'A'"), std::string::npos) << why;
  ASSERT_EQ(session.Restart(), 0);
  EXPECT_EQ(session.CheckNetworkUnchanged(why), 0) << why;
  ASSERT_EQ(session.GetNumberOfFaults(), 2);
  EXPECT_TRUE((session.GetFault(0) == VRK_diagFault{n.a, 0}));
  EXPECT_TRUE((session.GetFault(1) == VRK_diagFault{n.b, 0}));
  EXPECT_EQ(List(session.GetPursuedFaults()), (std::vector<int>{0, 1}));
  ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
  double p = 0;
  ASSERT_EQ(session.GetFaultProbability(1, p), 0);
  EXPECT_NEAR(p, 0.6, 1e-12);

  ASSERT_EQ(Disc(n.net, n.a)->SetFaultOutcome(0, false), 0);
  n.net.GetNode(n.b)->SetDiagType(VRK_node::kDiagAuxiliary);
  EXPECT_EQ(session.CheckNetworkUnchanged(why), -2);
  ASSERT_EQ(session.Restart(), 0);
  EXPECT_EQ(session.GetNumberOfFaults(), 0);
  EXPECT_EQ(session.GetPursuedFaults().GetSize(), 0);
  EXPECT_EQ(session.Update(session.GetSingleFaultAlgorithm()), -2);
}

// F (State0 0.3, a fault; State1 0.7) and a test below it. Reordered while
// the session pursues F = State0, the outcomes become ok (the old State1)
// and broken (the old State0, still the fault): the session is refused
// until it restarts, which pursues the same fault, now F = broken, whose
// probability is still 0.3. Through both ways the outcome list is replaced:
// at once, and edit by edit (where likelihoods on F follow the outcomes).
TEST(DiagSession, RestartFollowsAPursuedFaultToItsNewPlace) {
  for (bool likelihoods : {false, true}) {
    SCOPED_TRACE(likelihoods ? "edit by edit" : "at once");
    VRK_network net;
    int f = AddCpt(net, "F", 2, {}, {0.3, 0.7});
    int t = AddCpt(net, "T", 2, {f}, {0.9, 0.1, 0.2, 0.8});
    MakeFaultNode(net, f, {0});
    MakeTest(net, t);
    VRK_diagNetwork session(&net);
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    if (likelihoods) {
      ASSERT_EQ(net.GetNode(f)->GetValue()->SetVirtualEvidence(std::vector<double>{0.5, 0.5}), 0);
    }
    SetOutcomes(net, f, {"ok", "broken"}, {1, 0});
    ASSERT_EQ(tarsk_test::OutcomeIdsOf(net, f), (std::vector<std::string>{"ok", "broken"}));
    std::string why;
    EXPECT_EQ(session.CheckNetworkUnchanged(why), -2);
    EXPECT_NE(why.find("node 'F'"), std::string::npos) << why;
    ASSERT_EQ(session.Restart(), 0);
    EXPECT_EQ(session.CheckNetworkUnchanged(why), 0);
    ASSERT_EQ(session.GetNumberOfFaults(), 1);
    EXPECT_TRUE((session.GetFault(0) == VRK_diagFault{f, 1}));
    EXPECT_EQ(List(session.GetPursuedFaults()), (std::vector<int>{0}));
    ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
    double p = -1;
    ASSERT_EQ(session.GetFaultProbability(0, p), 0);
    EXPECT_NEAR(p, 0.3, 1e-12);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    // 0x800: the largest change of P(F = broken), 0.3 * 0.9 / 0.41 - 0.3.
    ASSERT_EQ(session.GetTestResults().size(), 1u);
    EXPECT_NEAR(session.GetTestResults()[0].measure, 0.27 / 0.41 - 0.3, 1e-12);
  }
}

// Two fault outcomes of one node pursued, then swapped: each is followed.
TEST(DiagSession, RestartFollowsEveryPursuedFaultOfAReorderedNode) {
  TwoFaultNodes n;
  VRK_diagNetwork session(&n.net);
  VRK_intArray pursued;
  pursued.Add(session.FindFault(n.a, 2));
  pursued.Add(session.FindFault(n.b, 0));
  ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
  ReorderOutcomes(n.net, n.a, {1, 2, 0});  // old 2 at 1, old 0 at 2
  ASSERT_EQ(session.Restart(), 0);
  ASSERT_EQ(session.GetNumberOfFaults(), 3);
  EXPECT_EQ(List(session.GetPursuedFaults()), (std::vector<int>{session.FindFault(n.a, 1), session.FindFault(n.b, 0)}));
}

}  // namespace

// A session held by a garbage-collected caller can outlive its network: its
// destruction must then leave the (freed) network alone.
TEST(DiagSession, SessionThatOutlivesItsNetworkLeavesItAlone) {
  auto* net = new VRK_network();
  int a = AddCpt(*net, "A", 2, {}, {0.1, 0.9});
  int x = AddCpt(*net, "X", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  MakeFaultNode(*net, a, {0});
  MakeTest(*net, x);
  net->SetAutoUpdate(true);
  auto* session = new VRK_diagNetwork(net);
  EXPECT_FALSE(net->IsAutoUpdateOn());
  delete net;
  delete session;  // AddressSanitizer reports any touch of the freed network

  VRK_network kept;
  AddCpt(kept, "A", 2, {}, {0.1, 0.9});
  kept.SetAutoUpdate(true);
  { VRK_diagNetwork s(&kept); }
  EXPECT_TRUE(kept.IsAutoUpdateOn());
}

}  // namespace diag_session_test
