// Random small dynamic networks against their unrolled form. Equation
// chains (orders 1 and 2, an observation node beside them, evidence in
// random slices) are compared slice by slice with the same model written
// out by hand as a static network; influence diagrams with plate or
// contemporal decisions either equal the solved unrolled network in every
// slice or are refused, and a refusal is checked to be needed (some value
// the dynamic network would show depends on decisions or observations).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace plate_random_test {

namespace {

using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationValueOf;

// Seeds of the committed run; TARSK_PLATE_RANDOM_SEEDS widens it by hand.
int SeedCount(int committed) {
  const char* wide = std::getenv("TARSK_PLATE_RANDOM_SEEDS");
  return wide != nullptr ? std::atoi(wide) : committed;
}

std::string Number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  return text;
}

// X{0} = Normal(m0, s0); X{t} = a X{t-1} [+ a2 X{t-2}] + b + Normal(0, s);
// with Y: Y{t} = c X{t} + Normal(0, sy).
struct ChainModel {
  explicit ChainModel(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    slices = 2 + static_cast<int>(rng() % 3);
    m0 = 2 * u(rng);
    s0 = 0.5 + u(rng);
    a = 0.3 + 0.6 * u(rng);
    a2 = rng() % 2 ? 0.3 * u(rng) : 0.0;
    b = u(rng);
    s = 0.3 + 0.7 * u(rng);
    withY = rng() % 2;
    c = 0.5 + u(rng);
    sy = 0.5 + u(rng);
    intervals = rng() % 5 != 0;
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
  std::string Step(const std::string& previous, const std::string& before) const {
    std::string text = Number(a) + " * " + previous;
    if (!before.empty()) text += " + " + Number(a2) + " * " + before;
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
  double m0, s0, a, a2, b, s, c, sy;
  bool withY, intervals;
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
    int index = -1, position = -1;
    std::string message;
    EXPECT_EQ(EquationOf(net, x)->SetTemporalEquations(texts, &index, &position, &message), 0) << message;
    if (y >= 0) {
      EXPECT_EQ(EquationOf(net, y)->SetEquation("Y = " + m.Observation("X"), nullptr, nullptr), 0);
    }
    for (int h : {x, y}) {
      if (h >= 0) Settle(net, h, m.intervals);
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
    out.status = net.UpdateBeliefs();
    if (out.status != 0) return out;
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
               : m.Step("X" + std::to_string(t - 1), t >= 2 && m.a2 != 0.0 ? "X" + std::to_string(t - 2) : "");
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
  int compared = 0;
  for (int seed = 0; seed < SeedCount(10); seed++) {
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
                    (t < 2 || m.a2 == 0.0 || known[static_cast<size_t>(t - 2)]);
      }
      if (!m.intervals && !sampled) {
        // Without intervals the evidence cannot be honoured by sampling.
        EXPECT_EQ(dynamic.status, -19);
        continue;
      }
      ASSERT_EQ(dynamic.status, 0);
      ASSERT_EQ(dynamic.means.size(), static_cast<size_t>(m.slices));
      compared++;
      for (int t = 0; t < m.slices; t++) {
        bool observed = false;
        for (const ChainModel::Seen& e : m.seen) observed = observed || (e.slice == t && !e.onY);
        if (observed) continue;
        EXPECT_NEAR(dynamic.means[t], hand.means[t], 0.12) << "slice " << t;
      }
    }
  }
  EXPECT_GT(compared, 0);
}

// X -> O in the plate, a decision D (in the plate with O -> D, or outside it
// as a root), U(X, D) in the plate; temporal arcs X -> X and, for a plate
// decision, sometimes D -> X; evidence on O in random slices, new for each
// of three reads, and sometimes on D in every slice.
struct Diagram {
  explicit Diagram(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.05, 0.95);
    int slices = 1 + static_cast<int>(rng() % 3);
    bool plateDecision = rng() % 2;
    bool decisionArc = plateDecision && rng() % 2;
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
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{p, 1 - p}), 0);
    EXPECT_EQ(net.GetNode(o)->GetDefinition()->SetDefinition(std::vector<double>{q, 1 - q, r, 1 - r}), 0);
    std::vector<double> utilities;
    for (int k = 0; k < 4; k++) utilities.push_back(static_cast<double>(rng() % 41) - 20.0);
    EXPECT_EQ(net.GetNode(u0)->GetDefinition()->SetDefinition(utilities), 0);
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    std::vector<double> step;
    if (decisionArc) {
      EXPECT_EQ(net.AddTemporalArc(d, x, 1), 0);
    }
    for (int row = 0; row < (decisionArc ? 4 : 2); row++) {
      double v = u(rng);
      step.push_back(v);
      step.push_back(1 - v);
    }
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, step), 0);
    Observe(rng);
    // Decisions already taken index nothing.
    if (rng() % 3 != 0) return;
    for (int t = 0; t < (plateDecision ? slices : 1); t++) {
      VRK_nodeVal* value = net.GetNode(d)->GetValue();
      int choice = static_cast<int>(rng() % 2);
      EXPECT_EQ(t == 0 ? value->SetEvidence(choice) : value->SetTemporalEvidence(t, choice), 0);
    }
  }
  // New evidence on O in random slices.
  void Observe(std::mt19937& rng) {
    VRK_nodeVal* value = net.GetNode(o)->GetValue();
    value->ClearEvidence();
    value->ClearAllTemporalEvidence();
    for (int t = 0; t < net.GetDbnImpl()->GetSliceCount(); t++) {
      if (rng() % 2) continue;
      int outcome = static_cast<int>(rng() % 2);
      EXPECT_EQ(t == 0 ? value->SetEvidence(outcome) : value->SetTemporalEvidence(t, outcome), 0);
    }
  }
  VRK_network net;
  int x, o, d;
};

std::vector<double> Items(const VRK_nodeVal* value) {
  const VRK_matrix& m = *value->GetMatrix();
  return std::vector<double>(m.GetItems().Items(), m.GetItems().Items() + m.GetSize());
}

TEST(PlateRandom, InfluenceDiagramsEqualTheirUnrolledSolutionOrAreRefused) {
  int refused = 0, solved = 0;
  for (int seed = 0; seed < SeedCount(40); seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed) + 1000u);
    Diagram g(rng);
    for (int round = 0; round < 3; round++) {
      if (round > 0) g.Observe(rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", read " + std::to_string(round));
      VRK_network unrolled;
      std::vector<int> map;
      ASSERT_EQ(g.net.UnrollNetwork(unrolled, map), 0);
      ASSERT_EQ(unrolled.UpdateBeliefs(), 0) << g.net.GetLogger()->GetLastErrorMessage();
      int S = g.net.GetDbnImpl()->GetSliceCount();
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
      int status = g.net.UpdateBeliefs();
      if (!showable) {
        EXPECT_EQ(status, -2);
        refused++;
        continue;
      }
      ASSERT_EQ(status, 0) << g.net.GetLogger()->GetLastErrorMessage();
      solved++;
      for (int h = g.net.GetFirstNode(); h >= 0; h = g.net.GetNextNode(h)) {
        int i = -1;
        for (int k = 0; k < n; k++)
          if (map[k] == h) i = k;
        const VRK_nodeVal* mine = g.net.GetNode(h)->GetValue();
        ASSERT_TRUE(mine->IsValid()) << h;
        std::vector<double> got = Items(mine), expected;
        if (i < 0) {
          expected = Items(unrolled.GetNode(h)->GetValue());
          const VRK_intArray& a = mine->GetIndexingParents();
          const VRK_intArray& b = unrolled.GetNode(h)->GetValue()->GetIndexingParents();
          ASSERT_EQ(a.GetSize(), b.GetSize()) << h;
          for (int k = 0; k < a.GetSize(); k++) EXPECT_EQ(a[k], b[k]) << h;
        } else {
          for (int t = 0; t < S; t++) {
            std::vector<double> slice = Items(unrolled.GetNode(map[t * n + i])->GetValue());
            expected.insert(expected.end(), slice.begin(), slice.end());
          }
        }
        ASSERT_EQ(got.size(), expected.size()) << h;
        for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], expected[k], 1e-12) << h << " " << k;
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(solved, 0);
}

}  // namespace

}  // namespace plate_random_test
