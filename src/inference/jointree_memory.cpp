// The memory an update of a junction tree holds, counted before any table is
// allocated, so that a tree beyond the memory the system can give is refused
// instead of being killed half-way.
//
// The rule: the update keeps, at once,
// - every clique table below the rebuild size (2^17 entries unless the tree
//   was told otherwise; all of them after SetRebuildFrom(-1), as expected
//   family counts ask); a clique table from the rebuild size on is never
//   stored: its entries are built again in blocks of at most 512 wherever
//   they are needed, in the walk's small scratch buffers;
// - every separator table (the message sent up, then the ratio sent down);
// - the new messages of the children of one clique, the most any clique has
//   (the distribution builds them before dividing by the old ones);
// - the product of one clique's potentials where they are merged before the
//   clique pass, the largest such product of any clique (one buffer, grown);
// - per node its records and marginal, per clique its record, node lists,
//   stride lists and places in the orders.
// Tables are doubles. The tree's block is rounded up to whole 2 MB pages
// like every large block (VRK_allocateLarge).
#include <algorithm>
#include <cstdint>

#include "foundation/large_block.h"
#include "foundation/matrix.h"
#include "inference/jointree.h"

namespace {

int64_t Add(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_add_overflow(a, b, &r) ? INT64_MAX : r;
}

int64_t Mul(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_mul_overflow(a, b, &r) ? INT64_MAX : r;
}

// Bytes of a block of `entries` doubles as the allocator hands it out.
int64_t BlockBytes(int64_t entries) {
  int64_t bytes = Mul(entries, static_cast<int64_t>(sizeof(double)));
  const int64_t page = static_cast<int64_t>(kLargeBlockBytes);
  if (bytes < page || bytes > INT64_MAX - page) return bytes;
  return (bytes + page - 1) / page * page;
}

// Bookkeeping per node (outcome and evidence records, parent lists, places
// in the marginal lists, choice flags) besides its marginal, and per clique
// (its record, the orders, scales and rebuild flags) besides its node lists
// and strides.
const int64_t kNodeBytes = 96;
const int64_t kCliqueBytes = static_cast<int64_t>(sizeof(VRK_clique)) + 96;

}  // namespace

int64_t VRK_jointree::MemoryNeed::Bytes() const {
  int64_t block = BlockBytes(Add(Add(storedEntries, separatorEntries), freshEntries));
  int64_t merged = unionEntries > 0 ? BlockBytes(unionEntries) : 0;
  return Add(Add(block, merged), bookkeepingBytes);
}

VRK_jointree::MemoryNeed VRK_jointree::EstimateMemory() const {
  MemoryNeed need;
  int count = store_.Count();
  if (!triangulated_ || count == 0) return need;
  need.bookkeepingBytes = Mul(n_, kNodeBytes);
  for (int i = 0; i < n_; i++) need.bookkeepingBytes = Add(need.bookkeepingBytes, 8 * int64_t{outcomes_[static_cast<size_t>(i)]});
  std::vector<int64_t> separator(static_cast<size_t>(count), 0);
  std::vector<char> inFamily(static_cast<size_t>(n_), 0);
  for (int q = 0; q < count; q++) {
    const VRK_clique* c = store_.At(q);
    // Observed members count 1 in the weight: it is the table's size.
    int64_t entries = c->weight;
    if (rebuildFrom_ >= 0 && entries >= rebuildFrom_)
      need.rebuiltEntries = Add(need.rebuiltEntries, entries);
    else
      need.storedEntries = Add(need.storedEntries, entries);
    if (c->parent != nullptr) {
      int64_t e = 1;
      for (int k = 0; k < c->separatorCount; k++) e = Mul(e, states_[static_cast<size_t>(c->separator[k])]);
      separator[static_cast<size_t>(q)] = e;
      need.separatorEntries = Add(need.separatorEntries, e);
    }
    need.bookkeepingBytes = Add(need.bookkeepingBytes, kCliqueBytes + 40 * int64_t{c->memberCount});

    // The product of the clique's potentials, when the pass merges them:
    // two or more potentials whose families span at most a quarter of the
    // table.
    int potentials = 0;
    for (int a = 0; a < c->assignedCount; a++) {
      int node = c->assigned[a];
      if (potentials_[static_cast<size_t>(node)] == nullptr) continue;
      potentials++;
      inFamily[static_cast<size_t>(node)] = 1;
      for (int p = parentStart_[static_cast<size_t>(node)]; p < parentStart_[static_cast<size_t>(node) + 1]; p++)
        inFamily[static_cast<size_t>(parents_[static_cast<size_t>(p)])] = 1;
    }
    if (potentials >= 2) {
      int64_t merged = 1;
      for (int k = 0; k < c->memberCount; k++)
        if (inFamily[static_cast<size_t>(c->members[k])]) merged = Mul(merged, states_[static_cast<size_t>(c->members[k])]);
      if (merged <= entries / 4 && Mul(merged, 4) <= entries) need.unionEntries = std::max(need.unionEntries, merged);
    }
    for (int a = 0; a < c->assignedCount; a++) {
      int node = c->assigned[a];
      inFamily[static_cast<size_t>(node)] = 0;
      for (int p = parentStart_[static_cast<size_t>(node)]; p < parentStart_[static_cast<size_t>(node) + 1]; p++)
        inFamily[static_cast<size_t>(parents_[static_cast<size_t>(p)])] = 0;
    }
  }
  // The children's new messages: the most any one clique gathers.
  std::vector<int64_t> children(static_cast<size_t>(count), 0);
  for (int q = 0; q < count; q++) {
    const VRK_clique* c = store_.At(q);
    if (c->parent != nullptr)
      children[static_cast<size_t>(c->parent->index)] = Add(children[static_cast<size_t>(c->parent->index)], separator[static_cast<size_t>(q)]);
  }
  for (int64_t e : children) need.freshEntries = std::max(need.freshEntries, e);
  return need;
}
