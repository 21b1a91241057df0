#include "support/enumeration_oracle.h"

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"

namespace tarsk_test {

int EnumeratePosteriors(VRK_network& network, std::vector<std::vector<double>>& posteriors,
                        double* probabilityOfEvidence) {
  struct Var {
    int handle;
    int outcomes;
    const VRK_matrix* table;
    std::vector<int> parents;  // indexes into vars
    int evidence;              // -1 none
    std::vector<double> likelihood;
  };
  std::vector<Var> vars;
  std::vector<int> varOf(static_cast<size_t>(network.GetSlotCount()), -1);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    int n = node->GetDefinition()->GetNumberOfOutcomes();
    if (table == nullptr || n < 1 || (node->GetType() & (1 | 8))) return -51;
    Var v{h, n, table, {}, -1, {}};
    const VRK_nodeVal* value = node->GetValue();
    if (value->HasEvidence()) v.evidence = value->GetEvidence();
    if (value->HasVirtualEvidence()) value->GetVirtualEvidence(v.likelihood);
    varOf[h] = static_cast<int>(vars.size());
    vars.push_back(v);
  }
  double configurations = 1;
  for (Var& v : vars) {
    configurations *= v.outcomes;
    const VRK_intArray& parents = network.GetNode(v.handle)->Parents();
    for (int i = 0; i < parents.GetSize(); i++) v.parents.push_back(varOf[parents[i]]);
  }
  if (configurations > (1 << 24)) return -42;

  posteriors.assign(static_cast<size_t>(network.GetSlotCount()), std::vector<double>());
  std::vector<std::vector<double>> sums(vars.size());
  for (size_t i = 0; i < vars.size(); i++) sums[i].assign(vars[i].outcomes, 0.0);
  std::vector<int> x(vars.size(), 0);
  double total = 0;
  for (;;) {
    double p = 1;
    for (size_t i = 0; i < vars.size() && p != 0; i++) {
      const Var& v = vars[i];
      if (v.evidence >= 0 && x[i] != v.evidence) p = 0;
      if (!v.likelihood.empty()) p *= v.likelihood[x[i]];
      // Row of the table: parents in parent order, own outcome last.
      int index = 0;
      const VRK_intArray& strides = v.table->GetStrides();
      for (size_t k = 0; k < v.parents.size(); k++) index += x[v.parents[k]] * strides[k];
      index += x[i];
      p *= v.table->GetItem(index);
    }
    total += p;
    for (size_t i = 0; i < vars.size(); i++) sums[i][x[i]] += p;
    size_t d = 0;
    while (d < vars.size() && ++x[d] == vars[d].outcomes) x[d++] = 0;
    if (d == vars.size()) break;
  }
  if (probabilityOfEvidence != nullptr) *probabilityOfEvidence = total;
  if (total == 0) return -43;
  for (size_t i = 0; i < vars.size(); i++) {
    for (double& s : sums[i]) s /= total;
    posteriors[vars[i].handle] = sums[i];
  }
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
