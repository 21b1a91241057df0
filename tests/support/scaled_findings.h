// Findings made far less likely than their network says: each observed
// outcome's entries, in every row of its node's table, multiplied by a
// small factor and the rest of the row rescaled to sum 1. Set together, k
// such findings of factor f have the probability the network gave them
// times f^k, and the posteriors of the network as read (an observed node's
// table only enters as the likelihood of its outcome, every entry of which
// is multiplied by the one factor); a node left unobserved has its new
// table. Header only: the benchmarks use it too.
#ifndef TARSK_TESTS_SUPPORT_SCALED_FINDINGS_H
#define TARSK_TESTS_SUPPORT_SCALED_FINDINGS_H

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_test {

// The (node, outcome) pairs of an evidence file ("node outcome" lines), set
// on nothing; empty when the file is missing or names a node or outcome the
// network lacks.
inline std::vector<std::pair<int, int>> ReadFindings(VRK_network& net, const std::string& path) {
  std::vector<std::pair<int, int>> findings;
  std::ifstream in(path);
  std::string node, outcome;
  while (in >> node >> outcome) {
    const int h = net.FindNode(node.c_str());
    VRK_nodeVal* value = h >= 0 ? net.GetNode(h)->GetValue() : nullptr;
    if (value == nullptr || value->SetEvidence(outcome.c_str()) != 0) return {};
    findings.emplace_back(h, value->GetEvidence());
    value->ClearEvidence();
  }
  return findings;
}

// Each row of the node's table: the outcome's entry times `factor`, the
// others rescaled so that the row still sums to 1 (spread evenly where the
// outcome held the whole row). False when the table is refused.
inline bool ScaleOutcome(VRK_network& net, int handle, int outcome, double factor) {
  VRK_nodeDef* definition = net.GetNode(handle)->GetDefinition();
  const VRK_matrix* table = definition->GetDefinitionMatrix();
  const size_t n = static_cast<size_t>(definition->GetNumberOfOutcomes());
  std::vector<double> items(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
  for (size_t row = 0; row + n <= items.size(); row += n) {
    double& entry = items[row + static_cast<size_t>(outcome)];
    const double rest = 1 - entry, scaled = entry * factor;
    for (size_t k = 0; k < n; k++) {
      double& other = items[row + k];
      if (k != static_cast<size_t>(outcome))
        other = rest > 0 ? other * ((1 - scaled) / rest) : (1 - scaled) / static_cast<double>(n - 1);
    }
    entry = scaled;
  }
  return definition->SetDefinition(items) == 0;
}

// Every finding but the one at `left` (-1: all of them) set afresh.
inline void SetFindingsBut(VRK_network& net, const std::vector<std::pair<int, int>>& findings, int left) {
  net.ClearAllEvidence();
  for (size_t i = 0; i < findings.size(); i++)
    if (static_cast<int>(i) != left) net.GetNode(findings[i].first)->GetValue()->SetEvidence(findings[i].second);
}

}  // namespace tarsk_test

#endif
