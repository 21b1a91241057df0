// Which evidence an update's answer rests on, and its refusal exactly when
// that evidence is impossible. The wanted nodes (the targets, or every node
// without targets) depend on the evidence that d-separation by the evidence
// set from outside ties to them: findings and likelihoods alike, a finding
// that other evidence implies counting as unknown, since it carries no
// information of its own. A target whose evidence is possible is answered
// however impossible the evidence elsewhere; one that depends on impossible
// evidence is refused (-43 by the exact algorithms, -5 by the samplers),
// also when implied findings cut that evidence off from the target's own
// piece of the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/random_network.h"
#include "support/refusal_checks.h"
#include "support/seed_count.h"

namespace target_dependence_test {

namespace {

using tarsk_test::AddCpt;

const unsigned kExact[] = {0, 10, 11, 12};

// C (0.5, 0.5) -> X, a copy of C -> T (0.9, 0.1 | 0, 1); C = s1 implies
// X = s1, under which T = s0 has probability 0. Beside them, for some cases:
// Y (0.7, 0.3 | 0.2, 0.8) a child of X; W (0.5, 0.5) a second parent of T
// and parent of V (0.5, 0.5 | 0.5, 0.5), V observed, so that T's piece holds
// more than T; Z (1, 0 | 1, 0) a second child of C.
struct Chain {
  explicit Chain(bool wide) {
    c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
    x = AddCpt(net, "X", 2, {c}, {1, 0, 0, 1});
    y = AddCpt(net, "Y", 2, {x}, {0.7, 0.3, 0.2, 0.8});
    z = AddCpt(net, "Z", 2, {c}, {1, 0, 1, 0});
    if (wide) {
      w = AddCpt(net, "W", 2, {}, {0.5, 0.5});
      v = AddCpt(net, "V", 2, {w}, {0.5, 0.5, 0.5, 0.5});
      // Rows by (X, W): T = s0 is possible only with X = s0.
      t = AddCpt(net, "T", 2, {x, w}, {0.9, 0.1, 0.6, 0.4, 0, 1, 0, 1});
    } else {
      t = AddCpt(net, "T", 2, {x}, {0.9, 0.1, 0, 1});
    }
  }
  VRK_network net;
  int c, x, y, z, t, w = -1, v = -1;
};

struct Case {
  const char* name;
  bool wide;
  int t;               // T's outcome
  bool zImpossible;    // Z observed at its impossible outcome
  const char* target;  // the one target
  int status;
  std::vector<double> posterior;  // of the target, when answered
};

TEST(ImpliedCuts, AContradictionBehindAnImpliedFindingFailsTheTargetsThatDependOnIt) {
  const Case cases[] = {
      {"target X, T contradicts X", false, 0, false, "X", -43, {}},
      {"target X, T agrees", false, 1, false, "X", 0, {0, 1}},
      {"target Y beyond X, T contradicts X", false, 0, false, "Y", -43, {}},
      {"target Y beyond X, T agrees", false, 1, false, "Y", 0, {0.2, 0.8}},
      {"T's piece holds W and V, T contradicts X", true, 0, false, "X", -43, {}},
      {"T's piece holds W and V, T agrees", true, 1, false, "X", 0, {0, 1}},
      // Z is impossible whatever C is; C's evidence cuts it off from X.
      {"impossible Z that no target depends on", false, 1, true, "X", 0, {0, 1}},
      {"impossible Z, target Y", false, 1, true, "Y", 0, {0.2, 0.8}},
      // The observed target shows its evidence and depends on nothing.
      {"observed target C", false, 0, false, "C", 0, {0, 1}},
  };
  for (const Case& k : cases)
    for (bool relevance : {false, true})
      for (unsigned code : kExact) {
        std::string where = std::string(k.name) + (relevance ? ", relevance on" : ", relevance off") + ", code " +
                            std::to_string(code);
        SCOPED_TRACE(where);
        Chain g(k.wide);
        // Relevance reasoning would refuse the contradictions as they are set.
        g.net.SetRelevanceOn(false);
        ASSERT_EQ(g.net.GetNode(g.c)->GetValue()->SetEvidence(1), 0);
        ASSERT_EQ(g.net.GetNode(g.t)->GetValue()->SetEvidence(k.t), 0);
        if (g.v >= 0) { ASSERT_EQ(g.net.GetNode(g.v)->GetValue()->SetEvidence(0), 0); }
        if (k.zImpossible) { ASSERT_EQ(g.net.GetNode(g.z)->GetValue()->SetEvidence(1), 0); }
        // Switched on again it derives X = s1, and reports what conflicts.
        if (relevance) g.net.SetRelevanceOn(true);
        int target = g.net.FindNode(k.target);
        ASSERT_EQ(g.net.SetTarget(target, true), 0);
        int status = tarsk_test::UpdateWithAlgorithm(g.net, code);
        if (k.status != 0) {
          tarsk_test::ExpectImpossibleEvidenceFailure(g.net, status, where);
          // X shows at most the outcome that C implies.
          if (g.net.GetNode(g.x)->GetValue()->IsValid()) {
            EXPECT_EQ(tarsk_test::ValueOf(g.net, g.x), (std::vector<double>{0, 1}));
          }
        } else {
          ASSERT_EQ(status, 0) << g.net.GetLogger()->GetLastErrorMessage();
          ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(g.net, target, k.posterior, 1e-12, where));
        }
        // The probability of all the evidence is 0 wherever something was
        // refused, and where Z is impossible.
        double p = -5;
        ASSERT_EQ(g.net.ProbEvidence(&p, false), 0);
        if (k.status != 0 || k.zImpossible) { EXPECT_EQ(p, 0.0); }
      }
}

// A target that is observed needs no posterior, yet the evidence of its
// piece must be possible for it to show its outcome. R (0, 0, 1) -> P, with
// P = s1 possible only when R is not s2; Q observed below P and R, the
// target. P = s1 implies nothing (R may be s0 or s1), and is impossible.
TEST(ImpliedCuts, AnObservedTargetsPieceMustBePossible) {
  for (unsigned code : kExact) {
    for (int p1 : {1, 0}) {
      std::string where = std::string(p1 ? "P = s1" : "P = s0") + ", code " + std::to_string(code);
      VRK_network net;
      int r = AddCpt(net, "R", 3, {}, {0, 0, 1});
      int p = AddCpt(net, "P", 2, {r}, {0.5, 0.5, 0.3, 0.7, 1, 0});
      int q = AddCpt(net, "Q", 2, {p, r}, {0.6, 0.4, 0.1, 0.9, 0.5, 0.5, 0.2, 0.8, 0.7, 0.3, 0.4, 0.6});
      net.SetRelevanceOn(false);
      ASSERT_EQ(net.GetNode(p)->GetValue()->SetEvidence(p1), 0);
      ASSERT_EQ(net.GetNode(q)->GetValue()->SetEvidence(0), 0);
      ASSERT_EQ(net.SetTarget(q, true), 0);
      int status = tarsk_test::UpdateWithAlgorithm(net, code);
      if (p1) {
        tarsk_test::ExpectImpossibleEvidenceFailure(net, status, where);
      } else {
        EXPECT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        EXPECT_EQ(tarsk_test::ValueOf(net, q), (std::vector<double>{1, 0})) << where;
      }
    }
  }
}

// A plate chain X (X{t} a copy of X{t-1}) with a sensor T of the same table
// as above: X{0} = s1 implies X = s1 in every slice, and T{2} = s0
// contradicts it: refused when set, and when set with relevance reasoning
// off, X, the target of the unrolled network in every slice, depends on
// T{2}: the dynamic update is refused.
TEST(ImpliedCuts, AnImpliedTargetSliceContradictedByItsObservedChildFailsTheDynamicUpdate) {
  for (int seen : {0, 1}) {
    SCOPED_TRACE(seen == 0 ? "T{2} contradicts" : "T{2} agrees");
    VRK_network net;
    int x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
    int t = AddCpt(net, "T", 2, {}, {0.5, 0.5});
    ASSERT_EQ(net.SetTemporalType(x, 3), 0);
    ASSERT_EQ(net.SetTemporalType(t, 3), 0);
    ASSERT_EQ(net.AddArc(x, t), 0);
    ASSERT_EQ(net.GetNode(t)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0, 1}), 0);
    ASSERT_EQ(net.SetNumberOfSlices(3), 0);
    ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
    ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1}), 0);
    ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(1), 0);
    if (seen == 0) {
      // Refused when set, as the contradiction of an ordinary network is;
      // set while relevance reasoning is off, it reaches the update.
      EXPECT_EQ(net.GetNode(t)->GetValue()->SetTemporalEvidence(2, seen), -26);
      net.SetRelevanceOn(false);
    }
    ASSERT_EQ(net.GetNode(t)->GetValue()->SetTemporalEvidence(2, seen), 0);
    net.SetRelevanceOn(true);
    ASSERT_EQ(net.SetTarget(x, true), 0);
    net.GetLogger()->Flush();
    int status = net.UpdateBeliefs();
    if (seen == 0) {
      tarsk_test::ExpectImpossibleEvidenceFailure(net, status, "dynamic");
      EXPECT_FALSE(net.GetNode(x)->GetValue()->IsValid());
    } else {
      ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(tarsk_test::ValueOf(net, x), (std::vector<double>{0, 1, 0, 1, 0, 1}));
    }
  }
}

// ---- The hand cases ---------------------------------------------------------------

// Each case builds a network, sets its evidence with relevance reasoning
// off (which would refuse some of it as it is set) and names its target;
// the expected answer is worked out by hand beside it.
struct HandCase {
  const char* name;
  void (*build)(VRK_network& net);
  const char* target;
  // The target's posterior, or empty when the update must refuse.
  std::vector<double> posterior;
};

// C (0.4, 0.3, 0.3) -> A, B, each State0 only when C = c2; A, C -> E, where
// A = State0 and C = c2 give e2 for sure. B's likelihood (1, 0) says B =
// State0, so C = c2, A = State0 and E = e2, to which E's likelihood
// (0.29, 0.95, 0) gives 0: P(e) = 0.3 * 1 * 0 = 0, and C depends on both.
void LikelihoodsThroughTheTarget(VRK_network& net, bool bObserved) {
  int c = AddCpt(net, "C", 3, {}, {0.4, 0.3, 0.3});
  int a = AddCpt(net, "A", 2, {c}, {0, 1, 0, 1, 1, 0});
  int b = AddCpt(net, "B", 2, {c}, {0, 1, 0, 1, 1, 0});
  // Rows by (A, C).
  int e = AddCpt(net, "E", 3, {a, c},
                 {0.5, 0.5, 0, 0.5, 0.5, 0, 0, 0, 1, 0.5, 0.5, 0, 0.5, 0.5, 0, 0.5, 0.5, 0});
  if (bObserved)
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(0), 0);
  else
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetVirtualEvidence(std::vector<double>{1, 0}), 0);
  ASSERT_EQ(net.GetNode(e)->GetValue()->SetVirtualEvidence(std::vector<double>{0.29, 0.95, 0}), 0);
}

// N0 (2/3, 1/3) -> N1 = not N0 -> N2 (N1 = 0 gives 3, N1 = 1 gives 1) -> N3
// <- N0, where (N2, N0) = (3, 1) gives N3 = 2 for sure. N1's likelihood
// (1, 0) leaves N1 = 0, so N0 = 1, N2 = 3 and N3 = 2, which N3's likelihood
// (0.625, 0.375, 0) rules out: P(e) = 1/3 * 0 = 0.
void LikelihoodsAlongAChain(VRK_network& net) {
  int n0 = AddCpt(net, "N0", 2, {}, {2.0 / 3, 1.0 / 3});
  int n1 = AddCpt(net, "N1", 2, {n0}, {0, 1, 1, 0});
  int n2 = AddCpt(net, "N2", 4, {n1}, {0, 0, 0, 1, 0, 1, 0, 0});
  // Rows by (N2, N0).
  int n3 = AddCpt(net, "N3", 3, {n2, n0},
                  {0.2, 0.3, 0.5, 0.1, 0.1, 0.8, 0.3, 0.3, 0.4, 0.25, 0.25, 0.5,
                   0.6, 0.2, 0.2, 0.1, 0.6, 0.3, 0.3, 0.3, 0.4, 0, 0, 1});
  ASSERT_EQ(net.GetNode(n1)->GetValue()->SetVirtualEvidence(std::vector<double>{1, 0}), 0);
  ASSERT_EQ(net.GetNode(n3)->GetValue()->SetVirtualEvidence(std::vector<double>{0.625, 0.375, 0}), 0);
}

// T (0.3, 0.7) apart; R (0.5, 0.5) -> S (0, 1 | 0.4, 0.6), R = s0 observed,
// S's likelihood (1, 0): S = s1 for sure under R = s0, so P(e) = 0.5 * 0 =
// 0, but T is apart from all of it and reads its prior (0.3, 0.7).
void ImpossibleLikelihoodApart(VRK_network& net) {
  AddCpt(net, "T", 2, {}, {0.3, 0.7});
  int r = AddCpt(net, "R", 2, {}, {0.5, 0.5});
  int s = AddCpt(net, "S", 2, {r}, {0, 1, 0.4, 0.6});
  ASSERT_EQ(net.GetNode(r)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.GetNode(s)->GetValue()->SetVirtualEvidence(std::vector<double>{1, 0}), 0);
}

// A (0.5, 0.5), B a copy of A, C | A (0.9, 0.1 | 0.2, 0.8); A = 0 observed
// (B implied 0), and B's likelihood (0, 1) or B = 1 observed: P(e) = 0,
// yet the observed A cuts C off from B, and C reads its row under A = 0,
// (0.9, 0.1).
void ContradictionBehindAnObservedParent(VRK_network& net, bool bObserved) {
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {a}, {1, 0, 0, 1});
  AddCpt(net, "C", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(0), 0);
  if (bObserved)
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  else
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
}

// T, U (0.5, 0.5), U -> E; C a truth table of T, U, E that gives 0 in every
// row, so E = 1 implies C = 0; E's table (1, 0 | 1, 0) makes E = 1
// impossible. C is unobserved and has nothing observed below it: T and U
// are independent whatever C is implied to be, and T reads (0.5, 0.5); U,
// and C through U, depend on E.
void ImpliedConstantBesideTheTarget(VRK_network& net, bool withC) {
  int t = AddCpt(net, "T", 2, {}, {0.5, 0.5});
  int u = AddCpt(net, "U", 2, {}, {0.5, 0.5});
  int e = AddCpt(net, "E", 2, {u}, {1, 0, 1, 0});
  if (withC) tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "C", 2, {t, u, e}, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0});
  ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
}

// The mirror: T, E (0.5, 0.5) -> C, a truth table that gives 0 in every row
// (E = 1 observed implies C = 0), C -> D (1, 0 | 0, 1), D = 1 observed:
// P(e) = 0.5 * 0 = 0. C, implied or not, depends on its observed child D,
// and so does T through it; the observed root E depends on nothing below
// it and shows its finding.
void ImpliedConstantAboveAContradiction(VRK_network& net) {
  int t = AddCpt(net, "T", 2, {}, {0.5, 0.5});
  int e = AddCpt(net, "E", 2, {}, {0.5, 0.5});
  int c = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "C", 2, {t, e}, {1, 0, 1, 0, 1, 0, 1, 0});
  int d = AddCpt(net, "D", 2, {c}, {1, 0, 0, 1});
  ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(1), 0);
}

const HandCase kHandCases[] = {
    {"likelihoods of B and E, target C", [](VRK_network& n) { LikelihoodsThroughTheTarget(n, false); }, "C", {}},
    {"B observed, E's likelihood, target C", [](VRK_network& n) { LikelihoodsThroughTheTarget(n, true); }, "C", {}},
    {"likelihoods of B and E, no target", [](VRK_network& n) { LikelihoodsThroughTheTarget(n, false); }, nullptr, {}},
    {"likelihoods of N1 and N3, target N1", LikelihoodsAlongAChain, "N1", {}},
    {"likelihoods of N1 and N3, target N0", LikelihoodsAlongAChain, "N0", {}},
    {"impossible likelihood of S, target T apart", ImpossibleLikelihoodApart, "T", {0.3, 0.7}},
    {"impossible likelihood of S, no target", ImpossibleLikelihoodApart, nullptr, {}},
    {"B's likelihood behind the observed A, target C",
     [](VRK_network& n) { ContradictionBehindAnObservedParent(n, false); }, "C", {0.9, 0.1}},
    {"B observed behind the observed A, target C",
     [](VRK_network& n) { ContradictionBehindAnObservedParent(n, true); }, "C", {0.9, 0.1}},
    {"B's likelihood behind the observed A, target B",
     [](VRK_network& n) { ContradictionBehindAnObservedParent(n, false); }, "B", {}},
    {"implied constant C, target T", [](VRK_network& n) { ImpliedConstantBesideTheTarget(n, true); }, "T", {0.5, 0.5}},
    {"without C, target T", [](VRK_network& n) { ImpliedConstantBesideTheTarget(n, false); }, "T", {0.5, 0.5}},
    {"implied constant C, target U", [](VRK_network& n) { ImpliedConstantBesideTheTarget(n, true); }, "U", {}},
    {"implied constant C, target C", [](VRK_network& n) { ImpliedConstantBesideTheTarget(n, true); }, "C", {}},
    {"implied target C above a contradiction", ImpliedConstantAboveAContradiction, "C", {}},
    {"T above the implied C and a contradiction", ImpliedConstantAboveAContradiction, "T", {}},
    {"observed root E above the implied C", ImpliedConstantAboveAContradiction, "E", {0, 1}},
};

// Codes 1, 3-9: the samplers, the importance samplers and loopy propagation.
const unsigned kSampling[] = {1, 3, 4, 5, 6, 7, 8, 9};

TEST(TargetDependence, HandCasesRefuseExactlyWhenTheTargetDependsOnImpossibleEvidence) {
  for (const HandCase& k : kHandCases)
    for (bool relevance : {false, true})
      for (unsigned code : {0u, 10u, 11u, 12u, 1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
        std::string where = std::string(k.name) + (relevance ? ", relevance on" : ", relevance off") + ", code " +
                            std::to_string(code);
        SCOPED_TRACE(where);
        VRK_network net;
        net.SetRelevanceOn(false);
        ASSERT_NO_FATAL_FAILURE(k.build(net));
        if (relevance) net.SetRelevanceOn(true);
        if (k.target != nullptr) { ASSERT_EQ(net.SetTarget(net.FindNode(k.target), true), 0); }
        tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
        int status = tarsk_test::UpdateWithAlgorithm(net, code);
        bool sampling = std::find(std::begin(kSampling), std::end(kSampling), code) != std::end(kSampling);
        if (k.posterior.empty()) {
          if (sampling) {
            EXPECT_EQ(status, -5);
          } else {
            tarsk_test::ExpectImpossibleEvidenceFailure(net, status, where);
          }
          tarsk_test::NetworkState after = tarsk_test::CaptureState(net);
          EXPECT_TRUE(after.evidence == before.evidence && after.tables == before.tables);
          continue;
        }
        ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
        int target = net.FindNode(k.target);
        ASSERT_TRUE(net.GetNode(target)->GetValue()->IsValid());
        // The samplers draw: their answer is near the exact one.
        double tolerance = sampling ? 0.05 : 1e-12;
        ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, target, k.posterior, tolerance, where));
        // Every case's evidence as a whole is impossible: what is answered
        // is answered beside it.
        double p = -1;
        ASSERT_EQ(net.ProbEvidence(&p, false), 0);
        EXPECT_EQ(p, 0.0);
      }
}

// ---- Limits of the trees that check --------------------------------------------------

// X (0.5, 0.5) -> Xc, a copy -> T <- G, where G is the last node of a grid
// of binary nodes (each with the node above and the node to its left as
// parents) whose junction tree needs tables that grow as 2^side. X = s1
// observed implies Xc = s1; T's rows under Xc = s1 are (0, 0.5, 0.5) and
// (0, 1, 0) by G, so T = s0 is impossible, and T = s2 is possible (with
// G = s0) though one row rules it out, which only the tree can tell. The
// targets Xc and Y (Xc -> Y, (0.7, 0.3 | 0.2, 0.8)) depend on T, which the
// implied Xc cuts off together with the grid: that piece is only checked,
// and its tree is as large as the grid's. Y is (0.2, 0.8) when the evidence
// is possible.
struct GridBehindAnImpliedFinding {
  // A grid of `outcomes` outcomes per node has uniform rows.
  GridBehindAnImpliedFinding(int side, int seen, int outcomes = 2) {
    x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
    copy = AddCpt(net, "Xc", 2, {x}, {1, 0, 0, 1});
    y = AddCpt(net, "Y", 2, {copy}, {0.7, 0.3, 0.2, 0.8});
    std::vector<int> grid(static_cast<size_t>(side * side));
    auto rows = [outcomes](std::vector<double> binary, int count) {
      return outcomes == 2 ? binary : std::vector<double>(static_cast<size_t>(count * outcomes), 1.0 / outcomes);
    };
    for (int r = 0; r < side; r++)
      for (int c = 0; c < side; c++) {
        std::string id = "G" + std::to_string(r) + "_" + std::to_string(c);
        int h;
        if (r == 0 && c == 0)
          h = AddCpt(net, id.c_str(), outcomes, {}, rows({0.5, 0.5}, 1));
        else if (r == 0 || c == 0)
          h = AddCpt(net, id.c_str(), outcomes, {grid[static_cast<size_t>(r == 0 ? c - 1 : (r - 1) * side)]},
                     rows({0.6, 0.4, 0.3, 0.7}, outcomes));
        else
          h = AddCpt(net, id.c_str(), outcomes,
                     {grid[static_cast<size_t>((r - 1) * side + c)], grid[static_cast<size_t>(r * side + c - 1)]},
                     rows({0.6, 0.4, 0.3, 0.7, 0.2, 0.8, 0.5, 0.5}, outcomes * outcomes));
        grid[static_cast<size_t>(r * side + c)] = h;
      }
    // Rows by (Xc, G): under Xc = s1, the last outcome of G gives (0, 1, 0).
    std::vector<double> rowsOfT;
    for (int xc = 0; xc < 2; xc++)
      for (int g = 0; g < outcomes; g++) {
        std::vector<double> row = xc == 0 ? std::vector<double>{0.8, 0.1, 0.1}
                                          : g + 1 < outcomes ? std::vector<double>{0, 0.5, 0.5}
                                                             : std::vector<double>{0, 1, 0};
        rowsOfT.insert(rowsOfT.end(), row.begin(), row.end());
      }
    t = AddCpt(net, "T", 3, {copy, grid.back()}, rowsOfT);
    net.SetRelevanceOn(false);
    EXPECT_EQ(net.GetNode(x)->GetValue()->SetEvidence(1), 0);
    EXPECT_EQ(net.GetNode(t)->GetValue()->SetEvidence(seen), 0);
    EXPECT_EQ(net.SetTarget(copy, true), 0);
    EXPECT_EQ(net.SetTarget(y, true), 0);
  }
  VRK_network net;
  int x, copy, y, t;
};

void ExpectUncheckedEvidence(VRK_network& net, int status, const std::string& limit) {
  EXPECT_EQ(status, -42);
  std::string message = net.GetLogger()->GetLastErrorMessage();
  EXPECT_NE(message.find("The evidence the wanted nodes depend on could not be checked."), std::string::npos)
      << message;
  EXPECT_NE(message.find("more than the clique-weight limit of " + limit), std::string::npos) << message;
}

// X (0.5, 0.5) -> Xc, a copy -> Y as above, and Xc -> T <- P0, where P0 is
// the first of k pigeons P0 ... Pk-1 (roots, uniform over `holes` outcomes)
// and each pair of pigeons has a child D observed at d0, whose rows rule d0
// out where the two share an outcome ((0, 1)) and leave it likely where
// they do not ((0.9, 0.1)). T's rows under Xc = s1 are (0, 0.5, 0.5), and T
// = s2 is observed. The implied Xc cuts off the piece of T, the pigeons and
// the D, whose evidence is possible exactly when k <= holes: the pigeonhole
// problem, which a search over the zeros of the tables can only rule out by
// trying nearly every way to place the pigeons. With more pigeons than
// holes that search runs out of its budget and the check falls to the
// junction tree, whose one clique holds every pigeon (holes^k entries).
struct PigeonsBehindAnImpliedFinding {
  PigeonsBehindAnImpliedFinding(int pigeons, int holes) {
    x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
    copy = AddCpt(net, "Xc", 2, {x}, {1, 0, 0, 1});
    y = AddCpt(net, "Y", 2, {copy}, {0.7, 0.3, 0.2, 0.8});
    std::vector<int> p;
    for (int i = 0; i < pigeons; i++)
      p.push_back(AddCpt(net, ("P" + std::to_string(i)).c_str(), holes, {},
                         std::vector<double>(static_cast<size_t>(holes), 1.0 / holes)));
    std::vector<double> apart;
    for (int a = 0; a < holes; a++)
      for (int b = 0; b < holes; b++) apart.insert(apart.end(), {a == b ? 0.0 : 0.9, a == b ? 1.0 : 0.1});
    std::vector<int> d;
    for (int i = 0; i < pigeons; i++)
      for (int j = i + 1; j < pigeons; j++)
        d.push_back(AddCpt(net, ("D" + std::to_string(i) + "_" + std::to_string(j)).c_str(), 2,
                           {p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]}, apart));
    std::vector<double> rowsOfT;
    for (int h = 0; h < holes; h++) rowsOfT.insert(rowsOfT.end(), {0.8, 0.1, 0.1});
    for (int h = 0; h < holes; h++) rowsOfT.insert(rowsOfT.end(), {0.0, 0.5, 0.5});
    t = AddCpt(net, "T", 3, {copy, p[0]}, rowsOfT);
    net.SetRelevanceOn(false);
    EXPECT_EQ(net.GetNode(x)->GetValue()->SetEvidence(1), 0);
    EXPECT_EQ(net.GetNode(t)->GetValue()->SetEvidence(2), 0);
    for (int h : d) EXPECT_EQ(net.GetNode(h)->GetValue()->SetEvidence(0), 0);
    EXPECT_EQ(net.SetTarget(copy, true), 0);
    EXPECT_EQ(net.SetTarget(y, true), 0);
  }
  VRK_network net;
  int x, copy, y, t;
};

// A piece to check whose evidence a search over the zeros of its tables
// settles needs no tree, so no limit on trees holds it back: the grid's,
// at a limit of 40 entries with the fallback off, is told impossible (T
// contradicts) or possible (T agrees), and so are the pigeons when they fit
// their holes.
TEST(TargetDependence, APieceTheSearchSettlesNeedsNoTree) {
  for (int seen : {0, 2}) {
    SCOPED_TRACE(seen == 0 ? "T contradicts" : "T agrees");
    GridBehindAnImpliedFinding g(4, seen);
    g.net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "40");
    g.net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
    int status = tarsk_test::UpdateWithAlgorithm(g.net, 0);
    if (seen == 0) {
      tarsk_test::ExpectImpossibleEvidenceFailure(g.net, status, "grid");
    } else {
      ASSERT_EQ(status, 0) << g.net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(tarsk_test::ValueOf(g.net, g.y), (std::vector<double>{0.2, 0.8}));
    }
  }
  PigeonsBehindAnImpliedFinding fit(5, 5);
  fit.net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "40");
  fit.net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(fit.net, 0), 0) << fit.net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(tarsk_test::ValueOf(fit.net, fit.y), (std::vector<double>{0.2, 0.8}));
}

// A piece the search does not settle is held to the update's clique-weight
// limit: above it, the update fails as when its own tree does not fit (-42
// saying so, with the fallback off; the fallback's single targets run
// without a limit and tell); within it the evidence is told impossible.
// Seven pigeons in six holes: a tree of 6^7 = 279936 entries.
TEST(TargetDependence, ThePieceToCheckKeepsTheUpdatesCliqueLimit) {
  PigeonsBehindAnImpliedFinding small(7, 6);
  small.net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "40");
  small.net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
  ExpectUncheckedEvidence(small.net, tarsk_test::UpdateWithAlgorithm(small.net, 0), "40");

  for (const char* limit : {"40", "1000000"}) {
    SCOPED_TRACE(std::string("limit ") + limit + " with the fallback");
    PigeonsBehindAnImpliedFinding g(7, 6);
    g.net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", limit);
    tarsk_test::ExpectImpossibleEvidenceFailure(g.net, tarsk_test::UpdateWithAlgorithm(g.net, 0), limit);
  }
}

// A piece to check that the search does not settle and whose tree is above
// the default limit of 2^28 entries (13 pigeons in 6 holes: a clique of
// 6^13 entries), or cannot be built at all (32 pigeons: a clique of more
// than 30 nodes), is not taken as possible: the update refuses -42 where it
// cannot tell, by every algorithm that checks under that limit, loopy
// propagation among them, which checks the pieces it passes messages in
// (the pigeons as a target's own piece) alike. The tree only needs to be
// triangulated to be found too large; no table is made.
TEST(TargetDependence, APieceToCheckAboveTheDefaultLimitRefusesTheUpdate) {
  for (bool buildable : {true, false})
    for (unsigned code : {0u, 10u, 1u, 7u, 9u}) {
      SCOPED_TRACE(std::string(buildable ? "13 pigeons" : "32 pigeons") + ", code " + std::to_string(code));
      PigeonsBehindAnImpliedFinding g(buildable ? 13 : 32, 6);
      if (code == 0) g.net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
      // Loopy propagation meets the pigeons in a piece of its own: a
      // target's.
      if (code == 9) {
        EXPECT_EQ(g.net.SetTarget(g.t, true), 0);
      }
      int status = tarsk_test::UpdateWithAlgorithm(g.net, code);
      if (buildable) {
        ExpectUncheckedEvidence(g.net, status, "268435456");
      } else {
        EXPECT_EQ(status, -42);
        std::string message = g.net.GetLogger()->GetLastErrorMessage();
        EXPECT_NE(message.find("could not be checked. The junction tree could not be built"), std::string::npos)
            << message;
      }
    }
}

// ---- Random networks against enumeration ---------------------------------------

// Rows that are nearly certain (one entry 1 - k * eps, the others eps) but
// not quite: every outcome stays possible.
void AddNearCertainRows(VRK_network& net, const std::vector<int>& handles, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int h : handles) {
    if (unit(rng) >= 0.2) continue;
    std::vector<double> table = tarsk_test::TableOf(net, h);
    int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    double eps = unit(rng) < 0.5 ? 1e-9 : 1e-13;
    for (size_t row = 0; row < table.size(); row += static_cast<size_t>(n)) {
      if (unit(rng) >= 0.5) continue;
      int one = static_cast<int>(rng() % static_cast<unsigned>(n));
      for (int j = 0; j < n; j++) table[row + static_cast<size_t>(j)] = j == one ? 1 - (n - 1) * eps : eps;
    }
    ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(table), 0);
  }
}

// Likelihoods with zero entries half the time, and now and then a tiny one.
std::vector<double> RandomLikelihoods(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> l(static_cast<size_t>(n));
  double sum = 0;
  for (double& v : l) {
    double u = unit(rng);
    v = u < 0.35 ? 0.0 : u < 0.42 ? 1e-12 : unit(rng);
    sum += v;
  }
  if (sum == 0) l[rng() % static_cast<unsigned>(n)] = 0.5;
  return l;
}

// After a successful update from the state `before`: with targets, a node
// that is no target and has no evidence (set or implied) is as it was,
// valid or not; one with evidence that is valid shows its outcome.
void ExpectOnlyWantedNodesMadeValid(VRK_network& net, const tarsk_test::NetworkState& before,
                                    const std::string& where) {
  if (net.GetNumberOfTargets() == 0) return;
  tarsk_test::NetworkState after = tarsk_test::CaptureState(net);
  size_t i = 0;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h), i++) {
    if (net.IsTarget(h) == 1) continue;
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    if (!value->HasEvidence()) {
      EXPECT_EQ(after.values[i], before.values[i]) << where << ": an update with targets changed node " << h;
    } else if (value->IsValid()) {
      std::vector<double> shown(static_cast<size_t>(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes()), 0.0);
      shown[static_cast<size_t>(value->GetEvidence())] = 1;
      EXPECT_EQ(tarsk_test::ValueOf(net, h), shown) << where << ": node " << h << " with evidence";
    }
  }
}

// Where the wanted nodes depend on impossible evidence: the nodes that
// depend on none when each is the only target are answered together, as
// targets, with the exact algorithm; then the targets are put back.
void AnswerTheNodesAnsweredAlone(VRK_network& net, const std::vector<int>& handles, const std::vector<int>& targets,
                                 const std::string& label) {
  std::vector<int> alone;
  for (int h : handles) {
    std::vector<int> one{h};
    std::vector<std::vector<double>> posteriors;
    if (tarsk_test::EnumerateDependedEvidence(tarsk_test::ModelOfNetwork(net, &one), posteriors) > 0)
      alone.push_back(h);
  }
  if (alone.empty()) return;
  ASSERT_EQ(net.ClearAllTargets(), 0);
  for (int h : alone) ASSERT_EQ(net.SetTarget(h, true), 0);
  int status = tarsk_test::UpdateWithAlgorithm(net, 0);
  ASSERT_EQ(status, 0) << label << ": nodes answerable alone, answered together: "
                       << net.GetLogger()->GetLastErrorMessage();
  ASSERT_EQ(net.ClearAllTargets(), 0);
  for (int h : targets) ASSERT_EQ(net.SetTarget(h, true), 0);
}

// Networks with deterministic tables, zeros and nearly certain rows;
// findings at random outcomes (so the evidence is often impossible, often
// through implied findings) and likelihoods with zero entries; no target,
// one or several; relevance reasoning on or off. The test works out what the
// wanted nodes depend on by d-separation (support/dependence_oracle.h): the
// exact algorithms answer them from that evidence when it is possible and
// refuse with -43 when it is not, whatever evidence elsewhere is
// impossible; the samplers refuse with -5 then. A refusal leaves the
// evidence, the tables, which values are valid and the entries of the valid
// ones exactly as they were; an update with targets makes valid only the
// targets and nodes with evidence, which show their outcome, and leaves
// every other value as it was. So that a refusal has valid values to keep,
// the nodes that could be answered alone are first answered as the targets
// of an update of their own.
TEST(TargetDependence, RandomNetworksAnswerFromTheEvidenceTheWantedNodesDependOn) {
  int refused = 0, answeredBesideImpossible = 0, answered = 0, refusedThroughLikelihood = 0, implied = 0,
      refusalsBesideValidValues = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u + 7u);
    VRK_network net;
    std::vector<int> handles =
        tarsk_test::MakeRandomNetwork(net, rng, tarsk_test::MakeShape(3 + seed % 8, 2 + seed % 2, 3, 0.4, 0.2));
    ASSERT_NO_FATAL_FAILURE(AddNearCertainRows(net, handles, rng));
    net.SetRelevanceOn(false);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int h : handles) {
      int outcomes = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      double u = unit(rng);
      if (u < 0.3) {
        ASSERT_EQ(net.GetNode(h)->GetValue()->SetEvidence(static_cast<int>(rng() % static_cast<unsigned>(outcomes))), 0);
      } else if (u < 0.5) {
        ASSERT_EQ(net.GetNode(h)->GetValue()->SetVirtualEvidence(RandomLikelihoods(outcomes, rng)), 0);
      } else if (u < 0.55) {
        // An intervention: its node no longer follows its causes.
        ASSERT_EQ(net.GetNode(h)->GetValue()->ControlValue(static_cast<int>(rng() % static_cast<unsigned>(outcomes))), 0);
      }
    }
    bool relevance = rng() % 2 == 0;
    if (relevance) net.SetRelevanceOn(true);
    int kind = static_cast<int>(rng() % 3);
    std::vector<int> targets = tarsk_test::ChooseTargets(net, handles, kind, -1, rng);
    std::string label = "seed " + std::to_string(seed) + (relevance ? ", relevance on" : ", relevance off") + ", " +
                        std::to_string(targets.size()) + " targets";
    for (int h : handles) implied += net.GetNode(h)->GetValue()->HasPropagatedEvidence() ? 1 : 0;

    tarsk_test::EvidenceModel model = tarsk_test::ModelOfNetwork(net);
    tarsk_test::DependedEvidence depended = tarsk_test::EvidenceWantedNodesDependOn(model);
    std::vector<std::vector<double>> given, all;
    double pGiven = tarsk_test::KeepingDependedEvidence(model, depended).Enumerate(given);
    double pAll = model.Enumerate(all);
    std::vector<int> wanted = targets.empty() ? handles : targets;
    if (pGiven == 0) {
      ASSERT_NO_FATAL_FAILURE(AnswerTheNodesAnsweredAlone(net, handles, targets, label));
    }
    for (unsigned code : {0u, 10u, 11u, 12u, 1u, 3u, 7u}) {
      std::string where = label + " code " + std::to_string(code);
      net.SetDefaultBNAlgorithm(code);
      // Now and then from values all stale, else from those the last
      // update left.
      if (rng() % 3 == 0) net.InvalidateValues();
      tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
      tarsk_test::ExpectNextRefusal(net);
      int status = net.UpdateBeliefs();
      bool sampling = code != 0 && code < 10;
      if (pGiven == 0) {
        if (sampling) {
          EXPECT_EQ(status, -5) << where;
        } else {
          tarsk_test::ExpectImpossibleEvidenceFailure(net, status, where);
        }
        EXPECT_TRUE(tarsk_test::CheckRefusal(net, status, before, where)) << where;
        for (int h : handles)
          if (!net.GetNode(h)->GetValue()->HasEvidence() && net.GetNode(h)->GetValue()->IsValid()) {
            refusalsBesideValidValues++;
            break;
          }
        continue;
      }
      // A sampler may find no sample of evidence that is possible but
      // unlikely; what it answers, it answers for every wanted node.
      if (sampling && status == -5) {
        tarsk_test::CheckRefusal(net, status, before, where);
        continue;
      }
      ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
      ExpectOnlyWantedNodesMadeValid(net, before, where);
      for (int w : wanted) {
        ASSERT_TRUE(net.GetNode(w)->GetValue()->IsValid()) << where << " node " << w;
        if (!sampling) {
          ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, w, given[static_cast<size_t>(w)], 1e-9, where));
        }
      }
    }
    refused += pGiven == 0 ? 1 : 0;
    answered += pGiven > 0 ? 1 : 0;
    answeredBesideImpossible += pGiven > 0 && pAll == 0 ? 1 : 0;
    bool likelihoodDepended = false;
    for (size_t h = 0; h < depended.likelihoods.size(); h++) likelihoodDepended = likelihoodDepended || depended.likelihoods[h];
    refusedThroughLikelihood += pGiven == 0 && likelihoodDepended ? 1 : 0;
  }
  // The draws reach each kind.
  EXPECT_GT(refused, 0);
  EXPECT_GT(answered, 0);
  EXPECT_GT(answeredBesideImpossible, 0);
  EXPECT_GT(refusedThroughLikelihood, 0);
  EXPECT_GT(implied, 0);
  EXPECT_GT(refusalsBesideValidValues, 0);
}

}  // namespace

}  // namespace target_dependence_test
