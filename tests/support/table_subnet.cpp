/*
 * Stores a network as plain tables for the junction tree, fills such networks at random, and
 * computes their posteriors by brute force. The adapter methods hand out parents and potentials
 * and receive beliefs into per-node buffers. The generator draws an acyclic structure first and
 * the tables, evidence and wanted flags afterwards. Both oracles run on one enumerator that reads
 * only the tables, arcs and evidence, never the beliefs, so their answers do not depend on the
 * inference being tested. Its cost grows with the product of the unobserved nodes' outcome counts,
 * so networks must stay small.
 */
#include "support/table_subnet.h"

#include <algorithm>
#include <numeric>

#include "foundation/int_array.h"

int TableSubnet::Add(int outcomes, std::vector<int> parents, std::vector<double> items,
                     std::string id) {
  TableNode node;
  node.id = std::move(id);
  node.outcomes = outcomes;
  node.parents = std::move(parents);
  // The handle is taken before the node is appended, so it equals the index returned.
  node.handle = Size();
  VRK_intArray sizes;
  // Parents must already be in the network, because their outcome counts size the table: binary
  // and ternary parents with a binary node make 2 * 3 * 2 = 12 items.
  for (int p : node.parents) sizes.Add(Node(p).outcomes);
  sizes.Add(outcomes);
  node.potential.Setup(sizes.Items(), sizes.GetSize());
  node.potential.FillWith(0.0);
  if (!items.empty()) node.potential.SetItemsFromVector(items);
  nodes_.push_back(std::move(node));
  return Size() - 1;
}

void TableSubnet::ClearBeliefs() {
  for (TableNode& n : nodes_) {
    n.belief.clear();
    n.valid = false;
  }
  beliefWrites = 0;
}

void TableSubnet::GetParents(int node, VRK_intArray& parents) const {
  parents.Flush();
  for (int p : Node(node).parents) parents.Add(p);
}

// The pointer leads into the node list, so a later Add may leave it dangling.
const VRK_matrix* TableSubnet::GetPotential(int node) const {
  return Node(node).hasPotential ? &Node(node).potential : nullptr;
}

double* TableSubnet::GetBeliefTable(int node) {
  beliefWrites++;
  TableNode& n = Node(node);
  // Filling with -1, which no probability can be, makes an outcome that is never written stand
  // out. The buffer is refilled on each call, and ClearBeliefs empties it.
  n.belief.assign(static_cast<size_t>(n.outcomes), -1.0);
  return n.belief.data();
}

// The network must come in empty, since nodes are addressed from index 0. All draws share one
// generator, so reordering them changes the network a given seed produces.
void MakeRandomNetwork(TableSubnet& net, std::mt19937& rng, const RandomNetworkShape& shape) {
  int n = shape.nodes;
  std::vector<int> index(static_cast<size_t>(n));
  std::iota(index.begin(), index.end(), 0);
  std::shuffle(index.begin(), index.end(), rng);  // index[topological position] = node index
  std::vector<int> outcomes(static_cast<size_t>(n));
  std::vector<std::vector<int>> parents(static_cast<size_t>(n));
  std::uniform_int_distribution<int> states(2, std::max(2, shape.maxOutcomes));
  for (int t = 0; t < n; t++) {
    int node = index[static_cast<size_t>(t)];
    outcomes[static_cast<size_t>(node)] = states(rng);
    int want = std::uniform_int_distribution<int>(0, std::min(t, shape.maxParents))(rng);
    // Parents come only from earlier topological positions, which rules out cycles, and taking the
    // front of a shuffled list rules out duplicates.
    std::vector<int> earlier(index.begin(), index.begin() + t);
    std::shuffle(earlier.begin(), earlier.end(), rng);
    parents[static_cast<size_t>(node)].assign(earlier.begin(), earlier.begin() + want);
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < n; i++) {
    net.Add(outcomes[static_cast<size_t>(i)], {}, {}, "n" + std::to_string(i));
  }
  // Tables need the parents' outcome counts, so add the arcs afterwards.
  for (int i = 0; i < n; i++) {
    TableNode& node = net.Node(i);
    node.parents = parents[static_cast<size_t>(i)];
    VRK_intArray sizes;
    for (int p : node.parents) sizes.Add(outcomes[static_cast<size_t>(p)]);
    sizes.Add(node.outcomes);
    node.potential.Setup(sizes.Items(), sizes.GetSize());
    double* items = node.potential.GetItems().Items();
    int rows = node.potential.GetSize() / node.outcomes;
    for (int r = 0; r < rows; r++) {
      double* row = items + r * node.outcomes;
      double total = 0;
      for (int j = 0; j < node.outcomes; j++) {
        // Nonzero entries start at 0.05, so only zeroShare brings in zeros and no entry is
        // vanishingly small.
        row[j] = unit(rng) < shape.zeroShare ? 0.0 : 0.05 + unit(rng);
        total += row[j];
      }
      // A row drawn entirely as zeros gets all its weight on the first outcome; otherwise the
      // normalisation would divide by zero.
      if (total == 0) row[0] = total = 1.0;
      if (shape.normalised)
        for (int j = 0; j < node.outcomes; j++) row[j] /= total;
    }
    if (unit(rng) < shape.evidenceShare)
      node.evidence = std::uniform_int_distribution<int>(0, node.outcomes - 1)(rng);
    node.wanted = unit(rng) < shape.wantedShare;
  }
}

namespace {

// Calls visit(configuration, weight) for every configuration that agrees with
// the evidence; weight is the product of all potentials.
template <class Visit>
void ForEachConfiguration(const TableSubnet& net, Visit visit) {
  int n = net.Size();
  std::vector<int> x(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; i++)
    if (net.Node(i).evidence >= 0) x[static_cast<size_t>(i)] = net.Node(i).evidence;
  while (true) {
    double weight = 1.0;
    // Stops at the first zero factor, but the configuration is still visited, with weight 0.
    for (int i = 0; i < n && weight != 0; i++) {
      const TableNode& node = net.Node(i);
      if (!node.hasPotential) continue;
      // Flat index, last dimension fastest.
      long index = 0;
      for (int p : node.parents)
        index = index * net.Node(p).outcomes + x[static_cast<size_t>(p)];
      // With parents of 2 and 3 outcomes in states 1 and 2, and a binary node in state 0, the
      // index is (1 * 3 + 2) * 2 + 0 = 10.
      index = index * node.outcomes + x[static_cast<size_t>(i)];
      weight *= node.potential.GetItems()[static_cast<int>(index)];
    }
    visit(x, weight);
    // Advances the first unobserved node that has outcomes left and resets those before it.
    // Observed nodes are skipped and keep their evidence; if all are observed, there is exactly
    // one visit.
    int k = 0;
    for (; k < n; k++) {
      if (net.Node(k).evidence >= 0) continue;
      if (++x[static_cast<size_t>(k)] < net.Node(k).outcomes) break;
      x[static_cast<size_t>(k)] = 0;
    }
    if (k == n) return;
  }
}

}  // namespace

EnumeratedPosterior Enumerate(const TableSubnet& net) {
  EnumeratedPosterior result;
  int n = net.Size();
  std::vector<std::vector<double>> sums(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) sums[static_cast<size_t>(i)].assign(static_cast<size_t>(net.Node(i).outcomes), 0.0);
  double total = 0;
  ForEachConfiguration(net, [&](const std::vector<int>& x, double w) {
    total += w;
    for (int i = 0; i < n; i++) sums[static_cast<size_t>(i)][static_cast<size_t>(x[static_cast<size_t>(i)])] += w;
  });
  // This is the probability of the evidence only when the tables' rows sum to 1; with arbitrary
  // factors it is just the total weight.
  result.evidenceProbability = total;
  if (total > 0) {
    for (auto& m : sums)
      for (double& v : m) v /= total;
    result.marginals = sums;
  }
  return result;
}

std::vector<double> EnumerateJoint(const TableSubnet& net, const std::vector<int>& nodes) {
  size_t size = 1;
  for (int v : nodes) size *= static_cast<size_t>(net.Node(v).outcomes);
  std::vector<double> joint(size, 0.0);
  double total = 0;
  ForEachConfiguration(net, [&](const std::vector<int>& x, double w) {
    size_t index = 0, step = 1;
    for (int v : nodes) {
      // The first node moves fastest here, the reverse of the potentials' layout: outcomes 2 and 3
      // in states 1 and 2 land at 1 + 2 * 2 = 5.
      index += step * static_cast<size_t>(x[static_cast<size_t>(v)]);
      step *= static_cast<size_t>(net.Node(v).outcomes);
    }
    joint[index] += w;
    total += w;
  });
  // With impossible evidence the result keeps its full size and stays all zeros, whereas Enumerate
  // leaves its marginals empty.
  if (total > 0)
    for (double& v : joint) v /= total;
  return joint;
}
