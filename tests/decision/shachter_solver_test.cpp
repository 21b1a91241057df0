// The best-policy solver (influence-diagram code 1): one recommended choice
// for the first decision without evidence, its limits and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/influence_diagrams.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/value_validity.h"

namespace shachter_solver_test {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;
using tarsk_test::ExpectNear;
using tarsk_test::OneDecisionDiagram;
using tarsk_test::ValueOf;

namespace {

const char kTooManyParents[] =
    "Cannot solve this network using SHACHTER's algorithm. Error while merging utility nodes (too many parents)";

int Solve(VRK_network& net) {
  net.SetDefaultIDAlgorithm(1);
  return net.UpdateBeliefs();
}

// A decision D with the given utilities per choice, and nothing else.
struct Choices {
  explicit Choices(const std::vector<double>& utilities) {
    d = AddNode(net, 17, "D", static_cast<int>(utilities.size()));
    u = AddNode(net, 8, "U", 0, {d}, utilities);
  }
  VRK_network net;
  int d, u;
};

}  // namespace

TEST(ShachterSolver, RecommendsTheChoiceOfLargestExpectedUtility) {
  // EU(a) = 16 against EU(b) = 10.
  OneDecisionDiagram g(false);
  ASSERT_EQ(Solve(g.net), 0);
  ExpectNear(ValueOf(g.net, g.d), {1, 0}, 0);
  // Only the first decision and the values with evidence are valid.
  EXPECT_EQ(tarsk_test::Invalid(g.net), (std::vector<int>{g.c, g.u}));
}

TEST(ShachterSolver, ObservedParentsMustHaveEvidence) {
  OneDecisionDiagram g(true);
  int relevance = g.net.GetRelevanceOptions();
  EXPECT_EQ(Solve(g.net), -2);
  // The refusal names the decision and the parent without evidence.
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "Can't solve this network using best policy algorithm: it recommends a choice for the first decision "
               "without evidence, 'D', only when every node observed before it (its parents) has evidence, and its "
               "parent 'C' has none: set its evidence, or solve with Cooper's algorithm (influence-diagram "
               "algorithm 0)");
  EXPECT_EQ(tarsk_test::Invalid(g.net), (std::vector<int>{g.c, g.d, g.u}));
  EXPECT_EQ(g.net.GetRelevanceOptions(), relevance);
  // Once C is seen the choice follows it: after c2, a is worth -20, b 10.
  ASSERT_EQ(g.net.GetNode(g.c)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(Solve(g.net), 0);
  ExpectNear(ValueOf(g.net, g.d), {0, 1}, 0);
  EXPECT_EQ(tarsk_test::Invalid(g.net), std::vector<int>{g.u});
  ASSERT_EQ(g.net.GetNode(g.c)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(Solve(g.net), 0);
  ExpectNear(ValueOf(g.net, g.d), {1, 0}, 0);
}

// The refusal comes before anything is reset: the values Cooper's algorithm
// gave for the same evidence stay, valid, as they were.
TEST(ShachterSolver, ARefusalKeepsTheValuesOfTheLastSolve) {
  OneDecisionDiagram g(true);
  ASSERT_EQ(g.net.UpdateBeliefs(), 0);
  ASSERT_TRUE(g.net.GetNode(g.u)->GetValue()->IsValid());
  std::vector<double> utility = ValueOf(g.net, g.u), chance = ValueOf(g.net, g.c);
  tarsk_test::NetworkState before = tarsk_test::CaptureState(g.net);
  tarsk_test::ExpectNextRefusal(g.net);
  int status = Solve(g.net);
  EXPECT_EQ(status, -2);
  EXPECT_TRUE(tarsk_test::CheckRefusal(g.net, status, before, "best policy"));
  EXPECT_TRUE(g.net.GetNode(g.u)->GetValue()->IsValid());
  EXPECT_EQ(ValueOf(g.net, g.u), utility);
  EXPECT_EQ(ValueOf(g.net, g.c), chance);
}

TEST(ShachterSolver, EqualLargestChoicesTakeTheLaterOne) {
  struct Case {
    std::vector<double> utilities;
    std::vector<double> choice;
  };
  for (const Case& c : std::vector<Case>{{{5, 5}, {0, 1}},
                                         {{7, 7, 3}, {0, 1, 0}},
                                         {{1, 9, 9}, {0, 0, 1}},
                                         {{4, 4, 4}, {0, 0, 1}},
                                         {{-3, -8}, {1, 0}}}) {
    Choices g(c.utilities);
    ASSERT_EQ(Solve(g.net), 0);
    ExpectNear(ValueOf(g.net, g.d), c.choice, 0);
  }
  // Without any utility node every choice is as good: the last one.
  VRK_network net;
  int d = AddNode(net, 17, "D", 3);
  AddNode(net, 18, "X", 2, {d});
  ASSERT_EQ(Solve(net), 0);
  ExpectNear(ValueOf(net, d), {0, 0, 1}, 0);
}

// D0 -> D1, both with three choices; U over (D1, D0) with the utilities
// (-17, -28, -3 | -10, -5, -18 | -2, -5, -26), one row per choice of D1;
// C0 (three outcomes) and D0 have a barren child C1. Normalised over
// [-28, -2] the rows are (11, 0, 25), (18, 23, 10) and (26, 23, 2) in 26ths:
// D1 is fixed for every D0 alike by its row sums 36, 51 and 51, so choices 1
// and 2 tie exactly and the later one, 2, is taken; then D0 reads the row
// (26, 23, 2) and takes 0. Likelihoods on C0, which the utility does not
// depend on, change the posteriors in their last places only and must not
// change the answer.
TEST(ShachterSolver, AnExactTieIsNotBrokenByRounding) {
  const std::vector<std::vector<double>> findings = {
      {}, {0.58, 0, 0.93}, {0.1, 0.7, 0.2}, {1, 0.3, 0}, {0.013, 0.77, 0.31}, {0.9, 0.9, 0.05}};
  const std::vector<std::vector<double>> priors = {{0.2, 0.3, 0.5}, {0.61, 0.07, 0.32}, {1.0 / 3, 1.0 / 3, 1.0 / 3}};
  for (const std::vector<double>& prior : priors) {
    for (const std::vector<double>& likelihoods : findings) {
      VRK_network net;
      int d0 = AddNode(net, 17, "D0", 3);
      int d1 = AddNode(net, 17, "D1", 3, {d0});
      int c0 = AddNode(net, 18, "C0", 3, {}, prior);
      AddNode(net, 18, "C1", 2, {d0, c0},
              {0.3, 0.7, 0.9, 0.1, 0.45, 0.55, 0.2, 0.8, 0.6, 0.4, 0.15, 0.85, 0.7, 0.3, 0.35, 0.65, 0.5, 0.5});
      AddNode(net, 8, "U", 0, {d1, d0}, {-17, -28, -3, -10, -5, -18, -2, -5, -26});
      if (!likelihoods.empty()) {
        ASSERT_EQ(net.GetNode(c0)->GetValue()->SetVirtualEvidence(likelihoods), 0);
      }
      ASSERT_EQ(Solve(net), 0);
      ExpectNear(ValueOf(net, d0), {1, 0, 0}, 0);
    }
  }
}

// Later decisions are fixed to their choice before the earlier ones choose:
// D2 sees D1 (the assumed order arc) and the merged utility U1 + U2.
TEST(ShachterSolver, TwoDecisionsAndAMauNodeOfWeights) {
  VRK_network net;
  int d1 = AddWithOutcomes(net, 17, "D1", {"a", "b"}, {});
  int d2 = AddWithOutcomes(net, 17, "D2", {"c", "d"}, {});
  int u1 = AddNode(net, 8, "U1", 0, {d1}, {0, 3});
  int u2 = AddNode(net, 8, "U2", 0, {d1, d2}, {10, 0, 0, 1});
  ASSERT_EQ(Solve(net), 0);
  EXPECT_TRUE(net.AreAdjacent(d1, d2));
  // U1 + U2 per (D1, D2): 10, 0, 3, 4: D1 = a is worth 10 with D2 = c.
  ExpectNear(ValueOf(net, d1), {1, 0}, 0);
  EXPECT_FALSE(net.GetNode(d2)->GetValue()->IsValid());

  // Weights (10, 1) make it 10, 0, 30, 31: D2 takes c (10 + 30 against
  // 0 + 31), and then D1 takes b.
  int m = net.AddNode(520, "M");
  ASSERT_EQ(net.AddArc(u1, m), 0);
  ASSERT_EQ(net.AddArc(u2, m), 0);
  ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{10, 1}), 0);
  ASSERT_EQ(Solve(net), 0);
  ExpectNear(ValueOf(net, d1), {0, 1}, 0);
  // The caller's MAU and utility nodes are untouched.
  EXPECT_EQ(net.GetNumberOfNodes(), 5);
  ExpectNear(tarsk_test::TableOf(net, u2), {10, 0, 0, 1}, 0);
}

// The utility nodes together may have 20 parents; with 21 the merge is
// refused with its message. The runs are replaced by a failing algorithm,
// so that a merge that passes shows as the run's failure, cheaply.
TEST(ShachterSolver, TheMergedUtilityTakesAtMostTwentyParents) {
  for (int parents : {20, 21}) {
    VRK_network net;
    int d = AddNode(net, 17, "D", 2);
    int u1 = AddNode(net, 8, "U1", 0, {d});
    int u2 = AddNode(net, 8, "U2", 0, {d});
    for (int i = 1; i < parents; i++) {
      int c = AddNode(net, 18, ("C" + std::to_string(i)).c_str(), 2);
      ASSERT_EQ(net.AddArc(c, i % 2 ? u1 : u2), 0);
    }
    tarsk_test::FailingAlgorithm failing;
    net.SetAlgorithmOverride(0, &failing);
    int relevance = net.GetRelevanceOptions();
    int status = Solve(net);
    EXPECT_EQ(net.GetRelevanceOptions(), relevance);
    EXPECT_EQ(tarsk_test::Invalid(net).size(), static_cast<size_t>(parents + 2));
    if (parents == 20) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(failing.runs, 1);
      EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "Error when running Shachter's algorithm");
    } else {
      EXPECT_EQ(status, -2);
      EXPECT_EQ(failing.runs, 0);
      EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), kTooManyParents);
    }
  }
}

// With every decision made there is nothing to recommend: the update is the
// expected utility of the choices made, with the beliefs. D = a: C keeps
// its prior (0.3, 0.7) and U is 0.3 * 100 - 0.7 * 20 = 16 (b: 10).
TEST(ShachterSolver, AllDecisionsMadeGivesTheExpectedUtility) {
  for (int choice : {0, 1}) {
    OneDecisionDiagram g(false);
    ASSERT_EQ(g.net.GetNode(g.d)->GetValue()->SetEvidence(choice), 0);
    ASSERT_EQ(Solve(g.net), 0) << g.net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(g.net.GetNode(g.d)->GetValue()->GetEvidence(), choice);
    EXPECT_EQ(tarsk_test::Invalid(g.net), std::vector<int>{});
    ExpectNear(ValueOf(g.net, g.c), {0.3, 0.7}, 1e-12);
    ExpectNear(ValueOf(g.net, g.u), {choice == 0 ? 16.0 : 10.0}, 1e-12);
  }
  // H hidden, X seen before D2; D1 = test and D2 = act made, X unobserved:
  // the expected utility given each outcome of X is
  // 45 P(h0 | test, x) - 35 P(h1 | test, x).
  using T = tarsk_test::TestAndActDiagram;
  T g;
  ASSERT_EQ(g.net.GetNode(g.d1)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(g.net.GetNode(g.d2)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(Solve(g.net), 0) << g.net.GetLogger()->GetLastErrorMessage();
  const VRK_intArray& indexing = g.net.GetNode(g.ut)->GetValue()->GetIndexingParents();
  ASSERT_EQ(indexing.GetSize(), 1);
  EXPECT_EQ(indexing[0], g.x);
  std::vector<double> expected;
  for (int x = 0; x < 2; x++) expected.push_back(45 * T::PosteriorH(0, x, 0) - 35 * T::PosteriorH(0, x, 1));
  ExpectNear(ValueOf(g.net, g.ut), expected, 1e-9);
}

// D; X0 -> X1; U0(X0, D), U1(X1, D); X0 = 0. The loop X0 - U0 - D - U1 -
// X1 - X0 passes through utility nodes: the belief part (D, X0 -> X1) is
// singly connected, and polytree propagation answers with both solvers. With X0 = 0, X1 is (0.6, 0.4); EU(D) = U0(0, D) + 0.6 U1(0, D) +
// 0.4 U1(1, D).
TEST(ShachterSolver, PolytreeAnswersWhereOnlyAUtilityReadFromItsTableClosesALoop) {
  VRK_network net;
  int d = AddNode(net, 17, "D", 2);
  int x0 = AddNode(net, 18, "X0", 2, {}, {0.5, 0.5});
  int x1 = AddNode(net, 18, "X1", 2, {x0}, {0.6, 0.4, 0.1, 0.9});
  AddNode(net, 8, "U0", 0, {x0, d}, {1, 2, 0, 0});
  AddNode(net, 8, "U1", 0, {x1, d}, {5, 3, 2, 4});
  ASSERT_EQ(net.GetNode(x0)->GetValue()->SetEvidence(0), 0);
  net.SetDefaultBNAlgorithm(2);
  // D = 0: 1 + 0.6 * 5 + 0.4 * 2 = 4.8; D = 1: 2 + 0.6 * 3 + 0.4 * 4 = 5.4.
  net.SetDefaultIDAlgorithm(0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(net, d), {4.8, 5.4}, 1e-12);
  ASSERT_EQ(Solve(net), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(net, d), {0, 1}, 0);
  // Without the finding the loop is still no loop of the belief part: both
  // solvers answer. X0 (0.5, 0.5), X1 (0.35, 0.65); D = 0: 0.5 * 1 + 0.35 *
  // 5 + 0.65 * 2 = 3.55; D = 1: 0.5 * 2 + 0.35 * 3 + 0.65 * 4 = 4.65.
  ASSERT_EQ(net.GetNode(x0)->GetValue()->ClearEvidence(), 0);
  ASSERT_EQ(Solve(net), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(net, d), {0, 1}, 0);
  net.SetDefaultIDAlgorithm(0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(net, d), {3.55, 4.65}, 1e-12);
  EXPECT_EQ(net.GetDefaultBNAlgorithm(), 2);
}

}  // namespace shachter_solver_test

namespace shachter_solver_test {

// D0 (three choices); C1 | D0 = (0.789, 0.211), (0, 1), (0, 1); U0(D0) =
// (0, 10, 20). C1 = 0 rules out every choice but the first, worth the
// lowest utility: the first is recommended all the same. With C1 = 0
// impossible whatever the choice (likelihoods (1, 0) on C1, which the
// network takes), the solve fails and names only the user's nodes.
TEST(ShachterSolver, EvidenceThatAllowsOnlyTheWorstChoicesStillRecommends) {
  struct Case {
    std::vector<double> c1;
    std::vector<double> choice;  // empty: the solve fails
  };
  const Case cases[] = {
      {{0.789, 0.211, 0, 1, 0, 1}, {1, 0, 0}},
      // a1 (10) is allowed beside a0 and better.
      {{0.789, 0.211, 0.5, 0.5, 0, 1}, {0, 1, 0}},
      {{0, 1, 0, 1, 0, 1}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.c1));
    VRK_network net;
    int d0 = AddNode(net, 17, "D0", 3);
    int c1 = AddNode(net, 18, "C1", 2, {d0}, k.c1);
    AddNode(net, 8, "U0", 0, {d0}, {0, 10, 20});
    if (k.choice.empty())
      ASSERT_EQ(net.GetNode(c1)->GetValue()->SetVirtualEvidence(std::vector<double>{1, 0}), 0);
    else
      ASSERT_EQ(net.GetNode(c1)->GetValue()->SetEvidence(0), 0);
    int status = Solve(net);
    if (!k.choice.empty()) {
      ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
      ExpectNear(ValueOf(net, d0), k.choice, 0);
      continue;
    }
    EXPECT_EQ(status, -43);
    EXPECT_FALSE(net.GetNode(d0)->GetValue()->IsValid());
    VRK_logger* log = net.GetLogger();
    EXPECT_STREQ(log->GetLastErrorMessage(), "Error when running Shachter's algorithm");
    for (int i = 0; i < log->GetNumberOfErrors(); i++) {
      std::string message = log->GetErrorMessage(i);
      EXPECT_EQ(message.find("Node"), std::string::npos) << message;
    }
  }
}

// E observed s0; C a copy of E, so C = s0 is implied; D sees C. U(C, D):
// (1, 0 | 0, 5), so knowing C = s0 the first choice is best. The parent's
// implied outcome is known as surely as an observed one whatever the
// switches of relevance reasoning and propagation: the same recommendation
// with them on and off, and the same as with C observed; and C holds its
// outcome for certain after the solve in every case. A network that holds
// every implied finding answers from what it holds.
TEST(ShachterSolver, AParentImpliedByTheEvidenceCountsAsObserved) {
  for (int route = 0; route < 4; route++) {
    SCOPED_TRACE(route);
    VRK_network net;
    int e = AddNode(net, 18, "E", 2, {}, {0.5, 0.5});
    int c = AddNode(net, 18, "C", 2, {e}, {1, 0, 0, 1});
    int d = AddNode(net, 17, "D", 2, {c});
    AddNode(net, 8, "U", 0, {c, d}, {1, 0, 0, 5});
    if (route == 1) net.SetRelevanceOn(false);
    if (route == 2) net.SetFlags(net.GetFlags() & ~VRK_network::kPropagationOn);
    ASSERT_EQ(net.GetNode(route == 3 ? c : e)->GetValue()->SetEvidence(0), 0);
    EXPECT_EQ(net.HoldsEveryImpliedFinding(), route == 0 || route == 3);
    ASSERT_EQ(Solve(net), 0) << net.GetLogger()->GetLastErrorMessage();
    for (int h : {c, d}) EXPECT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << h;
    ExpectNear(ValueOf(net, d), {1, 0}, 0);
    ExpectNear(ValueOf(net, c), {1, 0}, 0);
  }
}

}  // namespace shachter_solver_test

namespace shachter_solver_test {

namespace {

// A (0.4, 0.6) -> B (1, 0 | 0.5, 0.5) -> C (0.2, 0.3, 0.5 | 0, 0.5, 0.5) ->
// E (0.5, 0.5 | 1, 0 | 1, 0); A and C are seen before the decision D; U(A,
// D) = (1, 2, 3, 4). The nodes are created in the given order (a
// permutation of "ABCDEU"), the arcs and tables after. B = 1 needs A = 1
// and rules C = 0 out, which E = 1 needs: the two findings are impossible
// together whatever D chooses, and the rules that derive implied outcomes
// meet the contradiction at a point that depends on the order of the nodes.
// With `order` holding F too, F is a second decision, unordered with D (the
// solvers assume an order), and U(A, D, F) = (1, 2, 3, 4, 5, 6, 7, 8).
void BuildExample(VRK_network& net, const std::string& order) {
  const bool second = order.find('F') != std::string::npos;
  for (char c : order) {
    std::string id(1, c);
    int type = c == 'D' || c == 'F' ? 17 : c == 'U' ? 8 : 18;
    ASSERT_GE(net.AddNode(type, id.c_str()), 0);
    if (c == 'C') {
      ASSERT_EQ(net.GetNode(net.FindNode("C"))->GetDefinition()->SetNumberOfOutcomes(3), 0);
    }
  }
  auto h = [&](const char* id) { return net.FindNode(id); };
  std::vector<const char*> arcs{"AB", "BC", "CE", "AD", "CD", "AU", "DU"};
  if (second) arcs.push_back("FU");
  for (const char* arc : arcs) {
    ASSERT_EQ(net.AddArc(h(std::string(1, arc[0]).c_str()), h(std::string(1, arc[1]).c_str())), 0) << arc;
  }
  std::vector<double> utilities{1, 2, 3, 4};
  if (second) utilities = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::pair<const char*, std::vector<double>>> tables = {
      {"A", {0.4, 0.6}}, {"B", {1, 0, 0.5, 0.5}}, {"C", {0.2, 0.3, 0.5, 0, 0.5, 0.5}},
      {"E", {0.5, 0.5, 1, 0, 1, 0}}, {"U", utilities}};
  for (const auto& t : tables) {
    ASSERT_EQ(net.GetNode(h(t.first))->GetDefinition()->SetDefinition(t.second), 0) << t.first;
  }
}

// Every arc as a pair of identifiers, sorted.
std::vector<std::pair<std::string, std::string>> ArcsById(VRK_network& net) {
  std::vector<std::pair<std::string, std::string>> arcs;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++)
      arcs.push_back({net.GetNode(parents[k])->GetId(), net.GetNode(h)->GetId()});
  }
  std::sort(arcs.begin(), arcs.end());
  return arcs;
}

}  // namespace

// With relevance reasoning off both findings are accepted. Both solvers
// refuse the update with -43 and the same words, in every one of the 720
// orders of creating the nodes and for the network read back from its own
// text, and the refused update changes nothing. With a second decision F
// whose order the solvers must assume, created anywhere among the others,
// the refusal is all they say: no order is assumed for a solve that is
// refused, whether the rules of the route met the contradiction before
// the solve began or the solve met it.
TEST(ShachterSolver, ImpossibleEvidenceIsRefusedAsSuchWhateverTheCreationOrder) {
  std::string base = "ABCDEU";
  int orders = 0;
  do {
    for (int second = 0; second < 2; second++) {
      std::string order = base;
      if (second == 1) order.insert(static_cast<size_t>(orders % 7), "F");
      for (bool readBack : {false, true}) {
        for (int algorithm : {0, 1}) {
          std::string route = order + (readBack ? " read back" : "") + " algorithm " + std::to_string(algorithm);
          VRK_network net;
          if (readBack) {
            VRK_network built;
            BuildExample(built, order);
            std::string text;
            ASSERT_EQ(built.WriteString(text), 0);
            ASSERT_EQ(net.ReadString(text.c_str()), 0) << route;
          } else {
            BuildExample(net, order);
          }
          if (::testing::Test::HasFatalFailure()) return;
          net.SetRelevanceOn(false);
          net.SetAutoUpdate(false);
          net.SetDefaultIDAlgorithm(algorithm);
          ASSERT_EQ(net.GetNode(net.FindNode("B"))->GetValue()->SetEvidence(1), 0) << route;
          ASSERT_EQ(net.GetNode(net.FindNode("E"))->GetValue()->SetEvidence(1), 0) << route;
          tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
          std::vector<std::pair<std::string, std::string>> arcs = ArcsById(net);
          tarsk_test::ExpectNextRefusal(net);
          tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
          ASSERT_EQ(seen.status, -43) << route;
          EXPECT_EQ(
              seen.messages,
              (std::vector<std::string>{
                  "The evidence is impossible whatever the decisions choose: the findings on B, E have "
                  "probability 0 together",
                  algorithm == 1 ? "Error when running Shachter's algorithm"
                                 : "Error when running Cooper's algorithm"}))
              << route;
          tarsk_test::CheckRefusal(net, seen.status, before, route);
          EXPECT_EQ(ArcsById(net), arcs) << route;
        }
      }
    }
    orders++;
  } while (std::next_permutation(base.begin(), base.end()));
  EXPECT_EQ(orders, 720);
}

// Evidence of probability 0 that no rule sees (a likelihood of 0 on the only
// outcome A's table allows) is refused with -43 before the question which
// decision it leaves open, and possible evidence gets the refusal for the
// decision's parent without evidence, also where only the less likely
// A = 1 explains B = 1 (relevance reasoning off, which would imply it). The
// search over the tables' zeros tells them apart: no belief update runs.
TEST(ShachterSolver, TheRefusalForAParentWithoutEvidenceWaitsForTheEvidenceToBePossible) {
  struct Case {
    std::vector<double> a;
    std::vector<double> likelihoods;  // on A; none when empty
    int b;                            // finding on B, -1 none
    int status, runs;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, -1, -43, 0},
      {{0.9, 0.1}, {}, 1, -2, 0},
      {{0.9, 0.1}, {}, 0, -2, 0},
      {{0.9, 0.1}, {0.2, 1}, -1, -2, 0},
      {{0.9, 0.1}, {}, -1, -2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("A " + ::testing::PrintToString(k.a) + " likelihoods " + ::testing::PrintToString(k.likelihoods) +
                 " B = " + std::to_string(k.b));
    VRK_network net;
    net.SetRelevanceOn(false);
    net.SetAutoUpdate(false);
    int a = AddNode(net, 18, "A", 2, {}, k.a);
    int b = AddNode(net, 18, "B", 2, {a}, {1, 0, 0, 1});
    int c = AddNode(net, 18, "C", 2, {b}, {0.5, 0.5, 0.3, 0.7});
    int d = AddNode(net, 17, "D", 2, {c});
    AddNode(net, 8, "U", 0, {c, d}, {1, 0, 0, 1});
    if (!k.likelihoods.empty()) {
      ASSERT_EQ(net.GetNode(a)->GetValue()->SetVirtualEvidence(k.likelihoods), 0);
    }
    if (k.b >= 0) {
      ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(k.b), 0);
    }
    tarsk_test::EnumerationAlgorithm counting;
    net.SetAlgorithmOverride(0, &counting);
    net.SetDefaultIDAlgorithm(1);
    tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
    tarsk_test::ExpectNextRefusal(net);
    tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
    EXPECT_EQ(seen.status, k.status);
    EXPECT_EQ(counting.runs, k.runs);
    tarsk_test::CheckRefusal(net, seen.status, before, "refused");
    ASSERT_FALSE(seen.messages.empty());
    if (k.status == -43)
      EXPECT_EQ(seen.messages[0], "The evidence is impossible whatever the decisions choose: the likelihoods of A have "
                                  "probability 0");
    else
      EXPECT_EQ(seen.messages.back().find("Can't solve this network using best policy algorithm"), 0u);
    net.SetAlgorithmOverride(0, nullptr);
  }
}

// The parents without evidence are named in the decision order (ancestry,
// then identifier), whatever order their arcs were added in.
TEST(ShachterSolver, TheRefusalNamesTheParentsInTheDecisionOrder) {
  for (bool reversed : {false, true}) {
    VRK_network net;
    int z = AddNode(net, 18, "Z", 2);
    int a = AddNode(net, 18, "A10", 2);
    int b = AddNode(net, 18, "A9", 2);
    int y = AddNode(net, 18, "Y", 2, {z});
    std::vector<int> parents = {y, a, b, z};
    if (reversed) std::reverse(parents.begin(), parents.end());
    int d = AddNode(net, 17, "D", 2);
    for (int p : parents) ASSERT_EQ(net.AddArc(p, d), 0);
    AddNode(net, 8, "U", 0, {d}, {0, 1});
    tarsk_test::ExpectNextRefusal(net);
    EXPECT_EQ(Solve(net), -2);
    std::string message = net.GetLogger()->GetLastErrorMessage();
    EXPECT_NE(message.find("its parents 'A9', 'A10', 'Z', 'Y' have none"), std::string::npos) << message;
  }
}

}  // namespace shachter_solver_test

namespace shachter_solver_test {

// A (0.5, 0.5) -> B (0.9, 0.1 | 0.2, 0.8) and A -> C (0.7, 0.3 | 0.4,
// 0.6): P(B) = P(C) = (0.55, 0.45). A decision D; U1(B, D) = (10, 0 | 0,
// 10), U2(C) = (5, -5): EU(d0) = 10 * 0.55 + 0.5 = 6, EU(d1) = 10 * 0.45 +
// 0.5 = 5. The diagram has no loop, but the solver's merged utility over B,
// C and D joins the two branches of A: under polytree propagation the best
// policy answers d0 all the same, as Cooper's solve (6, 5) does.
//
// Rows beside it: D seeing B and C (arcs that close a loop the runs never
// propagate through) with B = b1 and C = c0 observed, where U1 gives d1 10
// against 0; a MAU node of weights (2, 1) over U1 and U2 (a loop through
// the MAU node, which is folded away; 2 * 5.5 + 0.5 against 2 * 4.5 + 0.5);
// and an arc B -> C (C | A, B; the chance part itself has a loop), which
// polytree propagation refuses with its message for both solvers, changing
// nothing.
TEST(ShachterSolver, UnderPolytreeALoopOnlyTheSolverMadeIsNoRefusal) {
  enum Shape { kBranches, kObservedBranches, kWeighted, kChanceLoop };
  for (Shape shape : {kBranches, kObservedBranches, kWeighted, kChanceLoop}) {
    SCOPED_TRACE(static_cast<int>(shape));
    VRK_network net;
    net.SetAutoUpdate(false);
    int a = AddNode(net, 18, "A", 2, {}, {0.5, 0.5});
    int b = AddNode(net, 18, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    int c = shape == kChanceLoop ? AddNode(net, 18, "C", 2, {a, b}, {0.7, 0.3, 0.7, 0.3, 0.4, 0.6, 0.4, 0.6})
                                 : AddNode(net, 18, "C", 2, {a}, {0.7, 0.3, 0.4, 0.6});
    int d = shape == kObservedBranches ? AddNode(net, 17, "D", 2, {b, c}) : AddNode(net, 17, "D", 2);
    int u1 = AddNode(net, 8, "U1", 0, {b, d}, {10, 0, 0, 10});
    int u2 = AddNode(net, 8, "U2", 0, {c}, {5, -5});
    if (shape == kObservedBranches) {
      ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
      ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(0), 0);
    }
    if (shape == kWeighted) {
      int m = net.AddNode(520, "M");
      ASSERT_EQ(net.AddArc(u1, m), 0);
      ASSERT_EQ(net.AddArc(u2, m), 0);
      ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{2, 1}), 0);
    }
    EXPECT_EQ(net.IsSinglyConnected(), shape == kBranches ? 1 : 0);
    net.SetDefaultBNAlgorithm(2);
    if (shape == kChanceLoop) {
      for (int algorithm : {0, 1}) {
        net.SetDefaultIDAlgorithm(algorithm);
        tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
        tarsk_test::ExpectNextRefusal(net);
        tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
        EXPECT_EQ(seen.status, -1) << algorithm;
        ASSERT_FALSE(seen.messages.empty());
        EXPECT_EQ(seen.messages[0],
                  "PolyTree algorithm can not be applied to this network, because it is not singly connected.");
        tarsk_test::CheckRefusal(net, seen.status, before, "a loop in the chance part");
      }
      continue;
    }
    ASSERT_EQ(Solve(net), 0) << net.GetLogger()->GetLastErrorMessage();
    ExpectNear(ValueOf(net, d), shape == kObservedBranches ? std::vector<double>{0, 1} : std::vector<double>{1, 0}, 0);
    EXPECT_EQ(net.GetDefaultBNAlgorithm(), 2);
    // Cooper's expected utilities: U1 + U2, 5 + 10 after b1 and c0, and
    // 2 U1 + U2 under the MAU node.
    net.SetDefaultIDAlgorithm(0);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    const std::vector<double> expected[] = {{6, 5}, {5, 15}, {11.5, 9.5}};
    ExpectNear(ValueOf(net, shape == kWeighted ? net.FindNode("M") : d), expected[shape], 1e-9);
  }
}

// A (1, 0) -> B (a copy); A, B -> X, set from outside to x1 (its arcs
// close the only loop, and tell A and B nothing); D1 sees E (0.5, 0.5);
// U(X, D1) = (1, 0 | 0, 1). With E = e1 seen, D1 takes d1 (1 against 0)
// under polytree propagation, as Cooper's solve does (EU (0, 1)). With A's
// likelihoods (0, 1), which rule out the only outcome A's table allows, and
// E unseen, both solvers refuse the evidence as impossible (-43) before the
// question of E, the parent without evidence.
TEST(ShachterSolver, UnderPolytreeALoopThroughAnInterventionIsNoRefusal) {
  for (int algorithm : {0, 1}) {
    SCOPED_TRACE(algorithm);
    VRK_network net;
    net.SetAutoUpdate(false);
    int a = AddNode(net, 18, "A", 2, {}, {1, 0});
    int b = AddNode(net, 18, "B", 2, {a}, {1, 0, 0, 1});
    int x = AddNode(net, 18, "X", 2, {a, b}, {0.5, 0.5, 0.3, 0.7, 0.5, 0.5, 0.3, 0.7});
    int e = AddNode(net, 18, "E", 2, {}, {0.5, 0.5});
    int d1 = AddNode(net, 17, "D1", 2, {e});
    AddNode(net, 8, "U", 0, {x, d1}, {1, 0, 0, 1});
    ASSERT_EQ(net.GetNode(x)->GetValue()->ControlValue(1), 0);
    ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
    net.SetDefaultBNAlgorithm(2);
    net.SetDefaultIDAlgorithm(algorithm);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    ExpectNear(ValueOf(net, d1), {0, 1}, 1e-9);
    ASSERT_EQ(net.GetNode(e)->GetValue()->ClearEvidence(), 0);
    ASSERT_EQ(net.GetNode(a)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
    tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
    tarsk_test::ExpectNextRefusal(net);
    tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
    EXPECT_EQ(seen.status, -43);
    ASSERT_FALSE(seen.messages.empty());
    EXPECT_EQ(seen.messages[0],
              "The evidence is impossible whatever the decisions choose: the likelihoods of A and the intervention "
              "on X have probability 0 together");
    tarsk_test::CheckRefusal(net, seen.status, before, "impossible likelihoods");
  }
}

}  // namespace shachter_solver_test
