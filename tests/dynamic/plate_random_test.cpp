// Random small dynamic networks against their unrolled form. Equation
// chains (orders 1 and 2, an observation node beside them, evidence in
// random slices) are compared slice by slice with the same model written
// out by hand as a static network; influence diagrams with plate or
// contemporal decisions either give in every slice the beliefs and expected
// utilities a backward induction over the enumerated joint of the slices
// gives, or are refused, and a refusal is checked to be needed (some value
// the dynamic network would show depends on decisions or observations).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "dynamic/dbn_impl.h"
#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/seed_count.h"

namespace plate_random_test {

namespace {

using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationValueOf;

std::string Number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  return text;
}

// X{0} = Normal(m0, s0); X{t} = a X{t-1} [+ a2 X{t-2} [+ a3 X{t-3}]] + b +
// Normal(0, s); with Y: Y{t} = c X{t} + Normal(0, sy). Sometimes X is the
// only target.
struct ChainModel {
  explicit ChainModel(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    slices = 2 + static_cast<int>(rng() % 3);
    m0 = 2 * u(rng);
    s0 = 0.5 + u(rng);
    a = 0.3 + 0.6 * u(rng);
    a2 = rng() % 2 ? 0.3 * u(rng) : 0.0;
    a3 = a2 != 0.0 && rng() % 2 ? 0.2 * u(rng) : 0.0;
    target = rng() % 3 == 0;
    b = u(rng);
    s = 0.3 + 0.7 * u(rng);
    withY = rng() % 2;
    c = 0.5 + u(rng);
    sy = 0.5 + u(rng);
    intervals = rng() % 5 != 0;
    // Intervals for a node of three continuous parents cost too many
    // samples: an order-3 chain is sampled.
    if (a3 != 0.0) intervals = false;
    DrawEvidence(rng);
  }
  void DrawEvidence(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    seen.clear();
    for (int t = 0; t < slices; t++) {
      int what = static_cast<int>(rng() % 4);  // 0, 1: none; 2: X; 3: Y
      if (what < 2 || (what == 3 && !withY)) continue;
      seen.push_back({t, what == 3, 1.0 + 4.0 * u(rng)});
    }
  }
  std::string First() const { return "Normal(" + Number(m0) + ", " + Number(s0) + ")"; }
  std::string Step(const std::string& previous, const std::string& before, const std::string& third = "") const {
    std::string text = Number(a) + " * " + previous;
    if (!before.empty()) text += " + " + Number(a2) + " * " + before;
    if (!third.empty()) text += " + " + Number(a3) + " * " + third;
    return text + " + " + Number(b) + " + Normal(0, " + Number(s) + ")";
  }
  std::string Observation(const std::string& x) const {
    return Number(c) + " * " + x + " + Normal(0, " + Number(sy) + ")";
  }
  struct Seen {
    int slice;
    bool onY;
    double value;
  };
  int slices;
  double m0, s0, a, a2, a3, b, s, c, sy;
  bool withY, intervals, target;
  std::vector<Seen> seen;
};

void Settle(VRK_network& net, int h, bool intervals) {
  if (!intervals) return;
  ASSERT_EQ(EquationOf(net, h)->SetUniformDiscIntervals(24), 0);
}

// The means of X's slices, or the update's status when it failed.
struct Answer {
  int status = 0;
  std::vector<double> means;
};

// The model as a dynamic network, whose evidence can be changed between
// updates.
struct DynamicChain {
  explicit DynamicChain(const ChainModel& m) {
    net.SetRandSeed(5);
    EXPECT_EQ(net.SetNumberOfDiscretizationSamples(8000), 0);
    EXPECT_EQ(net.SetNumberOfSamples(20000), 0);
    x = AddEquation(net, "X", "", -6, 12);
    y = m.withY ? AddEquation(net, "Y", "", -6, 12) : -1;
    for (int h : {x, y}) {
      if (h < 0) continue;
      EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    }
    EXPECT_EQ(net.SetNumberOfSlices(m.slices), 0);
    std::vector<std::string> texts{"X{0} = " + m.First(), "X{t+1} = " + m.Step("X{t}", "")};
    if (m.a2 != 0.0) texts.push_back("X{t+2} = " + m.Step("X{t+1}", "X{t}"));
    if (m.a3 != 0.0) texts.push_back("X{t+3} = " + m.Step("X{t+2}", "X{t+1}", "X{t}"));
    int index = -1, position = -1;
    std::string message;
    EXPECT_EQ(EquationOf(net, x)->SetTemporalEquations(texts, &index, &position, &message), 0) << message;
    if (y >= 0) {
      EXPECT_EQ(EquationOf(net, y)->SetEquation("Y = " + m.Observation("X"), nullptr, nullptr), 0);
    }
    for (int h : {x, y}) {
      if (h >= 0) Settle(net, h, m.intervals);
    }
    if (m.target) {
      EXPECT_EQ(net.SetTarget(x, true), 0);
    }
  }
  // Replaces the evidence by the model's, updates and reads X's slices.
  Answer Read(const ChainModel& m) {
    net.ClearAllEvidence();
    for (int h : {x, y}) {
      if (h >= 0) net.GetNode(h)->GetValue()->ClearAllTemporalEvidence();
    }
    for (const ChainModel::Seen& e : m.seen) {
      VRK_nodeVal* value = net.GetNode(e.onY ? y : x)->GetValue();
      EXPECT_EQ(e.slice == 0 ? value->SetEvidence(e.value) : value->SetTemporalEvidence(e.slice, e.value), 0);
    }
    Answer out;
    tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
    tarsk_test::ExpectNextRefusal(net);
    out.status = net.UpdateBeliefs();
    if (out.status != 0) {
      tarsk_test::CheckRefusal(net, out.status, before, "update");
      return out;
    }
    std::vector<double> deviations;
    EXPECT_EQ(EquationValueOf(net, x)->GetTemporalMeanStdDev(out.means, deviations), 0);
    return out;
  }
  VRK_network net;
  int x, y;
};

Answer Hand(const ChainModel& m) {
  VRK_network net;
  net.SetRandSeed(5);
  EXPECT_EQ(net.SetNumberOfDiscretizationSamples(8000), 0);
  EXPECT_EQ(net.SetNumberOfSamples(20000), 0);
  std::vector<int> xs, ys;
  for (int t = 0; t < m.slices; t++) {
    std::string id = "X" + std::to_string(t);
    std::string right =
        t == 0 ? m.First()
               : m.Step("X" + std::to_string(t - 1), t >= 2 && m.a2 != 0.0 ? "X" + std::to_string(t - 2) : "",
                        t >= 3 && m.a3 != 0.0 ? "X" + std::to_string(t - 3) : "");
    xs.push_back(AddEquation(net, id.c_str(), id + " = " + right, -6, 12));
    Settle(net, xs.back(), m.intervals);
    if (!m.withY) continue;
    std::string yid = "Y" + std::to_string(t);
    ys.push_back(AddEquation(net, yid.c_str(), yid + " = " + m.Observation(id), -6, 12));
    Settle(net, ys.back(), m.intervals);
  }
  for (const ChainModel::Seen& e : m.seen)
    EXPECT_EQ(EquationValueOf(net, (e.onY ? ys : xs)[e.slice])->SetEvidence(e.value), 0);
  Answer out;
  out.status = net.UpdateBeliefs();
  for (int h : xs) {
    double mean = 0.0;
    if (out.status == 0) {
      EXPECT_EQ(EquationValueOf(net, h)->GetMean(mean), 0);
    }
    out.means.push_back(mean);
  }
  return out;
}

// Each network is read twice, with new evidence in between.
TEST(PlateRandom, EquationChainsAnswerAsTheChainWrittenOut) {
  int compared = 0, third = 0, targeted = 0;
  for (int seed = 0; seed < tarsk_test::SeedCount(10); seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    ChainModel m(rng);
    DynamicChain chain(m);
    for (int round = 0; round < 2; round++) {
      if (round > 0) m.DrawEvidence(rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", read " + std::to_string(round));
      Answer dynamic = chain.Read(m), hand = Hand(m);
      ASSERT_EQ(hand.status, 0);
      // Forward sampling honours an observation whose parents are all known.
      std::vector<bool> known(static_cast<size_t>(m.slices), false);
      for (const ChainModel::Seen& e : m.seen)
        if (!e.onY) known[static_cast<size_t>(e.slice)] = true;
      bool sampled = true;
      for (const ChainModel::Seen& e : m.seen) {
        int t = e.slice;
        if (e.onY)
          sampled = sampled && known[static_cast<size_t>(t)];
        else if (t >= 1)
          sampled = sampled && known[static_cast<size_t>(t - 1)] &&
                    (t < 2 || m.a2 == 0.0 || known[static_cast<size_t>(t - 2)]) &&
                    (t < 3 || m.a3 == 0.0 || known[static_cast<size_t>(t - 3)]);
      }
      if (!m.intervals && !sampled) {
        // Without intervals the evidence cannot be honoured by sampling.
        EXPECT_EQ(dynamic.status, -19);
        continue;
      }
      ASSERT_EQ(dynamic.status, 0);
      ASSERT_EQ(dynamic.means.size(), static_cast<size_t>(m.slices));
      compared++;
      third += m.a3 != 0.0 ? 1 : 0;
      targeted += m.target ? 1 : 0;
      for (int t = 0; t < m.slices; t++) {
        bool observed = false;
        for (const ChainModel::Seen& e : m.seen) observed = observed || (e.slice == t && !e.onY);
        if (observed) continue;
        EXPECT_NEAR(dynamic.means[t], hand.means[t], 0.12) << "slice " << t;
      }
    }
  }
  EXPECT_GT(compared, 0);
  // The draws reach an order-3 chain and a target.
  EXPECT_GT(third, 0);
  EXPECT_GT(targeted, 0);
}

// X -> O in the plate, a decision D (in the plate with O -> D, or outside it
// as a root), U(X, D) in the plate; temporal arcs X -> X of orders 1 up to
// 3 and, for a plate decision, sometimes D -> X of order 1; evidence on O in
// random slices, new for each of three reads, and sometimes on D in every
// slice; sometimes one node is the only target.
struct Diagram {
  explicit Diagram(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.05, 0.95);
    slices = 1 + static_cast<int>(rng() % 4);
    order = 1 + static_cast<int>(rng() % 3);
    plateDecision = rng() % 2;
    decisionArc = plateDecision && rng() % 2;
    bool observed = rng() % 2;
    x = tarsk_test::AddNode(net, 18, "X", 2);
    o = tarsk_test::AddNode(net, 18, "O", 2);
    d = tarsk_test::AddNode(net, 17, "D", 2);
    int u0 = tarsk_test::AddNode(net, 8, "U", 0);
    for (int h : {x, o, u0}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    if (plateDecision) {
      EXPECT_EQ(net.SetTemporalType(d, 3), 0);
    }
    EXPECT_EQ(net.AddArc(x, o), 0);
    if (plateDecision && observed) {
      EXPECT_EQ(net.AddArc(o, d), 0);
    }
    EXPECT_EQ(net.AddArc(x, u0), 0);
    EXPECT_EQ(net.AddArc(d, u0), 0);
    double p = u(rng), q = u(rng), r = u(rng);
    prior = {p, 1 - p};
    sensor = {q, 1 - q, r, 1 - r};
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(prior), 0);
    EXPECT_EQ(net.GetNode(o)->GetDefinition()->SetDefinition(sensor), 0);
    for (int k = 0; k < 4; k++) utilities.push_back(static_cast<double>(rng() % 41) - 20.0);
    EXPECT_EQ(net.GetNode(u0)->GetDefinition()->SetDefinition(utilities), 0);
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    if (decisionArc) {
      EXPECT_EQ(net.AddTemporalArc(d, x, 1), 0);
    }
    for (int k = 2; k <= order; k++) EXPECT_EQ(net.AddTemporalArc(x, x, k), 0);
    // The definition of order k is indexed by the parents of order 1, then
    // X{t-2} .. X{t-k}.
    for (int k = 1; k <= order; k++) {
      std::vector<double> step;
      for (int row = 0; row < (decisionArc ? 4 : 2) << (k - 1); row++) {
        double v = u(rng);
        step.push_back(v);
        step.push_back(1 - v);
      }
      EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(k, step), 0);
      steps.push_back(step);
    }
    int targetPick = static_cast<int>(rng() % 8);
    target = targetPick < 4 ? std::vector<int>{x, o, d, u0}[static_cast<size_t>(targetPick)] : -1;
    if (target >= 0) {
      EXPECT_EQ(net.SetTarget(target, true), 0);
    }
    Observe(rng);
    // Decisions already taken index nothing.
    chosen.assign(static_cast<size_t>(slices), -1);
    if (rng() % 3 != 0) return;
    for (int t = 0; t < (plateDecision ? slices : 1); t++) {
      VRK_nodeVal* value = net.GetNode(d)->GetValue();
      int choice = static_cast<int>(rng() % 2);
      EXPECT_EQ(t == 0 ? value->SetEvidence(choice) : value->SetTemporalEvidence(t, choice), 0);
      chosen[static_cast<size_t>(t)] = choice;
    }
  }
  // New evidence on O in random slices.
  void Observe(std::mt19937& rng) {
    VRK_nodeVal* value = net.GetNode(o)->GetValue();
    value->ClearEvidence();
    value->ClearAllTemporalEvidence();
    seen.assign(static_cast<size_t>(slices), -1);
    for (int t = 0; t < net.FindDbnImpl()->GetSliceCount(); t++) {
      if (rng() % 2) continue;
      int outcome = static_cast<int>(rng() % 2);
      EXPECT_EQ(t == 0 ? value->SetEvidence(outcome) : value->SetTemporalEvidence(t, outcome), 0);
      seen[static_cast<size_t>(t)] = outcome;
    }
  }
  VRK_network net;
  int x, o, d;
  // What the test chose, for the enumeration: P(X{0}), P(O | X) a row per
  // X, P(X{t} | X{t-1} [, D{t-1}] [, X{t-2} ..]) a row per parent
  // configuration per order, U(X, D), the outcome of O and the choice of D
  // per slice (-1: none; a decision outside the plate has its choice in
  // slice 0), the target (-1: none).
  int slices, order, target;
  bool plateDecision, decisionArc;
  std::vector<double> prior, sensor, utilities;
  std::vector<std::vector<double>> steps;
  std::vector<int> seen, chosen;
};

// The slices written out as one diagram, nodes in a topological order: the
// decision outside the plate first, then per slice X, O, the slice's
// decision and U. Index per (slice, dynamic handle); evidence fixed in
// `fixed`.
struct Slices {
  explicit Slices(const Diagram& g) {
    auto add = [&](int type, int outcomes, std::vector<int> parents, std::vector<double> table) {
      model.nodes.push_back({-1, type, outcomes, std::move(parents), std::move(table)});
      return static_cast<int>(model.nodes.size()) - 1;
    };
    int outside = g.plateDecision ? -1 : add(17, 2, {}, {});
    for (int t = 0; t < g.slices; t++) {
      // Slice t follows the definition of the largest order up to t.
      int k = std::min(t, g.order);
      std::vector<int> parents;
      if (t > 0) {
        parents.push_back(xs[static_cast<size_t>(t - 1)]);
        if (g.decisionArc) parents.push_back(ds[static_cast<size_t>(t - 1)]);
        for (int lag = 2; lag <= k; lag++) parents.push_back(xs[static_cast<size_t>(t - lag)]);
      }
      int x = t == 0 ? add(18, 2, {}, g.prior) : add(18, 2, parents, g.steps[static_cast<size_t>(std::max(k, 1) - 1)]);
      xs.push_back(x);
      os.push_back(add(18, 2, {x}, g.sensor));
      ds.push_back(g.plateDecision ? add(17, 2, {}, {}) : outside);
      us.push_back(add(8, 0, {x, ds.back()}, g.utilities));
      model.utilities.push_back(us.back());
    }
    model.likelihoods.assign(model.nodes.size(), {});
    model.controlled.assign(model.nodes.size(), false);
    fixed.assign(model.nodes.size(), -1);
    for (int t = 0; t < g.slices; t++) {
      fixed[static_cast<size_t>(os[static_cast<size_t>(t)])] = g.seen[static_cast<size_t>(t)];
      if (g.chosen[static_cast<size_t>(t)] >= 0) fixed[static_cast<size_t>(ds[static_cast<size_t>(t)])] = g.chosen[static_cast<size_t>(t)];
    }
  }
  // The slice-t copy of the dynamic node h (the decision outside the plate
  // is its own copy in every slice).
  int Copy(const Diagram& g, int h, int t) const {
    size_t s = static_cast<size_t>(t);
    if (h == g.x) return xs[s];
    if (h == g.o) return os[s];
    if (h == g.d) return ds[s];
    return us[s];
  }
  // What the solved value of copy k holds given the evidence and the
  // outcomes in `given`: a belief per outcome, the expected utility of a
  // utility node, or for a decision without a choice the value of each
  // choice under the best later policy (every later decision is chosen,
  // which the backward induction takes as given).
  std::vector<double> Expected(int k, const tarsk_test::Assignment& given) const {
    const tarsk_test::InfluenceModel::Node& n = model.nodes[static_cast<size_t>(k)];
    std::vector<double> out;
    if (n.type == 8) {
      double eu = 0;
      EXPECT_TRUE(tarsk_test::ExpectedUtility(model, given, eu, k));
      return {eu};
    }
    tarsk_test::Assignment a = given;
    if (n.type == 17 && a[static_cast<size_t>(k)] < 0) {
      for (int c = 0; c < n.outcomes; c++) {
        a[static_cast<size_t>(k)] = c;
        double v = 0;
        EXPECT_TRUE(tarsk_test::Induction(model, {}, 0, a, v));
        out.push_back(v);
      }
      return out;
    }
    int known = given[static_cast<size_t>(k)];
    double z = tarsk_test::Mass(model, given);
    for (int c = 0; c < n.outcomes; c++) {
      a[static_cast<size_t>(k)] = c;
      out.push_back(known >= 0 ? (c == known ? 1.0 : 0.0) : tarsk_test::Mass(model, a) / z);
    }
    return out;
  }
  tarsk_test::InfluenceModel model;
  tarsk_test::Assignment fixed;
  std::vector<int> xs, os, ds, us;
};

std::vector<double> Items(const VRK_nodeVal* value) {
  const VRK_matrix& m = *value->GetMatrix();
  return std::vector<double>(m.GetItems().Items(), m.GetItems().Items() + m.GetSize());
}

TEST(PlateRandom, InfluenceDiagramsAnswerAsBackwardInductionOrAreRefused) {
  int refused = 0, solved = 0, deep = 0, targeted = 0;
  for (int seed = 0; seed < tarsk_test::SeedCount(40); seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed) + 1000u);
    Diagram g(rng);
    for (int round = 0; round < 3; round++) {
      if (round > 0) g.Observe(rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", read " + std::to_string(round));
      VRK_network unrolled;
      std::vector<int> map;
      ASSERT_EQ(g.net.UnrollNetwork(unrolled, map), 0);
      ASSERT_EQ(unrolled.UpdateBeliefs(), 0) << g.net.GetLogger()->GetLastErrorMessage();
      int S = g.net.FindDbnImpl()->GetSliceCount();
      int n = static_cast<int>(map.size()) / S;
      // What the dynamic network can show: plate values without indexing
      // parents, values outside the plate indexed by nodes outside it.
      bool showable = true;
      for (int h = g.net.GetFirstNode(); h >= 0; h = g.net.GetNextNode(h)) {
        int i = -1;
        for (int k = 0; k < n; k++)
          if (map[k] == h) i = k;
        for (int t = 0; t < (i >= 0 ? S : 1); t++) {
          const VRK_intArray& indexing =
              unrolled.GetNode(i >= 0 ? map[t * n + i] : h)->GetValue()->GetIndexingParents();
          for (int k = 0; k < indexing.GetSize(); k++)
            if (i >= 0 || indexing[k] >= g.net.GetLastNode() + 1 || g.net.GetTemporalType(indexing[k]) == 3)
              showable = false;
        }
      }
      tarsk_test::NetworkState before = tarsk_test::CaptureState(g.net);
      tarsk_test::ExpectNextRefusal(g.net);
      int status = g.net.UpdateBeliefs();
      if (!showable) {
        EXPECT_EQ(status, -2);
        tarsk_test::CheckRefusal(g.net, status, before, "update");
        refused++;
        continue;
      }
      ASSERT_EQ(status, 0) << g.net.GetLogger()->GetLastErrorMessage();
      solved++;
      deep += g.order == 3 && g.slices == 4 ? 1 : 0;
      targeted += g.target >= 0 ? 1 : 0;
      Slices slices(g);
      for (int h = g.net.GetFirstNode(); h >= 0; h = g.net.GetNextNode(h)) {
        const VRK_nodeVal* mine = g.net.GetNode(h)->GetValue();
        // With a target, other values may be left out; what is there holds.
        if (g.target >= 0 && h != g.target && !mine->IsValid()) continue;
        ASSERT_TRUE(mine->IsValid()) << h;
        std::vector<double> got = Items(mine), expected;
        if (g.net.GetTemporalType(h) != 3) {
          // The decision outside the plate: its value, and those of the
          // other nodes outside the plate, may be indexed by it alone.
          const VRK_intArray& indexing = mine->GetIndexingParents();
          ASSERT_LE(indexing.GetSize(), 1) << h;
          int k = slices.Copy(g, h, 0);
          if (indexing.GetSize() == 0) {
            expected = slices.Expected(k, slices.fixed);
          } else {
            ASSERT_EQ(indexing[0], g.d) << h;
            for (int c = 0; c < 2; c++) {
              tarsk_test::Assignment given = slices.fixed;
              given[static_cast<size_t>(slices.Copy(g, g.d, 0))] = c;
              std::vector<double> block = slices.Expected(k, given);
              expected.insert(expected.end(), block.begin(), block.end());
            }
          }
        } else {
          EXPECT_EQ(mine->GetIndexingParents().GetSize(), 0) << h;
          for (int t = 0; t < S; t++) {
            std::vector<double> block = slices.Expected(slices.Copy(g, h, t), slices.fixed);
            expected.insert(expected.end(), block.begin(), block.end());
          }
        }
        ASSERT_EQ(got.size(), expected.size()) << h;
        for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], expected[k], 1e-9) << h << " " << k;
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(solved, 0);
  // The draws reach an order-3 definition and a target.
  EXPECT_GT(deep, 0);
  EXPECT_GT(targeted, 0);
}

}  // namespace

}  // namespace plate_random_test
