// A dynamic network answers the same whatever way it came to be. One random
// plan (support/dynamic_plan.h: plate chains with arcs of order 1 and 2, a
// contemporal and an anchor cause, a terminal node, truth tables among the
// tables) is built several ways: its nodes created in a random order, its
// ordinary and temporal arcs added in another random order, the slice
// count set first or last, each table laid out for the parent order the
// arcs gave; its evidence (findings and likelihoods of any slice,
// interventions) and targets set in a random order; relevance reasoning on,
// off before the evidence or switched off after it; and read back from the
// text of one of them. Under each exact algorithm code (and polytree and
// loopy propagation) every way must refuse alike and answer as the
// enumeration of the unrolled network the test writes out itself:
// - an update refuses exactly when what it is asked for depends on
//   impossible evidence (support/dependence_oracle.h), but where polytree
//   propagation meets a loop (-1);
// - each slice's row of a plate node's value, and the value of a node
//   outside the plate, is the posterior of its copy in the unrolled
//   network, for the nodes asked for;
// - the probability of the evidence is the enumerated one;
// - a refused finding is impossible given the evidence accepted before it,
//   and the evidence each way holds, implied outcomes included, is the same
//   by every way of the same relevance switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/dynamic_plan.h"
#include "support/evidence_model.h"
#include "support/network_builder.h"
#include "support/network_plan.h"
#include "support/ordered_entry.h"
#include "support/seed_count.h"

namespace dynamic_routes_test {

namespace {

using tarsk_test::DynamicPlan;
using tarsk_test::EvidenceModel;
using tarsk_test::SliceEvidence;
using tarsk_test::UnrolledPlan;

// One configuration drawn from the model's joint (copies in the order of
// time, so parents first).
std::vector<int> Sample(const EvidenceModel& model, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int> x(model.nodes.size(), 0);
  for (size_t k = 0; k < model.nodes.size(); k++) {
    const tarsk_test::ModelNode& m = model.nodes[k];
    int row = 0;
    for (int p : m.parents) row = row * 2 + x[static_cast<size_t>(p)];
    double p0 = m.table[static_cast<size_t>(row) * 2];
    x[k] = unit(rng) < p0 ? 0 : 1;
    if (m.table[static_cast<size_t>(row) * 2 + static_cast<size_t>(x[k])] == 0) x[k] = 1 - x[k];
  }
  return x;
}

// Whether node d lies below node a along the ordinary arcs of the plan (or
// is a).
bool OrdinaryDescendant(const DynamicPlan& plan, int d, int a) {
  if (d == a) return true;
  for (int p : plan.nodes[static_cast<size_t>(d)].parents)
    if (OrdinaryDescendant(plan, p, a)) return true;
  return false;
}

// Findings of a forward sample, interventions on slice-0 copies no finding
// lies at or below, likelihoods, targets now and then, and with
// `impossible` one finding more that the rest leaves no configuration for.
std::vector<SliceEvidence> DrawEvidence(const DynamicPlan& plan, const UnrolledPlan& u, const EvidenceModel& bare,
                                        bool impossible, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<int> x = Sample(bare, rng);
  std::vector<SliceEvidence> items;
  size_t n = u.copies.size();
  std::vector<bool> found(n, false), busy(n, false);
  for (size_t k = 0; k < n; k++)
    if (pick(4) == 0) {
      items.push_back({SliceEvidence::kFinding, u.copies[k].first, u.copies[k].second, x[k], {}});
      found[k] = busy[k] = true;
    }
  std::vector<int> controlled;
  for (size_t k = 0; k < n; k++) {
    if (busy[k] || u.copies[k].second != 0 || pick(6) != 0) continue;
    // Below in the unrolled network, or below the node in the dynamic one
    // (a terminal child follows the last slice; the network refuses an
    // intervention above any observed node of its ordinary arcs).
    bool below = false;
    for (size_t j = 0; j < n && !below; j++)
      below = found[j] && (bare.IsBelow(static_cast<int>(j), static_cast<int>(k)) ||
                           OrdinaryDescendant(plan, u.copies[j].first, u.copies[k].first));
    if (below) continue;
    items.push_back({SliceEvidence::kIntervention, u.copies[k].first, 0, pick(2), {}});
    busy[k] = true;
    controlled.push_back(static_cast<int>(k));
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (size_t k = 0; k < n; k++) {
    if (busy[k] || pick(5) != 0) continue;
    items.push_back({SliceEvidence::kLikelihoods, u.copies[k].first, u.copies[k].second, -1,
                     {0.05 + 0.95 * unit(rng), 0.05 + 0.95 * unit(rng)}});
    busy[k] = true;
  }
  if (impossible) {
    std::vector<bool> all(items.size(), true);
    EvidenceModel with = tarsk_test::WithEvidence(bare, plan, u, items, all);
    size_t start = static_cast<size_t>(pick(static_cast<int>(n)));
    bool placed = false;
    for (size_t i = 0; i < n && !placed; i++) {
      size_t k = (start + i) % n;
      bool below = false;
      for (int c : controlled)
        below = below || bare.IsBelow(static_cast<int>(k), c) ||
                OrdinaryDescendant(plan, u.copies[k].first, u.copies[static_cast<size_t>(c)].first);
      if (busy[k] || below) continue;
      for (int o = 0; o < 2 && !placed; o++) {
        EvidenceModel tried = with;
        tried.At(static_cast<int>(k)).evidence = o;
        std::vector<std::vector<double>> posteriors;
        if (tried.Enumerate(posteriors) > 0) continue;
        items.push_back({SliceEvidence::kFinding, u.copies[k].first, u.copies[k].second, o, {}});
        placed = true;
      }
    }
  }
  if (pick(2) == 0)
    for (size_t i = 0; i < plan.nodes.size(); i++)
      if (pick(3) == 0) items.push_back({SliceEvidence::kTarget, static_cast<int>(i), 0, -1, {}});
  return items;
}

enum Relevance { kOn, kOffBefore, kOffAfter };

struct Route {
  std::string name;
  VRK_network net;
  std::vector<int> handles;
  std::vector<bool> accepted;
  Relevance relevance = kOn;
  std::string evidence;
};

// The evidence each node holds, slice by slice, as text.
std::string EvidenceText(VRK_network& net, const DynamicPlan& plan, const std::vector<int>& handles) {
  std::string out;
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    const VRK_nodeVal* value = net.GetNode(handles[i])->GetValue();
    out += plan.nodes[i].id + ":";
    if (value->HasEvidence())
      out += std::to_string(value->GetEvidence()) + (value->HasPropagatedEvidence() ? "i" : "") +
             (value->IsControlled() ? "c" : "");
    std::vector<double> likelihoods;
    if (value->GetVirtualEvidence(likelihoods) == 0)
      for (double v : likelihoods) out += " " + std::to_string(v);
    for (int s = 1; plan.nodes[i].temporal == 3 && s < plan.slices; s++) {
      if (!value->IsTemporalEvidence(s)) continue;
      out += " {" + std::to_string(s) + "}";
      if (value->IsTemporalVirtualEvidence(s)) {
        value->GetTemporalEvidence(s, likelihoods);
        for (double v : likelihoods) out += " " + std::to_string(v);
      } else {
        out += std::to_string(value->GetTemporalEvidence(s));
      }
    }
    out += net.IsTarget(handles[i]) == 1 ? " t; " : "; ";
  }
  return out;
}

struct Counts {
  int updates = 0, refusals = 0, impossible = 0, rows = 0, refusedFindings = 0, compared = 0, polytrees = 0;
};

struct Answer {
  int status = 0;
  std::vector<std::vector<double>> values;  // by plan index, empty when not valid
};

TEST(DynamicRoutes, EveryWayOfBuildingAndSettingAnswersAsTheUnrolledEnumeration) {
  Counts counts;
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u + 97u);
    DynamicPlan plan = tarsk_test::DrawDynamicPlan(rng, false, 13);
    UnrolledPlan u = tarsk_test::WriteOutDynamic(plan);
    EvidenceModel bare = tarsk_test::ModelOfUnrolled(plan, u);
    std::vector<SliceEvidence> items = DrawEvidence(plan, u, bare, seed % 3 == 1, rng);
    bool polytree = tarsk_test::IsSinglyConnected(bare.nodes);
    counts.polytrees += polytree ? 1 : 0;
    std::string label = "seed " + std::to_string(seed) + ", " + std::to_string(plan.slices) + " slices;";
    for (const tarsk_test::DynamicNode& n : plan.nodes) {
      label += " " + n.id + " type " + std::to_string(n.type) + " temporal " + std::to_string(n.temporal) + " (";
      for (int p : n.parents) label += " " + plan.nodes[static_cast<size_t>(p)].id;
      for (const auto& e : n.earlier) label += " " + plan.nodes[static_cast<size_t>(e.first)].id + "[" + std::to_string(e.second) + "]";
      label += " )";
    }
    for (const SliceEvidence& item : items) label += "; " + tarsk_test::Describe(item, plan);

    const int kRoutes = 5;
    std::vector<Route> routes(kRoutes);
    std::string text;
    for (int r = 0; r < kRoutes; r++) {
      Route& route = routes[static_cast<size_t>(r)];
      route.relevance = static_cast<Relevance>(r == 0 ? kOn : (r - 1) % 3);
      route.name = r == 0 ? "plan order" : r == kRoutes - 1 ? "read back" : "shuffled " + std::to_string(r);
      if (r == kRoutes - 1) {
        ASSERT_EQ(route.net.ReadString(text.c_str()), 0) << route.net.GetLogger()->GetLastErrorMessage();
        for (const tarsk_test::DynamicNode& n : plan.nodes) route.handles.push_back(route.net.FindNode(n.id.c_str()));
      } else {
        tarsk_test::DynamicBuildOrder order =
            r == 0 ? tarsk_test::DynamicPlanOrder(plan) : tarsk_test::ShuffledDynamicOrder(plan, rng);
        route.handles = tarsk_test::BuildDynamic(route.net, plan, order);
        if (r == 1) {
          ASSERT_EQ(route.net.WriteString(text), 0);
        }
      }
      if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) {
        ADD_FAILURE() << label << ", " << route.name;
        return;
      }
      route.name += route.relevance == kOn         ? ", relevance on"
                    : route.relevance == kOffBefore ? ", relevance off"
                                                    : ", relevance switched off after the evidence";
      if (route.relevance == kOffBefore) route.net.SetRelevanceOn(false);
      std::vector<int> evidenceOrder(items.size());
      for (size_t i = 0; i < items.size(); i++) evidenceOrder[i] = static_cast<int>(i);
      if (r > 0) std::shuffle(evidenceOrder.begin(), evidenceOrder.end(), rng);
      tarsk_test::OrderedEntry entry;
      entry.enter = [&](int i) {
        const SliceEvidence& item = items[static_cast<size_t>(i)];
        return tarsk_test::Enter(route.net, route.handles[static_cast<size_t>(item.node)], item);
      };
      entry.mass = [&](const std::vector<bool>& upTo) {
        std::vector<std::vector<double>> posteriors;
        return tarsk_test::WithEvidence(bare, plan, u, items, upTo).Enumerate(posteriors);
      };
      entry.refusable = [&](int i) { return items[static_cast<size_t>(i)].kind == SliceEvidence::kFinding; };
      entry.describe = [&](int i) {
        return label + ", " + route.name + ": " + tarsk_test::Describe(items[static_cast<size_t>(i)], plan) + " (" +
               route.net.GetLogger()->GetLastErrorMessage() + ")";
      };
      counts.refusedFindings += tarsk_test::EnterInOrder(entry, evidenceOrder, items.size(), route.accepted);
      route.evidence = EvidenceText(route.net, plan, route.handles);
      if (route.relevance == kOffAfter) route.net.SetRelevanceOn(false);
    }
    for (int r = 1; r < kRoutes; r++)
      for (int q = 0; q < r; q++) {
        const Route &a = routes[static_cast<size_t>(q)], &b = routes[static_cast<size_t>(r)];
        if (a.relevance == b.relevance && a.accepted == b.accepted) {
          EXPECT_EQ(a.evidence, b.evidence) << label << ": " << a.name << " against " << b.name;
        }
      }

    for (Route& route : routes) {
      EvidenceModel model = tarsk_test::WithEvidence(bare, plan, u, items, route.accepted);
      std::vector<std::vector<double>> posteriors;
      double pe = model.Enumerate(posteriors);
      double p = -1;
      EXPECT_EQ(route.net.ProbEvidence(&p, false), 0) << label << ", " << route.name;
      if (pe == 0) {
        EXPECT_EQ(p, 0) << label << ", " << route.name << ": probability of evidence";
      } else {
        EXPECT_NEAR(p, pe, 1e-9 * pe) << label << ", " << route.name << ": probability of evidence";
      }
    }

    for (int code : {0, 10, 11, 12, 2, 9}) {
      std::vector<Answer> answers;
      for (Route& route : routes) {
        Answer out;
        route.net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
        // Loopy propagation's messages cross a tree within as many
        // iterations as it has nodes.
        VRK_episParams params;
        params.proplen = static_cast<int>(u.copies.size()) + 1;
        EXPECT_EQ(route.net.SetEpisParams(params), 0);
        route.net.InvalidateValues();
        out.status = route.net.UpdateBeliefs();
        counts.updates++;
        for (int h : route.handles)
          out.values.push_back(route.net.GetNode(h)->GetValue()->IsValid() ? tarsk_test::ValueOf(route.net, h)
                                                                           : std::vector<double>());
        answers.push_back(out);
        std::string where = label + ", " + route.name + ", code " + std::to_string(code);
        EvidenceModel model = tarsk_test::WithEvidence(bare, plan, u, items, route.accepted);
        std::vector<std::vector<double>> given;
        double pe = model.Enumerate(given);
        double pGiven = pe > 0 ? pe : tarsk_test::EnumerateDependedEvidence(model, given);
        if (pGiven == 0) counts.impossible++;
        if (out.status != 0) counts.refusals++;
        bool mayFail = code == 2 && out.status == -1 && !polytree;
        if (pGiven > 0 && out.status != 0 && !mayFail) {
          ADD_FAILURE() << where << ": refused with " << out.status << " ("
                        << route.net.GetLogger()->GetLastErrorMessage() << ")";
          continue;
        }
        if (pGiven == 0 && out.status == 0) ADD_FAILURE() << where << ": answered what depends on impossible evidence";
        if (out.status != 0 || pGiven == 0) continue;
        // Loopy propagation is exact without loops only.
        if (code == 9 && !polytree) continue;
        bool targets = route.net.GetNumberOfTargets() > 0;
        for (size_t i = 0; i < plan.nodes.size(); i++) {
          if (targets && route.net.IsTarget(route.handles[i]) != 1) continue;
          const std::vector<double>& got = out.values[i];
          std::string node = where + ", node " + plan.nodes[i].id;
          if (got.empty()) {
            ADD_FAILURE() << node << ": not valid after the update";
            continue;
          }
          int rows = plan.nodes[i].temporal == 3 ? plan.slices : 1;
          if (got.size() != static_cast<size_t>(2 * rows)) {
            ADD_FAILURE() << node << ": " << got.size() << " entries";
            continue;
          }
          for (int s = 0; s < rows; s++) {
            const std::vector<double>& want = given[static_cast<size_t>(u.Copy(plan, static_cast<int>(i), s))];
            counts.rows++;
            double tolerance = code == 9 ? 1e-6 : 1e-9;
            for (int j = 0; j < 2; j++)
              EXPECT_NEAR(got[static_cast<size_t>(2 * s + j)], want[static_cast<size_t>(j)], tolerance)
                  << node << " slice " << s << " outcome " << j;
          }
        }
      }
      for (int r = 1; r < kRoutes; r++) {
        if (routes[0].accepted != routes[static_cast<size_t>(r)].accepted) continue;
        counts.compared++;
        const Answer &a = answers[0], &b = answers[static_cast<size_t>(r)];
        EXPECT_EQ(a.status, b.status) << label << ", code " << code << ": " << routes[static_cast<size_t>(r)].name;
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(counts.rows, 1000);
  EXPECT_GT(counts.impossible, 10);
  EXPECT_GT(counts.polytrees, 3);
  std::printf("[ counts   ] %d updates, %d refused, %d on impossible evidence, %d slice rows compared, %d findings "
              "refused, %d route pairs compared, %d unrolled polytrees\n",
              counts.updates, counts.refusals, counts.impossible, counts.rows, counts.refusedFindings,
              counts.compared, counts.polytrees);
}

}  // namespace

}  // namespace dynamic_routes_test
