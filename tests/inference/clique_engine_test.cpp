// The clique engine (code 10): the shape of its clique tree on small
// sub-networks worked by hand, and its posteriors against brute-force
// enumeration (small random networks with loops) and against the junction
// tree (larger ones), under hard, virtual and implied evidence.
#include "inference/clique_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace clique_engine_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

const double kTolerance = 1e-12;

std::vector<int> Members(const VRK_cliqueEngine::Clique& c) {
  return std::vector<int>(c.members.Items(), c.members.Items() + c.memberCount);
}

// The sub-networks of a network without evidence or targets: every node is
// kept, in handle order.
class TreeShape : public ::testing::Test {
 protected:
  VRK_cliqueEngine& Engine() {
    list_ = net_.BuildRelevantSubnets(VRK_subnetBuilder::kAbsorbRoots |
                                      VRK_subnetBuilder::kImpliedEvidence);
    EXPECT_NE(list_, nullptr);
    EXPECT_EQ(list_->GetSize(), 1);
    engine_.reset(new VRK_cliqueEngine((*list_)[0]));
    return *engine_;
  }
  void TearDown() override {
    engine_.reset();
    DeleteSubnetList(&list_);
  }

  VRK_network net_;
  VRK_subnetList* list_ = nullptr;
  std::unique_ptr<VRK_cliqueEngine> engine_;
};

TEST_F(TreeShape, TwoNodesMakeOneCliqueWithoutSeparator) {
  int a = AddCpt(net_, "a", 2);
  AddCpt(net_, "b", 3, {a});
  VRK_cliqueEngine& e = Engine();
  ASSERT_EQ(e.GetCliqueCount(), 1);
  EXPECT_EQ(e.GetSeparatorCount(), 0);
  EXPECT_EQ(Members(e.GetClique(0)), (std::vector<int>{0, 1}));
  EXPECT_EQ(e.GetClique(0).tableSize, 6);
  EXPECT_EQ(e.GetClique(0).childSeparatorCount, 0);
  EXPECT_EQ(e.GetHome(0), 0);
  EXPECT_EQ(e.GetHome(1), 0);
}

TEST_F(TreeShape, ChainOfThreeRootsAtTheSmallerClique) {
  int a = AddCpt(net_, "a", 3);
  int b = AddCpt(net_, "b", 2, {a});
  AddCpt(net_, "c", 2, {b});
  VRK_cliqueEngine& e = Engine();
  ASSERT_EQ(e.GetCliqueCount(), 2);
  ASSERT_EQ(e.GetSeparatorCount(), 1);
  // {b, c} (4 entries) is the root; {a, b} (6) ends with the separator {b}.
  EXPECT_EQ(Members(e.GetClique(0)), (std::vector<int>{1, 2}));
  EXPECT_EQ(Members(e.GetClique(1)), (std::vector<int>{0, 1}));
  const VRK_cliqueEngine::Separator& s = e.GetSeparator(0);
  ASSERT_EQ(s.members.GetSize(), 1);
  EXPECT_EQ(s.members[0].node, 1);
  EXPECT_EQ(s.first, 0);
  EXPECT_EQ(s.second, 1);
  EXPECT_EQ(e.GetClique(1).parentSeparator, 0);
  EXPECT_EQ(e.GetClique(0).childSeparatorCount, 1);
  EXPECT_EQ(e.GetClique(1).childSeparatorCount, 0);
  // The families {a} and {a, b} lie only in {a, b}; {b, c} takes c's.
  EXPECT_EQ(e.GetHome(0), 1);
  EXPECT_EQ(e.GetHome(1), 1);
  EXPECT_EQ(e.GetHome(2), 0);
}

TEST_F(TreeShape, EqualCliquesRootAtTheFirstAndPutTheSeparatorLast) {
  int a = AddCpt(net_, "a", 2);
  int b = AddCpt(net_, "b", 2, {a});
  AddCpt(net_, "c", 2, {b});
  VRK_cliqueEngine& e = Engine();
  ASSERT_EQ(e.GetCliqueCount(), 2);
  // Equal keys: node a goes first, so {a, b} is formed first and is the root.
  EXPECT_EQ(Members(e.GetClique(0)), (std::vector<int>{0, 1}));
  EXPECT_EQ(Members(e.GetClique(1)), (std::vector<int>{2, 1}));
  EXPECT_EQ(e.GetClique(1).outcomeCounts[1], 2);
}

TEST_F(TreeShape, ParentsOfACommonChildAreMarried) {
  int a = AddCpt(net_, "a", 2);
  int b = AddCpt(net_, "b", 2);
  int c = AddCpt(net_, "c", 2, {a, b});
  AddCpt(net_, "d", 2, {c});
  VRK_cliqueEngine& e = Engine();
  ASSERT_EQ(e.GetCliqueCount(), 2);
  std::vector<int> family = Members(e.GetClique(e.GetHome(2)));
  std::sort(family.begin(), family.end());
  EXPECT_EQ(family, (std::vector<int>{0, 1, 2}));
}

// A node in several cliques takes the one with the smallest table as home.
TEST_F(TreeShape, FamilyGoesToTheSmallestClique) {
  int hub = AddCpt(net_, "hub", 2);
  int x = AddCpt(net_, "x", 4, {hub});
  AddCpt(net_, "y", 2, {hub});
  AddCpt(net_, "z", 3, {hub, x});
  VRK_cliqueEngine& e = Engine();
  // Cliques {hub, y} (4) and {hub, x, z} (24).
  ASSERT_EQ(e.GetCliqueCount(), 2);
  const VRK_cliqueEngine::Clique& home = e.GetClique(e.GetHome(0));
  EXPECT_EQ(home.tableSize, 4);
}

// On random networks with loops, every tree is a junction tree: k - 1
// non-empty separators whose members lie in both their cliques, the cliques
// holding any node connected through separators holding it, each parent
// separator the trailing members of its child, and each family inside its
// home clique.
TEST(CliqueEngine, TreesAreJunctionTrees) {
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 7717));
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    // Sizes cycle over the committed seeds, so wide runs stay this size.
    shape.nodes = 8 + 1 + (seed - 1) % 40;
    shape.maxParents = 3;
    shape.maxOutcomes = 3;
    tarsk_test::MakeRandomNetwork(net, rng, shape);
    VRK_subnetList* list = net.BuildRelevantSubnets(VRK_subnetBuilder::kAbsorbRoots |
                                                    VRK_subnetBuilder::kImpliedEvidence);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->GetSize(); i++) {
      VRK_subnet* subnet = (*list)[i];
      if (subnet->GetSize() < 2) continue;
      VRK_cliqueEngine e(subnet);
      int k = e.GetCliqueCount();
      ASSERT_EQ(e.GetSeparatorCount(), k - 1) << seed;
      std::vector<int> holding(static_cast<size_t>(e.GetNodeCount()), 0), linking(holding);
      for (int c = 0; c < k; c++)
        for (int m : Members(e.GetClique(c))) holding[static_cast<size_t>(m)]++;
      for (int s = 0; s < e.GetSeparatorCount(); s++) {
        const VRK_cliqueEngine::Separator& sep = e.GetSeparator(s);
        ASSERT_GT(sep.members.GetSize(), 0) << seed;
        EXPECT_EQ(sep.second, s + 1) << seed;
        std::vector<int> parent = Members(e.GetClique(sep.first)),
                         child = Members(e.GetClique(sep.second));
        int m = sep.members.GetSize();
        for (int j = 0; j < m; j++) {
          int node = sep.members[j].node;
          EXPECT_NE(std::find(parent.begin(), parent.end(), node), parent.end()) << seed;
          EXPECT_EQ(child[child.size() - static_cast<size_t>(m) + static_cast<size_t>(j)], node)
              << seed;
          linking[static_cast<size_t>(node)]++;
        }
      }
      for (int a = 0; a < e.GetNodeCount(); a++) {
        EXPECT_EQ(linking[static_cast<size_t>(a)], holding[static_cast<size_t>(a)] - 1)
            << seed << " node " << a;
        std::vector<int> home = Members(e.GetClique(e.GetHome(a)));
        EXPECT_NE(std::find(home.begin(), home.end(), a), home.end());
        const VRK_subnetNode* record = (*subnet)[a];
        for (int p = 0; p < record->parents.GetSize(); p++)
          EXPECT_NE(std::find(home.begin(), home.end(), record->parents[p]->position), home.end())
              << seed;
      }
    }
    DeleteSubnetList(&list);
  }
}

// Sub-networks of thousands of nodes keep their graph as lists rather than
// bits; a long band of nodes, each with parents among the few before it.
TEST(CliqueEngine, LargeSubnetworkMatchesTheJunctionTree) {
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> unit(0.05, 1.0);
  VRK_network net;
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
  std::vector<int> handles;
  for (int i = 0; i < 5000; i++) {
    std::string id = "b" + std::to_string(i);
    int h = net.AddNode(18, id.c_str());
    std::vector<int> parents;
    for (int back = 1; back <= 4 && back <= i; back++)
      if (back == 1 || unit(rng) < 0.3) parents.push_back(handles[static_cast<size_t>(i - back)]);
    for (int p : parents) ASSERT_EQ(net.AddArc(p, h), 0);
    std::vector<double> items(
        static_cast<size_t>(net.GetNode(h)->GetDefinition()->GetDefinitionMatrix()->GetSize()));
    for (size_t r = 0; r < items.size(); r += 2) {
      items[r] = unit(rng);
      items[r + 1] = unit(rng);
      double total = items[r] + items[r + 1];
      items[r] /= total;
      items[r + 1] /= total;
    }
    ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(items), 0);
    handles.push_back(h);
  }
  net.SetReadFlags(0);
  for (size_t i = 7; i < handles.size(); i += 50)
    ASSERT_EQ(net.GetNode(handles[i])->GetValue()->SetEvidence(static_cast<int>(i % 2)), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  std::vector<std::vector<double>> reference;
  for (int h : handles) reference.push_back(ValueOf(net, h));
  net.SetDefaultBNAlgorithm(10);
  net.InvalidateValues();
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  for (size_t i = 0; i < handles.size(); i++) {
    std::vector<double> belief = ValueOf(net, handles[i]);
    ASSERT_EQ(belief.size(), 2u);
    ASSERT_NEAR(belief[0], reference[i][0], kTolerance) << i;
  }
}

// A chain of a hundred thousand nodes: no step may cost the square of the
// node count.
TEST(CliqueEngine, LongChain) {
  const int n = 100000;
  const double q = 0.00002;
  VRK_network net;
  std::vector<int> chain = tarsk_test::AddFlipChain(net, n, q);
  ASSERT_EQ(net.GetNode(chain.back())->GetValue()->SetEvidence(0), 0);
  net.SetDefaultBNAlgorithm(10);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  for (int k : {1, 10, 1000, n - 1})
    EXPECT_NEAR(ValueOf(net, chain[static_cast<size_t>(n - 1 - k)])[0], tarsk_test::FlipChainKeeps(q, k), 1e-9)
        << k;
}

struct Case {
  const char* name;
  int nodes;
  int parents;
  double evidence;
  double virtualShare;
  double deterministic;
  bool networkPropagation;
  int targets;  // 0 none, 1 one, 2 several
  bool impossible;
};

class CliqueEngineAgainstEnumeration : public ::testing::TestWithParam<Case> {};

TEST_P(CliqueEngineAgainstEnumeration, PosteriorsMatch) {
  const Case& c = GetParam();
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 15485863 + c.targets));
    VRK_network net;
    if (!c.networkPropagation) net.SetPropagationOn(false);
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 2 + seed % (c.nodes - 1);
    shape.maxParents = c.parents;
    shape.maxOutcomes = 3;
    shape.deterministicShare = c.deterministic;
    shape.zeroShare = 0.1;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, c.evidence, rng);
    tarsk_test::AddVirtualEvidence(net, handles, c.virtualShare, rng);
    int seen = -1;
    if (c.impossible)
      seen = tarsk_test::AddImpossibleObservation(net, handles[static_cast<size_t>(seed) % handles.size()]);
    std::vector<int> targets = tarsk_test::ChooseTargets(net, handles, c.targets, seen, rng);
    std::string label = std::string(c.name) + " seed " + std::to_string(seed);

    std::vector<std::vector<double>> truth;
    int oracle = tarsk_test::EnumeratePosteriors(net, truth, nullptr);
    ASSERT_EQ(oracle, c.impossible ? -43 : 0) << label;
    int status = tarsk_test::UpdateWithAlgorithm(net, 10);
    if (c.impossible) {
      tarsk_test::ExpectImpossibleEvidenceFailure(net, status, label);
      continue;
    }
    ASSERT_EQ(status, 0) << label << ": " << net.GetLogger()->GetLastErrorMessage();
    tarsk_test::ExpectMemoAnswerConfirmed(net, status, label);
    for (int h : net.GetNumberOfTargets() > 0 ? targets : handles)
      ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << label << " node " << h;
    // Every value shown valid (targets and the other nodes of their
    // sub-networks) holds the exact posterior.
    for (int h : handles) {
      if (!net.GetNode(h)->GetValue()->IsValid()) continue;
      ASSERT_NO_FATAL_FAILURE(
          tarsk_test::AssertPosterior(net, h, truth[static_cast<size_t>(h)], kTolerance, label));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RandomNetworks, CliqueEngineAgainstEnumeration,
    ::testing::Values(Case{"no evidence", 12, 3, 0, 0, 0, true, 0, false},
                      Case{"hard evidence", 12, 3, 0.3, 0, 0, true, 0, false},
                      Case{"dense loops", 11, 5, 0.2, 0, 0, true, 0, false},
                      Case{"virtual evidence", 12, 3, 0.2, 0.3, 0, true, 0, false},
                      Case{"implied by the network", 12, 3, 0.3, 0, 0.4, true, 0, false},
                      Case{"implied in the sub networks", 12, 3, 0.3, 0, 0.4, false, 0, false},
                      Case{"one target", 12, 3, 0.3, 0.1, 0, true, 1, false},
                      Case{"several targets", 12, 4, 0.3, 0.1, 0.2, false, 2, false},
                      Case{"impossible evidence", 12, 3, 0.2, 0, 0, true, 0, true},
                      Case{"impossible evidence several targets", 12, 3, 0.2, 0, 0, true, 2, true}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// Larger networks, beyond enumeration: the junction tree is the reference.
TEST(CliqueEngine, MatchesTheJunctionTreeOnLargerNetworks) {
  for (int seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 2654435761u));
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    // Sizes cycle over the committed seeds, so wide runs stay this size.
    shape.nodes = 20 + 2 * (1 + (seed - 1) % 30);
    shape.maxParents = 3;
    shape.maxOutcomes = 4;
    shape.zeroShare = 0.05;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.15, rng);
    tarsk_test::AddVirtualEvidence(net, handles, 0.1, rng);
    net.SetDefaultBNAlgorithm(0);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << seed;
    std::vector<std::vector<double>> reference;
    for (int h : handles) reference.push_back(ValueOf(net, h));
    net.SetDefaultBNAlgorithm(10);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << seed;
    for (size_t i = 0; i < handles.size(); i++) {
      ASSERT_TRUE(net.GetNode(handles[i])->GetValue()->IsValid()) << seed;
      std::vector<double> belief = ValueOf(net, handles[i]);
      ASSERT_EQ(belief.size(), reference[i].size());
      for (size_t j = 0; j < belief.size(); j++)
        ASSERT_NEAR(belief[j], reference[i][j], kTolerance) << seed << " node " << handles[i];
    }
  }
}

// A node whose outcome only the sub-network's deterministic reasoning fixes
// (its child's observation rules out all but one) shows that outcome, and its
// parent is answered given it; the evidence set on a node is left as it is.
TEST(CliqueEngine, ForcedOutcomeIsShownAndObservedValuesAreLeftAlone) {
  VRK_network net;
  net.SetPropagationOn(false);
  int r = AddCpt(net, "r", 2, {}, {0.4, 0.6});
  int p = AddCpt(net, "p", 3, {r}, {0.2, 0.3, 0.5, 0.6, 0.3, 0.1});
  int s = AddCpt(net, "s", 2, {r}, {0.9, 0.1, 0.3, 0.7});
  int e = AddCpt(net, "e", 2, {p}, {1.0, 0.0, 1.0, 0.0, 0.3, 0.7});
  ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
  net.SetDefaultBNAlgorithm(10);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(ValueOf(net, e), (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(ValueOf(net, p), (std::vector<double>{0.0, 0.0, 1.0}));
  double r0 = 0.4 * 0.5, r1 = 0.6 * 0.1;
  EXPECT_NEAR(ValueOf(net, r)[0], r0 / (r0 + r1), kTolerance);
  double s0 = (r0 * 0.9 + r1 * 0.3) / (r0 + r1);
  EXPECT_NEAR(ValueOf(net, s)[0], s0, kTolerance);
  for (int h : {r, s}) EXPECT_TRUE(net.GetNode(h)->GetValue()->IsValid());
}

// When every relevant sub-network has one node, no engine is built and each
// node shows its own table.
TEST(CliqueEngine, SingleNodeSubnetworksShowTheirTables) {
  VRK_network net;
  int a = AddCpt(net, "a", 3, {}, {0.2, 0.3, 0.5});
  int b = AddCpt(net, "b", 2, {}, {0.9, 0.1});
  net.SetDefaultBNAlgorithm(10);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(ValueOf(net, a), (std::vector<double>{0.2, 0.3, 0.5}));
  EXPECT_EQ(ValueOf(net, b), (std::vector<double>{0.9, 0.1}));
}

}  // namespace

}  // namespace clique_engine_test
