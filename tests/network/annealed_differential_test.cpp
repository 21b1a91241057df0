// The most probable explanation (AnnealedMPE) and annealed MAP (AnnealedMAP)
// on random small networks against enumeration over the joint, under every
// kind of evidence the network holds: findings drawn from a forward sample,
// findings at random outcomes (often impossible), likelihoods (some with
// zeros, which may rule the evidence out), outcomes that deterministic
// tables imply, and interventions; relevance reasoning on and off, and the
// three exact algorithms. For each answer: impossible evidence refused with
// -43; else the probability of the evidence, the configuration's own
// probability given all the evidence as the score, a configuration of
// probability above 0, and no single node's change that betters it. The
// most probable explanation, under a slow schedule, is also the best
// configuration that single-node changes reach from it through possible
// ones (the search cannot cross impossible ones): the exact optimum unless
// such configurations wall it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/assignment_space.h"
#include "support/enumeration_oracle.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace annealed_differential_test {

namespace {

VRK_nodeVal* Val(VRK_network& net, int h) { return net.GetNode(h)->GetValue(); }

int Outcomes(VRK_network& net, int h) { return net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes(); }

// What the evidence of the network is, node by node, to see that a search
// leaves it as it was.
std::string EvidenceOf(VRK_network& net) {
  std::ostringstream out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* v = Val(net, h);
    out << h << ":" << v->EvidenceFlags() << ":" << (v->HasEvidence() ? v->GetEvidence() : -1);
    std::vector<double> likelihoods;
    if (v->GetVirtualEvidence(likelihoods) == 0)
      for (double l : likelihoods) out << "," << l;
    out << " ";
  }
  return out.str();
}

// A random network with evidence of every kind; `log` says what was set.
struct Problem {
  VRK_network net;
  std::vector<int> handles;
  std::string log;
};

void MakeProblem(Problem& p, int seed) {
  std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](const std::vector<int>& from) { return from[rng() % from.size()]; };
  tarsk_test::RandomNetworkShape shape;
  shape.nodes = 4 + seed % 5;
  shape.maxParents = 3;
  shape.maxOutcomes = 3;
  shape.deterministicShare = 0.25;
  shape.zeroShare = 0.15;
  p.handles = tarsk_test::MakeRandomNetwork(p.net, rng, shape);
  const bool relevance = seed % 2 == 0;
  p.net.SetRelevanceOn(relevance);
  p.net.SetDefaultBNAlgorithm(seed % 3 == 0 ? 0 : seed % 3 == 1 ? 10 : 11);
  p.log = std::string(relevance ? "relevance on" : "relevance off") + ", code " +
          std::to_string(p.net.GetDefaultBNAlgorithm());
  std::vector<int> sample = tarsk_test::ForwardSample(p.net, p.handles, rng);
  // An intervention first: it is refused below an observation.
  if (unit(rng) < 0.2) {
    int h = pick(p.handles);
    int o = static_cast<int>(rng() % static_cast<unsigned>(Outcomes(p.net, h)));
    if (Val(p.net, h)->ControlValue(o) == 0) p.log += ", control " + std::to_string(h) + "=" + std::to_string(o);
  }
  for (int h : tarsk_test::ObserveSample(p.net, p.handles, sample, 0.3, rng))
    p.log += ", " + std::to_string(h) + "=" + std::to_string(sample[static_cast<size_t>(h)]);
  // A finding at a random outcome, which may rule the evidence out (with
  // relevance reasoning on, the network refuses some such findings).
  if (unit(rng) < 0.25) {
    int h = pick(p.handles);
    int o = static_cast<int>(rng() % static_cast<unsigned>(Outcomes(p.net, h)));
    if (!Val(p.net, h)->HasEvidence() && Val(p.net, h)->SetEvidence(o) == 0)
      p.log += ", random " + std::to_string(h) + "=" + std::to_string(o);
  }
  tarsk_test::AddVirtualEvidence(p.net, p.handles, 0.25, rng);
  // Sharp likelihoods: one outcome ruled out, or all but one.
  if (unit(rng) < 0.3) {
    int h = pick(p.handles);
    int n = Outcomes(p.net, h);
    std::vector<double> likelihoods(static_cast<size_t>(n), unit(rng) < 0.5 ? 1.0 : 0.0);
    likelihoods[rng() % static_cast<unsigned>(n)] = likelihoods[0] == 1.0 ? 0.0 : 1.0;
    if (!Val(p.net, h)->HasRealEvidence() && Val(p.net, h)->SetVirtualEvidence(likelihoods) == 0)
      p.log += ", sharp likelihoods on " + std::to_string(h);
  }
  for (int h : p.handles)
    if (Val(p.net, h)->HasPropagatedEvidence()) p.log += ", implied " + std::to_string(h);
}

struct Judged {
  bool impossible = false;
  bool answered = false;
  bool exact = false;       // the answer is the exact optimum
  bool walledOff = false;   // the exact optimum is not reachable from the answer
  bool missedReachable = false;  // a better configuration is reachable
};

// Checks one answer against the joint over the MAP nodes.
Judged Judge(VRK_network& net, const std::vector<int>& mapNodes, int status, const std::vector<int>& states,
             double score, double pe, bool bestReachable) {
  Judged j;
  std::vector<double> joint;
  double truth = -1;
  EXPECT_EQ(tarsk_test::EnumerateJoint(net, mapNodes, joint, &truth), 0);
  const char* message = net.GetLogger()->GetLastErrorMessage();
  if (truth == 0) {
    j.impossible = true;
    EXPECT_EQ(status, -43) << (message != nullptr ? message : "");
    return j;
  }
  EXPECT_EQ(status, 0) << (message != nullptr ? message : "");
  if (status != 0) return j;
  j.answered = true;
  EXPECT_NEAR(pe, truth, 1e-12 * truth);
  std::vector<int> sizes;
  for (int m : mapNodes) sizes.push_back(Outcomes(net, m));
  tarsk_test::AssignmentSpace space(sizes);
  EXPECT_EQ(states.size(), mapNodes.size());
  if (states.size() != mapNodes.size()) return j;
  const size_t answer = space.Index(states);
  const double found = joint[answer];
  EXPECT_GT(found, 0);
  EXPECT_NEAR(score, found / truth, 1e-10);
  for (size_t next : space.Neighbours(answer)) EXPECT_LE(joint[next], found * (1 + 1e-9)) << "configuration " << next;
  const double best = *std::max_element(joint.begin(), joint.end());
  j.exact = found >= best * (1 - 1e-12);
  j.walledOff = space.BestReachable(joint, answer) < best * (1 - 1e-12);
  j.missedReachable = bestReachable && found < space.BestReachable(joint, answer) * (1 - 1e-12);
  return j;
}

TEST(AnnealedDifferential, AnswersGivenAllTheEvidenceAgreeWithEnumeration) {
  VRK_annealedMapTuning slow;
  slow.speed = 0.95;
  slow.numCycle = 3;
  slow.iStopSteps = 40;
  int seeds = 0, impossible = 0, mpeAnswered = 0, mpeExact = 0, mpeWalledOff = 0, mapAnswered = 0;
  int withLikelihoods = 0, withImplied = 0, withControl = 0, impliedMapNodes = 0;
  std::vector<int> missed;
  for (int seed : tarsk_test::Seeds(100)) {
    seeds++;
    Problem p;
    MakeProblem(p, seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << p.log);
    ASSERT_EQ(p.net.SetAnnealedMapTuning(slow), 0);
    const std::string before = EvidenceOf(p.net);
    bool likelihoods = false, implied = false, control = false;
    std::vector<int> free, searchable;
    for (int h : p.handles) {
      const VRK_nodeVal* v = Val(p.net, h);
      likelihoods |= v->HasVirtualEvidence();
      implied |= v->HasPropagatedEvidence();
      control |= v->IsControlled();
      if (!v->HasEvidence()) free.push_back(h);
      if (!v->HasRealEvidence() && !v->IsControlled()) searchable.push_back(h);
    }
    withLikelihoods += likelihoods;
    withImplied += implied;
    withControl += control;

    // The most probable explanation: every node without evidence.
    std::vector<std::pair<int, int>> result;
    double score = -5, pe = -5;
    int status = p.net.AnnealedMPE(result, &score, &pe, seed, nullptr);
    std::vector<int> states;
    for (size_t i = 0; i < result.size(); i++) {
      EXPECT_EQ(result[i].first, free[i]);
      states.push_back(result[i].second);
    }
    Judged mpe = Judge(p.net, free, status, states, score, pe, true);
    if (mpe.missedReachable) missed.push_back(seed);
    impossible += mpe.impossible;
    mpeAnswered += mpe.answered;
    mpeExact += mpe.exact;
    mpeWalledOff += mpe.walledOff;

    // Annealed MAP of a few nodes without a finding of their own (implied
    // ones among them), under the default schedule.
    std::mt19937 rng(static_cast<unsigned>(seed) * 40503u);
    std::shuffle(searchable.begin(), searchable.end(), rng);
    searchable.resize(std::min<size_t>(searchable.size(), 1 + seed % 4));
    for (int h : searchable) impliedMapNodes += Val(p.net, h)->HasPropagatedEvidence();
    ASSERT_EQ(p.net.SetAnnealedMapTuning(VRK_annealedMapTuning()), 0);
    VRK_intArray map, mapStates;
    for (int h : searchable) map.Add(h);
    score = pe = -5;
    status = p.net.AnnealedMAP({}, map, mapStates, &score, &pe, seed, nullptr);
    Judged judged = Judge(p.net, searchable, status, std::vector<int>(mapStates.Items(), mapStates.Items() + mapStates.GetSize()),
                          score, pe, false);
    mapAnswered += judged.answered;
    EXPECT_EQ(EvidenceOf(p.net), before);
  }
  // The search is stochastic: wide runs have seen the slow schedule miss a
  // better configuration it could reach once in 3,000 seeds (as
  // FindsTheBestAssignmentItsMovesReach of the search's own tests allows).
  std::string seedList;
  for (int seed : missed) seedList += " " + std::to_string(seed);
  EXPECT_LE(1000 * missed.size(), static_cast<size_t>(seeds))
      << "the most probable explanation missed a better configuration it could reach at seeds" << seedList;
  // Not vacuous: every kind of evidence meets the search.
  if (seeds >= 100) {
    EXPECT_GE(impossible, 3);
    EXPECT_GE(mpeAnswered, 80);
    EXPECT_GE(withLikelihoods, 50);
    EXPECT_GE(withImplied, 10);
    EXPECT_GE(withControl, 10);
    EXPECT_GE(impliedMapNodes, 5);
  }
  // Widened runs say what they met.
  if (seeds > 100)
    std::printf("[ counts   ] %d seeds: %d impossible, %d explanations (%d exact, %d walled off), %d MAP answers; "
                "%d with likelihoods, %d with implied outcomes (%d implied MAP nodes), %d with interventions\n",
                seeds, impossible, mpeAnswered, mpeExact, mpeWalledOff, mapAnswered, withLikelihoods, withImplied,
                impliedMapNodes, withControl);
}

}  // namespace

}  // namespace annealed_differential_test
