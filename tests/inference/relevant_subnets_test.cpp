// The relevant sub-networks: which records survive pruning, absorption and
// the evidence cut, how pieces are split, the tables records end with, and
// the order operations the samplers use.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace relevant_subnets_test {

namespace {

using tarsk_test::AddCpt;

const int kAbsorb = VRK_subnetBuilder::kAbsorbRoots;
const int kImplied = VRK_subnetBuilder::kImpliedEvidence;

// Owns a built list.
struct Built {
  VRK_subnetList* list = nullptr;
  ~Built() { DeleteSubnetList(&list); }
};

std::string Id(const VRK_subnetNode* r) { return r->node != nullptr ? r->node->GetId() : "*"; }

// The pieces as "a b c | d e", records in their order, "*" for records of no
// network node.
std::string Describe(const VRK_subnetList* list) {
  std::string out;
  for (int i = 0; i < list->GetSize(); i++) {
    if (i > 0) out += " | ";
    const VRK_subnet& s = *(*list)[i];
    for (int k = 0; k < s.GetSize(); k++) out += (k > 0 ? " " : "") + Id(s[k]);
  }
  return out;
}

const VRK_subnetNode* Find(const VRK_subnetList* list, const char* id) {
  for (int i = 0; i < list->GetSize(); i++)
    for (int k = 0; k < (*list)[i]->GetSize(); k++)
      if (Id((*(*list)[i])[k]) == id) return (*(*list)[i])[k];
  return nullptr;
}


void ExpectItems(const VRK_matrix* m, const std::vector<double>& expected) {
  ASSERT_NE(m, nullptr);
  std::vector<double> got = ItemsOf(m);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 1e-15) << i;
}

// Every arc is listed at both ends, and every potential has one dimension per
// parent (of the parent's outcome count) and the own outcomes last.
void ExpectConsistent(const VRK_subnetList* list) {
  for (int i = 0; i < list->GetSize(); i++) {
    const VRK_subnet& s = *(*list)[i];
    for (int k = 0; k < s.GetSize(); k++) {
      const VRK_subnetNode* r = s[k];
      EXPECT_EQ(r->owner, &s);
      const VRK_matrix* p = r->GetPotential();
      ASSERT_NE(p, nullptr) << Id(r);
      ASSERT_EQ(p->GetNumberOfDimensions(), r->parents.GetSize() + 1) << Id(r);
      for (int j = 0; j < r->parents.GetSize(); j++) {
        const VRK_subnetNode* parent = r->parents[j];
        EXPECT_EQ(p->GetSizeOfDimension(j), parent->GetOutcomeCount()) << Id(r);
        int seen = 0;
        for (int c = 0; c < parent->children.GetSize(); c++) seen += parent->children[c] == r;
        EXPECT_EQ(seen, 1) << Id(parent) << " -> " << Id(r);
      }
      for (int c = 0; c < r->children.GetSize(); c++) EXPECT_GE(r->children[c]->FindParent(r), 0);
    }
  }
}

TEST(RelevantSubnets, EmptyNetworkGivesNoList) {
  VRK_network net;
  EXPECT_EQ(net.BuildRelevantSubnets(7), nullptr);
}

// Without targets nothing is pruned or absorbed; the evidence cut splits the
// network, and a piece made of one observed node is answered at once.
TEST(RelevantSubnets, WithoutTargetsEveryPieceAfterTheCutIsKept) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  AddCpt(net, "c", 2, {b}, {0.5, 0.5, 0.1, 0.9});
  int d = AddCpt(net, "d", 2, {}, {0.6, 0.4});
  AddCpt(net, "e", 2, {d}, {0.5, 0.5, 0.5, 0.5});
  net.SetPropagationOn(false);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
  Built built;
  built.list = net.BuildRelevantSubnets(kAbsorb | kImplied);
  ASSERT_NE(built.list, nullptr);
  EXPECT_EQ(Describe(built.list), "a b | c | e");
  ExpectConsistent(built.list);
  // c absorbed b = 1: its table is the row P(c | b = 1); e absorbed d = 0.
  ExpectItems(Find(built.list, "c")->GetPotential(), {0.1, 0.9});
  ExpectItems(Find(built.list, "e")->GetPotential(), {0.5, 0.5});
  // b keeps its parent; the shared table is the definition's own.
  const VRK_subnetNode* rb = Find(built.list, "b");
  EXPECT_EQ(rb->potentialKind, VRK_subnetNode::kShared);
  EXPECT_EQ(rb->GetPotential(), net.GetNode(b)->GetDefinition()->GetExpandedDefinition());
  EXPECT_EQ(rb->evidence, 1);
}

TEST(RelevantSubnets, ObservedRootTargetIsAnsweredAtOnce) {
  VRK_network net;
  int a = AddCpt(net, "a", 3, {}, {0.2, 0.3, 0.5});
  AddCpt(net, "b", 2, {a}, {0.5, 0.5, 0.1, 0.9, 0.3, 0.7});
  net.SetTarget(a, true);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(2), 0);
  net.InvalidateValues();
  net.GetNode(a)->GetValue()->MarkInvalid();
  Built built;
  built.list = net.BuildRelevantSubnets(7);
  ASSERT_NE(built.list, nullptr);
  EXPECT_EQ(built.list->GetSize(), 0);
  EXPECT_TRUE(net.GetNode(a)->GetValue()->IsValid());
  EXPECT_EQ(tarsk_test::ValueOf(net, a), (std::vector<double>{0, 0, 1}));
}

// A node that is no target, has no evidence and no children goes, and so do
// the ancestors left without children; observed nodes and targets stay.
TEST(RelevantSubnets, BarrenNodesArePrunedUpwards) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 2, {a});
  int c = AddCpt(net, "c", 2, {b});
  AddCpt(net, "d", 2, {c});
  int t = AddCpt(net, "t", 2, {a});
  AddCpt(net, "x", 2, {t});
  net.SetTarget(t, true);
  Built built;
  built.list = net.BuildRelevantSubnets(kImplied);
  ASSERT_NE(built.list, nullptr);
  EXPECT_EQ(Describe(built.list), "a t");
  ExpectConsistent(built.list);
  (void)b;
  (void)c;
}

// A node with many children, every fourth observed, every fourth a target,
// every fourth a barren leaf, and every fourth the parent of a grandchild
// that is observed (c3, c11) or barren (c7, which then goes with it): the
// node keeps the children that stay, in their order, and every arc stays
// listed at both ends.
TEST(RelevantSubnets, ANodeKeepsTheChildrenThatStayInTheirOrder) {
  VRK_network net;
  net.SetPropagationOn(false);
  int h = AddCpt(net, "h", 2, {}, {0.4, 0.6});
  const std::vector<double> row = {0.7, 0.3, 0.2, 0.8};
  for (int i = 0; i < 12; i++) {
    int c = AddCpt(net, ("c" + std::to_string(i)).c_str(), 2, {h}, row);
    if (i % 4 == 0) {
      ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(0), 0);
    }
    if (i % 4 == 1) net.SetTarget(c, true);
    if (i % 4 != 3) continue;
    int g = AddCpt(net, ("g" + std::to_string(i)).c_str(), 2, {c}, row);
    if (i % 8 == 3) {
      ASSERT_EQ(net.GetNode(g)->GetValue()->SetEvidence(1), 0);
    }
  }
  Built built;
  built.list = net.BuildRelevantSubnets(0);
  ASSERT_NE(built.list, nullptr);
  ExpectConsistent(built.list);
  const VRK_subnetNode* hub = Find(built.list, "h");
  ASSERT_NE(hub, nullptr);
  std::string children;
  for (int k = 0; k < hub->children.GetSize(); k++) children += (k > 0 ? " " : "") + Id(hub->children[k]);
  EXPECT_EQ(children, "c0 c1 c3 c4 c5 c8 c9 c11");
  for (const char* gone : {"c2", "c6", "c7", "g7", "c10"}) EXPECT_EQ(Find(built.list, gone), nullptr) << gone;
  for (const char* kept : {"g3", "g11"}) EXPECT_NE(Find(built.list, kept), nullptr) << kept;
}

// Unlinking several records at once leaves every other record's parents and
// children as unlinking them one at a time does, in the same order: a hub
// with children on both sides of the removed ones, a record listed twice as
// a parent, records linked to each other, and a record whose every
// neighbour goes.
TEST(RelevantSubnets, UnlinkingTogetherEqualsUnlinkingOneByOne) {
  // Records 0..6; arcs parent -> child in this order.
  const std::vector<std::pair<int, int>> arcs = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {2, 6}, {2, 6},
                                                 {3, 6}, {4, 6}, {1, 2}, {5, 6}};
  const std::vector<std::vector<int>> removals = {{2}, {1, 3, 5}, {2, 3}, {0}, {6, 0}, {1, 2, 3, 4, 5}, {}};
  struct Graph {
    std::vector<std::unique_ptr<VRK_subnetNode>> records;
    explicit Graph(const std::vector<std::pair<int, int>>& arcs) {
      for (int i = 0; i < 7; i++) records.emplace_back(new VRK_subnetNode(nullptr, nullptr));
      for (const auto& arc : arcs) records[arc.second]->LinkParent(records[arc.first].get());
    }
    std::string Links() const {
      std::string out;
      auto index = [this](const VRK_subnetNode* r) {
        for (size_t i = 0; i < records.size(); i++)
          if (records[i].get() == r) return std::to_string(i);
        return std::string("?");
      };
      for (const auto& r : records) {
        out += "[";
        for (int k = 0; k < r->parents.GetSize(); k++) out += index(r->parents[k]) + " ";
        out += "|";
        for (int k = 0; k < r->children.GetSize(); k++) out += " " + index(r->children[k]);
        out += "] ";
      }
      return out;
    }
  };
  for (const std::vector<int>& removal : removals) {
    Graph together(arcs), oneByOne(arcs);
    std::vector<VRK_subnetNode*> leaving;
    for (int i : removal) {
      leaving.push_back(together.records[static_cast<size_t>(i)].get());
      oneByOne.records[static_cast<size_t>(i)]->Unlink();
    }
    VRK_subnetNode::UnlinkAll(leaving);
    EXPECT_EQ(together.Links(), oneByOne.Links()) << ::testing::PrintToString(removal);
    for (const auto& r : together.records) EXPECT_EQ(r->unlinkState, 0);
  }
}

// With mode bit 1 a chain of roots that are not wanted is summed into the
// first node that is wanted.
TEST(RelevantSubnets, RootChainsAreSummedIntoTheirChild) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  int c = AddCpt(net, "c", 3, {b}, {0.2, 0.3, 0.5, 0.6, 0.3, 0.1});
  int d = AddCpt(net, "d", 2, {c}, {0.5, 0.5, 0.25, 0.75, 0.1, 0.9});
  net.SetTarget(c, true);
  net.SetTarget(d, true);
  Built built;
  built.list = net.BuildRelevantSubnets(kAbsorb);
  ASSERT_NE(built.list, nullptr);
  EXPECT_EQ(Describe(built.list), "c d");
  ExpectConsistent(built.list);
  // P(b) = (0.3 0.9 + 0.7 0.2, 0.3 0.1 + 0.7 0.8) = (0.41, 0.59); P(c).
  double b0 = 0.41, b1 = 0.59;
  ExpectItems(Find(built.list, "c")->GetPotential(),
              {b0 * 0.2 + b1 * 0.6, b0 * 0.3 + b1 * 0.3, b0 * 0.5 + b1 * 0.1});
  // Without the bit the roots stay.
  Built kept;
  kept.list = net.BuildRelevantSubnets(0);
  EXPECT_EQ(Describe(kept.list), "a b c d");
  (void)a;
  (void)b;
  (void)d;
}

// With mode bit 2 a child that an observation makes certain gets that outcome
// as evidence (and a valid value), and leaves its other parents; a parent
// left with one possible outcome gets it too.
TEST(RelevantSubnets, ImpliedEvidenceDownAndUp) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.4, 0.6});
  int o = AddCpt(net, "o", 2, {}, {0.5, 0.5});
  // b = 1 whenever a = 1, whatever o is.
  int b = AddCpt(net, "b", 2, {a, o}, {0.3, 0.7, 0.6, 0.4, 0, 1, 0, 1});
  int c = AddCpt(net, "c", 2, {b}, {0.2, 0.8, 0.9, 0.1});
  // e = 0 is possible only when p = 1.
  int p = AddCpt(net, "p", 3, {}, {0.2, 0.3, 0.5});
  int e = AddCpt(net, "e", 2, {p}, {0, 1, 0.4, 0.6, 0, 1});
  net.SetPropagationOn(false);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(0), 0);
  net.InvalidateValues();
  Built built;
  built.list = net.BuildRelevantSubnets(kImplied);
  ASSERT_NE(built.list, nullptr);
  ExpectConsistent(built.list);
  EXPECT_TRUE(net.GetNode(b)->GetValue()->IsValid());
  EXPECT_EQ(tarsk_test::ValueOf(net, b), (std::vector<double>{0, 1}));
  EXPECT_TRUE(net.GetNode(p)->GetValue()->IsValid());
  EXPECT_EQ(tarsk_test::ValueOf(net, p), (std::vector<double>{0, 1, 0}));
  // b's implied evidence cut it from o, and c absorbed it; o is alone.
  EXPECT_EQ(Describe(built.list), "o | c");
  ExpectItems(Find(built.list, "c")->GetPotential(), {0.9, 0.1});
  // Without the bit nothing is implied.
  net.InvalidateValues();
  Built plain;
  plain.list = net.BuildRelevantSubnets(0);
  EXPECT_FALSE(net.GetNode(b)->GetValue()->IsValid());
  EXPECT_EQ(Describe(plain.list), "o b c | p e");
  (void)c;
  (void)o;
}

TEST(RelevantSubnets, VirtualEvidenceBecomesAnObservedChild) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.7}), 0);
  Built built;
  built.list = net.BuildRelevantSubnets(7);
  ASSERT_NE(built.list, nullptr);
  EXPECT_EQ(Describe(built.list), "a *");
  ExpectConsistent(built.list);
  const VRK_subnetNode* ve = (*(*built.list)[0])[1];
  EXPECT_EQ(ve->evidence, 0);
  EXPECT_EQ(ve->parents.GetSize(), 1);
  // The value keeps the likelihoods as given when they are not a
  // distribution; rows are [v, 1 - v].
  std::vector<double> v;
  net.GetNode(a)->GetValue()->GetVirtualEvidence(v);
  ExpectItems(ve->GetPotential(), {v[0], 1 - v[0], v[1], 1 - v[1]});
  EXPECT_NEAR(v[0] / v[1], 0.2 / 0.7, 1e-12);
}

// A node whose definition has no probability table makes the build fail; the
// caller's list pointer is left alone.
TEST(RelevantSubnets, FailureLeavesTheCallersPointer) {
  VRK_network net;
  net.AddNode(17, "d");
  VRK_subnetList* list = reinterpret_cast<VRK_subnetList*>(&net);
  EXPECT_FALSE(TryBuildRelevantSubnets(&list, &net, 7));
  EXPECT_EQ(list, reinterpret_cast<VRK_subnetList*>(&net));
}

TEST(RelevantSubnets, RandomNetworksStayConsistent) {
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 15;
    shape.maxParents = 3;
    shape.deterministicShare = 0.3;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    net.SetPropagationOn(seed % 2 == 0);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.3, rng);
    tarsk_test::AddVirtualEvidence(net, handles, 0.2, rng);
    if (seed % 3 == 0) net.SetTarget(handles[static_cast<size_t>(seed) % handles.size()], true);
    for (int mode = 0; mode < 8; mode++) {
      Built built;
      built.list = net.BuildRelevantSubnets(mode);
      ASSERT_NE(built.list, nullptr);
      ExpectConsistent(built.list);
    }
  }
}

// ---- Orders used by the samplers --------------------------------------------------

TEST(SubnetOrders, TopologicalKeepsThePreviousOrderAmongUnrelatedRecords) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 2);
  AddCpt(net, "c", 2, {b, a});
  AddCpt(net, "d", 2);
  Built built;
  built.list = net.BuildRelevantSubnets(0);
  ASSERT_EQ(built.list->GetSize(), 2);
  VRK_subnet& s = *(*built.list)[0];
  EXPECT_EQ(Describe(built.list), "a b c | d");
  s.SortTopologically();
  EXPECT_EQ(Describe(built.list), "a b c | d");
  // Starting from c, its parents come first in parent order.
  VRK_subnetNode* records[] = {s[2], s[0], s[1]};
  s.ClearMarks();
  VRK_subnet reordered(3);
  for (VRK_subnetNode* r : records) reordered.AppendWithAncestors(r);
  ASSERT_EQ(reordered.GetSize(), 3);
  EXPECT_EQ(Id(reordered[0]) + Id(reordered[1]) + Id(reordered[2]), "bac");
}

TEST(SubnetOrders, EvidenceFirstByShareOfZeros) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "b", 2, {a}, {0.5, 0.5, 0.5, 0.5});
  int c = AddCpt(net, "c", 2, {a}, {1, 0, 0.5, 0.5});
  int d = AddCpt(net, "d", 2, {a}, {0.5, 0.5, 0.5, 0.5});
  net.SetRelevanceOn(false);
  for (int h : {b, c, d}) ASSERT_EQ(net.GetNode(h)->GetValue()->SetEvidence(0), 0);
  // The mode keeps the observed children linked (no cut happens for mode 0
  // either, but the records keep their evidence).
  Built built;
  built.list = net.BuildRelevantSubnets(0);
  ASSERT_EQ(built.list->GetSize(), 1);
  VRK_subnet& s = *(*built.list)[0];
  EXPECT_EQ(Describe(built.list), "a b c d");
  s.SortEvidenceFirst();
  // Keys: b 0, c 1/4, d 0; b and d keep their order, c goes behind them, and
  // each record follows its parent a.
  EXPECT_EQ(Describe(built.list), "a b d c");
}

// ---- Long chains -----------------------------------------------------------------

class LongChain : public ::testing::Test {
 protected:
  static const int kLength = 100000;
  // x0 -> x1 -> ... with x(i) = x(i-1) (identity tables), or with the
  // given table.
  void Build(std::vector<double> table = {1, 0, 0, 1}) {
    // Built as a file reader would, without the per-arc checks and relevance
    // passes that cost a walk of the whole network each.
    net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
    net.SetRelevanceOn(false);
    net.SetPropagationOn(false);
    int previous = -1;
    for (int i = 0; i < kLength; i++) {
      std::string id = "x" + std::to_string(i);
      int h = previous < 0 ? AddCpt(net, id.c_str(), 2, {}, {0.4, 0.6})
                           : AddCpt(net, id.c_str(), 2, {previous}, table);
      handles.push_back(h);
      previous = h;
    }
    net.SetReadFlags(0);
    net.SetRelevanceOn(true);
  }
  VRK_network net;
  std::vector<int> handles;
};

TEST_F(LongChain, PruningAbsorptionAndImpliedEvidenceFollowTheWholeChain) {
  Build();
  // The target at the head: every other node is barren in turn.
  net.SetTarget(handles.front(), true);
  {
    Built built;
    built.list = net.BuildRelevantSubnets(7);
    EXPECT_EQ(Describe(built.list), "x0");
  }
  // The target at the tail: the roots are summed down the chain.
  net.ClearAllTargets();
  net.SetTarget(handles.back(), true);
  {
    Built built;
    built.list = net.BuildRelevantSubnets(kAbsorb);
    ASSERT_EQ(built.list->GetSize(), 1);
    ASSERT_EQ((*built.list)[0]->GetSize(), 1);
    ExpectItems((*(*built.list)[0])[0]->GetPotential(), {0.4, 0.6});
  }
  // Evidence at the head is implied all the way down, and at the tail all
  // the way up.
  net.ClearAllTargets();
  ASSERT_EQ(net.GetNode(handles.front())->GetValue()->SetEvidence(1), 0);
  {
    Built built;
    built.list = net.BuildRelevantSubnets(kImplied);
    EXPECT_EQ(built.list->GetSize(), 0);
    EXPECT_EQ(tarsk_test::ValueOf(net, handles.back()), (std::vector<double>{0, 1}));
  }
  net.GetNode(handles.front())->GetValue()->ClearEvidence();
  ASSERT_EQ(net.GetNode(handles.back())->GetValue()->SetEvidence(0), 0);
  net.InvalidateValues();
  {
    Built built;
    built.list = net.BuildRelevantSubnets(kImplied);
    EXPECT_EQ(built.list->GetSize(), 0);
    EXPECT_EQ(tarsk_test::ValueOf(net, handles.front()), (std::vector<double>{1, 0}));
  }
}

// The whole update on a chain of the same length whose tables mix: with the
// tail observed, the head keeps its prior and the middle node is at the
// chain's stationary distribution (2/3, 1/3); the evidence probability is
// the tail's stationary probability.
TEST_F(LongChain, UpdateAlongTheChain) {
  Build({0.9, 0.1, 0.2, 0.8});
  ASSERT_EQ(net.GetNode(handles.back())->GetValue()->SetEvidence(0), 0);
  net.SetTarget(handles.front(), true);
  net.SetTarget(handles[kLength / 2], true);
  for (unsigned code : {0u, 12u}) {
    net.SetDefaultBNAlgorithm(code);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << code;
    EXPECT_NEAR(tarsk_test::ValueOf(net, handles.front())[0], 0.4, 1e-12) << code;
    EXPECT_NEAR(tarsk_test::ValueOf(net, handles[kLength / 2])[0], 2.0 / 3, 1e-12) << code;
  }
  double p = 0;
  ASSERT_TRUE(net.CalcProbEvidence(p));
  EXPECT_NEAR(p, 2.0 / 3, 1e-12);
}

}  // namespace

}  // namespace relevant_subnets_test
