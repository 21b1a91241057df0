// Expected family counts for parameter learning: after propagation, the
// posterior of the unobserved members of each pending node's family is added
// into the node's count table, at the slice the observed members fix. Over a
// data set (one record at a time as evidence) the tables accumulate the
// expected counts that EM re-estimates the parameters from.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/clique.h"
#include "inference/expected_counts.h"
#include "inference/jointree.h"
#include "inference/jointree_adapter.h"
#include "network/network.h"
#include "network/node.h"

bool VRK_jointree::CollectExpectedCounts(uint32_t limit, VRK_network* network,
                                         const std::vector<VRK_countTableRef>& refs,
                                         std::vector<std::vector<VRK_matrix*>>& tables,
                                         std::vector<bool>& done, double* probability) {
  bool ok = false;
  // Any exit, exceptions included, frees the tables.
  struct FreeOnExit {
    VRK_jointree* tree;
    ~FreeOnExit() { tree->FreeTables(); }
  } guard{this};
  ok = Triangulate(static_cast<int64_t>(limit));
  if (ok) {
    BuildCliques();
    // The counts are read from the calibrated clique tables.
    int64_t rebuildFrom = rebuildFrom_;
    rebuildFrom_ = -1;
    InitCliques();
    rebuildFrom_ = rebuildFrom;
    CollectEvidence();
    if (probability != nullptr) {
      int64_t exponent = std::max<int64_t>(std::min<int64_t>(scaleExponent_, 1 << 20), -(1 << 20));
      *probability = root_ == nullptr ? 1.0 : std::ldexp(root_->potential.Sum(), static_cast<int>(exponent));
    }
    DistributeEvidence();
    AddExpectedCounts(network, refs, tables, done);
  }
  return ok;
}

void VRK_jointree::AddExpectedCounts(VRK_network* network, const std::vector<VRK_countTableRef>& refs,
                                     std::vector<std::vector<VRK_matrix*>>& tables,
                                     std::vector<bool>& done) {
  // Sub-network index of every network node of this tree.
  std::unordered_map<int, int> indexOf;
  for (int i = 0; i < n_; i++) {
    int handle = adapter_->GetHandle(i);
    if (handle >= 0) indexOf[handle] = i;
  }
  int nodes[VRK_clique::kMaxMembers];
  int strides[VRK_clique::kMaxMembers];
  size_t count = done.size();
  for (size_t h = 0; h < count; h++) {
    if (done[h] || h >= refs.size()) continue;
    const VRK_node* node = network->GetNode(static_cast<int>(h));
    if (node == nullptr) continue;
    const VRK_countTableRef& ref = refs[h];
    if (ref.slot < 0 || static_cast<size_t>(ref.slot) >= tables.size() || ref.element < 0 ||
        static_cast<size_t>(ref.element) >= tables[static_cast<size_t>(ref.slot)].size())
      continue;
    VRK_matrix* target = tables[static_cast<size_t>(ref.slot)][static_cast<size_t>(ref.element)];
    const VRK_intArray& parents = node->Parents();
    int family = parents.GetSize() + 1;
    if (target == nullptr || target->GetNumberOfDimensions() != family) continue;
    const int* targetStrides = target->GetStrides().Items();
    int offset = 0, unobserved = 0;
    bool found = true;
    for (int f = 0; f < family && found; f++) {
      const VRK_node* member = f < family - 1 ? network->GetNode(parents[f]) : node;
      const VRK_nodeVal* value = member->GetValue();
      if (value->HasEvidence()) {
        int outcome = value->GetEvidence();
        if (outcome < 0 || outcome >= target->GetSizeOfDimension(f)) found = false;
        offset += outcome * targetStrides[f];
        continue;
      }
      auto at = indexOf.find(member->GetHandle());
      if (at == indexOf.end() || unobserved == VRK_clique::kMaxMembers) {
        found = false;
        continue;
      }
      nodes[unobserved] = at->second;
      strides[unobserved++] = targetStrides[f];
    }
    // A fully observed family is the caller's to count.
    if (!found || unobserved == 0) continue;
    if (AddPosterior(nodes, strides, unobserved, target->GetItems().Items() + offset)) done[h] = true;
  }
}
