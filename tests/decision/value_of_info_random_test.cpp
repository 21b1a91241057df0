// Value of information on random small influence diagrams against backward
// induction over the enumerated joint: for every configuration of what is
// known before the point of view, the expected utility when the observed
// nodes are seen before the decision minus that when they are not. The
// points of view are any action up to the decision, among them noisy-MAX
// nodes and nodes above an earlier observation; the diagrams carry
// findings, likelihoods and choices, some of them impossible together, in
// which case the computation is refused and the request keeps its last
// result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/network_diff.h"
#include "support/random_influence_diagram.h"
#include "support/seed_count.h"

namespace value_of_info_random_test {

namespace {

using tarsk_test::Assignment;
using tarsk_test::InfluenceModel;

// The actions as the request must list them: for each decision in order
// (they are linked in order), its parents not listed yet, then the
// decision. A parent's identifier is C or D and its creation index, and
// arcs only go forward, so the parents seen together come causes first and
// by identifier alike: in the order of their indices.
std::vector<int> ExpectedActions(const InfluenceModel& m) {
  std::vector<int> out;
  for (int d : m.decisions) {
    std::vector<int> parents = m.nodes[static_cast<size_t>(d)].parents;
    std::sort(parents.begin(), parents.end());
    for (int p : parents)
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    out.push_back(d);
  }
  return out;
}

bool Below(const InfluenceModel& m, int node, int above) {
  if (node == above) return true;
  for (int p : m.nodes[static_cast<size_t>(node)].parents)
    if (Below(m, p, above)) return true;
  return false;
}

// Findings, choices and likelihoods on random nodes (with zeros among the
// likelihoods), and where asked interventions; what the network refuses is
// left out.
void SetEvidence(tarsk_test::RandomDiagram& g, std::mt19937& rng, bool interventions = false) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (const InfluenceModel::Node& n : g.model.nodes) {
    if (n.type == 8) continue;
    VRK_nodeVal* value = g.net.GetNode(n.handle)->GetValue();
    int kind = pick(n.type == 17 ? 6 : 8);
    if (kind == 0) {
      value->SetEvidence(pick(n.outcomes));
    } else if (kind == 1 && n.type == 18) {
      std::vector<double> likelihoods;
      for (int k = 0; k < n.outcomes; k++) likelihoods.push_back(pick(3) == 0 ? 0.0 : 0.1 + 0.3 * pick(3));
      value->SetVirtualEvidence(likelihoods);
    } else if (kind == 2 && n.type == 18 && interventions) {
      value->ControlValue(pick(n.outcomes));
    }
  }
  g.RefreshEvidence();
}

struct Counts {
  int computed = 0, refused = 0, noisyViews = 0, viewsAbove = 0, cells = 0, reordered = 0;
};

// A request on the diagram (its evidence set): a decision without a
// choice, one or two nodes not below it to be seen, a point of view up to
// it (mostly an observation, most of all a noisy-MAX one or one above an
// earlier observation); its result against the backward induction.
void CheckRandomRequest(tarsk_test::RandomDiagram& g, std::mt19937& rng, Counts& counts) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const InfluenceModel& m = g.model;
  VRK_valueOfInfo request(&g.net);
  std::vector<int> actions;
  for (int k = 0; k < request.GetActions().GetSize(); k++) actions.push_back(g.indexOf.at(request.GetActions()[k]));
  ASSERT_EQ(actions, ExpectedActions(m));
  std::vector<int> free;
  for (int d : m.decisions)
    if (g.Evidence(d) < 0) free.push_back(d);
  if (free.empty()) return;
  int decision = free[static_cast<size_t>(pick(static_cast<int>(free.size())))];
  std::vector<int> candidates, seen;
  for (size_t i = 0; i < m.nodes.size(); i++)
    if (m.nodes[i].type == 18 && !Below(m, static_cast<int>(i), decision)) candidates.push_back(static_cast<int>(i));
  if (candidates.empty()) return;
  std::shuffle(candidates.begin(), candidates.end(), rng);
  seen.assign(candidates.begin(), candidates.begin() + std::min<size_t>(candidates.size(), 1 + pick(2)));
  size_t at = static_cast<size_t>(std::find(actions.begin(), actions.end(), decision) - actions.begin());
  std::vector<int> observations, telling;
  for (size_t k = 0; k < at; k++) {
    int x = actions[k];
    if (m.nodes[static_cast<size_t>(x)].type != 18) continue;
    observations.push_back(x);
    bool disturbed = g.engineTypes[static_cast<size_t>(x)] == VRK_nodeDef::kNoisyMax;
    for (size_t j = 0; j < k; j++) disturbed = disturbed || Below(m, actions[j], x);
    if (disturbed) telling.push_back(x);
  }
  int choice = pick(4);
  const std::vector<int>& from = choice < 2 && !telling.empty() ? telling : observations;
  int view = choice < 3 && !from.empty() ? from[static_cast<size_t>(pick(static_cast<int>(from.size())))]
                                         : actions[static_cast<size_t>(pick(static_cast<int>(at) + 1))];
  for (int x : seen) ASSERT_EQ(request.AddNode(m.nodes[static_cast<size_t>(x)].handle), 0);
  ASSERT_EQ(request.SetDecision(m.nodes[static_cast<size_t>(decision)].handle), 0);
  ASSERT_EQ(request.SetPointOfView(m.nodes[static_cast<size_t>(view)].handle), 0);
  if (pick(3) == 0) g.net.SetDefaultIDAlgorithm(1);

  // What is known before the point of view, and the order of what comes
  // after it without and with the observations (those the decision would
  // not know are seen just before it).
  size_t viewAt = static_cast<size_t>(std::find(actions.begin(), actions.end(), view) - actions.begin());
  std::vector<int> known, without, with;
  for (size_t k = 0; k < actions.size(); k++) {
    if (g.Evidence(actions[k]) >= 0) continue;
    (k < viewAt ? known : without).push_back(actions[k]);
  }
  auto listed = [](const std::vector<int>& list, int x) { return std::find(list.begin(), list.end(), x) != list.end(); };
  bool passed = false;
  for (int x : without) {
    if (x == decision) {
      for (int s : seen)
        if (g.Evidence(s) < 0 && !listed(known, s) && !listed(with, s)) with.push_back(s);
      passed = true;
    } else if (passed && listed(seen, x)) {
      continue;  // seen before the decision now
    }
    with.push_back(x);
  }
  std::vector<int> listWithout = known, listWith = known;
  listWithout.insert(listWithout.end(), without.begin(), without.end());
  listWith.insert(listWith.end(), with.begin(), with.end());
  bool noisy = g.engineTypes[static_cast<size_t>(view)] == VRK_nodeDef::kNoisyMax;
  bool above = false;
  for (size_t k = 0; k < viewAt; k++) above = above || (m.nodes[static_cast<size_t>(view)].type == 18 && Below(m, actions[k], view));

  Assignment evidence = g.EvidenceAssignment();
  VRK_network before(g.net);
  int status = g.net.ValueOfInfoUpdate(request);
  EXPECT_EQ(tarsk_test::NetworkDifferences(before, g.net), std::vector<std::string>{});
  if (tarsk_test::Mass(m, evidence) == 0) {
    EXPECT_NE(status, 0) << "the evidence is impossible";
    EXPECT_EQ(request.GetValues().GetSize(), 0);
    counts.refused++;
    return;
  }
  ASSERT_EQ(status, 0) << g.net.GetLogger()->GetLastErrorMessage();
  counts.computed++;
  // The same request with its observations listed the other way round:
  // the same indexing nodes and values, bit for bit.
  if (seen.size() > 1) {
    VRK_valueOfInfo reversed(&g.net);
    for (auto x = seen.rbegin(); x != seen.rend(); ++x)
      ASSERT_EQ(reversed.AddNode(m.nodes[static_cast<size_t>(*x)].handle), 0);
    ASSERT_EQ(reversed.SetDecision(m.nodes[static_cast<size_t>(decision)].handle), 0);
    ASSERT_EQ(reversed.SetPointOfView(m.nodes[static_cast<size_t>(view)].handle), 0);
    ASSERT_EQ(g.net.ValueOfInfoUpdate(reversed), 0);
    ASSERT_EQ(reversed.GetIndexingNodes().GetSize(), request.GetIndexingNodes().GetSize());
    for (int k = 0; k < request.GetIndexingNodes().GetSize(); k++)
      EXPECT_EQ(reversed.GetIndexingNodes()[k], request.GetIndexingNodes()[k]) << "indexing node " << k;
    ASSERT_EQ(reversed.GetValues().GetSize(), request.GetValues().GetSize());
    for (int k = 0; k < request.GetValues().GetSize(); k++)
      EXPECT_EQ(reversed.GetValues().GetItem(k), request.GetValues().GetItem(k)) << "value " << k;
    counts.reordered++;
  }
  counts.noisyViews += noisy ? 1 : 0;
  counts.viewsAbove += above ? 1 : 0;
  std::vector<int> indexing;
  for (int k = 0; k < request.GetIndexingNodes().GetSize(); k++) {
    int i = g.indexOf.at(request.GetIndexingNodes()[k]);
    EXPECT_TRUE(listed(known, i)) << "indexed by " << g.net.GetNode(m.nodes[static_cast<size_t>(i)].handle)->GetId()
                                  << ", not known before the point of view";
    indexing.push_back(i);
  }
  tarsk_test::ForEach(m, known, evidence, [&](const Assignment& a) {
    if (tarsk_test::Mass(m, a) == 0) return;
    Assignment fixed = a;
    double informed = 0, uninformed = 0;
    ASSERT_TRUE(tarsk_test::Induction(m, listWith, known.size(), fixed, informed));
    ASSERT_TRUE(tarsk_test::Induction(m, listWithout, known.size(), fixed, uninformed));
    VRK_intArray coordinates;
    for (int i : indexing) coordinates.Add(a[static_cast<size_t>(i)]);
    coordinates.Add(0);
    EXPECT_NEAR(request.GetValues().GetItemAt(coordinates), informed - uninformed, 1e-9);
    counts.cells++;
  });
}

TEST(ValueOfInfoRandom, EveryCellIsTheGainOfSeeingBeforeTheDecision) {
  Counts counts;
  for (int seed : tarsk_test::Seeds(300)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 40503u + 7u);
    tarsk_test::RandomDiagram g;
    tarsk_test::BuildRandomDiagram(g, rng);
    SetEvidence(g, rng);
    CheckRandomRequest(g, rng, counts);
  }
  // The draws reach what they are for.
  EXPECT_GT(counts.computed, 50);
  EXPECT_GT(counts.refused, 0);
  EXPECT_GT(counts.cells, counts.computed);
  EXPECT_GT(counts.reordered, 20);
  if (tarsk_test::Seeds(300).size() > 300)
    std::printf("[ counts   ] %d requests computed, %d refused, %d cells, %d asked again with the observations the "
                "other way round\n",
                counts.computed, counts.refused, counts.cells, counts.reordered);
}

// The requests above on diagrams built in another creation order, with
// interventions among the evidence (the intervened node's table drops out
// of the induction), relevance reasoning off now and then (so that nothing
// is implied or refused when set, and impossible evidence is met more
// often), targets on the network and each exact belief update: the gain of
// seeing follows the evidence alone.
TEST(ValueOfInfoRandom, CreationOrderInterventionsRelevanceOffAndTargetsChangeNothingButTheEvidence) {
  Counts counts;
  int rebuilt = 0, relevanceOff = 0, withTargets = 0, withInterventions = 0;
  for (int seed : tarsk_test::Seeds(200)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 2891336453u + 11u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    tarsk_test::RandomDiagram g;
    tarsk_test::BuildRandomDiagram(g, rng);
    if (pick(2) == 0) {
      std::vector<int> creation(g.model.nodes.size());
      for (size_t i = 0; i < creation.size(); i++) creation[i] = static_cast<int>(i);
      std::shuffle(creation.begin(), creation.end(), rng);
      ASSERT_NO_FATAL_FAILURE(g.Rebuild(creation));
      rebuilt++;
    }
    if (pick(3) == 0) {
      g.net.SetRelevanceOn(false);
      relevanceOff++;
    }
    const unsigned kExact[] = {0, 10, 11, 12};
    g.net.SetDefaultBNAlgorithm(kExact[pick(4)]);
    SetEvidence(g, rng, true);
    bool controlled = std::find(g.model.controlled.begin(), g.model.controlled.end(), true) != g.model.controlled.end();
    withInterventions += controlled ? 1 : 0;
    bool targets = false;
    for (const InfluenceModel::Node& n : g.model.nodes)
      if (pick(4) == 0) targets = g.net.SetTarget(n.handle, true) == 0 || targets;
    withTargets += targets ? 1 : 0;
    CheckRandomRequest(g, rng, counts);
  }
  EXPECT_GT(counts.computed, 40);
  EXPECT_GT(counts.refused, 0);
  EXPECT_GT(rebuilt, 50);
  EXPECT_GT(relevanceOff, 30);
  EXPECT_GT(withTargets, 50);
  EXPECT_GT(withInterventions, 30);
}

// Diagrams drawn around a point of view the computation could disturb: A
// (sometimes noisy-MAX, of a cause P) above B, which D1 sees; D2, after
// D1, sees A and sometimes B; X below A (and sometimes D1) is what may be
// seen before D2; U over X and D2, sometimes a second utility over D1 and
// B. Random tables with zeros, random evidence.
TEST(ValueOfInfoRandom, PointsOfViewAboveAnEarlierObservationOrNoisyMax) {
  Counts counts;
  for (int seed : tarsk_test::Seeds(150)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 69069u + 3u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto outcomes = [&] { return 2 + (pick(3) == 0 ? 1 : 0); };
    tarsk_test::RandomDiagram g;
    bool noisy = pick(2) == 1;
    int p = noisy ? g.Add(18, "P", outcomes(), {}, rng) : -1;
    int a = g.Add(noisy ? VRK_nodeDef::kNoisyMax : 18, "A", outcomes(), noisy ? std::vector<int>{p} : std::vector<int>{}, rng);
    int b = g.Add(pick(4) == 0 ? 20 : 18, "B", outcomes(), {a}, rng);
    int d1 = g.Add(17, "D1", outcomes(), {b}, rng);
    std::vector<int> sees{d1, a};
    if (pick(2)) sees.push_back(b);
    std::sort(sees.begin(), sees.end());
    int d2 = g.Add(17, "D2", outcomes(), sees, rng);
    int x = g.Add(18, "X", outcomes(), pick(2) ? std::vector<int>{a, d1} : std::vector<int>{a}, rng);
    g.Add(8, "U", 1, {x, d2}, rng);
    if (pick(2)) g.Add(8, "U1", 1, {b, d1}, rng);
    g.RefreshEvidence();
    SetEvidence(g, rng);
    CheckRandomRequest(g, rng, counts);
  }
  EXPECT_GT(counts.computed, 50);
  EXPECT_GT(counts.noisyViews, 0);
  EXPECT_GT(counts.viewsAbove, 10);
}

// Chains of up to twelve chance nodes (two to four outcomes, each node
// below one or two earlier ones) with tables of fractions w / s that round
// in doubles, a decision D of two or three choices and U over the last
// node, another node and D, each row's first choice the best by at least
// 0.1: whatever is seen, D takes its first choice, so seeing any node is
// worth exactly 0, with utilities near 0 or carrying a constant of up to
// 2^60 of either sign. The two solves reach the same sum in other orders,
// and the value must read 0, not their rounding.
TEST(ValueOfInfoRandom, InformationThatChangesNoChoiceReadsZeroAtAnyScale) {
  int withConstant = 0;
  for (int seed : tarsk_test::Seeds(300)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 1103515245u + 12345u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    VRK_network net;
    std::vector<int> nodes, outcomes;
    int m = 1 + pick(12);
    for (int i = 0; i < m; i++) {
      std::vector<int> parents;
      for (int j = 0; j < i && parents.size() < 2; j++)
        if (pick(3) == 0) parents.push_back(j);
      if (i > 0 && parents.empty()) parents.push_back(i - 1);
      int k = 2 + pick(3), rows = 1;
      for (int p : parents) rows *= outcomes[static_cast<size_t>(p)];
      std::vector<double> table;
      for (int r = 0; r < rows; r++) {
        std::vector<int> w;
        int sum = 0;
        for (int o = 0; o < k; o++) sum += (w.emplace_back(1 + pick(97)), w.back());
        for (int o = 0; o < k; o++) table.push_back(static_cast<double>(w[static_cast<size_t>(o)]) / sum);
      }
      int h = tarsk_test::AddNode(net, VRK_nodeDef::kCpt, ("C" + std::to_string(i)).c_str(), k);
      for (int p : parents) ASSERT_EQ(net.AddArc(nodes[static_cast<size_t>(p)], h), 0);
      ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(table), 0);
      nodes.push_back(h);
      outcomes.push_back(k);
    }
    int choices = 2 + pick(2);
    int d = tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "D", choices);
    std::vector<int> over{m - 1};
    if (int other = pick(m); other != m - 1) over.push_back(other);
    double k = pick(2) == 0 ? 0.0 : std::ldexp(pick(2) == 0 ? 1.0 : -1.0, pick(61));
    withConstant += k != 0 ? 1 : 0;
    int u = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "U", 0);
    int rows = 1;
    for (int i : over) {
      ASSERT_EQ(net.AddArc(nodes[static_cast<size_t>(i)], u), 0);
      rows *= outcomes[static_cast<size_t>(i)];
    }
    ASSERT_EQ(net.AddArc(d, u), 0);
    std::vector<double> table;
    for (int r = 0; r < rows; r++) {
      double best = k + pick(1000) / 10.0;
      table.push_back(best);
      for (int c = 1; c < choices; c++) table.push_back(best - 0.1 - pick(100) / 10.0);
    }
    ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(table), 0);
    VRK_valueOfInfo request(&net);
    ASSERT_EQ(request.AddNode(nodes[static_cast<size_t>(pick(m))]), 0);
    ASSERT_EQ(request.SetDecision(d), 0);
    ASSERT_EQ(net.ValueOfInfoUpdate(request), 0) << net.GetLogger()->GetLastErrorMessage();
    ASSERT_EQ(request.GetValues().GetSize(), 1);
    EXPECT_EQ(request.GetValues()[0], 0.0) << "K " << k << ", " << m << " chance nodes";
  }
  EXPECT_GT(withConstant, 100);
}

}  // namespace

}  // namespace value_of_info_random_test
