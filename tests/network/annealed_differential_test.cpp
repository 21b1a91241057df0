// The most probable explanation (AnnealedMPE) and annealed MAP (AnnealedMAP),
// asked as the Java calls ask them (no finding listed besides the
// network's own), on random small networks against enumeration over the
// joint: networks with loops whose nodes are created in a shuffled order
// and whose arcs are added afterwards, zeros and deterministic rows in the
// tables (so that findings imply others and rule outcomes out); findings
// at a drawn configuration and at any outcome (often impossible),
// likelihoods with zeros among them, outcomes the findings imply, and
// interventions, set in a random order; relevance reasoning on, off before
// the evidence or off after it; targets; an update before the search or
// none; every algorithm code of the belief update that steers the search.
//
// Evidence of probability 0 is refused (-43) and leaves the outputs alone.
// Otherwise every answer, whatever the algorithm, reports the probability
// of the evidence, names a configuration of probability above 0 given it,
// reports that configuration's own probability given the evidence, and the
// explanation names every node without evidence (implied outcomes and
// interventions are evidence); a MAP node whose outcome the evidence
// implies is answered with it. With an exact update no change of one
// node's outcome makes the answer more probable, and the explanation,
// under a slow schedule, is the best configuration single-node changes
// reach from it through possible ones (the search cannot cross impossible
// ones): the exact optimum unless such configurations wall it off. A
// sampler may refuse (-5) where it draws no sample that agrees with what
// the search has set, as its update may. The search works on a copy: the
// network, its evidence, likelihoods, targets and values, stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/assignment_space.h"
#include "support/enumeration_oracle.h"
#include "support/network_plan.h"
#include "support/random_changes.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace annealed_differential_test {

namespace {

VRK_nodeVal* Val(VRK_network& net, int h) { return net.GetNode(h)->GetValue(); }

int Outcomes(VRK_network& net, int h) { return net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes(); }

bool IsExact(int code) { return code == 0 || code == 2 || code >= 10; }

bool IsSampler(int code) { return code == 1 || (code >= 3 && code <= 8); }

// One piece of evidence the network took: a finding, likelihoods or an
// intervention on a node.
struct EvidenceItem {
  enum Kind { kFinding, kLikelihoods, kIntervention } kind;
  int handle;
  int outcome;
  std::vector<double> likelihoods;
};

int Apply(VRK_network& net, const EvidenceItem& item) {
  VRK_nodeVal* value = Val(net, item.handle);
  switch (item.kind) {
    case EvidenceItem::kFinding: return value->SetEvidence(item.outcome);
    case EvidenceItem::kLikelihoods: return value->SetVirtualEvidence(item.likelihoods);
    default: return value->ControlValue(item.outcome);
  }
}

// Findings (mostly at a drawn configuration, so possible; now and then at
// any outcome), likelihoods (zeros among them, now and then all but one
// zero) and interventions, on nodes taken in a random order; what the
// network refuses is left out. Likelihoods and interventions only where
// asked for. Gives what the network took, in the order it took it.
std::vector<EvidenceItem> SetRandomEvidence(VRK_network& net, const std::vector<int>& handles, bool likelihoods,
                                            bool interventions, std::mt19937& rng) {
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
  std::vector<int> order(handles);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<EvidenceItem> taken;
  for (int h : order) {
    int k = Outcomes(net, h);
    int kind = pick(20);
    EvidenceItem item{EvidenceItem::kFinding, h, 0, {}};
    if (kind < 6) {
      item.outcome = pick(6) == 0 ? pick(k) : sample[static_cast<size_t>(h)];
    } else if (kind < 9 && likelihoods) {
      item.kind = EvidenceItem::kLikelihoods;
      item.likelihoods.resize(static_cast<size_t>(k));
      const bool sharp = pick(4) == 0;
      for (double& x : item.likelihoods) x = sharp || pick(4) == 0 ? 0.0 : 0.1 + 0.3 * pick(4);
      item.likelihoods[static_cast<size_t>(pick(k))] = 1;
    } else if (kind < 11 && interventions) {
      item.kind = EvidenceItem::kIntervention;
      item.outcome = pick(k);
    } else {
      continue;
    }
    if (Apply(net, item) == 0) taken.push_back(item);
  }
  return taken;
}

// What the search must leave as it was: evidence of every kind, targets,
// values and their validity, tables, the algorithm and the switch.
std::string StateOf(VRK_network& net) {
  std::string out = tarsk_test::NetworkStateText(net) + "code " + std::to_string(net.GetDefaultBNAlgorithm()) +
                    " relevance " + std::to_string(net.IsRelevanceOn()) + "\n";
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    out += std::to_string(h) + " target " + std::to_string(net.IsTarget(h)) + " likelihoods";
    std::vector<double> likelihoods;
    if (Val(net, h)->GetVirtualEvidence(likelihoods) == 0)
      for (double l : likelihoods) out += " " + std::to_string(l);
    out += "\n";
  }
  return out;
}

// The network and its evidence, for the message of a failure.
std::string Describe(VRK_network& net) {
  std::string out;
  char buffer[32];
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* node = net.GetNode(h);
    const VRK_nodeVal* v = node->GetValue();
    out += "\n  " + std::to_string(h) + " parents";
    for (int i = 0; i < node->Parents().GetSize(); i++) out += " " + std::to_string(node->Parents()[i]);
    if (v->HasEvidence())
      out += std::string(v->IsControlled() ? " controlled " : v->HasPropagatedEvidence() ? " implied " : " observed ") +
             std::to_string(v->GetEvidence());
    std::vector<double> likelihoods;
    if (v->GetVirtualEvidence(likelihoods) == 0) {
      out += " likelihoods";
      for (double l : likelihoods) {
        snprintf(buffer, sizeof buffer, " %g", l);
        out += buffer;
      }
    }
    out += " table";
    const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
    for (int i = 0; i < table->GetSize(); i++) {
      snprintf(buffer, sizeof buffer, " %g", table->GetItem(i));
      out += buffer;
    }
  }
  return out;
}

// A search's answer: its status, the explanation or the MAP nodes'
// outcomes, the probability of the answer and that of the evidence.
struct Answer {
  int status = -1;
  std::vector<std::pair<int, int>> explanation;
  std::vector<int> states;
  double score = -5, pe = -5;
};

Answer Map(VRK_network& net, const std::vector<int>& nodes, int seed) {
  Answer out;
  VRK_intArray mapNodes, mapStates;
  for (int h : nodes) mapNodes.Add(h);
  out.status = net.AnnealedMAP({}, mapNodes, mapStates, &out.score, &out.pe, seed, nullptr);
  out.states.assign(mapStates.Items(), mapStates.Items() + mapStates.GetSize());
  return out;
}

// Two searches of the same question with the same seed.
void ExpectSame(const Answer& got, const Answer& want, const std::string& where) {
  EXPECT_EQ(got.status, want.status) << where;
  if (got.status != 0 || want.status != 0) return;
  EXPECT_EQ(got.explanation, want.explanation) << where;
  EXPECT_EQ(got.states, want.states) << where;
  EXPECT_NEAR(got.score, want.score, 1e-12 * want.score) << where;
  EXPECT_NEAR(got.pe, want.pe, 1e-12 * want.pe) << where;
}

struct Tally {
  int twins = 0, twinMaps = 0, replayRefused = 0;
  int seeds = 0, impossible = 0, explanations = 0, maps = 0, exactAnswers = 0, mpeExact = 0, mpeWalledOff = 0,
      samplerRefusals = 0, withLikelihoods = 0, withImplied = 0, withInterventions = 0, impliedMapNodes = 0,
      relevanceOff = 0, withTargets = 0, updatedBefore = 0;
  std::vector<int> codes = std::vector<int>(13, 0);
  std::vector<int> missed;  // seeds where the slow explanation missed a reachable better one
};

// One answer for the nodes `searched` (their outcomes `states`) judged
// against the joint over them. `slow`: the explanation under the slow
// schedule, whose reach is counted.
void Judge(VRK_network& net, const std::vector<int>& searched, int status, const std::vector<int>& states,
           double score, double pe, int code, bool slow, int seed, const std::string& where, Tally& tally) {
  SCOPED_TRACE(where);
  std::vector<double> joint;
  double truth = -1;
  ASSERT_EQ(tarsk_test::EnumerateJoint(net, searched, joint, &truth), 0);
  const char* text = net.GetLogger()->GetLastErrorMessage();
  const std::string message = text != nullptr ? text : "";
  if (truth == 0) {
    EXPECT_EQ(status, -43) << message;
    EXPECT_NE(message.find("The evidence is impossible"), std::string::npos) << message;
    EXPECT_EQ(score, -5);
    EXPECT_EQ(pe, -5);
    return;
  }
  if (status == -5 && IsSampler(code)) {
    tally.samplerRefusals++;
    return;
  }
  ASSERT_EQ(status, 0) << message;
  EXPECT_NEAR(pe, truth, 1e-9 * truth);
  ASSERT_EQ(states.size(), searched.size());
  std::vector<int> sizes;
  for (int h : searched) sizes.push_back(Outcomes(net, h));
  tarsk_test::AssignmentSpace space(sizes);
  const size_t answer = space.Index(states);
  const double found = joint[answer];
  ASSERT_GT(found, 0) << "a configuration the evidence rules out";
  EXPECT_NEAR(score, found / truth, 1e-9);
  if (!IsExact(code)) return;
  tally.exactAnswers++;
  for (size_t next : space.Neighbours(answer))
    EXPECT_LE(joint[next], found * (1 + 1e-9)) << "configuration " << next << " of the searched nodes is more probable";
  if (!slow) return;
  const double best = *std::max_element(joint.begin(), joint.end());
  const double reachable = space.BestReachable(joint, answer);
  tally.mpeExact += found >= best * (1 - 1e-12) ? 1 : 0;
  tally.mpeWalledOff += reachable < best * (1 - 1e-12) ? 1 : 0;
  if (found < reachable * (1 - 1e-12)) tally.missed.push_back(seed);
}

TEST(AnnealedDifferential, AnswersAgreeWithEnumerationUnderEveryEvidenceKindAndSwitch) {
  VRK_annealedMapTuning slow;
  slow.speed = 0.95;
  slow.numCycle = 3;
  slow.iStopSteps = 40;
  Tally tally;
  for (int seed : tarsk_test::Seeds(200)) {
    tally.seeds++;
    std::mt19937 rng(static_cast<unsigned>(seed) * 2246822519u + 3u);
    auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    VRK_network net;
    // Nodes created in a shuffled order, every arc added after them in one
    // of its own, tables set last in the parents' order as the network holds
    // it: a third of the nodes with parents deterministic.
    tarsk_test::NetworkPlan plan = tarsk_test::RandomPlan(rng, 3 + pick(6), 3, 3, "n");
    const tarsk_test::BuildOrder buildOrder = tarsk_test::ShuffledOrder(plan, rng);
    std::vector<int> handles = tarsk_test::BuildFromPlan(net, plan, buildOrder);
    // Relevance reasoning off before the evidence (nothing implied, nothing
    // refused), off after it (the implied outcomes stay), or on.
    int relevance = pick(4);
    if (relevance == 0) net.SetRelevanceOn(false);
    int kinds = pick(4);
    const std::vector<EvidenceItem> taken = SetRandomEvidence(net, handles, kinds == 1 || kinds == 3, kinds >= 2, rng);
    if (relevance == 1) net.SetRelevanceOn(false);
    std::vector<int> targets = tarsk_test::ChooseTargets(net, handles, pick(3), -1, rng);
    // Half the seeds an exact update, whose answers are judged the most.
    static const int kExact[] = {0, 2, 10, 11, 12};
    int code = pick(2) == 0 ? kExact[pick(5)] : pick(13);
    if (code == 2 && net.IsSinglyConnected() != 1) code = 0;
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    net.SetNumberOfSamples(300);
    net.SetRandSeed(seed);
    const bool updateBefore = pick(3) == 0;
    if (updateBefore && net.UpdateBeliefs() == 0) tally.updatedBefore++;

    bool likelihoods = false, interventions = false, implied = false;
    std::vector<int> free, candidates;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
      const VRK_nodeVal* value = Val(net, h);
      likelihoods = likelihoods || value->HasVirtualEvidence();
      interventions = interventions || value->IsControlled();
      implied = implied || value->HasPropagatedEvidence();
      if (!value->HasEvidence()) free.push_back(h);
      if (!value->HasRealEvidence() && !value->IsControlled()) candidates.push_back(h);
    }
    tally.codes[static_cast<size_t>(code)]++;
    tally.relevanceOff += relevance < 2 ? 1 : 0;
    tally.withTargets += targets.empty() ? 0 : 1;
    tally.withLikelihoods += likelihoods ? 1 : 0;
    tally.withInterventions += interventions ? 1 : 0;
    tally.withImplied += implied ? 1 : 0;
    const std::string label = "seed " + std::to_string(seed) + " code " + std::to_string(code) + " relevance " +
                              std::to_string(relevance) + " targets " + std::to_string(targets.size()) +
                              Describe(net);
    const std::string before = StateOf(net);

    // The most probable explanation: every node without evidence, in
    // handle order; under the slow schedule where the update is exact.
    ASSERT_EQ(net.SetAnnealedMapTuning(IsExact(code) ? slow : VRK_annealedMapTuning()), 0);
    Answer first;
    std::vector<std::pair<int, int>>& explanation = first.explanation;
    double& score = first.score;
    double& pe = first.pe;
    int& status = first.status;
    status = net.AnnealedMPE(explanation, &score, &pe, seed, nullptr);
    std::vector<int> explained, states;
    for (const auto& e : explanation) {
      explained.push_back(e.first);
      states.push_back(e.second);
    }
    if (status == 0) {
      EXPECT_EQ(explained, free) << label << ": the nodes explained";
    }
    Judge(net, free, status, states, score, pe, code, IsExact(code), seed, label + "\nexplanation", tally);
    tally.impossible += status == -43 ? 1 : 0;
    tally.explanations += status == 0 ? 1 : 0;
    ASSERT_EQ(net.SetAnnealedMapTuning(VRK_annealedMapTuning()), 0);
    EXPECT_EQ(StateOf(net), before) << label << ": the explanation changed the network";

    // Annealed MAP of one to three nodes without a finding or an
    // intervention of their own (implied ones among them).
    std::shuffle(candidates.begin(), candidates.end(), rng);
    candidates.resize(std::min<size_t>(candidates.size(), 1 + static_cast<size_t>(pick(3))));
    Answer map;
    if (!candidates.empty()) {
      for (int h : candidates) tally.impliedMapNodes += Val(net, h)->HasPropagatedEvidence() ? 1 : 0;
      map = Map(net, candidates, seed + 1);
      Judge(net, candidates, map.status, map.states, map.score, map.pe, code, false, seed, label + "\nMAP", tally);
      tally.maps += map.status == 0 ? 1 : 0;
      EXPECT_EQ(StateOf(net), before) << label << ": the MAP search changed the network";
    }

    // The same questions in another order: a twin built alike (so with the
    // same handles) takes the same evidence in another order, with an update
    // before the searches where the network had none and none where it had
    // one, and is asked for the MAP nodes in another order. With the same
    // seeds both searches must give the same answers.
    VRK_network twin;
    tarsk_test::BuildFromPlan(twin, plan, buildOrder);
    if (relevance == 0) twin.SetRelevanceOn(false);
    std::vector<EvidenceItem> replay(taken);
    std::shuffle(replay.begin(), replay.end(), rng);
    bool refused = false;
    for (const EvidenceItem& item : replay) refused = Apply(twin, item) != 0 || refused;
    if (relevance == 1) twin.SetRelevanceOn(false);
    for (int h : handles) twin.SetTarget(h, net.IsTarget(h));
    // Evidence all possible together may meet a refusal in another order
    // where the rules see through to a contradiction earlier.
    if (refused) {
      tally.replayRefused++;
      continue;
    }
    ASSERT_EQ(Describe(twin), Describe(net)) << label << ": the same evidence in another order";
    twin.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    twin.SetNumberOfSamples(300);
    twin.SetRandSeed(seed);
    if (!updateBefore) twin.UpdateBeliefs();
    ASSERT_EQ(twin.SetAnnealedMapTuning(IsExact(code) ? slow : VRK_annealedMapTuning()), 0);
    Answer again;
    again.status = twin.AnnealedMPE(again.explanation, &again.score, &again.pe, seed, nullptr);
    ASSERT_EQ(twin.SetAnnealedMapTuning(VRK_annealedMapTuning()), 0);
    ExpectSame(again, first, label + "\nexplanation of the twin");
    tally.twins++;
    if (candidates.empty()) continue;
    std::vector<int> reordered(candidates);
    std::shuffle(reordered.begin(), reordered.end(), rng);
    if (reordered == candidates) std::reverse(reordered.begin(), reordered.end());
    Answer mapAgain = Map(twin, reordered, seed + 1);
    // Back in the first call's order.
    if (mapAgain.status == 0) {
      std::vector<int> states(candidates.size());
      for (size_t i = 0; i < reordered.size(); i++)
        states[static_cast<size_t>(std::find(candidates.begin(), candidates.end(), reordered[i]) - candidates.begin())] =
            mapAgain.states[i];
      mapAgain.states = states;
    }
    ExpectSame(mapAgain, map, label + "\nMAP of the twin in another order");
    tally.twinMaps += reordered.size() > 1 ? 1 : 0;
  }
  // The search is stochastic: wide runs have seen the slow schedule miss a
  // better configuration it could reach about once in 3,000 seeds (as
  // FindsTheBestAssignmentItsMovesReach of the search's own tests allows).
  std::string seedList;
  for (int s : tally.missed) seedList += " " + std::to_string(s);
  EXPECT_LE(1000 * tally.missed.size(), static_cast<size_t>(tally.seeds))
      << "the most probable explanation missed a better configuration it could reach at seeds" << seedList;
  // Not vacuous: every kind of evidence, switch and code meets the search.
  if (tally.seeds >= 200) {
    EXPECT_GE(tally.impossible, 5);
    EXPECT_GE(tally.explanations, 120);
    EXPECT_GE(tally.maps, 100);
    EXPECT_GE(tally.exactAnswers, 100);
    EXPECT_GE(tally.withLikelihoods, 50);
    EXPECT_GE(tally.withInterventions, 30);
    EXPECT_GE(tally.withImplied, 20);
    EXPECT_GE(tally.impliedMapNodes, 5);
    EXPECT_GE(tally.relevanceOff, 50);
    EXPECT_GE(tally.withTargets, 50);
    EXPECT_GE(tally.updatedBefore, 20);
    EXPECT_GE(tally.twins, 120);
    EXPECT_GE(tally.twinMaps, 50);
    for (int code = 0; code < 13; code++) EXPECT_GT(tally.codes[static_cast<size_t>(code)], 0) << "code " << code;
  }
  // Widened runs say what they met.
  if (tally.seeds > 200) {
    std::printf("[ counts   ] %d seeds: %d impossible, %d explanations (%d exact under the slow schedule, %d walled "
                "off), %d MAP answers, %d answers judged for local optimality, %d sampler refusals; %d with "
                "likelihoods, %d with implied outcomes (%d implied MAP nodes), %d with interventions, %d relevance "
                "off, %d with targets, %d updated before; %d twins asked again (%d MAP in another order), %d "
                "replays refused; codes",
                tally.seeds, tally.impossible, tally.explanations, tally.mpeExact, tally.mpeWalledOff, tally.maps,
                tally.exactAnswers, tally.samplerRefusals, tally.withLikelihoods, tally.withImplied,
                tally.impliedMapNodes, tally.withInterventions, tally.relevanceOff, tally.withTargets,
                tally.updatedBefore, tally.twins, tally.twinMaps, tally.replayRefused);
    for (int c : tally.codes) std::printf(" %d", c);
    std::printf("\n");
  }
}

}  // namespace

}  // namespace annealed_differential_test
