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
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/seed_count.h"

namespace unrolled_decisions_test {

namespace {

using tarsk_test::AddNode;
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
// decisions and observations before them) and names the first such value
// with the nodes it depends on, all of them earlier in the slice order.
TEST(UnrolledDecisions, TheDynamicRefusalNamesWhatComesBefore) {
  FourSlices g;
  g.net.GetLogger()->Flush();
  EXPECT_EQ(g.net.UpdateBeliefs(), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "The value of X in slice 1 depends on the decisions and observations (X), which the values of a "
               "dynamic network cannot index: solve the unrolled network instead");
  // X seen in slice 0: X{1} is then the first thing learnt, and X{2}
  // depends on it alone.
  ASSERT_EQ(g.net.GetNode(g.x)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(g.net.UpdateBeliefs(), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "The value of X in slice 2 depends on the decisions and observations (X_1), which the values of a "
               "dynamic network cannot index: solve the unrolled network instead");
}

// Random plate diagrams: a hidden chain X (its step sometimes driven by the
// decision before), sometimes a sensor O of X, a plate decision D that sees
// X, O or nothing, sometimes a second plate decision B made after D in each
// slice, a plate utility U of some of X, D and B (sometimes also of D one
// slice before) and sometimes a terminal utility V of the last slice's X
// and D. O is observed and D chosen in random slices.
struct RandomDiagram {
  explicit RandomDiagram(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<double> p(0.0, 1.0);
    // Rows with a zero now and then, so that some configurations are
    // impossible.
    auto rows = [&](int count) {
      std::vector<double> table;
      for (int r = 0; r < count; r++) {
        double q = pick(6) == 0 ? static_cast<double>(pick(2)) : 0.05 + 0.9 * p(rng);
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
    // The enumeration of the slices written out stays small.
    int perSlice = 2 + (observe ? 1 : 0) + (second ? 1 : 0);
    slices = 2 + pick(std::max(1, 11 / perSlice - 1));
    infoD = pick(observe ? 3 : 2);  // 0 none, 1 X, 2 O
    infoB = second ? pick(observe ? 3 : 2) : 0;
    x = AddNode(net, 18, "X", 2);
    o = observe ? AddNode(net, 18, "O", 2) : -1;
    d = AddNode(net, 17, "D", 2);
    b = second ? AddNode(net, 17, "B", 2) : -1;
    u = AddNode(net, 8, "U", 0);
    v = terminal ? AddNode(net, 8, "V", 0) : -1;
    for (int h : {x, o, d, b, u})
      if (h >= 0) { EXPECT_EQ(net.SetTemporalType(h, 3), 0); }
    if (v >= 0) { EXPECT_EQ(net.SetTemporalType(v, 2), 0); }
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
    prior = rows(1);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(prior), 0);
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
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    if (decisionStep) { EXPECT_EQ(net.AddTemporalArc(d, x, 1), 0); }
    step = rows(decisionStep ? 4 : 2);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, step), 0);
    if (delayedPay) {
      EXPECT_EQ(net.AddTemporalArc(d, u, 1), 0);
      payLater = payments(2 << payParents.size());
      EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetTemporalDefinition(1, payLater), 0);
    }
    observed.assign(static_cast<size_t>(slices), -1);
    chosen.assign(static_cast<size_t>(slices), -1);
    for (int t = 0; t < slices; t++) {
      if (o >= 0 && pick(3) == 0) observed[static_cast<size_t>(t)] = pick(2);
      if (pick(5) == 0) chosen[static_cast<size_t>(t)] = pick(2);
      VRK_nodeVal* sensed = o >= 0 ? net.GetNode(o)->GetValue() : nullptr;
      VRK_nodeVal* decided = net.GetNode(d)->GetValue();
      // Evidence that turns out impossible is refused; the diagram then
      // goes without it.
      if (observed[static_cast<size_t>(t)] >= 0) {
        int outcome = observed[static_cast<size_t>(t)];
        if ((t == 0 ? sensed->SetEvidence(outcome) : sensed->SetTemporalEvidence(t, outcome)) != 0)
          observed[static_cast<size_t>(t)] = -1;
      }
      if (chosen[static_cast<size_t>(t)] >= 0) {
        int choice = chosen[static_cast<size_t>(t)];
        if ((t == 0 ? decided->SetEvidence(choice) : decided->SetTemporalEvidence(t, choice)) != 0)
          chosen[static_cast<size_t>(t)] = -1;
      }
    }
  }
  VRK_network net;
  int slices, infoD, infoB;
  bool observe, second, decisionStep, delayedPay, terminal;
  int x, o, d, b, u, v;
  std::vector<int> payParents;  // U's parents within its slice, in order
  // P(X{0}); P(O | X) a row per X; P(X{t} | X{t-1} [, D{t-1}]); U over its
  // parents in the slice, and with D{t-1} last from slice 1 on; V(X, D).
  std::vector<double> prior, sensor, step, pay, payLater, last;
  // O's outcome and D's choice per slice, -1 where none was set.
  std::vector<int> observed, chosen;
};

// The slices written out as one diagram for the enumeration, in a
// topological order: per slice X, O, D, B, U; then V. `of` maps each
// unrolled handle to its node index.
struct WrittenOut {
  WrittenOut(const RandomDiagram& g, const std::vector<int>& map) {
    int n = static_cast<int>(map.size()) / g.slices;
    auto copy = [&](int handle, int t) {
      int i = static_cast<int>(std::find(map.begin(), map.begin() + n, handle) - map.begin());
      return map[static_cast<size_t>(t * n + i)];
    };
    auto add = [&](int handle, int type, std::vector<int> parents, std::vector<double> table) {
      of[handle] = static_cast<int>(model.nodes.size());
      model.nodes.push_back({handle, type, type == 8 ? 1 : 2, std::move(parents), std::move(table)});
      return static_cast<int>(model.nodes.size()) - 1;
    };
    std::vector<int> xs, ds;
    for (int t = 0; t < g.slices; t++) {
      size_t s = static_cast<size_t>(t);
      std::vector<int> stepParents;
      if (t > 0) stepParents.push_back(xs.back());
      if (t > 0 && g.decisionStep) stepParents.push_back(ds.back());
      int xt = add(copy(g.x, t), 18, stepParents, t == 0 ? g.prior : g.step);
      xs.push_back(xt);
      int ot = g.o >= 0 ? add(copy(g.o, t), 18, {xt}, g.sensor) : -1;
      int seen[3] = {-1, xt, ot};
      int dt = add(copy(g.d, t), 17, g.infoD > 0 ? std::vector<int>{seen[g.infoD]} : std::vector<int>{}, {});
      ds.push_back(dt);
      model.decisions.push_back(dt);
      int bt = -1;
      if (g.b >= 0) {
        std::vector<int> parents{dt};
        if (g.infoB > 0) parents.push_back(seen[g.infoB]);
        bt = add(copy(g.b, t), 17, parents, {});
        model.decisions.push_back(bt);
      }
      std::vector<int> payParents;
      for (int h : g.payParents) payParents.push_back(h == g.x ? xt : h == g.d ? dt : bt);
      bool later = t > 0 && g.delayedPay;
      if (later) payParents.push_back(ds[s - 1]);
      model.utilities.push_back(add(copy(g.u, t), 8, payParents, later ? g.payLater : g.pay));
      if (ot >= 0 && g.observed[s] >= 0) known[ot] = g.observed[s];
      if (g.chosen[s] >= 0) known[dt] = g.chosen[s];
    }
    if (g.v >= 0) model.utilities.push_back(add(g.v, 8, {xs.back(), ds.back()}, g.last));
    model.likelihoods.assign(model.nodes.size(), {});
    model.controlled.assign(model.nodes.size(), false);
    evidence.assign(model.nodes.size(), -1);
    for (const auto& k : known) evidence[static_cast<size_t>(k.first)] = k.second;
    // What is known at each decision, in slice order: its parents not known
    // yet, then the decision itself; what has evidence is known from the
    // start.
    for (int dn : model.decisions) {
      for (int p : model.nodes[static_cast<size_t>(dn)].parents)
        if (evidence[static_cast<size_t>(p)] < 0 && std::find(order.begin(), order.end(), p) == order.end())
          order.push_back(p);
      if (evidence[static_cast<size_t>(dn)] < 0) order.push_back(dn);
    }
  }
  tarsk_test::InfluenceModel model;
  std::map<int, int> of, known;
  tarsk_test::Assignment evidence;
  std::vector<int> order;
};

// Every policy cell of every decision copy against the backward induction
// over the slices: a decision with a policy is indexed only by what is known
// before it, and each cell of a possible configuration holds the best value
// of its choice; a decision without a policy is one whose choice does not
// matter.
TEST(UnrolledDecisions, RandomPlateDiagramsAnswerAsBackwardInductionOverTheSlices) {
  int policies = 0, twoDecisions = 0, longest = 0;
  for (int seed = 0; seed < tarsk_test::SeedCount(25); seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 17u);
    RandomDiagram g(rng);
    VRK_network unrolled;
    std::vector<int> map;
    ASSERT_EQ(g.net.UnrollNetwork(unrolled, map), 0);
    int status = unrolled.UpdateBeliefs();
    WrittenOut w(g, map);
    const tarsk_test::InfluenceModel& m = w.model;
    if (status == -43) {
      // Every configuration is impossible: so is the evidence.
      EXPECT_EQ(tarsk_test::Mass(m, w.evidence), 0.0);
      continue;
    }
    ASSERT_EQ(status, 0) << unrolled.GetLogger()->GetLastErrorMessage();
    EXPECT_GT(tarsk_test::Mass(m, w.evidence), 0.0);
    twoDecisions += g.b >= 0 ? 1 : 0;
    longest = std::max(longest, g.slices);
    for (size_t k = 0; k < w.order.size(); k++) {
      int dn = w.order[k];
      const tarsk_test::InfluenceModel::Node& node = m.nodes[static_cast<size_t>(dn)];
      if (node.type != 17) continue;
      const VRK_nodeVal* value = unrolled.GetNode(node.handle)->GetValue();
      std::string what = std::string("decision ") + unrolled.GetNode(node.handle)->GetId();
      std::vector<int> before(w.order.begin(), w.order.begin() + static_cast<long>(k));
      std::vector<int> indexing;
      bool knownBefore = true;
      const VRK_intArray& parents = value->GetIndexingParents();
      for (int i = 0; value->IsValid() && i < parents.GetSize(); i++) {
        int p = w.of.count(parents[i]) ? w.of.at(parents[i]) : -1;
        bool ok = std::find(before.begin(), before.end(), p) != before.end();
        EXPECT_TRUE(ok) << what << " indexed by " << unrolled.GetNode(parents[i])->GetId() << ", known only later";
        knownBefore = knownBefore && ok;
        indexing.push_back(p);
      }
      if (!knownBefore) continue;
      policies += value->IsValid() ? 1 : 0;
      tarsk_test::ForEach(m, before, w.evidence, [&](const tarsk_test::Assignment& a) {
        std::vector<double> values;
        std::vector<bool> defined;
        for (int c = 0; c < node.outcomes; c++) {
          tarsk_test::Assignment fixed = a;
          fixed[static_cast<size_t>(dn)] = c;
          double x = 0;
          defined.push_back(tarsk_test::Induction(m, w.order, k + 1, fixed, x));
          values.push_back(x);
        }
        for (int c = 0; c < node.outcomes; c++) {
          if (!defined[static_cast<size_t>(c)]) continue;
          if (value->IsValid()) {
            VRK_intArray at;
            for (int p : indexing) at.Add(a[static_cast<size_t>(p)]);
            at.Add(c);
            EXPECT_NEAR(value->GetMatrix()->GetItemAt(at), values[static_cast<size_t>(c)], 1e-9)
                << what << " choice " << c;
          } else if (defined[0]) {
            EXPECT_NEAR(values[static_cast<size_t>(c)], values[0], 1e-9) << what << " has no policy";
          }
        }
      });
    }
  }
  // The draws reach policies, two decisions per slice and four slices or more.
  EXPECT_GT(policies, 0);
  EXPECT_GT(twoDecisions, 0);
  EXPECT_GE(longest, 4);
}

}  // namespace

}  // namespace unrolled_decisions_test
