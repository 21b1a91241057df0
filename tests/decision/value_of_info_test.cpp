// Value-of-information requests: their rules, and the value of observations
// against the value worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/influence_diagrams.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/network_diff.h"

namespace value_of_info_test {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;
using tarsk_test::ExpectNear;
using ::ItemsOf;
using tarsk_test::OneDecisionDiagram;
using ::ToVector;

namespace {

std::vector<int> V(const VRK_intArray& a) { return ToVector(a); }

}  // namespace

TEST(ValueOfInfo, ObservingTheChanceNodeIsWorthTwentyOne) {
  OneDecisionDiagram g(false);
  VRK_network before(g.net);
  VRK_valueOfInfo request(&g.net);
  EXPECT_EQ(V(request.GetDecisions()), std::vector<int>{g.d});
  EXPECT_EQ(V(request.GetActions()), std::vector<int>{g.d});
  ASSERT_EQ(request.AddNode(g.c), 0);
  ASSERT_EQ(request.SetDecision(g.d), 0);
  EXPECT_EQ(request.GetPointOfView(), g.d);
  ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
  // 0.3 * max(100, 10) + 0.7 * max(-20, 10) - max(16, 10) = 37 - 16.
  EXPECT_EQ(V(request.GetIndexingNodes()), std::vector<int>{});
  EXPECT_EQ(SizesOf(request.GetValues()), std::vector<int>{1});
  ExpectNear(ItemsOf(request.GetValues()), {21}, 1e-9);
  // Nothing of the computation reaches the network.
  EXPECT_EQ(tarsk_test::NetworkDifferences(before, g.net), std::vector<std::string>{});

  // Nothing observed is worth nothing.
  ASSERT_EQ(request.RemoveNode(g.c), 0);
  ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
  ExpectNear(ItemsOf(request.GetValues()), {0}, 1e-9);
}

// Seeing H before D2, for each configuration of what is known before D2
// (D1 and X): E[max over d2 of U given h] - max over d2 of E[U].
TEST(ValueOfInfo, TheResultIsIndexedByWhatIsKnownAtThePointOfView) {
  tarsk_test::TestAndActDiagram g;
  using G = tarsk_test::TestAndActDiagram;
  VRK_valueOfInfo request(&g.net);
  EXPECT_EQ(V(request.GetDecisions()), (std::vector<int>{g.d1, g.d2}));
  EXPECT_EQ(V(request.GetActions()), (std::vector<int>{g.d1, g.x, g.d2}));
  ASSERT_EQ(request.AddNode(g.h), 0);
  ASSERT_EQ(request.SetDecision(g.d2), 0);
  ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
  std::vector<double> expected;
  for (int a = 0; a < 2; a++)
    for (int x = 0; x < 2; x++) {
      double informed = 0, uninformed = -1e300;
      for (int h = 0; h < 2; h++) informed += G::PosteriorH(a, x, h) * std::max(G::u[a][h][0], G::u[a][h][1]);
      for (int c = 0; c < 2; c++)
        uninformed = std::max(uninformed, G::PosteriorH(a, x, 0) * G::u[a][0][c] + G::PosteriorH(a, x, 1) * G::u[a][1][c]);
      expected.push_back(informed - uninformed);
    }
  EXPECT_EQ(V(request.GetIndexingNodes()), (std::vector<int>{g.d1, g.x}));
  EXPECT_EQ(SizesOf(request.GetValues()), (std::vector<int>{2, 2, 1}));
  ExpectNear(ItemsOf(request.GetValues()), expected, 1e-9);
}

TEST(ValueOfInfo, RequestRules) {
  tarsk_test::TestAndActDiagram g;
  VRK_valueOfInfo request(&g.net);
  // Adding twice, removing what is not there, nodes that do not exist.
  EXPECT_EQ(request.AddNode(g.h), 0);
  EXPECT_EQ(request.AddNode(g.x), 0);
  EXPECT_EQ(request.AddNode(g.h), -2);
  EXPECT_EQ(request.AddNode(99), -2);
  EXPECT_EQ(request.RemoveNode(g.ut), -2);
  EXPECT_EQ(request.RemoveNode(g.h), 0);
  EXPECT_EQ(V(request.GetNodes()), std::vector<int>{g.x});
  // Only decisions can be the decision.
  EXPECT_EQ(request.SetDecision(g.x), -2);
  EXPECT_EQ(request.GetDecision(), -1);
  // The point of view stays at or before the decision.
  ASSERT_EQ(request.SetPointOfView(g.x), 0);
  EXPECT_EQ(request.GetDecision(), g.x);
  EXPECT_EQ(request.SetDecision(g.d1), -2);
  EXPECT_EQ(request.SetDecision(g.d2), 0);
  EXPECT_EQ(request.SetPointOfView(g.d1), 0);
  EXPECT_EQ(request.GetPointOfView(), g.d1);
  ASSERT_EQ(request.SetDecision(g.d1), 0);
  EXPECT_EQ(request.SetPointOfView(g.x), -2);
  EXPECT_EQ(request.SetPointOfView(g.ut), -2);
  EXPECT_EQ(request.GetPointOfView(), g.d1);
  // Clear forgets the network and the choices; decisions and actions stay.
  request.Clear();
  EXPECT_EQ(request.GetNetwork(), nullptr);
  EXPECT_EQ(request.GetDecision(), -1);
  EXPECT_EQ(request.GetNodes().GetSize(), 0);
  EXPECT_EQ(request.GetDecisions().GetSize(), 2);
  EXPECT_EQ(request.SetNetwork(nullptr), -2);
  EXPECT_EQ(request.Refresh(), -2);
  VRK_network plain;
  int a = AddNode(plain, 18, "A", 2);
  ASSERT_EQ(request.SetNetwork(&plain), 0);
  EXPECT_EQ(request.GetDecisions().GetSize(), 0);
  EXPECT_EQ(V(request.GetActions()), std::vector<int>{a});
  EXPECT_EQ(request.SetPointOfView(a), 0);
  EXPECT_EQ(request.SetDecision(a), -2);
}

// The value of seeing X before the decision when X | C is (0.2, 0.8) for
// C = c0 and (0.7, 0.3) for c1 and U(X, D) = (100, 0 | 0, 60): after c0,
// 0.2 * 100 + 0.8 * 60 = 68 against max(20, 48) = 48, so 20; after c1,
// 70 + 18 = 88 against max(70, 18) = 70, so 18.
const double kSeeingX[2] = {20, 18};

// P (0.4, 0.6) -> C -> X and C -> D, U(X, D). C is the point of view: the
// value of seeing X, before C is known, is 0.32 * 20 + 0.68 * 18 = 18.64
// (P(C = c0) = 0.4 * 0.8). The same whether C is the table (0.8, 0.2 | 0, 1)
// or a noisy-MAX node with that table (P's parameters (0.8, 0.2) and (0,
// 1), no leak): the point of view gets no cause from the computation.
TEST(ValueOfInfo, ANoisyMaxPointOfViewGivesWhatItsTableGives) {
  const double expected = 0.4 * 0.8 * kSeeingX[0] + (1 - 0.4 * 0.8) * kSeeingX[1];
  EXPECT_NEAR(expected, 18.64, 1e-12);
  for (bool noisy : {false, true}) {
    SCOPED_TRACE(noisy ? "noisy-MAX" : "table");
    VRK_network net;
    int p = AddNode(net, 18, "P", 2, {}, {0.4, 0.6});
    int c = noisy ? AddNode(net, VRK_nodeDef::kNoisyMax, "C", 2, {p}, {0.8, 0.2, 0, 1, 0, 1})
                  : AddNode(net, 18, "C", 2, {p}, {0.8, 0.2, 0, 1});
    ExpectNear(tarsk_test::ExpandedOf(net, c), {0.8, 0.2, 0, 1}, 0);
    int x = AddNode(net, 18, "X", 2, {c}, {0.2, 0.8, 0.7, 0.3});
    int d = AddNode(net, 17, "D", 2, {c});
    AddNode(net, 8, "U", 0, {x, d}, {100, 0, 0, 60});
    VRK_network before(net);
    VRK_valueOfInfo request(&net);
    ASSERT_EQ(request.AddNode(x), 0);
    ASSERT_EQ(request.SetDecision(d), 0);
    ASSERT_EQ(request.SetPointOfView(c), 0);
    ASSERT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(V(request.GetIndexingNodes()), std::vector<int>{});
    ExpectNear(ItemsOf(request.GetValues()), {expected}, 1e-9);
    // From D's point of view C is known: the value per outcome of C.
    ASSERT_EQ(request.SetPointOfView(d), 0);
    ASSERT_EQ(net.ValueOfInfoUpdate(request), 0);
    EXPECT_EQ(V(request.GetIndexingNodes()), std::vector<int>{c});
    ExpectNear(ItemsOf(request.GetValues()), {kSeeingX[0], kSeeingX[1]}, 1e-9);
    EXPECT_EQ(tarsk_test::NetworkDifferences(before, net), std::vector<std::string>{});
  }
}

// A (0.4, 0.6) -> B (0.9, 0.1 | 0.2, 0.8) -> D1 -> D2, A -> D2, and A -> X
// (0.2, 0.8 | 0.7, 0.3), U(X, D2) = (100, 0 | 0, 60): B is seen before D1,
// A only before D2, though A is B's cause. The actions are B, D1, A, D2.
// The value of seeing X before D2 is 20 after A = a0 and 18 after a1;
// from a point of view before A is seen, it is weighed by P(A | B): 0.75
// and 0.25 after b0 (0.36 and 0.12 of 0.48), 1/13 and 12/13 after b1 (0.04
// and 0.48 of 0.52): 19.5 and 18.1538..., indexed by B, what is known then.
// Before B it is 0.4 * 20 + 0.6 * 18 = 18.8; at D2 it is indexed by B and
// A (20 or 18 by A alone).
TEST(ValueOfInfo, APointOfViewAboveAnEarlierObservationIsIndexedByWhatIsKnownBeforeIt) {
  VRK_network net;
  int a = AddNode(net, 18, "A", 2, {}, {0.4, 0.6});
  int b = AddNode(net, 18, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  int d1 = AddNode(net, 17, "D1", 2, {b});
  int d2 = AddNode(net, 17, "D2", 2, {d1, a});
  int x = AddNode(net, 18, "X", 2, {a}, {0.2, 0.8, 0.7, 0.3});
  AddNode(net, 8, "U", 0, {x, d2}, {100, 0, 0, 60});
  VRK_network before(net);
  VRK_valueOfInfo request(&net);
  EXPECT_EQ(V(request.GetActions()), (std::vector<int>{b, d1, a, d2}));
  ASSERT_EQ(request.AddNode(x), 0);
  ASSERT_EQ(request.SetDecision(d2), 0);
  double pB[2] = {0.4 * 0.9 + 0.6 * 0.2, 0.4 * 0.1 + 0.6 * 0.8};
  double aGivenB[2] = {0.4 * 0.9 / pB[0], 0.4 * 0.1 / pB[1]};
  std::vector<double> byB;
  for (int k = 0; k < 2; k++) byB.push_back(aGivenB[k] * kSeeingX[0] + (1 - aGivenB[k]) * kSeeingX[1]);
  EXPECT_NEAR(byB[0], 19.5, 1e-12);
  EXPECT_NEAR(byB[1], 18.153846153846153, 1e-12);
  struct Case {
    int pointOfView;
    std::vector<int> indexing;
    std::vector<double> values;
  };
  const Case cases[] = {
      {b, {}, {0.4 * kSeeingX[0] + 0.6 * kSeeingX[1]}},
      {d1, {b}, byB},
      {a, {b}, byB},
      {d2, {b, a}, {kSeeingX[0], kSeeingX[1], kSeeingX[0], kSeeingX[1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(net.GetNode(c.pointOfView)->GetId());
    ASSERT_EQ(request.SetPointOfView(c.pointOfView), 0);
    ASSERT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(V(request.GetIndexingNodes()), c.indexing);
    ExpectNear(ItemsOf(request.GetValues()), c.values, 1e-9);
  }
  EXPECT_EQ(tarsk_test::NetworkDifferences(before, net), std::vector<std::string>{});
}

// Refusals leave the previous result in place and are logged in the
// request's own network.
TEST(ValueOfInfo, RefusalsKeepThePreviousResult) {
  OneDecisionDiagram g(false);
  VRK_valueOfInfo request(&g.net);
  ASSERT_EQ(request.AddNode(g.c), 0);
  ASSERT_EQ(request.SetDecision(g.d), 0);
  ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);

  tarsk_test::FailingAlgorithm failing;
  g.net.SetAlgorithmOverride(0, &failing);
  EXPECT_EQ(g.net.ValueOfInfoUpdate(request), -1);
  g.net.SetAlgorithmOverride(0, nullptr);
  ExpectNear(ItemsOf(request.GetValues()), {21}, 1e-9);

  // A MAU node is no utility node here.
  VRK_network mauOnly;
  int d = AddNode(mauOnly, 17, "D", 2);
  int m = mauOnly.AddNode(520, "M");
  ASSERT_GE(m, 0);
  VRK_valueOfInfo other(&mauOnly);
  ASSERT_EQ(other.SetDecision(d), 0);
  EXPECT_EQ(mauOnly.ValueOfInfoUpdate(other), -2);
  EXPECT_STREQ(mauOnly.GetLogger()->GetLastErrorMessage(),
               "Value of information can't be computed without utility nodes");
  EXPECT_EQ(other.GetValues().GetSize(), 0);
}

// A node below the decision (X depends on D1, D2 sees X) or the decision
// itself cannot be known before it: the arc that would value it would close
// a cycle, so the request is refused naming the node, and the result of the
// last computation stays.
TEST(ValueOfInfo, NodesBelowTheDecisionAreRefused) {
  tarsk_test::TestAndActDiagram g;
  struct Case {
    int node;
    const char* message;
  } cases[] = {
      {g.x, "Node 'X' cannot be observed before decision 'D1': it is the decision or lies below it, and an arc from "
            "it to the decision would close a cycle"},
      {g.d2, "Node 'D2' cannot be observed before decision 'D1': it is the decision or lies below it, and an arc "
             "from it to the decision would close a cycle"},
      {g.d1, "Node 'D1' cannot be observed before decision 'D1': it is the decision or lies below it, and an arc "
             "from it to the decision would close a cycle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    VRK_valueOfInfo request(&g.net);
    ASSERT_EQ(request.SetDecision(g.d1), 0);
    ASSERT_EQ(request.AddNode(g.h), 0);
    ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
    std::vector<double> kept = ItemsOf(request.GetValues());
    ASSERT_EQ(request.AddNode(c.node), 0);
    g.net.GetLogger()->Flush();
    EXPECT_EQ(g.net.ValueOfInfoUpdate(request), -2);
    EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(), c.message);
    EXPECT_EQ(ItemsOf(request.GetValues()), kept);
  }
}

// What a refused request leaves behind: the network's evidence, values and
// their validity as the last update made them, and the request's last result.
TEST(ValueOfInfo, RefusalsChangeNothingInTheNetwork) {
  struct Case {
    const char* what;
    int observed;  // the node asked for besides H: 0 X, 1 D2, 2 D1
    bool decision;  // D1; without it only H is asked for
  } cases[] = {
      {"a node below the decision", 0, true},
      {"a decision after the decision", 1, true},
      {"the decision itself", 2, true},
      {"no decision", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tarsk_test::TestAndActDiagram g;
    ASSERT_EQ(g.net.GetNode(g.x)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(g.net.UpdateBeliefs(), 0) << g.net.GetLogger()->GetLastErrorMessage();
    VRK_valueOfInfo request(&g.net);
    std::vector<double> kept;
    if (c.decision) {
      ASSERT_EQ(request.SetDecision(g.d1), 0);
      ASSERT_EQ(request.AddNode(g.h), 0);
      ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0) << g.net.GetLogger()->GetLastErrorMessage();
      kept = ItemsOf(request.GetValues());
      ASSERT_FALSE(kept.empty());
    }
    ASSERT_TRUE(g.net.GetNode(g.ut)->GetValue()->IsValid());
    auto state = [&g] {
      std::vector<std::vector<double>> out;
      for (int h = g.net.GetFirstNode(); h >= 0; h = g.net.GetNextNode(h)) {
        const VRK_nodeVal* value = g.net.GetNode(h)->GetValue();
        std::vector<double> row = {static_cast<double>(h), value->IsValid() ? 1.0 : 0.0,
                                   value->HasEvidence() ? static_cast<double>(value->GetEvidence()) : -1.0};
        if (value->IsValid()) {
          std::vector<double> items = ItemsOf(*value->GetMatrix());
          row.insert(row.end(), items.begin(), items.end());
        }
        out.push_back(row);
      }
      return out;
    };
    const auto before = state();
    const int observed[] = {g.x, g.d2, g.d1};
    ASSERT_EQ(request.AddNode(c.decision ? observed[c.observed] : g.h), 0);
    EXPECT_EQ(g.net.ValueOfInfoUpdate(request), -2);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(ItemsOf(request.GetValues()), kept);
  }
}

// The best-policy solver gives no expected utilities; the computation
// solves with Cooper's algorithm whatever the network selects.
TEST(ValueOfInfo, SameValueWhateverInfluenceDiagramAlgorithm) {
  OneDecisionDiagram g(false);
  g.net.SetDefaultIDAlgorithm(1);
  VRK_valueOfInfo request(&g.net);
  ASSERT_EQ(request.AddNode(g.c), 0);
  ASSERT_EQ(request.SetDecision(g.d), 0);
  ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
  ExpectNear(ItemsOf(request.GetValues()), {21}, 1e-9);
  EXPECT_EQ(g.net.GetDefaultIDAlgorithm(), 1);
}

// A handle freed by a deletion goes to the next node added; the request
// drops the deleted node and never takes the new one for it.
TEST(ValueOfInfo, DeletedNodesLeaveTheRequest) {
  tarsk_test::TestAndActDiagram g;
  VRK_valueOfInfo request(&g.net);
  ASSERT_EQ(request.AddNode(g.h), 0);
  ASSERT_EQ(request.AddNode(g.x), 0);
  ASSERT_EQ(request.SetDecision(g.d2), 0);
  ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
  ASSERT_EQ(V(request.GetIndexingNodes()), (std::vector<int>{g.d1, g.x}));

  // An observed node deleted, and its handle taken by a new node.
  ASSERT_EQ(g.net.DeleteNode(g.h), 0);
  ASSERT_EQ(AddNode(g.net, 18, "N", 2), g.h);
  request.DropDeletedNodes();
  EXPECT_EQ(V(request.GetNodes()), std::vector<int>{g.x});
  EXPECT_EQ(request.RemoveNode(g.h), -2);
  EXPECT_EQ(request.AddNode(g.h), 0);  // the new node, taken as itself
  EXPECT_EQ(V(request.GetNodes()), (std::vector<int>{g.x, g.h}));

  // An indexing node deleted: the result it indexed goes with it.
  ASSERT_EQ(g.net.DeleteNode(g.x), 0);
  request.DropDeletedNodes();
  EXPECT_EQ(V(request.GetNodes()), std::vector<int>{g.h});
  EXPECT_EQ(V(request.GetIndexingNodes()), std::vector<int>{});
  EXPECT_EQ(request.GetValues().GetSize(), 0);
  EXPECT_EQ(V(request.GetActions()), (std::vector<int>{g.d1, g.d2}));
  ASSERT_EQ(AddNode(g.net, 18, "M", 2), g.x);
  request.DropDeletedNodes();
  EXPECT_EQ(V(request.GetActions()), (std::vector<int>{g.d1, g.d2}));

  // The decision (also the point of view) deleted; a new decision in its
  // slot is none of the request's.
  ASSERT_EQ(g.net.DeleteNode(g.d2), 0);
  ASSERT_EQ(AddWithOutcomes(g.net, 17, "Other", {"p", "q"}, {}), g.d2);
  request.DropDeletedNodes();
  EXPECT_EQ(request.GetDecision(), -1);
  EXPECT_EQ(request.GetPointOfView(), -1);
  EXPECT_EQ(V(request.GetDecisions()), std::vector<int>{g.d1});
  EXPECT_EQ(request.SetDecision(g.d2), -2);
  // Computed without a decision, every value would be 0: refused.
  EXPECT_EQ(g.net.ValueOfInfoUpdate(request), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(), "Value of information needs a decision and a point of view");
  ASSERT_EQ(request.SetDecision(g.d1), 0);
  EXPECT_EQ(request.GetPointOfView(), g.d1);
}

// The request walks its lists for deleted nodes only when the network has
// changed since it last looked. Every way a listed node can go must be seen
// by the next add or remove without an explicit DropDeletedNodes: the nodes
// now at the old handles are new ones, so adding them again is accepted and
// removing them refused, and the old entries are gone.
TEST(ValueOfInfo, EveryWayANodeGoesIsSeenByTheNextAddOrRemove) {
  struct Way {
    const char* name;
    void (*apply)(tarsk_test::TestAndActDiagram& g);
  };
  const Way ways[] = {
      {"deleted and its handle taken again",
       [](tarsk_test::TestAndActDiagram& g) {
         ASSERT_EQ(g.net.DeleteNode(g.h), 0);
         ASSERT_EQ(g.net.DeleteNode(g.x), 0);
         ASSERT_EQ(AddNode(g.net, 18, "N", 2), g.h);
         ASSERT_EQ(AddNode(g.net, 18, "M", 2), g.x);
       }},
      {"the network read again from its own text",
       [](tarsk_test::TestAndActDiagram& g) {
         std::string text;
         ASSERT_EQ(g.net.WriteString(text), 0);
         ASSERT_EQ(g.net.ReadString(text.c_str()), 0);
       }},
      {"every node deleted and as many added",
       [](tarsk_test::TestAndActDiagram& g) {
         ASSERT_EQ(g.net.DeleteAllNodes(), 0);
         for (int i = 0; i < 5; i++) AddNode(g.net, 18, ("N" + std::to_string(i)).c_str(), 2);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    tarsk_test::TestAndActDiagram g;
    VRK_valueOfInfo request(&g.net);
    ASSERT_EQ(request.AddNode(g.h), 0);
    ASSERT_EQ(request.AddNode(g.x), 0);
    ASSERT_EQ(request.AddNode(g.h), -2);
    way.apply(g);
    ASSERT_TRUE(g.net.IsValidHandle(g.h) && g.net.IsValidHandle(g.x));
    EXPECT_EQ(request.RemoveNode(g.x), -2);
    EXPECT_EQ(V(request.GetNodes()), std::vector<int>{});
    EXPECT_EQ(request.AddNode(g.x), 0);
    EXPECT_EQ(request.AddNode(g.h), 0);
    EXPECT_EQ(request.AddNode(g.x), -2);
    EXPECT_EQ(V(request.GetNodes()), (std::vector<int>{g.x, g.h}));
    EXPECT_EQ(request.RemoveNode(g.x), 0);
    EXPECT_EQ(request.RemoveNode(g.x), -2);
    EXPECT_EQ(V(request.GetNodes()), std::vector<int>{g.h});
  }
}

namespace {

// The identifiers in the text (runs of letters, digits and '_' that start
// with a letter) that name no node of the network but look like generated
// node identifiers.
std::vector<std::string> ForeignNodeNames(VRK_network& net, const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
      i++;
      continue;
    }
    size_t j = i;
    while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) j++;
    std::string word = text.substr(i, j - i);
    if (word.size() > 4 && word.compare(0, 4, "Node") == 0 && std::isdigit(static_cast<unsigned char>(word[4])) &&
        net.FindNode(word.c_str()) < 0)
      out.push_back(word);
    i = j;
  }
  return out;
}

}  // namespace

// The computation's private copy assumes an order between D1 and its
// auxiliary decision; that decision is no node of the caller's network and
// its name must not reach the caller's log, here redirected to another one.
// A failing computation hands its reasons over, without such names.
TEST(ValueOfInfo, TheCallersLogHearsOnlyOfTheCallersNodes) {
  tarsk_test::TestAndActDiagram g;
  VRK_network sink;
  g.net.GetLogger()->Redirect(sink.GetLogger());
  VRK_valueOfInfo request(&g.net);
  ASSERT_EQ(request.AddNode(g.h), 0);
  ASSERT_EQ(request.SetDecision(g.d2), 0);
  ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
  EXPECT_EQ(sink.GetLogger()->GetNumberOfErrors(), 0) << sink.GetLogger()->GetLastErrorMessage();

  tarsk_test::FailingAlgorithm failing;
  g.net.SetAlgorithmOverride(0, &failing);
  EXPECT_EQ(g.net.ValueOfInfoUpdate(request), -1);
  g.net.SetAlgorithmOverride(0, nullptr);
  std::vector<std::string> messages;
  for (int i = 0; i < sink.GetLogger()->GetNumberOfErrors(); i++) messages.push_back(sink.GetLogger()->GetErrorMessage(i));
  EXPECT_NE(std::find(messages.begin(), messages.end(), "The algorithm failed"), messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Error when running Cooper's algorithm"), messages.end());
  for (const std::string& m : messages) EXPECT_EQ(ForeignNodeNames(g.net, m), std::vector<std::string>{}) << m;
}

namespace {

// Fails after naming, in a message each, every node of the network it is
// asked to update, the solver's copy with its auxiliary decision included.
class NamingFailure : public VRK_beliefAlgorithm {
 public:
  int UpdateBeliefs(VRK_network& network) override {
    for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
      network.GetLogger()->Error(-1, (std::string("Cannot update ") + network.GetNode(h)->GetId()).c_str());
    return network.GetLogger()->Error(-1, "The algorithm failed");
  }
};

}  // namespace

// What a capture of the call sees of a refused computation (the binding
// raises it with these messages): the reasons handed over to the caller,
// each once, and none about the private copy's auxiliary decision.
TEST(ValueOfInfo, ACaptureOfARefusedUpdateHoldsEachMessageOnceAndOnlyTheCallersNodes) {
  tarsk_test::TestAndActDiagram g;
  VRK_valueOfInfo request(&g.net);
  ASSERT_EQ(request.AddNode(g.h), 0);
  ASSERT_EQ(request.SetDecision(g.d2), 0);
  NamingFailure failing;
  g.net.SetAlgorithmOverride(0, &failing);
  std::vector<std::string> messages;
  {
    VRK_logCapture call;
    EXPECT_EQ(g.net.ValueOfInfoUpdate(request), -1);
    messages = call.Messages();
  }
  g.net.SetAlgorithmOverride(0, nullptr);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "The algorithm failed"), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Error when running Cooper's algorithm"), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Cannot update D1"), 1);
  std::vector<std::string> sorted = messages;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (const std::string& m : messages) EXPECT_EQ(ForeignNodeNames(g.net, m), std::vector<std::string>{}) << m;
}

// Nodes added and removed in every order, interleaved with reads of the
// list and deletions of listed nodes: the request holds the nodes added and
// not removed, in the order they were added, against a plain list kept
// beside it.
TEST(ValueOfInfo, AddingAndRemovingInAnyOrderKeepsTheOrderAdded) {
  for (unsigned seed = 1; seed <= 20; seed++) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    VRK_network net;
    AddWithOutcomes(net, 17, "D", {"a", "b"}, {});
    std::vector<int> chance;
    for (int i = 0; i < 24; i++) chance.push_back(AddNode(net, 18, ("X" + std::to_string(i)).c_str(), 2));
    VRK_valueOfInfo request(&net);
    std::vector<int> model;
    auto draw = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int step = 0; step < 400; step++) {
      int h = chance[static_cast<size_t>(draw(static_cast<int>(chance.size())))];
      auto at = std::find(model.begin(), model.end(), h);
      switch (draw(8)) {
        case 0: case 1: case 2:
          ASSERT_EQ(request.AddNode(h), at == model.end() ? 0 : -2);
          if (at == model.end()) model.push_back(h);
          break;
        case 3: case 4: case 5: {
          // Often the first or the last listed, the orders a caller empties
          // a request in.
          int pick = draw(3);
          if (pick < 2 && !model.empty()) {
            h = pick == 0 ? model.front() : model.back();
            at = std::find(model.begin(), model.end(), h);
          }
          ASSERT_EQ(request.RemoveNode(h), at == model.end() ? -2 : 0);
          if (at != model.end()) model.erase(at);
          break;
        }
        case 6:
          // As the binding reads it: deleted nodes dropped first.
          request.DropDeletedNodes();
          ASSERT_EQ(V(request.GetNodes()), model);
          break;
        default:
          // A node deleted (listed or not), and a new one in its slot.
          if (draw(4) == 0) {
            ASSERT_EQ(net.DeleteNode(h), 0);
            if (at != model.end()) model.erase(at);
            const int again = AddNode(net, 18, ("N" + std::to_string(step)).c_str(), 2);
            ASSERT_EQ(again, h);
          }
          break;
      }
    }
    request.DropDeletedNodes();
    EXPECT_EQ(V(request.GetNodes()), model);
    for (int h : model) ASSERT_EQ(request.RemoveNode(h), 0);
    EXPECT_EQ(V(request.GetNodes()), std::vector<int>{});
  }
}

}  // namespace value_of_info_test

namespace value_of_info_test {

namespace {

// Adds K to every entry of the table, as the table stores it.
std::vector<double> Offset(std::vector<double> table, double k) {
  for (double& u : table) u += k;
  return table;
}

// The value of seeing X before D, for X with the prior (its outcomes, as
// many as the prior has) and U over (X, D) with the table, X outermost.
double ValueOfSeeing(const std::vector<double>& prior, int choices, const std::vector<double>& table) {
  VRK_network net;
  int x = AddNode(net, 18, "X", static_cast<int>(prior.size()), {}, prior);
  int d = AddNode(net, 17, "D", choices);
  AddNode(net, 8, "U", 0, {x, d}, table);
  VRK_valueOfInfo request(&net);
  EXPECT_EQ(request.AddNode(x), 0);
  EXPECT_EQ(request.SetDecision(d), 0);
  EXPECT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(request.GetValues().GetSize(), 1);
  return request.GetValues().GetSize() == 1 ? request.GetValues()[0] : VRK_UNDEFINED_VALUE;
}

// Constants a utility table may carry, of both signs, up to where a unit in
// the last place of the expected utilities is 0.125.
const double kOffsets[] = {0, 1, -1, 1e6, 1e11, 1e12, 1e13, 1e15, -1e12, -1e13, -1e15};

}  // namespace

// Information that cannot change the choice is worth nothing, and reads 0
// exactly, not a rounding away from it: D's first choice is the best (or as
// good) whatever X shows, so the informed and uninformed expected utilities
// are the same sum, sum_x P(x) U(x, d0), which the two solves reach in other
// orders. Checked over tables whose sums round: X's probabilities tenths
// and thirds, U's entries decimals, each with a constant of any size added.
TEST(ValueOfInfo, InformationThatChangesNoChoiceReadsZero) {
  const std::vector<std::vector<double>> priors = {
      {0.1, 0.2, 0.7}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.3, 0.3, 0.4}, {0.7, 0.2, 0.1}, {0.15, 0.35, 0.5}};
  const std::vector<std::vector<double>> utilities = {
      {0.3, 0.1, 0.7, 0.6, 0.9, 0.8}, {10.1, 3.3, 7.7, 7.6, 2.2, 1.1}, {-0.1, -0.2, 0.3, 0.2, 1e3 + 0.1, 1e3}};
  for (double k : kOffsets)
    for (const std::vector<double>& prior : priors)
      for (const std::vector<double>& table : utilities)
        EXPECT_EQ(ValueOfSeeing(prior, 2, Offset(table, k)), 0.0) << "K " << k << ", " << prior[0] << " " << table[1];
}

// U(d, x) = K + [d = x] over a uniform X: seeing X first is worth exactly
// 1 - 1/n for n outcomes, whatever the constant K; both expected utilities,
// K + 1/n and K + 1, are exact in doubles for n = 2 up to K = 1e15. A
// share of the expected utilities as the rounding would take every value
// from K = 1e12 on (0.5 below 1e-12 * 1e12). So U(c, d) = K + (100, 10, -20,
// 10) over C (0.3, 0.7): 0.3 * 100 + 0.7 * 10 - max(16, 10) = 21.
TEST(ValueOfInfo, AValueIsTheSameWhateverConstantTheUtilitiesCarry) {
  for (double k : kOffsets) {
    SCOPED_TRACE("K " + std::to_string(k));
    EXPECT_EQ(ValueOfSeeing({0.5, 0.5}, 2, Offset({1, 0, 0, 1}, k)), 0.5);
    EXPECT_NEAR(ValueOfSeeing({1.0 / 3, 1.0 / 3, 1.0 / 3}, 3, Offset({1, 0, 0, 0, 1, 0, 0, 0, 1}, k)), 2.0 / 3,
                4 * DBL_EPSILON);
    EXPECT_NEAR(ValueOfSeeing({0.3, 0.7}, 2, Offset({100, 10, -20, 10}, k)), 21, 1e-13);
  }
}

// A value far below a millionth of the expected utilities is no rounding
// when the tables hold it: U(d, x) = K + e [d = x] stores K and K + e as
// the nearest doubles, e' apart, and seeing X is worth e' / 2 (to the
// rounding of e' itself, which the solves scale onto [0, 1] and back).
TEST(ValueOfInfo, ASmallValueTheTablesHoldIsKept) {
  struct Case {
    double k, e;
  };
  for (const Case& c : {Case{1e12, 1e-3}, Case{-1e15, 0.5}, Case{1e6, 1e-9}, Case{0, 1e-300}, Case{1, 3e-16}}) {
    double stored = (c.k + c.e) - c.k;
    ASSERT_GT(stored, 0) << c.k;
    EXPECT_NEAR(ValueOfSeeing({0.5, 0.5}, 2, {c.k + c.e, c.k, c.k, c.k + c.e}), stored / 2, 4 * DBL_EPSILON * stored)
        << c.k << " " << c.e;
  }
}

}  // namespace value_of_info_test
