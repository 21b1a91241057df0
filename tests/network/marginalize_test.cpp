#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/joint_table.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/progress_recorder.h"

namespace marginalize_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DimensionsOf;
using tarsk_test::ExpectNear;
using tarsk_test::JointOf;
using tarsk_test::ProgressRecorder;
using tarsk_test::TableOf;

std::vector<int> ParentsOf(VRK_network& net, int h) {
  const VRK_intArray& p = net.GetNode(h)->Parents();
  return std::vector<int>(p.Items(), p.Items() + p.GetSize());
}

// A -> X -> C with X of three outcomes. Summing X out by hand:
// P(c0 | a0) = 0.2 * 0.9 + 0.5 * 0.4 + 0.3 * 0.25 = 0.455
// P(c0 | a1) = 0.6 * 0.9 + 0.1 * 0.4 + 0.3 * 0.25 = 0.655
struct Chain {
  explicit Chain(int childType = 18) {
    net.SetAlgorithmOverride(0, &oracle);
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    x = AddCpt(net, "X", 3, {a}, {0.2, 0.5, 0.3, 0.6, 0.1, 0.3});
    if (childType == 18)
      c = AddCpt(net, "C", 2, {x}, {0.9, 0.1, 0.4, 0.6, 0.25, 0.75});
    else  // x0 -> c0, x1 -> c1, x2 -> c0
      c = tarsk_test::AddNode(net, childType, "C", 2, {x}, {1, 0, 0, 1, 1, 0});
  }
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  int a, x, c;
};

TEST(MarginalizeNode, ChainSumsTheMiddleNodeOut) {
  Chain chain;
  ASSERT_EQ(chain.net.MarginalizeNode(chain.x, nullptr), 0);
  EXPECT_FALSE(chain.net.IsValidHandle(chain.x));
  EXPECT_EQ(chain.net.GetNumberOfNodes(), 2);
  EXPECT_EQ(ParentsOf(chain.net, chain.c), std::vector<int>{chain.a});
  EXPECT_EQ(DimensionsOf(chain.net, chain.c), (std::vector<int>{2, 2}));
  ExpectNear(TableOf(chain.net, chain.c), {0.455, 0.545, 0.655, 0.345}, 1e-12);
}

TEST(MarginalizeNode, DeterministicChildBecomesACpt) {
  Chain chain(20);
  ASSERT_EQ(chain.net.MarginalizeNode(chain.x, nullptr), 0);
  EXPECT_EQ(chain.net.GetNode(chain.c)->GetType(), 18);
  // P(c0 | a) = P(x0 | a) + P(x2 | a).
  ExpectNear(TableOf(chain.net, chain.c), {0.5, 0.5, 0.9, 0.1}, 1e-12);
}

// A noisy-MAX child becomes a CPT over its new parents; the joint of the
// other nodes stays.
TEST(MarginalizeNode, NoisyMaxChildBecomesACpt) {
  Chain chain;
  int n = tarsk_test::AddNode(chain.net, 146, "N", 2, {chain.x});
  ASSERT_GE(n, 0);
  ASSERT_EQ(chain.net.GetNode(n)->GetDefinition()->SetDefinition(
                std::vector<double>{0.8, 0.2, 0.3, 0.7, 0.0, 1.0, 0.1, 0.9}),
            0);
  std::vector<double> before = JointOf(chain.net, {chain.a, chain.c, n});
  ASSERT_EQ(chain.net.MarginalizeNode(chain.x, nullptr), 0);
  EXPECT_EQ(chain.net.GetNode(n)->GetType(), 18);
  EXPECT_EQ(ParentsOf(chain.net, n), (std::vector<int>{chain.a, chain.c}));
  ExpectNear(JointOf(chain.net, {chain.a, chain.c, n}), before, 1e-12);
}

TEST(MarginalizeNode, NodeWithoutChildrenIsDeleted) {
  Chain chain;
  ASSERT_EQ(chain.net.MarginalizeNode(chain.c, nullptr), 0);
  EXPECT_FALSE(chain.net.IsValidHandle(chain.c));
  EXPECT_EQ(chain.oracle.runs, 0);
  EXPECT_EQ(TableOf(chain.net, chain.x), (std::vector<double>{0.2, 0.5, 0.3, 0.6, 0.1, 0.3}));
}

// P -> X, X -> C2, X -> C1 and C1 -> C2, with C2 first in X's child list:
// reversing X -> C2 first would close the cycle X -> C1 -> ... -> X, so the
// plan must take C1 first. C1 gets X's parent P; C2 gets C1 and then P.
TEST(MarginalizeNode, PlanTakesTheChildrenInAnAcyclicOrder) {
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  net.SetAlgorithmOverride(0, &oracle);
  int p = AddCpt(net, "P", 2, {}, {0.35, 0.65});
  int x = AddCpt(net, "X", 2, {p}, {0.8, 0.2, 0.3, 0.7});
  int c2 = AddCpt(net, "C2", 3, {x}, {0.1, 0.6, 0.3, 0.5, 0.25, 0.25});
  int c1 = AddCpt(net, "C1", 2, {x}, {0.75, 0.25, 0.15, 0.85});
  ASSERT_EQ(net.AddArc(c1, c2), 0);
  ASSERT_EQ(net.GetNode(c2)->GetDefinition()->SetDefinition(std::vector<double>{
                0.1, 0.6, 0.3, 0.2, 0.2, 0.6, 0.5, 0.25, 0.25, 0.05, 0.9, 0.05}),
            0);
  std::vector<double> before = JointOf(net, {p, c1, c2});
  ASSERT_EQ(net.MarginalizeNode(x, nullptr), 0);
  EXPECT_EQ(ParentsOf(net, c1), std::vector<int>{p});
  EXPECT_EQ(ParentsOf(net, c2), (std::vector<int>{c1, p}));
  ExpectNear(JointOf(net, {p, c1, c2}), before, 1e-12);
}

// A configuration of the new parents that cannot occur (A = a1 has
// probability 0) gets a uniform row instead of failing the whole operation.
TEST(MarginalizeNode, ImpossibleParentConfigurationGetsAUniformRow) {
  Chain chain;
  ASSERT_EQ(chain.net.GetNode(chain.a)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
  ASSERT_EQ(chain.net.MarginalizeNode(chain.x, nullptr), 0);
  ExpectNear(TableOf(chain.net, chain.c), {0.455, 0.545, 0.5, 0.5}, 1e-12);
}

// W -> X -> Y (a copy of X), X -> Z, with X = x0 whenever W = w0: summing X
// out gives Z the new parents W and Y, and W = w0 with Y = y1 cannot
// happen. The junction tree finds that update impossible and fills the
// row uniformly; a sampler (and loopy propagation) finds no sample for it
// (-5) and, once the junction tree says the configuration cannot happen,
// fills it alike instead of failing the marginalization. The other rows
// are the sampled estimates.
TEST(MarginalizeNode, UnderASamplerAConfigurationOfProbabilityZeroGetsTheUniformRowToo) {
  auto build = [](VRK_network& net, int code) {
    int w = AddCpt(net, "W", 2, {}, {0.4, 0.6});
    int x = AddCpt(net, "X", 2, {w}, {1, 0, 0.5, 0.5});
    AddCpt(net, "Y", 2, {x}, {1, 0, 0, 1});
    AddCpt(net, "Z", 2, {x}, {0.8, 0.2, 0.3, 0.7});
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    net.SetNumberOfSamples(4000);
    net.SetRandSeed(3);
    return x;
  };
  VRK_network exact;
  ASSERT_EQ(exact.MarginalizeNode(build(exact, 0), nullptr), 0);
  const int z = exact.FindNode("Z");
  const std::vector<double> table = TableOf(exact, z);
  ASSERT_EQ(table.size(), 8u);
  int uniform = -1;
  for (int row = 0; row < 4; row++)
    if (table[static_cast<size_t>(2 * row)] == 0.5 && table[static_cast<size_t>(2 * row + 1)] == 0.5) uniform = row;
  ASSERT_GE(uniform, 0) << "the exact table has the uniform row";
  for (int code : {1, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE(code);
    VRK_network net;
    ASSERT_EQ(net.MarginalizeNode(build(net, code), nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(ParentsOf(net, net.FindNode("Z")), ParentsOf(exact, z));
    const std::vector<double> sampled = TableOf(net, net.FindNode("Z"));
    ASSERT_EQ(sampled.size(), table.size());
    for (size_t i = 0; i < table.size(); i++) {
      if (static_cast<int>(i / 2) == uniform) {
        EXPECT_EQ(sampled[i], 0.5) << i;
      } else {
        EXPECT_NEAR(sampled[i], table[i], 0.05) << i;
      }
    }
  }
}

// A configuration that is possible but so rare that logic sampling keeps
// no sample of it leaves the new row without an estimate: refused -5,
// naming the node and the configuration, and nothing changes. As above but
// with X = x1 of probability 1e-6 under W = w0, Y = y1 of probability 1e-6
// under X = x0 and 100 samples: Z's row for W = w0, Y = y1 has a
// probability of 0.4 * (1e-6 + 0.5e-6), about 6e-7.
TEST(MarginalizeNode, UnderASamplerARareConfigurationWithoutASampleIsRefused) {
  VRK_network net;
  int w = AddCpt(net, "W", 2, {}, {0.4, 0.6});
  int x = AddCpt(net, "X", 2, {w}, {1 - 1e-6, 1e-6, 0.5, 0.5});
  int y = AddCpt(net, "Y", 2, {x}, {1 - 1e-6, 1e-6, 0.5, 0.5});
  int z = AddCpt(net, "Z", 2, {x}, {0.8, 0.2, 0.3, 0.7});
  net.SetDefaultBNAlgorithm(1);
  ASSERT_EQ(net.SetNumberOfSamples(100), 0);
  net.SetRandSeed(3);
  EXPECT_EQ(net.MarginalizeNode(x, nullptr), -5);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "The new table of node Z could not be computed: the sampling algorithm drew no sample that agrees with "
            "the configuration W=State0, Y=State1 of its new parents, which has a probability above 0");
  EXPECT_TRUE(net.IsValidHandle(x));
  EXPECT_EQ(ParentsOf(net, y), std::vector<int>{x});
  EXPECT_EQ(ParentsOf(net, z), std::vector<int>{x});
  ExpectNear(TableOf(net, z), {0.8, 0.2, 0.3, 0.7}, 0);
}

TEST(MarginalizeNode, ChildWithoutProbabilityTableIsRefusedBeforeAnyChange) {
  Chain chain;
  int u = tarsk_test::AddNode(chain.net, 8, "U", 0, {chain.x});
  ASSERT_GE(u, 0);
  EXPECT_EQ(chain.net.MarginalizeNode(chain.x, nullptr), -51);
  EXPECT_STREQ(chain.net.GetLogger()->GetLastErrorMessage(),
               "Node X cannot be marginalized: its child U has no probability table");
  EXPECT_TRUE(chain.net.IsValidHandle(chain.x));
  EXPECT_EQ(ParentsOf(chain.net, chain.c), std::vector<int>{chain.x});
  EXPECT_EQ(chain.oracle.runs, 0);
}

TEST(MarginalizeNode, ProgressShowsTheUpdatesAndCanCancel) {
  {
    Chain chain;
    ProgressRecorder progress;
    ASSERT_EQ(chain.net.MarginalizeNode(chain.x, &progress), 0);
    std::vector<std::pair<std::string, double>> expected = {
        {"Sequencing...", -1.0},
        {"Total updates: 2, now running 2 for C", -1.0},
        {"<null>", 0.0},
        {"<null>", 50.0}};
    EXPECT_EQ(progress.ticks, expected);
  }
  // Cancelled at "Sequencing...", at the table's announcement and before
  // the second update: the network stays as it was every time.
  for (int cancelAt : {1, 2, 4}) {
    Chain chain;
    ASSERT_EQ(chain.net.GetNode(chain.a)->GetValue()->SetEvidence(1), 0);
    ProgressRecorder progress(cancelAt);
    EXPECT_EQ(chain.net.MarginalizeNode(chain.x, &progress), -99) << cancelAt;
    EXPECT_TRUE(chain.net.IsValidHandle(chain.x));
    EXPECT_EQ(ParentsOf(chain.net, chain.c), std::vector<int>{chain.x});
    EXPECT_EQ(TableOf(chain.net, chain.c), (std::vector<double>{0.9, 0.1, 0.4, 0.6, 0.25, 0.75}));
    EXPECT_EQ(chain.net.GetNode(chain.a)->GetValue()->GetEvidence(), 1);
  }
}

// Every kind of evidence, the targets and the relevance settings a user had
// before the call are there after it, whether the call succeeded or failed.
struct EvidenceFixture {
  EvidenceFixture() {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    x = AddCpt(net, "X", 3, {a}, {0.2, 0.5, 0.3, 0.6, 0.1, 0.3});
    c = AddCpt(net, "C", 2, {x}, {0.9, 0.1, 0.4, 0.6, 0.25, 0.75});
    d = AddCpt(net, "D", 2, {a}, {0.5, 0.5, 0.1, 0.9});
    e = AddCpt(net, "E", 2, {c}, {0.6, 0.4, 0.3, 0.7});
    f = tarsk_test::AddNode(net, 20, "F", 2, {a}, {1, 0, 0, 1});
    g = AddCpt(net, "G", 2, {}, {0.5, 0.5});
    EXPECT_EQ(static_cast<VRK_discDef*>(net.GetNode(d)->GetDefinition())
                  ->SetIntervals(std::vector<double>{0, 1, 2}, false),
              0);
  }
  void SetUserState(bool relevance) {
    net.SetFlags(relevance ? 3 : 0);
    net.SetRelevanceOptions(relevance ? VRK_network::kDefaultRelevanceOptions : 0x1F);
    ASSERT_EQ(net.GetNode(g)->GetValue()->ControlValue(0), 0);
    ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(1.5), 0);
    ASSERT_EQ(net.GetNode(e)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.8}), 0);
    ASSERT_EQ(net.SetTarget(c, true), 0);
    ASSERT_EQ(net.SetTarget(d, true), 0);
    flags = net.GetFlags();
    options = net.GetRelevanceOptions();
    // With relevance reasoning on, F's outcome follows from A's evidence.
    EXPECT_EQ(net.GetNode(f)->GetValue()->HasPropagatedEvidence(), relevance);
  }
  void ExpectUserState(bool relevance) {
    const VRK_nodeVal* va = net.GetNode(a)->GetValue();
    EXPECT_TRUE(va->HasRealEvidence());
    EXPECT_EQ(va->GetEvidence(), 1);
    double number = 0;
    EXPECT_EQ(net.GetNode(d)->GetValue()->GetContEvidence(number), 0);
    EXPECT_EQ(number, 1.5);
    std::vector<double> likelihoods;
    EXPECT_EQ(net.GetNode(e)->GetValue()->GetVirtualEvidence(likelihoods), 0);
    EXPECT_EQ(likelihoods, (std::vector<double>{0.2, 0.8}));
    EXPECT_TRUE(net.GetNode(g)->GetValue()->IsControlled());
    const VRK_nodeVal* vf = net.GetNode(f)->GetValue();
    EXPECT_EQ(vf->HasPropagatedEvidence(), relevance);
    if (relevance) {
      EXPECT_EQ(vf->GetEvidence(), 1);
    }
    EXPECT_EQ(net.GetNumberOfTargets(), 2);
    EXPECT_EQ(net.IsTarget(c), 1);
    EXPECT_EQ(net.IsTarget(d), 1);
    EXPECT_EQ(net.GetFlags(), flags);
    EXPECT_EQ(net.GetRelevanceOptions(), options);
  }
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  int a, x, c, d, e, f, g;
  int flags = 0, options = 0;
};

TEST(MarginalizeNode, KeepsEveryKindOfEvidenceTargetsAndSettings) {
  for (bool relevance : {true, false}) {
    EvidenceFixture fx;
    fx.net.SetAlgorithmOverride(0, &fx.oracle);
    fx.SetUserState(relevance);
    ASSERT_EQ(fx.net.MarginalizeNode(fx.x, nullptr), 0) << relevance;
    // The new table is P(C | A) of the network without evidence.
    ExpectNear(TableOf(fx.net, fx.c), {0.455, 0.545, 0.655, 0.345}, 1e-12);
    fx.ExpectUserState(relevance);
  }
}

TEST(MarginalizeNode, FailedUpdateLeavesTheNetworkAndItsEvidenceAlone) {
  for (bool relevance : {true, false}) {
    EvidenceFixture fx;
    tarsk_test::FailingAlgorithm failing;
    fx.net.SetAlgorithmOverride(0, &failing);
    fx.SetUserState(relevance);
    EXPECT_EQ(fx.net.MarginalizeNode(fx.x, nullptr), -1);
    EXPECT_TRUE(fx.net.IsValidHandle(fx.x));
    EXPECT_EQ(ParentsOf(fx.net, fx.c), std::vector<int>{fx.x});
    EXPECT_EQ(TableOf(fx.net, fx.c), (std::vector<double>{0.9, 0.1, 0.4, 0.6, 0.25, 0.75}));
    fx.ExpectUserState(relevance);
  }
}

// A -> X, X -> C1 and X -> C2 (tarsk_test::TwoChildren), with C1 first in
// X's child list, so that the plan gives C2 the parent C1. C1 set by
// intervention would then be read by C2's new table as an observation of X:
// refused before any change. C2, the last child of the plan, may be set so:
// nothing reads it, and every posterior stays as it was.
using tarsk_test::TwoChildren;

TEST(MarginalizeNode, AChildSetByInterventionThatAnotherChildWouldReadIsRefused) {
  TwoChildren g;
  ASSERT_EQ(g.net.GetNode(g.c1)->GetValue()->ControlValue(1), 0);
  ASSERT_EQ(g.net.GetNode(g.c2)->GetValue()->SetEvidence(0), 0);
  std::vector<double> c2Table = TableOf(g.net, g.c2);
  EXPECT_EQ(g.net.MarginalizeNode(g.x, nullptr), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "Node X cannot be marginalized: its child C1 is set by intervention, and summing X out would make C1 "
               "a parent of C2, whose new table would read the intervention as an observation (clear the "
               "intervention first)");
  EXPECT_TRUE(g.net.IsValidHandle(g.x));
  EXPECT_EQ(ParentsOf(g.net, g.c2), std::vector<int>{g.x});
  EXPECT_EQ(TableOf(g.net, g.c2), c2Table);
  EXPECT_TRUE(g.net.GetNode(g.c1)->GetValue()->IsControlled());
}

// With C2 set instead: P(A | C2 = c1 by intervention) is A's prior, (0.3,
// 0.7), before and after, where reading C2 as an observation would give
// 0.3 (0.1 * 0.4 + 0.9 * 0.95) / (0.3 * 0.895 + 0.7 * (0.2 * 0.4 + 0.8 *
// 0.95)) instead. C1's posterior: 0.3 (0.9 * 0.75 + 0.1 * 0.15) + 0.7 (0.2
// * 0.75 + 0.8 * 0.15) = 0.396.
TEST(MarginalizeNode, TheLastChildOfThePlanKeepsItsIntervention) {
  TwoChildren g;
  ASSERT_EQ(g.net.GetNode(g.c2)->GetValue()->ControlValue(1), 0);
  ASSERT_EQ(g.net.MarginalizeNode(g.x, nullptr), 0) << g.net.GetLogger()->GetLastErrorMessage();
  EXPECT_TRUE(g.net.GetNode(g.c2)->GetValue()->IsControlled());
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ExpectNear(tarsk_test::ValueOf(g.net, g.a), {0.3, 0.7}, 1e-12);
  ExpectNear(tarsk_test::ValueOf(g.net, g.c1), {0.396, 0.604}, 1e-12);
}

// ---- Arc reversal -----------------------------------------------------------

// P -> A, Q -> B, A -> B.
struct Diamond {
  Diamond() {
    net.SetAlgorithmOverride(0, &oracle);
    p = AddCpt(net, "P", 2, {}, {0.4, 0.6});
    q = AddCpt(net, "Q", 3, {}, {0.2, 0.3, 0.5});
    a = AddCpt(net, "A", 2, {p}, {0.9, 0.1, 0.35, 0.65});
    b = AddCpt(net, "B", 2, {q, a},
               {0.7, 0.3, 0.2, 0.8, 0.45, 0.55, 0.1, 0.9, 0.6, 0.4, 0.95, 0.05});
  }
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  int p, q, a, b;
};

TEST(ReverseArc, KeepsTheJointDistribution) {
  Diamond dia;
  std::vector<double> before = JointOf(dia.net, {dia.p, dia.q, dia.a, dia.b});
  ASSERT_EQ(dia.net.ReverseArc(dia.a, dia.b), 0);
  // B: its old parents without A, then A's parents; A: its old parents,
  // then B's other parents, then B.
  EXPECT_EQ(ParentsOf(dia.net, dia.b), (std::vector<int>{dia.q, dia.p}));
  EXPECT_EQ(ParentsOf(dia.net, dia.a), (std::vector<int>{dia.p, dia.q, dia.b}));
  EXPECT_EQ(DimensionsOf(dia.net, dia.a), (std::vector<int>{2, 3, 2, 2}));
  ExpectNear(JointOf(dia.net, {dia.p, dia.q, dia.a, dia.b}), before, 1e-12);
  EXPECT_FALSE(dia.net.GetNode(dia.a)->GetValue()->IsValid());
}

TEST(ReverseArc, Refusals) {
  Diamond dia;
  int c = AddCpt(dia.net, "C", 2, {dia.a}, {0.5, 0.5, 0.5, 0.5});
  ASSERT_EQ(dia.net.AddArc(c, dia.b), 0);
  int d = dia.net.AddNode(17, "D");
  ASSERT_EQ(dia.net.AddArc(d, dia.q), 0);
  int t = tarsk_test::AddNode(dia.net, 20, "T", 2, {dia.p});
  int m = tarsk_test::AddNode(dia.net, 146, "M", 2, {dia.p});
  struct Case {
    int parent, child, code;
    const char* message;
  } cases[] = {
      {dia.b, dia.a, -2, nullptr},   // no such arc
      {dia.p, dia.b, -2, nullptr},   // not adjacent
      {-1, dia.b, -2, nullptr},
      {dia.a, 99, -2, nullptr},
      {d, dia.q, -51, "Arc reversal is only supported for the CPT nodes."},
      {dia.p, t, -51, "Arc reversal is only supported for the CPT nodes."},
      {dia.p, m, -51, "Arc reversal is only supported for the CPT nodes."},
      {dia.a, dia.b, -11, nullptr},  // A -> C -> B would close a cycle
  };
  for (const Case& k : cases) {
    dia.net.GetLogger()->Flush();
    EXPECT_EQ(dia.net.ReverseArc(k.parent, k.child), k.code) << k.parent << " " << k.child;
    if (k.message != nullptr)
      EXPECT_STREQ(dia.net.GetLogger()->GetLastErrorMessage(), k.message);
    else
      EXPECT_EQ(dia.net.GetLogger()->GetNumberOfErrors(), 0);
  }
  EXPECT_EQ(ParentsOf(dia.net, dia.b), (std::vector<int>{dia.q, dia.a, c}));
  EXPECT_EQ(dia.oracle.runs, 0);
}

// An intervention on either end would no longer act as one: on A, B's new
// table sums A out; on B, A's new table reads B as an observation.
TEST(ReverseArc, AnEndSetByInterventionIsRefused) {
  for (bool onA : {true, false}) {
    Diamond dia;
    int end = onA ? dia.a : dia.b;
    ASSERT_EQ(dia.net.GetNode(end)->GetValue()->ControlValue(1), 0);
    std::vector<double> tableA = TableOf(dia.net, dia.a), tableB = TableOf(dia.net, dia.b);
    EXPECT_EQ(dia.net.ReverseArc(dia.a, dia.b), -2) << onA;
    EXPECT_EQ(std::string(dia.net.GetLogger()->GetLastErrorMessage()),
              std::string("The arc A -> B cannot be reversed: node ") + (onA ? "A" : "B") +
                  " is set by intervention, and with the arc reversed the intervention would no longer act as one "
                  "(clear the intervention first)");
    EXPECT_EQ(ParentsOf(dia.net, dia.b), (std::vector<int>{dia.q, dia.a}));
    EXPECT_EQ(TableOf(dia.net, dia.a), tableA);
    EXPECT_EQ(TableOf(dia.net, dia.b), tableB);
    EXPECT_EQ(dia.oracle.runs, 0);
  }
}

TEST(ReverseArc, KeepsEvidenceTargetsAndSettings) {
  Diamond dia;
  dia.net.SetRelevanceOn(false);
  ASSERT_EQ(dia.net.GetNode(dia.p)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(dia.net.GetNode(dia.b)->GetValue()->SetVirtualEvidence(std::vector<double>{0.3, 0.7}), 0);
  ASSERT_EQ(dia.net.SetTarget(dia.q, true), 0);
  int flags = dia.net.GetFlags();
  ASSERT_EQ(dia.net.ReverseArc(dia.a, dia.b), 0);
  EXPECT_EQ(dia.net.GetNode(dia.p)->GetValue()->GetEvidence(), 1);
  std::vector<double> likelihoods;
  EXPECT_EQ(dia.net.GetNode(dia.b)->GetValue()->GetVirtualEvidence(likelihoods), 0);
  EXPECT_EQ(likelihoods, (std::vector<double>{0.3, 0.7}));
  EXPECT_EQ(dia.net.GetNumberOfTargets(), 1);
  EXPECT_EQ(dia.net.IsTarget(dia.q), 1);
  EXPECT_EQ(dia.net.GetFlags(), flags);
}

}  // namespace

}  // namespace marginalize_test
