/*
 * Generates discrete networks from a random generator and puts evidence, interventions and targets
 * on them. MakeRandomNetwork returns handles with parents first, the order ForwardSample needs;
 * the sample it draws, indexed by handle, is what ObserveSample takes its outcomes from. The
 * functions that add evidence pass over nodes that already have some, so they can follow one
 * another on one network. The random functions advance the caller's generator, so adding, dropping
 * or reordering a draw changes what a seed yields from there on.
 */
#include "support/random_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tarsk_test {

// With n = 3, certain = 0, other = 2 and tiny = 0.1 the row becomes 0.9, 0, 0.1. The entry at
// `certain` is 0 during the loop, so it takes nothing from the rest it receives at the end.
void FillNearCertainRow(double* row, int n, int certain, int other, double tiny) {
  double rest = 1;
  for (int j = 0; j < n; j++) {
    row[j] = j != certain && (other < 0 || j == other) ? tiny : 0.0;
    rest -= row[j];
  }
  row[certain] = rest;
}

// Leaves tinyShare at its default of 0; a caller that wants tiny entries sets it on the result.
RandomNetworkShape MakeShape(int nodes, int maxParents, int maxOutcomes, double deterministicShare,
                             double zeroShare) {
  RandomNetworkShape s;
  s.nodes = nodes;
  s.maxParents = maxParents;
  s.maxOutcomes = maxOutcomes;
  s.deterministicShare = deterministicShare;
  s.zeroShare = zeroShare;
  return s;
}

std::vector<int> MakeRandomNetwork(VRK_network& network, std::mt19937& rng,
                                   const RandomNetworkShape& shape) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int> handles;
  for (int i = 0; i < shape.nodes; i++) {
    std::string id = "n" + std::to_string(i);
    int outcomes = std::uniform_int_distribution<int>(2, std::max(2, shape.maxOutcomes))(rng);
    int h = network.AddNode(18, id.c_str());
    network.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes);
    // Capping the count at i lets the rejection loop below end, as there are i distinct earlier
    // nodes to find. Node 0 gets no parents, so the empty range 0 to -1 is never drawn from.
    int want = std::uniform_int_distribution<int>(0, std::min(i, shape.maxParents))(rng);
    std::vector<int> parents;
    while (static_cast<int>(parents.size()) < want) {
      int p = handles[static_cast<size_t>(std::uniform_int_distribution<int>(0, i - 1)(rng))];
      if (std::find(parents.begin(), parents.end(), p) == parents.end()) parents.push_back(p);
    }
    // The arcs come before the table is fetched because its size depends on the parents: two
    // outcomes under parents of two and three give 12 entries, six rows of two.
    for (int p : parents) network.AddArc(p, h);
    const VRK_matrix* table = network.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
    std::vector<double> items(static_cast<size_t>(table->GetSize()));
    bool deterministic = unit(rng) < shape.deterministicShare;
    for (size_t r = 0; r < items.size(); r += static_cast<size_t>(outcomes)) {
      if (deterministic) {
        int one = std::uniform_int_distribution<int>(0, outcomes - 1)(rng);
        for (int j = 0; j < outcomes; j++) items[r + static_cast<size_t>(j)] = j == one ? 1.0 : 0.0;
        continue;
      }
      double total = 0;
      for (int j = 0; j < outcomes; j++) {
        double v = unit(rng) < shape.zeroShare ? 0.0 : 0.05 + unit(rng);
        // Drawn only for shapes that ask, so that other shapes keep their
        // networks seed for seed.
        if (shape.tinyShare > 0 && v > 0 && unit(rng) < shape.tinyShare) v = 1e-13 * (1 + unit(rng));
        items[r + static_cast<size_t>(j)] = v;
        total += v;
      }
      // A row whose entries all came out zero becomes certain at its first outcome, which also
      // keeps the division below from being 0/0.
      if (total == 0) {
        items[r] = 1.0;
        total = 1.0;
      }
      for (int j = 0; j < outcomes; j++) items[r + static_cast<size_t>(j)] /= total;
    }
    network.GetNode(h)->GetDefinition()->SetDefinition(items);
    handles.push_back(h);
  }
  return handles;
}

// Inverts the cumulative distribution of one table row per node. A parent listed after its child
// would still be -1 here and give a wrong row offset.
std::vector<int> ForwardSample(VRK_network& network, const std::vector<int>& handles,
                               std::mt19937& rng) {
  std::vector<int> x(static_cast<size_t>(network.GetSlotCount()), -1);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int h : handles) {
    VRK_node* node = network.GetNode(h);
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    const VRK_intArray& parents = node->Parents();
    int row = 0;
    // Sums to the offset of the row's first entry, not a row number: parent outcomes 1 and 2 with
    // strides 6 and 2 give 10, and the node's own outcomes follow from there.
    for (int k = 0; k < parents.GetSize(); k++) row += x[static_cast<size_t>(parents[k])] * table->GetStrides()[k];
    int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
    double u = unit(rng), acc = 0;
    int pick = -1;
    for (int j = 0; j < n; j++) {
      double p = table->GetItem(row + j);
      acc += p;
      if (p > 0) pick = j;  // the last possible outcome catches rounding
      if (u < acc && p > 0) {
        pick = j;
        break;
      }
    }
    x[static_cast<size_t>(h)] = pick;
  }
  return x;
}

std::vector<int> ObserveSample(VRK_network& network, const std::vector<int>& handles,
                               const std::vector<int>& sample, double share, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int> observed;
  for (int h : handles) {
    // The draw comes before the evidence check, so the number of draws does not depend on which
    // nodes already have evidence.
    if (unit(rng) >= share) continue;
    VRK_nodeVal* value = network.GetNode(h)->GetValue();
    if (value->HasEvidence()) continue;
    if (value->SetEvidence(sample[static_cast<size_t>(h)]) == 0) observed.push_back(h);
  }
  return observed;
}

void AddVirtualEvidence(VRK_network& network, const std::vector<int>& handles, double share,
                        std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int h : handles) {
    if (unit(rng) >= share) continue;
    VRK_nodeVal* value = network.GetNode(h)->GetValue();
    if (value->HasEvidence()) continue;
    int n = network.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    std::vector<double> likelihoods(static_cast<size_t>(n));
    // Likelihoods start at 0.05, so this evidence rules no outcome out.
    for (double& v : likelihoods) v = 0.05 + 0.95 * unit(rng);
    value->SetVirtualEvidence(likelihoods);
  }
}

void AddInterventions(VRK_network& network, const std::vector<int>& handles, double share, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int h : handles) {
    if (unit(rng) >= share || network.GetNode(h)->GetValue()->HasEvidence()) continue;
    int n = network.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    // The status is ignored on purpose: a refused intervention just leaves the node as it is,
    // though its outcome has been drawn.
    network.GetNode(h)->GetValue()->ControlValue(static_cast<int>(rng() % static_cast<unsigned>(n)));
  }
}

int AddImpossibleObservation(VRK_network& network, int parent) {
  int n = network.GetNode(parent)->GetDefinition()->GetNumberOfOutcomes();
  std::vector<double> table;
  // The row for parent outcome 2 is 0.35, 0.65, 0. The second entry shrinks by 0.05 per outcome
  // and would turn negative for a parent with more than 16.
  for (int i = 0; i < n; i++) table.insert(table.end(), {0.25 + 0.05 * i, 0.75 - 0.05 * i, 0.0});
  int z = AddCpt(network, "impossible", 3, {parent}, table);
  if (z < 0) return -1;
  network.SetRelevanceOn(false);
  int status = network.GetNode(z)->GetValue()->SetEvidence(2);
  // Switched on again before the status is looked at, so that the failing return leaves it on too.
  network.SetRelevanceOn(true);
  if (status != 0) {
    ADD_FAILURE() << "the impossible observation was refused: " << status;
    return -1;
  }
  return network.GetNode(parent)->GetValue()->HasEvidence() ? z : parent;
}

std::vector<int> ChooseTargets(VRK_network& network, const std::vector<int>& handles, int kind,
                               int first, std::mt19937& rng) {
  std::vector<int> targets;
  if (kind <= 0) return targets;
  std::vector<int> order(handles);
  std::shuffle(order.begin(), order.end(), rng);
  // Eight handles give four targets, three give two. With fewer handles than the count, the loop
  // below stops when they run out.
  size_t count = kind == 1 ? 1 : std::max<size_t>(2, order.size() / 2);
  if (first >= 0) targets.push_back(first);
  for (size_t i = 0; targets.size() < count && i < order.size(); i++)
    if (order[i] != first) targets.push_back(order[i]);
  for (int t : targets) network.SetTarget(t, true);
  return targets;
}

}  // namespace tarsk_test
