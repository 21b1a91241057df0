#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/clique_joint.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"

namespace prob_evidence_test {

namespace {

using tarsk_test::AddCpt;

// A -> B -> C and A -> D; D has the intervals [0, 1) and [1, 2].
struct Fixture {
  Fixture() {
    net.SetAlgorithmOverride(0, &oracle);
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    c = AddCpt(net, "C", 3, {b}, {0.5, 0.3, 0.2, 0.1, 0.6, 0.3});
    d = AddCpt(net, "D", 2, {a}, {0.6, 0.4, 0.25, 0.75});
    EXPECT_EQ(static_cast<VRK_discDef*>(net.GetNode(d)->GetDefinition())
                  ->SetIntervals(std::vector<double>{0, 1, 2}, false),
              0);
  }
  VRK_nodeVal* Value(int h) { return net.GetNode(h)->GetValue(); }
  // The probability of the evidence now set, by enumeration.
  double Enumerated() {
    std::vector<std::vector<double>> posteriors;
    double p = -1;
    tarsk_test::EnumeratePosteriors(net, posteriors, &p);
    return p;
  }
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  int a, b, c, d;
};

TEST(ProbEvidence, WithoutEvidenceIsOneByEitherMethod) {
  for (bool chainRuleOnly : {false, true}) {
    Fixture fx;
    double p = -5;
    EXPECT_EQ(fx.net.ProbEvidence(&p, chainRuleOnly), 0);
    // The enumeration sums the joint, which is 1 up to rounding.
    EXPECT_NEAR(p, 1.0, 1e-15);
    EXPECT_EQ(fx.oracle.probabilityRuns, chainRuleOnly ? 0 : 1);
  }
}

// Evidence of which no piece implies another: the chain rule multiplies
// P(e_i | e_1 ... e_(i-1)) in partial order. By hand, with B = b1, C = c2
// and D = d0 (given as the number 0.5):
// P(b1) = 0.3 * 0.1 + 0.7 * 0.8 = 0.59, P(c2 | b1) = 0.3,
// P(d0 | b1) = (0.3 * 0.1 * 0.6 + 0.7 * 0.8 * 0.25) / 0.59 = 0.158 / 0.59,
// so the product is 0.3 * 0.158 = 0.0474.
// Summed in floating point over many cliques, the trees' constant for no
// evidence at all came out a unit or two in the last place above 1 on these
// networks (1.0000000000000002 on child and pathfinder): a probability
// never exceeds 1. With their evidence set the answer stays a probability
// and agrees with the chain rule, whose factors are held the same way.
TEST(ProbEvidence, StandardNetworksGiveAProbabilityWithAndWithoutEvidence) {
  for (const char* name : {"child", "pathfinder", "hailfinder", "water", "mildew"}) {
    SCOPED_TRACE(name);
    VRK_network net;
    std::string base = std::string(TARSK_TEST_DATA) + "/" + name;
    ASSERT_EQ(net.ReadFile((base + ".xvrk").c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
    double p = -5;
    ASSERT_EQ(net.ProbEvidence(&p, false), 0);
    EXPECT_LE(p, 1.0);
    EXPECT_GT(p, 1.0 - 1e-12);
    std::ifstream evidence(base + ".evidence-a.txt");
    if (!evidence) continue;
    std::string node, outcome;
    while (evidence >> node >> outcome)
      ASSERT_EQ(net.GetNode(net.FindNode(node.c_str()))->GetValue()->SetEvidence(outcome.c_str()), 0) << node;
    double trees = -5, chain = -5;
    ASSERT_EQ(net.ProbEvidence(&trees, false), 0);
    ASSERT_EQ(net.ProbEvidence(&chain, true), 0);
    EXPECT_GT(trees, 0.0);
    EXPECT_LE(trees, 1.0);
    EXPECT_LE(chain, 1.0);
    EXPECT_NEAR(chain / trees, 1.0, 1e-9);
  }
}

TEST(ProbEvidence, ChainRuleIsTheProductOfTheConditionals) {
  for (bool chainRuleOnly : {true, false}) {
    Fixture fx;
    ASSERT_EQ(fx.Value(fx.b)->SetEvidence(1), 0);
    ASSERT_EQ(fx.Value(fx.c)->SetEvidence(2), 0);
    ASSERT_EQ(fx.Value(fx.d)->SetEvidence(0.5), 0);
    double p = -5;
    ASSERT_EQ(fx.net.ProbEvidence(&p, chainRuleOnly), 0);
    EXPECT_NEAR(p, 0.0474, 1e-15);
    EXPECT_NEAR(p, fx.Enumerated(), 1e-15);
    // The chain rule ran one update per piece of evidence.
    EXPECT_EQ(fx.oracle.runs, chainRuleOnly ? 3 : 0);
  }
}

// Virtual evidence counts with its likelihoods: P(b1) * sum_c P(c | b1) l(c)
// = 0.59 * (0.1 * 0.2 + 0.6 * 0.3 + 0.3 * 0.5) = 0.59 * 0.35.
TEST(ProbEvidence, ChainRuleWeighsVirtualEvidence) {
  Fixture fx;
  ASSERT_EQ(fx.Value(fx.b)->SetEvidence(1), 0);
  ASSERT_EQ(fx.Value(fx.c)->SetVirtualEvidence(std::vector<double>{0.2, 0.3, 0.5}), 0);
  double p = -5;
  ASSERT_EQ(fx.net.ProbEvidence(&p, true), 0);
  EXPECT_NEAR(p, 0.59 * 0.35, 1e-15);
  EXPECT_NEAR(p, fx.Enumerated(), 1e-15);
}

// E copies B: with B's evidence set again E's outcome is implied, so E's
// evidence adds the factor 1.
TEST(ProbEvidence, ImpliedEvidenceAddsNoFactor) {
  Fixture fx;
  int e = tarsk_test::AddNode(fx.net, 20, "E", 2, {fx.b}, {1, 0, 0, 1});
  ASSERT_EQ(fx.Value(fx.b)->SetEvidence(1), 0);
  ASSERT_EQ(fx.Value(e)->SetEvidence(1), 0);
  double p = -5;
  ASSERT_EQ(fx.net.ProbEvidence(&p, true), 0);
  EXPECT_NEAR(p, 0.59, 1e-15);
  EXPECT_NEAR(p, fx.Enumerated(), 1e-15);
  EXPECT_EQ(fx.oracle.runs, 1);
  EXPECT_TRUE(fx.Value(e)->HasRealEvidence());
}

// Afterwards the evidence (outcome, numeric and virtual), the targets and
// the relevance settings are those of before, also when the computation
// failed and whatever the relevance switch was.
TEST(ProbEvidence, EvidenceTargetsAndSettingsStayAsTheyWere) {
  struct Case {
    bool withAlgorithm;
    bool relevance;
    int expected;
  } cases[] = {{true, true, 0}, {true, false, 0}, {false, true, -42}, {false, false, -42}};
  for (const Case& k : cases) {
    Fixture fx;
    tarsk_test::FailingAlgorithm failing;
    if (!k.withAlgorithm) fx.net.SetAlgorithmOverride(0, &failing);
    fx.net.SetFlags(k.relevance ? 3 : 2);
    fx.net.SetRelevanceOptions(k.relevance ? 463 : 0x0F);
    ASSERT_EQ(fx.Value(fx.b)->SetEvidence(1), 0);
    ASSERT_EQ(fx.Value(fx.d)->SetEvidence(1.5), 0);
    ASSERT_EQ(fx.Value(fx.c)->SetVirtualEvidence(std::vector<double>{0.2, 0.3, 0.5}), 0);
    ASSERT_EQ(fx.net.SetTarget(fx.a, true), 0);
    int flags = fx.net.GetFlags(), options = fx.net.GetRelevanceOptions();
    double p = -5;
    for (bool chainRuleOnly : {false, true}) {
      EXPECT_EQ(fx.net.ProbEvidence(&p, chainRuleOnly), k.expected);
      EXPECT_EQ(fx.Value(fx.b)->GetEvidence(), 1);
      double number = 0;
      EXPECT_EQ(fx.Value(fx.d)->GetContEvidence(number), 0);
      EXPECT_EQ(number, 1.5);
      std::vector<double> likelihoods;
      EXPECT_EQ(fx.Value(fx.c)->GetVirtualEvidence(likelihoods), 0);
      EXPECT_EQ(likelihoods, (std::vector<double>{0.2, 0.3, 0.5}));
      EXPECT_EQ(fx.net.GetNumberOfTargets(), 1);
      EXPECT_EQ(fx.net.IsTarget(fx.a), 1);
      EXPECT_EQ(fx.net.GetFlags(), flags);
      EXPECT_EQ(fx.net.GetRelevanceOptions(), options);
    }
  }
}

TEST(ProbEvidence, ImpossibleEvidenceHasProbabilityZeroAndStaysSet) {
  for (bool chainRuleOnly : {false, true}) {
    Fixture fx;
    ASSERT_EQ(fx.net.GetNode(fx.a)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
    fx.net.SetRelevanceOn(false);
    ASSERT_EQ(fx.Value(fx.a)->SetEvidence(1), 0);
    double p = -5;
    EXPECT_EQ(fx.net.ProbEvidence(&p, chainRuleOnly), 0);
    EXPECT_EQ(p, 0.0);
    EXPECT_EQ(fx.Value(fx.a)->GetEvidence(), 1);
    EXPECT_FALSE(fx.net.IsRelevanceOn());
  }
}

// With targets, an update computes what the targets depend on: impossible
// evidence that no target depends on does not fail it, while the
// probability of all the evidence is 0. A (0.3, 0.7) -> B (0.9, 0.1 | 0.2,
// 0.8) with B = 0, and apart from them E (1, 0) observed at its impossible
// outcome 1: A given B is (0.27, 0.14) / 0.41.
TEST(ProbEvidence, TargetsApartFromImpossibleEvidenceAreAnsweredWhileItsProbabilityIsZero) {
  struct Case {
    const char* name;
    std::vector<const char*> targets;
    int status;  // of the update
  };
  const Case cases[] = {
      {"target apart from the impossible evidence", {"A"}, 0},
      {"targets apart from it", {"A", "B"}, 0},
      {"the impossible evidence's own node a target", {"A", "E"}, -43},
      {"no targets", {}, -43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    int e = AddCpt(net, "E", 2, {}, {1, 0});
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(0), 0);
    // Relevance reasoning would refuse the finding of probability 0.
    net.SetRelevanceOn(false);
    ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
    net.SetRelevanceOn(true);
    for (const char* id : c.targets) ASSERT_EQ(net.SetTarget(net.FindNode(id), true), 0);
    EXPECT_EQ(net.UpdateBeliefs(), c.status);
    if (c.status == 0) {
      ASSERT_TRUE(net.GetNode(a)->GetValue()->IsValid());
      std::vector<double> posterior = tarsk_test::ValueOf(net, a);
      ASSERT_EQ(posterior.size(), 2u);
      EXPECT_NEAR(posterior[0], 0.27 / 0.41, 1e-12);
      EXPECT_NEAR(posterior[1], 0.14 / 0.41, 1e-12);
    }
    double p = -5;
    EXPECT_EQ(net.ProbEvidence(&p, false), 0);
    EXPECT_EQ(p, 0.0);
  }
}

TEST(ProbEvidence, NetworksWithoutProbabilitiesAreRefused) {
  Fixture fx;
  ASSERT_EQ(fx.Value(fx.b)->SetEvidence(1), 0);
  fx.net.AddNode(17, "Decide");
  double p = -5;
  EXPECT_EQ(fx.net.ProbEvidence(&p, false), -51);
  EXPECT_EQ(p, -5);
  // The caller learns why (the binding turns every failure into -42).
  EXPECT_EQ(std::string(fx.net.GetLogger()->GetLastErrorMessage()),
            "The probability of evidence is not defined for networks with decision, utility or equation "
            "nodes (node 'Decide')");
  EXPECT_EQ(fx.Value(fx.b)->GetEvidence(), 1);
  EXPECT_EQ(fx.oracle.runs + fx.oracle.probabilityRuns, 0);
}

// Evidence of later slices counts: the answer is that of the unrolled
// network, where every slice's copy of x is independent.
TEST(ProbEvidence, DynamicNetworkIsAnsweredOnItsUnrolledForm) {
  VRK_network net;
  int x = tarsk_test::AddCpt(net, "x", 2, {}, {0.25, 0.75});
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetTemporalEvidence(0, 1), 0);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetTemporalEvidence(2, 0), 0);
  double p = -5;
  ASSERT_EQ(net.ProbEvidence(&p, false), 0);
  EXPECT_NEAR(p, 0.75 * 0.25, 1e-12);
}

TEST(JointProbabilityMatrix, AppendsATableToTheKeptList) {
  Fixture fx;
  VRK_intArray nodes;
  nodes.Add(fx.c);
  nodes.Add(fx.a);
  EXPECT_EQ(fx.net.JointProbabilityMatrix(nodes), nullptr);
  fx.net.KeepCliqueJoints(true);
  VRK_matrix* table = fx.net.JointProbabilityMatrix(nodes);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetNumberOfDimensions(), 2);
  EXPECT_EQ(table->GetSizeOfDimension(0), 3);
  EXPECT_EQ(table->GetSizeOfDimension(1), 2);
  ASSERT_EQ(fx.net.GetCliqueJoints()->size(), 1u);
  EXPECT_EQ((*fx.net.GetCliqueJoints())[0].table, table);
  EXPECT_EQ((*fx.net.GetCliqueJoints())[0].nodes, nodes);
  int u = tarsk_test::AddNode(fx.net, 8, "U", 0, {fx.a});
  VRK_intArray withUtility;
  withUtility.Add(u);
  EXPECT_EQ(fx.net.JointProbabilityMatrix(withUtility), nullptr);
  EXPECT_EQ(fx.net.GetCliqueJoints()->size(), 1u);
}

TEST(DiscretizeEquationNodes, WithoutEquationsOnlySwitchesRelevanceOff) {
  Fixture fx;
  fx.net.DiscretizeEquationNodes();
  EXPECT_FALSE(fx.net.IsRelevanceOn());
  EXPECT_EQ(fx.net.GetNode(fx.d)->GetType(), 18);
  EXPECT_EQ(tarsk_test::TableOf(fx.net, fx.b), (std::vector<double>{0.9, 0.1, 0.2, 0.8}));
}

}  // namespace

}  // namespace prob_evidence_test
