// The cost a ranking charges a test, under every measure: the expectation of
// its cost table over its cost parents without evidence, under their joint
// posterior given the evidence (entries not available left out), worked out
// by hand in a table of cases; and random sessions whose costs have cost
// parents, every measure of every row against its formula over posteriors
// summed from the joint distribution by brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/log_capture.h"
#include "foundation/number_text.h"
#include "foundation/user_properties.h"
#include "network/node.h"
#include "support/diag_brute.h"
#include "support/diag_networks.h"
#include "support/enumeration_oracle.h"
#include "support/joint_table.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace diag_costs_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::MakeFaultNode;
using tarsk_test::MakeTest;
using tarsk_test::SetCosts;

const unsigned kSingleCodes[] = {0x200, 0x400, 0x800};
const unsigned kMultiCodes[] = {0x101, 0x102, 0x103, 0x104, 0x105, 0x41, 0x81,
                                0x0a,  0x12,  0x22,  0x0c,  0x14,  0x24};

// Ranks with the code: one pursued fault for a single-fault code, the faults
// given for a multi-fault one.
void Rank(VRK_diagNetwork& session, unsigned code, const VRK_intArray& pursued) {
  if (code >= 0x200) {
    ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
    ASSERT_EQ(session.SetPursuedFault(pursued[0]), 0);
  } else {
    ASSERT_EQ(session.SetMultiFaultAlgorithm(code), 0);
    ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
  }
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
}

// The value of a row from its measure and cost, with the weight of costs 1.
void ExpectValueOfMeasureAndCost(const VRK_diagTestResult& row) {
  EXPECT_NEAR(row.value, std::fabs(row.measure) - row.cost, 1e-12);
}

// F1 (0.3, 0.7) and F2 (0.4, 0.6), faults at outcome 0, and the test O below
// both; the case adds O's cost parents.
struct TwoFaultsOneTest {
  TwoFaultsOneTest() {
    f1 = AddCpt(net, "F1", 2, {}, {0.3, 0.7});
    f2 = AddCpt(net, "F2", 2, {}, {0.4, 0.6});
    o = AddCpt(net, "O", 2, {f1, f2}, {0.9, 0.1, 0.6, 0.4, 0.5, 0.5, 0.1, 0.9});
    MakeFaultNode(net, f1, {0});
    MakeFaultNode(net, f2, {0});
    MakeTest(net, o);
  }
  VRK_network net;
  int f1, f2, o;
};

// The cost charged by every measure, worked out by hand.
TEST(DiagCosts, EveryMeasureChargesTheExpectedCostGivenTheEvidence) {
  struct Case {
    const char* what;
    void (*build)(TwoFaultsOneTest& n);
    double cost;
  } cases[] = {
      // 0.5 * 0.05 + 0.5 * 0.5.
      {"one cost parent, P(C) = (0.5, 0.5)",
       [](TwoFaultsOneTest& n) {
         int c = AddCpt(n.net, "C", 2, {}, {0.5, 0.5});
         ASSERT_EQ(n.net.AddCostArc(c, n.o), 0);
         SetCosts(n.net, n.o, {0.05, 0.5});
       },
       0.275},
      {"the cost parent observed",
       [](TwoFaultsOneTest& n) {
         int c = AddCpt(n.net, "C", 2, {}, {0.5, 0.5});
         ASSERT_EQ(n.net.AddCostArc(c, n.o), 0);
         SetCosts(n.net, n.o, {0.05, 0.5});
         ASSERT_EQ(n.net.GetNode(c)->GetValue()->SetEvidence(1), 0);
       },
       0.5},
      // P(C = 0) = 0.3 * 0.9 + 0.7 * 0.2 = 0.41: 0.41 * 0.05 + 0.59 * 0.5.
      {"a cost parent below a fault",
       [](TwoFaultsOneTest& n) {
         int c = AddCpt(n.net, "C", 2, {n.f1}, {0.9, 0.1, 0.2, 0.8});
         ASSERT_EQ(n.net.AddCostArc(c, n.o), 0);
         SetCosts(n.net, n.o, {0.05, 0.5});
       },
       0.41 * 0.05 + 0.59 * 0.5},
      // A likelihood (0.2, 0.8) on C: P(C | it) = (0.2, 0.8).
      {"a cost parent with likelihoods",
       [](TwoFaultsOneTest& n) {
         int c = AddCpt(n.net, "C", 2, {}, {0.5, 0.5});
         ASSERT_EQ(n.net.AddCostArc(c, n.o), 0);
         SetCosts(n.net, n.o, {0.05, 0.5});
         ASSERT_EQ(n.net.GetNode(c)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.8}), 0);
       },
       0.2 * 0.05 + 0.8 * 0.5},
      // C2 copies C1: the configurations (0, 0) and (1, 1) have 0.5 each,
      // 0.5 * 0.1 + 0.5 * 0.4 (taken as independent they would give 0.625).
      {"two cost parents that depend on each other",
       [](TwoFaultsOneTest& n) {
         int c1 = AddCpt(n.net, "C1", 2, {}, {0.5, 0.5});
         int c2 = AddCpt(n.net, "C2", 2, {c1}, {1, 0, 0, 1});
         ASSERT_EQ(n.net.AddCostArc(c1, n.o), 0);
         ASSERT_EQ(n.net.AddCostArc(c2, n.o), 0);
         SetCosts(n.net, n.o, {0.1, 1.0, 1.0, 0.4});
       },
       0.25},
      // C1 (0.25, 0.75) apart and C2 below F2, C2 | F2 = (0.7, 0.3 | 0.1, 0.9):
      // P(C2 = 0) = 0.4 * 0.7 + 0.6 * 0.1 = 0.34, and the two are independent,
      // so 0.25 * (0.34 * 0.1 + 0.66 * 1.0) + 0.75 * (0.34 * 1.0 + 0.66 * 0.4).
      {"two independent cost parents",
       [](TwoFaultsOneTest& n) {
         int c1 = AddCpt(n.net, "C1", 2, {}, {0.25, 0.75});
         int c2 = AddCpt(n.net, "C2", 2, {n.f2}, {0.7, 0.3, 0.1, 0.9});
         ASSERT_EQ(n.net.AddCostArc(c1, n.o), 0);
         ASSERT_EQ(n.net.AddCostArc(c2, n.o), 0);
         SetCosts(n.net, n.o, {0.1, 1.0, 1.0, 0.4});
       },
       0.25 * (0.34 * 0.1 + 0.66 * 1.0) + 0.75 * (0.34 * 1.0 + 0.66 * 0.4)},
      // One cost parent observed, the other open: the row of the observed one.
      {"one of two cost parents observed",
       [](TwoFaultsOneTest& n) {
         int c1 = AddCpt(n.net, "C1", 2, {}, {0.5, 0.5});
         int c2 = AddCpt(n.net, "C2", 3, {}, {0.2, 0.3, 0.5});
         ASSERT_EQ(n.net.AddCostArc(c1, n.o), 0);
         ASSERT_EQ(n.net.AddCostArc(c2, n.o), 0);
         SetCosts(n.net, n.o, {0.1, 0.2, 0.3, 1.0, 2.0, 3.0});
         ASSERT_EQ(n.net.GetNode(c1)->GetValue()->SetEvidence(1), 0);
       },
       0.2 * 1.0 + 0.3 * 2.0 + 0.5 * 3.0},
      // An entry that is not available is left out: the cost is the
      // expectation over the others, 0.5 here.
      {"an entry not available",
       [](TwoFaultsOneTest& n) {
         int c = AddCpt(n.net, "C", 2, {}, {0.5, 0.5});
         ASSERT_EQ(n.net.AddCostArc(c, n.o), 0);
         SetCosts(n.net, n.o, {VRK_NOT_AVAILABLE, 0.5});
       },
       0.5},
      // A cost parent whose outcome the evidence implies: C copies A, A = 1.
      {"a cost parent implied by evidence",
       [](TwoFaultsOneTest& n) {
         int a = AddCpt(n.net, "A", 2, {}, {0.5, 0.5});
         int c = AddCpt(n.net, "C", 2, {a}, {1, 0, 0, 1});
         ASSERT_EQ(n.net.AddCostArc(c, n.o), 0);
         SetCosts(n.net, n.o, {0.05, 0.5});
         ASSERT_EQ(n.net.GetNode(a)->GetValue()->SetEvidence(1), 0);
         ASSERT_TRUE(n.net.GetNode(c)->GetValue()->HasPropagatedEvidence());
       },
       0.5},
      {"no cost parent", [](TwoFaultsOneTest& n) { SetCosts(n.net, n.o, {0.3}); }, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (unsigned code : {0x200u, 0x400u, 0x800u, 0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x41u, 0x81u, 0x0au, 0x12u,
                          0x22u, 0x0cu, 0x14u, 0x24u}) {
      SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
      TwoFaultsOneTest n;
      c.build(n);
      if (testing::Test::HasFatalFailure()) return;
      VRK_diagNetwork session(&n.net);
      VRK_intArray pursued;
      pursued.Add(session.FindFault(n.f1, 0));
      pursued.Add(session.FindFault(n.f2, 0));
      Rank(session, code, pursued);
      if (testing::Test::HasFatalFailure()) return;
      ASSERT_EQ(session.GetTestResults().size(), 1u);
      const VRK_diagTestResult& row = session.GetTestResults()[0];
      EXPECT_EQ(row.node, n.o);
      EXPECT_NEAR(row.cost, c.cost, 1e-12);
      ExpectValueOfMeasureAndCost(row);
    }
  }
}

// C is 0 whatever A: its outcome 1, the only one whose cost is available,
// cannot happen, so the test has no cost now and is not rated, as where the
// entry of an observed cost parent is not available.
TEST(DiagCosts, ATestWhoseAvailableCostsTheEvidenceRulesOutIsNotRated) {
  for (unsigned code : {0x200u, 0x400u, 0x800u, 0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x41u, 0x81u, 0x0au, 0x12u,
                        0x22u, 0x0cu, 0x14u, 0x24u}) {
    SCOPED_TRACE(code);
    TwoFaultsOneTest n;
    int a = AddCpt(n.net, "A", 2, {}, {0.5, 0.5});
    int c = AddCpt(n.net, "C", 2, {a}, {1, 0, 1, 0});
    ASSERT_EQ(n.net.AddCostArc(c, n.o), 0);
    SetCosts(n.net, n.o, {VRK_NOT_AVAILABLE, 0.5});
    VRK_diagNetwork session(&n.net);
    VRK_intArray pursued;
    pursued.Add(session.FindFault(n.f1, 0));
    pursued.Add(session.FindFault(n.f2, 0));
    Rank(session, code, pursued);
    ASSERT_EQ(session.GetTestResults().size(), 1u);
    const VRK_diagTestResult& row = session.GetTestResults()[0];
    EXPECT_EQ(row.node, VRK_diagTestResult::kSkipNoCost);
    EXPECT_EQ(row.cost, VRK_NOT_AVAILABLE);
    EXPECT_EQ(row.value, VRK_NOT_AVAILABLE);
  }
}

// A cost entry below 0 is a cost of none, entry by entry: (-1, 3) under C
// (0.3, 0.7) charges 0.3 * 0 + 0.7 * 3 = 2.1 (averaged first it would be
// 1.8); the same under every measure, and at a fixed cost parent too.
TEST(DiagCosts, ANegativeEntryCountsAsNoCostEntryByEntry) {
  struct Case {
    std::vector<double> costs;  // at C = 0 and C = 1
    int evidence;               // on C, -1 for none
    double cost;
  } cases[] = {
      {{-1, 3}, -1, 0.7 * 3},
      {{3, -1}, -1, 0.3 * 3},
      {{-1, -2}, -1, 0.0},
      {{-1, 3}, 0, 0.0},
      {{-1, 3}, 1, 3.0},
      {{VRK_NOT_AVAILABLE, -1}, -1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.costs[0] << ", " << c.costs[1] << " evidence " << c.evidence);
    for (unsigned code : {0x200u, 0x400u, 0x800u, 0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x41u, 0x81u, 0x0au,
                          0x12u, 0x22u, 0x0cu, 0x14u, 0x24u}) {
      SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
      TwoFaultsOneTest n;
      int cp = AddCpt(n.net, "C", 2, {}, {0.3, 0.7});
      ASSERT_EQ(n.net.AddCostArc(cp, n.o), 0);
      SetCosts(n.net, n.o, c.costs);
      if (c.evidence >= 0) {
        ASSERT_EQ(n.net.GetNode(cp)->GetValue()->SetEvidence(c.evidence), 0);
      }
      VRK_diagNetwork session(&n.net);
      VRK_intArray pursued;
      pursued.Add(session.FindFault(n.f1, 0));
      pursued.Add(session.FindFault(n.f2, 0));
      Rank(session, code, pursued);
      if (testing::Test::HasFatalFailure()) return;
      const VRK_diagTestResult& row = session.GetTestResults()[0];
      ASSERT_EQ(row.node, n.o);
      EXPECT_NEAR(row.cost, c.cost, 1e-12);
      ExpectValueOfMeasureAndCost(row);
    }
  }
}

// Enumeration, except that an update fails with -5 (as a sampler that keeps
// no sample does) whenever the node holds a finding: the first copy's update
// and the fault beliefs, which hold none, succeed.
class FailingWithAFinding : public VRK_beliefAlgorithm {
 public:
  explicit FailingWithAFinding(int node) : node_(node) {}
  int UpdateBeliefs(VRK_network& network) override {
    if (network.GetNode(node_)->GetValue()->HasRealEvidence())
      return network.GetLogger()->Error(-5, "No useful samples have been generated for some of nodes.");
    return tarsk_test::EnumerationUpdate(network);
  }

 private:
  int node_;
};

// The cost of O is weighed by the joint posterior of its open cost parents
// C1 and C2, computed with C1's outcomes as evidence: when those updates
// fail the ranking is refused with their code and message (no cost from
// parents taken as independent, nor from a joint that lost a
// configuration), and the last results are kept.
TEST(DiagCosts, AFailedUpdateOfTheCostParentsRefusesTheRanking) {
  for (unsigned code : {0x200u, 0x400u, 0x800u, 0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x41u, 0x81u, 0x0au, 0x12u,
                        0x22u, 0x0cu, 0x14u, 0x24u}) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    TwoFaultsOneTest n;
    int c1 = AddCpt(n.net, "C1", 2, {}, {0.5, 0.5});
    int c2 = AddCpt(n.net, "C2", 2, {c1}, {1, 0, 0, 1});
    ASSERT_EQ(n.net.AddCostArc(c1, n.o), 0);
    ASSERT_EQ(n.net.AddCostArc(c2, n.o), 0);
    SetCosts(n.net, n.o, {0.1, 1.0, 1.0, 0.4});
    FailingWithAFinding failing(c1);
    ASSERT_EQ(n.net.SetAlgorithmOverride(3, &failing), 0);
    VRK_diagNetwork session(&n.net);
    VRK_intArray pursued;
    pursued.Add(session.FindFault(n.f1, 0));
    pursued.Add(session.FindFault(n.f2, 0));
    Rank(session, code, pursued);  // exact first: (0.1 + 0.4) / 2
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_NEAR(session.GetTestResults()[0].cost, 0.25, 1e-12);
    const std::string before = tarsk_test::DescribeSessionState(session);
    n.net.SetDefaultBNAlgorithm(3);
    VRK_logCapture capture;
    EXPECT_EQ(session.UpdateTestStrengths(), -5);
    std::string messages;
    for (const std::string& m : capture.Messages()) messages += m + "\n";
    EXPECT_NE(messages.find("No useful samples"), std::string::npos) << messages;
    EXPECT_NE(messages.find("cost parents without evidence ('C1', 'C2')"), std::string::npos) << messages;
    EXPECT_NE(messages.find("'C1' = 'State0'"), std::string::npos) << messages;
    EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
    n.net.SetDefaultBNAlgorithm(0);
    ASSERT_EQ(n.net.SetAlgorithmOverride(3, nullptr), 0);
  }
}

// ---- Random sessions against brute force ------------------------------------------------

// One random session: faults and tests among the nodes, costs with cost
// parents, evidence from a forward sample (possible) and likelihoods.
class RandomSession {
 public:
  // With impliedGroupTest, a test of a test group gets a deterministic
  // table and its parents are observed, so that its outcome is implied
  // while it is not performed: the group stays unstarted.
  RandomSession(unsigned seed, tarsk_test::CostTally& tally, bool impliedGroupTest = false)
      : rng_(seed), tally_(tally) {
    tarsk_test::RandomNetworkShape shape =
        tarsk_test::MakeShape(5 + Draw(4), 2 + Draw(2), 3, 0.15, 0.0);
    handles_ = tarsk_test::MakeRandomNetwork(net_, rng_, shape);
    std::vector<int> order = handles_;
    std::shuffle(order.begin(), order.end(), rng_);
    // Two or three fault nodes, two to four tests; the rest stay auxiliary.
    int faults = 2 + Draw(2), tests = std::min(2 + Draw(3), static_cast<int>(order.size()) - faults);
    for (int i = 0; i < faults; i++) {
      int h = order[static_cast<size_t>(i)];
      int n = net_.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      VRK_node* node = net_.GetNode(h);
      node->SetDiagType(VRK_node::kDiagTarget);
      auto* def = dynamic_cast<VRK_discDef*>(node->GetDefinition());
      def->SetFaultOutcome(Draw(n), true);
      if (n > 2 && Draw(2) == 0) def->SetFaultOutcome(Draw(n), true);
    }
    for (int i = faults; i < faults + tests; i++) {
      int t = order[static_cast<size_t>(i)];
      MakeTest(net_, t);
      tests_.push_back(t);
    }
    // In half the sessions a node that is neither a fault nor a test, which
    // takes part in the network like any other, is a test group over some
    // of the tests, with a cost of its own (with a cost parent now and
    // then); in a few a second group hangs below it.
    std::vector<int> groups;
    for (size_t i = static_cast<size_t>(faults + tests); i < order.size() && groups.size() < 2; i++)
      if (Draw(groups.empty() ? 2 : 3) == 0) groups.push_back(order[i]);
    for (int g : groups) net_.GetNode(g)->Header().GetUserProperties().AddProperty("DIAG_TESTGROUPCOST", "True");
    if (groups.size() == 2) net_.AddCostArc(groups[0], groups[1]);
    // Cost parents among all nodes; a cost arc that would close a cycle of
    // cost arcs is refused and left out. An entry is now and then not
    // available, or below 0 (no cost).
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto drawCosts = [&](int node) {
      std::vector<double> costs(static_cast<size_t>(net_.GetNode(node)->GetCost().GetSize()));
      for (double& c : costs) {
        double u = unit(rng_);
        c = u < 0.1 ? VRK_NOT_AVAILABLE : u < 0.2 ? -unit(rng_) : 0.01 + unit(rng_);
      }
      SetCosts(net_, node, costs);
    };
    for (int t : tests_) {
      for (int g : groups)
        if (Draw(2) == 0) net_.AddCostArc(g, t);
      int want = Draw(3);
      for (int k = 0; k < want; k++) {
        int p = handles_[static_cast<size_t>(Draw(static_cast<int>(handles_.size())))];
        if (p != t) net_.AddCostArc(p, t);
      }
      drawCosts(t);
    }
    for (int g : groups) {
      if (net_.GetNode(g)->GetCostChildren().GetSize() == 0) continue;
      tally_.groups++;
      int p = handles_[static_cast<size_t>(Draw(static_cast<int>(handles_.size())))];
      if (Draw(3) == 0 && p != g) net_.AddCostArc(p, g);
      drawCosts(g);
    }
    const char* weights[] = {"0", "0.5", "1", "2"};
    int weight = Draw(4);
    alpha_ = std::stod(weights[weight]);
    net_.GetUserProperties().AddProperty("DIAG_alphaValue", weights[weight]);
    int implied = -1;
    if (impliedGroupTest) {
      for (int t : tests_) {
        bool inGroup = false;
        for (int g : groups) inGroup = inGroup || net_.GetNode(t)->GetCostParents().FindPosition(g) >= 0;
        if (inGroup && net_.GetNode(t)->Parents().GetSize() > 0) implied = t;
      }
      if (implied >= 0) {
        VRK_nodeDef* def = net_.GetNode(implied)->GetDefinition();
        const int n = def->GetNumberOfOutcomes();
        std::vector<double> items(static_cast<size_t>(def->GetDefinitionMatrix()->GetSize()), 0.0);
        for (size_t r = 0; r < items.size(); r += static_cast<size_t>(n)) items[r + static_cast<size_t>(Draw(n))] = 1.0;
        def->SetDefinition(items);
      }
    }
    std::vector<int> sample = tarsk_test::ForwardSample(net_, handles_, rng_);
    tarsk_test::ObserveSample(net_, handles_, sample, 0.3, rng_);
    if (implied >= 0) {
      const VRK_intArray& parents = net_.GetNode(implied)->Parents();
      for (int k = 0; k < parents.GetSize(); k++) {
        VRK_nodeVal* value = net_.GetNode(parents[k])->GetValue();
        if (!value->HasEvidence()) value->SetEvidence(sample[static_cast<size_t>(parents[k])]);
      }
      VRK_nodeVal* value = net_.GetNode(implied)->GetValue();
      if (value->HasRealEvidence()) value->ClearEvidence();
      implied_ = implied;
    }
    tarsk_test::AddVirtualEvidence(net_, handles_, 0.15, rng_);
  }

  // Whether the group test made implied holds its outcome as implied
  // evidence (read after a ranking, which updates the network).
  bool HasImpliedGroupTest() {
    return implied_ >= 0 && net_.GetNode(implied_)->GetValue()->HasPropagatedEvidence();
  }

  int Draw(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Ranks with every code of the kind the pursued faults call for and checks
  // every row against brute force.
  void CheckAllCodes() {
    VRK_diagNetwork session(&net_);
    int faults = session.GetNumberOfFaults();
    ASSERT_GT(faults, 0);
    tarsk_test::DiagBrute brute(net_);
    const std::vector<double> w0 = brute.Weights({});
    ASSERT_FALSE(brute.Marginal(w0, handles_[0]).empty()) << "the evidence drawn is impossible";
    // One fault for the single-fault codes, faults of two or more nodes for
    // the multi-fault ones.
    VRK_intArray single;
    single.Add(Draw(faults));
    VRK_intArray several;
    std::vector<int> order(static_cast<size_t>(faults));
    for (int i = 0; i < faults; i++) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), rng_);
    std::vector<int> nodes;
    for (int i : order) {
      int node = session.GetFault(i).node;
      if (several.GetSize() < 2 || Draw(2) == 0) several.Add(i);
      if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
    }
    bool multi = false;
    for (int i = 1; i < several.GetSize(); i++)
      multi = multi || session.GetFault(several[i]).node != session.GetFault(several[0]).node;
    for (unsigned code : kSingleCodes) Check(session, net_, brute, w0, code, single);
    if (multi)
      for (unsigned code : kMultiCodes) Check(session, net_, brute, w0, code, several);
  }

 private:
  void Check(VRK_diagNetwork& session, VRK_network& net, const tarsk_test::DiagBrute& brute, const std::vector<double>& w0,
             unsigned code, const VRK_intArray& pursuedIndices) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    Rank(session, code, pursuedIndices);
    if (testing::Test::HasFatalFailure()) return;
    std::vector<VRK_diagFault> pursued;
    for (int i = 0; i < pursuedIndices.GetSize(); i++) pursued.push_back(session.GetFault(pursuedIndices[i]));
    const VRK_intArray& unperformed = session.GetUnperformedObservations();
    const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
    ASSERT_EQ(rows.size(), static_cast<size_t>(unperformed.GetSize()));
    for (int r = 0; r < unperformed.GetSize(); r++) {
      const int t = unperformed[r];
      SCOPED_TRACE(testing::Message() << "test " << t);
      tarsk_test::CheckRow(rows[static_cast<size_t>(r)], tarsk_test::ExpectRow(net, brute, w0, code, pursued, t, alpha_, &tally_), t);
    }
  }

  std::mt19937 rng_;
  tarsk_test::CostTally& tally_;
  VRK_network net_;
  std::vector<int> handles_;
  std::vector<int> tests_;
  double alpha_ = 1;
  int implied_ = -1;
};

TEST(DiagCosts, RandomSessionsChargeEveryMeasureTheExpectedCost) {
  tarsk_test::CostTally tally;
  for (int seed : tarsk_test::Seeds(40)) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    RandomSession session(static_cast<unsigned>(seed), tally);
    session.CheckAllCodes();
    if (testing::Test::HasFailure()) break;
  }
  // The draws reach open, several open and fixed cost parents and costs not
  // available.
  EXPECT_GT(tally.rows, 0);
  EXPECT_GT(tally.openParents, 0);
  EXPECT_GT(tally.severalOpen, 0);
  EXPECT_GT(tally.fixedParents, 0);
  EXPECT_GT(tally.notAvailable, 0);
  EXPECT_GT(tally.groups, 0);
  RecordProperty("rows", tally.rows);
  std::printf("diag costs: %d rows checked, %d open cost parents, %d tests with several open, %d fixed, %d not "
              "available, %d not available given the evidence, %d test groups\n",
              tally.rows, tally.openParents, tally.severalOpen, tally.fixedParents, tally.notAvailable,
              tally.notAvailableNow, tally.groups);
}

// A test of a test group whose outcome the other findings imply is not
// performed: its group is still charged, as the oracle (whose group is
// started by a finding set on one of its observations only) says, under
// every measure.
TEST(DiagCosts, RandomSessionsWithAnImpliedGroupTestStillChargeTheGroup) {
  tarsk_test::CostTally tally;
  int implied = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    RandomSession session(static_cast<unsigned>(seed), tally, true);
    session.CheckAllCodes();
    if (session.HasImpliedGroupTest()) implied++;
    if (testing::Test::HasFailure()) break;
  }
  EXPECT_GT(implied, 0);
  std::printf("diag costs with implied group tests: %d of the sessions had one, %d rows checked\n", implied,
              tally.rows);
}

}  // namespace

}  // namespace diag_costs_test
