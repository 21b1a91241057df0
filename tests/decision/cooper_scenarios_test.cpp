// Cooper's solver: which nodes are scenario nodes, how every value is
// indexed by the scenario nodes it depends on, and what the cells of
// impossible configurations hold. Every expected number is worked out by hand
// in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/number_text.h"
#include "network/node.h"
#include "support/influence_diagrams.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"

namespace cooper_scenarios_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;
using tarsk_test::ValueOf;

const double X = VRK_UNDEFINED_VALUE;
constexpr int kChance = VRK_nodeDef::kCpt;
constexpr int kDecision = VRK_nodeDef::kDecision;
constexpr int kUtility = VRK_nodeDef::kUtility;
constexpr int kDeterministic = VRK_nodeDef::kTruthTable;

std::vector<int> IndexingOf(VRK_network& net, int h) {
  const VRK_intArray& list = net.GetNode(h)->GetValue()->GetIndexingParents();
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

bool IsValid(VRK_network& net, int h) { return net.GetNode(h)->GetValue()->IsValid(); }

// The value's cells: the undefined marker exactly where expected, the other
// cells within rounding.
void ExpectCells(VRK_network& net, int h, const std::vector<double>& expected) {
  std::vector<double> actual = ValueOf(net, h);
  ASSERT_EQ(actual.size(), expected.size()) << net.GetNode(h)->GetId();
  for (size_t i = 0; i < actual.size(); i++) {
    if (expected[i] == X || actual[i] == X)
      EXPECT_EQ(actual[i], expected[i]) << net.GetNode(h)->GetId() << " cell " << i;
    else
      EXPECT_NEAR(actual[i], expected[i], 1e-12) << net.GetNode(h)->GetId() << " cell " << i;
  }
}

bool LoggedStarting(VRK_network& net, const std::string& start) {
  VRK_logger* log = net.GetLogger();
  for (int i = 0; i < log->GetNumberOfErrors(); i++)
    if (std::string(log->GetErrorMessage(i)).compare(0, start.size(), start) == 0) return true;
  return false;
}

// A(1, 0) -> B with B | A = (0, 1), (0.5, 0.5): B is 1 for sure, and B = 0
// is impossible through B's own parent. B is seen before D; U(B, D) =
// (1, 2, 3, 4).
struct ImpossibleObservation {
  VRK_network net;
  int a, b, d, u;
  ImpossibleObservation() {
    a = AddNode(net, kChance, "A", 2, {}, {1, 0});
    b = AddNode(net, kChance, "B", 2, {a}, {0, 1, 0.5, 0.5});
    d = AddWithOutcomes(net, kDecision, "D", {}, {b});
    u = AddNode(net, kUtility, "U", 0, {b, d}, {1, 2, 3, 4});
  }
};

TEST(CooperScenarios, AnImpossibleObservationKeepsTheUndefinedMarker) {
  ImpossibleObservation g;
  // The impossible configuration is no failure and leaves no complaint, not
  // even in what the call's capture sees (the binding raises those
  // messages with any later refusal of the same call): the solver's refusal
  // to set B = 0, and the run that finds it impossible, are its own.
  tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(g.net);
  ASSERT_EQ(seen.status, 0);
  EXPECT_EQ(seen.messages, std::vector<std::string>{});
  // After B = 1 the choices are worth U(1, 0) = 3 and U(1, 1) = 4; after
  // B = 0 nothing is defined.
  EXPECT_EQ(IndexingOf(g.net, g.d), std::vector<int>{g.b});
  ExpectCells(g.net, g.d, {X, X, 3, 4});
  EXPECT_EQ(IndexingOf(g.net, g.u), (std::vector<int>{g.b, g.d}));
  ExpectCells(g.net, g.u, {X, X, 3, 4});
  ExpectCells(g.net, g.b, {0, 1});
  // P(A | B = 1) = (1, 0): B = 1 tells nothing A's prior does not.
  EXPECT_EQ(IndexingOf(g.net, g.a), std::vector<int>{g.b});
  ExpectCells(g.net, g.a, {X, X, 1, 0});
  for (int h : {g.a, g.b, g.d, g.u}) EXPECT_TRUE(IsValid(g.net, h)) << h;
  EXPECT_FALSE(LoggedStarting(g.net, "All potential entries are zeros"));
}

// Evidence that no configuration makes possible (C copies A, C = 1 observed,
// A is always 0) still fails the solve, and the log says so once, naming the
// user's finding: nothing of the scenarios the solver tried. The failed
// solve leaves the values as it found them: A's implied outcome shows in its
// value, the others were never computed. (Observed while A is always 0, C =
// 1 would be refused: it implies A = 1, which A's table rules out. So A's
// table is made (1, 0) after the finding, which no change refuses.)
TEST(CooperScenarios, ImpossibleEvidenceFailsTheSolve) {
  ImpossibleObservation g;
  int c = AddNode(g.net, kChance, "C", 2, {g.a}, {1, 0, 0, 1});
  ASSERT_EQ(g.net.GetNode(g.a)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5}), 0);
  ASSERT_EQ(g.net.GetNode(c)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(g.net.GetNode(g.a)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
  tarsk_test::NetworkState before = tarsk_test::CaptureState(g.net);
  g.net.GetLogger()->Flush();
  tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(g.net);
  int status = seen.status;
  EXPECT_EQ(status, -43);
  EXPECT_EQ(seen.messages, (std::vector<std::string>{
                               "The evidence is impossible whatever the decisions choose: the finding on C has "
                               "probability 0",
                               "Error when running Cooper's algorithm"}));
  tarsk_test::CheckRefusal(g.net, status, before, "impossible evidence");
  for (int h : {g.a, c}) EXPECT_TRUE(IsValid(g.net, h)) << h;
  for (int h : {g.b, g.d, g.u}) EXPECT_FALSE(IsValid(g.net, h)) << h;
}

// D1 in {a, b} acts on X, seen before D2; C = 1 is observed, which D1 = a
// cannot bring about. C | D1 = (1, 0), (0.5, 0.5); X | D1 = (0.3, 0.7),
// (0.6, 0.4); U(X, D2) = (10, 0, 0, 5). The utility depends on D1 only
// through X, which is observed before D2: D1 is a scenario node all the
// same, or it would get no policy.
struct ImpossibleChoice {
  VRK_network net;
  int d1, c, x, d2, u;
  ImpossibleChoice() {
    d1 = AddWithOutcomes(net, kDecision, "D1", {"a", "b"}, {});
    c = AddNode(net, kChance, "C", 2, {d1}, {1, 0, 0.5, 0.5});
    x = AddNode(net, kChance, "X", 2, {d1}, {0.3, 0.7, 0.6, 0.4});
    d2 = AddWithOutcomes(net, kDecision, "D2", {"p", "q"}, {x});
    u = AddNode(net, kUtility, "U", 0, {x, d2}, {10, 0, 0, 5});
  }
};

TEST(CooperScenarios, AnImpossibleScenarioStaysUndefinedThroughTheInduction) {
  ImpossibleChoice g;
  ASSERT_EQ(g.net.GetNode(g.c)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  // D2 after (b, x0): p 10, q 0; after (b, x1): p 0, q 5; after a nothing.
  EXPECT_EQ(IndexingOf(g.net, g.d2), (std::vector<int>{g.d1, g.x}));
  ExpectCells(g.net, g.d2, {X, X, X, X, 10, 0, 0, 5});
  EXPECT_EQ(IndexingOf(g.net, g.x), std::vector<int>{g.d1});
  ExpectCells(g.net, g.x, {X, X, 0.6, 0.4});
  // D1 = b: 0.6 * max(10, 0) + 0.4 * max(0, 5) = 8; D1 = a is undefined,
  // not a sum of undefined cells.
  EXPECT_EQ(IndexingOf(g.net, g.d1), std::vector<int>{});
  ExpectCells(g.net, g.d1, {X, 8});
  ExpectCells(g.net, g.u, {X, X, X, X, 10, 0, 0, 5});
  ExpectCells(g.net, g.c, {0, 1});

  // Without the observation D1 = a is possible again: 0.3 * 10 + 0.7 * 5 =
  // 6.5 against 8.
  ASSERT_EQ(g.net.GetNode(g.c)->GetValue()->ClearEvidence(), 0);
  for (int h : {g.d1, g.x, g.d2, g.u}) EXPECT_FALSE(IsValid(g.net, h)) << h;
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ExpectCells(g.net, g.d1, {6.5, 8});
  ExpectCells(g.net, g.x, {0.3, 0.7, 0.6, 0.4});
}

// Table of diagrams in which a decision or observation the utility seems
// not to depend on matters for a value: the expected indexing and value.
TEST(CooperScenarios, EveryValueIsIndexedByTheScenarioNodesItDependsOn) {
  // D0 -> C1 (a copy of D0) -> C3 with C3 | C1 = (0.9, 0.1), (0.2, 0.8); C1
  // is seen before D1, which no utility depends on; U(D0) = (10, 0). C1 is
  // free in every scenario (it is no scenario node), so C3 depends on D0:
  // P(C3 | D0) = (0.9, 0.1), (0.2, 0.8).
  {
    VRK_network net;
    int d0 = AddWithOutcomes(net, kDecision, "D0", {}, {});
    int c1 = AddNode(net, kChance, "C1", 2, {d0}, {1, 0, 0, 1});
    int d1 = AddWithOutcomes(net, kDecision, "D1", {}, {c1});
    int c3 = AddNode(net, kChance, "C3", 2, {c1}, {0.9, 0.1, 0.2, 0.8});
    int u = AddNode(net, kUtility, "U", 0, {d0}, {10, 0});
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_EQ(IndexingOf(net, c3), std::vector<int>{d0});
    ExpectCells(net, c3, {0.9, 0.1, 0.2, 0.8});
    EXPECT_EQ(IndexingOf(net, c1), std::vector<int>{d0});
    ExpectCells(net, c1, {1, 0, 0, 1});
    ExpectCells(net, d0, {10, 0});
    ExpectCells(net, u, {10, 0});
    EXPECT_FALSE(IsValid(net, d1));  // no policy: the utility ignores it
  }
  // D0 -> C1 -> H -> U(H, D1) = (10, 0, 0, 5), C1 seen before D1;
  // C1 | D0 = (0.9, 0.1), (0.2, 0.8), H | C1 = (0.7, 0.3), (0.1, 0.9).
  // E[U | C1, D1]: c0 (7, 1.5), c1 (1, 4.5); D1 takes 7 after c0 and 4.5
  // after c1; D0 = 0: 0.9 * 7 + 0.1 * 4.5 = 6.75, D0 = 1: 0.2 * 7 + 0.8 *
  // 4.5 = 5.
  {
    VRK_network net;
    int d0 = AddWithOutcomes(net, kDecision, "D0", {}, {});
    int c1 = AddNode(net, kChance, "C1", 2, {d0}, {0.9, 0.1, 0.2, 0.8});
    int h = AddNode(net, kChance, "H", 2, {c1}, {0.7, 0.3, 0.1, 0.9});
    int d1 = AddWithOutcomes(net, kDecision, "D1", {}, {c1});
    AddNode(net, kUtility, "U", 0, {h, d1}, {10, 0, 0, 5});
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_TRUE(IsValid(net, d0));
    ExpectCells(net, d0, {6.75, 5});
    EXPECT_EQ(IndexingOf(net, c1), std::vector<int>{d0});
    ExpectCells(net, c1, {0.9, 0.1, 0.2, 0.8});
    EXPECT_EQ(IndexingOf(net, d1), (std::vector<int>{d0, c1}));
    ExpectCells(net, d1, {7, 1.5, 1, 4.5, 7, 1.5, 1, 4.5});
  }
}

// With the later decision made by the user, its parent C is the last node
// observed; the order of decisions puts nothing after D1 and adds no arc
// from D1 to C (which would make the decision a cause of C).
TEST(CooperScenarios, TheAssumedOrderLinksDecisionsOnly) {
  VRK_network net;
  int d1 = AddWithOutcomes(net, kDecision, "D1", {}, {});
  int c = AddNode(net, kChance, "C", 2, {}, {0.25, 0.75});
  int d2 = AddWithOutcomes(net, kDecision, "D2", {}, {c});
  int u = AddNode(net, kUtility, "U", 0, {d1, c}, {4, 0, 0, 8});
  ASSERT_EQ(net.GetNode(d2)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(net.GetNode(c)->Parents().GetSize(), 0);
  EXPECT_FALSE(LoggedStarting(net, "Temporal order assumed"));
  // EU(D1 = 0) = 0.25 * 4 = 1, EU(D1 = 1) = 0.75 * 8 = 6.
  ExpectCells(net, d1, {1, 6});
  ExpectCells(net, c, {0.25, 0.75});
  EXPECT_EQ(IndexingOf(net, u), (std::vector<int>{d1, c}));
  ExpectCells(net, u, {4, 0, 0, 8});
}

// D1 -> X -> D2 with X observed (X = 1 set, or implied by Y, a copy of X,
// observed 1, with relevance reasoning on or off): X is seen after D1 is
// made and before D2, which orders the two; neither solver adds D1 -> D2.
// U(D1, D2, X) = 1 .. 8 (X fastest): with X = 1, U(D1, D2) = 2, 4, 6, 8, so
// D2's policy given D1 is that table and D1 is worth (4, 8).
TEST(CooperScenarios, AnObservedNodeBetweenTwoDecisionsOrdersThem) {
  struct Case {
    const char* name;
    bool implied;
    int relevance;
  };
  const Case cases[] = {{"X observed", false, -1}, {"X implied", true, -1}, {"X implied, relevance off", true, 0}};
  for (const Case& k : cases)
    for (int solver : {0, 1}) {
      std::string where = std::string(k.name) + (solver == 0 ? ", Cooper's algorithm" : ", best policy");
      VRK_network net;
      int d1 = AddWithOutcomes(net, kDecision, "D1", {}, {});
      int x = AddNode(net, kChance, "X", 2, {d1}, {0.5, 0.5, 0.2, 0.8});
      int d2 = AddWithOutcomes(net, kDecision, "D2", {}, {x});
      AddNode(net, VRK_nodeDef::kUtility, "U", 0, {d1, d2, x}, {1, 2, 3, 4, 5, 6, 7, 8});
      if (k.relevance >= 0) net.SetRelevanceOptions(k.relevance);
      if (k.implied) {
        int y = AddNode(net, VRK_nodeDef::kTruthTable, "Y", 2, {x}, {1, 0, 0, 1});
        ASSERT_EQ(net.GetNode(y)->GetValue()->SetEvidence(1), 0) << where;
      } else {
        ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(1), 0) << where;
      }
      net.SetDefaultIDAlgorithm(solver);
      ASSERT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(net.GetNode(d2)->Parents().GetSize(), 1) << where;
      EXPECT_EQ(net.GetNode(d2)->Parents()[0], x) << where;
      EXPECT_FALSE(LoggedStarting(net, "Temporal order assumed")) << where;
      if (solver == 0) {
        EXPECT_EQ(IndexingOf(net, d2), std::vector<int>{d1}) << where;
        ExpectCells(net, d2, {2, 4, 6, 8});
        ExpectCells(net, d1, {4, 8});
      } else {
        EXPECT_TRUE(IsValid(net, d1)) << where;
      }
    }
}

// Diagrams in which the evidence rules out some configurations of the
// decisions: every choice the evidence allows is valued, whatever the branch
// before it tried, and every cell of a ruled-out configuration holds the
// undefined marker, with one utility node or several. Each case names the
// expected policy tables of D0 and D1 (D1 indexed by D0), worked out by hand.
struct RuledOutCase {
  const char* name;
  // Builds the diagram on the network, sets its evidence; answers D0, D1 (or
  // -1) and the nodes whose expected utilities are checked in `utilities`.
  void (*build)(VRK_network& net, int& d0, int& d1, std::vector<int>& checked);
  std::vector<double> d0;
  std::vector<double> d1;
  std::vector<std::vector<double>> utilities;
};

// D0 -> D1; C(D0, D1) with rows (0.5, 0.5) except (D0 = 1, D1 = 1) = (1, 0);
// C = 1 observed rules out (1, 1) alone.
void BuildRuledOutPair(VRK_network& net, int& d0, int& d1) {
  d0 = AddWithOutcomes(net, kDecision, "D0", {}, {});
  d1 = AddWithOutcomes(net, kDecision, "D1", {}, {d0});
  int c = AddNode(net, kChance, "C", 2, {d0, d1}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 0});
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
}

// A (1, 0) -> D (seeing A), U(A, D) with the given table; no second
// decision.
void BuildNeverSeen(VRK_network& net, int& d0, int& d1, std::vector<int>& checked, const std::vector<double>& u) {
  int a = AddNode(net, kChance, "A", 2, {}, {1, 0});
  d0 = AddWithOutcomes(net, kDecision, "D", {}, {a});
  d1 = -1;
  checked.push_back(AddNode(net, kUtility, "U", 0, {a, d0}, u));
}

const RuledOutCase kRuledOutCases[] = {
    // U(D0, D1) = (0, 0, 10, 0): (1, 0) is possible and worth 10.
    {"one utility",
     [](VRK_network& net, int& d0, int& d1, std::vector<int>& checked) {
       BuildRuledOutPair(net, d0, d1);
       checked.push_back(AddNode(net, kUtility, "U", 0, {d0, d1}, {0, 0, 10, 0}));
     },
     {0, 10},
     {0, 0, 10, X},
     {{0, 0, 10, X}}},
    // U0(D1) = (0, 10), U1(D0) = (0, 0): D0 = 1 allows only D1 = 0, worth 0;
    // D0 = 0 allows D1 = 1, worth 10.
    {"two utilities",
     [](VRK_network& net, int& d0, int& d1, std::vector<int>& checked) {
       BuildRuledOutPair(net, d0, d1);
       checked.push_back(AddNode(net, kUtility, "U0", 0, {d1}, {0, 10}));
       checked.push_back(AddNode(net, kUtility, "U1", 0, {d0}, {0, 0}));
     },
     {10, 0},
     {0, 10, 0, X},
     {{0, 10}, {0, 0}}},
    // D0 (a0, a1, a2) -> D1 (b0, b1); C0 (s0, s1, s2 observed) with parents
    // (D0, D1): s2 only at (a2, b0), with 0.379. U0(D1) = (-17, -4): only
    // (a2, b0) is possible, worth -17.
    {"one possible configuration",
     [](VRK_network& net, int& d0, int& d1, std::vector<int>& checked) {
       d0 = AddWithOutcomes(net, kDecision, "D0", {"a0", "a1", "a2"}, {});
       d1 = AddWithOutcomes(net, kDecision, "D1", {"b0", "b1"}, {d0});
       int c0 = AddWithOutcomes(net, kChance, "C0", {"s0", "s1", "s2"}, {d0, d1});
       ASSERT_EQ(net.GetNode(c0)->GetDefinition()->SetDefinition(
                     {0.5, 0.5, 0, 0.679, 0.321, 0, 0.5, 0.5, 0, 0.2, 0.8, 0, 0.3, 0.321, 0.379, 0.5, 0.5, 0}),
                 0);
       ASSERT_EQ(net.GetNode(c0)->GetValue()->SetEvidence(2), 0);
       checked.push_back(AddNode(net, kUtility, "U0", 0, {d1}, {-17, -4}));
     },
     {X, X, -17},
     {X, X, X, X, -17, X},
     {{X, X, X, X, -17, X}}},
    // A (1, 0) -> D, U(A, D) = (15, 15, 15, 15): A = 1 never happens, and a
    // table of equal utilities keeps the marker there as any other does.
    {"constant utility",
     [](VRK_network& net, int& d0, int& d1, std::vector<int>& checked) {
       BuildNeverSeen(net, d0, d1, checked, {15, 15, 15, 15});
     },
     {15, 15, X, X},
     {},
     {{15, 15, X, X}}},
    {"nearly constant utility",
     [](VRK_network& net, int& d0, int& d1, std::vector<int>& checked) {
       BuildNeverSeen(net, d0, d1, checked, {15, 15, 15, 16});
     },
     {15, 15, X, X},
     {},
     {{15, 15, X, X}}},
};

TEST(CooperScenarios, EveryChoiceTheEvidenceAllowsIsValued) {
  for (const RuledOutCase& c : kRuledOutCases) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    int d0 = -1, d1 = -1;
    std::vector<int> checked;
    c.build(net, d0, d1, checked);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    // Ruled-out configurations are no failure and leave no complaint.
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << net.GetLogger()->GetErrorMessage(0);
    EXPECT_TRUE(IsValid(net, d0));
    ExpectCells(net, d0, c.d0);
    if (d1 >= 0) {
      EXPECT_TRUE(IsValid(net, d1));
      EXPECT_EQ(IndexingOf(net, d1), std::vector<int>{d0});
      ExpectCells(net, d1, c.d1);
    }
    for (size_t i = 0; i < checked.size(); i++) ExpectCells(net, checked[i], c.utilities[i]);
  }
}

// An observation before the decision: C0 (0, 1), C1 | C0 = (0.72, 0.28),
// (1, 0); D0 sees C0 and C1; U0(D0, C1) = (1, 2, 3, 4), U1(D0) = (0, 5).
// Only (C0, C1) = (1, 0) happens: D0 = 0 is worth U0(0, 0) + U1(0) = 1, D0 =
// 1 is worth 3 + 5 = 8; every other cell is undefined, also where the
// utilities, each indexed by fewer nodes, have a number.
TEST(CooperScenarios, SeveralUtilitiesLeaveImpossibleObservationsUndefined) {
  VRK_network net;
  int c0 = AddNode(net, kChance, "C0", 2, {}, {0, 1});
  int c1 = AddNode(net, kChance, "C1", 2, {c0}, {0.72, 0.28, 1, 0});
  int d0 = AddWithOutcomes(net, kDecision, "D0", {}, {c0, c1});
  AddNode(net, kUtility, "U0", 0, {d0, c1}, {1, 2, 3, 4});
  AddNode(net, kUtility, "U1", 0, {d0}, {0, 5});
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(IndexingOf(net, d0), (std::vector<int>{c0, c1}));
  ExpectCells(net, d0, {X, X, X, X, 1, 8, X, X});
}

// C0 (0, 1), C1 (0.125, 0.875), C2 | C0, C1 = (1, 0 | 5/9, 4/9 | 2/9, 7/9 |
// 0, 1); C1 = 0 and C2 = 1 observed imply C0 = 1. Its value is that outcome
// exactly, in the plain network and in the diagram with D (seeing C1) and
// U(C0, C1, D) = (1, ..., 8): D is worth U(1, 0, D) = (5, 6).
TEST(CooperScenarios, AnOutcomeTheEvidenceImpliesIsExact) {
  for (bool diagram : {false, true}) {
    SCOPED_TRACE(diagram ? "diagram" : "plain network");
    VRK_network net;
    int c0 = AddNode(net, kChance, "C0", 2, {}, {0, 1});
    int c1 = AddNode(net, kChance, "C1", 2, {}, {0.125, 0.875});
    AddNode(net, kChance, "C2", 2, {c0, c1}, {1, 0, 5.0 / 9, 4.0 / 9, 2.0 / 9, 7.0 / 9, 0, 1});
    ASSERT_EQ(net.GetNode(c1)->GetValue()->SetEvidence(0), 0);
    ASSERT_EQ(net.GetNode(net.FindNode("C2"))->GetValue()->SetEvidence(1), 0);
    int d = -1;
    if (diagram) {
      d = AddWithOutcomes(net, kDecision, "D", {}, {c1});
      AddNode(net, kUtility, "U", 0, {c0, c1, d}, {1, 2, 3, 4, 5, 6, 7, 8});
    }
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_TRUE(IsValid(net, c0));
    EXPECT_EQ(ValueOf(net, c0), (std::vector<double>{0, 1}));
    if (diagram) ExpectCells(net, d, {5, 6});
  }
}

// D0 -> D1 <- C, C (0.5, 0.5), U(D0, C) = (10, 0, 0, 10); likelihoods on C,
// which is seen before D1. (1, 0.25): P(C) = (0.8, 0.2), D0 = (8, 2). (1, 0):
// C = 0 for sure, D0 = (10, 0), and U's cells for C = 1 are undefined.
TEST(CooperScenarios, LikelihoodsCountInEveryScenario) {
  struct Case {
    std::vector<double> likelihoods, c, d0, u;
  };
  const Case cases[] = {
      {{1, 0.25}, {0.8, 0.2}, {8, 2}, {10, 0, 0, 10}},
      {{0.5, 0.125}, {0.8, 0.2}, {8, 2}, {10, 0, 0, 10}},
      {{1, 0}, {1, 0}, {10, 0}, {10, X, 0, X}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.likelihoods));
    VRK_network net;
    int d0 = AddWithOutcomes(net, kDecision, "D0", {}, {});
    int c = AddNode(net, kChance, "C", 2, {}, {0.5, 0.5});
    AddWithOutcomes(net, kDecision, "D1", {}, {d0, c});
    int u = AddNode(net, kUtility, "U", 0, {d0, c}, {10, 0, 0, 10});
    ASSERT_EQ(net.GetNode(c)->GetValue()->SetVirtualEvidence(k.likelihoods), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0);
    EXPECT_TRUE(IsValid(net, c));
    EXPECT_TRUE(net.GetNode(c)->GetValue()->HasVirtualEvidence());
    ExpectCells(net, c, k.c);
    ExpectCells(net, d0, k.d0);
    EXPECT_EQ(IndexingOf(net, u), (std::vector<int>{d0, c}));
    ExpectCells(net, u, k.u);
    // The same with the best-policy solver: D0 = 0 is best in both.
    net.SetDefaultIDAlgorithm(1);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ExpectCells(net, d0, {1, 0});
  }
  // Likelihoods that rule out the only possible outcome: no configuration
  // is possible, and the solve fails.
  VRK_network net;
  int d0 = AddWithOutcomes(net, kDecision, "D0", {}, {});
  int c = AddNode(net, kChance, "C", 2, {}, {1, 0});
  AddWithOutcomes(net, kDecision, "D1", {}, {d0, c});
  AddNode(net, kUtility, "U", 0, {d0, c}, {10, 0, 0, 10});
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
  EXPECT_EQ(net.UpdateBeliefs(), -43);
  EXPECT_FALSE(IsValid(net, d0));
  EXPECT_FALSE(IsValid(net, c));

  // Likelihoods that give no chance to the outcome other evidence implies
  // (B copies A, B = 1 observed, A's likelihoods (1, 0)) fail the same way.
  VRK_network implied;
  int a = AddNode(implied, kChance, "A", 2, {}, {0.5, 0.5});
  int b = AddNode(implied, kChance, "B", 2, {a}, {1, 0, 0, 1});
  int d = AddWithOutcomes(implied, kDecision, "D", {}, {});
  AddNode(implied, kUtility, "U", 0, {a, d}, {1, 2, 3, 4});
  ASSERT_EQ(implied.GetNode(b)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(implied.GetNode(a)->GetValue()->SetVirtualEvidence(std::vector<double>{1, 0}), 0);
  EXPECT_EQ(implied.UpdateBeliefs(), -43);
  EXPECT_FALSE(IsValid(implied, d));
  // The refusal names the caller's nodes only: the likelihoods are named as
  // those of their node, not by a node the solver made for them.
  bool namesLikelihoods = false;
  for (VRK_network* n : {&net, &implied}) {
    const VRK_logger* log = n->GetLogger();
    for (int i = 0; i < log->GetNumberOfErrors(); i++) {
      std::string message = log->GetErrorMessage(i) != nullptr ? log->GetErrorMessage(i) : "";
      EXPECT_EQ(message.find("_likelihoods"), std::string::npos) << message;
      if (message.find("likelihoods of ") != std::string::npos) namesLikelihoods = true;
    }
  }
  EXPECT_TRUE(namesLikelihoods);
}

// D0 -> D1, T a truth table copying D1, U(D0, D1) = (0, 10, 5, 0), with or
// without a second utility U1(D1) = (0, 0). After a solve, T = 0 forces D1
// = 0: every solved value goes stale, and the next update gives D0 = (0, 5)
// (D1 = 1 is ruled out) and D1's cells for D1 = 1 undefined.
TEST(CooperScenarios, EvidenceAfterASolveMakesTheSolvedValuesStale) {
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "two utilities" : "one utility");
    VRK_network net;
    int d0 = AddWithOutcomes(net, kDecision, "D0", {}, {});
    int d1 = AddWithOutcomes(net, kDecision, "D1", {}, {d0});
    int t = AddNode(net, kDeterministic, "T", 2, {d1}, {1, 0, 0, 1});
    int u = AddNode(net, kUtility, "U", 0, {d0, d1}, {0, 10, 5, 0});
    int u1 = second ? AddNode(net, kUtility, "U1", 0, {d1}, {0, 0}) : -1;
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ExpectCells(net, d0, {10, 5});
    ASSERT_EQ(net.GetNode(t)->GetValue()->SetEvidence(0), 0);
    for (int h : {d0, d1, u, u1})
      if (h >= 0) {
        EXPECT_FALSE(IsValid(net, h)) << net.GetNode(h)->GetId();
      }
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ExpectCells(net, d0, {0, 5});
    ExpectCells(net, d1, {0, X, 5, X});
  }
}

// C (0.5, 0.5) is seen before D; E | C, D with P(E = 1) = 0.2, 0.6 (C = 0,
// D = 0, 1) and 0.8, 0.4 (C = 1), E = 1 observed; U(D) = (0, 10). C's
// belief takes D as uniformly random, not as the choice tried last:
// P(C = 0 | E = 1) = 0.5 * (0.2 + 0.6) / 2 / (0.5 * (0.2 + 0.6 + 0.8 + 0.4) /
// 2) = 0.4 (with D = 1 it would be 0.6). E depends on D and C together, so
// C is a scenario node and D's policy is indexed by it.
TEST(CooperScenarios, AnEarlierObservationTakesALaterDecisionAsUniform) {
  VRK_network net;
  int c = AddNode(net, kChance, "C", 2, {}, {0.5, 0.5});
  int d = AddWithOutcomes(net, kDecision, "D", {}, {c});
  int e = AddNode(net, kChance, "E", 2, {c, d}, {0.8, 0.2, 0.4, 0.6, 0.2, 0.8, 0.6, 0.4});
  AddNode(net, kUtility, "U", 0, {d}, {0, 10});
  ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(IndexingOf(net, c), std::vector<int>{});
  ExpectCells(net, c, {0.4, 0.6});
  EXPECT_EQ(IndexingOf(net, d), std::vector<int>{c});
  ExpectCells(net, d, {0, 10, 0, 10});
}

// A decision is a scenario node, and gets a policy, exactly when the
// expected utility depends on it: the first decision in order is tested
// like any other, with relevance reasoning on or off and with one utility
// node or several.
struct PolicyRuleCase {
  const char* name;
  // Builds the diagram; answers the decision that must get no policy (or -1),
  // the decision that must get one and the utility node checked.
  void (*build)(VRK_network& net, int& without, int& with, int& u);
  // The policy of `with`, its indexing parents' names, and the utility's
  // expected utilities and indexing parents.
  std::vector<double> policy;
  std::vector<double> utility;
  std::vector<std::string> utilityIndexing;
};

std::vector<std::string> IndexingNames(VRK_network& net, int h) {
  std::vector<std::string> names;
  for (int p : IndexingOf(net, h)) names.push_back(net.GetNode(p)->GetId());
  return names;
}

const PolicyRuleCase kPolicyRuleCases[] = {
    // D has no arcs; C (0.3, 0.7) -> U (2, 5): EU = 0.6 + 3.5 = 4.1 whatever
    // D is. No decision gets a policy.
    {"a decision without arcs",
     [](VRK_network& net, int& without, int& with, int& u) {
       without = AddNode(net, kDecision, "D", 2);
       int c = AddNode(net, kChance, "C", 2, {}, {0.3, 0.7});
       u = AddNode(net, kUtility, "U", 0, {c}, {2, 5});
       with = -1;
     },
     {},
     {4.1},
     {}},
    // D0 -> D1 -> U (5, 3): D1's choices are worth 5 and 3 whatever D0 is.
    {"an earlier decision the utility ignores",
     [](VRK_network& net, int& without, int& with, int& u) {
       without = AddNode(net, kDecision, "D0", 2);
       with = AddNode(net, kDecision, "D1", 2, {without});
       u = AddNode(net, kUtility, "U", 0, {with}, {5, 3});
     },
     {5, 3},
     {5, 3},
     {"D1"}},
    // The same with a second utility U2 = 1: D1's choices are worth 6 and 4
    // all told.
    {"two utility nodes",
     [](VRK_network& net, int& without, int& with, int& u) {
       without = AddNode(net, kDecision, "D0", 2);
       with = AddNode(net, kDecision, "D1", 2, {without});
       u = AddNode(net, kUtility, "U", 0, {with}, {5, 3});
       AddNode(net, kUtility, "U2", 0, {}, {1});
     },
     {6, 4},
     {5, 3},
     {"D1"}},
    // D (3 choices) -> C observed 1, which D = 1 rules out; X (0.3, 0.7) ->
    // U (2, 5). The evidence weighs D's choices but the expected utility,
    // 4.1, does not depend on them: D gets no policy.
    {"a decision whose choices the evidence rules out in part",
     [](VRK_network& net, int& without, int& with, int& u) {
       without = AddNode(net, kDecision, "D", 3);
       int c = AddNode(net, kChance, "C", 2, {without}, {0.5, 0.5, 1, 0, 0.5, 0.5});
       ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
       int x = AddNode(net, kChance, "X", 2, {}, {0.3, 0.7});
       u = AddNode(net, kUtility, "U", 0, {x}, {2, 5});
       with = -1;
     },
     {},
     {4.1},
     {}},
    // D -> U (2, 5): the first decision the utility does depend on.
    {"a decision the utility depends on",
     [](VRK_network& net, int& without, int& with, int& u) {
       without = -1;
       with = AddNode(net, kDecision, "D", 2);
       u = AddNode(net, kUtility, "U", 0, {with}, {2, 5});
     },
     {2, 5},
     {2, 5},
     {"D"}},
};

TEST(CooperScenarios, ADecisionGetsAPolicyExactlyWhenTheUtilityDependsOnIt) {
  for (const PolicyRuleCase& c : kPolicyRuleCases) {
    for (bool relevance : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (relevance ? ", relevance on" : ", relevance off"));
      VRK_network net;
      net.SetRelevanceOn(relevance);
      int without = -1, with = -1, u = -1;
      c.build(net, without, with, u);
      ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
      if (without >= 0) {
        EXPECT_FALSE(IsValid(net, without));
        for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
          EXPECT_EQ(IndexingOf(net, h).size(), h == u && !c.utilityIndexing.empty() ? 1u : 0u)
              << net.GetNode(h)->GetId();
      }
      if (with >= 0) {
        EXPECT_TRUE(IsValid(net, with));
        EXPECT_TRUE(IndexingOf(net, with).empty());
        ExpectCells(net, with, c.policy);
      }
      EXPECT_TRUE(IsValid(net, u));
      ExpectCells(net, u, c.utility);
      EXPECT_EQ(IndexingNames(net, u), c.utilityIndexing);
    }
  }
}


// Findings that other findings imply count as findings, and an intervention
// cuts its node off from its causes: in each diagram below every route to
// the same knowledge gives the same scenario nodes and values, with
// relevance reasoning on or off.
void ExpectSolvedAlike(VRK_network& net, int u, const std::vector<int>& indexing, const std::vector<double>& cells) {
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(IndexingOf(net, u), indexing);
  ExpectCells(net, u, cells);
}

// E (0.5, 0.5) -> C0 -> C1 with C0 | E = (0, 1), (0.3, 0.7) and C1 | C0 =
// (0, 1), (0.4, 0.6); decisions D1 -> D2, C0 and C1 seen before D2; U(D1, C0)
// = (1, 2, 5, 3). E = s0 makes C0 = s1 certain: the utility depends on D1
// alone, U(D1, s1) = (2, 3), as when C0 = s1 is observed itself. C1 tells
// nothing more, and D2, which the utility ignores, gets no policy.
TEST(CooperScenarios, AnImpliedFindingCountsAsAnObservation) {
  for (bool relevance : {true, false}) {
    for (bool observed : {false, true}) {
      SCOPED_TRACE(std::string(relevance ? "relevance on" : "relevance off") +
                   (observed ? ", C0 observed" : ", C0 implied"));
      VRK_network net;
      net.SetRelevanceOn(relevance);
      int e = AddNode(net, VRK_nodeDef::kCpt, "E", 2, {}, {0.5, 0.5});
      int c0 = AddNode(net, VRK_nodeDef::kCpt, "C0", 2, {e}, {0, 1, 0.3, 0.7});
      int c1 = AddNode(net, VRK_nodeDef::kCpt, "C1", 2, {c0}, {0, 1, 0.4, 0.6});
      int d1 = AddWithOutcomes(net, VRK_nodeDef::kDecision, "D1", {}, {});
      int d2 = AddWithOutcomes(net, VRK_nodeDef::kDecision, "D2", {}, {d1, c0, c1});
      int u = AddNode(net, VRK_nodeDef::kUtility, "U", 0, {d1, c0}, {1, 2, 5, 3});
      ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(0), 0);
      if (observed) {
        ASSERT_EQ(net.GetNode(c0)->GetValue()->SetEvidence(1), 0);
      }
      ExpectSolvedAlike(net, u, {d1}, {2, 3});
      EXPECT_TRUE(IndexingOf(net, d1).empty());
      ExpectCells(net, d1, {2, 3});
      EXPECT_FALSE(IsValid(net, d2));
      EXPECT_TRUE(IndexingOf(net, c1).empty());
      ExpectCells(net, c0, {0, 1});
      ExpectCells(net, c1, {0.4, 0.6});
    }
  }
}

// D0 -> D1 -> D2; C0 | D0 = (0.3, 0.7), (0.6, 0.4) is seen before D2; C2 |
// D0, D1 a leaf; U(C0, D2) = (27, 5, 21, -1). D1 acts on nothing the utility
// depends on: it gets no policy, and D2 is indexed by D0 and C0. Setting C2
// from outside tells D0 and D1 nothing about each other, so the answer is
// the same, as it is with the arcs into C2 taken away and C2 set or
// observed. D2 takes 27 after c0 and 21 after c1; D0 = 0 is worth 0.3 * 27 +
// 0.7 * 21 = 22.8, D0 = 1 0.6 * 27 + 0.4 * 21 = 24.6.
TEST(CooperScenarios, AnInterventionTellsItsCausesNothing) {
  enum Route { kNone, kControlled, kCutAndControlled, kCutAndObserved };
  for (bool relevance : {true, false}) {
    for (Route route : {kNone, kControlled, kCutAndControlled, kCutAndObserved}) {
      SCOPED_TRACE(std::string(relevance ? "relevance on" : "relevance off") + ", route " + std::to_string(route));
      VRK_network net;
      net.SetRelevanceOn(relevance);
      int d0 = AddWithOutcomes(net, VRK_nodeDef::kDecision, "D0", {}, {});
      int d1 = AddWithOutcomes(net, VRK_nodeDef::kDecision, "D1", {}, {d0});
      int c0 = AddNode(net, VRK_nodeDef::kCpt, "C0", 2, {d0}, {0.3, 0.7, 0.6, 0.4});
      int d2 = AddWithOutcomes(net, VRK_nodeDef::kDecision, "D2", {}, {d1, c0});
      bool cut = route == kCutAndControlled || route == kCutAndObserved;
      int c2 = cut ? AddNode(net, VRK_nodeDef::kCpt, "C2", 2, {}, {0.5, 0.5})
                   : AddNode(net, VRK_nodeDef::kCpt, "C2", 2, {d0, d1}, {0.9, 0.1, 0.2, 0.8, 0.4, 0.6, 0.7, 0.3});
      int u = AddNode(net, VRK_nodeDef::kUtility, "U", 0, {c0, d2}, {27, 5, 21, -1});
      if (route == kControlled || route == kCutAndControlled) {
        ASSERT_EQ(net.GetNode(c2)->GetValue()->ControlValue(1), 0);
      }
      if (route == kCutAndObserved) {
        ASSERT_EQ(net.GetNode(c2)->GetValue()->SetEvidence(1), 0);
      }
      ExpectSolvedAlike(net, u, {d0, c0, d2}, {27, 5, 21, -1, 27, 5, 21, -1});
      EXPECT_FALSE(IsValid(net, d1));
      EXPECT_EQ(IndexingOf(net, d2), (std::vector<int>{d0, c0}));
      ExpectCells(net, d2, {27, 5, 21, -1, 27, 5, 21, -1});
      EXPECT_TRUE(IndexingOf(net, d0).empty());
      ExpectCells(net, d0, {22.8, 24.6});
    }
  }
}

}  // namespace

}  // namespace cooper_scenarios_test
