// The validator's result data set: a copy of the validated data set with the
// predictions and posteriors of the last run appended as new columns.
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "learning/data/dataset.h"
#include "learning/data/validator.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The base name, or the base name with "_1", "_2", ... when it is taken.
std::string UniqueName(const VRK_dataset& data, const std::string& base) {
  if (data.FindVariable(base) < 0) return base;
  for (int i = 1;; i++) {
    std::string name = base + "_" + std::to_string(i);
    if (data.FindVariable(name) < 0) return name;
  }
}

// Appends a column under a unique name; its index.
int AddColumn(VRK_dataset& data, const std::string& base, bool discrete) {
  std::string name = UniqueName(data, base);
  if (discrete)
    data.AddIntVariable(name, -1);
  else
    data.AddFloatVariable(name);
  return data.GetNumberOfVariables() - 1;
}

std::vector<std::string> OutcomeNames(const VRK_node* node) {
  std::vector<std::string> names;
  const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
  for (int j = 0; ids != nullptr && j < ids->GetSize(); j++) names.push_back((*ids)[j]);
  return names;
}

}  // namespace

void VRK_validator::GetResultDataSet(VRK_dataset& out) const {
  out = data_;
  int classColumn = -1;
  if (classNodes.size() >= 2) {
    classColumn = AddColumn(out, "class", true);
    std::vector<std::string> names;
    for (int h : classNodes) {
      const VRK_node* node = network_.GetNode(h);
      names.push_back(node != nullptr ? node->GetId() : "node" + std::to_string(h));
    }
    out.SetStateNames(classColumn, names);
  }
  // Only the class nodes of the last run have results; the others, and those
  // no longer in the network, get no columns.
  std::vector<int> firstColumn, predictedColumn;
  for (size_t p = 0; p < classNodes.size(); p++) {
    const VRK_node* node = network_.GetNode(classNodes[p]);
    if (p >= outcomeCounts.size() || node == nullptr) break;
    std::vector<std::string> outcomes = OutcomeNames(node);
    outcomes.resize(static_cast<size_t>(outcomeCounts[p]));
    firstColumn.push_back(out.GetNumberOfVariables());
    for (const std::string& o : outcomes) AddColumn(out, std::string(node->GetId()) + "_" + o, false);
    predictedColumn.push_back(AddColumn(out, std::string(node->GetId()) + "_predicted", true));
    out.SetStateNames(predictedColumn.back(), outcomes);
  }
  for (int r = 0; r < out.GetNumberOfRecords(); r++) {
    if (classColumn >= 0) out.SetInt(classColumn, r, PredictClassNode(r));
    for (size_t p = 0; p < firstColumn.size(); p++) {
      int position = static_cast<int>(p);
      if (!(Posterior(position, r, 0) >= 0)) continue;
      for (int j = 0; j < outcomeCounts[p]; j++)
        out.SetFloat(firstColumn[p] + j, r, static_cast<float>(Posterior(position, r, j)));
      out.SetInt(predictedColumn[p], r, PredictOutcome(position, r));
    }
  }
}
