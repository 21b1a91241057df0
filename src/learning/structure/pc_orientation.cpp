// The orientation steps of PC. Each walks the edges there are, through
// neighbour lists made in one pass over the marks, rather than every pair or
// triple of variables: a pattern of n variables and E edges costs n^2 for
// that pass and then about what its edges and arcs hold, so that a search
// cut short by its time limit, which leaves many more edges, is not made
// costlier by orienting them. The results are those of the rules applied
// pair by pair in ascending order, as the comments of each step say.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/progress.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc_orientation.h"
#include "learning/structure/time_limit.h"

namespace {

void Tick(VRK_progress* progress) {
  if (progress != nullptr && !progress->Tick(nullptr, -1.0)) throw PcCancelled();
}

// Adjacency as rows of bits, so that the neighbours of one variable that
// are not joined to another are found 64 at a time.
class BitRows {
 public:
  explicit BitRows(int n) : words_((static_cast<size_t>(n) + 63) / 64), bits_(static_cast<size_t>(n) * words_, 0) {}
  void Set(int row, int column) { Row(row)[static_cast<size_t>(column) / 64] |= uint64_t(1) << (column % 64); }
  uint64_t* Row(int row) { return bits_.data() + static_cast<size_t>(row) * words_; }
  const uint64_t* Row(int row) const { return bits_.data() + static_cast<size_t>(row) * words_; }
  size_t Words() const { return words_; }

 private:
  size_t words_;
  std::vector<uint64_t> bits_;
};

// Which variables are joined (either mark non-zero), read row by row: the
// marks are a square of ints far larger than these bits.
BitRows AdjacencyBits(const VRK_pattern& p) {
  int n = p.GetSize();
  BitRows rows(n);
  for (int a = 0; a < n; a++)
    for (int b = 0; b < n; b++)
      if (b != a && p.GetEdge(a, b) != VRK_pattern::None) {
        rows.Set(a, b);
        rows.Set(b, a);
      }
  return rows;
}

// Every variable's neighbours, ascending. No step below joins or separates
// two variables, so the lists hold throughout a step.
std::vector<std::vector<int>> Neighbours(const BitRows& adjacent, int n) {
  std::vector<std::vector<int>> out(static_cast<size_t>(n));
  for (int a = 0; a < n; a++) {
    const uint64_t* row = adjacent.Row(a);
    size_t degree = 0;
    for (size_t w = 0; w < adjacent.Words(); w++) degree += static_cast<size_t>(__builtin_popcountll(row[w]));
    std::vector<int>& list = out[static_cast<size_t>(a)];
    list.reserve(degree);
    for (size_t w = 0; w < adjacent.Words(); w++)
      for (uint64_t left = row[w]; left != 0; left &= left - 1)
        list.push_back(static_cast<int>(w * 64) + __builtin_ctzll(left));
  }
  return out;
}

// Calls visit(b) for each b set in `in` and clear in `out`, ascending, until
// visit answers true; answers whether one did.
template <class Visit>
bool AnyInButNotIn(const uint64_t* in, const uint64_t* out, size_t words, Visit visit) {
  for (size_t w = 0; w < words; w++)
    for (uint64_t left = in[w] & ~out[w]; left != 0; left &= left - 1)
      if (visit(static_cast<int>(w * 64) + __builtin_ctzll(left))) return true;
  return false;
}

// Directed paths as VRK_pattern::HasDirectedPath finds them (steps along
// marks (r, i) = 2 whose opposite is not 2). Each variable keeps the
// neighbours it has had a mark of 2 towards, checked against the marks as
// they are walked, so that a walk costs what the arcs hold, not what the
// undirected edges do; a step that sets a mark to 2 notes it (SetArcMark).
// A visit stamp needs no clearing between walks.
class ArcPaths {
 public:
  ArcPaths(const VRK_pattern& p, const std::vector<std::vector<int>>& neighbours)
      : p_(p), out_(neighbours.size()), stamp_(neighbours.size(), 0) {
    for (size_t r = 0; r < neighbours.size(); r++)
      for (int i : neighbours[r])
        if (p.GetEdge(static_cast<int>(r), i) == VRK_pattern::Directed) out_[r].push_back(i);
  }

  // Mark (r, i) becomes 2.
  void SetArcMark(VRK_pattern& p, int r, int i) {
    if (p.GetEdge(r, i) != VRK_pattern::Directed) out_[static_cast<size_t>(r)].push_back(i);
    p.SetEdge(r, i, VRK_pattern::Directed);
  }

  bool Path(int from, int to) {
    if (from == to) return true;
    if (++now_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      now_ = 1;
    }
    stack_.assign(1, from);
    stamp_[static_cast<size_t>(from)] = now_;
    while (!stack_.empty()) {
      int r = stack_.back();
      stack_.pop_back();
      for (int i : out_[static_cast<size_t>(r)]) {
        if (stamp_[static_cast<size_t>(i)] == now_ || p_.GetEdge(r, i) != VRK_pattern::Directed ||
            p_.GetEdge(i, r) == VRK_pattern::Directed)
          continue;
        if (i == to) return true;
        stamp_[static_cast<size_t>(i)] = now_;
        stack_.push_back(i);
      }
    }
    return false;
  }

 private:
  const VRK_pattern& p_;
  std::vector<std::vector<int>> out_;
  std::vector<unsigned> stamp_;
  unsigned now_ = 0;
  std::vector<int> stack_;
};

// Strongly connected components of the arcs Path follows: the component of
// every variable, and whether any holds more than one.
bool ArcComponents(const VRK_pattern& p, const std::vector<std::vector<int>>& neighbours,
                   std::vector<int>& component) {
  int n = p.GetSize();
  auto arc = [&](int r, int i) {
    return p.GetEdge(r, i) == VRK_pattern::Directed && p.GetEdge(i, r) != VRK_pattern::Directed;
  };
  // Tarjan's algorithm without recursion (a chain may be as long as the
  // pattern).
  std::vector<int> index(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0), stack;
  std::vector<char> onStack(static_cast<size_t>(n), 0);
  std::vector<std::pair<int, size_t>> calls;
  component.assign(static_cast<size_t>(n), -1);
  int next = 0, components = 0;
  bool joined = false;
  for (int root = 0; root < n; root++) {
    if (index[static_cast<size_t>(root)] >= 0) continue;
    calls.push_back({root, 0});
    index[static_cast<size_t>(root)] = low[static_cast<size_t>(root)] = next++;
    stack.push_back(root);
    onStack[static_cast<size_t>(root)] = 1;
    while (!calls.empty()) {
      int v = calls.back().first;
      size_t& k = calls.back().second;
      const std::vector<int>& list = neighbours[static_cast<size_t>(v)];
      if (k < list.size()) {
        int w = list[k++];
        if (!arc(v, w)) continue;
        if (index[static_cast<size_t>(w)] < 0) {
          index[static_cast<size_t>(w)] = low[static_cast<size_t>(w)] = next++;
          stack.push_back(w);
          onStack[static_cast<size_t>(w)] = 1;
          calls.push_back({w, 0});
        } else if (onStack[static_cast<size_t>(w)]) {
          low[static_cast<size_t>(v)] = std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(w)]);
        }
        continue;
      }
      calls.pop_back();
      if (!calls.empty()) {
        int parent = calls.back().first;
        low[static_cast<size_t>(parent)] = std::min(low[static_cast<size_t>(parent)], low[static_cast<size_t>(v)]);
      }
      if (low[static_cast<size_t>(v)] != index[static_cast<size_t>(v)]) continue;
      int size = 0;
      for (int w = -1; w != v;) {
        w = stack.back();
        stack.pop_back();
        onStack[static_cast<size_t>(w)] = 0;
        component[static_cast<size_t>(w)] = components;
        size++;
      }
      joined = joined || size > 1;
      components++;
    }
  }
  return joined;
}

// One end of a collider, end -> c; a locked pair keeps its marks.
void MakeColliderEnd(VRK_pattern& p, int end, int c, const PcLocks& locks) {
  if (!locks.empty() && locks[static_cast<size_t>(end)][static_cast<size_t>(c)]) return;
  p.SetEdge(end, c, VRK_pattern::Directed);
  if (p.GetEdge(c, end) == VRK_pattern::Undirected) p.SetEdge(c, end, VRK_pattern::None);
}

bool InSepset(const VRK_pc::SepSets& sepsets, int a, int b, int c) {
  const std::vector<int>& sep = sepsets.Get(a, b);
  return std::find(sep.begin(), sep.end(), c) != sep.end();
}

}  // namespace

// The colliders found do not depend on the order they are made in: none
// joins or separates two variables, and each sets a mark to 2 or a 1
// opposite a 2 to 0, which comes to the same marks in any order. So each
// neighbour a of each variable c is asked only whether some collider
// a -> c <- b claims it: whether c has a neighbour b not joined to a whose
// separating set from a lacks c, which the marks do not change: each end
// is made as it is found.
void PcOrientColliders(VRK_pattern& p, const VRK_pc::SepSets& sepsets, VRK_progress* progress,
                       const PcLocks& locks, const VRK_timeLimit* limit) {
  int n = p.GetSize();
  if (limit != nullptr && limit->Passed()) return;
  BitRows adjacent = AdjacencyBits(p);
  std::vector<std::vector<int>> nb = Neighbours(adjacent, n);
  for (int c = 0; c < n; c++) {
    Tick(progress);
    if (limit != nullptr && limit->Passed()) return;
    const uint64_t* around = adjacent.Row(c);
    for (int a : nb[static_cast<size_t>(c)]) {
      // a's own bit is in `around` but never in its own row: skip it.
      if (AnyInButNotIn(around, adjacent.Row(a), adjacent.Words(),
                        [&](int b) { return b != a && !InSepset(sepsets, a, b, c); }))
        MakeColliderEnd(p, a, c, locks);
    }
  }
}

// Pairs a, b (ascending; b > a only with lowerFirstOnly) joined by directed
// paths both ways become undirected, one after the other. Making a pair
// undirected only removes arcs, so only pairs inside one strongly connected
// component of the arcs at the start can ever qualify: a pattern whose arcs
// hold no cycle is left as it is after one walk over its arcs.
void PcBreakCycles(VRK_pattern& p, bool lowerFirstOnly, const PcLocks& locks) {
  int n = p.GetSize();
  std::vector<std::vector<int>> nb = Neighbours(AdjacencyBits(p), n);
  std::vector<int> component;
  if (!ArcComponents(p, nb, component)) return;
  ArcPaths paths(p, nb);
  for (int a = 0; a < n; a++)
    for (int b : nb[static_cast<size_t>(a)]) {
      if ((lowerFirstOnly && b <= a) || component[static_cast<size_t>(a)] != component[static_cast<size_t>(b)])
        continue;
      if (!locks.empty() && locks[static_cast<size_t>(a)][static_cast<size_t>(b)]) continue;
      if (paths.Path(a, b) && paths.Path(b, a)) {
        p.SetEdge(a, b, VRK_pattern::Undirected);
        p.SetEdge(b, a, VRK_pattern::Undirected);
      }
    }
}

// Each pass applies, for every variable c in ascending order, the rule
// a -> c - b (a, b not joined, no directed path from b to c) gives c -> b,
// then, for every undirected edge a - b (a < b) in ascending order, orients
// it along a directed path that exists one way only. Around one c the rule's
// firings do not change each other's conditions (a path into c never leaves
// c, and only marks between c and its neighbours change), so all of them are
// found from the marks as c is reached; the undirected edges are oriented
// one after the other, each seeing the ones before.
void PcPropagate(VRK_pattern& p, VRK_progress* progress, const VRK_timeLimit* limit) {
  int n = p.GetSize();
  if (limit != nullptr && limit->Passed()) return;
  BitRows adjacent = AdjacencyBits(p);
  std::vector<std::vector<int>> nb = Neighbours(adjacent, n);
  std::vector<uint64_t> intoRow(adjacent.Words(), 0);
  ArcPaths paths(p, nb);
  std::vector<int> into, open, fire;
  for (bool changed = true; changed;) {
    Tick(progress);
    changed = false;
    for (int c = 0; c < n; c++) {
      if (limit != nullptr && limit->Passed()) return;
      into.clear();
      open.clear();
      for (int x : nb[static_cast<size_t>(c)]) {
        int mark = p.GetEdge(x, c);
        if (mark == VRK_pattern::Directed) into.push_back(x);
        if (mark == VRK_pattern::Undirected) open.push_back(x);
      }
      if (into.empty() || open.empty()) continue;
      fire.clear();
      for (int a : into) intoRow[static_cast<size_t>(a) / 64] |= uint64_t(1) << (a % 64);
      for (int b : open) {
        // Some a -> c not joined to b (b itself is not among them).
        bool apart = AnyInButNotIn(intoRow.data(), adjacent.Row(b), adjacent.Words(), [](int) { return true; });
        if (apart && !paths.Path(b, c)) fire.push_back(b);
      }
      for (int a : into) intoRow[static_cast<size_t>(a) / 64] = 0;
      for (int b : fire) {
        paths.SetArcMark(p, c, b);
        p.SetEdge(b, c, VRK_pattern::None);
        changed = true;
      }
    }
    for (int a = 0; a < n; a++) {
      if (limit != nullptr && limit->Passed()) return;
      for (int b : nb[static_cast<size_t>(a)]) {
        if (b <= a || p.GetEdge(a, b) != VRK_pattern::Undirected) continue;
        bool forward = paths.Path(a, b), backward = paths.Path(b, a);
        if (forward && !backward) {
          paths.SetArcMark(p, a, b);
          p.SetEdge(b, a, VRK_pattern::None);
          changed = true;
        } else if (backward && !forward) {
          paths.SetArcMark(p, b, a);
          p.SetEdge(a, b, VRK_pattern::None);
          changed = true;
        }
      }
    }
  }
}
