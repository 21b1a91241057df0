// Dynamic influence diagrams under every kind of evidence, with targets and
// under each exact algorithm code, against backward induction over the
// slices written out by the test. Random plans (support/dynamic_plan.h: a
// hidden plate chain X, sometimes driven by the decision before and seen
// through O, a plate decision D seeing some of them, a plate utility U
// sometimes paid one slice late, now and then an anchor decision before the
// slices, a contemporal cause, a terminal decision and utilities after
// them) are built in a random order and take findings and choices of any
// slice, likelihoods of any slice, interventions (slice 0 and the nodes
// outside the plate) and targets, set in a random order. The unrolled
// network, solved by Cooper's algorithm:
// - refuses exactly where the evidence is impossible, and otherwise holds
//   every policy cell the backward induction over the slices gives, a
//   likelihood weighing every configuration and an intervention telling
//   its causes nothing (support/slice_induction.h);
// - gives the same values and indexing under the belief-update codes 10,
//   11, 12 and polytree propagation (where the diagram has no loop) as
//   under code 0;
// - with targets, answers every decision and target and nothing else
//   differently: each value valid is the one without targets;
// and the best-policy algorithm recommends the choice its rule gives, or
// refuses naming the decision, under code 0 and another exact code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dynamic_plan.h"
#include "support/evidence_model.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/seed_count.h"
#include "support/slice_induction.h"

namespace plate_diagram_evidence_test {

namespace {

using tarsk_test::DynamicPlan;
using tarsk_test::SliceEvidence;
using tarsk_test::UnrolledPlan;

int TypeOf(const DynamicPlan& plan, const UnrolledPlan& u, int copy) {
  return plan.nodes[static_cast<size_t>(u.copies[static_cast<size_t>(copy)].first)].type;
}

// One configuration drawn forward, the decisions at random.
std::vector<int> Sample(const DynamicPlan& plan, const UnrolledPlan& u, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int> x(u.copies.size(), 0);
  for (size_t k = 0; k < u.copies.size(); k++) {
    int type = TypeOf(plan, u, static_cast<int>(k));
    if (type == 8) continue;
    if (type == 17) {
      x[k] = static_cast<int>(rng() % 2);
      continue;
    }
    int row = 0;
    for (int p : u.parents[k]) row = row * 2 + x[static_cast<size_t>(p)];
    const std::vector<double>& t = u.tables[k];
    x[k] = unit(rng) < t[static_cast<size_t>(row) * 2] ? 0 : 1;
    if (t[static_cast<size_t>(row) * 2 + static_cast<size_t>(x[k])] == 0) x[k] = 1 - x[k];
  }
  return x;
}

bool Below(const UnrolledPlan& u, int d, int a) {
  if (d == a) return true;
  for (int p : u.parents[static_cast<size_t>(d)])
    if (Below(u, p, a)) return true;
  return false;
}

bool OrdinaryDescendant(const DynamicPlan& plan, int d, int a) {
  if (d == a) return true;
  for (int p : plan.nodes[static_cast<size_t>(d)].parents)
    if (OrdinaryDescendant(plan, p, a)) return true;
  return false;
}

// Findings of a forward sample on chance nodes and choices of decisions,
// interventions on chance nodes (slice 0, no finding below in the unrolled
// or the dynamic network), likelihoods of chance nodes, targets.
std::vector<SliceEvidence> DrawEvidence(const DynamicPlan& plan, const UnrolledPlan& u, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<int> x = Sample(plan, u, rng);
  std::vector<SliceEvidence> items;
  size_t n = u.copies.size();
  std::vector<bool> found(n, false), busy(n, false);
  for (size_t k = 0; k < n; k++) {
    int type = TypeOf(plan, u, static_cast<int>(k));
    if (type == 8 || pick(type == 17 ? 6 : 4) != 0) continue;
    items.push_back({SliceEvidence::kFinding, u.copies[k].first, u.copies[k].second, x[k], {}});
    found[k] = busy[k] = true;
  }
  for (size_t k = 0; k < n; k++) {
    int type = TypeOf(plan, u, static_cast<int>(k));
    if (busy[k] || (type != 18 && type != 20) || u.copies[k].second != 0 || pick(2) != 0) continue;
    bool below = false;
    for (size_t j = 0; j < n && !below; j++)
      below = found[j] && (Below(u, static_cast<int>(j), static_cast<int>(k)) ||
                           OrdinaryDescendant(plan, u.copies[j].first, u.copies[k].first));
    if (below) continue;
    items.push_back({SliceEvidence::kIntervention, u.copies[k].first, 0, pick(2), {}});
    busy[k] = true;
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (size_t k = 0; k < n; k++) {
    int type = TypeOf(plan, u, static_cast<int>(k));
    if (busy[k] || (type != 18 && type != 20) || pick(3) != 0) continue;
    items.push_back({SliceEvidence::kLikelihoods, u.copies[k].first, u.copies[k].second, -1,
                     {0.05 + 0.95 * unit(rng), 0.05 + 0.95 * unit(rng)}});
    busy[k] = true;
  }
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    int type = plan.nodes[i].type;
    if ((type == 18 || type == 20) && pick(3) == 0) items.push_back({SliceEvidence::kTarget, static_cast<int>(i), 0, -1, {}});
  }
  return items;
}

// The unrolled diagram written out in the order of time, with the
// accepted evidence: findings and interventions known from the start,
// likelihoods, and the intervened nodes' tables dropped.
tarsk_test::Written WriteOut(const DynamicPlan& plan, const UnrolledPlan& u, VRK_network& unrolled,
                             const std::vector<SliceEvidence>& items, const std::vector<bool>& accepted) {
  tarsk_test::Written w;
  for (size_t k = 0; k < u.copies.size(); k++) {
    int type = TypeOf(plan, u, static_cast<int>(k));
    int h = unrolled.FindNode(u.Id(plan, static_cast<int>(k)).c_str());
    EXPECT_GE(h, 0) << u.Id(plan, static_cast<int>(k));
    w.Add(h, type == 20 ? 18 : type, u.parents[k], u.tables[k]);
  }
  std::map<int, int> known;
  std::vector<std::vector<double>> likelihoods(u.copies.size());
  std::vector<bool> controlled(u.copies.size(), false);
  for (size_t i = 0; i < items.size(); i++) {
    if (!accepted[i] || items[i].kind == SliceEvidence::kTarget) continue;
    int k = u.Copy(plan, items[i].node, items[i].slice);
    if (items[i].kind == SliceEvidence::kLikelihoods) {
      likelihoods[static_cast<size_t>(k)] = items[i].likelihoods;
      tarsk_test::EvidenceModel::Normalize(likelihoods[static_cast<size_t>(k)]);
      continue;
    }
    known[k] = items[i].outcome;
    controlled[static_cast<size_t>(k)] = items[i].kind == SliceEvidence::kIntervention;
  }
  w.Close(known);
  w.model.likelihoods = likelihoods;
  w.model.controlled = controlled;
  return w;
}

// Every valid value of the solved network by identifier: indexing parents
// and numbers.
struct Solution {
  int status = 0;
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<double>>> values;
};

Solution Read(VRK_network& net, int status) {
  Solution out;
  out.status = status;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    if (!value->IsValid()) continue;
    auto& entry = out.values[net.GetNode(h)->GetId()];
    const VRK_intArray& parents = value->GetIndexingParents();
    for (int k = 0; k < parents.GetSize(); k++) entry.first.push_back(net.GetNode(parents[k])->GetId());
    entry.second = tarsk_test::ValueOf(net, h);
  }
  return out;
}

// Each value of `other` valid is the reference's; with `all`, every value
// valid in the reference is valid in `other`.
void ExpectSameValues(const Solution& reference, const Solution& other, bool all, const std::string& where) {
  ASSERT_EQ(reference.status, other.status) << where;
  for (const auto& entry : other.values) {
    auto in = reference.values.find(entry.first);
    if (in == reference.values.end()) {
      ADD_FAILURE() << where << ": " << entry.first << " valid, not in the reference";
      continue;
    }
    EXPECT_EQ(entry.second.first, in->second.first) << where << ": indexing of " << entry.first;
    ASSERT_EQ(entry.second.second.size(), in->second.second.size()) << where << ": " << entry.first;
    for (size_t k = 0; k < entry.second.second.size(); k++)
      EXPECT_NEAR(entry.second.second[k], in->second.second[k], 1e-9) << where << ": " << entry.first << " " << k;
  }
  if (all) {
    EXPECT_EQ(reference.values.size(), other.values.size()) << where;
  }
}

TEST(PlateDiagramEvidence, LikelihoodsInterventionsTargetsAndCodesAnswerAsInductionOverTheSlices) {
  int policies = 0, impossible = 0, withLikelihoods = 0, withInterventions = 0, withTargets = 0, codes = 0,
      bestPolicies = 0;
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 1597334677u + 7u);
    DynamicPlan plan = tarsk_test::DrawDynamicPlan(rng, true, 11);
    UnrolledPlan u = tarsk_test::WriteOutDynamic(plan);
    std::vector<SliceEvidence> items = DrawEvidence(plan, u, rng);
    std::string label = "seed " + std::to_string(seed) + ", " + std::to_string(plan.slices) + " slices;";
    for (const tarsk_test::DynamicNode& n : plan.nodes) {
      label += " " + n.id + " (";
      for (int p : n.parents) label += " " + plan.nodes[static_cast<size_t>(p)].id;
      for (const auto& e : n.earlier) label += " " + plan.nodes[static_cast<size_t>(e.first)].id + "[" + std::to_string(e.second) + "]";
      label += " )";
    }
    for (const SliceEvidence& item : items) label += "; " + tarsk_test::Describe(item, plan);
    SCOPED_TRACE(label);

    VRK_network net;
    std::vector<int> handles =
        tarsk_test::BuildDynamic(net, plan, seed % 2 ? tarsk_test::ShuffledDynamicOrder(plan, rng) : tarsk_test::DynamicPlanOrder(plan));
    if (::testing::Test::HasFailure()) return;
    std::vector<int> order(items.size());
    for (size_t i = 0; i < items.size(); i++) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<bool> accepted(items.size(), false);
    bool targets = false;
    for (int i : order) {
      const SliceEvidence& item = items[static_cast<size_t>(i)];
      // The targets go on a copy of the unrolled network below.
      if (item.kind == SliceEvidence::kTarget) continue;
      int status = tarsk_test::Enter(net, handles[static_cast<size_t>(item.node)], item);
      EXPECT_EQ(status, 0) << tarsk_test::Describe(item, plan) << ": " << net.GetLogger()->GetLastErrorMessage();
      accepted[static_cast<size_t>(i)] = status == 0;
      withLikelihoods += item.kind == SliceEvidence::kLikelihoods ? 1 : 0;
      withInterventions += item.kind == SliceEvidence::kIntervention ? 1 : 0;
    }
    VRK_network unrolled;
    std::vector<int> map;
    ASSERT_EQ(net.UnrollNetwork(unrolled, map), 0);
    VRK_network unsolved(unrolled);
    tarsk_test::Written w = WriteOut(plan, u, unrolled, items, accepted);
    if (::testing::Test::HasFailure()) return;
    int status = unrolled.UpdateBeliefs();
    if (tarsk_test::Mass(w.model, w.evidence) == 0) {
      EXPECT_EQ(status, -43);
      impossible++;
      continue;
    }
    ASSERT_EQ(status, 0) << unrolled.GetLogger()->GetLastErrorMessage();
    policies += tarsk_test::CheckPolicies(unrolled, w);
    Solution reference = Read(unrolled, status);

    // Other exact codes give the same solution.
    std::vector<unsigned> others = {10, 11, 12};
    // Polytree propagation where the diagram, utilities included (the
    // solver makes them chance nodes), has no loop.
    if (unsolved.IsSinglyConnected() == 1) others.push_back(2);
    for (unsigned code : others) {
      VRK_network copy(unsolved);
      copy.GetLogger()->SetRedirect(nullptr);
      copy.SetDefaultBNAlgorithm(code);
      ExpectSameValues(reference, Read(copy, copy.UpdateBeliefs()), true, "code " + std::to_string(code));
      codes++;
    }
    // With targets: decisions and targets valid, every valid value the
    // one without targets.
    {
      VRK_network copy(unsolved);
      copy.GetLogger()->SetRedirect(nullptr);
      std::vector<int> wanted;
      for (const SliceEvidence& item : items)
        if (item.kind == SliceEvidence::kTarget)
          for (int s = 0; s < plan.slices; s++) {
            int h = copy.FindNode(u.Id(plan, u.Copy(plan, item.node, s)).c_str());
            if (std::find(wanted.begin(), wanted.end(), h) != wanted.end()) continue;
            ASSERT_EQ(copy.SetTarget(h, true), 0);
            wanted.push_back(h);
          }
      if (!wanted.empty()) {
        targets = true;
        withTargets++;
        copy.SetDefaultBNAlgorithm(seed % 4 == 0 ? 0u : others[static_cast<size_t>(seed) % others.size()]);
        int targeted = copy.UpdateBeliefs();
        Solution answer = Read(copy, targeted);
        ExpectSameValues(reference, answer, false, "targets");
        for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
          bool decision = copy.GetNode(h)->GetType() == VRK_nodeDef::kDecision;
          bool target = std::find(wanted.begin(), wanted.end(), h) != wanted.end();
          if ((decision || target) && reference.values.count(copy.GetNode(h)->GetId())) {
            EXPECT_TRUE(copy.GetNode(h)->GetValue()->IsValid()) << "targets: " << copy.GetNode(h)->GetId();
          }
        }
        tarsk_test::CheckPolicies(copy, w);
      }
    }
    (void)targets;
    // The best policy under code 0 and another exact code.
    for (unsigned code : {0u, others[static_cast<size_t>(seed) % 3]}) {
      VRK_network copy(unsolved);
      copy.SetDefaultBNAlgorithm(code);
      bestPolicies += tarsk_test::CheckBestPolicy(copy, w) ? 1 : 0;
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(policies, 20);
  EXPECT_GT(withLikelihoods, 20);
  EXPECT_GT(withInterventions, 5);
  EXPECT_GT(withTargets, 5);
  EXPECT_GT(bestPolicies, 5);
  std::printf("[ counts   ] %d policies, %d impossible, %d likelihoods, %d interventions, %d with targets, %d other "
              "codes, %d best-policy choices\n",
              policies, impossible, withLikelihoods, withInterventions, withTargets, codes, bestPolicies);
}

}  // namespace

}  // namespace plate_diagram_evidence_test
