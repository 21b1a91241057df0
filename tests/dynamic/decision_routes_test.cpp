// The solution of a dynamic influence diagram does not depend on the way
// the network came to be: built with its nodes created in one order or
// another, with the arcs into each node added in one order or another (its
// tables laid out to match), read back from its own text, or with relevance
// reasoning on or off, the unrolled network gives every value the same
// indexing parents (by identifier, in the same order) and the same numbers,
// and the best-policy algorithm recommends the same choice or refuses alike;
// the dynamic network's own update gives the same status and messages (its
// refusal names the same first value) by every route.
// The diagrams are wide: up to three hidden chains with arcs between them,
// observations of them, one or two plate decisions that no arc may order,
// and decisions before and after the plate. The small ones are also solved
// by backward induction over the slices written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_diagrams.h"
#include "support/network_builder.h"
#include "support/seed_count.h"
#include "support/slice_induction.h"

namespace decision_routes_test {

namespace {

// A node of the diagram as the test drew it; parents are indices, temporal
// parents (index, order 1).
struct Drawn {
  std::string id;
  int type;      // 18 chance, 17 decision, 8 utility
  int temporal;  // 1 anchor, 2 terminal, 3 plate
  std::vector<int> parents;
  std::vector<int> earlier;  // parents one slice before
};

struct Drawing {
  std::vector<Drawn> nodes;
  int slices = 2;
  // Evidence by node index: slice 0 (or the node outside the plate) and
  // the later slices.
  std::map<std::pair<int, int>, int> evidence;
  int Add(const std::string& id, int type, int temporal, std::vector<int> parents) {
    nodes.push_back({id, type, temporal, std::move(parents), {}});
    return static_cast<int>(nodes.size()) - 1;
  }
};

Drawing Draw(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Drawing g;
  int z = pick(2) ? g.Add("Z", 18, 1, {}) : -1;
  int a = pick(2) ? g.Add("A", 17, 1, z >= 0 && pick(2) ? std::vector<int>{z} : std::vector<int>{}) : -1;
  int chains = 1 + pick(3);
  std::vector<int> xs, os, ds;
  for (int i = 0; i < chains; i++) {
    std::vector<int> parents;
    if (a >= 0 && pick(2)) parents.push_back(a);
    if (z >= 0 && pick(2)) parents.push_back(z);
    xs.push_back(g.Add("X" + std::to_string(i + 1), 18, 3, parents));
  }
  for (int i = 0, n = pick(3); i < n; i++)
    os.push_back(g.Add("O" + std::to_string(i + 1), 18, 3, {xs[static_cast<size_t>(pick(chains))]}));
  for (int i = 0, n = 1 + pick(2); i < n; i++) {
    std::vector<int> parents;
    for (int x : xs)
      if (pick(3) == 0) parents.push_back(x);
    for (int o : os)
      if (pick(2) == 0) parents.push_back(o);
    if (i == 1 && pick(2)) parents.push_back(ds[0]);
    ds.push_back(g.Add("D" + std::to_string(i + 1), 17, 3, parents));
  }
  std::vector<int> paid;
  for (int x : xs)
    if (pick(2)) paid.push_back(x);
  for (int d : ds)
    if (pick(2) || paid.empty()) paid.push_back(d);
  g.Add("U", 8, 3, paid);
  int t = -1;
  if (pick(2)) {
    std::vector<int> parents;
    for (int x : xs)
      if (pick(3) == 0) parents.push_back(x);
    for (int o : os)
      if (pick(2) == 0) parents.push_back(o);
    t = g.Add("T", 17, 2, parents);
  }
  if (pick(2)) {
    std::vector<int> parents;
    for (int h : {t, a, xs[static_cast<size_t>(pick(chains))]})
      if (h >= 0) parents.push_back(h);
    g.Add("V", 8, 2, parents);
  }
  for (int i = 0; i < chains; i++) {
    Drawn& x = g.nodes[static_cast<size_t>(xs[static_cast<size_t>(i)])];
    x.earlier.push_back(xs[static_cast<size_t>(i)]);
    for (int j = 0; j < chains; j++)
      if (j != i && pick(4) == 0) x.earlier.push_back(xs[static_cast<size_t>(j)]);
    if (pick(3) == 0) x.earlier.push_back(ds[static_cast<size_t>(pick(static_cast<int>(ds.size())))]);
  }
  // Three slices only where the plate is narrow, so that the scenarios of
  // the unrolled network stay few.
  int wide = static_cast<int>(xs.size() + os.size() + ds.size());
  g.slices = wide <= 4 ? 2 + pick(2) : 2;
  for (int o : os)
    for (int s = 0; s < g.slices; s++)
      if (pick(4) == 0) g.evidence[{o, s}] = pick(2);
  if (z >= 0 && pick(3) == 0) g.evidence[{z, 0}] = pick(2);
  return g;
}

// A number in [0, 1) fixed by the seed and the key, the same whatever order
// it is asked for in.
double Fixed(unsigned seed, uint64_t key) {
  std::mt19937_64 r(seed * 0x9E3779B97F4A7C15ull ^ key);
  return static_cast<double>(r() >> 11) / 9007199254740992.0;
}

// A table entry: row `row` over the parents listed by their keys (the
// first slowest), for the node and the table kind (0 its own, 1 its
// temporal one). The row is read by parent key, so that a table laid out
// for the parents in another order holds the same numbers.
double Entry(unsigned seed, int node, int kind, const std::vector<int>& keys, int row, int outcome, bool utility) {
  std::vector<std::pair<int, int>> config;
  for (size_t k = 0; k < keys.size(); k++)
    config.push_back({keys[k], (row >> (keys.size() - 1 - k)) & 1});
  std::sort(config.begin(), config.end());
  uint64_t key = static_cast<uint64_t>(node) * 131 + static_cast<uint64_t>(kind);
  for (const auto& c : config) key = key * 1000003 + static_cast<uint64_t>(c.first * 2 + c.second);
  double r = Fixed(seed, key);
  if (utility) return static_cast<int>(r * 21) - 5;
  // Rows with an exact 0 and 1 now and then.
  double q = r < 0.1 ? 0.0 : r < 0.2 ? 1.0 : 0.05 + 0.9 * Fixed(seed + 1, key);
  return outcome == 0 ? q : 1 - q;
}

std::vector<double> Table(unsigned seed, int node, int kind, const std::vector<int>& keys, bool utility) {
  std::vector<double> table;
  for (int row = 0; row < 1 << keys.size(); row++) {
    if (utility) {
      table.push_back(Entry(seed, node, kind, keys, row, 0, true));
    } else {
      table.push_back(Entry(seed, node, kind, keys, row, 0, false));
      table.push_back(Entry(seed, node, kind, keys, row, 1, false));
    }
  }
  return table;
}

// One way of building: the order nodes are created in, and per node the
// order of its parents and of its temporal parents.
struct Route {
  std::vector<int> creation;
  std::vector<std::vector<int>> parents, earlier;
};

Route Straight(const Drawing& g) {
  Route r;
  for (size_t i = 0; i < g.nodes.size(); i++) {
    r.creation.push_back(static_cast<int>(i));
    r.parents.push_back(g.nodes[i].parents);
    r.earlier.push_back(g.nodes[i].earlier);
  }
  return r;
}

Route Shuffled(const Drawing& g, std::mt19937& rng, bool creation, bool arcs) {
  Route r = Straight(g);
  if (creation) std::shuffle(r.creation.begin(), r.creation.end(), rng);
  if (arcs)
    for (size_t i = 0; i < g.nodes.size(); i++) {
      std::shuffle(r.parents[i].begin(), r.parents[i].end(), rng);
      std::shuffle(r.earlier[i].begin(), r.earlier[i].end(), rng);
    }
  return r;
}

// Builds the drawing by the route into the network; the tables come from
// the seed. Keys: a parent in the same slice is its index, one slice before
// its index plus 1000.
void Build(const Drawing& g, const Route& route, unsigned seed, VRK_network& net) {
  std::vector<int> h(g.nodes.size(), -1);
  for (int i : route.creation) {
    const Drawn& n = g.nodes[static_cast<size_t>(i)];
    h[static_cast<size_t>(i)] = tarsk_test::AddNode(net, n.type, n.id.c_str(), n.type == 8 ? 0 : 2);
    ASSERT_EQ(net.SetTemporalType(h[static_cast<size_t>(i)], n.temporal), 0) << n.id;
  }
  for (size_t i = 0; i < g.nodes.size(); i++)
    for (int p : route.parents[i]) ASSERT_EQ(net.AddArc(h[static_cast<size_t>(p)], h[i]), 0);
  ASSERT_EQ(net.SetNumberOfSlices(g.slices), 0);
  for (size_t i = 0; i < g.nodes.size(); i++)
    for (int p : route.earlier[i]) ASSERT_EQ(net.AddTemporalArc(h[static_cast<size_t>(p)], h[i], 1), 0);
  for (size_t i = 0; i < g.nodes.size(); i++) {
    const Drawn& n = g.nodes[i];
    if (n.type == 17) continue;
    VRK_nodeDef* def = net.GetNode(h[i])->GetDefinition();
    std::vector<int> keys = route.parents[i];
    ASSERT_EQ(def->SetDefinition(Table(seed, static_cast<int>(i), 0, keys, n.type == 8)), 0) << n.id;
    if (n.earlier.empty()) continue;
    // The temporal table: the parents in the slice but the anchor ones,
    // then those one slice before.
    keys.clear();
    for (int p : route.parents[i])
      if (g.nodes[static_cast<size_t>(p)].temporal != 1) keys.push_back(p);
    for (int p : route.earlier[i]) keys.push_back(p + 1000);
    ASSERT_EQ(def->SetTemporalDefinition(1, Table(seed, static_cast<int>(i), 1, keys, false)), 0) << n.id;
  }
}

// The drawing's evidence, entered by identifier (the text of a network
// keeps no evidence). Evidence the network finds impossible is refused
// alike by every route.
void EnterEvidence(const Drawing& g, VRK_network& net) {
  for (const auto& e : g.evidence) {
    VRK_nodeVal* value = net.GetNode(net.FindNode(g.nodes[static_cast<size_t>(e.first.first)].id.c_str()))->GetValue();
    int slice = e.first.second;
    if (slice == 0)
      value->SetEvidence(e.second);
    else
      value->SetTemporalEvidence(slice, e.second);
  }
}

// What a solve gave, by identifier: indexing parents and the value's
// numbers, for every valid value; and the status.
struct Solution {
  int status = 0;
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<double>>> values;
};

Solution Solve(VRK_network& net, int algorithm) {
  Solution out;
  VRK_network unrolled;
  std::vector<int> map;
  net.SetDefaultIDAlgorithm(algorithm);
  EXPECT_EQ(net.UnrollNetwork(unrolled, map), 0);
  out.status = unrolled.UpdateBeliefs();
  for (int h = unrolled.GetFirstNode(); h >= 0; h = unrolled.GetNextNode(h)) {
    const VRK_nodeVal* value = unrolled.GetNode(h)->GetValue();
    if (!value->IsValid()) continue;
    auto& entry = out.values[unrolled.GetNode(h)->GetId()];
    const VRK_intArray& parents = value->GetIndexingParents();
    for (int k = 0; k < parents.GetSize(); k++) entry.first.push_back(unrolled.GetNode(parents[k])->GetId());
    entry.second = tarsk_test::ValueOf(unrolled, h);
  }
  return out;
}

// A failed solve leaves the values as they were, and the relevance switch
// decides whether those of implied outcomes were valid before it: then only
// the status counts.
void ExpectSame(const Solution& a, const Solution& b, const std::string& route) {
  ASSERT_EQ(a.status, b.status) << route;
  if (a.status != 0) return;
  if (a.values.size() != b.values.size()) {
    std::string have, other;
    for (const auto& e : a.values) have += e.first + " ";
    for (const auto& e : b.values) other += e.first + " ";
    ADD_FAILURE() << route << ": status " << a.status << ", values of " << have << "against " << other;
    return;
  }
  for (const auto& entry : a.values) {
    auto other = b.values.find(entry.first);
    ASSERT_NE(other, b.values.end()) << route << ": " << entry.first;
    EXPECT_EQ(entry.second.first, other->second.first) << route << ": indexing of " << entry.first;
    ASSERT_EQ(entry.second.second.size(), other->second.second.size()) << route << ": " << entry.first;
    for (size_t k = 0; k < entry.second.second.size(); k++)
      EXPECT_NEAR(entry.second.second[k], other->second.second[k], 1e-9) << route << ": " << entry.first << " " << k;
  }
}

// The slices written out in the order of time: the nodes before the plate,
// each slice's nodes, then the terminal ones, each group in the order drawn
// (a topological one, in which the decisions of a slice that no path orders
// come in the order of their identifiers, as the solvers take them). The
// evidence is what the unrolled network holds.
tarsk_test::Written WriteOut(const Drawing& g, unsigned seed, VRK_network& unrolled) {
  tarsk_test::Written w;
  std::map<std::pair<int, int>, int> at;  // (node, slice) -> model index
  std::map<int, int> known;
  int last = g.slices - 1;
  auto add = [&](int i, int s) {
    const Drawn& n = g.nodes[static_cast<size_t>(i)];
    bool temporal = n.temporal == 3 && s > 0 && !n.earlier.empty();
    std::vector<int> parents, keys;
    for (int p : n.parents) {
      const Drawn& q = g.nodes[static_cast<size_t>(p)];
      // An anchor parent sets slice 0 only.
      if (n.temporal == 3 && s > 0 && q.temporal == 1) continue;
      parents.push_back(at.at({p, q.temporal == 3 ? (n.temporal == 2 ? last : s) : 0}));
      keys.push_back(p);
    }
    if (temporal)
      for (int p : n.earlier) {
        parents.push_back(at.at({p, s - 1}));
        keys.push_back(p + 1000);
      }
    std::string id = n.id + (s > 0 ? "_" + std::to_string(s) : "");
    int h = unrolled.FindNode(id.c_str());
    std::vector<double> table = n.type == 17 ? std::vector<double>() : Table(seed, i, temporal ? 1 : 0, keys, n.type == 8);
    int k = w.Add(h, n.type, parents, table);
    at[{i, s}] = k;
    const VRK_nodeVal* value = unrolled.GetNode(h)->GetValue();
    if (value->HasRealEvidence()) known[k] = value->GetEvidence();
  };
  for (int temporal : {1, 3, 2})
    for (int s = 0; s < (temporal == 3 ? g.slices : 1); s++)
      for (size_t i = 0; i < g.nodes.size(); i++)
        if (g.nodes[i].temporal == temporal) add(static_cast<int>(i), s);
  w.Close(known);
  return w;
}

// Diagrams of more chance nodes and decisions are not enumerated.
const size_t kLargestWrittenOut = 13;

TEST(DecisionRoutes, EveryWayOfBuildingOrReadingGivesOneSolution) {
  int compared = 0, induced = 0, refused = 0, unordered = 0, ownRefused = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u + 11u);
    Drawing g = Draw(rng);
    unsigned tables = static_cast<unsigned>(seed);
    VRK_network built;
    Build(g, Straight(g), tables, built);
    std::vector<std::pair<std::string, VRK_network*>> routes;
    VRK_network created, arcs, both, back, relevance;
    Build(g, Shuffled(g, rng, true, false), tables, created);
    Build(g, Shuffled(g, rng, false, true), tables, arcs);
    Build(g, Shuffled(g, rng, true, true), tables, both);
    std::string text;
    ASSERT_EQ(both.WriteString(text), 0);
    ASSERT_EQ(back.ReadString(text.c_str()), 0) << back.GetLogger()->GetLastErrorMessage();
    for (VRK_network* net : {&built, &created, &arcs, &both, &back}) EnterEvidence(g, *net);
    relevance.Copy(built, 0);
    relevance.SetRelevanceOn(!built.IsRelevanceOn());
    if (::testing::Test::HasFatalFailure()) return;
    routes = {{"created in another order", &created},
              {"arcs in another order", &arcs},
              {"created and arcs in another order", &both},
              {"read back from its text", &back},
              {"relevance reasoning switched", &relevance}};
    bool twoDecisions = false;
    for (const Drawn& n : g.nodes) twoDecisions = twoDecisions || n.id == "D2";
    unordered += twoDecisions ? 1 : 0;
    for (int algorithm : {0, 1}) {
      Solution reference = Solve(built, algorithm);
      for (const auto& route : routes) ExpectSame(reference, Solve(*route.second, algorithm), route.first);
      compared++;
      refused += reference.status != 0 ? 1 : 0;
      // The dynamic network's own update: the same status and the same
      // words by every route, the refusal naming the same first value.
      tarsk_test::SeenUpdate own = tarsk_test::UpdateAsSeen(built);
      ownRefused += own.status != 0 ? 1 : 0;
      for (const auto& route : routes) {
        tarsk_test::SeenUpdate other = tarsk_test::UpdateAsSeen(*route.second);
        EXPECT_EQ(other.status, own.status) << route.first << " algorithm " << algorithm;
        EXPECT_EQ(other.messages, own.messages) << route.first << " algorithm " << algorithm;
      }
    }
    // The small ones against backward induction over the slices.
    VRK_network unrolled;
    std::vector<int> map;
    built.SetDefaultIDAlgorithm(0);
    ASSERT_EQ(built.UnrollNetwork(unrolled, map), 0);
    VRK_network unsolved(unrolled);
    tarsk_test::Written w = WriteOut(g, tables, unrolled);
    if (w.model.nodes.size() - w.model.utilities.size() > kLargestWrittenOut) continue;
    int status = unrolled.UpdateBeliefs();
    if (tarsk_test::Mass(w.model, w.evidence) == 0) {
      EXPECT_EQ(status, -43);
      continue;
    }
    ASSERT_EQ(status, 0) << unrolled.GetLogger()->GetLastErrorMessage();
    tarsk_test::CheckPolicies(unrolled, w);
    tarsk_test::CheckBestPolicy(unsolved, w);
    induced++;
  }
  EXPECT_GT(compared, 0);
  EXPECT_GT(induced, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(unordered, 0);
  EXPECT_GT(ownRefused, 0);
}

}  // namespace

}  // namespace decision_routes_test
