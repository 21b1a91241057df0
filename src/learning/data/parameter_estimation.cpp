// VRK_network::EstimateParameters: the probability tables of a CPT network
// from complete data in one counting pass, with a Dirichlet prior.
#include <cmath>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

// EstimateParameters accepts nodes of this type only and returns -51 for a network holding
// another.
constexpr int kCptType = 18;

// Flat index of the family configuration of the current states, or -1 when
// a member's state is missing or out of range.
int FamilyIndex(const VRK_matrix& table, const std::vector<int>& family, const std::vector<int>& state) {
  // `family` must list the nodes in the order of the table's dimensions, parents first and the
  // node last. With a parent of 3 outcomes and a node of 2, the strides are 2 and 1, so parent
  // state 2 and node state 1 give 2 * 2 + 1 = 5.
  int index = 0;
  const int* strides = table.GetStrides().Items();
  for (size_t k = 0; k < family.size(); k++) {
    int s = state[static_cast<size_t>(family[k])];
    if (s < 0 || s >= table.GetSizeOfDimension(static_cast<int>(k))) return -1;
    index += s * strides[k];
  }
  return index;
}

}  // namespace

int VRK_network::EstimateParameters(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches,
                                    double* score, double ess) {
  // One match per node is required; both refusals come before any table is touched.
  if (static_cast<int>(matches.size()) != GetNumberOfNodes()) return -2;
  std::vector<int> handles;
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    if (GetNode(h)->GetType() != kCptType) return -51;
    handles.push_back(h);
  }
  std::vector<VRK_matrix> tables(handles.size());
  std::vector<std::vector<int>> families(handles.size());
  for (size_t i = 0; i < handles.size(); i++) {
    VRK_node* node = GetNode(handles[i]);
    tables[i] = *node->GetDefinition()->GetDefinitionMatrix();
    VRK_doubleArray& items = tables[i].GetItems();
    // The current table serves as the prior: its probabilities times `ess` become the starting
    // counts. A row of 0.3 and 0.7 with an `ess` of 10 starts at 3 and 7; an `ess` of 0 starts at
    // zero.
    for (int k = 0; k < items.GetSize(); k++) items[k] = ess != 0 ? items[k] * ess : 0.0;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) families[i].push_back(parents[k]);
    families[i].push_back(handles[i]);
  }
  // Indexed by node handle, hence sized by slots and not by the number of nodes.
  std::vector<int> state(static_cast<size_t>(GetSlotCount()), -1);
  int records = data.GetNumberOfRecords();
  auto setStates = [&](int r) {
    for (const VRK_dataMatch& m : matches) state[static_cast<size_t>(m.node)] = data.Int(m.column, r);
  };
  for (int r = 0; r < records; r++) {
    setStates(r);
    for (size_t i = 0; i < handles.size(); i++) {
      int index = FamilyIndex(tables[i], families[i], state);
      // A missing state leaves the record out of the families that contain it only; the other
      // families still count it.
      if (index >= 0) tables[i][index] += 1.0;
    }
  }
  for (size_t i = 0; i < handles.size(); i++) {
    VRK_doubleArray& items = tables[i].GetItems();
    int n = tables[i].GetSizeOfDimension(tables[i].GetNumberOfDimensions() - 1);
    for (int start = 0; start + n <= items.GetSize(); start += n) {
      // Without a prior, a zero count would become a zero probability, so 1/n is added across the
      // row: counts of 3 and 0 become 3.5 and 0.5, then 0.875 and 0.125.
      if (ess == 0) {
        bool zero = false;
        for (int k = 0; k < n; k++) zero = zero || items[start + k] == 0.0;
        if (zero)
          for (int k = 0; k < n; k++) items[start + k] += 1.0 / n;
      }
      double sum = 0;
      for (int k = 0; k < n; k++) sum += items[start + k];
      // A row whose counts sum to zero becomes uniform.
      for (int k = 0; k < n; k++) items[start + k] = sum != 0 ? items[start + k] / sum : 1.0 / n;
    }
  }
  if (score != nullptr) {
    *score = 0;
    // The score is the sum of natural logs under the finished tables, so it needs a second pass
    // after normalising.
    for (int r = 0; r < records; r++) {
      setStates(r);
      for (size_t i = 0; i < handles.size(); i++) {
        int index = FamilyIndex(tables[i], families[i], state);
        if (index >= 0) *score += std::log(tables[i][index]);
      }
    }
  }
  VRK_updateScope scope(this, true);
  // The network's definitions change only here, once every table is complete.
  for (size_t i = 0; i < handles.size(); i++) GetNode(handles[i])->GetDefinition()->SetDefinition(tables[i]);
  return 0;
}
