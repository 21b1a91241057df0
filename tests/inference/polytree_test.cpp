// The polytree algorithm (code 2) against brute-force enumeration on seeded
// random polytrees and forests, by hand on small chains, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace polytree_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

const double kTolerance = 1e-12;
const char* kNotSinglyConnected =
    "PolyTree algorithm can not be applied to this network, because it is not singly connected.";

int Root(std::vector<int>& root, int i) {
  while (root[static_cast<size_t>(i)] != i) i = root[static_cast<size_t>(i)];
  return i;
}

// A random forest of CPT nodes with several parents per node: each node takes
// parents only from pieces it is not yet joined to, so the skeleton stays
// without cycles.
std::vector<int> MakeRandomPolytree(VRK_network& net, std::mt19937& rng, int nodes, int maxParents,
                                    int maxOutcomes, double deterministic, double zeros) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int> handles, root;
  for (int i = 0; i < nodes; i++) {
    root.push_back(i);
    std::vector<int> candidates(static_cast<size_t>(i));
    std::iota(candidates.begin(), candidates.end(), 0);
    std::shuffle(candidates.begin(), candidates.end(), rng);
    int want = std::uniform_int_distribution<int>(0, maxParents)(rng);
    std::vector<int> parents;
    for (int c : candidates) {
      if (static_cast<int>(parents.size()) >= want) break;
      int a = Root(root, c), b = Root(root, i);
      if (a == b) continue;
      root[static_cast<size_t>(a)] = b;
      parents.push_back(handles[static_cast<size_t>(c)]);
    }
    int outcomes = std::uniform_int_distribution<int>(2, maxOutcomes)(rng);
    std::string id = "p" + std::to_string(i);
    int h = net.AddNode(18, id.c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes);
    for (int p : parents) EXPECT_EQ(net.AddArc(p, h), 0);
    std::vector<double> items(
        static_cast<size_t>(net.GetNode(h)->GetDefinition()->GetDefinitionMatrix()->GetSize()));
    bool fixed = unit(rng) < deterministic;
    for (size_t r = 0; r < items.size(); r += static_cast<size_t>(outcomes)) {
      double total = 0;
      int one = std::uniform_int_distribution<int>(0, outcomes - 1)(rng);
      for (int j = 0; j < outcomes; j++) {
        double v = fixed ? (j == one ? 1.0 : 0.0) : (unit(rng) < zeros ? 0.0 : 0.05 + unit(rng));
        items[r + static_cast<size_t>(j)] = v;
        total += v;
      }
      if (total == 0) items[r] = total = 1.0;
      for (int j = 0; j < outcomes; j++) items[r + static_cast<size_t>(j)] /= total;
    }
    EXPECT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(items), 0);
    handles.push_back(h);
  }
  return handles;
}

struct Case {
  const char* name;
  int nodes;
  int maxParents;
  double evidence;
  double virtualShare;
  double deterministic;
  bool networkPropagation;
  bool targets;
  bool impossible;  // add an observation of probability 0
};

class PolytreeAgainstEnumeration : public ::testing::TestWithParam<Case> {};

TEST_P(PolytreeAgainstEnumeration, EveryNodeGetsItsExactPosterior) {
  const Case& c = GetParam();
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 7919 + c.nodes));
    VRK_network net;
    if (!c.networkPropagation) net.SetPropagationOn(false);
    std::vector<int> handles = MakeRandomPolytree(net, rng, 2 + seed % (c.nodes - 1), c.maxParents,
                                                  3, c.deterministic, 0.1);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, c.evidence, rng);
    tarsk_test::AddVirtualEvidence(net, handles, c.virtualShare, rng);
    // With a target, only the target is answered.
    if (c.targets) net.SetTarget(handles[0], true);
    if (c.impossible) {
      int parent = handles[static_cast<size_t>(seed) % handles.size()];
      ASSERT_GE(tarsk_test::AddImpossibleObservation(net, parent), 0);
    }
    std::string label = std::string(c.name) + " seed " + std::to_string(seed);

    std::vector<std::vector<double>> truth;
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, nullptr), c.impossible ? -43 : 0)
        << label;
    int status = tarsk_test::UpdateWithAlgorithm(net, 2);
    if (c.impossible) {
      tarsk_test::ExpectImpossibleEvidenceFailure(net, status, label);
      continue;
    }
    ASSERT_EQ(status, 0) << label << ": " << net.GetLogger()->GetLastErrorMessage();
    for (int h : handles) {
      if (c.targets && h != handles[0]) {
        VRK_nodeVal* value = net.GetNode(h)->GetValue();
        EXPECT_EQ(value->IsValid(), value->HasEvidence()) << label << " node " << h;
        continue;
      }
      ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << label << " node " << h;
      ASSERT_NO_FATAL_FAILURE(
          tarsk_test::AssertPosterior(net, h, truth[static_cast<size_t>(h)], kTolerance, label));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RandomPolytrees, PolytreeAgainstEnumeration,
    ::testing::Values(Case{"no evidence", 12, 3, 0, 0, 0, true, false, false},
                      Case{"hard evidence", 12, 3, 0.3, 0, 0, true, false, false},
                      Case{"hard evidence many parents", 12, 5, 0.3, 0, 0, true, false, false},
                      Case{"virtual evidence", 12, 3, 0.2, 0.4, 0, true, false, false},
                      Case{"implied by the network", 12, 3, 0.3, 0, 0.4, true, false, false},
                      Case{"deterministic tables", 12, 3, 0.3, 0, 0.4, false, false, false},
                      Case{"a target", 12, 3, 0.3, 0.2, 0, true, true, false},
                      Case{"impossible evidence", 12, 3, 0.2, 0.2, 0, true, false, true}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// A -> B -> C with C observed, worked by hand.
TEST(Polytree, ChainWithEvidenceAtItsEnd) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  int c = AddCpt(net, "C", 2, {b}, {0.6, 0.4, 0.25, 0.75});
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
  net.SetDefaultBNAlgorithm(2);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  // P(C=1 | B) = (0.4, 0.75); P(C=1 | A) = (0.9*0.4 + 0.1*0.75, 0.2*0.4 + 0.8*0.75) = (0.435,
  // 0.68).
  double pa0 = 0.3 * 0.435, pa1 = 0.7 * 0.68;
  std::vector<double> belA = ValueOf(net, a);
  EXPECT_NEAR(belA[0], pa0 / (pa0 + pa1), kTolerance);
  EXPECT_NEAR(belA[1], pa1 / (pa0 + pa1), kTolerance);
  // P(B) = (0.3*0.9 + 0.7*0.2, 0.3*0.1 + 0.7*0.8) = (0.41, 0.59), times P(C=1 | B).
  double pb0 = 0.41 * 0.4, pb1 = 0.59 * 0.75;
  std::vector<double> belB = ValueOf(net, b);
  EXPECT_NEAR(belB[0], pb0 / (pb0 + pb1), kTolerance);
  EXPECT_NEAR(belB[1], pb1 / (pb0 + pb1), kTolerance);
  EXPECT_EQ(ValueOf(net, c), (std::vector<double>{0.0, 1.0}));
  for (int h : {a, b, c}) EXPECT_TRUE(net.GetNode(h)->GetValue()->IsValid());
}

// Virtual evidence acts as the likelihood of an observed child.
TEST(Polytree, VirtualEvidenceWeighsTheNode) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 3, {a}, {0.5, 0.3, 0.2, 0.1, 0.1, 0.8});
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.5, 1.0}), 0);
  net.SetDefaultBNAlgorithm(2);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  double b0 = 0.3 * 0.5 + 0.7 * 0.1, b1 = 0.3 * 0.3 + 0.7 * 0.1, b2 = 0.3 * 0.2 + 0.7 * 0.8;
  double w0 = 0.2 * b0, w1 = 0.5 * b1, w2 = 1.0 * b2, sum = w0 + w1 + w2;
  std::vector<double> belB = ValueOf(net, b);
  EXPECT_NEAR(belB[0], w0 / sum, kTolerance);
  EXPECT_NEAR(belB[1], w1 / sum, kTolerance);
  EXPECT_NEAR(belB[2], w2 / sum, kTolerance);
  double la0 = 0.3 * (0.2 * 0.5 + 0.5 * 0.3 + 0.2), la1 = 0.7 * (0.2 * 0.1 + 0.5 * 0.1 + 0.8);
  EXPECT_NEAR(ValueOf(net, a)[0], la0 / (la0 + la1), kTolerance);
}

TEST(Polytree, RefusesANetworkWithAnUndirectedCycle) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  int b = AddCpt(net, "B", 2, {a});
  int c = AddCpt(net, "C", 2, {a, b});
  net.SetDefaultBNAlgorithm(2);
  EXPECT_EQ(net.UpdateBeliefs(), -1);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), kNotSinglyConnected);
  for (int h : {a, b, c}) EXPECT_FALSE(net.GetNode(h)->GetValue()->IsValid());
}

// Influence diagrams are solved through the chosen belief-update
// algorithm: under polytree propagation both solvers refuse -1 where the
// diagram's chance and decision nodes hold a loop, the arcs into the
// decision left out (A -> B, A -> C, B, C -> E; or D -> B <- A -> C <- D
// through the decision D), and the message names the solver; a loop closed
// through the utility U (A -> D -> U <- C <- A, also with D -> B <- A) or
// through the arc into the decision (A -> D -> B <- A) is none, as the
// solvers take no utility into the update and a decision is a root there.
// Nothing is made valid by a refusal.
TEST(Polytree, RefusesAnInfluenceDiagramWhoseChanceAndDecisionNodesHoldALoop) {
  struct Case {
    const char* name;
    bool loopThroughE, bThroughDecision, cThroughDecision, refused;
  };
  const Case cases[] = {
      {"a loop among chance nodes", true, false, false, true},
      {"a loop through the decision", false, true, true, true},
      {"a loop through the arc into the decision and the utility", false, true, false, false},
      {"a loop through the utility alone", false, false, false, false},
  };
  for (const Case& k : cases)
    for (unsigned solver : {0u, 1u}) {
      std::string where = std::string(k.name) + (solver == 0 ? ", Cooper's algorithm" : ", best policy");
      VRK_network net;
      int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
      int d = tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "D", 2);
      int b = k.bThroughDecision ? AddCpt(net, "B", 2, {a, d}, {0.5, 0.5, 0.2, 0.8, 0.3, 0.7, 0.9, 0.1})
                                 : AddCpt(net, "B", 2, {a}, {0.5, 0.5, 0.2, 0.8});
      int c = k.cThroughDecision ? AddCpt(net, "C", 2, {a, d}, {0.6, 0.4, 0.6, 0.4, 0.1, 0.9, 0.1, 0.9})
                                 : AddCpt(net, "C", 2, {a}, {0.6, 0.4, 0.1, 0.9});
      if (k.loopThroughE) AddCpt(net, "E", 2, {b, c}, {0.5, 0.5, 0.2, 0.8, 0.5, 0.5, 0.2, 0.8});
      ASSERT_EQ(net.AddArc(a, d), 0);
      int u = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "U", 0, {d, c}, {1, 2, 3, 4});
      // The best-policy algorithm needs the decision's parent observed.
      if (solver == 1) {
        ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(0), 0);
      }
      net.SetDefaultBNAlgorithm(2);
      net.SetDefaultIDAlgorithm(solver);
      net.GetLogger()->Flush();
      int status;
      std::vector<std::string> captured;
      {
        VRK_logCapture capture;
        status = net.UpdateBeliefs();
        captured = capture.Messages();
      }
      if (!k.refused) {
        EXPECT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        // Cooper's algorithm values the utility; the best-policy algorithm
        // only recommends a choice for the decision.
        EXPECT_TRUE(net.GetNode(solver == 0 ? u : d)->GetValue()->IsValid()) << where;
        continue;
      }
      EXPECT_EQ(status, -1) << where;
      VRK_network::Logger* log = net.GetLogger();
      ASSERT_GT(log->GetNumberOfErrors(), 0) << where;
      EXPECT_STREQ(log->GetLastErrorMessage(), solver == 0 ? "Error when running Cooper's algorithm"
                                                           : "Error when running Shachter's algorithm")
          << where;
      // Cooper's solver logs its working copy's messages into the
      // network's Logger; the best-policy solver's reach the caller's
      // capture of the operation (what the Java exception says) only.
      if (solver == 0) {
        EXPECT_STREQ(log->GetErrorMessage(0), kNotSinglyConnected) << where;
      }
      EXPECT_NE(std::find(captured.begin(), captured.end(), kNotSinglyConnected), captured.end()) << where;
      for (int h : {d, u, c}) EXPECT_FALSE(net.GetNode(h)->GetValue()->IsValid()) << where << " node " << h;
    }
}

TEST(Polytree, SeparatePiecesAreEachAnswered) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.4, 0.6});
  int b = AddCpt(net, "B", 2, {a}, {0.7, 0.3, 0.1, 0.9});
  int x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
  int y = AddCpt(net, "Y", 2, {x}, {0.25, 0.75, 0.5, 0.5});
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(0), 0);
  net.SetDefaultBNAlgorithm(2);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  double p0 = 0.4 * 0.7, p1 = 0.6 * 0.1;
  EXPECT_NEAR(ValueOf(net, a)[0], p0 / (p0 + p1), kTolerance);
  EXPECT_NEAR(ValueOf(net, y)[1], 0.75, kTolerance);
}

TEST(Polytree, EmptyNetworkAnswersZero) {
  VRK_network net;
  net.SetDefaultBNAlgorithm(2);
  EXPECT_EQ(net.UpdateBeliefs(), 0);
}

// Impossible evidence in one piece: the update answers -43 as the clustering
// algorithm does and changes no value; with Z as the target the impossible
// piece is not asked for, and Z is answered.
TEST(Polytree, ImpossibleEvidenceIsReported) {
  VRK_network net;
  int a = AddCpt(net, "A", 3, {}, {0.5, 0.5, 0.0});
  int b = AddCpt(net, "B", 2, {a}, {0.6, 0.4, 0.3, 0.7, 0.0, 1.0});
  int c = AddCpt(net, "C", 2, {b}, {0.6, 0.4, 0.3, 0.7});
  int z = AddCpt(net, "Z", 2, {}, {0.2, 0.8});
  net.SetRelevanceOn(false);
  net.SetPropagationOn(false);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(2), 0);
  net.SetDefaultBNAlgorithm(2);
  EXPECT_EQ(net.UpdateBeliefs(), -43);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "All potential entries are zeros for node A, so the evidence is impossible: the finding 'A' = 'State2' "
            "has probability 0");
  EXPECT_FALSE(net.GetNode(b)->GetValue()->IsValid());
  EXPECT_FALSE(net.GetNode(c)->GetValue()->IsValid());
  EXPECT_FALSE(net.GetNode(z)->GetValue()->IsValid());
  ASSERT_EQ(net.SetTarget(z, true), 0);
  EXPECT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_FALSE(net.GetNode(b)->GetValue()->IsValid());
  ASSERT_TRUE(net.GetNode(z)->GetValue()->IsValid());
  EXPECT_NEAR(ValueOf(net, z)[0], 0.2, kTolerance);
}

// A controlled node is set from outside: its parent keeps its prior, its
// child follows the set outcome, exactly as under the clustering algorithm.
TEST(Polytree, ControlledNodeTellsItsParentsNothing) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  int c = AddCpt(net, "C", 2, {b}, {0.6, 0.4, 0.25, 0.75});
  ASSERT_EQ(net.GetNode(b)->GetValue()->ControlValue(1), 0);
  net.SetDefaultBNAlgorithm(2);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_NEAR(ValueOf(net, a)[0], 0.3, kTolerance);
  EXPECT_NEAR(ValueOf(net, c)[0], 0.25, kTolerance);
}

// A chain far longer than any call stack could follow node by node.
TEST(Polytree, LongChainNeedsNoDeepStack) {
  const int n = 100000;
  const double q = 0.00002;
  VRK_network net;
  std::vector<int> chain = tarsk_test::AddFlipChain(net, n, q);
  ASSERT_EQ(net.GetNode(chain.back())->GetValue()->SetEvidence(0), 0);
  net.SetDefaultBNAlgorithm(2);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  for (int k : {1, 10, 1000, n - 1})
    EXPECT_NEAR(ValueOf(net, chain[static_cast<size_t>(n - 1 - k)])[0], tarsk_test::FlipChainKeeps(q, k), 1e-9)
        << k;
}

}  // namespace

}  // namespace polytree_test
