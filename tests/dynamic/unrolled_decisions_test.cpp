// The copies of a plate decision in the unrolled network are taken in slice
// order: a decision of slice t is made after every decision of the slices
// before it, knowing what was seen before them, and before those of the
// later slices. Checked by hand on a four-slice diagram, and on random plate
// diagrams against a backward induction over the slices written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_enumeration.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/slice_induction.h"
#include "support/seed_count.h"

namespace unrolled_decisions_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::CheckBestPolicy;
using tarsk_test::CheckPolicies;
using tarsk_test::Written;
using tarsk_test::ValueOf;

// X a Markov chain over the slices (P(X{0}) = (0.5, 0.5); P(X{t} | X{t-1})
// rows (0.9, 0.1) and (0.3, 0.7)); the plate decision D observes X; the
// plate utility U{t} pays 5 when D{t-1} matches X{t} (nothing in slice 0);
// the terminal utility V pays 1 when D{3} matches X{3}.
struct FourSlices {
  FourSlices() {
    x = AddNode(net, 18, "X", 2, {}, {0.5, 0.5});
    d = AddNode(net, 17, "D", 2);
    u = AddNode(net, 8, "U", 0);
    v = AddNode(net, 8, "V", 0);
    for (int h : {x, d, u}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    EXPECT_EQ(net.SetTemporalType(v, 2), 0);
    EXPECT_EQ(net.AddArc(x, d), 0);
    EXPECT_EQ(net.AddArc(x, u), 0);
    EXPECT_EQ(net.AddArc(x, v), 0);
    EXPECT_EQ(net.AddArc(d, v), 0);
    EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{0, 0}), 0);
    EXPECT_EQ(net.GetNode(v)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0, 1}), 0);
    EXPECT_EQ(net.SetNumberOfSlices(4), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.AddTemporalArc(d, u, 1), 0);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.9, 0.1, 0.3, 0.7}), 0);
    // Indexed by X{t}, then D{t-1}.
    EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{5, 0, 0, 5}), 0);
  }
  VRK_network net;
  int x, d, u, v;
};

const double kStep[2][2] = {{0.9, 0.1}, {0.3, 0.7}};

// Backward induction by hand: what the slices from t on earn under the best
// later choices, once X{t} = x is seen (and before D{t} is chosen); and what
// choosing c then earns, U{t+1} and the rest included.
double ToGo(int t, int x);
double Choose(int t, int x, int c) {
  if (t == 3) return c == x ? 1.0 : 0.0;
  double total = 0;
  for (int y = 0; y < 2; y++) total += kStep[x][y] * ((c == y ? 5.0 : 0.0) + ToGo(t + 1, y));
  return total;
}
double ToGo(int t, int x) { return std::max(Choose(t, x, 0), Choose(t, x, 1)); }

TEST(UnrolledDecisions, APlateDecisionIsSolvedSliceBySlice) {
  FourSlices g;
  // The figures worked out on paper: X = s0, D = c0 earns 4.5 now, then
  // 4.4, 4.34 and 1.
  EXPECT_NEAR(Choose(0, 0, 0), 14.24, 1e-12);
  EXPECT_NEAR(Choose(0, 0, 1), 10.24, 1e-12);
  EXPECT_NEAR(Choose(0, 1, 0), 10.28, 1e-12);
  EXPECT_NEAR(Choose(0, 1, 1), 12.28, 1e-12);

  VRK_network unrolled;
  std::vector<int> map;
  ASSERT_EQ(g.net.UnrollNetwork(unrolled, map), 0);
  unrolled.GetLogger()->Flush();
  ASSERT_EQ(unrolled.UpdateBeliefs(), 0) << g.net.GetLogger()->GetLastErrorMessage();
  const int n = 3;  // X, D, U
  std::vector<int> xs, ds;
  for (int t = 0; t < 4; t++) {
    xs.push_back(map[t * n]);
    ds.push_back(map[t * n + 1]);
  }
  // D is indexed by X alone.
  const VRK_intArray& first = unrolled.GetNode(ds[0])->GetValue()->GetIndexingParents();
  ASSERT_EQ(first.GetSize(), 1);
  EXPECT_EQ(first[0], xs[0]);
  std::vector<double> v0 = ValueOf(unrolled, ds[0]);
  ASSERT_EQ(v0.size(), 4u);
  for (int x = 0; x < 2; x++)
    for (int c = 0; c < 2; c++) EXPECT_NEAR(v0[x * 2 + c], Choose(0, x, c), 1e-9) << x << c;

  // D{t} for t >= 1: indexed by what is known by then (the earlier slices'
  // X and D, and X{t}), never by a later slice. Its cells hold the utilities
  // U{1} .. U{t} already earned by the earlier choices and what choosing
  // then earns.
  for (int t = 1; t < 4; t++) {
    const VRK_intArray& indexing = unrolled.GetNode(ds[t])->GetValue()->GetIndexingParents();
    std::vector<int> known;
    for (int s = 0; s <= t; s++) known.push_back(xs[s]);
    for (int s = 0; s < t; s++) known.push_back(ds[s]);
    std::vector<int> place;
    for (int k = 0; k < indexing.GetSize(); k++) {
      auto at = std::find(known.begin(), known.end(), indexing[k]);
      ASSERT_NE(at, known.end()) << "D_" << t << " indexed by " << unrolled.GetNode(indexing[k])->GetId();
      place.push_back(static_cast<int>(at - known.begin()));
    }
    const VRK_matrix* table = unrolled.GetNode(ds[t])->GetValue()->GetMatrix();
    // Every outcome of the known nodes: X{0..t} in the low bits, then D{0..t-1}.
    for (int bits = 0; bits < 1 << known.size(); bits++) {
      auto outcome = [&](size_t k) { return (bits >> k) & 1; };
      double earned = 0;
      for (int s = 1; s <= t; s++)
        earned += outcome(static_cast<size_t>(t + s)) == outcome(static_cast<size_t>(s)) ? 5.0 : 0.0;
      for (int c = 0; c < 2; c++) {
        VRK_intArray coordinates;
        for (int k : place) coordinates.Add(outcome(static_cast<size_t>(k)));
        coordinates.Add(c);
        EXPECT_NEAR(table->GetItemAt(coordinates), earned + Choose(t, outcome(static_cast<size_t>(t)), c), 1e-9)
            << "D_" << t << " known " << bits << " choice " << c;
      }
    }
  }
  // Nothing had to be assumed: the unrolled network orders the copies.
  EXPECT_EQ(std::string(unrolled.GetLogger()->GetLastErrorMessage()).find("Temporal order assumed"),
            std::string::npos);
}

// The dynamic update refuses the diagram (the slices' values depend on the
// decisions and observations before them) and names the first such value in
// the order of time, causes before their effects within a slice, with the
// nodes it depends on, all of them earlier in the slice order: D's policy in
// slice 0, given X{0}.
TEST(UnrolledDecisions, TheDynamicRefusalNamesWhatComesBefore) {
  FourSlices g;
  g.net.GetLogger()->Flush();
  EXPECT_EQ(g.net.UpdateBeliefs(), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "The value of D in slice 0 depends on the decisions and observations before it (X), which the values "
               "of a dynamic network cannot index: solve the unrolled network instead");
  // X seen in slice 0: D{0} is then indexed by nothing, and D{1} is given
  // D{0} and X{1}.
  ASSERT_EQ(g.net.GetNode(g.x)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(g.net.UpdateBeliefs(), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "The value of D in slice 1 depends on the decisions and observations before it (D, X_1), which the "
               "values of a dynamic network cannot index: solve the unrolled network instead");
}

// Random plate diagrams: a hidden chain X (its step sometimes driven by the
// decision before), sometimes a sensor O of X, a plate decision D that sees
// X, O or nothing, sometimes a second plate decision B made after D in each
// slice, a plate utility U of some of X, D and B (sometimes also of D one
// slice before) and sometimes a terminal utility V of the last slice's X
// and D. Before the plate, sometimes an anchor decision A that sets X's
// first slice, seeing an anchor node Z (also a cause of X's first slice) or
// nothing; after it, sometimes a terminal decision T that sees the last
// slice's X, O or nothing, with a terminal utility W of the last X, T and
// sometimes A. O, Z and X are observed and D, A and T chosen now and then.
// Table rows hold an exact 0 or 1 now and then (configurations that are
// impossible, and evidence of probability 0), or one within 1e-13 of them.
struct RandomDiagram {
  explicit RandomDiagram(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<double> p(0.0, 1.0);
    auto rows = [&](int count) {
      std::vector<double> table;
      for (int r = 0; r < count; r++) {
        int kind = pick(10);
        double q = kind < 2 ? static_cast<double>(pick(2)) : kind == 2 ? (pick(2) ? 1e-13 : 1 - 1e-13)
                                                                        : 0.05 + 0.9 * p(rng);
        table.push_back(q);
        table.push_back(1 - q);
      }
      return table;
    };
    observe = pick(2) == 1;
    second = pick(3) == 0;
    decisionStep = pick(2) == 1;
    delayedPay = pick(2) == 1;
    terminal = pick(2) == 1;
    anchor = pick(3) == 0;
    hint = anchor && pick(2) == 1;
    late = pick(3) == 0;
    // The enumeration of the slices written out stays small.
    int perSlice = 2 + (observe ? 1 : 0) + (second ? 1 : 0);
    int outside = (anchor ? 1 : 0) + (hint ? 1 : 0) + (late ? 1 : 0);
    slices = 2 + pick(std::max(1, (11 - outside) / perSlice - 1));
    infoD = pick(observe ? 3 : 2);  // 0 none, 1 X, 2 O
    infoB = second ? pick(observe ? 3 : 2) : 0;
    infoA = hint ? pick(2) : 0;  // 0 none, 1 Z
    infoT = late ? pick(observe ? 3 : 2) : 0;
    // Created in a random order, and the decisions outside the plate named
    // to sort before or after those in it, so that no order of handles or
    // identifiers can stand in for the order of time.
    std::vector<int> kinds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(kinds.begin(), kinds.end(), rng);
    for (int kind : kinds) {
      switch (kind) {
        case 0: x = AddNode(net, 18, "X", 2); break;
        case 1: o = observe ? AddNode(net, 18, "O", 2) : -1; break;
        case 2: d = AddNode(net, 17, "D", 2); break;
        case 3: b = second ? AddNode(net, 17, "B", 2) : -1; break;
        case 4: u = AddNode(net, 8, "U", 0); break;
        case 5: v = terminal ? AddNode(net, 8, "V", 0) : -1; break;
        case 6: a = anchor ? AddNode(net, 17, pick(2) ? "A" : "Y", 2) : -1; break;
        case 7: z = hint ? AddNode(net, 18, "Z", 2) : -1; break;
        case 8: t = late ? AddNode(net, 17, pick(2) ? "C" : "T", 2) : -1; break;
        default: w = late ? AddNode(net, 8, "W", 0) : -1; break;
      }
    }
    for (int h : {x, o, d, b, u})
      if (h >= 0) { EXPECT_EQ(net.SetTemporalType(h, 3), 0); }
    for (int h : {v, t, w})
      if (h >= 0) { EXPECT_EQ(net.SetTemporalType(h, 2), 0); }
    for (int h : {a, z})
      if (h >= 0) { EXPECT_EQ(net.SetTemporalType(h, 1), 0); }
    if (o >= 0) { EXPECT_EQ(net.AddArc(x, o), 0); }
    int seen[3] = {-1, x, o};
    if (infoD > 0) { EXPECT_EQ(net.AddArc(seen[infoD], d), 0); }
    if (b >= 0) {
      EXPECT_EQ(net.AddArc(d, b), 0);
      if (infoB > 0) { EXPECT_EQ(net.AddArc(seen[infoB], b), 0); }
    }
    for (int h : {x, d, b})
      if (h >= 0 && (pick(2) == 1 || (h == d && !delayedPay))) {
        EXPECT_EQ(net.AddArc(h, u), 0);
        payParents.push_back(h);
      }
    if (v >= 0) {
      EXPECT_EQ(net.AddArc(x, v), 0);
      EXPECT_EQ(net.AddArc(d, v), 0);
    }
    // X's first slice: P(X{0} | A, Z), parents in that order.
    for (int h : {a, z})
      if (h >= 0) {
        EXPECT_EQ(net.AddArc(h, x), 0);
        firstParents.push_back(h);
      }
    if (infoA > 0) { EXPECT_EQ(net.AddArc(z, a), 0); }
    if (t >= 0) {
      if (infoT > 0) { EXPECT_EQ(net.AddArc(seen[infoT], t), 0); }
      lastPaid = a >= 0 && pick(2) == 1;
      for (int h : {x, t, lastPaid ? a : -1})
        if (h >= 0) { EXPECT_EQ(net.AddArc(h, w), 0); }
    }
    prior = rows(1 << firstParents.size());
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(prior), 0);
    if (z >= 0) {
      hintPrior = rows(1);
      EXPECT_EQ(net.GetNode(z)->GetDefinition()->SetDefinition(hintPrior), 0);
    }
    if (o >= 0) {
      sensor = rows(2);
      EXPECT_EQ(net.GetNode(o)->GetDefinition()->SetDefinition(sensor), 0);
    }
    auto payments = [&](int count) {
      std::vector<double> table;
      for (int r = 0; r < count; r++) table.push_back(pick(21) - 5);
      return table;
    };
    pay = payments(1 << payParents.size());
    EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(pay), 0);
    if (v >= 0) {
      last = payments(4);
      EXPECT_EQ(net.GetNode(v)->GetDefinition()->SetDefinition(last), 0);
    }
    if (w >= 0) {
      after = payments(lastPaid ? 8 : 4);
      EXPECT_EQ(net.GetNode(w)->GetDefinition()->SetDefinition(after), 0);
    }
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    if (decisionStep) { EXPECT_EQ(net.AddTemporalArc(d, x, 1), 0); }
    // The anchor parents of X set its first slice only.
    step = rows(decisionStep ? 4 : 2);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, step), 0);
    if (delayedPay) {
      EXPECT_EQ(net.AddTemporalArc(d, u, 1), 0);
      payLater = payments(2 << payParents.size());
      EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetTemporalDefinition(1, payLater), 0);
    }
    observed.assign(static_cast<size_t>(slices), -1);
    chosen.assign(static_cast<size_t>(slices), -1);
    hidden.assign(static_cast<size_t>(slices), -1);
    for (int s = 0; s < slices; s++) {
      // X itself now and then: beside a row of 0 and 1 its outcomes of two
      // slices, or with O's, may be impossible together.
      if (pick(6) == 0) {
        int outcome = pick(2);
        VRK_nodeVal* value = net.GetNode(x)->GetValue();
        if ((s == 0 ? value->SetEvidence(outcome) : value->SetTemporalEvidence(s, outcome)) == 0)
          hidden[static_cast<size_t>(s)] = outcome;
      }
      if (o >= 0 && pick(3) == 0) observed[static_cast<size_t>(s)] = pick(2);
      if (pick(5) == 0) chosen[static_cast<size_t>(s)] = pick(2);
      VRK_nodeVal* sensed = o >= 0 ? net.GetNode(o)->GetValue() : nullptr;
      VRK_nodeVal* decided = net.GetNode(d)->GetValue();
      // Evidence that turns out impossible is refused; the diagram then
      // goes without it.
      if (observed[static_cast<size_t>(s)] >= 0) {
        int outcome = observed[static_cast<size_t>(s)];
        if ((s == 0 ? sensed->SetEvidence(outcome) : sensed->SetTemporalEvidence(s, outcome)) != 0)
          observed[static_cast<size_t>(s)] = -1;
      }
      if (chosen[static_cast<size_t>(s)] >= 0) {
        int choice = chosen[static_cast<size_t>(s)];
        if ((s == 0 ? decided->SetEvidence(choice) : decided->SetTemporalEvidence(s, choice)) != 0)
          chosen[static_cast<size_t>(s)] = -1;
      }
    }
    for (int h : {z, a, t})
      if (h >= 0 && pick(5) == 0 && net.GetNode(h)->GetValue()->SetEvidence(pick(2)) == 0)
        outsideEvidence[h] = net.GetNode(h)->GetValue()->GetEvidence();
  }
  VRK_network net;
  int slices, infoD, infoB, infoA, infoT;
  bool observe, second, decisionStep, delayedPay, terminal, anchor, hint, late, lastPaid = false;
  int x = -1, o = -1, d = -1, b = -1, u = -1, v = -1, a = -1, z = -1, t = -1, w = -1;
  std::vector<int> payParents;    // U's parents within its slice, in order
  std::vector<int> firstParents;  // X's anchor parents, in order
  // P(X{0} [| A, Z]); P(Z); P(O | X) a row per X; P(X{t} | X{t-1} [,
  // D{t-1}]); U over its parents in the slice, and with D{t-1} last from
  // slice 1 on; V(X, D); W(X, T [, A]).
  std::vector<double> prior, hintPrior, sensor, step, pay, payLater, last, after;
  // O's and X's outcomes and D's choice per slice, -1 where none was set;
  // the outcomes of Z, A and T where set.
  std::vector<int> observed, chosen, hidden;
  std::map<int, int> outsideEvidence;
};

// The slices written out in a topological order: Z, A; per slice X, O, D,
// B, U; then T, V and W.
struct WrittenOut : Written {
  WrittenOut(const RandomDiagram& g, const std::vector<int>& map) {
    int n = static_cast<int>(map.size()) / g.slices;
    auto copy = [&](int handle, int s) {
      int i = static_cast<int>(std::find(map.begin(), map.begin() + n, handle) - map.begin());
      return map[static_cast<size_t>(s * n + i)];
    };
    std::map<int, int> known;
    int zn = g.z >= 0 ? Add(g.z, 18, {}, g.hintPrior) : -1;
    int an = g.a >= 0 ? Add(g.a, 17, g.infoA > 0 ? std::vector<int>{zn} : std::vector<int>{}, {}) : -1;
    std::vector<int> ds;
    for (int s = 0; s < g.slices; s++) {
      size_t at = static_cast<size_t>(s);
      std::vector<int> parents;
      if (s == 0)
        for (int h : g.firstParents) parents.push_back(h == g.a ? an : zn);
      if (s > 0) parents.push_back(xs.back());
      if (s > 0 && g.decisionStep) parents.push_back(ds.back());
      int xt = Add(copy(g.x, s), 18, parents, s == 0 ? g.prior : g.step);
      xs.push_back(xt);
      int ot = g.o >= 0 ? Add(copy(g.o, s), 18, {xt}, g.sensor) : -1;
      os.push_back(ot);
      int seen[3] = {-1, xt, ot};
      int dt = Add(copy(g.d, s), 17, g.infoD > 0 ? std::vector<int>{seen[g.infoD]} : std::vector<int>{}, {});
      ds.push_back(dt);
      int bt = -1;
      if (g.b >= 0) {
        std::vector<int> bParents{dt};
        if (g.infoB > 0) bParents.push_back(seen[g.infoB]);
        bt = Add(copy(g.b, s), 17, bParents, {});
      }
      std::vector<int> payParents;
      for (int h : g.payParents) payParents.push_back(h == g.x ? xt : h == g.d ? dt : bt);
      bool later = s > 0 && g.delayedPay;
      if (later) payParents.push_back(ds[at - 1]);
      Add(copy(g.u, s), 8, payParents, later ? g.payLater : g.pay);
      if (g.hidden[at] >= 0) known[xt] = g.hidden[at];
      if (ot >= 0 && g.observed[at] >= 0) known[ot] = g.observed[at];
      if (g.chosen[at] >= 0) known[dt] = g.chosen[at];
    }
    int seen[3] = {-1, xs.back(), os.back()};
    int tn = g.t >= 0 ? Add(g.t, 17, g.infoT > 0 ? std::vector<int>{seen[g.infoT]} : std::vector<int>{}, {}) : -1;
    if (g.v >= 0) Add(g.v, 8, {xs.back(), ds.back()}, g.last);
    if (g.w >= 0) {
      std::vector<int> paid{xs.back(), tn};
      if (g.lastPaid) paid.push_back(an);
      Add(g.w, 8, paid, g.after);
    }
    for (const auto& e : g.outsideEvidence) known[of.at(e.first)] = e.second;
    Close(known);
  }
  // The copies of X and O per slice (O's -1 without O).
  std::vector<int> xs, os;
};

// Evidence of probability 0 on a copy of X or O, where the tables allow
// one: the first such outcome the enumeration finds, from a random copy on.
// The network either refuses it, changing nothing, or takes it (the update
// then finds it impossible). Answers 1 taken, -1 refused, 0 none found.
int AddImpossibleEvidence(RandomDiagram& g, const WrittenOut& w, std::mt19937& rng) {
  std::vector<std::pair<int, int>> copies;  // (slice, dynamic handle)
  for (int s = 0; s < g.slices; s++)
    for (int h : {g.x, g.o})
      if (h >= 0) copies.push_back({s, h});
  size_t start = rng() % copies.size();
  for (size_t k = 0; k < copies.size(); k++) {
    int s = copies[(start + k) % copies.size()].first, h = copies[(start + k) % copies.size()].second;
    int node = (h == g.x ? w.xs : w.os)[static_cast<size_t>(s)];
    if (w.evidence[static_cast<size_t>(node)] >= 0) continue;
    for (int outcome = 0; outcome < 2; outcome++) {
      tarsk_test::Assignment a = w.evidence;
      a[static_cast<size_t>(node)] = outcome;
      if (tarsk_test::Mass(w.model, a) != 0) continue;
      tarsk_test::NetworkState before = tarsk_test::CaptureState(g.net);
      tarsk_test::ExpectNextRefusal(g.net);
      VRK_nodeVal* value = g.net.GetNode(h)->GetValue();
      int status = s == 0 ? value->SetEvidence(outcome) : value->SetTemporalEvidence(s, outcome);
      if (tarsk_test::CheckRefusal(g.net, status, before, "impossible evidence")) return -1;
      (h == g.x ? g.hidden : g.observed)[static_cast<size_t>(s)] = outcome;
      return 1;
    }
  }
  return 0;
}

// Two slices of a Markov chain X (P(X{0}) = (0.7, 0.3); the step 0.9, 0.1 |
// 0.3, 0.7, so P(X{1}) = (0.72, 0.28)) and a plate decision D guessing X,
// U(D, X) = 5 when right, in each slice.
//
// "terminal": D sees nothing; a terminal decision TD after the last slice
// sees X{1}, V(X, TD) = 1 when right. TD always guesses right (1), D{1}
// guesses s0 (3.6): D = (3.5 + 3.6 + 1, 1.5 + 3.6 + 1) = (8.1, 6.1), and
// D{1}, indexed by D alone, (3.5 + (3.6, 1.4) + 1 | 1.5 + (3.6, 1.4) + 1) =
// (8.1, 5.9 | 6.1, 3.9). Put after D{1}, TD would tell it X{1}: 9.5, 7.5.
//
// "anchor": D sees X; an anchor decision AD with a plate child Y (which no
// utility depends on) and a terminal utility W(AD, X) = 2 when AD matches
// the last X. D always guesses right (10 in all); AD, made before the
// slices, knows nothing: (10 + 2 * 0.72, 10 + 2 * 0.28) = (11.44, 10.56),
// indexed by nothing; D, indexed by AD and X, holds for AD = 0 and X = s0
// 5 + 5 + 2 * 0.9 = 11.8 when right and 6.8 when wrong. Put after D, AD
// would know X{0}: 11.8, 10.2, ...
struct HandCase {
  const char* name;
  bool anchor;
  // The identifier of the decision outside the plate: one that sorts
  // before D as well as one that sorts after, so that no order of the
  // identifiers can stand in for the order of time.
  const char* outside;
  // The decisions checked by hand: identifier, indexing parents, values.
  std::vector<std::tuple<const char*, std::vector<std::string>, std::vector<double>>> decisions;
  // The decision the best-policy algorithm values, and its choice.
  const char* first;
  int choice;
};

struct HandDiagram {
  HandDiagram(bool anchor, const char* outside) {
    x = AddNode(net, 18, "X", 2, {}, {0.7, 0.3});
    d = AddNode(net, 17, "D", 2);
    u = AddNode(net, 8, "U", 0);
    for (int h : {x, d, u}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    EXPECT_EQ(net.AddArc(d, u), 0);
    EXPECT_EQ(net.AddArc(x, u), 0);
    if (anchor) {
      EXPECT_EQ(net.AddArc(x, d), 0);
      int ad = AddNode(net, 17, outside, 2);
      int y = AddNode(net, 18, "Y", 2);
      int w = AddNode(net, 8, "W", 0);
      EXPECT_EQ(net.SetTemporalType(ad, 1), 0);
      EXPECT_EQ(net.SetTemporalType(y, 3), 0);
      EXPECT_EQ(net.SetTemporalType(w, 2), 0);
      EXPECT_EQ(net.AddArc(ad, y), 0);
      EXPECT_EQ(net.AddArc(ad, w), 0);
      EXPECT_EQ(net.AddArc(x, w), 0);
      EXPECT_EQ(net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{0.6, 0.4, 0.6, 0.4}), 0);
      EXPECT_EQ(net.GetNode(w)->GetDefinition()->SetDefinition(std::vector<double>{2, 0, 0, 2}), 0);
    } else {
      int td = AddNode(net, 17, outside, 2);
      int v = AddNode(net, 8, "V", 0);
      for (int h : {td, v}) EXPECT_EQ(net.SetTemporalType(h, 2), 0);
      EXPECT_EQ(net.AddArc(x, td), 0);
      EXPECT_EQ(net.AddArc(x, v), 0);
      EXPECT_EQ(net.AddArc(td, v), 0);
      EXPECT_EQ(net.GetNode(v)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0, 1}), 0);
    }
    EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{5, 0, 0, 5}), 0);
    EXPECT_EQ(net.SetNumberOfSlices(2), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.9, 0.1, 0.3, 0.7}), 0);
  }
  VRK_network net;
  int x, d, u;
};

// The hand diagrams written out, in the order of time, to check the
// figures above by backward induction.
Written WriteOutHandDiagram(VRK_network& unrolled, bool anchor, const char* outside) {
  Written w;
  auto at = [&](const char* id) { return unrolled.FindNode(id); };
  const std::vector<double> step{0.9, 0.1, 0.3, 0.7}, guess{5, 0, 0, 5};
  int ad = anchor ? w.Add(at(outside), 17, {}, {}) : -1;
  int x0 = w.Add(at("X"), 18, {}, {0.7, 0.3});
  int d0 = w.Add(at("D"), 17, anchor ? std::vector<int>{x0} : std::vector<int>{}, {});
  w.Add(at("U"), 8, {d0, x0}, guess);
  int x1 = w.Add(at("X_1"), 18, {x0}, step);
  int d1 = w.Add(at("D_1"), 17, anchor ? std::vector<int>{x1} : std::vector<int>{}, {});
  w.Add(at("U_1"), 8, {d1, x1}, guess);
  if (anchor) {
    w.Add(at("W"), 8, {ad, x1}, {2, 0, 0, 2});
  } else {
    int td = w.Add(at(outside), 17, {x1}, {});
    w.Add(at("V"), 8, {x1, td}, {1, 0, 0, 1});
  }
  w.Close({});
  return w;
}

TEST(UnrolledDecisions, DecisionsBeforeAndAfterThePlateComeBeforeAndAfterTheSlices) {
  const std::vector<double> kAnchorD{11.8, 6.8, 5.6, 10.6, 10.2, 5.2, 6.4, 11.4};
  const HandCase cases[] = {
      {"terminal", false, "TD", {{"D", {}, {8.1, 6.1}}, {"D_1", {"D"}, {8.1, 5.9, 6.1, 3.9}}}, "D", 0},
      {"terminal named first", false, "A", {{"D", {}, {8.1, 6.1}}, {"D_1", {"D"}, {8.1, 5.9, 6.1, 3.9}}}, "D", 0},
      {"anchor", true, "AD", {{"AD", {}, {11.44, 10.56}}, {"D", {"AD", "X"}, kAnchorD}}, "AD", 0},
      {"anchor named last", true, "ZD", {{"ZD", {}, {11.44, 10.56}}, {"D", {"ZD", "X"}, kAnchorD}}, "ZD", 0},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.name);
    HandDiagram g(c.anchor, c.outside);
    VRK_network unrolled;
    std::vector<int> map;
    ASSERT_EQ(g.net.UnrollNetwork(unrolled, map), 0);
    VRK_network unsolved(unrolled);
    g.net.GetLogger()->Flush();
    ASSERT_EQ(unrolled.UpdateBeliefs(), 0) << g.net.GetLogger()->GetLastErrorMessage();
    // The slices order every decision: nothing is assumed.
    for (int i = 0; i < g.net.GetLogger()->GetNumberOfErrors(); i++)
      EXPECT_EQ(std::string(g.net.GetLogger()->GetErrorMessage(i)).find("Temporal order assumed"), std::string::npos);
    Written w = WriteOutHandDiagram(unrolled, c.anchor, c.outside);
    for (const auto& check : c.decisions) {
      int h = unrolled.FindNode(std::get<0>(check));
      const VRK_intArray& indexing = unrolled.GetNode(h)->GetValue()->GetIndexingParents();
      std::vector<std::string> ids;
      for (int k = 0; k < indexing.GetSize(); k++) ids.push_back(unrolled.GetNode(indexing[k])->GetId());
      EXPECT_EQ(ids, std::get<1>(check)) << std::get<0>(check);
      tarsk_test::ExpectNear(ValueOf(unrolled, h), std::get<2>(check), 1e-9);
      // The figures by hand are the backward induction's.
      int k = static_cast<int>(std::find(w.order.begin(), w.order.end(), w.of.at(h)) - w.order.begin());
      tarsk_test::Assignment fixed = w.evidence;
      for (int i = 0; i < k; i++) fixed[static_cast<size_t>(w.order[static_cast<size_t>(i)])] = 0;
      fixed[static_cast<size_t>(w.of.at(h))] = 0;
      double value = 0;
      ASSERT_TRUE(tarsk_test::Induction(w.model, w.order, static_cast<size_t>(k) + 1, fixed, value));
      EXPECT_NEAR(value, std::get<2>(check)[0], 1e-12) << std::get<0>(check);
    }
    EXPECT_GT(CheckPolicies(unrolled, w), 0);
    // The best-policy algorithm values the first decision in time.
    EXPECT_EQ(tarsk_test::BestPolicyChoice(w.model, w.FreeDecisions(), w.evidence), c.choice);
    EXPECT_TRUE(CheckBestPolicy(unsolved, w));
    unsolved.SetDefaultIDAlgorithm(1);
    unsolved.GetLogger()->SetRedirect(nullptr);
    ASSERT_EQ(unsolved.UpdateBeliefs(), 0) << unsolved.GetLogger()->GetLastErrorMessage();
    EXPECT_TRUE(unsolved.GetNode(unsolved.FindNode(c.first))->GetValue()->IsValid());
  }
}

// The dynamic update under both algorithms: it answers, or refuses
// changing nothing; a refusal that names the decisions and observations a
// decision's policy depends on names only what is known before it in time.
// Answers how many such refusals were read.
int CheckDynamicRefusal(RandomDiagram& g, VRK_network& unrolled, const Written& w) {
  int read = 0;
  for (int algorithm : {0, 1}) {
    g.net.SetDefaultIDAlgorithm(algorithm);
    tarsk_test::NetworkState before = tarsk_test::CaptureState(g.net);
    tarsk_test::ExpectNextRefusal(g.net);
    int status = g.net.UpdateBeliefs();
    if (status == 0) continue;
    tarsk_test::CheckRefusal(g.net, status, before, "dynamic update", false);
    // "The value of D in slice 2 depends on the decisions and observations
    // before it (O, D, O_1, ...), which ...".
    std::string message = g.net.GetLogger()->GetLastErrorMessage();
    const std::string head = "The value of ", middle = " depends on the decisions and observations before it (";
    size_t in = message.find(" in slice "), list = message.find(middle);
    if (message.compare(0, head.size(), head) != 0 || in == std::string::npos || list == std::string::npos) continue;
    std::string id = message.substr(head.size(), in - head.size());
    int slice = std::stoi(message.substr(in + 10));
    int copy = unrolled.FindNode(slice == 0 ? id.c_str() : (id + "_" + std::to_string(slice)).c_str());
    size_t at = std::find(w.order.begin(), w.order.end(), w.of.at(copy)) - w.order.begin();
    std::string names = message.substr(list + middle.size(), message.find(')', list) - list - middle.size());
    for (size_t start = 0; start < names.size();) {
      size_t end = std::min(names.find(", ", start), names.size());
      int named = w.of.at(unrolled.FindNode(names.substr(start, end - start).c_str()));
      EXPECT_LT(std::find(w.order.begin(), w.order.end(), named) - w.order.begin(), static_cast<long>(at))
          << message;
      start = end + 2;
    }
    read++;
  }
  g.net.SetDefaultIDAlgorithm(0);
  return read;
}

TEST(UnrolledDecisions, RandomPlateDiagramsAnswerAsBackwardInductionOverTheSlices) {
  int policies = 0, twoDecisions = 0, longest = 0, anchors = 0, terminals = 0, impossible = 0, choices = 0;
  int refusedAtOnce = 0, refusalsRead = 0;
  for (int seed = 0; seed < tarsk_test::SeedCount(25); seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 17u);
    RandomDiagram g(rng);
    std::vector<int> map;
    if (seed % 3 == 0) {
      VRK_network first;
      ASSERT_EQ(g.net.UnrollNetwork(first, map), 0);
      int added = AddImpossibleEvidence(g, WrittenOut(g, map), rng);
      refusedAtOnce += added < 0 ? 1 : 0;
    }
    VRK_network unrolled;
    ASSERT_EQ(g.net.UnrollNetwork(unrolled, map), 0);
    VRK_network unsolved(unrolled);
    int status = unrolled.UpdateBeliefs();
    const WrittenOut w(g, map);
    const tarsk_test::InfluenceModel& m = w.model;
    choices += CheckBestPolicy(unsolved, w) ? 1 : 0;
    if (status == -43) {
      // Every configuration is impossible: so is the evidence.
      EXPECT_EQ(tarsk_test::Mass(m, w.evidence), 0.0);
      impossible++;
      continue;
    }
    ASSERT_EQ(status, 0) << unrolled.GetLogger()->GetLastErrorMessage();
    EXPECT_GT(tarsk_test::Mass(m, w.evidence), 0.0);
    twoDecisions += g.b >= 0 ? 1 : 0;
    anchors += g.a >= 0 ? 1 : 0;
    terminals += g.t >= 0 ? 1 : 0;
    longest = std::max(longest, g.slices);
    policies += CheckPolicies(unrolled, w);
    refusalsRead += CheckDynamicRefusal(g, unrolled, w);
  }
  // The draws reach policies, two decisions per slice, decisions before and
  // after the plate, impossible evidence (refused when set, where the
  // propagation rules rule it out, or by the update), best-policy choices
  // and four slices or more.
  EXPECT_GT(policies, 0);
  EXPECT_GT(twoDecisions, 0);
  EXPECT_GT(anchors, 0);
  EXPECT_GT(terminals, 0);
  EXPECT_GT(impossible + refusedAtOnce, 0);
  EXPECT_GT(choices, 0);
  EXPECT_GT(refusalsRead, 0);
  EXPECT_GE(longest, 4);
}

}  // namespace

}  // namespace unrolled_decisions_test
