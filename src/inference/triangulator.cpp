#include "inference/triangulator.h"

#include <algorithm>
#include <cstdlib>

#include "inference/clique.h"

namespace {

const int64_t kDefaultLimit = 268435456;                 // 2^28
const int64_t kNoLimit = (static_cast<int64_t>(1) << 60) - 1;

// weight * states, 0 when the product does not fit 64 bits (0 stays 0).
inline int64_t MulWeight(int64_t weight, int states) {
  int64_t r;
  if (weight == 0 || __builtin_mul_overflow(weight, static_cast<int64_t>(states), &r)) return 0;
  return r;
}

// Totals saturate instead of wrapping; every limit is far below the cap.
int64_t AddSaturated(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_add_overflow(a, b, &r) ? INT64_MAX : r;
}

}  // namespace

int64_t VRK_triangulator::EffectiveLimit(int64_t limit) {
  if (limit == 0) return kDefaultLimit;
  if (limit == -1) return kNoLimit;
  return limit;
}

VRK_triangulator::VRK_triangulator(int nodeCount, const int* states, const int* parentStart,
                                   const int* parents, VRK_cliqueStore* cliques)
    : n_(nodeCount), states_(states), parentStart_(parentStart), parents_(parents),
      cliques_(cliques) {}

bool VRK_triangulator::Triangulate(int64_t limit, int criterion) {
  limit_ = EffectiveLimit(limit);
  criterion_ = criterion == 0 ? 1 : criterion;
  kind_ = std::abs(criterion_);
  useHeap_ = kind_ >= 1 && kind_ <= 3;
  totalWeight_ = 0;
  eliminatedCount_ = 0;
  failure_ = kNone;
  failedNode_ = -1;
  cliques_->Clear();
  BuildGraph();
  if (!EliminateAll()) return false;
  LinkCliques();
  return true;
}

// ---- Graph --------------------------------------------------------------

void VRK_triangulator::BuildGraph() {
  size_t n = static_cast<size_t>(n_);
  adjacent_.assign(n, std::vector<int>());
  for (std::vector<int>& l : adjacent_) l.reserve(8);
  weight_.assign(n, 0);
  fill_.assign(n, 0);
  eliminated_.assign(n, 0);
  simplicial_.assign((n + 63) / 64, 0);
  simplicialWords_.assign((simplicial_.size() + 63) / 64 + 1, 0);
  heap_.clear();
  HeapEntry none{0, 0, 0, -1};
  filed_.assign(n, none);
  mark_.assign(n, 0);
  epoch_ = 0;
  touchMark_.assign(n, 0);
  touchEpoch_ = 1;
  touched_.clear();
  tracking_ = false;
  for (int i = 0; i < n_; i++) weight_[static_cast<size_t>(i)] = states_[i];
  // Link every node to its parents, then marry the parents.
  for (int i = 0; i < n_; i++) {
    const int* ps = parents_ + parentStart_[i];
    int count = parentStart_[i + 1] - parentStart_[i];
    NewEpoch();
    for (int x : adjacent_[static_cast<size_t>(i)]) mark_[static_cast<size_t>(x)] = epoch_;
    for (int k = 0; k < count; k++)
      if (ps[k] != i && mark_[static_cast<size_t>(ps[k])] != epoch_) AddEdge(i, ps[k]);
    for (int a = 0; a < count; a++) {
      NewEpoch();
      for (int x : adjacent_[static_cast<size_t>(ps[a])]) mark_[static_cast<size_t>(x)] = epoch_;
      for (int b = a + 1; b < count; b++)
        if (ps[b] != ps[a] && mark_[static_cast<size_t>(ps[b])] != epoch_) AddEdge(ps[a], ps[b]);
    }
  }
  tracking_ = true;
  for (int i = 0; i < n_; i++) {
    SetSimplicial(i, fill_[static_cast<size_t>(i)] == 0);
    if (useHeap_) HeapRefresh(i);
  }
}

void VRK_triangulator::AddEdge(int a, int b) {
  size_t ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
  // Neighbours of both lose the missing pair (a, b); a and b gain a pair with
  // each of the other's non-neighbours.
  int64_t common = 0;
  const unsigned* mark = mark_.data();
  const unsigned epoch = epoch_;
  for (int x : adjacent_[ub]) {
    if (mark[x] != epoch) continue;
    fill_[static_cast<size_t>(x)]--;
    common++;
    Touch(x);
  }
  fill_[ua] += static_cast<int64_t>(adjacent_[ua].size()) - common;
  fill_[ub] += static_cast<int64_t>(adjacent_[ub].size()) - common;
  adjacent_[ua].push_back(b);
  adjacent_[ub].push_back(a);
  mark_[ub] = epoch_;
  weight_[ua] = MulWeight(weight_[ua], states_[b]);
  weight_[ub] = MulWeight(weight_[ub], states_[a]);
  Touch(a);
  Touch(b);
}

void VRK_triangulator::RemoveNode(int v) {
  size_t uv = static_cast<size_t>(v);
  std::vector<int>& nv = adjacent_[uv];
  int64_t degree = static_cast<int64_t>(nv.size());
  for (int u : nv) {
    size_t uu = static_cast<size_t>(u);
    std::vector<int>& nu = adjacent_[uu];
    // v's neighbours are pairwise adjacent, so u's missing pairs with v are
    // exactly u's neighbours outside v's neighbourhood.
    fill_[uu] -= static_cast<int64_t>(nu.size()) - degree;
    *std::find(nu.begin(), nu.end(), v) = nu.back();
    nu.pop_back();
    if (weight_[uu] != 0)
      weight_[uu] /= states_[v];
    else
      weight_[uu] = ComputeWeight(u);
    Touch(u);
  }
  nv.clear();
  eliminated_[uv] = 1;
  eliminatedCount_++;
  SetSimplicial(v, false);
}

void VRK_triangulator::AddFillIn(int v) {
  scratch_ = adjacent_[static_cast<size_t>(v)];
  size_t d = scratch_.size();
  for (size_t ia = 0; ia + 1 < d; ia++) {
    int a = scratch_[ia];
    NewEpoch();
    for (int x : adjacent_[static_cast<size_t>(a)]) mark_[static_cast<size_t>(x)] = epoch_;
    for (size_t ib = ia + 1; ib < d; ib++) {
      int b = scratch_[ib];
      if (mark_[static_cast<size_t>(b)] != epoch_) AddEdge(a, b);
    }
  }
}

int64_t VRK_triangulator::ComputeWeight(int v) const {
  int64_t w = states_[v];
  for (int u : adjacent_[static_cast<size_t>(v)]) {
    w = MulWeight(w, states_[u]);
    if (w == 0) return 0;
  }
  return w;
}

void VRK_triangulator::NewEpoch() {
  if (++epoch_ == 0) {
    std::fill(mark_.begin(), mark_.end(), 0u);
    epoch_ = 1;
  }
}

void VRK_triangulator::Touch(int v) {
  if (!tracking_ || touchMark_[static_cast<size_t>(v)] == touchEpoch_) return;
  touchMark_[static_cast<size_t>(v)] = touchEpoch_;
  touched_.push_back(v);
}

void VRK_triangulator::FlushTouched() {
  for (int v : touched_) {
    if (eliminated_[static_cast<size_t>(v)]) continue;
    SetSimplicial(v, fill_[static_cast<size_t>(v)] == 0);
    if (useHeap_) HeapRefresh(v);
  }
  touched_.clear();
  if (++touchEpoch_ == 0) {
    std::fill(touchMark_.begin(), touchMark_.end(), 0u);
    touchEpoch_ = 1;
  }
}

void VRK_triangulator::SetSimplicial(int v, bool on) {
  uint64_t bit = static_cast<uint64_t>(1) << (v & 63);
  size_t w = static_cast<size_t>(v >> 6);
  uint64_t& word = simplicial_[w];
  word = on ? (word | bit) : (word & ~bit);
  uint64_t summaryBit = static_cast<uint64_t>(1) << (w & 63);
  uint64_t& summary = simplicialWords_[w >> 6];
  summary = word != 0 ? (summary | summaryBit) : (summary & ~summaryBit);
}

// Smallest simplicial node >= from, or -1; a second level of bits marks the
// non-empty words so the search skips empty stretches quickly.
int VRK_triangulator::NextSimplicial(int from) const {
  if (from >= n_) return -1;
  size_t w = static_cast<size_t>(from >> 6);
  uint64_t word = simplicial_[w] & (~static_cast<uint64_t>(0) << (from & 63));
  if (word != 0) return static_cast<int>(w * 64) + __builtin_ctzll(word);
  size_t next = w + 1;
  size_t s = next >> 6;
  if (s >= simplicialWords_.size()) return -1;
  uint64_t summary = (next & 63) == 0 ? simplicialWords_[s]
                                      : simplicialWords_[s] & (~static_cast<uint64_t>(0) << (next & 63));
  while (summary == 0) {
    if (++s >= simplicialWords_.size()) return -1;
    summary = simplicialWords_[s];
  }
  size_t found = s * 64 + static_cast<size_t>(__builtin_ctzll(summary));
  return static_cast<int>(found * 64) + __builtin_ctzll(simplicial_[found]);
}

// ---- Elimination --------------------------------------------------------

bool VRK_triangulator::Fail(Failure failure, int node) {
  failure_ = failure;
  failedNode_ = node;
  return false;
}

bool VRK_triangulator::EliminateAll() {
  while (eliminatedCount_ < n_) {
    if (!EliminateSimplicial()) return false;
    if (eliminatedCount_ == n_) return totalWeight_ <= limit_ || Fail(kOverLimit, -1);
    if (!useHeap_) return Fail(kUnknownCriterion, -1);
    int v = HeapPick();
    // Every node left has a weight beyond 64 bits.
    if (v < 0) return Fail(kWeightOverflow, -1);
    int64_t weight = weight_[static_cast<size_t>(v)];
    AddFillIn(v);
    if (!MakeClique(v, weight)) return Fail(kTooManyMembers, v);
    if (totalWeight_ > limit_) return Fail(kOverLimit, v);
  }
  return true;
}

// Passes over the nodes in index order, eliminating every simplicial node met,
// until a pass eliminates nothing. A node is simplicial exactly when its
// fill-in count is 0, so the bit set lets a pass jump to the next one.
bool VRK_triangulator::EliminateSimplicial() {
  int cursor = 0;
  bool eliminatedInPass = false;
  while (true) {
    int v = NextSimplicial(cursor);
    if (v < 0) {
      if (!eliminatedInPass) return true;
      cursor = 0;
      eliminatedInPass = false;
      continue;
    }
    int64_t weight = weight_[static_cast<size_t>(v)];
    if (weight == 0) return Fail(kWeightOverflow, v);
    if (!MakeClique(v, weight)) return Fail(kTooManyMembers, v);
    eliminatedInPass = true;
    cursor = v + 1;
  }
}

bool VRK_triangulator::MakeClique(int v, int64_t weight) {
  scratch_ = adjacent_[static_cast<size_t>(v)];
  int d = static_cast<int>(scratch_.size());
  VRK_clique* c = cliques_->Add(weight, std::min(d + 1, VRK_clique::kMaxMembers));
  c->members[c->memberCount++] = v;
  RemoveNode(v);
  // Walk v's former neighbours; one whose only neighbours are the remaining
  // members leaves the graph with v and starts no clique of its own.
  int remaining = d - 1;
  bool ok = true;
  for (int k = d - 1; k >= 0; k--) {
    if (c->memberCount == VRK_clique::kMaxMembers) {
      ok = false;
      break;
    }
    int u = scratch_[static_cast<size_t>(k)];
    c->members[c->memberCount++] = u;
    if (static_cast<int>(adjacent_[static_cast<size_t>(u)].size()) == remaining) {
      RemoveNode(u);
      remaining--;
    } else {
      c->separator[c->separatorCount++] = u;
    }
  }
  std::sort(c->members, c->members + c->memberCount);
  std::sort(c->separator, c->separator + c->separatorCount);
  totalWeight_ = AddSaturated(totalWeight_, weight);
  FlushTouched();
  return ok;
}

// Each clique's parent is the first clique made after it that holds its whole
// separator (the next one when the separator is empty).
void VRK_triangulator::LinkCliques() {
  int count = cliques_->Count();
  if (count == 0) return;
  std::vector<int> start(static_cast<size_t>(n_) + 1, 0);
  for (int c = 0; c < count; c++) {
    const VRK_clique* q = cliques_->At(c);
    for (int k = 0; k < q->memberCount; k++) start[static_cast<size_t>(q->members[k]) + 1]++;
  }
  for (int i = 0; i < n_; i++) start[static_cast<size_t>(i) + 1] += start[static_cast<size_t>(i)];
  std::vector<int> holders(static_cast<size_t>(start[static_cast<size_t>(n_)]));
  std::vector<int> next(start.begin(), start.end() - 1);
  for (int c = 0; c < count; c++) {
    const VRK_clique* q = cliques_->At(c);
    for (int k = 0; k < q->memberCount; k++)
      holders[static_cast<size_t>(next[static_cast<size_t>(q->members[k])]++)] = c;
  }
  for (int c = 0; c + 1 < count; c++) {
    VRK_clique* q = cliques_->At(c);
    VRK_clique* parent = nullptr;
    if (q->separatorCount == 0) {
      parent = cliques_->At(c + 1);
    } else {
      // Scan the cliques holding the separator member held by the fewest.
      int best = q->separator[0];
      for (int k = 1; k < q->separatorCount; k++) {
        int s = q->separator[k];
        if (start[static_cast<size_t>(s) + 1] - start[static_cast<size_t>(s)] <
            start[static_cast<size_t>(best) + 1] - start[static_cast<size_t>(best)])
          best = s;
      }
      const int* first = holders.data() + start[static_cast<size_t>(best)];
      const int* last = holders.data() + start[static_cast<size_t>(best) + 1];
      for (const int* h = std::upper_bound(first, last, c); h != last; ++h) {
        VRK_clique* candidate = cliques_->At(*h);
        if (candidate->ContainsAll(q->separator, q->separatorCount)) {
          parent = candidate;
          break;
        }
      }
      // The clique of the first separator member to leave the graph holds
      // the whole separator, so the search always succeeds.
      if (parent == nullptr) parent = cliques_->At(count - 1);
    }
    q->SetParent(parent);
  }
}

// ---- Priority queue -----------------------------------------------------
// A lazy heap: every eligible node has at least one entry whose key is at
// most its current key (entries carry the key they were filed under). A node
// is filed again only when its key drops below its best entry; an entry found
// on top with an outdated key is re-filed, one whose node is gone is dropped.
// Among equal keys the node met first in the criterion's scan direction wins.

void VRK_triangulator::KeyOf(int v, HeapEntry& e) const {
  size_t uv = static_cast<size_t>(v);
  e.node = v;
  e.tie = criterion_ > 0 ? v : -v;
  if (kind_ == 2) {
    e.first = fill_[uv];
    e.second = weight_[uv];
  } else {
    e.first = weight_[uv];
    e.second = kind_ == 3 ? fill_[uv] : 0;
  }
}

bool VRK_triangulator::Before(const HeapEntry& a, const HeapEntry& b) {
  if (a.first != b.first) return a.first < b.first;
  if (a.second != b.second) return a.second < b.second;
  return a.tie < b.tie;
}

// A four-way heap: half the levels of a binary one, and the four children
// of a slot share a cache line or two.
void VRK_triangulator::HeapPush(const HeapEntry& e) {
  heap_.push_back(e);
  size_t i = heap_.size() - 1;
  while (i > 0) {
    size_t up = (i - 1) / 4;
    if (!Before(e, heap_[up])) break;
    heap_[i] = heap_[up];
    i = up;
  }
  heap_[i] = e;
  HeapEntry& best = filed_[static_cast<size_t>(e.node)];
  if (best.node < 0 || Before(e, best)) best = e;
}

void VRK_triangulator::HeapRefresh(int v) {
  size_t uv = static_cast<size_t>(v);
  if (eliminated_[uv] || weight_[uv] == 0) return;
  HeapEntry e;
  KeyOf(v, e);
  const HeapEntry& best = filed_[uv];
  if (best.node < 0 || Before(e, best)) HeapPush(e);
}

void VRK_triangulator::HeapPop() {
  HeapEntry last = heap_.back();
  heap_.pop_back();
  size_t n = heap_.size();
  if (n == 0) return;
  size_t i = 0;
  while (true) {
    size_t child = 4 * i + 1;
    if (child >= n) break;
    size_t best = child, end = std::min(child + 4, n);
    for (size_t c = child + 1; c < end; c++)
      if (Before(heap_[c], heap_[best])) best = c;
    if (!Before(heap_[best], last)) break;
    heap_[i] = heap_[best];
    i = best;
  }
  heap_[i] = last;
}

int VRK_triangulator::HeapPick() {
  while (!heap_.empty()) {
    HeapEntry top = heap_.front();
    HeapPop();
    size_t uv = static_cast<size_t>(top.node);
    HeapEntry& best = filed_[uv];
    if (best.node >= 0 && best.first == top.first && best.second == top.second)
      best.node = -1;  // its best entry is gone
    if (eliminated_[uv] || weight_[uv] == 0) continue;
    HeapEntry now;
    KeyOf(top.node, now);
    if (now.first == top.first && now.second == top.second) return top.node;
    if (best.node < 0 || Before(now, best)) HeapPush(now);
  }
  return -1;
}
