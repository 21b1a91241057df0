/*
 * Sums the joint distribution of a small network over every configuration of its nodes. ReadVars
 * first gathers each node's table, parents and evidence into a list of variables;
 * ForEachConfiguration then walks all their outcomes and hands each configuration with its weight
 * to a visitor. The public functions differ in what their visitor adds up: one sum per outcome of
 * each node, or one per joint outcome of chosen handles. EnumerationUpdate writes the per-node
 * results back into the network. The variables point into the network's own tables, so these must
 * stay unchanged until the summing is done.
 */
#include "support/enumeration_oracle.h"

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"

namespace tarsk_test {

namespace {

struct Var {
  int handle;
  int outcomes;
  const VRK_matrix* table;
  std::vector<int> parents;  // indexes into vars
  int evidence;              // -1 none
  std::vector<double> likelihood;
  bool controlled;           // set from outside: the table is no factor
};

// The network's nodes as variables, in handle order, with varOf mapping a
// handle to its index; -51 for a node without an outcome table, -42 for
// more than 2^24 configurations.
int ReadVars(VRK_network& network, std::vector<Var>& vars, std::vector<int>& varOf) {
  // Slots without a node keep -1, by which EnumerateJoint recognises a handle it must refuse.
  varOf.assign(static_cast<size_t>(network.GetSlotCount()), -1);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    int n = node->GetDefinition()->GetNumberOfOutcomes();
    if (table == nullptr || n < 1 || (node->GetType() & (1 | 8))) return -51;
    const VRK_nodeVal* value = node->GetValue();
    Var v{h, n, table, {}, -1, {}, value->IsControlled()};
    if (value->HasEvidence()) v.evidence = value->GetEvidence();
    if (value->HasVirtualEvidence()) value->GetVirtualEvidence(v.likelihood);
    varOf[h] = static_cast<int>(vars.size());
    vars.push_back(v);
  }
  // The product is kept as a double because an int could overflow before the comparison. Exactly
  // 2^24 configurations, say 24 nodes of two outcomes, still pass; 25 such nodes do not.
  double configurations = 1;
  // Parents need a second pass: a parent may have a higher handle than its child, and varOf is
  // complete only once every node has been read.
  for (Var& v : vars) {
    configurations *= v.outcomes;
    const VRK_intArray& parents = network.GetNode(v.handle)->Parents();
    for (int i = 0; i < parents.GetSize(); i++) v.parents.push_back(varOf[parents[i]]);
  }
  return configurations > (1 << 24) ? -42 : 0;
}

// Calls visit(x, p) for every configuration x of the variables (first
// variable fastest) with p its joint probability times the evidence's
// indicators and likelihoods.
template <class Visit>
void ForEachConfiguration(const std::vector<Var>& vars, Visit visit) {
  std::vector<int> x(vars.size(), 0);
  for (;;) {
    double p = 1;
    for (size_t i = 0; i < vars.size() && p != 0; i++) {
      const Var& v = vars[i];
      if (v.evidence >= 0 && x[i] != v.evidence) p = 0;
      if (!v.likelihood.empty()) p *= v.likelihood[x[i]];
      // Skipped only after the evidence test above, so a controlled node still rules out the
      // outcomes it was not set to, while its parents have no influence on it.
      if (v.controlled) continue;
      // Row of the table: parents in parent order, own outcome last.
      int index = 0;
      const VRK_intArray& strides = v.table->GetStrides();
      // With strides 6 and 2, parent outcomes 1 and 2 and own outcome 1 give 6 + 4 + 1 = 11.
      for (size_t k = 0; k < v.parents.size(); k++) index += x[v.parents[k]] * strides[k];
      index += x[i];
      p *= v.table->GetItem(index);
    }
    visit(x, p);
    // Advances like an odometer: with 2 and 3 outcomes, (1, 0) is followed by (0, 1). A carry past
    // the last variable ends the walk, and a network without nodes gets one visit of weight 1.
    size_t d = 0;
    while (d < vars.size() && ++x[d] == vars[d].outcomes) x[d++] = 0;
    if (d == vars.size()) break;
  }
}

}  // namespace

int EnumeratePosteriors(VRK_network& network, std::vector<std::vector<double>>& posteriors,
                        double* probabilityOfEvidence) {
  std::vector<Var> vars;
  std::vector<int> varOf;
  if (int status = ReadVars(network, vars, varOf)) return status;
  posteriors.assign(static_cast<size_t>(network.GetSlotCount()), std::vector<double>());
  std::vector<std::vector<double>> sums(vars.size());
  for (size_t i = 0; i < vars.size(); i++) sums[i].assign(vars[i].outcomes, 0.0);
  double total = 0;
  ForEachConfiguration(vars, [&](const std::vector<int>& x, double p) {
    total += p;
    for (size_t i = 0; i < vars.size(); i++) sums[i][x[i]] += p;
  });
  if (probabilityOfEvidence != nullptr) *probabilityOfEvidence = total;
  // Tested before the division below; the probability of 0 has then been reported and every
  // posterior is left empty.
  if (total == 0) return -43;
  for (size_t i = 0; i < vars.size(); i++) {
    for (double& s : sums[i]) s /= total;
    posteriors[vars[i].handle] = sums[i];
  }
  return 0;
}

int EnumerateJoint(VRK_network& network, const std::vector<int>& handles, std::vector<double>& joint,
                   double* probabilityOfEvidence) {
  std::vector<Var> vars;
  std::vector<int> varOf;
  if (int status = ReadVars(network, vars, varOf)) return status;
  size_t size = 1;
  for (int h : handles) {
    if (h < 0 || h >= static_cast<int>(varOf.size()) || varOf[h] < 0) return -2;
    size *= static_cast<size_t>(vars[varOf[h]].outcomes);
  }
  joint.assign(size, 0.0);
  double total = 0;
  ForEachConfiguration(vars, [&](const std::vector<int>& x, double p) {
    total += p;
    size_t at = 0;
    // The index is built digit by digit: handles of 2 and 3 outcomes at outcomes 1 and 2 give 1 *
    // 3 + 2 = 5, the last of six cells.
    for (int h : handles) at = at * static_cast<size_t>(vars[varOf[h]].outcomes) + static_cast<size_t>(x[varOf[h]]);
    joint[at] += p;
  });
  if (probabilityOfEvidence != nullptr) *probabilityOfEvidence = total;
  return 0;
}

int EnumerationUpdate(VRK_network& network) {
  std::vector<std::vector<double>> posteriors;
  int status = EnumeratePosteriors(network, posteriors, nullptr);
  if (status == -43) return network.GetLogger()->Error(-43, "The evidence is impossible");
  if (status != 0) return network.GetLogger()->Error(status, "Enumeration cannot handle this network");
  bool targets = network.GetNumberOfTargets() > 0;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    // A node passed over here keeps its old value and is not marked valid.
    if (targets && !node->IsTarget()) continue;
    VRK_matrix* table = node->GetValue()->GetMatrix();
    int n = static_cast<int>(posteriors[h].size());
    table->CleanUp();
    table->AddDimension(n);
    for (int i = 0; i < n; i++) (*table)[i] = posteriors[h][i];
    node->GetValue()->MarkValid();
  }
  return 0;
}

}  // namespace tarsk_test
