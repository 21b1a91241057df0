// The values an influence-diagram solve writes, indexed by scenario nodes,
// after changes that the relevance walk does not reach: evidence on a
// decision, a table below an indexed node, the outcomes of an indexing node,
// its deletion. A value that stays valid must be what an update gives; one
// whose table no longer fits its indexing parents must not be read at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "network/undo_journal.h"
#include "support/influence_diagrams.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/random_changes.h"

namespace solved_values_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;
using tarsk_test::ExpectNear;
using tarsk_test::TestAndActDiagram;
using tarsk_test::ValueOf;

std::vector<int> IndexingOf(VRK_network& net, int h) {
  const VRK_intArray& list = net.GetNode(h)->GetValue()->GetIndexingParents();
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

bool IsValid(VRK_network& net, int h) { return net.GetNode(h)->GetValue()->IsValid(); }

// Each change reaches H's value only through the scenario: H is indexed by
// D1 and X, and no walk from the change passes H (X is unobserved in the
// network, so H above it is not visited).
TEST(SolvedValues, ChangesTheWalkMissesMakeIndexedValuesStale) {
  struct Case {
    const char* what;
    std::function<void(TestAndActDiagram&)> change;
  };
  const Case cases[] = {
      {"evidence on D1", [](TestAndActDiagram& g) { g.net.GetNode(g.d1)->GetValue()->SetEvidence(0); }},
      // P(H | D1, X) follows X's table by Bayes.
      {"X's table", [](TestAndActDiagram& g) {
         g.net.GetNode(g.x)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.2, 0.8, 0.5, 0.5});
       }},
  };
  for (const Case& c : cases) {
    TestAndActDiagram g;
    ASSERT_EQ(g.net.UpdateBeliefs(), 0);
    ASSERT_EQ(IndexingOf(g.net, g.h), (std::vector<int>{g.d1, g.x}));
    ASSERT_TRUE(IsValid(g.net, g.h));
    c.change(g);
    for (int h : {g.h, g.x, g.d1, g.d2, g.ut}) {
      if (g.net.GetNode(h)->GetValue()->HasEvidence()) continue;
      EXPECT_FALSE(IsValid(g.net, h)) << c.what << ": " << g.net.GetNode(h)->GetId();
    }
  }
}

// With D1 = test fixed, H is indexed by X alone: P(H | test, x) by Bayes.
// Clearing the decision makes that table stale in turn.
TEST(SolvedValues, EvidenceOnADecisionChangesWhatIndexesAValue) {
  TestAndActDiagram g;
  ASSERT_EQ(g.net.GetNode(g.d1)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  EXPECT_EQ(IndexingOf(g.net, g.h), std::vector<int>{g.x});
  std::vector<double> posterior;
  for (int x = 0; x < 2; x++)
    for (int h = 0; h < 2; h++) posterior.push_back(TestAndActDiagram::PosteriorH(0, x, h));
  ExpectNear(ValueOf(g.net, g.h), posterior, 1e-12);
  ASSERT_EQ(g.net.GetNode(g.d1)->GetValue()->ClearEvidence(), 0);
  EXPECT_FALSE(IsValid(g.net, g.h));
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  EXPECT_EQ(IndexingOf(g.net, g.h), (std::vector<int>{g.d1, g.x}));
}

// Evidence makes a value one cell per outcome: nothing indexes it any more.
TEST(SolvedValues, EvidenceLeavesNoIndexingParents) {
  TestAndActDiagram g;
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ASSERT_EQ(IndexingOf(g.net, g.d2), (std::vector<int>{g.d1, g.x}));
  ASSERT_EQ(IndexingOf(g.net, g.h), (std::vector<int>{g.d1, g.x}));
  ASSERT_EQ(g.net.GetNode(g.d2)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(g.net.GetNode(g.h)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(IndexingOf(g.net, g.d2), std::vector<int>{});
  EXPECT_EQ(ValueOf(g.net, g.d2), (std::vector<double>{0, 1}));
  EXPECT_EQ(IndexingOf(g.net, g.h), std::vector<int>{});
  EXPECT_EQ(ValueOf(g.net, g.h), (std::vector<double>{1, 0}));
  EXPECT_TRUE(IsValid(g.net, g.h));
}

// C0(0.3, 0.7) -> C1 (three outcomes) -> D0, U(C1, D0): C0's value is indexed
// by C1, one row of P(C0 | C1 = j) per outcome of C1. An edit of C1's
// outcomes or C1's deletion leaves rows that no longer match C1: the value
// loses its indexing and is invalid; an update indexes it afresh.
TEST(SolvedValues, EditingAnIndexingNodeDropsTheIndexing) {
  struct Case {
    const char* what;
    std::function<int(VRK_network&, int)> edit;
    int outcomesAfter;  // of C1; 0 when C1 is gone
  };
  const Case cases[] = {
      {"outcome added", [](VRK_network& n, int c1) { return n.GetNode(c1)->GetDefinition()->AddOutcome("extra"); }, 4},
      {"outcome removed",
       [](VRK_network& n, int c1) {
         int status = n.GetNode(c1)->GetDefinition()->RemoveOutcome(2);
         // The rows left must be distributions again.
         return status != 0 ? status : n.GetNode(c1)->GetDefinition()->SetDefinition(std::vector<double>{0.6, 0.4, 0.3, 0.7});
       },
       2},
      {"outcomes reordered",
       [](VRK_network& n, int c1) {
         VRK_intArray order;
         order.Add(2);
         order.Add(0);
         order.Add(1);
         return n.GetNode(c1)->GetDefinition()->ChangeOrderOfOutcomes(order);
       },
       3},
      {"node deleted", [](VRK_network& n, int c1) { return n.DeleteNode(c1); }, 0},
  };
  for (const Case& c : cases) {
    VRK_network net;
    int c0 = AddNode(net, 18, "C0", 2, {}, {0.3, 0.7});
    int c1 = AddNode(net, 18, "C1", 3, {c0}, {0.5, 0.3, 0.2, 0.1, 0.2, 0.7});
    int d0 = AddWithOutcomes(net, 17, "D0", {}, {c1});
    int u = AddNode(net, 8, "U", 0, {c1, d0}, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ASSERT_EQ(IndexingOf(net, c0), std::vector<int>{c1}) << c.what;
    // P(C1 = j) = 0.3 * P(j | c0) + 0.7 * P(j | c1): 0.22, 0.23, 0.55.
    ExpectNear(ValueOf(net, c0), {0.15 / 0.22, 0.07 / 0.22, 0.09 / 0.23, 0.14 / 0.23, 0.06 / 0.55, 0.49 / 0.55},
               1e-12);
    ASSERT_EQ(c.edit(net, c1), 0) << c.what;
    for (int h : {c0, d0, u}) {
      EXPECT_FALSE(IsValid(net, h)) << c.what << ": " << net.GetNode(h)->GetId();
      for (int p : IndexingOf(net, h)) EXPECT_NE(p, c1) << c.what << ": " << net.GetNode(h)->GetId();
    }
    ASSERT_EQ(net.UpdateBeliefs(), 0) << c.what;
    EXPECT_TRUE(IsValid(net, c0)) << c.what;
    if (c.outcomesAfter > 0) {
      EXPECT_EQ(IndexingOf(net, c0), std::vector<int>{c1}) << c.what;
      EXPECT_EQ(ValueOf(net, c0).size(), static_cast<size_t>(2 * c.outcomesAfter)) << c.what;
    } else {
      EXPECT_EQ(IndexingOf(net, c0), std::vector<int>{}) << c.what;
      ExpectNear(ValueOf(net, c0), {0.3, 0.7}, 1e-12);
    }
  }
}

// Evidence makes a value one cell per outcome with no indexing parents; a
// refused finding must leave the solved table and the nodes that index it
// together, as they were. C0 = 1 is impossible (its prior is (1, 0)), so
// the finding is refused.
TEST(SolvedValues, ARefusedFindingKeepsTheIndexedTable) {
  VRK_network net;
  int c0 = AddNode(net, 18, "C0", 2, {}, {1, 0});
  int c1 = AddNode(net, 18, "C1", 3, {c0}, {0.5, 0.3, 0.2, 0.1, 0.2, 0.7});
  int d0 = AddWithOutcomes(net, 17, "D0", {}, {c1});
  AddNode(net, 8, "U", 0, {c1, d0}, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ASSERT_EQ(IndexingOf(net, c0), std::vector<int>{c1});
  const std::vector<double> solved = {1, 0, 1, 0, 1, 0};
  ExpectNear(ValueOf(net, c0), solved, 1e-12);
  EXPECT_NE(net.GetNode(c0)->GetValue()->SetEvidence(1), 0);
  EXPECT_FALSE(net.GetNode(c0)->GetValue()->HasEvidence());
  EXPECT_EQ(IndexingOf(net, c0), std::vector<int>{c1});
  EXPECT_TRUE(IsValid(net, c0));
  ExpectNear(ValueOf(net, c0), solved, 1e-12);
}

// A change taken back after the solved values were marked stale makes them
// valid again, and must leave them watched: the next change the walk misses
// (evidence on D1, which H is indexed by) still makes them stale. The change
// is a finding on X under a journal the test refuses, as a call does when a
// later step of the change fails.
TEST(SolvedValues, AChangeTakenBackLeavesSolvedValuesWatched) {
  TestAndActDiagram g;
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ASSERT_TRUE(IsValid(g.net, g.h));
  {
    VRK_undoScope change(&g.net);
    ASSERT_EQ(g.net.GetNode(g.x)->GetValue()->SetEvidence(0), 0);
    EXPECT_FALSE(IsValid(g.net, g.h));
    change.Finish(-1);
  }
  EXPECT_FALSE(g.net.GetNode(g.x)->GetValue()->HasEvidence());
  EXPECT_TRUE(IsValid(g.net, g.h));
  ASSERT_EQ(g.net.GetNode(g.d1)->GetValue()->SetEvidence(0), 0);
  EXPECT_FALSE(IsValid(g.net, g.h));
}

// A new informational arc makes a new scenario node, and every value that
// depends on it is indexed by it: C1 | C0 = (0.9, 0.1), (0.2, 0.8) under C0
// (0.6, 0.4) was solved as one distribution (0.62, 0.38); once D observes C0
// (the best choice then depends on C0 through U(C0, D)) it is (0.9, 0.1) and
// (0.2, 0.8) per outcome of C0, though no arc at C1 changed. The old value
// must not stay valid with its old layout.
TEST(SolvedValues, ANewObservationBeforeADecisionMakesWhatDependsOnItStale) {
  VRK_network net;
  int c0 = AddNode(net, VRK_nodeDef::kCpt, "C0", 2, {}, {0.6, 0.4});
  int c1 = AddNode(net, VRK_nodeDef::kCpt, "C1", 2, {c0}, {0.9, 0.1, 0.2, 0.8});
  int d = AddNode(net, VRK_nodeDef::kDecision, "D", 2);
  AddNode(net, VRK_nodeDef::kUtility, "U", 0, {c0, d}, {1, 2, 2, 1});
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  ExpectNear(ValueOf(net, c1), {0.62, 0.38}, 1e-12);
  ASSERT_EQ(net.AddArc(c0, d), 0);
  EXPECT_FALSE(IsValid(net, c1));
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(IndexingOf(net, c1), std::vector<int>{c0});
  ExpectNear(ValueOf(net, c1), {0.9, 0.1, 0.2, 0.8}, 1e-12);
}

// Random small diagrams (two to four chance nodes, one or two decisions, a
// utility) take random sequences of changes: evidence on chance nodes and
// decisions, virtual evidence, interventions, tables and utilities, node
// types, arcs added and removed, outcomes added, deleted nodes, updates,
// relevance reasoning and propagation switched off and on, one to six
// changes between reads. At each read every value still valid, with its
// indexing parents, is the one a copy of the diagram gives when solved
// afresh (with relevance reasoning off only right after an update: without
// one, values may be stale by design); after each refused change (a failed
// update aside) the diagram is as it was.
struct RandomDiagram : tarsk_test::ChangeSequence {
  std::mt19937 gen;
  VRK_network net;
  std::vector<int> chance, decisions, all;
  int utility = -1;

  explicit RandomDiagram(unsigned seed) : gen(seed) {
    int chanceCount = 2 + static_cast<int>(gen() % 3), decisionCount = 1 + static_cast<int>(gen() % 2);
    for (int i = 0; i < chanceCount + decisionCount; i++) {
      bool decision = static_cast<int>(decisions.size()) < decisionCount &&
                      (gen() % 2 == 0 || static_cast<int>(chance.size()) >= chanceCount);
      std::string id = (decision ? "D" : "C") + std::to_string(i);
      int h = AddNode(net, decision ? VRK_nodeDef::kDecision : VRK_nodeDef::kCpt, id.c_str(), 2);
      for (int p : all) {
        if (gen() % 3 == 0) {
          EXPECT_EQ(net.AddArc(p, h), 0);
        }
      }
      (decision ? decisions : chance).push_back(h);
      all.push_back(h);
    }
    for (size_t i = 1; i < decisions.size(); i++) net.AddArc(decisions[i - 1], decisions[i]);
    utility = AddNode(net, VRK_nodeDef::kUtility, "U", 0);
    for (int p : all) {
      if (gen() % 2 == 0) {
        EXPECT_EQ(net.AddArc(p, utility), 0);
      }
    }
    if (net.GetNode(utility)->Parents().GetSize() == 0) {
      EXPECT_EQ(net.AddArc(decisions[0], utility), 0);
    }
    all.push_back(utility);
    for (int h : chance) EXPECT_EQ(Redefine(h), 0);
    EXPECT_EQ(Redefine(utility), 0);
  }
  VRK_nodeDef* Def(int h) { return net.GetNode(h)->GetDefinition(); }
  VRK_nodeVal* Val(int h) { return net.GetNode(h)->GetValue(); }
  // Random utilities, or random rows (some entries 0) that sum to 1.
  int Redefine(int h) {
    int size = Def(h)->GetDefinitionMatrix()->GetSize();
    std::vector<double> table;
    if (h == utility) {
      for (int i = 0; i < size; i++) table.push_back(static_cast<double>(gen() % 11));
      return Def(h)->SetDefinition(table);
    }
    int k = Def(h)->GetNumberOfOutcomes();
    for (int r = 0; r < size / k; r++) {
      std::vector<double> row;
      double sum = 0;
      for (int j = 0; j < k; j++) {
        row.push_back(gen() % 5 == 0 ? 0.0 : 0.1 + static_cast<double>(gen() % 100) / 100.0);
        sum += row.back();
      }
      if (sum == 0) row[0] = sum = 1;
      for (double x : row) table.push_back(x / sum);
    }
    return Def(h)->SetDefinition(table);
  }
  VRK_network& Network() override { return net; }
  bool IsUpdate(int kind) const override { return kind == 9; }
  int Change(int& kind) override {
    int c = chance[gen() % chance.size()], d = decisions[gen() % decisions.size()];
    int x = all[gen() % all.size()], y = all[gen() % all.size()];
    kind = static_cast<int>(gen() % 18);
    switch (kind) {
      case 0: return Val(c)->SetEvidence(static_cast<int>(gen() % static_cast<unsigned>(Def(c)->GetNumberOfOutcomes())));
      case 1: return Val(c)->ClearEvidence();
      case 2: return Val(d)->SetEvidence(static_cast<int>(gen() % 2));
      case 3: return Val(d)->ClearEvidence();
      case 4: return Redefine(c);
      case 5: return Redefine(utility);
      case 6: {
        int status = net.AddArc(x, y);
        return status != 0 || y == utility || net.GetNode(y)->GetType() == VRK_nodeDef::kDecision ? status : Redefine(y);
      }
      case 7: return net.RemoveArc(x, y);
      case 8: return Def(c)->AddOutcome(("o" + std::to_string(gen() % 1000)).c_str());
      case 9: return net.UpdateBeliefs();
      case 10: return Val(c)->SetVirtualEvidence(std::vector<double>(static_cast<size_t>(Def(c)->GetNumberOfOutcomes()), 0.5));
      case 11: return net.ClearAllEvidence();
      case 12: return Val(c)->ControlValue(static_cast<int>(gen() % 2));
      case 13: return Val(c)->ClearControlledValue();
      case 14: {
        int type = net.GetNode(c)->GetType() == VRK_nodeDef::kCpt ? VRK_nodeDef::kTruthTable : VRK_nodeDef::kCpt;
        return net.GetNode(c)->ChangeType(type);
      }
      case 16: net.SetRelevanceOn(!net.IsRelevanceOn()); return 0;
      case 17: net.SetPropagationOn(!net.IsPropagationOn()); return 0;
      default: {
        if (chance.size() <= 1) return 1;
        int status = net.DeleteNode(c);
        if (status == 0) {
          chance.erase(std::find(chance.begin(), chance.end(), c));
          all.erase(std::find(all.begin(), all.end(), c));
        }
        return status;
      }
    }
  }
};

TEST(SolvedValues, RandomChangesLeaveNoStaleValueValid) {
  tarsk_test::ExpectNoStaleValueValid(1000, 20, [](unsigned seed) { return std::make_unique<RandomDiagram>(seed); });
}

}  // namespace

}  // namespace solved_values_test
