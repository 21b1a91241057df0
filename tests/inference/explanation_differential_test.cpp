// The most probable explanation and annealed MAP, asked of the network as
// the Java calls ask them (every node with evidence as the search's
// evidence), against the joint distribution enumerated by the test's own
// model of the network (support/evidence_model.h): random small networks
// with loops, their nodes created in a shuffled order and their arcs added
// afterwards, zeros and deterministic rows in the tables (so that findings
// imply others and rule outcomes out), findings, likelihoods and
// interventions, relevance reasoning on or off, targets, and every
// algorithm code of the belief update that steers the search.
//
// Whatever the algorithm, an answer reports the probability of the
// evidence, names a configuration the evidence leaves possible and reports
// that configuration's own probability given the evidence; with an exact
// update no change of one node's outcome makes it more probable. A sampler
// may refuse (-5) where it draws no sample that agrees with what the
// search has set, as its update may. Evidence
// of probability 0 is refused. The search works on a copy: the network,
// its evidence, targets and values, stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/evidence_model.h"
#include "support/random_changes.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace explanation_differential_test {

namespace {

using tarsk_test::EvidenceModel;
using tarsk_test::ModelNode;

// Behaviours the search does not have yet, each mended apart from this
// test. A case that meets one is counted, and its answer not judged, until
// the switch is turned on with the mend:
// - likelihoods are left out of the search (it sets the findings alone on
//   its copy), so P(e), the configuration and its score ignore them;
// - evidence of probability 0 is answered with P(e) 0 instead of refused;
// - a MAP node whose outcome other evidence implies is refused as "both a
//   MAP node and an evidence node";
// - an intervention is set on the search's copy as a finding, so that the
//   controlled node's table counts and its parents learn from it.
const bool kSearchWeighsLikelihoods = false;
const bool kSearchRefusesImpossibleEvidence = false;
const bool kSearchAnswersImpliedMapNodes = false;
const bool kSearchKeepsInterventions = false;
// Loopy propagation (code 9) is no exact update: it may give an outcome that
// the MAP nodes set so far rule out a belief above 0, and the search then
// moves there, its copy refuses the finding (-26) and the search fails
// where the evidence is possible.
const bool kSearchSkipsRuledOutMovesUnderLoopy = false;

// A random network of `n` nodes whose arcs only go from a lower index to a
// higher one (so that the model's index order is a topological one), the
// nodes created in a shuffled order and every arc added after all of them,
// in a shuffled order; tables set last. Answers the handles by index.
std::vector<int> BuildShuffled(VRK_network& net, std::mt19937& rng, int n) {
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  std::vector<std::vector<int>> parents(static_cast<size_t>(n));
  std::vector<int> outcomes(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    outcomes[static_cast<size_t>(i)] = pick(3) == 0 ? 3 : 2;
    for (int p = 0; p < i; p++)
      if (parents[static_cast<size_t>(i)].size() < 3 && pick(100) < 45) parents[static_cast<size_t>(i)].push_back(p);
  }
  std::vector<int> creation(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) creation[static_cast<size_t>(i)] = i;
  std::shuffle(creation.begin(), creation.end(), rng);
  std::vector<int> handles(static_cast<size_t>(n), -1);
  for (int i : creation) {
    int h = net.AddNode(VRK_nodeDef::kCpt, ("n" + std::to_string(i)).c_str());
    EXPECT_GE(h, 0);
    EXPECT_EQ(net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes[static_cast<size_t>(i)]), 0);
    handles[static_cast<size_t>(i)] = h;
  }
  std::vector<std::pair<int, int>> arcs;
  for (int i = 0; i < n; i++)
    for (int p : parents[static_cast<size_t>(i)]) arcs.push_back({p, i});
  std::shuffle(arcs.begin(), arcs.end(), rng);
  for (const auto& arc : arcs)
    EXPECT_EQ(net.AddArc(handles[static_cast<size_t>(arc.first)], handles[static_cast<size_t>(arc.second)]), 0);
  // Tables in the parents' order as the network holds it: a third of the
  // nodes deterministic, other rows with zeros now and then.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < n; i++) {
    VRK_nodeDef* def = net.GetNode(handles[static_cast<size_t>(i)])->GetDefinition();
    int k = def->GetNumberOfOutcomes();
    std::vector<double> table(static_cast<size_t>(def->GetDefinitionMatrix()->GetSize()));
    bool deterministic = !parents[static_cast<size_t>(i)].empty() && pick(3) == 0;
    for (size_t r = 0; r < table.size(); r += static_cast<size_t>(k)) {
      double sum = 0;
      int one = pick(k);
      for (int j = 0; j < k; j++) {
        double v = deterministic ? (j == one ? 1.0 : 0.0) : (pick(5) == 0 ? 0.0 : 0.05 + unit(rng));
        table[r + static_cast<size_t>(j)] = v;
        sum += v;
      }
      if (sum == 0) table[r] = sum = 1;
      for (int j = 0; j < k; j++) table[r + static_cast<size_t>(j)] /= sum;
    }
    EXPECT_EQ(def->SetDefinition(table), 0);
  }
  return handles;
}

// Findings (mostly at a drawn configuration, so possible; now and then at
// any outcome), likelihoods with zeros among them, and interventions, on
// nodes taken in a random order; what the network refuses is left out.
// Likelihoods and interventions only where asked for.
void SetRandomEvidence(VRK_network& net, const std::vector<int>& handles, bool likelihoods, bool interventions,
                       std::mt19937& rng) {
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
  std::vector<int> order(handles);
  std::shuffle(order.begin(), order.end(), rng);
  for (int h : order) {
    VRK_nodeVal* value = net.GetNode(h)->GetValue();
    int k = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    int kind = pick(20);
    if (kind < 6) {
      value->SetEvidence(pick(6) == 0 ? pick(k) : sample[static_cast<size_t>(h)]);
    } else if (kind < 9 && likelihoods) {
      std::vector<double> likelihoods(static_cast<size_t>(k));
      for (double& l : likelihoods) l = pick(4) == 0 ? 0.0 : 0.1 + 0.3 * pick(4);
      likelihoods[static_cast<size_t>(pick(k))] = 1;
      value->SetVirtualEvidence(likelihoods);
    } else if (kind < 11 && interventions) {
      value->ControlValue(pick(k));
    }
  }
}

// Every configuration of the live nodes (an outcome per handle) with its
// weight under the model, and the probability of the evidence.
struct Joint {
  std::map<std::vector<int>, double> weights;
  double evidence = 0;
};

Joint EnumerateJoint(const EvidenceModel& model) {
  Joint joint;
  std::vector<int> live;
  for (size_t h = 0; h < model.nodes.size(); h++)
    if (model.nodes[h].live) live.push_back(static_cast<int>(h));
  std::vector<int> x(model.nodes.size(), 0);
  for (;;) {
    double w = model.Weight(x);
    joint.weights[x] = w;
    joint.evidence += w;
    size_t d = 0;
    while (d < live.size() && ++x[static_cast<size_t>(live[d])] == model.nodes[static_cast<size_t>(live[d])].outcomes)
      x[static_cast<size_t>(live[d++])] = 0;
    if (d == live.size()) break;
  }
  return joint;
}

// The probability of the outcomes fixed in `partial` (-1 free) and the
// evidence, summed over the free nodes.
double Mass(const Joint& joint, const std::vector<int>& partial) {
  double sum = 0;
  for (const auto& entry : joint.weights) {
    bool agrees = true;
    for (size_t h = 0; h < partial.size() && agrees; h++)
      agrees = partial[h] < 0 || entry.first[h] == partial[h];
    if (agrees) sum += entry.second;
  }
  return sum;
}

// The search's evidence as the Java calls give it: every node with
// evidence, findings, implied outcomes and interventions alike.
std::vector<std::pair<int, int>> EvidenceList(VRK_network& net) {
  std::vector<std::pair<int, int>> evidence;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    if (value->HasEvidence()) evidence.emplace_back(h, value->GetEvidence());
  }
  return evidence;
}

// The model's network and evidence, for the message of a failure.
std::string Describe(const EvidenceModel& model) {
  std::string out;
  char buffer[32];
  for (size_t h = 0; h < model.nodes.size(); h++) {
    const ModelNode& m = model.nodes[h];
    if (!m.live) continue;
    out += "\n  " + std::to_string(h) + " parents";
    for (int p : m.parents) out += " " + std::to_string(p);
    if (m.evidence >= 0) out += std::string(m.controlled ? " controlled " : " observed ") + std::to_string(m.evidence);
    if (!m.likelihoods.empty()) out += " likelihoods";
    for (double v : m.likelihoods) {
      snprintf(buffer, sizeof buffer, " %g", v);
      out += buffer;
    }
    out += " table";
    for (double v : m.table) {
      snprintf(buffer, sizeof buffer, " %g", v);
      out += buffer;
    }
  }
  return out;
}

struct Tally {
  int explanations = 0, maps = 0, exactAnswers = 0, refusedImpossible = 0, withLikelihoods = 0,
      impossible = 0, impliedMapNodes = 0, withInterventions = 0, relevanceOff = 0, withTargets = 0,
      impliedEvidence = 0, loopyRuledOutMoves = 0, samplerRefusals = 0;
  std::vector<int> codes = std::vector<int>(13, 0);
};

// Judges one answer of the search for the nodes `searched` (handles), with
// `states` their outcomes: the probability of the evidence, a possible
// configuration, its own probability as score, and, with an exact update,
// no better configuration one node's change away.
void JudgeAnswer(const Joint& joint, const EvidenceModel& model, const std::vector<int>& searched,
                 const std::vector<int>& states, double score, double pe, bool exact, const std::string& where) {
  EXPECT_NEAR(pe, joint.evidence, 1e-9 * joint.evidence) << where;
  std::vector<int> partial(model.nodes.size(), -1);
  for (size_t i = 0; i < searched.size(); i++) partial[static_cast<size_t>(searched[i])] = states[i];
  double found = Mass(joint, partial);
  ASSERT_GT(found, 0) << where << ": a configuration the evidence rules out";
  EXPECT_NEAR(score, found / joint.evidence, 1e-9) << where;
  if (!exact) return;
  for (size_t i = 0; i < searched.size(); i++) {
    std::vector<int> other = partial;
    for (int o = 0; o < model.nodes[static_cast<size_t>(searched[i])].outcomes; o++) {
      other[static_cast<size_t>(searched[i])] = o;
      EXPECT_LE(Mass(joint, other), found * (1 + 1e-9))
          << where << ": node " << searched[i] << " at " << o << " is more probable";
    }
  }
}

TEST(ExplanationDifferential, AnswersAgreeWithTheEnumeratedJoint) {
  Tally tally;
  for (int seed : tarsk_test::Seeds(120)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2246822519u + 3u);
    auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    VRK_network net;
    std::vector<int> handles = BuildShuffled(net, rng, 3 + pick(4));
    // Relevance reasoning off before the evidence (nothing implied, nothing
    // refused), off after it (the implied outcomes stay), or on.
    int relevance = pick(4);
    if (relevance == 0) net.SetRelevanceOn(false);
    // Findings in every seed, likelihoods and interventions in some.
    int kinds = pick(4);
    SetRandomEvidence(net, handles, kinds == 1 || kinds == 3, kinds >= 2, rng);
    if (relevance == 1) net.SetRelevanceOn(false);
    std::vector<int> targets = tarsk_test::ChooseTargets(net, handles, pick(3), -1, rng);
    int code = pick(13);
    if (code == 2 && net.IsSinglyConnected() != 1) code = 0;
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    net.SetNumberOfSamples(300);
    net.SetRandSeed(seed);
    const bool exact = code == 0 || code == 2 || code >= 10;

    EvidenceModel model = tarsk_test::ModelOfNetwork(net);
    Joint joint = EnumerateJoint(model);
    bool likelihoods = false, interventions = false, implied = false;
    for (int h : handles) {
      const VRK_nodeVal* value = net.GetNode(h)->GetValue();
      likelihoods = likelihoods || value->HasVirtualEvidence();
      interventions = interventions || value->IsControlled();
      implied = implied || value->HasPropagatedEvidence();
    }
    std::string label = "seed " + std::to_string(seed) + " code " + std::to_string(code) + " relevance " +
                        std::to_string(relevance) + " targets " + std::to_string(targets.size()) +
                        (likelihoods ? " likelihoods" : "") + (interventions ? " interventions" : "") +
                        (implied ? " implied" : "") + " P(e) " + std::to_string(joint.evidence) + Describe(model);
    tally.codes[static_cast<size_t>(code)]++;
    tally.relevanceOff += relevance < 2 ? 1 : 0;
    tally.withTargets += targets.empty() ? 0 : 1;
    tally.impliedEvidence += implied ? 1 : 0;
    // The cases that meet a behaviour not there yet.
    bool pending = false;
    if (likelihoods && !kSearchWeighsLikelihoods) {
      tally.withLikelihoods++;
      pending = true;
    }
    if (interventions && !kSearchKeepsInterventions) {
      tally.withInterventions++;
      pending = true;
    }
    if (joint.evidence == 0 && !kSearchRefusesImpossibleEvidence) {
      tally.impossible++;
      pending = true;
    }

    // The most probable explanation: every node without evidence.
    const std::string before = tarsk_test::NetworkStateText(net);
    std::vector<std::pair<int, int>> explanation;
    double score = -1, pe = -1;
    int status = net.AnnealedMPE(explanation, &score, &pe, seed, nullptr);
    EXPECT_EQ(tarsk_test::NetworkStateText(net), before) << label << ": the explanation changed the network";
    if (!pending && joint.evidence == 0) {
      EXPECT_NE(status, 0) << label << ": impossible evidence answered";
      tally.refusedImpossible++;
    } else if (!pending && status == -26 && code == 9 && !kSearchSkipsRuledOutMovesUnderLoopy) {
      tally.loopyRuledOutMoves++;
    } else if (!pending && status == -5 && !exact) {
      // A sampler may draw no sample that agrees with the evidence and the
      // outcomes the search has set, as its update may.
      tally.samplerRefusals++;
    } else if (!pending) {
      ASSERT_EQ(status, 0) << label << ": " << net.GetLogger()->GetLastErrorMessage();
      std::vector<int> searched, states;
      for (const auto& e : explanation) {
        searched.push_back(e.first);
        states.push_back(e.second);
      }
      // Every node without evidence, implied outcomes and interventions
      // being evidence.
      std::vector<int> sorted = searched, expected;
      std::sort(sorted.begin(), sorted.end());
      for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
        if (!net.GetNode(h)->GetValue()->HasEvidence()) expected.push_back(h);
      EXPECT_EQ(sorted, expected) << label << ": the nodes explained";
      JudgeAnswer(joint, model, searched, states, score, pe, exact, label + " explanation");
      tally.explanations++;
      tally.exactAnswers += exact ? 1 : 0;
    }

    // Annealed MAP of one to three nodes without evidence of the user's.
    std::vector<int> candidates;
    for (int h : handles)
      if (!net.GetNode(h)->GetValue()->HasRealEvidence() && !net.GetNode(h)->GetValue()->IsControlled())
        candidates.push_back(h);
    if (candidates.empty()) continue;
    std::shuffle(candidates.begin(), candidates.end(), rng);
    candidates.resize(std::min<size_t>(candidates.size(), 1 + static_cast<size_t>(pick(3))));
    bool impliedMap = false;
    for (int h : candidates) impliedMap = impliedMap || net.GetNode(h)->GetValue()->HasPropagatedEvidence();
    if (impliedMap && !kSearchAnswersImpliedMapNodes) {
      tally.impliedMapNodes++;
      pending = true;
    }
    VRK_intArray mapNodes, mapStates;
    for (int h : candidates) mapNodes.Add(h);
    score = pe = -1;
    status = net.AnnealedMAP(EvidenceList(net), mapNodes, mapStates, &score, &pe, seed + 1, nullptr);
    EXPECT_EQ(tarsk_test::NetworkStateText(net), before) << label << ": the MAP search changed the network";
    if (pending) continue;
    if (joint.evidence == 0) {
      EXPECT_NE(status, 0) << label << ": impossible evidence answered by MAP";
      continue;
    }
    if (status == -26 && code == 9 && !kSearchSkipsRuledOutMovesUnderLoopy) {
      tally.loopyRuledOutMoves++;
      continue;
    }
    if (status == -5 && !exact) {
      tally.samplerRefusals++;
      continue;
    }
    ASSERT_EQ(status, 0) << label << " MAP: " << net.GetLogger()->GetLastErrorMessage();
    ASSERT_EQ(mapStates.GetSize(), mapNodes.GetSize()) << label;
    std::vector<int> states(mapStates.Items(), mapStates.Items() + mapStates.GetSize());
    JudgeAnswer(joint, model, candidates, states, score, pe, exact, label + " MAP");
    tally.maps++;
  }
  // The draws reach what they are for.
  EXPECT_GT(tally.explanations, 20);
  EXPECT_GT(tally.maps, 20);
  EXPECT_GT(tally.exactAnswers, 10);
  EXPECT_GT(tally.relevanceOff, 20);
  EXPECT_GT(tally.withTargets, 20);
  EXPECT_GT(tally.impliedEvidence, 5);
  for (int code = 0; code < 13; code++)
    if (code != 2) {
      EXPECT_GT(tally.codes[static_cast<size_t>(code)], 0) << "code " << code;
    }
  // What waits for the behaviours above, in the XML output.
  ::testing::Test::RecordProperty("explanations", tally.explanations);
  ::testing::Test::RecordProperty("maps", tally.maps);
  ::testing::Test::RecordProperty("samplerRefusals", tally.samplerRefusals);
  ::testing::Test::RecordProperty("pendingLikelihoods", tally.withLikelihoods);
  ::testing::Test::RecordProperty("pendingImpossible", tally.impossible);
  ::testing::Test::RecordProperty("pendingImpliedMapNodes", tally.impliedMapNodes);
  ::testing::Test::RecordProperty("pendingInterventions", tally.withInterventions);
  ::testing::Test::RecordProperty("pendingLoopyRuledOutMoves", tally.loopyRuledOutMoves);
}

}  // namespace

}  // namespace explanation_differential_test
