// Impossible evidence in an influence diagram is refused -43 by both
// solvers under every Bayesian algorithm, before anything else: no node or
// arc is added, no order is logged, nothing of the network changes. The arcs
// of the assumed order come with a successful solve only, and stay. And the
// nodes that index a value: the one terminal utility by every scenario node,
// another node by those it depends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/influence_diagrams.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/random_influence_diagram.h"
#include "support/refusal_checks.h"
#include "support/seed_count.h"

namespace impossible_evidence_codes_test {

namespace {

using tarsk_test::AddNode;

const std::string kHead = "The evidence is impossible whatever the decisions choose";

std::vector<std::pair<std::string, std::string>> Arcs(const VRK_network& net) {
  std::vector<std::pair<std::string, std::string>> arcs;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++)
      arcs.push_back({net.GetNode(parents[k])->GetId(), net.GetNode(h)->GetId()});
  }
  return arcs;
}

std::vector<std::string> ParentIds(const VRK_network& net, const char* id) {
  std::vector<std::string> ids;
  const VRK_intArray& parents = net.GetNode(net.FindNode(id))->Parents();
  for (int k = 0; k < parents.GetSize(); k++) ids.push_back(net.GetNode(parents[k])->GetId());
  return ids;
}

std::vector<std::string> IndexingIds(const VRK_network& net, const char* id) {
  std::vector<std::string> ids;
  const VRK_intArray& parents = net.GetNode(net.FindNode(id))->GetValue()->GetIndexingParents();
  for (int k = 0; k < parents.GetSize(); k++) ids.push_back(net.GetNode(parents[k])->GetId());
  return ids;
}

std::vector<double> Entries(const VRK_network& net, const char* id) {
  const VRK_matrix* m = net.GetNode(net.FindNode(id))->GetValue()->GetMatrix();
  std::vector<double> out;
  for (int i = 0; i < m->GetSize(); i++) out.push_back((*m)[i]);
  return out;
}

bool LoggedOrder(const std::vector<std::string>& messages) {
  for (const std::string& m : messages)
    if (m.find("Temporal order assumed") != std::string::npos) return true;
  return false;
}

const char* SolverLine(int algorithm) {
  return algorithm == 1 ? "Error when running Shachter's algorithm" : "Error when running Cooper's algorithm";
}

// The shapes of the refused diagrams: each holds evidence of probability 0
// that only the tables' zeros and a likelihood of 0 show.
struct Shape {
  const char* what;
  std::string text;  // what the refusal says first
  void (*build)(VRK_network&);
};

void XRoot(VRK_network& net) {
  int x = AddNode(net, 18, "X", 2, {}, {1, 0});
  int d = AddNode(net, 17, "D", 2);
  AddNode(net, 8, "U", 0, {d, x}, {1, 2, 3, 4});
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
}

void XChildOfD(VRK_network& net) {
  int d = AddNode(net, 17, "D", 2);
  int x = AddNode(net, 18, "X", 2, {d}, {1, 0, 1, 0});
  AddNode(net, 8, "U", 0, {d, x}, {1, 2, 3, 4});
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
}

void ObservationBeforeD(VRK_network& net) {
  int c = AddNode(net, 18, "C", 2, {}, {0.5, 0.5});
  int x = AddNode(net, 18, "X", 2, {}, {1, 0});
  int d = AddNode(net, 17, "D", 2, {c});
  AddNode(net, 8, "U", 0, {d, x}, {1, 2, 3, 4});
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
}

void ChanceBetween(VRK_network& net) {
  int d = AddNode(net, 17, "D", 2);
  int c = AddNode(net, 18, "C", 2, {d}, {1, 0, 1, 0});
  AddNode(net, 8, "U", 0, {d, c}, {1, 2, 3, 4});
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
}

// X follows the choice of D, which is made: the likelihoods of X allow
// only what the other choice would give.
void DecisionMade(VRK_network& net) {
  int d = AddNode(net, 17, "D", 2);
  int x = AddNode(net, 18, "X", 2, {d}, {1, 0, 0, 1});
  AddNode(net, 8, "U", 0, {d, x}, {1, 2, 3, 4});
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
}

// D0 -> D1 -> D2, D0 -> U <- D2, D0 -> C surely in its first outcome, D1
// made: the solvers would add the arc D0 -> D2 of the assumed order.
void ThreeDecisions(VRK_network& net) {
  int d0 = AddNode(net, 17, "D0", 2);
  int d1 = AddNode(net, 17, "D1", 2, {d0});
  int d2 = AddNode(net, 17, "D2", 2, {d1});
  AddNode(net, 8, "U", 0, {d0, d2}, {1, 2, 3, 4});
  AddNode(net, 18, "C", 2, {d0}, {1, 0, 1, 0});
  ASSERT_EQ(net.GetNode(d1)->GetValue()->SetEvidence(0), 0);
}

void ThreeDecisionsRefused(VRK_network& net) {
  ThreeDecisions(net);
  ASSERT_EQ(net.GetNode(net.FindNode("C"))->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
}

const Shape kShapes[] = {
    {"X a root", kHead + ": the likelihoods of X have probability 0", XRoot},
    {"X a child of D", kHead + ": the likelihoods of X have probability 0", XChildOfD},
    {"C observed before D", kHead + ": the likelihoods of X have probability 0", ObservationBeforeD},
    {"C between D and U", kHead + ": the likelihoods of C have probability 0", ChanceBetween},
    {"a decision made", kHead + ": the finding on D and the likelihoods of X have probability 0 together",
     DecisionMade},
    {"three decisions", kHead + ": the finding on D1 and the likelihoods of C have probability 0 together",
     ThreeDecisionsRefused},
};

// Expects the solve to be refused -43 for the evidence, saying so once and
// changing nothing: no arc, no order logged, tables, evidence and values.
void ExpectRefusedAsImpossible(VRK_network& net, int algorithm, const std::string& text, const std::string& where) {
  const std::vector<std::pair<std::string, std::string>> arcs = Arcs(net);
  const int count = net.GetNumberOfNodes();
  tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
  tarsk_test::ExpectNextRefusal(net);
  tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
  EXPECT_EQ(seen.status, -43) << where;
  if (!text.empty()) {
    EXPECT_EQ(seen.messages, (std::vector<std::string>{text, SolverLine(algorithm)})) << where;
  }
  EXPECT_FALSE(LoggedOrder(seen.messages)) << where;
  EXPECT_EQ(Arcs(net), arcs) << where;
  EXPECT_EQ(net.GetNumberOfNodes(), count) << where;
  tarsk_test::CheckRefusal(net, seen.status, before, where);
}

}  // namespace

TEST(ImpossibleEvidenceCodes, BothSolversRefuseUnderEveryCodeAndShapeChangingNothing) {
  for (const Shape& shape : kShapes)
    for (int algorithm : {0, 1})
      for (int code = 0; code < VRK_network::kBNAlgorithmCount; code++)
        for (bool relevance : {true, false}) {
          std::string where = std::string(shape.what) + ", solver " + std::to_string(algorithm) + ", code " +
                              std::to_string(code) + (relevance ? ", relevance on" : ", relevance off");
          VRK_network net;
          net.SetRelevanceOn(relevance);
          net.SetAutoUpdate(false);
          shape.build(net);
          if (testing::Test::HasFatalFailure()) return;
          net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
          net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
          ExpectRefusedAsImpossible(net, algorithm, shape.text, where);
          // A copy (another route to the same network) answers alike.
          VRK_network copy(net);
          ExpectRefusedAsImpossible(copy, algorithm, shape.text, where + ", copied");
        }
}

// A successful solve adds the arcs of the order it assumes between
// decisions that nothing links (D0 before D2, D1 being made), logs them, and
// keeps them, also once D1's evidence is cleared; a refused solve, for
// impossible evidence or because its runs failed, adds none and logs none.
TEST(ImpossibleEvidenceCodes, TheArcsOfTheAssumedOrderComeWithASuccessfulSolveOnly) {
  for (int algorithm : {0, 1}) {
    SCOPED_TRACE("solver " + std::to_string(algorithm));
    {
      VRK_network net;
      net.SetAutoUpdate(false);
      ThreeDecisions(net);
      net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
      tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
      ASSERT_EQ(seen.status, 0);
      EXPECT_NE(std::find(seen.messages.begin(), seen.messages.end(),
                          "Temporal order assumed: node [D0] before node [D2]"),
                seen.messages.end());
      EXPECT_EQ(ParentIds(net, "D2"), (std::vector<std::string>{"D1", "D0"}));
      ASSERT_EQ(net.GetNode(net.FindNode("D1"))->GetValue()->ClearEvidence(), 0);
      EXPECT_EQ(ParentIds(net, "D2"), (std::vector<std::string>{"D1", "D0"}));
    }
    {
      VRK_network net;
      net.SetAutoUpdate(false);
      ThreeDecisionsRefused(net);
      net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
      ExpectRefusedAsImpossible(net, algorithm, kShapes[5].text, "refused");
      EXPECT_EQ(ParentIds(net, "D2"), (std::vector<std::string>{"D1"}));
    }
    {
      // Possible evidence, runs that fail.
      VRK_network net;
      net.SetAutoUpdate(false);
      ThreeDecisions(net);
      tarsk_test::FailingAlgorithm failing;
      net.SetAlgorithmOverride(0, &failing);
      net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
      tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
      EXPECT_NE(seen.status, 0);
      EXPECT_GT(failing.runs, 0);
      EXPECT_FALSE(LoggedOrder(seen.messages));
      EXPECT_EQ(ParentIds(net, "D2"), (std::vector<std::string>{"D1"}));
      net.SetAlgorithmOverride(0, nullptr);
    }
  }
}

// C0 (0.3, 0.7) -> C1, C0 and C1 seen before D, U(C1, D) = (1, 2, 3, 4): D's
// policy is indexed by C0 and C1 (U does not depend on C0, so both blocks
// read U(C1, D)); U, the only terminal utility, by every scenario node. A
// second terminal utility Z(D, X), all zeros, leaves D's policy as it was
// and indexes U by the scenario nodes it depends on, C1 and D, with the same
// numbers.
TEST(ImpossibleEvidenceCodes, TheOnlyTerminalUtilityIsIndexedByEveryScenarioNode) {
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "with Z" : "U alone");
    VRK_network net;
    net.SetAutoUpdate(false);
    int c0 = AddNode(net, 18, "C0", 2, {}, {0.3, 0.7});
    int c1 = AddNode(net, 18, "C1", 2, {c0}, {0.8, 0.2, 0.4, 0.6});
    int d = AddNode(net, 17, "D", 2, {c0, c1});
    AddNode(net, 8, "U", 0, {c1, d}, {1, 2, 3, 4});
    if (second) {
      int x = AddNode(net, 18, "X", 2, {}, {0.5, 0.5});
      AddNode(net, 8, "Z", 0, {d, x}, {0, 0, 0, 0});
    }
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_EQ(IndexingIds(net, "D"), (std::vector<std::string>{"C0", "C1"}));
    EXPECT_EQ(Entries(net, "D"), (std::vector<double>{1, 2, 3, 4, 1, 2, 3, 4}));
    if (second) {
      EXPECT_EQ(IndexingIds(net, "U"), (std::vector<std::string>{"C1", "D"}));
      EXPECT_EQ(Entries(net, "U"), (std::vector<double>{1, 2, 3, 4}));
    } else {
      EXPECT_EQ(IndexingIds(net, "U"), (std::vector<std::string>{"C0", "C1", "D"}));
      EXPECT_EQ(Entries(net, "U"), (std::vector<double>{1, 2, 3, 4, 1, 2, 3, 4}));
    }
  }
}

// Random diagrams given random findings and likelihoods with zeros in them:
// where enumeration finds the evidence impossible (probability 0 whatever
// the decisions choose), both solvers refuse -43 under every Bayesian code,
// changing nothing; where it is possible, neither says -43.
TEST(ImpossibleEvidenceCodes, RandomDiagramsAgreeWithEnumerationUnderEveryCode) {
  int impossible = 0, possible = 0;
  for (int seed : tarsk_test::Seeds(150)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 40503u + 11u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    tarsk_test::RandomDiagram g;
    tarsk_test::BuildRandomDiagram(g, rng);
    g.net.SetRelevanceOn(false);
    g.net.SetAutoUpdate(false);
    const tarsk_test::InfluenceModel& m = g.model;
    for (const tarsk_test::InfluenceModel::Node& n : m.nodes) {
      if (n.type == 8 || pick(3) != 0) continue;
      VRK_nodeVal* value = g.net.GetNode(n.handle)->GetValue();
      if (n.type == 17 || pick(2) == 0) {
        value->SetEvidence(pick(n.outcomes));
      } else {
        std::vector<double> likelihoods(static_cast<size_t>(n.outcomes));
        for (double& l : likelihoods) l = pick(3) / 2.0;
        value->SetVirtualEvidence(likelihoods);
      }
    }
    g.RefreshEvidence();
    const bool isImpossible = tarsk_test::Mass(m, g.EvidenceAssignment()) == 0;
    (isImpossible ? impossible : possible)++;
    for (int algorithm : {0, 1})
      for (int code = 0; code < VRK_network::kBNAlgorithmCount; code++) {
        std::string where = "seed " + std::to_string(seed) + ", solver " + std::to_string(algorithm) + ", code " +
                            std::to_string(code);
        VRK_network net(g.net);
        net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
        net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
        if (isImpossible) {
          ExpectRefusedAsImpossible(net, algorithm, "", where);
        } else {
          // Samplers need not evaluate every configuration; only the exact
          // codes must answer (the best-policy solver may refuse -2).
          tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
          EXPECT_NE(seen.status, -43) << where << ::testing::PrintToString(seen.messages);
        }
      }
  }
  EXPECT_GT(impossible, 15);
  EXPECT_GT(possible, 15);
}

}  // namespace impossible_evidence_codes_test
