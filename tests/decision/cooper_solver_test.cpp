// Cooper's influence-diagram solver through the ordinary belief update:
// policies, expected utilities and beliefs against values worked out by hand
// or by a backward induction written out in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decision/cooper_solver.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/node.h"
#include "support/child_process.h"
#include "support/enumeration_oracle.h"
#include "support/influence_diagrams.h"
#include "support/near_items.h"
#include "support/network_invariants.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"

namespace cooper_solver_test {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;
using tarsk_test::DimensionsOf;
using tarsk_test::ExpectNear;
using tarsk_test::OneDecisionDiagram;
using tarsk_test::ValueOf;

namespace {

std::vector<int> IndexingOf(VRK_network& net, int h) {
  const VRK_intArray& list = net.GetNode(h)->GetValue()->GetIndexingParents();
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

std::vector<int> ValueSizes(VRK_network& net, int h) {
  const VRK_intArray& dims = net.GetNode(h)->GetValue()->GetMatrix()->GetDimensions();
  return std::vector<int>(dims.Items(), dims.Items() + dims.GetSize());
}

bool IsValid(VRK_network& net, int h) { return net.GetNode(h)->GetValue()->IsValid(); }

bool Logged(VRK_network& net, const std::string& text) {
  VRK_logger* log = net.GetLogger();
  for (int i = 0; i < log->GetNumberOfErrors(); i++)
    if (text == log->GetErrorMessage(i)) return true;
  return false;
}

// Every arc as (parent, child), sorted.
std::vector<std::pair<int, int>> Arcs(VRK_network& net) {
  std::vector<std::pair<int, int>> arcs;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int i = 0; i < parents.GetSize(); i++) arcs.push_back({parents[i], h});
  }
  std::sort(arcs.begin(), arcs.end());
  return arcs;
}

// The engine's exact algorithm, except that it rejects every scenario in
// which the node has the given outcome as evidence, as a sampler without
// useful samples does (-5).
class RejectingAlgorithm : public VRK_beliefAlgorithm {
 public:
  RejectingAlgorithm(int node, int outcome) : node_(node), outcome_(outcome) {}
  int UpdateBeliefs(VRK_network& network) override {
    const VRK_nodeVal* value = network.GetNode(node_)->GetValue();
    if (value->HasEvidence() && (outcome_ < 0 || value->GetEvidence() == outcome_)) return -5;
    return tarsk_test::EnumerationUpdate(network);
  }

 private:
  int node_, outcome_;
};

}  // namespace

TEST(CooperSolver, OneDecisionWithoutInformation) {
  OneDecisionDiagram g(false);
  g.net.SetAutoUpdate(true);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  // EU(a) = 0.3 * 100 + 0.7 * -20 = 16, EU(b) = 10.
  EXPECT_EQ(IndexingOf(g.net, g.d), std::vector<int>{});
  ExpectNear(ValueOf(g.net, g.d), {16, 10}, 1e-12);
  EXPECT_EQ(IndexingOf(g.net, g.u), std::vector<int>{g.d});
  EXPECT_EQ(ValueSizes(g.net, g.u), (std::vector<int>{2, 1}));
  ExpectNear(ValueOf(g.net, g.u), {16, 10}, 1e-12);
  ExpectNear(ValueOf(g.net, g.c), {0.3, 0.7}, 1e-12);
  for (int h : {g.c, g.d, g.u}) EXPECT_TRUE(IsValid(g.net, h)) << h;
  EXPECT_TRUE(g.net.IsAutoUpdateOn());
  EXPECT_FALSE(Logged(g.net, "Temporal order assumed: node [C] before node [D]"));
}

TEST(CooperSolver, ObservationBeforeTheDecisionIndexesThePolicy) {
  OneDecisionDiagram g(true);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  // After c1: a 100, b 10; after c2: a -20, b 10.
  EXPECT_EQ(IndexingOf(g.net, g.d), std::vector<int>{g.c});
  EXPECT_EQ(ValueSizes(g.net, g.d), (std::vector<int>{2, 2}));
  ExpectNear(ValueOf(g.net, g.d), {100, 10, -20, 10}, 1e-12);
  EXPECT_EQ(IndexingOf(g.net, g.u), (std::vector<int>{g.c, g.d}));
  ExpectNear(ValueOf(g.net, g.u), {100, 10, -20, 10}, 1e-12);
  ExpectNear(ValueOf(g.net, g.c), {0.3, 0.7}, 1e-12);
}

TEST(CooperSolver, EvidenceMakesNoScenario) {
  OneDecisionDiagram g(true);
  ASSERT_EQ(g.net.GetNode(g.c)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  EXPECT_EQ(IndexingOf(g.net, g.d), std::vector<int>{});
  ExpectNear(ValueOf(g.net, g.d), {-20, 10}, 1e-12);
  ExpectNear(ValueOf(g.net, g.c), {0, 1}, 0);
  // A decision made by the user is no scenario node either.
  ASSERT_EQ(g.net.GetNode(g.d)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ExpectNear(ValueOf(g.net, g.u), {-20}, 1e-12);
  ExpectNear(ValueOf(g.net, g.d), {1, 0}, 0);
  EXPECT_TRUE(IsValid(g.net, g.d));
  EXPECT_EQ(g.net.GetNode(g.d)->GetValue()->GetEvidence(), 0);
}

// Backward induction by hand: EU(d2 | d1, x) from P(h | d1, x), its maximum,
// then EU(d1) = sum over x of P(x | d1) times that maximum.
TEST(CooperSolver, TwoDecisionsWithAnObservationBetweenThem) {
  tarsk_test::TestAndActDiagram g;
  using G = tarsk_test::TestAndActDiagram;
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  std::vector<double> policy2, posteriorH, policy1, beliefX;
  for (int a = 0; a < 2; a++) {
    double eu1 = 0;
    for (int x = 0; x < 2; x++) {
      beliefX.push_back(G::ProbX(a, x));
      double best = -1e300;
      for (int c = 0; c < 2; c++) {
        double eu = G::PosteriorH(a, x, 0) * G::u[a][0][c] + G::PosteriorH(a, x, 1) * G::u[a][1][c];
        policy2.push_back(eu);
        best = std::max(best, eu);
      }
      for (int h = 0; h < 2; h++) posteriorH.push_back(G::PosteriorH(a, x, h));
      eu1 += G::ProbX(a, x) * best;
    }
    policy1.push_back(eu1);
  }
  EXPECT_EQ(IndexingOf(g.net, g.d1), std::vector<int>{});
  ExpectNear(ValueOf(g.net, g.d1), policy1, 1e-9);
  EXPECT_EQ(IndexingOf(g.net, g.d2), (std::vector<int>{g.d1, g.x}));
  ExpectNear(ValueOf(g.net, g.d2), policy2, 1e-9);
  EXPECT_EQ(IndexingOf(g.net, g.x), std::vector<int>{g.d1});
  ExpectNear(ValueOf(g.net, g.x), beliefX, 1e-12);
  EXPECT_EQ(IndexingOf(g.net, g.h), (std::vector<int>{g.d1, g.x}));
  ExpectNear(ValueOf(g.net, g.h), posteriorH, 1e-12);
  EXPECT_EQ(IndexingOf(g.net, g.ut), (std::vector<int>{g.d1, g.x, g.d2}));
  // The test is worth its cost here: EU(test) > EU(skip).
  EXPECT_GT(policy1[0], policy1[1]);
  EXPECT_FALSE(Logged(g.net, "Temporal order assumed: node [D1] before node [D2]"));
}

// Two decisions nothing links and two terminal utility nodes: the solver adds
// the order arc D1 -> D2 (which stays) and, for the solve only, a MAU node
// summing the utilities.
class MauWatcher : public VRK_CooperSolver {
 public:
  explicit MauWatcher(VRK_network& net) : net_(net) {}
  void OnWorkingCopyReady() override { nodesDuringSolve = net_.GetNumberOfNodes(); }
  int nodesDuringSolve = -1;

 private:
  VRK_network& net_;
};

TEST(CooperSolver, AssumedOrderArcsStayAndTheAddedMauNodeGoes) {
  VRK_network net;
  int d1 = AddWithOutcomes(net, 17, "D1", {"a", "b"}, {});
  int d2 = AddWithOutcomes(net, 17, "D2", {"c", "d"}, {});
  int u1 = AddNode(net, 8, "U1", 0, {d1}, {0, 30});
  int u2 = AddNode(net, 8, "U2", 0, {d2}, {5, 1});
  std::vector<std::pair<int, int>> before = Arcs(net);
  int nodes = net.GetNumberOfNodes();

  MauWatcher solver(net);
  net.ResetValuesForSolving();
  ASSERT_EQ(solver.Solve(net), 0);
  EXPECT_EQ(solver.nodesDuringSolve, nodes + 1);
  EXPECT_EQ(net.GetNumberOfNodes(), nodes);
  before.push_back({d1, d2});
  std::sort(before.begin(), before.end());
  EXPECT_EQ(Arcs(net), before);
  EXPECT_TRUE(Logged(net, "Temporal order assumed: node [D1] before node [D2]"));
  // The combined utility is U1 + U2: per (D1, D2) 0 + 5, 0 + 1, 30 + 5,
  // 30 + 1; D2 chooses c after either choice of D1, and D1 chooses b.
  ExpectNear(ValueOf(net, d2), {5, 1, 35, 31}, 1e-9);
  ExpectNear(ValueOf(net, d1), {5, 35}, 1e-9);
  ExpectNear(ValueOf(net, u1), {0, 30}, 1e-9);
  EXPECT_EQ(IndexingOf(net, u1), std::vector<int>{d1});
  ExpectNear(ValueOf(net, u2), {5, 1}, 1e-9);

  // A second solve finds the arc and adds nothing more.
  int messages = net.GetLogger()->GetNumberOfErrors();
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(Arcs(net), before);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), messages);
}

// The scenario runs log into captures of their own; after each, the working
// copy forwards to the solved network's Logger again, whatever that Logger
// forwards to (here a file, which receives the solve's messages).
class RedirectWatcher : public VRK_CooperSolver {
 public:
  void OnBeforeEvaluation(bool) override { Note(); }
  void OnAfterEvaluation(bool) override { Note(); }
  std::vector<const VRK_logger*> targets;

 private:
  void Note() {
    auto* forward = dynamic_cast<VRK_loggerLoggerRedirect*>(WorkingCopy().GetLogger()->GetRedirect());
    targets.push_back(forward != nullptr ? forward->GetTarget() : nullptr);
  }
};

TEST(CooperSolver, TheWorkingCopyForwardsToTheNetworkAfterEveryScenarioRun) {
  std::string path = std::string(::testing::TempDir()) + "cooper_redirect.txt";
  std::remove(path.c_str());
  VRK_network net;
  int d1 = AddWithOutcomes(net, 17, "D1", {"a", "b"}, {});
  int d2 = AddWithOutcomes(net, 17, "D2", {"c", "d"}, {});
  AddNode(net, 8, "U1", 0, {d1}, {0, 30});
  AddNode(net, 8, "U2", 0, {d2}, {5, 1});
  ASSERT_EQ(net.GetLogger()->RedirectToFile(path.c_str(), nullptr), 0);
  RedirectWatcher solver;
  net.ResetValuesForSolving();
  ASSERT_EQ(solver.Solve(net), 0);
  ASSERT_FALSE(solver.targets.empty());
  for (const VRK_logger* target : solver.targets) EXPECT_EQ(target, net.GetLogger());
  net.GetLogger()->RedirectToFile(nullptr, nullptr);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Temporal order assumed: node [D1] before node [D2]"), std::string::npos) << text;
  std::remove(path.c_str());
}

// Counts the runs with every scenario node before the free decisions
// instantiated.
class RunCounter : public VRK_CooperSolver {
 public:
  void OnBeforeEvaluation(bool marginalOnly) override { (marginalOnly ? marginal : complete)++; }
  int complete = 0, marginal = 0;
};

// D1 (three choices) acts on X, seen before D2 (three choices), which comes
// before D3 (two); the utility depends on all four. Its table is read, not
// computed: in each scenario all its parents are known. D2 and D3 act on
// nothing else, so the beliefs and the chance of a scenario do not depend
// on them: one run per (D1, X) serves their six configurations. The
// policies against the backward induction over the utility table.
TEST(CooperSolver, LastDecisionsThatActOnlyOnTheUtilityShareOneRun) {
  VRK_network net;
  int d1 = AddNode(net, 17, "D1", 3);
  int x = AddNode(net, 18, "X", 2, {d1}, {0.9, 0.1, 0.5, 0.5, 0.2, 0.8});
  int d2 = AddNode(net, 17, "D2", 3, {x});
  int d3 = AddNode(net, 17, "D3", 2, {d2});
  std::vector<double> u;
  for (int cell = 0; cell < 3 * 2 * 3 * 2; cell++) u.push_back((cell * 37) % 23 - 7);
  int h = AddNode(net, 8, "U", 0, {d1, x, d2, d3}, u);
  (void)d3;
  RunCounter solver;
  net.ResetValuesForSolving();
  net.NoteSolvedValues();
  ASSERT_EQ(solver.Solve(net), 0);
  EXPECT_EQ(solver.complete, 6);
  EXPECT_EQ(solver.marginal, 3);
  const double px[3][2] = {{0.9, 0.1}, {0.5, 0.5}, {0.2, 0.8}};
  auto at = [&](int a, int b, int c, int d) { return u[static_cast<size_t>(((a * 2 + b) * 3 + c) * 2 + d)]; };
  std::vector<double> p3, p2, p1, utility;
  for (int a = 0; a < 3; a++) {
    double eu = 0;
    for (int b = 0; b < 2; b++) {
      double best2 = -1e300;
      for (int c = 0; c < 3; c++) {
        double best3 = std::max(at(a, b, c, 0), at(a, b, c, 1));
        p2.push_back(best3);
        best2 = std::max(best2, best3);
        for (int d = 0; d < 2; d++) {
          p3.push_back(at(a, b, c, d));
          utility.push_back(at(a, b, c, d));
        }
      }
      eu += px[a][b] * best2;
    }
    p1.push_back(eu);
  }
  EXPECT_EQ(IndexingOf(net, h), (std::vector<int>{d1, x, d2, d3}));
  ExpectNear(ValueOf(net, h), utility, 1e-12);
  ExpectNear(ValueOf(net, d3), p3, 1e-12);
  ExpectNear(ValueOf(net, d2), p2, 1e-12);
  ExpectNear(ValueOf(net, d1), p1, 1e-12);
  ExpectNear(ValueOf(net, x), {0.9, 0.1, 0.5, 0.5, 0.2, 0.8}, 1e-12);
  for (int node = net.GetFirstNode(); node >= 0; node = net.GetNextNode(node)) EXPECT_TRUE(IsValid(net, node)) << node;
}

// With automatic updating a node deletion solves the diagram once, after the
// node is gone: a solve between the removals of its arcs would add the order
// arc D1 -> D2 again and leave it behind on a deleted node.
TEST(CooperSolver, DeletingADecisionUnderAutomaticUpdating) {
  VRK_network net;
  int d1 = AddWithOutcomes(net, 17, "D1", {"a", "b"}, {});
  int d2 = AddWithOutcomes(net, 17, "D2", {"c", "d"}, {});
  AddNode(net, 8, "U", 0, {d2}, {3, 7});
  ASSERT_EQ(net.SetAutoUpdate(true), 0);
  ASSERT_TRUE(net.AreAdjacent(d1, d2));
  ASSERT_EQ(net.DeleteNode(d1), 0);
  EXPECT_EQ(tarsk_test::CheckNetworkInvariants(net), "");
  EXPECT_EQ(net.GetNode(d2)->Parents().GetSize(), 0);
  EXPECT_TRUE(IsValid(net, d2));
  ExpectNear(ValueOf(net, d2), {3, 7}, 1e-12);
}

// A MAU node of the user combines the utilities with its weights, and its
// expected utility drives the policy.
TEST(CooperSolver, MauNodeWeightsDriveThePolicy) {
  OneDecisionDiagram g(false);
  int u2 = AddNode(g.net, 8, "U2", 0, {g.d}, {0, 20});
  int m = g.net.AddNode(520, "M");
  ASSERT_EQ(g.net.AddArc(g.u, m), 0);
  ASSERT_EQ(g.net.AddArc(u2, m), 0);
  ASSERT_EQ(g.net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{2, 3}), 0);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  // 2 * EU(U) + 3 * EU(U2): a 2 * 16 + 0 = 32, b 2 * 10 + 3 * 20 = 80.
  EXPECT_EQ(IndexingOf(g.net, m), std::vector<int>{g.d});
  ExpectNear(ValueOf(g.net, m), {32, 80}, 1e-9);
  EXPECT_TRUE(IsValid(g.net, m));
  ExpectNear(ValueOf(g.net, g.d), {32, 80}, 1e-9);
  ExpectNear(ValueOf(g.net, g.u), {16, 10}, 1e-9);
  ExpectNear(ValueOf(g.net, u2), {0, 20}, 1e-9);
}

TEST(CooperSolver, WithoutUtilityNodesBeliefsAreStillComputed) {
  VRK_network net;
  int d = AddWithOutcomes(net, 17, "D", {"a", "b"}, {});
  int x = AddNode(net, 18, "X", 2, {d}, {1.0, 0.0, 0.2, 0.8});
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_TRUE(Logged(net, "Utilities not specified. Policies cannot be evaluated"));
  EXPECT_FALSE(IsValid(net, d));
  // The decision acts as a uniform chance node: (1 + 0.2) / 2.
  EXPECT_TRUE(IsValid(net, x));
  ExpectNear(ValueOf(net, x), {0.6, 0.4}, 1e-12);
}

TEST(CooperSolver, ADecisionTheUtilityIgnoresGetsNoPolicy) {
  OneDecisionDiagram g(false);
  int other = AddWithOutcomes(g.net, 17, "Other", {"p", "q"}, {});
  int y = AddNode(g.net, 18, "Y", 2, {other}, {0.5, 0.5, 0.1, 0.9});
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ExpectNear(ValueOf(g.net, g.d), {16, 10}, 1e-12);
  EXPECT_TRUE(IsValid(g.net, g.d));
  EXPECT_FALSE(IsValid(g.net, other));
  EXPECT_TRUE(IsValid(g.net, y));
}

// A scenario the algorithm rejects keeps the undefined marker in its cells
// and takes no part in the choice; when every scenario is rejected the solve
// fails instead of reporting success, and leaves the values of the last
// solve as they were.
TEST(CooperSolver, RejectedScenariosKeepTheUndefinedMarker) {
  OneDecisionDiagram g(false);
  RejectingAlgorithm rejectB(g.d, 1);
  g.net.SetAlgorithmOverride(0, &rejectB);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  EXPECT_TRUE(Logged(g.net, "The following scenario could not be evaluated:"));
  EXPECT_TRUE(Logged(g.net, "D = b"));
  std::vector<double> policy = ValueOf(g.net, g.d);
  ASSERT_EQ(policy.size(), 2u);
  EXPECT_NEAR(policy[0], 16, 1e-12);
  EXPECT_EQ(policy[1], VRK_UNDEFINED_VALUE);
  EXPECT_EQ(ValueOf(g.net, g.u)[1], VRK_UNDEFINED_VALUE);

  RejectingAlgorithm rejectAll(g.d, -1);
  g.net.SetAlgorithmOverride(0, &rejectAll);
  tarsk_test::NetworkState before = tarsk_test::CaptureState(g.net);
  g.net.SetAutoUpdate(true);
  int status = g.net.UpdateBeliefs();
  EXPECT_EQ(status, -5);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(), "Error when running Cooper's algorithm");
  tarsk_test::CheckRefusal(g.net, status, before, "every scenario rejected");
  for (int h : {g.c, g.d, g.u}) EXPECT_TRUE(IsValid(g.net, h)) << h;
  EXPECT_TRUE(g.net.IsAutoUpdateOn());
}

TEST(CooperSolver, AFailingRunStopsTheSolve) {
  OneDecisionDiagram g(true);
  tarsk_test::FailingAlgorithm failing;
  g.net.SetAlgorithmOverride(0, &failing);
  EXPECT_EQ(g.net.UpdateBeliefs(), -1);
  EXPECT_EQ(failing.runs, 1);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(), "Error when running Cooper's algorithm");
  for (int h : {g.c, g.d, g.u}) EXPECT_FALSE(IsValid(g.net, h)) << h;
}

// The MAU node added for two terminal utilities goes also when the solve fails.
TEST(CooperSolver, AFailedSolveTakesTheAddedMauNodeBack) {
  OneDecisionDiagram g(false);
  AddNode(g.net, 8, "U2", 0, {g.d}, {0, 20});
  std::vector<std::pair<int, int>> arcs = Arcs(g.net);
  tarsk_test::FailingAlgorithm failing;
  g.net.SetAlgorithmOverride(0, &failing);
  EXPECT_EQ(g.net.UpdateBeliefs(), -1);
  EXPECT_EQ(g.net.GetNumberOfNodes(), 4);
  EXPECT_EQ(Arcs(g.net), arcs);
}

TEST(CooperSolver, WithTargetsOnlyTheTargetsAndConvertedNodesAreComputed) {
  OneDecisionDiagram g(false);
  int y = AddNode(g.net, 18, "Y", 2, {g.c}, {0.5, 0.5, 0.1, 0.9});
  int z = AddNode(g.net, 18, "Z", 2, {g.c}, {0.5, 0.5, 0.1, 0.9});
  ASSERT_EQ(g.net.SetTarget(y, true), 0);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ExpectNear(ValueOf(g.net, g.d), {16, 10}, 1e-12);
  ExpectNear(ValueOf(g.net, y), {0.3 * 0.5 + 0.7 * 0.1, 0.3 * 0.5 + 0.7 * 0.9}, 1e-12);
  EXPECT_FALSE(IsValid(g.net, z));
}

// The order arc a solve adds between two decisions takes no finding that
// propagation derived: C = 1 makes T, which copies C, certainly 1, and T
// keeps that finding through the solve that adds D1 -> D2.
TEST(CooperSolver, TheOrderArcKeepsDerivedFindings) {
  VRK_network net;
  int c = AddNode(net, VRK_nodeDef::kCpt, "C", 2, {}, {0.4, 0.6});
  int t = AddNode(net, VRK_nodeDef::kTruthTable, "T", 2, {c}, {1, 0, 0, 1});
  int d1 = AddNode(net, VRK_nodeDef::kDecision, "D1", 2);
  int d2 = AddNode(net, VRK_nodeDef::kDecision, "D2", 2);
  AddNode(net, VRK_nodeDef::kUtility, "U", 0, {d1, d2, t}, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
  ASSERT_TRUE(net.GetNode(t)->GetValue()->HasPropagatedEvidence());
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ASSERT_TRUE(Logged(net, "Temporal order assumed: node [D1] before node [D2]"));
  EXPECT_TRUE(net.GetNode(t)->GetValue()->HasPropagatedEvidence());
  EXPECT_EQ(net.GetNode(t)->GetValue()->GetEvidence(), 1);
  // With T = 1: U(D1, D2) = 2, 4, 6, 8; D2 is indexed by D1.
  EXPECT_EQ(IndexingOf(net, d2), std::vector<int>{d1});
  ExpectNear(ValueOf(net, d2), {2, 4, 6, 8}, 1e-12);
}

}  // namespace cooper_solver_test

namespace cooper_solver_test {

namespace {

// n decisions D0 .. Dn-1 of two choices, each with its own utility
// Ui(Di) = (0, 1): every decision is a scenario node, and the enumeration
// has 2^n configurations.
void BuildIndependentChoices(VRK_network& net, int n) {
  for (int i = 0; i < n; i++) {
    std::string d = "D" + std::to_string(i), u = "U" + std::to_string(i);
    int h = AddNode(net, VRK_nodeDef::kDecision, d.c_str(), 2);
    AddNode(net, VRK_nodeDef::kUtility, u.c_str(), 0, {h}, {0, 1});
  }
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

}  // namespace

// The tables the enumeration lays out are counted before any of them is:
// with 40 decisions 2^40 = 1099511627776 configurations, a flag (1 byte) and
// an expected utility (8 bytes) each, and the policies of D0 .. D39 over
// 2^1 .. 2^40 cells (8 bytes each): 9 * 2^40 + 8 * (2^41 - 2) =
// 25 * 2^40 - 16 = 27487790694384 bytes, more cells than a table indexes.
// With 26 decisions, 25 * 2^26 - 16 = 1677721584 bytes (1.7 GB) are held to
// an address space of 1 GB more than the process maps. Twelve decisions are
// solved: D0's choices are worth 0 + 11 and 1 + 11.
TEST(CooperSolver, TheScenarioTablesAreHeldToTheMemoryAvailable) {
  VRK_network net;
  BuildIndependentChoices(net, 40);
  int nodes = net.GetNumberOfNodes();
  EXPECT_EQ(net.UpdateBeliefs(), -42);
  std::string message = net.GetLogger()->GetLastErrorMessage();
  EXPECT_TRUE(StartsWith(message,
                         "Cooper's algorithm: the table of 1099511627776 configurations of the scenario nodes (D0, D1, "
                         "D2, D3, D4, D5, D6, D7 and 32 more) and the policies over them needs 27487.8 GB, more cells "
                         "than one table can index (2147483647)"))
      << message;
  EXPECT_EQ(net.GetNumberOfNodes(), nodes);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    EXPECT_FALSE(net.GetNode(h)->GetValue()->IsValid()) << h;
    EXPECT_EQ(net.GetNode(h)->GetValue()->GetIndexingParents().GetSize(), 0) << h;
  }

  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    if (!tarsk_test::LimitAddressSpace(1LL << 30)) return 100;
    VRK_network limited;
    BuildIndependentChoices(limited, 26);
    if (limited.UpdateBeliefs() != -42) return 2;
    std::string text = limited.GetLogger()->GetLastErrorMessage();
    if (!StartsWith(text, "Cooper's algorithm: the table of 67108864 configurations of the scenario nodes (D0, D1, "
                          "D2, D3, D4, D5, D6, D7 and 18 more) and the policies over them needs 1.7 GB, but only "))
      return 3;
    return text.find(tarsk_test::kLeftUnderLimit) != std::string::npos ? 0 : 4;
  });
  if (!(child.exited && child.status == 100)) {
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.status, 0);
  }

  VRK_network small;
  BuildIndependentChoices(small, 12);
  ASSERT_EQ(small.UpdateBeliefs(), 0) << small.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(small, small.FindNode("D0")), {11, 12}, 1e-9);
}

}  // namespace cooper_solver_test

namespace cooper_solver_test {

// The order arc between consecutive decisions without evidence, D0 and D2,
// and what makes it needless: an arc, a node without evidence between them
// in the decision order that is a child of D0 and observed before a
// decision (D2, or D1 made between them), or a chance node with evidence
// that is a child of D0 and a parent of D2. A decision made between them
// links nothing by itself. U(D0, D2) (1, 4 | 3, 2): D2 takes its second
// choice after D0's first and its first after D0's second, so D0's
// expected utilities are (4, 3) whether the arc is added or not.
TEST(CooperSolver, TheOrderArcIsAddedUnlessSomethingBetweenLinksTheDecisions) {
  enum Shape { kMadeBetween, kObservedBeforeTheMade, kSeenByD2, kSetAndSeenByD2 };
  struct Case {
    Shape shape;
    bool added;
  } cases[] = {{kMadeBetween, true}, {kObservedBeforeTheMade, false}, {kSeenByD2, false}, {kSetAndSeenByD2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    VRK_network net;
    int d0 = AddNode(net, 17, "D0", 2);
    int x = AddNode(net, 18, "X", 2, {d0}, {0.5, 0.5, 0.2, 0.8});
    int d1 = -1;
    if (c.shape == kMadeBetween || c.shape == kObservedBeforeTheMade) {
      d1 = AddNode(net, 17, "D1", 2, {d0});
      if (c.shape == kObservedBeforeTheMade) {
        ASSERT_EQ(net.AddArc(x, d1), 0);
      }
    }
    int d2 = d1 >= 0 ? AddNode(net, 17, "D2", 2, {d1}) : AddNode(net, 17, "D2", 2, {x});
    AddNode(net, 8, "U", 0, {d0, d2}, {1, 4, 3, 2});
    if (d1 >= 0) {
      ASSERT_EQ(net.GetNode(d1)->GetValue()->SetEvidence(0), 0);
    }
    if (c.shape == kSetAndSeenByD2) {
      ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(1), 0);
    }
    ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(net.GetNode(d2)->Parents().FindPosition(d0) >= 0, c.added);
    EXPECT_EQ(Logged(net, "Temporal order assumed: node [D0] before node [D2]"), c.added);
    ExpectNear(ValueOf(net, d0), {4, 3}, 1e-12);
  }
}

}  // namespace cooper_solver_test
