// The caller's targets choose which values the caller wants; they must not
// change the policies, expected utilities or values of information, which
// read nodes the caller never named (here the observation O, summed out with
// its beliefs when D1 is valued). Every answer is worked out in the test by
// enumerating S and O.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/node.h"
#include "support/near_items.h"
#include "support/network_builder.h"

namespace solver_targets_test {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;
using tarsk_test::ExpectNear;
using tarsk_test::ValueOf;

namespace {

// S (3 states) -> O <- D1 (2 choices), O -> D2 (3 choices), U1(S, D2), U2(D1).
// D1 = 0 buys a sharp look at S for 1, D1 = 1 a blurred one for nothing; D2
// then guesses S.
struct GuessDiagram {
  static constexpr double pS[3] = {0.5, 0.3, 0.2};
  // P(O = 0 | s, d1), O's parents in the order S, D1.
  static constexpr double pO0[3][2] = {{0.9, 0.6}, {0.2, 0.5}, {0.1, 0.4}};
  static constexpr double u1[3][3] = {{10, 0, 2}, {0, 10, 3}, {1, 2, 8}};
  static constexpr double u2[2] = {-1, 0};

  GuessDiagram() {
    s = AddNode(net, 18, "S", 3, {}, {pS[0], pS[1], pS[2]});
    d1 = AddWithOutcomes(net, 17, "D1", {"sharp", "blurred"}, {});
    std::vector<double> o;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 2; j++) {
        o.push_back(pO0[i][j]);
        o.push_back(1 - pO0[i][j]);
      }
    this->o = AddNode(net, 18, "O", 2, {s, d1}, o);
    d2 = AddWithOutcomes(net, 17, "D2", {"g0", "g1", "g2"}, {this->o});
    std::vector<double> t;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) t.push_back(u1[i][j]);
    ut1 = AddNode(net, 8, "U1", 0, {s, d2}, t);
    ut2 = AddNode(net, 8, "U2", 0, {d1}, {u2[0], u2[1]});
  }

  // By enumeration: P(o | d1), P(s | o, d1).
  static double ProbO(int d1, int o) {
    double p = 0;
    for (int i = 0; i < 3; i++) p += pS[i] * (o == 0 ? pO0[i][d1] : 1 - pO0[i][d1]);
    return p;
  }
  static double PosteriorS(int d1, int o, int i) {
    return pS[i] * (o == 0 ? pO0[i][d1] : 1 - pO0[i][d1]) / ProbO(d1, o);
  }
  // Expected U1 + U2 of guessing g after seeing o.
  static double EuD2(int d1, int o, int g) {
    double eu = u2[d1];
    for (int i = 0; i < 3; i++) eu += PosteriorS(d1, o, i) * u1[i][g];
    return eu;
  }
  static double BestD2(int d1, int o) {
    double best = -1e300;
    for (int g = 0; g < 3; g++) best = std::max(best, EuD2(d1, o, g));
    return best;
  }
  // D2's policy (indexed by D1, O), D1's expected utilities.
  static std::vector<double> PolicyD2() {
    std::vector<double> out;
    for (int a = 0; a < 2; a++)
      for (int o = 0; o < 2; o++)
        for (int g = 0; g < 3; g++) out.push_back(EuD2(a, o, g));
    return out;
  }
  static std::vector<double> PolicyD1() {
    std::vector<double> out;
    for (int a = 0; a < 2; a++) out.push_back(ProbO(a, 0) * BestD2(a, 0) + ProbO(a, 1) * BestD2(a, 1));
    return out;
  }
  // Seeing S before D2, per (D1, O): E[max over g of U1] - max over g of E[U1].
  static std::vector<double> ValueOfSeeingS() {
    std::vector<double> out;
    for (int a = 0; a < 2; a++)
      for (int o = 0; o < 2; o++) {
        double informed = 0;
        for (int i = 0; i < 3; i++)
          informed += PosteriorS(a, o, i) * std::max({u1[i][0], u1[i][1], u1[i][2]});
        out.push_back(informed - (BestD2(a, o) - u2[a]));
      }
    return out;
  }

  VRK_network net;
  int s, d1, o, d2, ut1, ut2;
};

std::vector<int> Indexing(VRK_network& net, int h) {
  const VRK_intArray& list = net.GetNode(h)->GetValue()->GetIndexingParents();
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

// The targets of each case, by node name.
const std::vector<std::vector<std::string>> kTargetSets = {
    {}, {"U1"}, {"S"}, {"U2"}, {"D2"}, {"S", "U1"}, {"O"},
};

void SetTargets(GuessDiagram& g, const std::vector<std::string>& names) {
  for (const std::string& name : names) ASSERT_EQ(g.net.SetTarget(g.net.FindNode(name.c_str()), true), 0) << name;
}

std::string Describe(const std::vector<std::string>& names) {
  std::string text = "targets:";
  for (const std::string& n : names) text += " " + n;
  return text;
}

}  // namespace

TEST(SolverTargets, PoliciesDoNotDependOnTargets) {
  // The sharp look pays for itself here, so a wrong sum over O flips D1.
  std::vector<double> d1 = GuessDiagram::PolicyD1();
  ASSERT_GT(d1[0], d1[1]);
  for (const auto& names : kTargetSets) {
    SCOPED_TRACE(Describe(names));
    GuessDiagram g;
    SetTargets(g, names);
    ASSERT_EQ(g.net.UpdateBeliefs(), 0);
    EXPECT_EQ(Indexing(g.net, g.d1), std::vector<int>{});
    ExpectNear(ValueOf(g.net, g.d1), d1, 1e-9);
    EXPECT_EQ(Indexing(g.net, g.d2), (std::vector<int>{g.d1, g.o}));
    ExpectNear(ValueOf(g.net, g.d2), GuessDiagram::PolicyD2(), 1e-9);
    // What the caller named is computed.
    for (const std::string& name : names) EXPECT_TRUE(g.net.GetNode(g.net.FindNode(name.c_str()))->GetValue()->IsValid());
    if (std::find(names.begin(), names.end(), "O") != names.end() || names.empty()) {
      std::vector<double> beliefs;
      for (int a = 0; a < 2; a++)
        for (int o = 0; o < 2; o++) beliefs.push_back(GuessDiagram::ProbO(a, o));
      EXPECT_EQ(Indexing(g.net, g.o), std::vector<int>{g.d1});
      ExpectNear(ValueOf(g.net, g.o), beliefs, 1e-12);
    }
  }
}

TEST(SolverTargets, BestPolicyDoesNotDependOnTargets) {
  std::vector<double> without;
  for (const auto& names : kTargetSets) {
    SCOPED_TRACE(Describe(names));
    GuessDiagram g;
    g.net.SetDefaultIDAlgorithm(1);
    SetTargets(g, names);
    ASSERT_EQ(g.net.UpdateBeliefs(), 0);
    std::vector<double> choice = ValueOf(g.net, g.d1);
    if (names.empty())
      without = choice;
    else
      EXPECT_EQ(choice, without);
  }
}

TEST(SolverTargets, ValueOfInformationDoesNotDependOnTargets) {
  std::vector<double> expected = GuessDiagram::ValueOfSeeingS();
  for (double v : expected) ASSERT_GE(v, 0);
  for (const auto& names : kTargetSets) {
    SCOPED_TRACE(Describe(names));
    GuessDiagram g;
    SetTargets(g, names);
    VRK_valueOfInfo request(&g.net);
    ASSERT_EQ(request.AddNode(g.s), 0);
    ASSERT_EQ(request.SetDecision(g.d2), 0);
    ASSERT_EQ(g.net.ValueOfInfoUpdate(request), 0);
    const VRK_intArray& indexing = request.GetIndexingNodes();
    EXPECT_EQ(std::vector<int>(indexing.Items(), indexing.Items() + indexing.GetSize()),
              (std::vector<int>{g.d1, g.o}));
    const VRK_doubleArray& items = request.GetValues().GetItems();
    ExpectNear(std::vector<double>(items.Items(), items.Items() + items.GetSize()), expected, 1e-9);
  }
}

// A node that some scenarios imply and others do not: C (0.6, 0.4) and the
// decision D are parents of X; under one choice X = s1 whatever C (rows
// (0, 1)), under the other X follows C (rows (1, 0) and (0, 1)). T = s1
// whatever D; U (C, D) = (1, 5 | 3, 2). With T the only target, the runs of
// one choice find X implied and those of the other compute nothing for it;
// the last scenario solved is that of d1. X is either not shown or shown
// whole, (0, 1) for the choice that implies s1 and (0.6, 0.4) for the
// other, never with the undefined marker for a choice that is possible.
TEST(SolverTargets, ANodeImpliedInSomeScenariosOnlyIsShownWholeOrNotAtAll) {
  struct Case {
    const char* name;
    std::vector<double> x;         // rows (C, D), D fastest
    std::vector<double> expected;  // X's value, indexed by D
  };
  const Case cases[] = {{"implied under d0", {0, 1, 1, 0, 0, 1, 0, 1}, {0, 1, 0.6, 0.4}},
                        {"implied under d1", {1, 0, 0, 1, 0, 1, 0, 1}, {0.6, 0.4, 0, 1}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VRK_network net;
    int c = tarsk_test::AddCpt(net, "C", 2, {}, {0.6, 0.4});
    int d = tarsk_test::AddNode(net, 17, "D", 2);
    int x = tarsk_test::AddCpt(net, "X", 2, {c, d}, k.x);
    int t = tarsk_test::AddCpt(net, "T", 2, {d}, {0, 1, 0, 1});
    int u = tarsk_test::AddNode(net, 8, "U", 0, {c, d});
    ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{1, 5, 3, 2}), 0);
    ASSERT_EQ(net.SetTarget(t, true), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    // D: E[U | d0] = 0.6 * 1 + 0.4 * 3 = 1.8, E[U | d1] = 0.6 * 5 + 0.4 * 2 = 3.8.
    ExpectNear(ValueOf(net, d), {1.8, 3.8}, 1e-12);
    ExpectNear(ValueOf(net, t), {0, 1, 0, 1}, 1e-12);
    if (net.GetNode(x)->GetValue()->IsValid()) {
      ExpectNear(ValueOf(net, x), k.expected, 1e-12);
    }
  }
}

// A scenario that the evidence rules out through an implied finding stays
// impossible with targets: D (d0, d1, d2) -> C (0, 0.25, 0.75 | 0.5, 0.1, 0.4
// | 1, 0, 0) -> O (0, 1 | 1, 0 | 1, 0), O = o1 observed, which implies
// C = c0, impossible under d0; D -> T (0, 0.3, 0.7 | 0, 0, 1 | 0, 0.25, 0.75),
// T = t2 observed and the only target; U (D, C) = (-1, 10, 24 | 29, 11, 8 |
// 9, 20, 7). D's value is the undefined marker for d0, U (d1, c0) = 29 for
// d1 and U (d2, c0) = 9 for d2, with the target as without it.
TEST(SolverTargets, AScenarioAnImpliedFindingRulesOutStaysImpossible) {
  for (bool target : {false, true}) {
    SCOPED_TRACE(target ? "target T" : "no target");
    VRK_network net;
    int d = tarsk_test::AddNode(net, 17, "D", 3);
    int c = tarsk_test::AddCpt(net, "C", 3, {d}, {0, 0.25, 0.75, 0.5, 0.1, 0.4, 1, 0, 0});
    int o = tarsk_test::AddCpt(net, "O", 2, {c}, {0, 1, 1, 0, 1, 0});
    int t = tarsk_test::AddCpt(net, "T", 3, {d}, {0, 0.3, 0.7, 0, 0, 1, 0, 0.25, 0.75});
    int u = tarsk_test::AddNode(net, 8, "U", 0, {d, c});
    ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{-1, 10, 24, 29, 11, 8, 9, 20, 7}), 0);
    ASSERT_EQ(net.GetNode(o)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(net.GetNode(t)->GetValue()->SetEvidence(2), 0);
    if (target) {
      ASSERT_EQ(net.SetTarget(t, true), 0);
    }
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    std::vector<double> policy = ValueOf(net, d);
    ASSERT_EQ(policy.size(), 3u);
    EXPECT_EQ(policy[0], VRK_UNDEFINED_VALUE);
    EXPECT_NEAR(policy[1], 29, 1e-12);
    EXPECT_NEAR(policy[2], 9, 1e-12);
  }
}

}  // namespace solver_targets_test
