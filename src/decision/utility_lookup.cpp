/*
 * Answers a utility node's expected value from its table. Take checks that each parent is a
 * scenario node or fixed by evidence, then copies strides, outcomes and utilities, so At needs no
 * network. At must follow a successful Take.
 */
#include "decision/utility_lookup.h"

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

bool VRK_utilityLookup::Take(VRK_network& copy, int handle, const VRK_intArray& scenarioNodes) {
  const VRK_node* node = copy.GetNode(handle);
  if (node == nullptr) return false;
  const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
  const VRK_intArray& parents = node->Parents();
  if (table == nullptr || table->GetNumberOfDimensions() != parents.GetSize() + 1 ||
      table->GetSizeOfDimension(parents.GetSize()) != 2)
    return false;
  std::vector<int> positions, fixed;
  std::vector<long long> strides;
  for (int k = 0; k < parents.GetSize(); k++) {
    int position = scenarioNodes.FindPosition(parents[k]);
    const VRK_nodeVal* value = copy.GetNode(parents[k])->GetValue();
    int outcome = position < 0 && value->HasEvidence() ? value->GetEvidence() : -1;
    if (position < 0 && (outcome < 0 || outcome >= table->GetSizeOfDimension(k))) return false;
    positions.push_back(position);
    fixed.push_back(outcome);
    strides.push_back(table->GetStrides()[k]);
  }
  // The members change only once every parent has passed, so a refusal keeps an earlier table
  // usable.
  handle_ = handle;
  positions_.swap(positions);
  fixed_.swap(fixed);
  strides_.swap(strides);
  utilities_.clear();
  for (int i = 0; i < table->GetSize(); i += 2) utilities_.push_back((*table)[i]);
  return true;
}

double VRK_utilityLookup::At(const VRK_intArray& scenarioStates) const {
  // For parents of 2 and 3 outcomes the strides are 6 and 2: states 1 and 2 give cell 6 + 4 = 10,
  // so entry 5.
  long long cell = 0;
  for (size_t k = 0; k < positions_.size(); k++)
    cell += strides_[k] * (positions_[k] >= 0 ? scenarioStates[positions_[k]] : fixed_[k]);
  // The strides count both outcomes of the converted node.
  return utilities_[static_cast<size_t>(cell / 2)];
}
