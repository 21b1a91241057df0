// Equation plate nodes answer as the same chain built by hand: a Gaussian
// chain X{0} = Normal(1, 1), X{t} = 0.8 X{t-1} + 1 + Normal(0, 0.5), with
// an observation Y{t} = X{t} + Normal(0, 1) beside it, over 5 slices,
// discretized into 28 equal intervals of [-4, 10]. Each case is updated
// as a dynamic network, through the network unrolling gives, and as a
// static network of 5 (or 10) equation nodes written out by hand; the
// exact continuous answer (Gaussian conditioning) bounds all three within
// the error of the discretization.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamic/dbn_impl.h"
#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"

namespace equation_plate_test {

namespace {

using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationValueOf;

constexpr int kSlices = 5;

// An observation of X (onY false) or of Y in one slice.
struct Seen {
  int slice;
  bool onY;
  double value;
};

void Discretize(VRK_network& net, int h) {
  ASSERT_EQ(EquationOf(net, h)->SetUniformDiscIntervals(28), 0);
}

void Prepare(VRK_network& net) {
  net.SetRandSeed(11);
  ASSERT_EQ(net.SetNumberOfDiscretizationSamples(4000), 0);
}

// Exact means of X{0..4} given the observations: the chain is jointly
// Gaussian, so E[X | seen] = m + S_xo S_oo^-1 (seen - m_o).
std::vector<double> ExactMeans(const std::vector<Seen>& seen) {
  double m[kSlices], var[kSlices];
  m[0] = 1.0;
  var[0] = 1.0;
  for (int t = 1; t < kSlices; t++) {
    m[t] = 0.8 * m[t - 1] + 1.0;
    var[t] = 0.64 * var[t - 1] + 0.25;
  }
  auto cov = [&](int s, int t) {
    int lo = s < t ? s : t, hi = s < t ? t : s;
    return std::pow(0.8, hi - lo) * var[lo];
  };
  size_t n = seen.size();
  // Augmented system [S_oo | residual], solved by Gauss-Jordan elimination.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
  for (size_t i = 0; i < n; i++) {
    for (size_t j = 0; j < n; j++) a[i][j] = cov(seen[i].slice, seen[j].slice);
    if (seen[i].onY) a[i][i] += 1.0;
    a[i][n] = seen[i].value - m[seen[i].slice];
  }
  for (size_t c = 0; c < n; c++) {
    for (size_t r = 0; r < n; r++) {
      if (r == c) continue;
      double f = a[r][c] / a[c][c];
      for (size_t k = c; k <= n; k++) a[r][k] -= f * a[c][k];
    }
  }
  std::vector<double> out(kSlices);
  for (int t = 0; t < kSlices; t++) {
    out[t] = m[t];
    for (size_t i = 0; i < n; i++) out[t] += cov(t, seen[i].slice) * a[i][n] / a[i][i];
  }
  return out;
}

struct Dynamic {
  // order2: an unrelated plate node W of temporal order 2 beside the chain;
  // discretized: X, Y and Z get 28 intervals of their own.
  Dynamic(bool order2, bool discretized) {
    Prepare(net);
    x = AddEquation(net, "X", "", -4, 10);
    y = AddEquation(net, "Y", "", -4, 10);
    z = AddEquation(net, "Z", "", -4, 10);
    for (int h : {x, y, z}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    EXPECT_EQ(net.SetNumberOfSlices(kSlices), 0);
    Set(x, {"X{0} = Normal(1, 1)", "X{t+1} = 0.8 * X{t} + 1 + Normal(0, 0.5)"});
    // Deterministic: 1, 1.5, 2.75, 4.375, 6.1875 whatever the evidence.
    Set(z, {"Z{0} = 1", "Z{t+1} = 0.5 * Z{t} + t"});
    EXPECT_EQ(EquationOf(net, y)->SetEquation("Y = X + Normal(0, 1)", nullptr, nullptr), 0);
    if (discretized)
      for (int h : {x, y, z}) Discretize(net, h);
    if (!order2) return;
    int w = AddEquation(net, "W", "", -4, 10);
    EXPECT_EQ(net.SetTemporalType(w, 3), 0);
    Set(w, {"W{0} = Normal(0, 1)", "W{t+2} = 0.5 * W{t} + Normal(0, 1)"});
    Discretize(net, w);
  }
  void Set(int h, const std::vector<std::string>& texts) {
    int index = -1, position = -1;
    std::string message;
    EXPECT_EQ(EquationOf(net, h)->SetTemporalEquations(texts, &index, &position, &message), 0) << message;
  }
  void Observe(const std::vector<Seen>& seen) {
    for (const Seen& s : seen) {
      VRK_nodeVal* value = net.GetNode(s.onY ? y : x)->GetValue();
      ASSERT_EQ(s.slice == 0 ? value->SetEvidence(s.value) : value->SetTemporalEvidence(s.slice, s.value), 0);
    }
  }
  VRK_network net;
  int x, y, z;
};

// The same model written out slice by slice: X0..X4 and, when asked, Y0..Y4.
std::vector<double> HandMeans(bool withY, const std::vector<Seen>& seen) {
  VRK_network net;
  Prepare(net);
  std::vector<int> xs, ys;
  for (int t = 0; t < kSlices; t++) {
    std::string id = "X" + std::to_string(t);
    std::string text =
        t == 0 ? "X0 = Normal(1, 1)" : id + " = 0.8 * X" + std::to_string(t - 1) + " + 1 + Normal(0, 0.5)";
    xs.push_back(AddEquation(net, id.c_str(), text, -4, 10));
    Discretize(net, xs.back());
    if (!withY) continue;
    std::string yid = "Y" + std::to_string(t);
    ys.push_back(AddEquation(net, yid.c_str(), yid + " = " + id + " + Normal(0, 1)", -4, 10));
    Discretize(net, ys.back());
  }
  for (const Seen& s : seen) EXPECT_EQ(EquationValueOf(net, (s.onY ? ys : xs)[s.slice])->SetEvidence(s.value), 0);
  EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  std::vector<double> out;
  for (int h : xs) {
    double mean = 0.0;
    EXPECT_EQ(EquationValueOf(net, h)->GetMean(mean), 0);
    out.push_back(mean);
  }
  return out;
}

bool Observed(const std::vector<Seen>& seen, int slice) {
  for (const Seen& s : seen)
    if (!s.onY && s.slice == slice) return true;
  return false;
}

// Evidence on X in any slice, or on Y, reaches every slice before and
// after it: each slice of the dynamic network and of its unrolled form
// reads what the chain built by hand reads.
TEST(EquationPlate, EvidenceInAnySliceReachesEverySlice) {
  const std::vector<Seen> cases[] = {
      {{1, false, 4.0}},
      {{2, false, 4.0}},
      {{3, false, 4.5}},
      {{0, false, 3.0}},
      {{1, false, 4.0}, {3, false, 4.0}},
      {{4, true, 5.0}},
      {{1, true, 0.0}, {3, true, 6.0}},
  };
  for (const std::vector<Seen>& seen : cases) {
    bool withY = false;
    for (const Seen& s : seen) withY = withY || s.onY;
    std::vector<double> hand = HandMeans(withY, seen), exact = ExactMeans(seen);
    for (bool order2 : {false, true}) {
      SCOPED_TRACE(std::string(order2 ? "with" : "without") + " an order-2 node, first evidence in slice " +
                   std::to_string(seen[0].slice) + (seen[0].onY ? " on Y" : " on X"));
      Dynamic d(order2, true);
      d.Observe(seen);
      VRK_network unrolled;
      std::vector<int> map;
      ASSERT_EQ(d.net.UnrollNetwork(unrolled, map), 0);
      ASSERT_EQ(unrolled.UpdateBeliefs(), 0) << d.net.GetLogger()->GetLastErrorMessage();
      ASSERT_EQ(d.net.UpdateBeliefs(), 0) << d.net.GetLogger()->GetLastErrorMessage();
      std::vector<double> means, deviations;
      ASSERT_EQ(EquationValueOf(d.net, d.x)->GetTemporalMeanStdDev(means, deviations), 0);
      ASSERT_EQ(means.size(), static_cast<size_t>(kSlices));
      int n = static_cast<int>(map.size()) / kSlices;
      for (int t = 0; t < kSlices; t++) {
        if (Observed(seen, t)) continue;
        double fromUnrolled = 0.0;
        ASSERT_EQ(EquationValueOf(unrolled, map[t * n])->GetMean(fromUnrolled), 0);
        EXPECT_NEAR(means[t], hand[t], 0.08) << "slice " << t;
        EXPECT_NEAR(fromUnrolled, hand[t], 0.08) << "slice " << t;
        // The discretization moves the answer by up to an interval's width
        // (0.5) from the continuous one, most for evidence far in a tail.
        EXPECT_NEAR(hand[t], exact[t], 0.5) << "slice " << t;
      }
    }
  }
}

// The observation that starts this family of cases: X observed as 4 in
// slice 1 moves slice 0 from its prior mean 1 to 2.98 (exactly), and the
// slice copies' tables read their parents.
TEST(EquationPlate, AnObservationInSliceOneMovesSliceZero) {
  std::vector<double> exact = ExactMeans({{1, false, 4.0}});
  EXPECT_NEAR(exact[0], 1.0 + 0.8 / 0.89 * 2.2, 1e-12);
  Dynamic d(false, true);
  d.Observe({{1, false, 4.0}});
  ASSERT_EQ(d.net.UpdateBeliefs(), 0);
  std::vector<double> means, deviations;
  ASSERT_EQ(EquationValueOf(d.net, d.x)->GetTemporalMeanStdDev(means, deviations), 0);
  EXPECT_NEAR(means[0], exact[0], 0.25);
  EXPECT_GT(means[0], 2.5);
}

// A slice observed by a number reads that number, with no spread, as the
// slice copy of the unrolled network and an equation node of an ordinary
// network do, also where the discretized update gives the slice the row
// of the interval the number lies in (intervals of width 0.5: X = 4.2 in
// [4, 4.5) would read 4.25 and 0.144 from its row).
TEST(EquationPlate, ASliceObservedByANumberReadsTheNumber) {
  const std::vector<Seen> cases[] = {
      {{1, false, 4.2}, {3, true, 6.0}},
      {{0, false, 3.3}, {2, true, 5.0}},
  };
  for (const std::vector<Seen>& seen : cases) {
    SCOPED_TRACE("X observed in slice " + std::to_string(seen[0].slice));
    Dynamic d(false, true);
    d.Observe(seen);
    VRK_network unrolled;
    std::vector<int> map;
    ASSERT_EQ(d.net.UnrollNetwork(unrolled, map), 0);
    ASSERT_EQ(unrolled.UpdateBeliefs(), 0) << unrolled.GetLogger()->GetLastErrorMessage();
    ASSERT_EQ(d.net.UpdateBeliefs(), 0) << d.net.GetLogger()->GetLastErrorMessage();
    ASSERT_TRUE(EquationValueOf(d.net, d.x)->HasDiscretizedValue());
    std::vector<double> means, deviations;
    ASSERT_EQ(EquationValueOf(d.net, d.x)->GetTemporalMeanStdDev(means, deviations), 0);
    const int t = seen[0].slice, n = static_cast<int>(map.size()) / kSlices;
    EXPECT_EQ(means[static_cast<size_t>(t)], seen[0].value);
    EXPECT_EQ(deviations[static_cast<size_t>(t)], 0.0);
    double mean = -1, deviation = -1;
    ASSERT_EQ(EquationValueOf(unrolled, map[static_cast<size_t>(t * n)])->GetMean(mean), 0);
    ASSERT_EQ(EquationValueOf(unrolled, map[static_cast<size_t>(t * n)])->GetStdDev(deviation), 0);
    EXPECT_EQ(mean, seen[0].value);
    EXPECT_EQ(deviation, 0.0);
    // The slice's row still shows the interval: probability 1 there.
    const VRK_matrix& rows = *EquationValueOf(d.net, d.x)->GetMatrix();
    const int k = static_cast<int>(std::floor((seen[0].value + 4) * 2));
    EXPECT_NEAR(rows[t * 28 + k], 1.0, 1e-12);
  }
}

// Without intervals of their own, equation nodes would be cut into the two
// halves of their bounds once the evidence needs the discretized update:
// the update is refused, naming them, and no value is written. Evidence
// that forward sampling honours needs no intervals, and the deterministic
// slices read their exact values, one per slice.
TEST(EquationPlate, UpdateWithoutIntervalsIsRefusedOrExact) {
  struct Case {
    std::vector<Seen> seen;
    bool refused;
  } cases[] = {
      {{{2, false, 4.0}}, true},
      {{{4, true, 5.0}}, true},
      {{{1, false, 4.0}, {0, false, 1.0}}, false},
      {{{0, false, 3.0}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen.empty() ? std::string("no evidence") : "evidence in slice " + std::to_string(c.seen[0].slice));
    Dynamic d(false, false);
    d.Observe(c.seen);
    d.net.GetLogger()->Flush();
    int status = d.net.UpdateBeliefs();
    VRK_equationEvaluation* z = EquationValueOf(d.net, d.z);
    if (c.refused) {
      EXPECT_EQ(status, -19);
      EXPECT_STREQ(d.net.GetLogger()->GetLastErrorMessage(),
                   "The evidence of this dynamic network needs the discretized update, and these equation nodes "
                   "have no discretization intervals: X, Y, Z");
      EXPECT_FALSE(z->IsValid());
      EXPECT_FALSE(EquationValueOf(d.net, d.x)->IsValid());
      for (int h : {d.x, d.y, d.z}) EXPECT_FALSE(EquationOf(d.net, h)->HasDiscIntervals());
      continue;
    }
    ASSERT_EQ(status, 0) << d.net.GetLogger()->GetLastErrorMessage();
    ASSERT_TRUE(z->IsValid());
    EXPECT_FALSE(z->HasDiscretizedValue());
    EXPECT_EQ(z->GetSliceSampleCounts(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(z->GetSamples(), (std::vector<double>{1, 1.5, 2.75, 4.375, 6.1875}));
  }
}

// With intervals, the deterministic slices of Z read the intervals of their
// exact values in the discretized update: one row of 28 per slice.
TEST(EquationPlate, DeterministicSlicesOfADiscretizedUpdate) {
  Dynamic d(false, true);
  d.Observe({{4, true, 5.0}});
  ASSERT_EQ(d.net.UpdateBeliefs(), 0) << d.net.GetLogger()->GetLastErrorMessage();
  VRK_equationEvaluation* z = EquationValueOf(d.net, d.z);
  ASSERT_TRUE(z->HasDiscretizedValue());
  const VRK_matrix& rows = *z->GetMatrix();
  ASSERT_EQ(rows.GetSize(), kSlices * 28);
  const double values[kSlices] = {1, 1.5, 2.75, 4.375, 6.1875};
  for (int t = 0; t < kSlices; t++) {
    // Interval k of [-4, 10] is [-4 + k / 2, -3.5 + k / 2).
    int k = static_cast<int>(std::floor((values[t] + 4) * 2));
    for (int j = 0; j < 28; j++) EXPECT_NEAR(rows[t * 28 + j], j == k ? 1.0 : 0.0, 1e-12) << t << " " << j;
  }
}

// Two slice copies may each have one parent fixed by evidence at the same
// value, but not the same parent: X{2} has X{1} = 3 fixed and reads Y{1}
// by interval, X{3} reads X{2} by interval and has Y{2} = 3 fixed. Their
// tables differ (the equation weighs X and Y differently), and each slice
// must read as the chain written out by hand.
TEST(EquationPlate, CopiesShareATableOnlyWhereTheSameParentIsFixed) {
  const char* step = " = 0.2 * X{t} - 1.5 * Y{t} + 4 + Normal(0, 0.3)";
  VRK_network net;
  Prepare(net);
  int x = AddEquation(net, "X", "", -4, 10);
  int y = AddEquation(net, "Y", "", -4, 10);
  for (int h : {x, y}) ASSERT_EQ(net.SetTemporalType(h, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(kSlices), 0);
  int index = -1, position = -1;
  std::string message;
  ASSERT_EQ(EquationOf(net, x)->SetTemporalEquations({"X{0} = Normal(2, 1)", std::string("X{t+1}") + step}, &index,
                                                      &position, &message),
            0)
      << message;
  ASSERT_EQ(EquationOf(net, y)->SetEquation("Y = Normal(1, 1)", nullptr, nullptr), 0);
  for (int h : {x, y}) Discretize(net, h);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetTemporalEvidence(1, 3.0), 0);
  ASSERT_EQ(net.GetNode(y)->GetValue()->SetTemporalEvidence(2, 3.0), 0);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetTemporalEvidence(4, 0.5), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  std::vector<double> means, deviations, ys;
  ASSERT_EQ(EquationValueOf(net, x)->GetTemporalMeanStdDev(means, deviations), 0);
  ASSERT_EQ(EquationValueOf(net, y)->GetTemporalMeanStdDev(ys, deviations), 0);

  VRK_network hand;
  Prepare(hand);
  std::vector<int> xs, yhs;
  for (int t = 0; t < kSlices; t++) {
    std::string id = "X" + std::to_string(t), yid = "Y" + std::to_string(t);
    yhs.push_back(AddEquation(hand, yid.c_str(), yid + " = Normal(1, 1)", -4, 10));
    std::string right = t == 0 ? " = Normal(2, 1)"
                               : " = 0.2 * X" + std::to_string(t - 1) + " - 1.5 * Y" + std::to_string(t - 1) +
                                     " + 4 + Normal(0, 0.3)";
    xs.push_back(AddEquation(hand, id.c_str(), id + right, -4, 10));
    Discretize(hand, xs.back());
    Discretize(hand, yhs.back());
  }
  ASSERT_EQ(EquationValueOf(hand, xs[1])->SetEvidence(3.0), 0);
  ASSERT_EQ(EquationValueOf(hand, yhs[2])->SetEvidence(3.0), 0);
  ASSERT_EQ(EquationValueOf(hand, xs[4])->SetEvidence(0.5), 0);
  ASSERT_EQ(hand.UpdateBeliefs(), 0);
  for (int t : {0, 2, 3}) {
    double expected = 0.0;
    ASSERT_EQ(EquationValueOf(hand, xs[t])->GetMean(expected), 0);
    EXPECT_NEAR(means[t], expected, 0.08) << "X in slice " << t;
  }
  for (int t : {0, 1, 3}) {
    double expected = 0.0;
    ASSERT_EQ(EquationValueOf(hand, yhs[t])->GetMean(expected), 0);
    EXPECT_NEAR(ys[t], expected, 0.08) << "Y in slice " << t;
  }
}

}  // namespace

}  // namespace equation_plate_test
