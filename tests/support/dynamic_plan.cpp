/*
 * Draws random dynamic networks as plain plans and carries each along two routes whose answers can
 * be compared. BuildDynamic enters a plan into a real network; WriteOutDynamic unrolls the same
 * plan into one copy per node and slice, which ModelOfUnrolled turns into a model for enumeration.
 * Both take their numbers from DynamicTable, which knows a parent by its key and not by its
 * position, so the order of building does not change the distribution described. Enter and
 * WithEvidence then put the same evidence on either side.
 */
#include "support/dynamic_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/node.h"

namespace tarsk_test {

// The temporal parents start empty and are filled in by the caller, because a node may be its own
// earlier parent and its index is known only once it is added.
int DynamicPlan::Add(const std::string& id, int type, int temporal, std::vector<int> parents) {
  nodes.push_back({id, type, temporal, std::move(parents), {}});
  return static_cast<int>(nodes.size()) - 1;
}

std::vector<int> DynamicPlan::Orders(int node) const {
  std::vector<int> orders;
  for (const auto& e : nodes[static_cast<size_t>(node)].earlier)
    if (std::find(orders.begin(), orders.end(), e.second) == orders.end()) orders.push_back(e.second);
  std::sort(orders.begin(), orders.end());
  return orders;
}

namespace {

// A number in [0, 1) fixed by the seed and the key, whatever order it is
// asked for in.
double Fixed(unsigned seed, uint64_t key) {
  // A fresh generator for each call keeps the result independent of earlier calls; the unsigned
  // product simply wraps at 64 bits.
  std::mt19937_64 r(seed * 0x9E3779B97F4A7C15ull ^ key);
  // Dropping 11 of the 64 bits leaves 53, which a double holds exactly, and the divisor is 2^53,
  // so the quotient stays below 1.
  return static_cast<double>(r() >> 11) / 9007199254740992.0;
}

}  // namespace

std::vector<double> DynamicTable(const DynamicPlan& plan, int node, int kind, const std::vector<int>& keys) {
  int type = plan.nodes[static_cast<size_t>(node)].type;
  std::vector<double> table;
  // Every parent has two outcomes, so n keys give 2^n rows; without keys there is a single row.
  for (int row = 0; row < 1 << keys.size(); row++) {
    std::vector<std::pair<int, int>> config;
    // The first key changes slowest: with two keys, row 2 (binary 10) means outcome 1 of the first
    // and outcome 0 of the second.
    for (size_t k = 0; k < keys.size(); k++) config.push_back({keys[k], (row >> (keys.size() - 1 - k)) & 1});
    // Sorting takes the parent order out of the hash: the same outcomes reached through keys {3,
    // 1} or {1, 3} give the same number, only in another row.
    std::sort(config.begin(), config.end());
    uint64_t key = static_cast<uint64_t>(node) * 131 + static_cast<uint64_t>(kind);
    for (const auto& c : config) key = key * 1000003 + static_cast<uint64_t>(c.first * 2 + c.second);
    double r = Fixed(plan.seed, key);
    if (type == 8) {
      // The product's whole part runs from 0 to 20, as r is below 1; r = 0.5 gives 10 - 5 = 5. A
      // utility row is this one entry, not a pair.
      table.push_back(static_cast<int>(r * 21) - 5);
      continue;
    }
    // For a chance node, r below 0.1 gives an exact 0 and r from 0.1 to 0.2 an exact 1. Otherwise
    // a second draw, under another seed, spreads q over 0.05 to 0.95.
    double q = type == 20 ? (r < 0.5 ? 1.0 : 0.0)
                          : r < 0.1 ? 0.0 : r < 0.2 ? 1.0 : 0.05 + 0.9 * Fixed(plan.seed + 1, key);
    table.push_back(q);
    table.push_back(1 - q);
  }
  return table;
}

DynamicPlan DrawDynamicPlan(std::mt19937& rng, bool decisions, int largest) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  DynamicPlan g;
  g.seed = static_cast<unsigned>(rng());
  int outside = 0, perSlice = 0;
  if (!decisions) {
    // An index of -1 marks a node that was not drawn, so each later use of c or a tests for >= 0
    // first.
    int c = pick(2) ? g.Add("C", 18, 0, {}) : -1;
    int a = pick(2) ? g.Add("A", pick(3) ? 18 : 20, 1, c >= 0 && pick(2) ? std::vector<int>{c} : std::vector<int>{}) : -1;
    outside = (c >= 0) + (a >= 0);
    std::vector<int> xs;
    int k = 1 + pick(3);
    for (int i = 0; i < k; i++) {
      std::vector<int> parents;
      // Ordinary parents come only from nodes already added, which keeps a slice free of cycles
      // and the plan in parents-first order.
      for (int x : xs)
        if (pick(3) == 0) parents.push_back(x);
      for (int h : {c, a})
        if (h >= 0 && pick(3) == 0) parents.push_back(h);
      int x = g.Add("X" + std::to_string(i + 1), pick(5) ? 18 : 20, 3, parents);
      // A node with an anchor parent must get the order-1 arc from itself. Every slice after the
      // first then has a temporal table, and none falls back on the node's own table, whose layout
      // includes the anchor.
      bool anchored = a >= 0 && std::find(parents.begin(), parents.end(), a) != parents.end();
      // This reference holds only until the next Add, which may move the nodes.
      DynamicNode& n = g.nodes[static_cast<size_t>(x)];
      if (anchored || pick(4)) n.earlier.push_back({x, 1});
      for (int other : xs)
        if (pick(4) == 0) n.earlier.push_back({other, 1});
      if (pick(5) == 0) n.earlier.push_back({x, 2});
      xs.push_back(x);
    }
    perSlice = k;
    if (pick(2)) {
      std::vector<int> parents{xs[static_cast<size_t>(pick(k))]};
      if (c >= 0 && pick(2)) parents.push_back(c);
      g.Add("T", pick(3) ? 18 : 20, 2, parents);
      outside++;
    }
  } else {
    int z = pick(2) ? g.Add("Z", 18, 0, {}) : -1;
    int ad = pick(3) == 0 ? g.Add("AD", 17, 1, {}) : -1;
    std::vector<int> causes;
    for (int h : {z, ad})
      if (h >= 0) causes.push_back(h);
    int x = g.Add("X", 18, 3, causes);
    int o = pick(2) ? g.Add("O", pick(4) ? 18 : 20, 3, {x}) : -1;
    std::vector<int> seen;
    for (int h : {x, o})
      if (h >= 0 && pick(2)) seen.push_back(h);
    int d = g.Add("D", 17, 3, seen);
    std::vector<int> paid;
    if (pick(2)) paid.push_back(x);
    // The utility must have a parent, so D is added whenever X was not.
    if (pick(4) || paid.empty()) paid.push_back(d);
    int u = g.Add("U", 8, 3, paid);
    g.nodes[static_cast<size_t>(x)].earlier.push_back({x, 1});
    // D may see X in the same slice, so D can act on X only one slice later; an ordinary arc back
    // would close a cycle.
    if (pick(2)) g.nodes[static_cast<size_t>(x)].earlier.push_back({d, 1});
    if (pick(3) == 0) g.nodes[static_cast<size_t>(u)].earlier.push_back({d, 1});
    outside = (z >= 0) + (ad >= 0);
    // X and D are in every slice, O only when drawn. Utilities are not counted.
    perSlice = 2 + (o >= 0);
    if (pick(2)) {
      std::vector<int> info;
      if (pick(2)) info.push_back(o >= 0 && pick(2) ? o : x);
      int td = g.Add("TD", 17, 2, info);
      g.Add("W", 8, 2, {x, td});
      outside++;
    }
    if (pick(2)) g.Add("V", 8, 2, {x, d});
  }
  // With largest 12, 2 nodes outside and 3 per slice, (12 - 2) / 3 gives 3, so the plan has 2 or 3
  // slices. The floor of 2 wins over the limit, so largest must leave room for two slices; 9 is
  // enough for any plan drawn here.
  int most = std::max(2, std::min(4, (largest - outside) / perSlice));
  g.slices = 2 + pick(most - 1);
  return g;
}

DynamicBuildOrder DynamicPlanOrder(const DynamicPlan& plan) {
  DynamicBuildOrder order;
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    order.creation.push_back(static_cast<int>(i));
    for (int p : plan.nodes[i].parents) order.arcs.push_back({p, static_cast<int>(i), 0});
  }
  for (size_t i = 0; i < plan.nodes.size(); i++)
    for (const auto& e : plan.nodes[i].earlier) order.arcs.push_back({e.first, static_cast<int>(i), e.second});
  return order;
}

// Arcs may be shuffled freely, temporal among ordinary, because BuildDynamic creates all nodes
// before it adds the first arc.
DynamicBuildOrder ShuffledDynamicOrder(const DynamicPlan& plan, std::mt19937& rng) {
  DynamicBuildOrder order = DynamicPlanOrder(plan);
  std::shuffle(order.creation.begin(), order.creation.end(), rng);
  std::shuffle(order.arcs.begin(), order.arcs.end(), rng);
  order.slicesFirst = rng() % 2 == 0;
  return order;
}

namespace {

// The keys of a table of the node in layout order, from the ordinary and
// temporal parents in the order their arcs came: kind 0 every ordinary
// parent; kind k the contemporal and plate ones, then the temporal parents
// of every order up to k, lower orders first.
std::vector<int> LayoutKeys(const DynamicPlan& plan, int kind, const std::vector<int>& ordinary,
                            const std::vector<std::pair<int, int>>& earlier) {
  // With ordinary parents 0 and 1, of which 1 is an anchor, and temporal arcs (2, order 2) then
  // (2, order 1), kind 0 gives {0, 1}, kind 1 {0, 1002} and kind 2 {0, 1002, 2002}.
  std::vector<int> keys;
  for (int p : ordinary)
    if (kind == 0 || plan.nodes[static_cast<size_t>(p)].temporal != 1) keys.push_back(p);
  if (kind == 0) return keys;
  std::vector<int> orders;
  for (const auto& e : earlier)
    if (e.second <= kind && std::find(orders.begin(), orders.end(), e.second) == orders.end()) orders.push_back(e.second);
  std::sort(orders.begin(), orders.end());
  for (int o : orders)
    for (const auto& e : earlier)
      if (e.second == o) keys.push_back(e.first + 1000 * o);
  return keys;
}

}  // namespace

std::vector<int> BuildDynamic(VRK_network& network, const DynamicPlan& plan, const DynamicBuildOrder& order) {
  // A handle of -1 stands for a node not created. A refused node ends the build at once, while
  // other refused steps are recorded and the build goes on.
  std::vector<int> h(plan.nodes.size(), -1);
  if (order.slicesFirst) {
    EXPECT_EQ(network.SetNumberOfSlices(plan.slices), 0);
  }
  for (int i : order.creation) {
    const DynamicNode& n = plan.nodes[static_cast<size_t>(i)];
    int handle = network.AddNode(n.type, n.id.c_str());
    if (handle < 0) {
      ADD_FAILURE() << "node " << n.id << " refused: " << handle;
      return h;
    }
    if (n.type != 8) {
      EXPECT_EQ(network.GetNode(handle)->GetDefinition()->SetNumberOfOutcomes(2), 0) << n.id;
    }
    EXPECT_EQ(network.SetTemporalType(handle, n.temporal), 0) << n.id;
    h[static_cast<size_t>(i)] = handle;
  }
  // Parents are noted here as their arcs arrive, since the table layout follows that order and not
  // the one in the plan.
  std::vector<std::vector<int>> ordinary(plan.nodes.size());
  std::vector<std::vector<std::pair<int, int>>> earlier(plan.nodes.size());
  for (const DynamicArc& arc : order.arcs) {
    const std::string what = plan.nodes[static_cast<size_t>(arc.parent)].id + " -> " +
                             plan.nodes[static_cast<size_t>(arc.child)].id + " order " + std::to_string(arc.order);
    int parent = h[static_cast<size_t>(arc.parent)], child = h[static_cast<size_t>(arc.child)];
    if (arc.order == 0) {
      EXPECT_EQ(network.AddArc(parent, child), 0) << what;
      ordinary[static_cast<size_t>(arc.child)].push_back(arc.parent);
    } else {
      EXPECT_EQ(network.AddTemporalArc(parent, child, arc.order), 0) << what;
      earlier[static_cast<size_t>(arc.child)].push_back({arc.parent, arc.order});
    }
  }
  if (!order.slicesFirst) {
    EXPECT_EQ(network.SetNumberOfSlices(plan.slices), 0);
  }
  // Tables come last because their size and layout depend on the full set of parents. Decisions
  // have none.
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    const DynamicNode& n = plan.nodes[i];
    if (n.type == 17) continue;
    VRK_nodeDef* def = network.GetNode(h[i])->GetDefinition();
    int self = static_cast<int>(i);
    EXPECT_EQ(def->SetDefinition(DynamicTable(plan, self, 0, LayoutKeys(plan, 0, ordinary[i], earlier[i]))), 0) << n.id;
    for (int k : plan.Orders(self))
      EXPECT_EQ(def->SetTemporalDefinition(k, DynamicTable(plan, self, k, LayoutKeys(plan, k, ordinary[i], earlier[i]))), 0)
          << n.id << " order " << k;
  }
  return h;
}

int UnrolledPlan::Copy(const DynamicPlan& plan, int node, int slice) const {
  // The lookup throws when the copy has not been written yet, so WriteOutDynamic must add parents
  // before children.
  return at.at({node, plan.nodes[static_cast<size_t>(node)].temporal == 3 ? slice : 0});
}

std::string UnrolledPlan::Id(const DynamicPlan& plan, int copy) const {
  const auto& c = copies[static_cast<size_t>(copy)];
  return plan.nodes[static_cast<size_t>(c.first)].id + (c.second > 0 ? "_" + std::to_string(c.second) : "");
}

UnrolledPlan WriteOutDynamic(const DynamicPlan& plan) {
  UnrolledPlan u;
  int last = plan.slices - 1;
  auto add = [&](int i, int s) {
    const DynamicNode& n = plan.nodes[static_cast<size_t>(i)];
    std::vector<int> keys, parents;
    int kind = 0;
    // The orders ascend, so the last match is the largest one that reaches back no further than
    // slice 0. Orders {1, 2} give kind 0 in slice 0, kind 1 in slice 1 and kind 2 from slice 2 on.
    if (n.temporal == 3 && s > 0) {
      for (int o : plan.Orders(i))
        if (o <= s) kind = o;
    }
    // Ordinary parents: a plate one in the same slice (the last one for a
    // terminal node), an anchor in slice 0 only.
    for (int p : n.parents) {
      const DynamicNode& q = plan.nodes[static_cast<size_t>(p)];
      if (n.temporal == 3 && s > 0 && q.temporal == 1) continue;
      // Keys and parents grow in step, so that the table's layout matches the order of the parent
      // copies.
      keys.push_back(p);
      parents.push_back(u.Copy(plan, p, n.temporal == 2 ? last : s));
    }
    if (kind > 0)
      for (int o : plan.Orders(i)) {
        if (o > kind) break;
        for (const auto& e : n.earlier)
          if (e.second == o) {
            keys.push_back(e.first + 1000 * o);
            // The slice s - o is never negative, since o is at most kind and kind at most s, and
            // its copies were written in an earlier round.
            parents.push_back(u.Copy(plan, e.first, s - o));
          }
      }
    u.at[{i, s}] = static_cast<int>(u.copies.size());
    u.copies.push_back({i, s});
    u.parents.push_back(parents);
    u.tables.push_back(n.type == 17 ? std::vector<double>() : DynamicTable(plan, i, kind, keys));
  };
  // The value -1 stands for contemporal and anchor nodes together. They go first and terminal
  // nodes last, so the copies each node depends on are already there when it is added.
  for (int temporal : {-1, 3, 2})
    for (int s = 0; s < (temporal == 3 ? plan.slices : 1); s++)
      for (size_t i = 0; i < plan.nodes.size(); i++) {
        int t = plan.nodes[i].temporal;
        if ((temporal == -1 && (t == 0 || t == 1)) || t == temporal) add(static_cast<int>(i), s);
      }
  return u;
}

EvidenceModel ModelOfUnrolled(const DynamicPlan& plan, const UnrolledPlan& unrolled) {
  EvidenceModel model;
  for (size_t k = 0; k < unrolled.copies.size(); k++) {
    ModelNode& m = model.At(static_cast<int>(k));
    m.live = true;
    // A utility counts as having one outcome, which matches its single table entry per parent
    // configuration.
    m.outcomes = plan.nodes[static_cast<size_t>(unrolled.copies[k].first)].type == 8 ? 1 : 2;
    m.parents = unrolled.parents[k];
    m.table = unrolled.tables[k];
  }
  return model;
}

std::string Describe(const SliceEvidence& item, const DynamicPlan& plan) {
  // The names are indexed by SliceEvidence::Kind and must keep its order. A finding of outcome 0
  // on X1 in slice 2 reads "finding X1{2}=0".
  static const char* kNames[] = {"finding", "likelihoods", "intervention", "target"};
  std::string out = std::string(kNames[item.kind]) + " " + plan.nodes[static_cast<size_t>(item.node)].id;
  if (item.slice > 0) out += "{" + std::to_string(item.slice) + "}";
  if (item.outcome >= 0) out += "=" + std::to_string(item.outcome);
  for (double v : item.likelihoods) out += " " + std::to_string(v);
  return out;
}

int Enter(VRK_network& network, int handle, const SliceEvidence& item) {
  VRK_nodeVal* value = network.GetNode(handle)->GetValue();
  // Slice 0 goes through the ordinary evidence calls and later slices through the temporal ones;
  // interventions and targets ignore the slice.
  switch (item.kind) {
    case SliceEvidence::kFinding:
      return item.slice > 0 ? value->SetTemporalEvidence(item.slice, item.outcome) : value->SetEvidence(item.outcome);
    case SliceEvidence::kLikelihoods:
      return item.slice > 0 ? value->SetTemporalEvidence(item.slice, item.likelihoods)
                            : value->SetVirtualEvidence(item.likelihoods);
    case SliceEvidence::kIntervention: return value->ControlValue(item.outcome);
    default: return network.SetTarget(handle, true);
  }
}

// The model is taken by value, so the caller's own stays without evidence. The accepted flags run
// parallel to the items and must be at least as many.
EvidenceModel WithEvidence(EvidenceModel model, const DynamicPlan& plan, const UnrolledPlan& unrolled,
                           const std::vector<SliceEvidence>& items, const std::vector<bool>& accepted) {
  for (size_t i = 0; i < items.size(); i++) {
    if (!accepted[i]) continue;
    const SliceEvidence& item = items[i];
    if (item.kind == SliceEvidence::kTarget) {
      // For a node outside the plate, every slice leads to the same copy, so the repeats change
      // nothing.
      for (int s = 0; s < plan.slices; s++) model.At(unrolled.Copy(plan, item.node, s)).target = true;
      continue;
    }
    ModelNode& m = model.At(unrolled.Copy(plan, item.node, item.slice));
    if (item.kind == SliceEvidence::kLikelihoods) {
      m.likelihoods = item.likelihoods;
      EvidenceModel::Normalize(m.likelihoods);
    } else {
      // A later finding or intervention on the same copy replaces both the outcome and the
      // controlled mark of an earlier one.
      m.evidence = item.outcome;
      m.controlled = item.kind == SliceEvidence::kIntervention;
    }
  }
  return model;
}

}  // namespace tarsk_test
