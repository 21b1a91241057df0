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
#include "support/ordered_entry.h"
#include "support/refusal_checks.h"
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

// The seed, the slice count and every node's parents (earlier slices in
// brackets), to name a failing draw.
std::string PlanLabel(int seed, const DynamicPlan& plan) {
  std::string label = "seed " + std::to_string(seed) + ", " + std::to_string(plan.slices) + " slices;";
  for (const tarsk_test::DynamicNode& n : plan.nodes) {
    label += " " + n.id + " (";
    for (int p : n.parents) label += " " + plan.nodes[static_cast<size_t>(p)].id;
    for (const auto& e : n.earlier)
      label += " " + plan.nodes[static_cast<size_t>(e.first)].id + "[" + std::to_string(e.second) + "]";
    label += " )";
  }
  return label;
}

TEST(PlateDiagramEvidence, LikelihoodsInterventionsTargetsAndCodesAnswerAsInductionOverTheSlices) {
  int policies = 0, impossible = 0, withLikelihoods = 0, withInterventions = 0, withTargets = 0, codes = 0,
      bestPolicies = 0;
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 1597334677u + 7u);
    DynamicPlan plan = tarsk_test::DrawDynamicPlan(rng, true, 11);
    UnrolledPlan u = tarsk_test::WriteOutDynamic(plan);
    std::vector<SliceEvidence> items = DrawEvidence(plan, u, rng);
    std::string label = PlanLabel(seed, plan);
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


// Impossible evidence in some slice. The draws above, their targets left
// out, take one more finding or likelihood (a 0 at an outcome) that the
// rest of the evidence leaves probability 0, in half of the plans; the
// diagram is built in the plan's order, in a shuffled one and read back
// from that one's text, each with relevance reasoning on and off (set
// before the evidence), the evidence set in a random order (the one ruled
// out now and then last, after an update). By every route and under both
// solvers, the dynamic network's own update and the update of the network
// unroll gives:
// - refuse -43 exactly where enumeration of the unrolled diagram finds
//   the evidence accepted impossible (decisions without a choice counting
//   as uniform), and answer no -43 otherwise;
// - a refusal changes nothing (tables, evidence, values) and says the same
//   by every route that holds the same evidence, for each solver;
// and every finding the network refuses as it is set is one the evidence
// accepted before it rules out.
TEST(PlateDiagramEvidence, ImpossibleEvidenceInASliceIsRefusedAlikeByEveryRoute) {
  int impossible = 0, possible = 0, refusedAtSetting = 0, updates = 0, compared = 0, placed = 0;
  for (int seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u + 19u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    DynamicPlan plan = tarsk_test::DrawDynamicPlan(rng, true, 11);
    // More truth tables than the draws make, so that evidence is ruled
    // out more often.
    for (tarsk_test::DynamicNode& n : plan.nodes)
      if (n.type == 18 && pick(3) == 0) n.type = 20;
    UnrolledPlan u = tarsk_test::WriteOutDynamic(plan);
    std::vector<SliceEvidence> items;
    for (const SliceEvidence& item : DrawEvidence(plan, u, rng))
      if (item.kind != SliceEvidence::kTarget) items.push_back(item);
    // The unrolled network of the plan without evidence, for the
    // enumeration's model.
    VRK_network reference, referenceUnrolled;
    tarsk_test::BuildDynamic(reference, plan, tarsk_test::DynamicPlanOrder(plan));
    std::vector<int> map;
    ASSERT_EQ(reference.UnrollNetwork(referenceUnrolled, map), 0);
    auto massOf = [&](const std::vector<SliceEvidence>& set, const std::vector<bool>& accepted) {
      tarsk_test::Written w = WriteOut(plan, u, referenceUnrolled, set, accepted);
      return tarsk_test::Mass(w.model, w.evidence);
    };
    // One finding or likelihood more that the rest rules out, on a chance
    // copy without evidence and below no intervention (which would then be
    // refused or not by the order); where none is, a finding that is
    // possible with the rest and then one that it rules out.
    int ruledOut = -1;
    if (pick(2) == 0) {
      std::vector<bool> busy(u.copies.size(), false);
      std::vector<int> intervened;
      for (const SliceEvidence& item : items) {
        busy[static_cast<size_t>(u.Copy(plan, item.node, item.slice))] = true;
        if (item.kind == SliceEvidence::kIntervention) intervened.push_back(u.Copy(plan, item.node, item.slice));
      }
      const bool likelihood = pick(2) == 0;
      // The free chance copies, from a random start.
      std::vector<int> free;
      const size_t start = static_cast<size_t>(pick(static_cast<int>(u.copies.size())));
      for (size_t k = 0; k < u.copies.size(); k++) {
        const int copy = static_cast<int>((start + k) % u.copies.size());
        const int type = TypeOf(plan, u, copy);
        if (busy[static_cast<size_t>(copy)] || (type != 18 && type != 20)) continue;
        bool below = false;
        for (int c : intervened)
          below = below || Below(u, copy, c) ||
                  OrdinaryDescendant(plan, u.copies[static_cast<size_t>(copy)].first, u.copies[static_cast<size_t>(c)].first);
        if (!below) free.push_back(copy);
      }
      auto itemAt = [&](int copy, int o, bool asLikelihood) {
        SliceEvidence extra{asLikelihood ? SliceEvidence::kLikelihoods : SliceEvidence::kFinding,
                            u.copies[static_cast<size_t>(copy)].first, u.copies[static_cast<size_t>(copy)].second,
                            asLikelihood ? -1 : o, {}};
        if (asLikelihood) extra.likelihoods = o == 0 ? std::vector<double>{1, 0} : std::vector<double>{0, 1};
        return extra;
      };
      auto massWith = [&](std::vector<SliceEvidence> set, const std::vector<SliceEvidence>& more) {
        for (const SliceEvidence& m : more) set.push_back(m);
        return massOf(set, std::vector<bool>(set.size(), true));
      };
      for (size_t k = 0; k < free.size() && ruledOut < 0; k++)
        for (int o = 0; o < 2 && ruledOut < 0; o++) {
          const SliceEvidence extra = itemAt(free[k], o, likelihood);
          if (massWith(items, {extra}) > 0) continue;
          items.push_back(extra);
          ruledOut = static_cast<int>(items.size()) - 1;
        }
      for (size_t k = 0; k < free.size() && ruledOut < 0; k++)
        for (int o = 0; o < 2 && ruledOut < 0; o++) {
          const SliceEvidence first = itemAt(free[k], o, false);
          if (massWith(items, {first}) == 0) continue;
          for (size_t j = k + 1; j < free.size() && ruledOut < 0; j++)
            for (int q = 0; q < 2 && ruledOut < 0; q++) {
              const SliceEvidence second = itemAt(free[j], q, likelihood);
              if (massWith(items, {first, second}) > 0) continue;
              items.push_back(first);
              items.push_back(second);
              ruledOut = static_cast<int>(items.size()) - 1;
            }
        }
      placed += ruledOut >= 0 ? 1 : 0;
    }
    std::string label = PlanLabel(seed, plan);
    for (size_t i = 0; i < items.size(); i++)
      label += "; " + tarsk_test::Describe(items[i], plan) + (static_cast<int>(i) == ruledOut ? " (ruled out)" : "");
    SCOPED_TRACE(label);

    // What each route answered, by solver: the evidence accepted, the
    // dynamic update's status and message, the unrolled one's status.
    struct Answer {
      std::vector<bool> accepted;
      int status[2] = {0, 0}, unrolledStatus[2] = {0, 0};
      std::string message[2];
      std::string route;
    };
    std::vector<Answer> answers;
    std::string text;
    for (int r = 0; r < 3; r++) {
      for (bool relevance : {true, false}) {
        Answer answer;
        answer.route = std::string(r == 0 ? "plan order" : r == 1 ? "shuffled" : "read back") +
                       (relevance ? ", relevance on" : ", relevance off");
        SCOPED_TRACE(answer.route);
        VRK_network net;
        std::vector<int> handles;
        if (r == 2) {
          ASSERT_EQ(net.ReadString(text.c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
          for (const tarsk_test::DynamicNode& n : plan.nodes) handles.push_back(net.FindNode(n.id.c_str()));
        } else {
          handles = tarsk_test::BuildDynamic(net, plan,
                                             r == 0 ? tarsk_test::DynamicPlanOrder(plan) : tarsk_test::ShuffledDynamicOrder(plan, rng));
          if (r == 1 && text.empty()) {
            ASSERT_EQ(net.WriteString(text), 0);
          }
        }
        if (::testing::Test::HasFailure()) return;
        net.SetRelevanceOn(relevance);
        std::vector<int> order(items.size());
        for (size_t i = 0; i < items.size(); i++) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), rng);
        // The one ruled out now and then last, after an update whose
        // values a refusal must keep.
        const bool last = ruledOut >= 0 && pick(2) == 0;
        if (last) {
          order.erase(std::find(order.begin(), order.end(), ruledOut));
          order.push_back(ruledOut);
        }
        tarsk_test::OrderedEntry entry;
        entry.enter = [&](int i) {
          if (last && i == ruledOut) net.UpdateBeliefs();
          const SliceEvidence& item = items[static_cast<size_t>(i)];
          return tarsk_test::Enter(net, handles[static_cast<size_t>(item.node)], item);
        };
        entry.mass = [&](const std::vector<bool>& upTo) { return massOf(items, upTo); };
        entry.describe = [&](int i) {
          return tarsk_test::Describe(items[static_cast<size_t>(i)], plan) + " (" +
                 net.GetLogger()->GetLastErrorMessage() + ")";
        };
        refusedAtSetting += tarsk_test::EnterInOrder(entry, order, items.size(), answer.accepted);
        const bool ruledOutNow = massOf(items, answer.accepted) == 0;
        (ruledOutNow ? impossible : possible)++;
        for (int solver : {0, 1}) {
          SCOPED_TRACE(solver == 0 ? "Cooper's algorithm" : "best policy");
          net.SetDefaultIDAlgorithm(static_cast<unsigned>(solver));
          tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
          tarsk_test::ExpectNextRefusal(net);
          const int status = net.UpdateBeliefs();
          updates++;
          answer.status[solver] = status;
          if (ruledOutNow) {
            EXPECT_EQ(status, -43) << "the dynamic update of impossible evidence: "
                                   << net.GetLogger()->GetLastErrorMessage();
            tarsk_test::CheckRefusal(net, status, before, "dynamic update");
            answer.message[solver] = net.GetLogger()->GetLastErrorMessage();
          } else {
            EXPECT_NE(status, -43) << "the dynamic update of possible evidence: "
                                   << net.GetLogger()->GetLastErrorMessage();
          }
          VRK_network unrolled;
          std::vector<int> unrolledMap;
          ASSERT_EQ(net.UnrollNetwork(unrolled, unrolledMap), 0);
          unrolled.GetLogger()->SetRedirect(nullptr);
          tarsk_test::NetworkState unrolledBefore = tarsk_test::CaptureState(unrolled);
          tarsk_test::ExpectNextRefusal(unrolled);
          answer.unrolledStatus[solver] = unrolled.UpdateBeliefs();
          if (ruledOutNow) {
            EXPECT_EQ(answer.unrolledStatus[solver], -43) << "the unrolled update of impossible evidence";
            tarsk_test::CheckRefusal(unrolled, answer.unrolledStatus[solver], unrolledBefore, "unrolled update");
          } else {
            EXPECT_NE(answer.unrolledStatus[solver], -43) << "the unrolled update of possible evidence: "
                                                           << unrolled.GetLogger()->GetLastErrorMessage();
          }
        }
        answers.push_back(answer);
        if (::testing::Test::HasFailure()) return;
      }
    }
    // The same evidence, the same answer by every route.
    for (size_t a = 1; a < answers.size(); a++)
      for (size_t b = 0; b < a; b++) {
        if (answers[a].accepted != answers[b].accepted) continue;
        compared++;
        for (int solver : {0, 1}) {
          const std::string pair = answers[a].route + " against " + answers[b].route + ", solver " + std::to_string(solver);
          EXPECT_EQ(answers[a].status[solver], answers[b].status[solver]) << pair;
          EXPECT_EQ(answers[a].unrolledStatus[solver], answers[b].unrolledStatus[solver]) << pair;
          EXPECT_EQ(answers[a].message[solver], answers[b].message[solver]) << pair;
        }
      }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(impossible, 10);
  EXPECT_GT(possible, 10);
  std::printf("[ counts   ] impossible evidence in a slice: %d plans given evidence ruled out, %d routes impossible, %d "
              "possible, %d findings refused as set, %d dynamic updates, %d route pairs compared\n",
              placed, impossible, possible, refusedAtSetting, updates, compared);
}

}  // namespace

}  // namespace plate_diagram_evidence_test
