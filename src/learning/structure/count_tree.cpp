// The lazily expanded count tree.
#include "learning/structure/count_tree.h"

#include <algorithm>

#include "learning/data/dataset.h"

namespace {
// Answers count queries in two ways. GetCounts orders the pairs by variable and walks the tree
// from the highest one down, expanding it where the walk stops and then walking again; GetTable
// counts whole tables from the records and turns to GetCounts only for radixes that are too small.
// Nodes, child tables and value arrays are plain pointers into three pools, so nothing is released
// singly: FreeBlocks drops everything, and Reset must follow before the next query.
constexpr int kFirstBlock = 16384;
// Whole tables remembered: each at most this many cells, all together at
// most 16 MB of counts.
constexpr int64_t kMemoTableCells = 4096;
constexpr int64_t kMemoCells = int64_t(1) << 22;
}

VRK_countTree::VRK_countTree(const VRK_dataset* data) : data_(data), records_(data) { Reset(); }

VRK_countTree::~VRK_countTree() { FreeBlocks(); }

void VRK_countTree::FreeBlocks() {
  // The kept walk points into the node blocks, so it has to go with them; otherwise Expand could
  // start from released nodes.
  walkVars_.clear();
  walkNodes_.clear();
  nodes_.blocks.clear();
  tables_.blocks.clear();
  arrays_.blocks.clear();
  root_ = nullptr;
}

int VRK_countTree::GetNumberOfRecords() const { return data_->GetNumberOfRecords(); }

int64_t VRK_countTree::GetMemoryUsage() const {
  // Each pool is rounded down to whole megabytes by itself: 65536 entries make 1 MB, fewer make 0.
  return (16 * tables_.total) / (int64_t(1) << 20) + (16 * arrays_.total) / (int64_t(1) << 20);
}

void VRK_countTree::Reset() {
  auto start = [](auto& pool) {
    using Entry = typename std::remove_reference_t<decltype(pool.blocks[0][0])>;
    pool.blocks.clear();
    // The parentheses zero the block. Lookup and Expand rely on this, reading a null pointer as
    // not there yet.
    pool.blocks.emplace_back(new Entry[kFirstBlock]());
    pool.capacity = kFirstBlock;
    pool.used = 0;
    pool.total = kFirstBlock;
  };
  start(nodes_);
  start(tables_);
  start(arrays_);
  nvars_ = data_->GetNumberOfVariables();
  states_.assign(static_cast<size_t>(nvars_), 0);
  int records = data_->GetNumberOfRecords();
  for (int v = 0; v < nvars_; v++) {
    int count = static_cast<int>(data_->GetStateNames(v).size());
    if (data_->IsDiscrete(v))
      for (int r = 0; r < records; r++) count = std::max(count, data_->Int(v, r) + 1);
    states_[v] = count;
  }
  // A node of variable v has child slots for the variables below v. Giving the root the number of
  // variables makes room for all of them.
  root_ = AllocateNode(nvars_);
  root_->count = records;
}

template <class T>
T* VRK_countTree::Take(Pool<T>& pool, int k, bool counted) {
  // The comparison is strict, so a request for 16384 entries does not fit a fresh block of 16384
  // and opens one of 32768. Older blocks stay where they are, which keeps earlier pointers valid.
  while (!(pool.used + k < pool.capacity)) {
    int size = pool.capacity * 2;
    pool.blocks.emplace_back(new T[static_cast<size_t>(size)]());
    pool.capacity = size;
    pool.used = 0;
    if (counted) {
      pool.total += size;
      if (GetMemoryUsage() > memoryLimit_) throw std::bad_alloc();
    }
  }
  T* out = pool.blocks.back().get() + pool.used;
  pool.used += k;
  return out;
}

VRK_countTree::Node* VRK_countTree::AllocateNode(int variable) {
  Node* node = Take(nodes_, 1, false);
  node->count = 0;
  node->variable = variable;
  node->table = nullptr;
  return node;
}

VRK_countTree::Node** VRK_countTree::AllocateValueArray(int var) { return Take(arrays_, states_[var], true); }

VRK_countTree::Node*** VRK_countTree::AllocateChildTable(int variable) {
  return Take(tables_, std::max(variable, 1), true);
}

// Pairs (1,0) and (4,2) are followed as variable 4 value 2, then variable 1 value 0. A missing
// table or array means not expanded; a null child inside an existing array means that no record
// got there, so the count is 0 whatever pairs remain.
int VRK_countTree::Lookup(const Pairs& sorted, int* stop) const {
  if (sorted.empty()) return root_->count;
  const Node* node = root_;
  for (int idx = static_cast<int>(sorted.size()) - 1; idx >= 0; idx--) {
    int var = sorted[idx].first;
    if (node->table == nullptr || node->table[var] == nullptr) {
      *stop = idx;
      return -1;
    }
    const Node* child = node->table[var][sorted[idx].second];
    if (child == nullptr) return 0;
    if (idx == 0) return child->count;
    node = child;
  }
  return 0;
}

void VRK_countTree::Expand(const Pairs& sorted, int a) {
  int records = data_->GetNumberOfRecords();
  int k = static_cast<int>(sorted.size());
  const int* subset = data_->HasRecordSubset() ? data_->GetRecordSubset().data() : nullptr;
  // Levels above the stop were counted by an earlier expansion and are only walked through. With
  // three pairs and a stop at index 0, just the last level, position 2, adds to its counts.
  int firstCounted = k - 1 - a;  // walk position of pair index a
  // The walk goes level by level over all records rather than record by
  // record, so that the loads of different records overlap; the nodes each
  // record reached on the levels of the last walk are kept, and a walk whose
  // highest variables are the same starts below them.
  int shared = 0;
  // Sharing ends at the first level to be counted, since that level has to visit the records to
  // raise its counts.
  while (shared < k && shared < static_cast<int>(walkVars_.size()) && shared < firstCounted &&
         walkVars_[shared] == sorted[k - 1 - shared].first)
    shared++;
  // The list is cut back first and grows by one after each finished level, so it never names a
  // level that an exception left half done.
  walkVars_.resize(static_cast<size_t>(shared));
  walkNodes_.resize(static_cast<size_t>(k));
  for (int w = shared; w < k; w++) {
    int var = sorted[k - 1 - w].first;
    const int* column = data_->IntColumn(var).data();
    bool counted = w >= firstCounted;
    std::vector<Node*>& next = walkNodes_[w];
    next.resize(static_cast<size_t>(records));
    Node* const* previous = w > 0 ? walkNodes_[w - 1].data() : nullptr;
    if (previous == nullptr) {
      // The first level hangs below the root alone: one value array.
      if (root_->table == nullptr) root_->table = AllocateChildTable(root_->variable);
      if (root_->table[var] == nullptr) root_->table[var] = AllocateValueArray(var);
      Node** values = root_->table[var];
      for (int r = 0; r < records; r++) {
        // The subset maps the visible record r to its row in the column, while the walk itself
        // stays indexed by r.
        Node*& child = values[column[subset != nullptr ? subset[r] : r]];
        if (child == nullptr) child = AllocateNode(var);
        if (counted) child->count++;
        next[r] = child;
      }
      walkVars_.push_back(var);
      continue;
    }
    for (int r = 0; r < records; r++) {
      Node* node = previous[r];
      if (node->table == nullptr) node->table = AllocateChildTable(node->variable);
      // This is a reference to the slot in the tree, so the allocation below hangs the new array
      // in place.
      Node**& values = node->table[var];
      if (values == nullptr) values = AllocateValueArray(var);
      Node*& child = values[column[subset != nullptr ? subset[r] : r]];
      if (child == nullptr) child = AllocateNode(var);
      if (counted) child->count++;
      next[r] = child;
    }
    walkVars_.push_back(var);
  }
}

int VRK_countTree::CountSorted(const Pairs& sorted) {
  int stop = 0;
  int count = Lookup(sorted, &stop);
  if (count >= 0) return count;
  Expand(sorted, stop);
  // The expansion made the arrays along the path of every visible record, so this walk ends in a
  // count or in a null child, which gives 0.
  return Lookup(sorted, &stop);
}

int VRK_countTree::GetCounts(const Pairs& pairs) {
  auto byVariable = [](const std::pair<int, int>& x, const std::pair<int, int>& y) { return x.first < y.first; };
  // The learners ask in ascending order almost always; only other orders
  // need the sorted copy.
  const Pairs* sorted = &pairs;
  if (!std::is_sorted(pairs.begin(), pairs.end(), byVariable)) {
    sortScratch_ = pairs;
    std::sort(sortScratch_.begin(), sortScratch_.end(), byVariable);
    sorted = &sortScratch_;
  }
  try {
    return CountSorted(*sorted);
  } catch (const std::bad_alloc&) {
  }
  // Past the limit: drop everything and answer from an empty tree. When even
  // that does not fit, retrying again would never end; the caller hears it.
  Pairs query = *sorted;
  FreeBlocks();
  Reset();
  try {
    return CountSorted(query);
  } catch (const std::bad_alloc&) {
  }
  // Read before Reset, which sets the pool totals back. The second Reset leaves a working empty
  // tree for smaller queries after the throw.
  const int64_t reached = GetMemoryUsage();
  FreeBlocks();
  Reset();
  throw VRK_countTreeFull(reached, memoryLimit_);
}

std::string VRK_countTreeFull::Text() const {
  return "a single count query does not fit the count memory limit: it had reached " + std::to_string(reached_) +
         " MB of the " + std::to_string(limit_) + " MB allowed when it passed it";
}

void VRK_countTree::GetTable(const std::vector<int>& vars, const std::vector<int>& radix, std::vector<int>& out,
                             bool remember) {
  bool within = true;
  for (size_t i = 0; i < vars.size(); i++) within = within && radix[i] >= states_[vars[i]];
  if (within && !remember) {
    records_.Count(vars, radix, out);
    return;
  }
  if (within) {
    // Both lists have the same length, so their joined bytes cannot be split in two ways. The
    // order of vars stays in the key because it decides the layout of the cells.
    std::string key(reinterpret_cast<const char*>(vars.data()), vars.size() * sizeof(int));
    key.append(reinterpret_cast<const char*>(radix.data()), radix.size() * sizeof(int));
    auto found = tableMemo_.find(key);
    if (found != tableMemo_.end()) {
      out = found->second;
      return;
    }
    records_.Count(vars, radix, out);
    if (static_cast<int64_t>(out.size()) <= kMemoTableCells) {
      if (memoCells_ + static_cast<int64_t>(out.size()) > kMemoCells) {
        // Remembered tables are not part of GetMemoryUsage; this cell total is what bounds them.
        tableMemo_.clear();
        memoCells_ = 0;
      }
      memoCells_ += static_cast<int64_t>(out.size());
      tableMemo_.emplace(std::move(key), out);
    }
    return;
  }
  int cells = 1;
  for (int s : radix) cells *= s;
  out.assign(static_cast<size_t>(cells), 0);
  Pairs pairs;
  for (int v : vars) pairs.emplace_back(v, 0);
  for (int c = 0; c < cells; c++) {
    out[c] = GetCounts(pairs);
    // Counts up like an odometer with the first variable fastest: radixes 2 and 3 give (0,0),
    // (1,0), (0,1), (1,1), so cell 3 holds values 1 and 1.
    for (size_t i = 0; i < pairs.size() && ++pairs[i].second == radix[i]; i++) pairs[i].second = 0;
  }
}
