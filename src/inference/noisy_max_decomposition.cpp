// Decomposition of noisy-MAX nodes with many parents: the parents are taken
// in groups of at most L (the network's decomposition limit); each group feeds
// an auxiliary node that is itself a noisy-MAX of the group, and the groups'
// nodes are combined level by level until one group is left, which becomes
// the parents of the node itself. Because MAX is associative, the auxiliary
// nodes carry the node's outcomes and the product of cumulative parameters is
// preserved, so the posteriors are those of the full table while no table has
// more than L parents.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "inference/definition_hooks.h"
#include "inference/subnet_builder.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A member of a group: a parent of the node (its position in the node's
// parent list) or an auxiliary record (position -1).
struct Member {
  VRK_subnetNode* record;
  int position;
};

}  // namespace

void VRK_subnetBuilder::DecomposeNoisyMax() {
  for (int i = 0; i < records_.GetSize(); i++) {
    if (!IsDecomposed(i)) continue;
    int start = i;
    while (start > 0 && records_[start - 1]->node == nullptr) start--;
    DecomposeNode(start, i - start);
  }
}

// Fills the `count` auxiliary records at auxStart and the node's record after
// them.
void VRK_subnetBuilder::DecomposeNode(int auxStart, int count) {
  VRK_subnetNode* own = records_[auxStart + count];
  VRK_node* node = own->node;
  VRK_noisyMaxParameters parameters;
  VRK_definitionHooks::GetNoisyMaxParameters(node->GetDefinition(), parameters);
  const VRK_matrix& weights = *parameters.parameters;
  const std::vector<VRK_intArray>& orders = *parameters.orders;
  int n = weights.GetSizeOfDimension(1);
  int leakRow = weights.GetSizeOfDimension(0) - 1;
  const VRK_intArray& parentHandles = node->Parents();

  std::vector<Member> level;
  for (int j = 0; j < parentHandles.GetSize(); j++) level.push_back({RecordOf(parentHandles[j]), j});
  VRK_intArray identity;
  identity.SetIdentity(n);
  int limit = limit_;
  int filled = 0;
  while (level.size() > 1) {
    std::vector<Member> next;
    size_t at = 0;
    for (;;) {
      if (at > 0 && at + static_cast<size_t>(limit) > level.size()) {
        next.insert(next.end(), level.begin() + static_cast<long>(at), level.end());
        break;
      }
      size_t end = std::min(level.size(), at + static_cast<size_t>(limit));
      VRK_subnetNode* z = records_[auxStart + filled];
      // The group's parameter matrix: the members' blocks, then a leak row.
      int rows = 1;
      for (size_t g = at; g < end; g++)
        rows += level[g].position >= 0 ? orders[static_cast<size_t>(level[g].position)].GetSize() : n;
      int shape[2] = {rows, n};
      VRK_matrix block;
      block.Setup(shape, 2);
      std::vector<VRK_intArray> groupOrders;
      VRK_intArray offsets;
      int row = 0;
      for (size_t g = at; g < end; g++) {
        const Member& m = level[g];
        offsets.Add(row);
        if (m.position >= 0) {
          const VRK_intArray& order = orders[static_cast<size_t>(m.position)];
          int first = parameters.rowOffsets[static_cast<size_t>(m.position)];
          for (int r = 0; r < order.GetSize(); r++, row++)
            for (int k = 0; k < n; k++) block[row * n + k] = weights.GetItem((first + r) * n + k);
          groupOrders.push_back(order);
        } else {
          for (int r = 0; r < n; r++, row++) block[row * n + r] = 1.0;
          groupOrders.push_back(identity);
        }
        z->LinkParent(m.record);
      }
      for (int k = 0; k < n; k++)
        block[row * n + k] = filled == 0 ? weights.GetItem(leakRow * n + k) : (k == n - 1 ? 1.0 : 0.0);
      std::unique_ptr<VRK_matrix> table(new VRK_matrix());
      if (VRK_definitionHooks::CombineNoisyMax(block, groupOrders, offsets, *table) != 0)
        throw std::runtime_error("Noisy-MAX parameters do not fit the parents");
      z->SetOwnedPotential(std::move(table));
      filled++;
      next.push_back({z, -1});
      at += static_cast<size_t>(limit);
      if (at >= level.size()) break;
    }
    level.swap(next);
  }
}
