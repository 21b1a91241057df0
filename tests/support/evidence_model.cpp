/*
 * Answers questions about a network from a plain list of nodes indexed by handle. Walks along the
 * parents tell whether an arc would close a cycle; sums over all configurations of the live nodes
 * give posteriors and the probability of the evidence. Weight and Enumerate share one weight
 * routine, so a single configuration is valued as in the full sum.
 */
#include "support/evidence_model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tarsk_test {

// Grows the list to reach the handle. Growth can move the nodes, so a reference from an earlier
// call must not be kept across it.
ModelNode& EvidenceModel::At(int handle) {
  if (handle >= static_cast<int>(nodes.size())) nodes.resize(static_cast<size_t>(handle) + 1);
  return nodes[static_cast<size_t>(handle)];
}

// Climbs from the descendant through its parents; the seen marks keep a shared ancestor from being
// expanded twice. In an acyclic model a node is not below itself, hence the separate equality test
// in WouldCloseCycle.
bool EvidenceModel::IsBelow(int descendant, int ancestor) const {
  std::vector<int> stack{descendant};
  std::vector<bool> seen(nodes.size(), false);
  while (!stack.empty()) {
    int h = stack.back();
    stack.pop_back();
    for (int p : nodes[static_cast<size_t>(h)].parents) {
      if (p == ancestor) return true;
      if (!seen[static_cast<size_t>(p)]) {
        seen[static_cast<size_t>(p)] = true;
        stack.push_back(p);
      }
    }
  }
  return false;
}

bool EvidenceModel::WouldCloseCycle(int parent, int child) const { return parent == child || IsBelow(parent, child); }

namespace {

// Strides of each live node's table: own outcome fastest.
std::vector<std::vector<int>> TableStrides(const std::vector<ModelNode>& nodes) {
  std::vector<std::vector<int>> strides(nodes.size());
  for (size_t h = 0; h < nodes.size(); h++) {
    const ModelNode& n = nodes[h];
    if (!n.live) continue;
    std::vector<int>& s = strides[h];
    s.assign(n.parents.size(), 0);
    int stride = n.outcomes;
    // Runs from the last parent back: a node of 2 outcomes with parents of 3 and 4 gets strides 8
    // and 2.
    for (size_t k = n.parents.size(); k-- > 0;) {
      s[k] = stride;
      stride *= nodes[static_cast<size_t>(n.parents[k])].outcomes;
    }
  }
  return strides;
}

// The product of the tables of the nodes not controlled, of the likelihoods
// and of the indicators of observed and controlled outcomes, for the
// configuration x of the live nodes.
double ConfigurationWeight(const std::vector<ModelNode>& nodes, const std::vector<int>& live,
                           const std::vector<std::vector<int>>& strides, const std::vector<int>& x) {
  double p = 1;
  for (int h : live) {
    const ModelNode& n = nodes[static_cast<size_t>(h)];
    int own = x[static_cast<size_t>(h)];
    if (n.evidence >= 0 && own != n.evidence) return 0;
    if (!n.likelihoods.empty()) p *= n.likelihoods[static_cast<size_t>(own)];
    // A controlled node has passed the evidence test by now, so it stays held at its outcome while
    // its table is left out.
    if (n.controlled) continue;
    size_t index = static_cast<size_t>(own);
    for (size_t k = 0; k < n.parents.size(); k++)
      index += static_cast<size_t>(x[static_cast<size_t>(n.parents[k])] * strides[static_cast<size_t>(h)][k]);
    p *= n.table[index];
  }
  return p;
}

std::vector<int> LiveHandles(const std::vector<ModelNode>& nodes) {
  std::vector<int> live;
  for (size_t h = 0; h < nodes.size(); h++)
    if (nodes[h].live) live.push_back(static_cast<int>(h));
  return live;
}

}  // namespace

double EvidenceModel::Weight(const std::vector<int>& configuration) const {
  return ConfigurationWeight(nodes, LiveHandles(nodes), TableStrides(nodes), configuration);
}

double EvidenceModel::Enumerate(std::vector<std::vector<double>>& posteriors) const {
  std::vector<int> live = LiveHandles(nodes);
  std::vector<std::vector<int>> strides = TableStrides(nodes);
  std::vector<std::vector<double>> sums(nodes.size());
  for (int h : live)
    sums[static_cast<size_t>(h)].assign(static_cast<size_t>(nodes[static_cast<size_t>(h)].outcomes), 0.0);
  std::vector<int> x(nodes.size(), 0);
  double total = 0;
  for (;;) {
    double p = ConfigurationWeight(nodes, live, strides, x);
    if (p != 0) {
      total += p;
      for (int h : live) sums[static_cast<size_t>(h)][static_cast<size_t>(x[static_cast<size_t>(h)])] += p;
    }
    // Only live handles are counted through; the entries of free slots stay 0.
    size_t d = 0;
    while (d < live.size()) {
      size_t h = static_cast<size_t>(live[d]);
      if (++x[h] < nodes[h].outcomes) break;
      x[h] = 0;
      d++;
    }
    if (d == live.size()) break;
  }
  posteriors.assign(nodes.size(), std::vector<double>());
  // Impossible evidence leaves an empty posterior for every handle.
  if (total == 0) return 0;
  for (int h : live) {
    for (double& s : sums[static_cast<size_t>(h)]) s /= total;
    posteriors[static_cast<size_t>(h)] = sums[static_cast<size_t>(h)];
  }
  return total;
}

// Scales the likelihoods to a sum of 1. When they sum to 0 the list is emptied, which
// ConfigurationWeight reads as no likelihoods at all.
bool EvidenceModel::Normalize(std::vector<double>& likelihoods) {
  double sum = 0;
  for (double v : likelihoods) sum += v;
  if (sum == 0) {
    likelihoods.clear();
    return false;
  }
  // A sum within rounding of 1 is left alone, so such values keep their exact bits; {1, 3} becomes
  // {0.25, 0.75}.
  if (std::fabs(sum - 1) > static_cast<double>(likelihoods.size()) * DBL_EPSILON)
    for (double& v : likelihoods) v *= 1 / sum;
  return true;
}

}  // namespace tarsk_test
