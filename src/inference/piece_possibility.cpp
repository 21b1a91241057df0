#include "inference/piece_possibility.h"

#include <deque>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/matrix.h"
#include "inference/subnet.h"

namespace {

// One record's table as a constraint on the records of its dimensions (its
// parents in parent order, then the record itself).
struct Table {
  const double* items = nullptr;
  std::vector<int> scope;
  std::vector<int> strides;
};

// Arc consistency kept up through a depth-first search: each record in turn
// (the one with the fewest values left) is given one of its values, and the
// values that no positive entry of some table supports any more are struck
// out of every domain, until a domain is empty (try the next value) or
// every record has one value left, which is then a configuration with a
// positive entry in every table.
class Search {
 public:
  explicit Search(int64_t budget) : budget_(budget) {}

  // False when the piece is not one the search can read.
  bool Read(const VRK_subnet& piece);
  // Table entries of the piece, the measure of the default budget.
  int64_t Entries() const { return entries_; }
  void SetBudget(int64_t budget) { budget_ = budget; }
  VRK_pieceEvidence Decide();

 private:
  // What a step came to: it may go on, it left a domain empty, or it ran
  // out of the budget.
  enum Step { kGoOn, kEmpty, kOut };

  // Strikes out of the domains of table t's records the values no positive
  // entry supports under the other domains, one unit of budget per entry
  // read; queues the tables of the records that lost a value.
  Step Revise(int t);
  // Revises the queued tables until none is left.
  Step Propagate();
  void Remove(int var, int value);
  // Puts back every value struck out since the trail had `mark` entries.
  void Undo(size_t mark);
  void Queue(int t);

  std::vector<Table> tables_;                 // one per record
  std::vector<std::vector<int>> touching_;    // per record: the tables it is in
  std::vector<std::vector<char>> domain_;     // per record and outcome
  std::vector<int> size_;                     // per record: values left
  std::vector<std::pair<int, int>> trail_;    // values struck out, in order
  std::deque<int> queue_;                     // tables to revise
  std::vector<char> queued_;                  // per table
  std::vector<std::vector<int>> lists_;       // scratch of Revise
  std::vector<std::vector<char>> supported_;
  std::vector<size_t> at_;
  int64_t budget_;
  int64_t entries_ = 0;
};

bool Search::Read(const VRK_subnet& piece) {
  const int m = piece.GetSize();
  std::unordered_map<const VRK_subnetNode*, int> index;
  for (int i = 0; i < m; i++) index[piece[i]] = i;
  tables_.assign(static_cast<size_t>(m), Table());
  touching_.assign(static_cast<size_t>(m), std::vector<int>());
  domain_.assign(static_cast<size_t>(m), std::vector<char>());
  size_.assign(static_cast<size_t>(m), 0);
  queued_.assign(static_cast<size_t>(m), 0);
  for (int i = 0; i < m; i++) {
    const VRK_subnetNode* r = piece[i];
    const VRK_matrix* p = r->GetPotential();
    const int n = r->GetOutcomeCount();
    const int parents = r->parents.GetSize();
    if (p == nullptr || n < 1 || r->evidence >= n || p->GetNumberOfDimensions() != parents + 1 ||
        p->GetSizeOfDimension(parents) != n)
      return false;
    Table& t = tables_[static_cast<size_t>(i)];
    t.items = p->GetItems().Items();
    for (int k = 0; k < parents; k++) {
      auto found = index.find(r->parents[k]);
      if (found == index.end() || p->GetSizeOfDimension(k) != r->parents[k]->GetOutcomeCount()) return false;
      t.scope.push_back(found->second);
    }
    t.scope.push_back(i);
    for (int k = 0; k <= parents; k++) t.strides.push_back(p->GetStrides()[k]);
    for (int var : t.scope) touching_[static_cast<size_t>(var)].push_back(i);
    std::vector<char>& d = domain_[static_cast<size_t>(i)];
    d.assign(static_cast<size_t>(n), r->evidence >= 0 ? 0 : 1);
    if (r->evidence >= 0) d[static_cast<size_t>(r->evidence)] = 1;
    size_[static_cast<size_t>(i)] = r->evidence >= 0 ? 1 : n;
    entries_ += p->GetSize();
  }
  return true;
}

void Search::Remove(int var, int value) {
  domain_[static_cast<size_t>(var)][static_cast<size_t>(value)] = 0;
  size_[static_cast<size_t>(var)]--;
  trail_.push_back({var, value});
}

void Search::Undo(size_t mark) {
  while (trail_.size() > mark) {
    const std::pair<int, int> removed = trail_.back();
    trail_.pop_back();
    domain_[static_cast<size_t>(removed.first)][static_cast<size_t>(removed.second)] = 1;
    size_[static_cast<size_t>(removed.first)]++;
  }
}

void Search::Queue(int t) {
  if (queued_[static_cast<size_t>(t)]) return;
  queued_[static_cast<size_t>(t)] = 1;
  queue_.push_back(t);
}

Search::Step Search::Revise(int t) {
  const Table& table = tables_[static_cast<size_t>(t)];
  const size_t dims = table.scope.size();
  lists_.resize(dims);
  supported_.resize(dims);
  size_t unsupported = 0;
  int offset = 0;
  for (size_t k = 0; k < dims; k++) {
    const std::vector<char>& d = domain_[static_cast<size_t>(table.scope[k])];
    std::vector<int>& list = lists_[k];
    list.clear();
    for (size_t v = 0; v < d.size(); v++)
      if (d[v]) list.push_back(static_cast<int>(v));
    if (list.empty()) return kEmpty;
    supported_[k].assign(d.size(), 0);
    unsupported += list.size();
    offset += list[0] * table.strides[k];
  }
  // Every combination of the values left, the last dimension fastest,
  // until each value has a positive entry.
  at_.assign(dims, 0);
  for (bool more = true; more && unsupported > 0;) {
    if (--budget_ < 0) return kOut;
    if (table.items[offset] > 0)
      for (size_t k = 0; k < dims; k++) {
        char& s = supported_[k][static_cast<size_t>(lists_[k][at_[k]])];
        if (!s) {
          s = 1;
          unsupported--;
        }
      }
    more = false;
    for (size_t k = dims; k-- > 0;) {
      const std::vector<int>& list = lists_[k];
      offset -= list[at_[k]] * table.strides[k];
      if (++at_[k] < list.size()) {
        offset += list[at_[k]] * table.strides[k];
        more = true;
        break;
      }
      at_[k] = 0;
      offset += list[0] * table.strides[k];
    }
  }
  if (unsupported == 0) return kGoOn;
  for (size_t k = 0; k < dims; k++) {
    const int var = table.scope[k];
    bool lost = false;
    for (int v : lists_[k]) {
      if (supported_[k][static_cast<size_t>(v)]) continue;
      Remove(var, v);
      lost = true;
    }
    if (size_[static_cast<size_t>(var)] == 0) return kEmpty;
    if (lost)
      for (int other : touching_[static_cast<size_t>(var)])
        if (other != t) Queue(other);
  }
  return kGoOn;
}

Search::Step Search::Propagate() {
  Step step = kGoOn;
  while (!queue_.empty()) {
    const int t = queue_.front();
    queue_.pop_front();
    queued_[static_cast<size_t>(t)] = 0;
    if (step == kGoOn) step = Revise(t);
  }
  return step;
}

VRK_pieceEvidence Search::Decide() {
  const int m = static_cast<int>(tables_.size());
  for (int t = 0; t < m; t++) Queue(t);
  Step step = Propagate();
  if (step != kGoOn) return step == kEmpty ? VRK_pieceEvidence::kImpossible : VRK_pieceEvidence::kUnchecked;
  // One frame per record given a value: the record, the values it had
  // when it was picked, the next one to try, and the trail before it.
  struct Frame {
    int var;
    std::vector<int> values;
    size_t next;
    size_t mark;
  };
  std::vector<Frame> frames;
  bool pick = true;
  for (;;) {
    if (pick) {
      int var = -1;
      budget_ -= m;
      if (budget_ < 0) return VRK_pieceEvidence::kUnchecked;
      for (int i = 0; i < m; i++)
        if (size_[static_cast<size_t>(i)] > 1 && (var < 0 || size_[static_cast<size_t>(i)] < size_[static_cast<size_t>(var)]))
          var = i;
      // Every table keeps a positive entry at the one value left to each
      // of its records: that configuration is possible.
      if (var < 0) return VRK_pieceEvidence::kPossible;
      Frame frame{var, {}, 0, trail_.size()};
      const std::vector<char>& d = domain_[static_cast<size_t>(var)];
      for (size_t v = 0; v < d.size(); v++)
        if (d[v]) frame.values.push_back(static_cast<int>(v));
      frames.push_back(std::move(frame));
    }
    Frame& top = frames.back();
    Undo(top.mark);
    if (top.next == top.values.size()) {
      // Every value of this record failed under the values above it.
      frames.pop_back();
      if (frames.empty()) return VRK_pieceEvidence::kImpossible;
      pick = false;
      continue;
    }
    const int value = top.values[top.next++];
    for (int v : top.values)
      if (v != value && domain_[static_cast<size_t>(top.var)][static_cast<size_t>(v)]) Remove(top.var, v);
    for (int t : touching_[static_cast<size_t>(top.var)]) Queue(t);
    step = Propagate();
    if (step == kOut) return VRK_pieceEvidence::kUnchecked;
    pick = step == kGoOn;
  }
}

}  // namespace

VRK_pieceEvidence VRK_searchPieceEvidence(const VRK_subnet* piece, int64_t budget) {
  try {
    Search search(budget);
    if (piece == nullptr || !search.Read(*piece)) return VRK_pieceEvidence::kUnchecked;
    // The default: sixteen readings of every table, far more than the
    // reference networks with their evidence need (bench/loopy_propagation.cpp).
    if (budget <= 0) search.SetBudget(16 * search.Entries() + 1024);
    return search.Decide();
  } catch (const std::bad_alloc&) {
    return VRK_pieceEvidence::kUnchecked;
  }
}
