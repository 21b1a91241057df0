/*
 * Finds by graph search which findings and virtual evidence bear on the wanted nodes, and computes
 * posteriors from that evidence alone. ModelOfNetwork copies a network into a plain model;
 * EvidenceWantedNodesDependOn extends its graph with parameter nodes and searches from them;
 * KeepingDependedEvidence neutralises the rest in a copy, which is then enumerated. Model handles
 * serve directly as graph indices, so added nodes must come after them.
 */
#include "support/dependence_oracle.h"

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_test {

namespace {

// A directed graph: the model's nodes (by handle) and the nodes added to it.
struct Graph {
  std::vector<std::vector<int>> parents, children;
  std::vector<char> observed;

  explicit Graph(size_t n) : parents(n), children(n), observed(n, 0) {}
  // The three vectors grow together, so the returned index is valid in all of them; a graph built
  // for 5 nodes returns 5 first.
  int Add() {
    parents.emplace_back();
    children.emplace_back();
    observed.push_back(0);
    return static_cast<int>(observed.size()) - 1;
  }
  void Arc(int from, int to) {
    children[static_cast<size_t>(from)].push_back(to);
    parents[static_cast<size_t>(to)].push_back(from);
  }

  // The nodes that an active trail from `source` reaches given the observed
  // nodes (the observed ones themselves left out): a trail passes an
  // unobserved node unless it meets two arrowheads there, and passes a node
  // where it meets two arrowheads only when the node is observed or has an
  // observed descendant.
  std::vector<char> Reachable(int source) const {
    const size_t n = observed.size();
    // Marks the observed nodes and their ancestors, which are the nodes where two arrowheads let a
    // trail through.
    std::vector<char> aboveEvidence(n, 0);
    std::vector<int> stack;
    for (size_t v = 0; v < n; v++)
      if (observed[v]) stack.push_back(static_cast<int>(v));
    while (!stack.empty()) {
      size_t v = static_cast<size_t>(stack.back());
      stack.pop_back();
      if (aboveEvidence[v]) continue;
      aboveEvidence[v] = 1;
      for (int p : parents[v]) stack.push_back(p);
    }
    // (node, how the trail came in: 0 from a child, 1 from a parent)
    std::vector<char> seen(2 * n, 0), reached(n, 0);
    // The source counts as entered from a child, so the trail may leave it both downwards and
    // upwards.
    std::vector<std::pair<int, int>> todo{{source, 0}};
    while (!todo.empty()) {
      std::pair<int, int> at = todo.back();
      todo.pop_back();
      size_t v = static_cast<size_t>(at.first);
      // A node is expanded once per direction of entry, because the two directions open different
      // arcs; this also ends the search.
      if (seen[2 * v + static_cast<size_t>(at.second)]) continue;
      seen[2 * v + static_cast<size_t>(at.second)] = 1;
      if (!observed[v]) reached[v] = 1;
      bool fromChild = at.second == 0;
      // An unobserved node passes the trail to its children from either side, but to its parents
      // here only when it came from a child.
      if (!observed[v]) {
        for (int c : children[v]) todo.push_back({c, 1});
        if (fromChild)
          for (int p : parents[v]) todo.push_back({p, 0});
      }
      // Coming from a parent and leaving to a parent is the meeting of two arrowheads, open only
      // at or above evidence.
      if (!fromChild && aboveEvidence[v])
        for (int p : parents[v]) todo.push_back({p, 0});
    }
    return reached;
  }
};

}  // namespace

DependedEvidence EvidenceWantedNodesDependOn(const EvidenceModel& model) {
  const size_t n = model.nodes.size();
  Graph g(n);
  std::vector<int> findingParameter(n, -1), likelihoodParameter(n, -1);
  bool anyTarget = false;
  for (size_t h = 0; h < n; h++) {
    const ModelNode& m = model.nodes[h];
    if (!m.live) continue;
    anyTarget = anyTarget || m.target;
    g.observed[h] = m.evidence >= 0;
    // An intervention gets no arcs from its parents, so no trail runs through it to them.
    if (!m.controlled)
      for (int p : m.parents) g.Arc(p, static_cast<int>(h));
  }
  for (size_t h = 0; h < n; h++) {
    const ModelNode& m = model.nodes[h];
    if (!m.live) continue;
    // The parameter node becomes one more parent of the observed node. With 5 handles and a first
    // finding on node 2, node 5 is added with the arc 5 to 2.
    if (m.evidence >= 0 && !m.controlled) {
      findingParameter[h] = g.Add();
      g.Arc(findingParameter[h], static_cast<int>(h));
    }
    if (!m.likelihoods.empty()) {
      // The node and the likelihood parameter share an observed child, so the trail from the
      // parameter passes through that child up to the node.
      int child = g.Add();
      g.Arc(static_cast<int>(h), child);
      g.observed[static_cast<size_t>(child)] = 1;
      likelihoodParameter[h] = g.Add();
      g.Arc(likelihoodParameter[h], child);
    }
  }
  // The end of each wanted node's trails.
  std::vector<int> ends;
  for (size_t h = 0; h < n; h++) {
    const ModelNode& m = model.nodes[h];
    if (!m.live || (anyTarget && !m.target)) continue;
    // A wanted node under intervention has an outcome but no parameter node, so it adds no end.
    if (m.evidence < 0)
      ends.push_back(static_cast<int>(h));
    else if (findingParameter[h] >= 0)
      ends.push_back(findingParameter[h]);
  }
  auto reachesAnEnd = [&](int parameter) {
    if (parameter < 0) return false;
    std::vector<char> reached = g.Reachable(parameter);
    for (int e : ends)
      if (reached[static_cast<size_t>(e)]) return true;
    return false;
  };
  DependedEvidence out;
  out.finding.assign(n, 0);
  out.likelihoods.assign(n, 0);
  for (size_t h = 0; h < n; h++) {
    const ModelNode& m = model.nodes[h];
    if (!m.live) continue;
    bool wanted = !anyTarget || m.target;
    // A wanted node's own evidence counts without a search; the search runs for evidence on the
    // other nodes.
    out.finding[h] = m.evidence >= 0 && !m.controlled && (wanted || reachesAnEnd(findingParameter[h]));
    out.likelihoods[h] = !m.likelihoods.empty() && (wanted || reachesAnEnd(likelihoodParameter[h]));
  }
  return out;
}

EvidenceModel KeepingDependedEvidence(const EvidenceModel& model, const DependedEvidence& depended) {
  EvidenceModel kept = model;
  for (size_t h = 0; h < kept.nodes.size(); h++) {
    ModelNode& m = kept.nodes[h];
    if (!m.live) continue;
    // Outcomes run fastest in the table, so the remainder gives the outcome of an entry. With 3
    // outcomes and finding 1, each row becomes 0, 1, 0. The finding itself stays, so the children
    // still see it.
    if (m.evidence >= 0 && !m.controlled && !depended.finding[h])
      for (size_t i = 0; i < m.table.size(); i++)
        m.table[i] = static_cast<int>(i % static_cast<size_t>(m.outcomes)) == m.evidence ? 1.0 : 0.0;
    if (!depended.likelihoods[h]) m.likelihoods.clear();
  }
  return kept;
}

double EnumerateDependedEvidence(const EvidenceModel& model, std::vector<std::vector<double>>& posteriors) {
  return KeepingDependedEvidence(model, EvidenceWantedNodesDependOn(model)).Enumerate(posteriors);
}

EvidenceModel ModelOfNetwork(VRK_network& network, const std::vector<int>* wanted) {
  EvidenceModel model;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    ModelNode& m = model.At(h);
    VRK_node* node = network.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    m.live = true;
    m.outcomes = node->GetDefinition()->GetNumberOfOutcomes();
    m.parents.assign(node->Parents().Items(), node->Parents().Items() + node->Parents().GetSize());
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    m.table.assign(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
    // An outcome that is merely implied by other evidence is stored as -1, the same as no finding.
    m.evidence = value->HasRealEvidence() ? value->GetEvidence() : -1;
    m.controlled = value->IsControlled();
    value->GetVirtualEvidence(m.likelihoods);
    m.target = wanted == nullptr && network.IsTarget(h) == 1;
  }
  // The network's own targets were passed over above when a list is given. An empty list therefore
  // leaves no target, and every live node counts as wanted.
  if (wanted != nullptr)
    for (int h : *wanted) model.At(h).target = true;
  return model;
}

}  // namespace tarsk_test
