// Impossible evidence behind a finding that other evidence implies: a target
// that depends on an observation (by the graph and the evidence set, the
// implied node counted as unknown) is not answered when that observation
// contradicts what the rest implies; impossible evidence that no target
// depends on still leaves the targets answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/evidence_reach.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace implied_cuts_test {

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
// contradicts it. X, the target of the unrolled network in every slice,
// depends on T{2}: the dynamic update is refused.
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
    ASSERT_EQ(net.GetNode(t)->GetValue()->SetTemporalEvidence(2, seen), 0);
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

// ---- Random networks against enumeration ---------------------------------------

// Networks with deterministic tables and zeros, observations at random
// outcomes (so that the evidence is often impossible, often through implied
// findings), one target or several, relevance reasoning on or off: the
// exact algorithms answer the targets given the evidence of their pieces
// when it is possible, and refuse with -43 when it is not, whatever evidence
// elsewhere is impossible.
TEST(ImpliedCuts, RandomNetworksAnswerFromTheEvidenceTheTargetsDependOn) {
  int refused = 0, answeredBesideImpossible = 0, answered = 0;
  for (int seed = 0; seed < tarsk_test::SeedCount(60); seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u + 7u);
    VRK_network net;
    std::vector<int> handles =
        tarsk_test::MakeRandomNetwork(net, rng, tarsk_test::MakeShape(3 + seed % 7, 2, 3, 0.4, 0.2));
    net.SetRelevanceOn(false);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int h : handles) {
      if (unit(rng) >= 0.35) continue;
      int outcomes = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      ASSERT_EQ(net.GetNode(h)->GetValue()->SetEvidence(static_cast<int>(rng() % static_cast<unsigned>(outcomes))), 0);
    }
    bool relevance = rng() % 2 == 0;
    if (relevance) net.SetRelevanceOn(true);
    std::vector<int> targets = tarsk_test::ChooseTargets(net, handles, 1 + static_cast<int>(rng() % 2), -1, rng);
    std::string label = "seed " + std::to_string(seed) + (relevance ? ", relevance on" : ", relevance off");

    // The targets' posteriors given the evidence of their pieces, made with
    // the evidence set on the network (a finding that other evidence implies
    // counts as unknown), and the probability of that evidence.
    std::vector<char> beside = tarsk_test::ReachedFrom(net, targets, false);
    std::vector<std::vector<double>> given, all;
    double pGiven = -1, pAll = -1;
    int oracle = tarsk_test::EnumerateReached(net, beside, given, &pGiven);
    ASSERT_TRUE(oracle == 0 || oracle == -43) << label;
    tarsk_test::EnumerateReached(net, std::vector<char>(beside.size(), 1), all, &pAll);
    for (unsigned code : kExact) {
      std::string where = label + " code " + std::to_string(code);
      int status = tarsk_test::UpdateWithAlgorithm(net, code);
      if (oracle == -43) {
        tarsk_test::ExpectImpossibleEvidenceFailure(net, status, where);
        continue;
      }
      ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
      for (int t : targets) {
        const VRK_nodeVal* value = net.GetNode(t)->GetValue();
        ASSERT_TRUE(value->IsValid()) << where << " target " << t;
        ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, t, given[static_cast<size_t>(t)], 1e-9, where));
      }
    }
    refused += oracle == -43 ? 1 : 0;
    answered += oracle == 0 ? 1 : 0;
    answeredBesideImpossible += oracle == 0 && pAll == 0 ? 1 : 0;
  }
  // The draws reach each kind.
  EXPECT_GT(refused, 0);
  EXPECT_GT(answered, 0);
  EXPECT_GT(answeredBesideImpossible, 0);
}

}  // namespace

}  // namespace implied_cuts_test
