// The belief update does not depend on how the network came to be. One
// random network of probability and truth tables (support/network_plan.h)
// is built several ways: its nodes created in a random order, its arcs
// added in another random order once every node exists (each table laid
// out for the parent order that gave), its evidence (findings,
// likelihoods, interventions) and targets set in a random order, relevance
// reasoning on, off before the evidence or switched off after it, and read
// back from the text of one of them. Under every algorithm code each way
// must answer alike, and as enumeration of the test's own model says:
// - the evidence each way holds is what was set, and the outcomes
//   propagation implies are the same whatever the order (routes with the
//   same relevance switch and the same evidence accepted);
// - an update refuses exactly when what it is asked for (the targets, else
//   every node) depends on impossible evidence (support/dependence_oracle.h),
//   but where a sampler keeps no sample (-5) or polytree propagation meets
//   a loop (-1); loopy propagation refuses impossible evidence with -5;
// - the values asked for are valid and are the posteriors given the
//   evidence they depend on: exactly for the exact codes (and loopy
//   propagation on networks without loops), within five standard errors of
//   rejection sampling for the samplers (four times that for backward and
//   EPIS sampling); on networks with loops, loopy propagation gives each a
//   distribution with 0 only where the posterior is 0, and the posterior
//   itself where the evidence cuts every loop that matters (LoopyIsExact);
// - the probability of the evidence is the model's, 0 when impossible, by
//   the junction tree and by the chain rule;
// - a refused finding has a reason: with the evidence accepted before it,
//   it has probability 0.
// The evidence is a forward sample's findings, interventions on nodes no
// finding lies below (an intervention is refused above an observation,
// whatever the order), likelihoods, and now and then one finding the rest
// rules out.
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
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/evidence_model.h"
#include "support/network_builder.h"
#include "support/network_plan.h"
#include "support/ordered_entry.h"
#include "support/planned_evidence.h"
#include "support/random_network.h"
#include "support/seed_count.h"
#include "support/value_validity.h"

namespace creation_order_update_test {

namespace {

using tarsk_test::EvidenceModel;
using tarsk_test::NetworkPlan;
using tarsk_test::WithEvidence;
typedef tarsk_test::PlannedEvidence Item;

// How a route treats relevance reasoning.
enum Relevance { kOn, kOffBefore, kOffAfter };

struct Route {
  std::string name;
  VRK_network net;
  std::vector<int> handles;  // by plan index
  std::vector<bool> accepted;
  Relevance relevance = kOn;
  std::string evidence;  // the evidence state after setting, as text
};

bool IsSampler(int code) { return (code >= 1 && code <= 8 && code != 2); }
bool IsExact(int code) { return code == 0 || code == 2 || code >= 10; }

struct Counts {
  int updates = 0, refusals = 0, impossible = 0, samplerValues = 0, exactValues = 0, refusedFindings = 0,
      compared = 0, loopyValues = 0, loopyExactValues = 0, loopyZeros = 0, loopyRefusals = 0;
};

// Where loopy propagation is exact on a network with loops. Pearl's
// messages are those of belief propagation over the factor graph of the
// families (each node's table a factor over it and its parents), which is
// exact where that graph has no loop. A node with a finding or an
// intervention is clamped: it leaves the factors it is in, and an
// intervened node's own table drops out (its parents no longer meet
// there). A node with no finding, likelihood or intervention at or below
// it (its descendants along arcs not cut by an intervention) is barren:
// the messages it sends up are constant, so its family takes no part in
// the beliefs of the others, which are exact where the factor graph of
// the families of the other nodes has no loop (a barren node's own belief
// is not: its parents' messages are taken as independent). Outcomes
// implied by other evidence are left unclamped, which can only keep more
// loops. Answers, per node of the model, whether its belief is exact.
std::vector<char> LoopyIsExact(const EvidenceModel& model) {
  const size_t n = model.nodes.size();
  std::vector<char> clamped(n, 0), evidence(n, 0), live(n, 0);
  for (size_t i = 0; i < n; i++) {
    const tarsk_test::ModelNode& m = model.nodes[i];
    clamped[i] = m.evidence >= 0;
    evidence[i] = m.evidence >= 0 || !m.likelihoods.empty();
  }
  // Evidence at or below: walk up from each evidence node, not past an
  // intervened node's cut arcs.
  std::vector<int> stack;
  for (size_t i = 0; i < n; i++)
    if (evidence[i]) stack.push_back(static_cast<int>(i));
  while (!stack.empty()) {
    size_t i = static_cast<size_t>(stack.back());
    stack.pop_back();
    if (live[i]) continue;
    live[i] = 1;
    if (model.nodes[i].controlled) continue;
    for (int p : model.nodes[i].parents) stack.push_back(p);
  }
  // Union-find over variables (0..n-1) and factors (n..2n-1); a component
  // with an edge that joins two members already joined has a loop.
  std::vector<int> root(2 * n);
  std::vector<char> loop(2 * n, 0);
  for (size_t i = 0; i < 2 * n; i++) root[i] = static_cast<int>(i);
  auto find = [&](int x) {
    while (root[static_cast<size_t>(x)] != x) x = root[static_cast<size_t>(x)] = root[static_cast<size_t>(root[static_cast<size_t>(x)])];
    return x;
  };
  auto join = [&](int a, int b) {
    a = find(a);
    b = find(b);
    if (a == b) {
      loop[static_cast<size_t>(a)] = 1;
      return;
    }
    root[static_cast<size_t>(a)] = b;
    loop[static_cast<size_t>(b)] = loop[static_cast<size_t>(b)] || loop[static_cast<size_t>(a)];
  };
  for (size_t i = 0; i < n; i++) {
    const tarsk_test::ModelNode& m = model.nodes[i];
    if (!live[i] || m.controlled) continue;
    const int factor = static_cast<int>(n + i);
    if (!clamped[i]) join(factor, static_cast<int>(i));
    for (int p : m.parents)
      if (!clamped[static_cast<size_t>(p)]) join(factor, p);
  }
  std::vector<char> exact(n, 0);
  for (size_t i = 0; i < n; i++) exact[i] = live[i] && !clamped[i] && !loop[static_cast<size_t>(find(static_cast<int>(i)))];
  return exact;
}

const int kSamples = 4000;
const double kStandardErrors = 5;

class Check {
 public:
  Check(const NetworkPlan& plan, const EvidenceModel& bare, const std::vector<Item>& items, std::string label,
        Counts& counts)
      : plan_(plan), bare_(bare), items_(items), label_(std::move(label)), counts_(counts) {}

  // Sets the items in the route's order; every refusal must have a reason.
  void SetEvidence(Route& route, const std::vector<int>& order) {
    tarsk_test::OrderedEntry entry;
    entry.enter = [&](int i) {
      const Item& item = items_[static_cast<size_t>(i)];
      return tarsk_test::Enter(route.net, route.handles[static_cast<size_t>(item.node)], item);
    };
    entry.mass = [&](const std::vector<bool>& upTo) {
      std::vector<std::vector<double>> posteriors;
      return WithEvidence(bare_, items_, upTo).Enumerate(posteriors);
    };
    entry.refusable = [&](int i) { return items_[static_cast<size_t>(i)].kind == Item::kFinding; };
    entry.describe = [&](int i) {
      return label_ + ", " + route.name + ": " + tarsk_test::Describe(items_[static_cast<size_t>(i)], plan_);
    };
    counts_.refusedFindings += tarsk_test::EnterInOrder(entry, order, items_.size(), route.accepted);
    route.evidence = tarsk_test::EvidenceText(route.net, route.handles);
  }

  // One update of the route under the code against the model.
  struct Answer {
    int status = 0;
    std::vector<std::vector<double>> values;  // by plan index, empty when not valid
  };
  Answer Update(Route& route, int code, bool polytreePlan) {
    Answer out;
    VRK_network& net = route.net;
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    net.SetNumberOfSamples(kSamples);
    net.SetRandSeed(5);
    // Loopy propagation's messages cross a tree within as many iterations
    // as it has nodes; the beliefs read them one iteration later.
    VRK_episParams params;
    params.proplen = static_cast<int>(plan_.size()) + 1;
    EXPECT_EQ(net.SetEpisParams(params), 0);
    net.InvalidateValues();
    out.status = net.UpdateBeliefs();
    counts_.updates++;
    for (int h : route.handles)
      out.values.push_back(net.GetNode(h)->GetValue()->IsValid() ? tarsk_test::ValueOf(net, h) : std::vector<double>());

    std::string where = label_ + ", " + route.name + ", code " + std::to_string(code);
    EvidenceModel model = WithEvidence(bare_, items_, route.accepted);
    std::vector<std::vector<double>> all, given;
    double pe = model.Enumerate(all);
    double pGiven = pe > 0 ? pe : tarsk_test::EnumerateDependedEvidence(model, given);
    if (pe > 0) given = all;
    bool targets = net.GetNumberOfTargets() > 0;
    bool mayFail = (IsSampler(code) && out.status == -5) || (code == 2 && out.status == -1 && !polytreePlan);
    if (pGiven == 0) counts_.impossible++;
    if (out.status != 0) counts_.refusals++;
    // Loopy propagation checks the evidence exactly before it passes
    // messages, and refuses impossible evidence with -5.
    if (code == 9 && pGiven == 0) {
      counts_.loopyRefusals++;
      EXPECT_EQ(out.status, -5) << where << ": loopy propagation on impossible evidence";
    }
    if (pGiven > 0 && out.status != 0 && !mayFail) {
      ADD_FAILURE() << where << ": refused with " << out.status << " where what is asked for depends on possible evidence ("
                    << net.GetLogger()->GetLastErrorMessage() << ")";
      return out;
    }
    if (pGiven == 0 && out.status == 0) ADD_FAILURE() << where << ": answered what depends on impossible evidence";
    if (out.status != 0 || pGiven == 0) return out;

    bool exact = IsExact(code) || (code == 9 && polytreePlan);
    // On a network with loops, loopy propagation is exact where the
    // evidence leaves the families that matter no loop (LoopyIsExact);
    // elsewhere each belief is at least a distribution that gives 0 only
    // to outcomes the evidence rules out: a configuration of positive
    // probability keeps every message it passes through positive.
    const bool loopy = code == 9 && !polytreePlan;
    const std::vector<char> loopyExact = loopy ? LoopyIsExact(model) : std::vector<char>();
    for (size_t i = 0; i < plan_.size(); i++) {
      if (targets && net.IsTarget(route.handles[i]) != 1) continue;
      const std::string node = where + ", node " + plan_[i].id;
      const std::vector<double>& got = out.values[i];
      if (got.empty()) {
        ADD_FAILURE() << node << ": not valid after the update";
        continue;
      }
      const VRK_nodeVal* value = net.GetNode(route.handles[i])->GetValue();
      std::vector<double> expected = given[i];
      if (value->HasEvidence()) {
        // Evidence the update depends on shows its outcome, which the
        // model must hold certain.
        if (pe > 0) {
          EXPECT_NEAR(given[i][static_cast<size_t>(value->GetEvidence())], 1, 1e-9) << node << " holds evidence";
        }
        expected.assign(got.size(), 0.0);
        expected[static_cast<size_t>(value->GetEvidence())] = 1;
      }
      if (got.size() != expected.size()) {
        ADD_FAILURE() << node << ": " << got.size() << " entries, " << expected.size() << " expected";
        continue;
      }
      if (loopy && !value->HasEvidence()) {
        counts_.loopyValues++;
        double sum = 0;
        for (size_t j = 0; j < got.size(); j++) {
          EXPECT_GE(got[j], 0) << node << " outcome " << j;
          EXPECT_LE(got[j], 1) << node << " outcome " << j;
          sum += got[j];
          if (got[j] == 0) {
            counts_.loopyZeros++;
            EXPECT_EQ(expected[j], 0) << node << " outcome " << j << ": 0 where the evidence allows it";
          }
        }
        EXPECT_NEAR(sum, 1, 1e-9) << node;
        if (!loopyExact[i]) continue;
        counts_.loopyExactValues++;
        for (size_t j = 0; j < got.size(); j++)
          EXPECT_NEAR(got[j], expected[j], 1e-9) << node << " outcome " << j << ": loopy propagation where it is exact";
        continue;
      }
      if (exact) {
        counts_.exactValues++;
        for (size_t j = 0; j < got.size(); j++) EXPECT_NEAR(got[j], expected[j], 1e-9) << node << " outcome " << j;
      } else if (IsSampler(code) && pe > 0) {
        // Logic sampling keeps only the samples that agree with the evidence.
        double effective = kSamples * pe;
        if (code == 1 && effective < 200) continue;
        counts_.samplerValues++;
        // Backward sampling spreads wider than rejection sampling (see
        // sampling_accuracy_test.cpp), and so does EPIS sampling here: on
        // the network of seed 28374 (findings n0 = 1 and n5 = 0), 200 runs
        // at different seeds put n1's posterior 0.0977 at a mean of 0.0982
        // with a deviation of 0.0197, where logic sampling's is 0.0077.
        double spread = code == 6 || code == 8 ? 4 : 1;
        for (size_t j = 0; j < got.size(); j++) {
          double tolerance = spread * kStandardErrors * std::sqrt(expected[j] * (1 - expected[j]) / effective) + 1e-12;
          EXPECT_NEAR(got[j], expected[j], tolerance) << node << " outcome " << j << ", P(e) " << pe;
        }
      }
    }
    return out;
  }

  void ProbabilityOfEvidence(Route& route) {
    EvidenceModel model = WithEvidence(bare_, items_, route.accepted);
    std::vector<std::vector<double>> posteriors;
    double pe = model.Enumerate(posteriors);
    for (bool chain : {false, true}) {
      route.net.SetDefaultBNAlgorithm(0);
      double p = -1;
      int status = route.net.ProbEvidence(&p, chain);
      std::string where = label_ + ", " + route.name + (chain ? ", chain rule" : "");
      EXPECT_EQ(status, 0) << where;
      if (pe == 0) {
        EXPECT_EQ(p, 0) << where;
      } else {
        EXPECT_NEAR(p, pe, 1e-9 * pe) << where;
      }
    }
  }

 private:
  const NetworkPlan& plan_;
  const EvidenceModel& bare_;
  const std::vector<Item>& items_;
  std::string label_;
  Counts& counts_;
};

// Every code in turn over the seeds, the exact ones in every seed.
std::vector<int> CodesOf(int seed) {
  std::vector<int> codes = {0, 2, 9, 10, 11, 12};
  static const int kSamplers[] = {1, 3, 4, 5, 6, 7, 8};
  codes.push_back(kSamplers[seed % 7]);
  codes.push_back(kSamplers[(seed + 3) % 7]);
  return codes;
}

TEST(CreationOrderUpdate, EveryOrderOfBuildingAndSettingAnswersAsEnumeration) {
  Counts counts;
  for (int seed : tarsk_test::Seeds(120)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2246822519u + 3u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    VRK_network reference;
    tarsk_test::RandomNetworkShape shape =
        tarsk_test::MakeShape(3 + pick(5), 3, 3, seed % 3 == 0 ? 0.4 : 0.15, seed % 2 == 0 ? 0.2 : 0.0);
    std::vector<int> made = tarsk_test::MakeRandomNetwork(reference, rng, shape);
    std::vector<int> handles;
    NetworkPlan plan = tarsk_test::PlanOfNetwork(reference, &handles);
    // Deterministic rows become truth tables now and then.
    tarsk_test::MakeSomeTruthTables(plan, rng, 2);
    EvidenceModel bare = tarsk_test::ModelOfPlan(plan);
    std::vector<Item> items = tarsk_test::DrawPlannedEvidence(reference, handles, bare, seed % 3 == 1, rng);
    bool polytreePlan = tarsk_test::IsSinglyConnected(plan);
    std::string label = "seed " + std::to_string(seed);
    for (const Item& item : items) label += "; " + tarsk_test::Describe(item, plan);
    Check check(plan, bare, items, label, counts);

    // The routes: the plan's own order, then shuffled ones with each
    // relevance switch, then one read back from a shuffled one's text.
    const int kRoutes = 5;
    std::vector<Route> routes(kRoutes);
    std::string text;
    for (int r = 0; r < kRoutes; r++) {
      Route& route = routes[static_cast<size_t>(r)];
      route.relevance = static_cast<Relevance>(r == 0 ? kOn : (r - 1) % 3);
      tarsk_test::BuildOrder order = r == 0 ? tarsk_test::PlanOrder(plan) : tarsk_test::ShuffledOrder(plan, rng);
      route.name = r == 0 ? "plan order" : "shuffled " + std::to_string(r);
      if (r == kRoutes - 1) {
        route.name = "read back";
        ASSERT_EQ(route.net.ReadString(text.c_str()), 0) << route.net.GetLogger()->GetLastErrorMessage();
        for (const tarsk_test::PlannedNode& n : plan) route.handles.push_back(route.net.FindNode(n.id.c_str()));
      } else {
        route.handles = tarsk_test::BuildFromPlan(route.net, plan, order);
        if (r == 1) {
          ASSERT_EQ(route.net.WriteString(text), 0);
        }
      }
      if (::testing::Test::HasFatalFailure()) return;
      route.name += route.relevance == kOn ? ", relevance on" : route.relevance == kOffBefore ? ", relevance off" : ", relevance switched off after the evidence";
      if (route.relevance == kOffBefore) route.net.SetRelevanceOn(false);
      std::vector<int> evidenceOrder(items.size());
      for (size_t i = 0; i < items.size(); i++) evidenceOrder[i] = static_cast<int>(i);
      if (r > 0) std::shuffle(evidenceOrder.begin(), evidenceOrder.end(), rng);
      check.SetEvidence(route, evidenceOrder);
      if (route.relevance == kOffAfter) route.net.SetRelevanceOn(false);
    }
    // What propagation implies does not depend on the order.
    for (int r = 1; r < kRoutes; r++)
      for (int q = 0; q < r; q++) {
        const Route &a = routes[static_cast<size_t>(q)], &b = routes[static_cast<size_t>(r)];
        if (a.relevance == b.relevance && a.accepted == b.accepted) {
          EXPECT_EQ(a.evidence, b.evidence) << label << ": " << a.name << " against " << b.name;
        }
      }
    for (Route& route : routes) check.ProbabilityOfEvidence(route);
    for (int code : CodesOf(seed)) {
      std::vector<Check::Answer> answers;
      for (Route& route : routes) answers.push_back(check.Update(route, code, polytreePlan));
      // Routes of the same evidence answer alike (a sampler may keep no
      // sample by one route and some by another).
      for (int r = 1; r < kRoutes; r++) {
        const Check::Answer &a = answers[0], &b = answers[static_cast<size_t>(r)];
        if (routes[0].accepted != routes[static_cast<size_t>(r)].accepted || IsSampler(code)) continue;
        counts.compared++;
        EXPECT_EQ(a.status, b.status) << label << ", code " << code << ": " << routes[static_cast<size_t>(r)].name;
        if (a.status != 0 || b.status != 0) continue;
        // The values asked for; others may stay valid where relevance
        // reasoning holds an implied outcome.
        for (size_t i = 0; i < plan.size(); i++) {
          if (routes[0].net.GetNumberOfTargets() > 0 && routes[0].net.IsTarget(routes[0].handles[i]) != 1) continue;
          EXPECT_EQ(a.values[i].empty(), b.values[i].empty())
              << label << ", code " << code << ", node " << plan[i].id << ": validity by " << routes[static_cast<size_t>(r)].name;
        }
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
  // The draws reach what they are for.
  EXPECT_GT(counts.exactValues, 1000);
  EXPECT_GT(counts.samplerValues, 100);
  EXPECT_GT(counts.impossible, 20);
  EXPECT_GT(counts.refusals, 20);
  EXPECT_GT(counts.compared, 500);
  EXPECT_GT(counts.loopyValues, 100);
  EXPECT_GT(counts.loopyExactValues, 20);
  std::printf("[ counts   ] %d updates, %d refused, %d on impossible evidence, %d exact and %d sampled values, %d findings refused, %d route pairs compared; "
              "loopy propagation on networks with loops: %d values (%d exact where provable, %d zeros), %d refusals of impossible evidence\n",
              counts.updates, counts.refusals, counts.impossible, counts.exactValues, counts.samplerValues,
              counts.refusedFindings, counts.compared, counts.loopyValues, counts.loopyExactValues, counts.loopyZeros,
              counts.loopyRefusals);
}

}  // namespace

}  // namespace creation_order_update_test
