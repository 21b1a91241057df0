/*
 * Turns a network into a plan and a plan into a network, and makes random plans, build orders and
 * the matching evidence model. Plans refer to nodes by plan index, while a built network uses
 * handles, so the functions that cross over keep a map between the two. A build may add arcs in
 * another order than the plan lists the parents, and each table is then rearranged to fit before
 * it is set.
 */
#include "support/network_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "network/node.h"

namespace tarsk_test {

// Takes two passes, because a parent can have a higher handle than its child and needs its index
// before the child is read. Free slots leave gaps: live handles 0, 2 and 5 become indices 0, 1 and
// 2. Each node must have a definition matrix.
NetworkPlan PlanOfNetwork(VRK_network& network, std::vector<int>* handles) {
  std::vector<int> order;
  std::vector<int> index(static_cast<size_t>(network.GetSlotCount()), -1);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    index[static_cast<size_t>(h)] = static_cast<int>(order.size());
    order.push_back(h);
  }
  NetworkPlan plan;
  for (int h : order) {
    VRK_node* node = network.GetNode(h);
    PlannedNode n;
    n.id = node->GetId();
    n.type = node->GetType();
    n.outcomes = node->GetDefinition()->GetNumberOfOutcomes();
    for (int k = 0; k < node->Parents().GetSize(); k++) n.parents.push_back(index[static_cast<size_t>(node->Parents()[k])]);
    const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
    n.table.assign(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
    plan.push_back(n);
  }
  if (handles != nullptr) *handles = order;
  return plan;
}

std::vector<double> TableForParentOrder(const std::vector<double>& table, const std::vector<int>& parentOutcomes,
                                        int outcomes, const std::vector<int>& order) {
  size_t k = parentOutcomes.size();
  // Strides of the old layout, own outcome fastest.
  std::vector<size_t> strides(k);
  // For table parents of 2 and 3 outcomes and 2 own outcomes the strides are 6 and 2. With the
  // order {1, 0}, new row 1 stands at {0, 1} and copies from offset 6, and new row 2 stands at {1,
  // 0} and copies from offset 2.
  size_t stride = static_cast<size_t>(outcomes);
  for (size_t i = k; i-- > 0;) {
    strides[i] = stride;
    stride *= static_cast<size_t>(parentOutcomes[i]);
  }
  std::vector<double> out(table.size());
  // Walk the new layout's rows, its last parent fastest.
  std::vector<int> at(k, 0);
  for (size_t row = 0; row * static_cast<size_t>(outcomes) < table.size(); row++) {
    size_t from = 0;
    for (size_t i = 0; i < k; i++) from += static_cast<size_t>(at[i]) * strides[static_cast<size_t>(order[i])];
    for (int j = 0; j < outcomes; j++)
      out[row * static_cast<size_t>(outcomes) + static_cast<size_t>(j)] = table[from + static_cast<size_t>(j)];
    // Counts up like an odometer: a position that reaches its parent's outcome count returns to 0
    // and carries to the one before it. Without parents there is a single row and nothing to
    // advance.
    for (size_t i = k; i-- > 0;) {
      if (++at[i] < parentOutcomes[static_cast<size_t>(order[i])]) break;
      at[i] = 0;
    }
  }
  return out;
}

// The divisor in pick must not be 0, so deterministicOneIn has to be at least 1. Draws are skipped
// where a condition already decides, so changing a condition or its order changes the plans that a
// given seed yields.
NetworkPlan RandomPlan(std::mt19937& rng, int n, int maxParents, int deterministicOneIn, const std::string& prefix) {
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  NetworkPlan plan(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    PlannedNode& node = plan[static_cast<size_t>(i)];
    node.id = prefix + std::to_string(i);
    node.outcomes = pick(3) == 0 ? 3 : 2;
    size_t rows = 1;
    for (int p = 0; p < i; p++)
      if (static_cast<int>(node.parents.size()) < maxParents && pick(100) < 45) {
        node.parents.push_back(p);
        rows *= static_cast<size_t>(plan[static_cast<size_t>(p)].outcomes);
      }
    const int k = node.outcomes;
    bool deterministic = !node.parents.empty() && pick(deterministicOneIn) == 0;
    node.table.assign(rows * static_cast<size_t>(k), 0.0);
    for (size_t r = 0; r < node.table.size(); r += static_cast<size_t>(k)) {
      double sum = 0;
      int one = pick(k);
      for (int j = 0; j < k; j++) {
        double v = deterministic ? (j == one ? 1.0 : 0.0) : (pick(5) == 0 ? 0.0 : 0.05 + unit(rng));
        node.table[r + static_cast<size_t>(j)] = v;
        sum += v;
      }
      // A row whose draws all came out 0 gets 1 on its first outcome, which avoids dividing 0 by 0
      // below.
      if (sum == 0) node.table[r] = sum = 1;
      for (int j = 0; j < k; j++) node.table[r + static_cast<size_t>(j)] /= sum;
    }
  }
  return plan;
}

void MakeSomeTruthTables(NetworkPlan& plan, std::mt19937& rng, int oneIn) {
  for (PlannedNode& n : plan) {
    bool oneHot = true;
    // Exact comparison works because a row's only positive value is divided by itself and gives
    // exactly 1. Random rows and nodes without parents can therefore qualify too.
    for (double v : n.table) oneHot = oneHot && (v == 0 || v == 1);
    if (oneHot && rng() % static_cast<unsigned>(oneIn) == 0) n.type = 20;
  }
}

BuildOrder PlanOrder(const NetworkPlan& plan) {
  BuildOrder order;
  for (size_t i = 0; i < plan.size(); i++) {
    order.creation.push_back(static_cast<int>(i));
    for (int p : plan[i].parents) order.arcs.push_back({p, static_cast<int>(i)});
  }
  return order;
}

BuildOrder ShuffledOrder(const NetworkPlan& plan, std::mt19937& rng) {
  BuildOrder order = PlanOrder(plan);
  std::shuffle(order.creation.begin(), order.creation.end(), rng);
  std::shuffle(order.arcs.begin(), order.arcs.end(), rng);
  return order;
}

// Needs each parent in the plan to appear exactly once among the arcs, since the rearranging reads
// one position per parent. If a node is refused, the handles not yet assigned stay -1.
std::vector<int> BuildFromPlan(VRK_network& network, const NetworkPlan& plan, const BuildOrder& order) {
  std::vector<int> handles(plan.size(), -1);
  for (int i : order.creation) {
    const PlannedNode& n = plan[static_cast<size_t>(i)];
    int h = network.AddNode(n.type, n.id.c_str());
    if (h < 0) {
      ADD_FAILURE() << "node " << n.id << " refused: " << h;
      return handles;
    }
    EXPECT_EQ(network.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(n.outcomes), 0) << n.id;
    handles[static_cast<size_t>(i)] = h;
  }
  std::vector<std::vector<int>> parents(plan.size());
  for (const auto& arc : order.arcs) {
    EXPECT_EQ(network.AddArc(handles[static_cast<size_t>(arc.first)], handles[static_cast<size_t>(arc.second)]), 0)
        << plan[static_cast<size_t>(arc.first)].id << " -> " << plan[static_cast<size_t>(arc.second)].id;
    parents[static_cast<size_t>(arc.second)].push_back(arc.first);
  }
  for (size_t i = 0; i < plan.size(); i++) {
    const PlannedNode& n = plan[i];
    std::vector<int> layout, outcomes;
    for (int p : parents[i]) {
      // Gives the plan position of each parent in order of arrival: with plan parents {4, 7} and
      // arcs added from 7 and then 4, the layout is {1, 0}.
      layout.push_back(static_cast<int>(std::find(n.parents.begin(), n.parents.end(), p) - n.parents.begin()));
    }
    for (int p : n.parents) outcomes.push_back(plan[static_cast<size_t>(p)].outcomes);
    std::vector<double> table = TableForParentOrder(n.table, outcomes, n.outcomes, layout);
    EXPECT_EQ(network.GetNode(handles[i])->GetDefinition()->SetDefinition(table), 0) << n.id;
  }
  return handles;
}

// The node type is not carried over, so a probability table and a truth table with the same
// numbers give the same model.
EvidenceModel ModelOfPlan(const NetworkPlan& plan) {
  EvidenceModel model;
  for (size_t i = 0; i < plan.size(); i++) {
    ModelNode& m = model.At(static_cast<int>(i));
    m.live = true;
    m.outcomes = plan[i].outcomes;
    m.parents = plan[i].parents;
    m.table = plan[i].table;
  }
  return model;
}

bool ParentsFormForest(const std::vector<std::vector<int>>& parents) {
  // A forest has one arc fewer than nodes per component: union-find over
  // the arcs, a loop where an arc joins two nodes already joined.
  std::vector<int> root(parents.size());
  for (size_t i = 0; i < parents.size(); i++) root[i] = static_cast<int>(i);
  // Follows the links to the representative of a group, shortening the path on the way.
  auto find = [&](int x) {
    while (root[static_cast<size_t>(x)] != x) x = root[static_cast<size_t>(x)] = root[static_cast<size_t>(root[static_cast<size_t>(x)])];
    return x;
  };
  for (size_t i = 0; i < parents.size(); i++)
    for (int p : parents[i]) {
      // With arcs 0-1, 0-2, 1-3 and 2-3, the first three join all four nodes and the last finds
      // both ends in one group, so the answer is false. A parent listed twice counts as a loop as
      // well.
      int a = find(p), b = find(static_cast<int>(i));
      if (a == b) return false;
      root[static_cast<size_t>(a)] = b;
    }
  return true;
}

}  // namespace tarsk_test
