// Construction of the clique engine's tree from one sub-network.
#include "inference/clique_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "inference/subnet.h"

namespace {

const int kNoNeighbour = INT_MAX;

// Product of outcome counts refused above the largest table a VRK_matrix holds.
int CheckedTableSize(int64_t size) {
  if (size > INT_MAX) throw std::overflow_error("Clique table with more than 2147483647 entries");
  return static_cast<int>(size);
}

bool Contains(const VRK_intArray& ascending, int value) {
  return std::binary_search(ascending.Items(), ascending.Items() + ascending.GetSize(), value);
}

// Set bits of a word, without relying on a processor instruction.
inline int BitCount(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// The moral graph as one row of bits per node: constant-time joins and
// counts by whole words, for sub-networks whose n x n bits stay small.
class DenseGraph {
 public:
  explicit DenseGraph(int n)
      : words_((n + 63) / 64), bits_(static_cast<size_t>(n) * static_cast<size_t>(words_), 0) {}
  void Link(int a, int b) {
    Row(a)[b / 64] |= uint64_t(1) << (b % 64);
    Row(b)[a / 64] |= uint64_t(1) << (a % 64);
  }
  void Finish() {}
  void Neighbours(int u, std::vector<int>& out) const {
    out.clear();
    const uint64_t* row = Row(u);
    for (int w = 0; w < words_; w++)
      for (uint64_t x = row[w]; x != 0; x &= x - 1) out.push_back(w * 64 + __builtin_ctzll(x));
  }
  // Pairs of u's neighbours (listed in nb) that are adjacent to each other.
  int64_t AdjacentPairs(int u, const std::vector<int>& nb) {
    const uint64_t* row = Row(u);
    int64_t ends = 0;
    for (int a : nb) {
      const uint64_t* other = Row(a);
      for (int w = 0; w < words_; w++) ends += BitCount(other[w] & row[w]);
    }
    return ends / 2;
  }
  // Removes v, first joining its neighbours nb pairwise when asked.
  void Eliminate(int v, const std::vector<int>& nb, bool join) {
    const uint64_t* row = Row(v);
    for (int a : nb) {
      uint64_t* other = Row(a);
      if (join)
        for (int w = 0; w < words_; w++) other[w] |= row[w];
      other[a / 64] &= ~(uint64_t(1) << (a % 64));
      other[v / 64] &= ~(uint64_t(1) << (v % 64));
    }
    std::fill(Row(v), Row(v) + words_, 0);
  }

 private:
  uint64_t* Row(int u) {
    return bits_.data() + static_cast<size_t>(u) * static_cast<size_t>(words_);
  }
  const uint64_t* Row(int u) const {
    return bits_.data() + static_cast<size_t>(u) * static_cast<size_t>(words_);
  }

  int words_;
  std::vector<uint64_t> bits_;
};

// The moral graph as ascending neighbour lists, for sub-networks too large
// for a table of n x n bits.
class SparseGraph {
 public:
  explicit SparseGraph(int n)
      : adjacent_(static_cast<size_t>(n)), stamp_(static_cast<size_t>(n), 0) {}
  void Link(int a, int b) {
    adjacent_[static_cast<size_t>(a)].push_back(b);
    adjacent_[static_cast<size_t>(b)].push_back(a);
  }
  void Finish() {
    for (std::vector<int>& list : adjacent_) {
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
    }
  }
  void Neighbours(int u, std::vector<int>& out) const { out = adjacent_[static_cast<size_t>(u)]; }
  int64_t AdjacentPairs(int, const std::vector<int>& nb) {
    ++token_;
    for (int a : nb) stamp_[static_cast<size_t>(a)] = token_;
    int64_t ends = 0;
    for (int a : nb)
      for (int b : adjacent_[static_cast<size_t>(a)])
        if (stamp_[static_cast<size_t>(b)] == token_) ends++;
    return ends / 2;
  }
  void Eliminate(int v, const std::vector<int>& nb, bool join) {
    if (join)
      for (int a : nb) Merge(a, nb);
    for (int a : nb) {
      std::vector<int>& list = adjacent_[static_cast<size_t>(a)];
      list.erase(std::lower_bound(list.begin(), list.end(), v));
    }
    adjacent_[static_cast<size_t>(v)].clear();
  }

 private:
  // Adds every other node of `clique` to a's ascending neighbour list.
  void Merge(int a, const std::vector<int>& clique) {
    std::vector<int>& list = adjacent_[static_cast<size_t>(a)];
    merged_.clear();
    size_t i = 0, j = 0;
    while (i < list.size() || j < clique.size()) {
      int next;
      if (j >= clique.size() || (i < list.size() && list[i] < clique[j])) {
        next = list[i++];
      } else if (i >= list.size() || clique[j] < list[i]) {
        next = clique[j++];
      } else {
        next = list[i++];
        j++;
      }
      if (next != a) merged_.push_back(next);
    }
    list.swap(merged_);
  }

  std::vector<std::vector<int>> adjacent_;
  std::vector<int> stamp_;
  int token_ = 0;
  std::vector<int> merged_;
};

// Sub-networks up to this many nodes keep their graph as bits (2 MB).
const int kDenseGraphLimit = 4096;

// Hands out the nodes in elimination order with their neighbours.
class EliminationOrder {
 public:
  virtual ~EliminationOrder() = default;
  virtual int EliminateNext(std::vector<int>& neighbours) = 0;
};

// The elimination: the moral graph and the binary min-heap of nodes keyed on
// (fill-in, weight).
template <class Graph>
class Eliminator : public EliminationOrder {
 public:
  Eliminator(int n, const std::vector<std::vector<int>>& parents, const std::vector<int>& outcomes,
             bool smallestWeight)
      : smallestWeight_(smallestWeight),
        outcomes_(outcomes),
        graph_(n),
        fillIn_(static_cast<size_t>(n), 0),
        weight_(static_cast<size_t>(n), 0),
        degree_(static_cast<size_t>(n), 0),
        logWeight_(static_cast<size_t>(n), 0),
        countedAt_(static_cast<size_t>(n), 0),
        heap_(static_cast<size_t>(n)),
        position_(static_cast<size_t>(n)) {
    // Moral graph: each node joined to its parents, the parents to each other.
    for (int i = 0; i < n; i++) {
      const std::vector<int>& ps = parents[static_cast<size_t>(i)];
      for (size_t a = 0; a < ps.size(); a++) {
        graph_.Link(i, ps[a]);
        for (size_t b = a + 1; b < ps.size(); b++) graph_.Link(ps[a], ps[b]);
      }
    }
    graph_.Finish();
    for (int i = 0; i < n; i++) Recompute(i);
    size_ = n;
    for (int i = 0; i < n; i++) {
      heap_[static_cast<size_t>(i)] = i;
      position_[static_cast<size_t>(i)] = i;
    }
    for (int i = (n - 2) / 2; i >= 0; i--) SiftDown(i);
  }

  // Takes the top node, eliminates it (neighbours joined pairwise unless it
  // has no fill-in), rekeys its neighbours and answers them (as they stood
  // when it was taken) through `neighbours`.
  int EliminateNext(std::vector<int>& neighbours) override {
    int v = heap_[0];
    size_--;
    if (size_ > 0) {
      heap_[0] = heap_[static_cast<size_t>(size_)];
      position_[static_cast<size_t>(heap_[0])] = 0;
      SiftDown(0);
    }
    graph_.Neighbours(v, neighbours);
    int f = fillIn_[static_cast<size_t>(v)];
    const bool join = f != 0 && f != kNoNeighbour;
    graph_.Eliminate(v, neighbours, join);
    if (join) joins_++;
    for (int u : neighbours) {
      if (f == 0)
        Forget(u, v, static_cast<int64_t>(neighbours.size()));
      else
        Recompute(u);
      SiftDown(position_[static_cast<size_t>(u)]);
      SiftUp(position_[static_cast<size_t>(u)]);
    }
    return v;
  }

 private:
  // Fill-in: pairs of neighbours not adjacent; weight: the outcome counts of
  // the node and its neighbours multiplied (saturating).
  void Recompute(int u) {
    countedAt_[static_cast<size_t>(u)] = joins_;
    graph_.Neighbours(u, scratch_);
    if (scratch_.empty()) {
      fillIn_[static_cast<size_t>(u)] = kNoNeighbour;
      degree_[static_cast<size_t>(u)] = 0;
      return;
    }
    int64_t d = static_cast<int64_t>(scratch_.size());
    degree_[static_cast<size_t>(u)] = d;
    int64_t fill = d * (d - 1) / 2 - graph_.AdjacentPairs(u, scratch_);
    fillIn_[static_cast<size_t>(u)] =
        fill >= kNoNeighbour ? kNoNeighbour - 1 : static_cast<int>(fill);
    weight_[static_cast<size_t>(u)] = Weight(u, scratch_);
    if (weight_[static_cast<size_t>(u)] == INT64_MAX) {
      double log = std::log2(static_cast<double>(outcomes_[static_cast<size_t>(u)]));
      for (int a : scratch_) log += std::log2(static_cast<double>(outcomes_[static_cast<size_t>(a)]));
      logWeight_[static_cast<size_t>(u)] = log;
    }
  }

  // The outcome counts of u and its neighbours multiplied, saturating.
  int64_t Weight(int u, const std::vector<int>& neighbours) const {
    int64_t w = outcomes_[static_cast<size_t>(u)];
    for (int a : neighbours) {
      int64_t product;
      if (__builtin_mul_overflow(w, static_cast<int64_t>(outcomes_[static_cast<size_t>(a)]), &product))
        product = INT64_MAX;
      w = product;
    }
    return w;
  }

  // u loses its neighbour v, whose neighbours (k of them, u among them) are
  // joined pairwise already. Each of those k - 1 others is u's neighbour
  // too, so of the pairs v formed with u's other neighbours only d_u - k were
  // missing edges: the fill-in drops by that, and the weight loses v's
  // outcome count. A star's centre met by hundreds of observed leaves is so
  // kept in time linear in its degree, not quadratic per leaf. That holds
  // only while u's count is exact: an elimination that joined neighbours
  // since u was last counted may have closed some of its missing edges
  // (the heap keeps such counts until u is met again), and u is then
  // counted again, as it is where the fill-in saturated or u is left alone.
  void Forget(int u, int v, int64_t k) {
    const size_t i = static_cast<size_t>(u);
    const int64_t outcomes = outcomes_[static_cast<size_t>(v)];
    if (countedAt_[i] != joins_ || degree_[i] <= 1 || fillIn_[i] >= kNoNeighbour - 1 || outcomes <= 0) {
      Recompute(u);
      return;
    }
    fillIn_[i] -= static_cast<int>(degree_[i] - k);
    degree_[i]--;
    if (weight_[i] != INT64_MAX) {
      weight_[i] /= outcomes;
      return;
    }
    // A saturated product stays so while its logarithm lies clearly above
    // 63 (the sum of a few million logarithms errs far less than 1);
    // nearer, it is multiplied again.
    logWeight_[i] -= std::log2(static_cast<double>(outcomes));
    if (logWeight_[i] < 65) {
      graph_.Neighbours(u, scratch_);
      weight_[i] = Weight(u, scratch_);
      if (weight_[i] == INT64_MAX) Recompute(u);
    }
  }

  bool Less(int a, int b) const {
    int fa = fillIn_[static_cast<size_t>(a)], fb = fillIn_[static_cast<size_t>(b)];
    const int64_t wa = weight_[static_cast<size_t>(a)], wb = weight_[static_cast<size_t>(b)];
    if (smallestWeight_) {
      // Nodes whose elimination adds no edge first, then the smallest
      // clique, then the fewest fill-in edges.
      const bool sa = fa == 0 || fa == kNoNeighbour, sb = fb == 0 || fb == kNoNeighbour;
      if (sa != sb) return sa;
      return wa < wb || (wa == wb && fa < fb);
    }
    return fa < fb || (fa == fb && wa < wb);
  }

  void Place(int i, int node) {
    heap_[static_cast<size_t>(i)] = node;
    position_[static_cast<size_t>(node)] = i;
  }

  void SiftDown(int i) {
    int x = heap_[static_cast<size_t>(i)];
    for (;;) {
      int c = 2 * i + 1;
      if (c >= size_) break;
      if (c + 1 < size_ && Less(heap_[static_cast<size_t>(c + 1)], heap_[static_cast<size_t>(c)]))
        c++;
      if (!Less(heap_[static_cast<size_t>(c)], x)) break;
      Place(i, heap_[static_cast<size_t>(c)]);
      i = c;
    }
    Place(i, x);
  }

  void SiftUp(int i) {
    int x = heap_[static_cast<size_t>(i)];
    while (i > 0) {
      int p = (i - 1) / 2;
      if (!Less(x, heap_[static_cast<size_t>(p)])) break;
      Place(i, heap_[static_cast<size_t>(p)]);
      i = p;
    }
    Place(i, x);
  }

  bool smallestWeight_;
  const std::vector<int>& outcomes_;
  Graph graph_;
  std::vector<int> fillIn_;
  std::vector<int64_t> weight_;
  std::vector<int64_t> degree_;  // neighbours when last counted or forgotten
  // log2 of a saturated weight's product, while it is saturated.
  std::vector<double> logWeight_;
  // Joining eliminations so far, and their number when each node was last
  // counted.
  int64_t joins_ = 0;
  std::vector<int64_t> countedAt_;
  std::vector<int> heap_;
  std::vector<int> position_;
  int size_ = 0;
  std::vector<int> scratch_;
};

int Find(std::vector<int>& root, int i) {
  while (root[static_cast<size_t>(i)] != i) {
    root[static_cast<size_t>(i)] = root[static_cast<size_t>(root[static_cast<size_t>(i)])];
    i = root[static_cast<size_t>(i)];
  }
  return i;
}

}  // namespace

VRK_cliqueEngine::~VRK_cliqueEngine() = default;

void VRK_cliqueEngine::BuildTree(VRK_subnet* subnet) {
  nodeCount_ = subnet->GetSize();
  parents_.assign(static_cast<size_t>(nodeCount_), std::vector<int>());
  outcomes_.assign(static_cast<size_t>(nodeCount_), 0);
  for (int i = 0; i < nodeCount_; i++) (*subnet)[i]->position = i;
  for (int i = 0; i < nodeCount_; i++) {
    const VRK_subnetNode* record = (*subnet)[i];
    outcomes_[static_cast<size_t>(i)] = record->GetOutcomeCount();
    for (int k = 0; k < record->parents.GetSize(); k++) {
      const VRK_subnetNode* parent = record->parents[k];
      int p = parent->position;
      if (p < 0 || p >= nodeCount_ || (*subnet)[p] != parent)
        throw std::logic_error("A node's parent lies outside its sub-network");
      parents_[static_cast<size_t>(i)].push_back(p);
    }
  }
  FindCliques(subnet);
  JoinCliques();
  AssignFamilies(subnet);
  OrderTree();
}

void VRK_cliqueEngine::FindCliques(VRK_subnet*) {
  int n = nodeCount_;
  cliques_.clear();
  elimination_ = Elimination();
  if (n < 2) return;
  Elimination& e = elimination_;
  e.order.reserve(static_cast<size_t>(n));
  e.formed.assign(static_cast<size_t>(n), -1);
  e.containing.assign(static_cast<size_t>(n), -1);
  e.neighbourStart.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int> start(static_cast<size_t>(n), 0), count(static_cast<size_t>(n), 0);
  std::vector<std::vector<int>> cliquesOf(static_cast<size_t>(n));
  {
    std::unique_ptr<EliminationOrder> eliminator;
    if (n <= kDenseGraphLimit)
      eliminator.reset(new Eliminator<DenseGraph>(n, parents_, outcomes_, smallestWeight_));
    else
      eliminator.reset(new Eliminator<SparseGraph>(n, parents_, outcomes_, smallestWeight_));
    std::vector<int> neighbours;
    for (int step = 0; step < n - 1; step++) {
      int v = eliminator->EliminateNext(neighbours);
      e.order.push_back(v);
      start[static_cast<size_t>(v)] = static_cast<int>(e.neighbours.size());
      count[static_cast<size_t>(v)] = static_cast<int>(neighbours.size());
      e.neighbours.insert(e.neighbours.end(), neighbours.begin(), neighbours.end());
      // A clique holding the candidate holds v; only those need a look.
      bool contained = false;
      for (int c : cliquesOf[static_cast<size_t>(v)]) {
        const Clique& k = *cliques_[static_cast<size_t>(c)];
        if (k.memberCount <= static_cast<int>(neighbours.size())) continue;
        contained = true;
        for (int a : neighbours)
          if (!Contains(k.members, a)) {
            contained = false;
            break;
          }
        if (contained) {
          e.containing[static_cast<size_t>(v)] = c;
          break;
        }
      }
      if (contained) continue;
      neighbours.insert(std::lower_bound(neighbours.begin(), neighbours.end(), v), v);
      std::unique_ptr<Clique> clique(new Clique());
      clique->index = static_cast<int>(cliques_.size());
      clique->memberCount = static_cast<int>(neighbours.size());
      int64_t size = 1;
      for (int a : neighbours) {
        clique->members.Add(a);
        clique->outcomeCounts.Add(outcomes_[static_cast<size_t>(a)]);
        if (size <= INT_MAX) size *= outcomes_[static_cast<size_t>(a)];
        cliquesOf[static_cast<size_t>(a)].push_back(clique->index);
      }
      clique->tableSize = CheckedTableSize(size);
      e.formed[static_cast<size_t>(v)] = e.containing[static_cast<size_t>(v)] = clique->index;
      cliques_.push_back(std::move(clique));
    }
    // The node never eliminated comes last.
    std::vector<char> eliminated(static_cast<size_t>(n), 0);
    for (int v : e.order) eliminated[static_cast<size_t>(v)] = 1;
    for (int a = 0; a < n; a++)
      if (!eliminated[static_cast<size_t>(a)]) {
        e.order.push_back(a);
        start[static_cast<size_t>(a)] = static_cast<int>(e.neighbours.size());
      }
  }
  // Neighbour lists by node.
  std::vector<int> flat(e.neighbours.size());
  int at = 0;
  for (int a = 0; a < n; a++) {
    e.neighbourStart[static_cast<size_t>(a)] = at;
    for (int j = 0; j < count[static_cast<size_t>(a)]; j++)
      flat[static_cast<size_t>(at++)] =
          e.neighbours[static_cast<size_t>(start[static_cast<size_t>(a)] + j)];
  }
  e.neighbourStart[static_cast<size_t>(n)] = at;
  e.neighbours.swap(flat);
  // Only a node without any neighbour can be left out (the one never
  // eliminated); a sub-network is connected, but a lone node still gets a
  // clique of its own so that its table has a home.
  for (int a = 0; a < n; a++) {
    if (!cliquesOf[static_cast<size_t>(a)].empty()) continue;
    std::unique_ptr<Clique> clique(new Clique());
    clique->index = static_cast<int>(cliques_.size());
    clique->memberCount = 1;
    clique->members.Add(a);
    clique->outcomeCounts.Add(outcomes_[static_cast<size_t>(a)]);
    clique->tableSize = outcomes_[static_cast<size_t>(a)];
    cliquesOf[static_cast<size_t>(a)].push_back(clique->index);
    e.formed[static_cast<size_t>(a)] = e.containing[static_cast<size_t>(a)] = clique->index;
    cliques_.push_back(std::move(clique));
  }
}

// The tree follows the elimination: the candidate of v (v and its
// neighbours N(v) when it was eliminated) lies in the clique it formed;
// N(v) also lies in the candidate of its parent, the neighbour eliminated
// first after v, so the two cliques are joined with separator N(v). A
// candidate that formed no clique is that of one of its children w (whose
// N(w) has one member more) less w, and belongs to w's clique.
// The result is a junction tree: a maximum spanning tree of the cliques by
// separator size.
void VRK_cliqueEngine::JoinCliques() {
  int k = static_cast<int>(cliques_.size());
  separators_.clear();
  if (k <= 1) {
    if (k == 1) cliques_[0]->childSeparatorCount = 0;
    elimination_ = Elimination();
    return;
  }
  const Elimination& e = elimination_;
  int n = nodeCount_;
  std::vector<int> step(static_cast<size_t>(n), 0);
  for (size_t i = 0; i < e.order.size(); i++)
    step[static_cast<size_t>(e.order[i])] = static_cast<int>(i);
  auto first = [&e](int v) {
    return e.neighbours.begin() + e.neighbourStart[static_cast<size_t>(v)];
  };
  auto last = [&e](int v) {
    return e.neighbours.begin() + e.neighbourStart[static_cast<size_t>(v) + 1];
  };
  auto size = [&e](int v) {
    return e.neighbourStart[static_cast<size_t>(v) + 1] - e.neighbourStart[static_cast<size_t>(v)];
  };
  // Parent in the elimination tree: the neighbour eliminated first.
  std::vector<int> parent(static_cast<size_t>(n), -1);
  std::vector<std::vector<int>> children(static_cast<size_t>(n));
  for (int v : e.order) {
    for (auto a = first(v); a != last(v); ++a)
      if (parent[static_cast<size_t>(v)] < 0 ||
          step[static_cast<size_t>(*a)] < step[static_cast<size_t>(parent[static_cast<size_t>(v)])])
        parent[static_cast<size_t>(v)] = *a;
    if (parent[static_cast<size_t>(v)] >= 0)
      children[static_cast<size_t>(parent[static_cast<size_t>(v)])].push_back(v);
  }
  std::vector<int> clique(static_cast<size_t>(n), -1);
  for (int v : e.order) {
    int c = e.formed[static_cast<size_t>(v)];
    if (c < 0)
      for (int w : children[static_cast<size_t>(v)])
        if (size(w) == size(v) + 1) {
          c = clique[static_cast<size_t>(w)];
          break;
        }
    clique[static_cast<size_t>(v)] = c >= 0 ? c : e.containing[static_cast<size_t>(v)];
  }
  std::vector<int> root(static_cast<size_t>(k));
  std::iota(root.begin(), root.end(), 0);
  auto join = [&](int a, int b, int v) {
    int ra = Find(root, a), rb = Find(root, b);
    if (ra == rb) return;
    root[static_cast<size_t>(ra)] = rb;
    std::unique_ptr<Separator> s(new Separator());
    s->first = std::min(a, b);
    s->second = std::max(a, b);
    s->weight = static_cast<int64_t>(cliques_[static_cast<size_t>(a)]->tableSize) +
                cliques_[static_cast<size_t>(b)]->tableSize;
    if (v >= 0)
      for (auto m = first(v); m != last(v); ++m)
        s->members.Add({*m, outcomes_[static_cast<size_t>(*m)]});
    separators_.push_back(std::move(s));
  };
  // Every node's candidate joined to its parent's, the separator its
  // neighbours; edges inside one clique vanish.
  for (int v : e.order) {
    int c = clique[static_cast<size_t>(v)], p = parent[static_cast<size_t>(v)];
    if (c < 0 || p < 0) continue;
    int q = clique[static_cast<size_t>(p)];
    if (q >= 0 && q != c) join(c, q, v);
  }
  // Pieces that share no node (a sub-network is connected, so only as a
  // safeguard) are joined through empty separators.
  for (int c = 1; c < k; c++) join(0, c, -1);
  elimination_ = Elimination();
  Rehang();
  for (int s = 0; s < static_cast<int>(separators_.size()); s++) {
    cliques_[static_cast<size_t>(separators_[static_cast<size_t>(s)]->first)]->separators.Add(s);
    cliques_[static_cast<size_t>(separators_[static_cast<size_t>(s)]->second)]->separators.Add(s);
  }
  for (auto& q : cliques_) q->childSeparatorCount = q->separators.GetSize();
}

// The tree rebuilt breadth first from the clique with the smallest table:
// each clique, in that order, is joined to the smallest clique already placed
// that holds its separator. Whatever it shares with the placed cliques lies
// in that separator, so the result is again a junction tree; but a large
// clique is no longer the hub of many small ones that share a node with it,
// which would have its table walked once for each of them.
void VRK_cliqueEngine::Rehang() {
  int k = static_cast<int>(cliques_.size());
  std::vector<std::vector<int>> touching(static_cast<size_t>(k));
  for (int s = 0; s < static_cast<int>(separators_.size()); s++) {
    touching[static_cast<size_t>(separators_[static_cast<size_t>(s)]->first)].push_back(s);
    touching[static_cast<size_t>(separators_[static_cast<size_t>(s)]->second)].push_back(s);
  }
  int root = 0;
  for (int c = 1; c < k; c++)
    if (cliques_[static_cast<size_t>(c)]->tableSize <
        cliques_[static_cast<size_t>(root)]->tableSize)
      root = c;
  // Cliques holding each node, in the order formed.
  std::vector<int> start(static_cast<size_t>(nodeCount_) + 1, 0);
  for (const auto& q : cliques_)
    for (int m = 0; m < q->memberCount; m++) start[static_cast<size_t>(q->members[m]) + 1]++;
  for (int a = 0; a < nodeCount_; a++)
    start[static_cast<size_t>(a) + 1] += start[static_cast<size_t>(a)];
  std::vector<int> holders(static_cast<size_t>(start[static_cast<size_t>(nodeCount_)]));
  {
    std::vector<int> next(start.begin(), start.end() - 1);
    for (int c = 0; c < k; c++) {
      const Clique& q = *cliques_[static_cast<size_t>(c)];
      for (int m = 0; m < q.memberCount; m++)
        holders[static_cast<size_t>(next[static_cast<size_t>(q.members[m])]++)] = c;
    }
  }
  // Each node's holders from the smallest table up, in the order formed
  // among equals: the first that qualifies below is the one wanted, and a
  // node held by hundreds of cliques of one size is not walked for each.
  for (int a = 0; a < nodeCount_; a++)
    std::stable_sort(holders.begin() + start[static_cast<size_t>(a)], holders.begin() + start[static_cast<size_t>(a) + 1],
                     [this](int x, int y) {
                       return cliques_[static_cast<size_t>(x)]->tableSize < cliques_[static_cast<size_t>(y)]->tableSize;
                     });
  std::vector<char> placed(static_cast<size_t>(k), 0);
  std::vector<int> order{root}, via(static_cast<size_t>(k), -1);
  std::vector<std::unique_ptr<Separator>> rebuilt;
  placed[static_cast<size_t>(root)] = 1;
  for (size_t at = 0; at < order.size(); at++) {
    int c = order[at];
    if (c != root) {
      std::unique_ptr<Separator>& old =
          separators_[static_cast<size_t>(via[static_cast<size_t>(c)])];
      int parent = old->first == c ? old->second : old->first;
      int rarest = -1;
      for (int m = 0; m < old->members.GetSize(); m++) {
        int a = old->members[m].node;
        if (rarest < 0 ||
            start[static_cast<size_t>(a) + 1] - start[static_cast<size_t>(a)] <
                start[static_cast<size_t>(rarest) + 1] - start[static_cast<size_t>(rarest)])
          rarest = a;
      }
      // The placed clique of the smallest table (the first formed among
      // equals) that holds the whole separator and is smaller than the
      // old neighbour.
      const int64_t neighbourSize = cliques_[static_cast<size_t>(parent)]->tableSize;
      if (rarest >= 0)
        for (int j = start[static_cast<size_t>(rarest)]; j < start[static_cast<size_t>(rarest) + 1];
             j++) {
          int h = holders[static_cast<size_t>(j)];
          const Clique& other = *cliques_[static_cast<size_t>(h)];
          if (other.tableSize >= neighbourSize) break;
          if (!placed[static_cast<size_t>(h)]) continue;
          bool all = true;
          for (int m = 0; m < old->members.GetSize() && all; m++)
            all = Contains(other.members, old->members[m].node);
          if (all) {
            parent = h;
            break;
          }
        }
      std::unique_ptr<Separator> s = std::move(old);
      s->first = parent;
      s->second = c;
      s->weight = static_cast<int64_t>(cliques_[static_cast<size_t>(parent)]->tableSize) +
                  cliques_[static_cast<size_t>(c)]->tableSize;
      rebuilt.push_back(std::move(s));
      placed[static_cast<size_t>(c)] = 1;
    }
    // The old tree's edges lead on; the one c was reached by has moved.
    for (int s : touching[static_cast<size_t>(c)]) {
      if (separators_[static_cast<size_t>(s)] == nullptr) continue;
      const Separator& sep = *separators_[static_cast<size_t>(s)];
      int other = sep.first == c ? sep.second : sep.first;
      if (via[static_cast<size_t>(other)] >= 0 || other == root) continue;
      via[static_cast<size_t>(other)] = s;
      order.push_back(other);
    }
  }
  separators_.swap(rebuilt);
}

void VRK_cliqueEngine::AssignFamilies(VRK_subnet*) {
  home_.assign(static_cast<size_t>(nodeCount_), -1);
  std::vector<int> bySize(cliques_.size());
  std::iota(bySize.begin(), bySize.end(), 0);
  std::stable_sort(bySize.begin(), bySize.end(), [this](int a, int b) {
    return cliques_[static_cast<size_t>(a)]->tableSize <
           cliques_[static_cast<size_t>(b)]->tableSize;
  });
  for (int c : bySize) {
    const Clique& q = *cliques_[static_cast<size_t>(c)];
    for (int m = 0; m < q.memberCount; m++) {
      int a = q.members[m];
      if (home_[static_cast<size_t>(a)] >= 0) continue;
      const std::vector<int>& ps = parents_[static_cast<size_t>(a)];
      if (static_cast<int>(ps.size()) >= q.memberCount) continue;
      bool all = true;
      for (int p : ps)
        if (!Contains(q.members, p)) {
          all = false;
          break;
        }
      if (all) home_[static_cast<size_t>(a)] = c;
    }
  }
  for (int a = 0; a < nodeCount_; a++)
    if (home_[static_cast<size_t>(a)] < 0)
      throw std::logic_error("A node's family lies in no clique");
}

void VRK_cliqueEngine::OrderTree() {
  int k = static_cast<int>(cliques_.size());
  if (k < 2) return;
  int root = 0;
  for (int c = 1; c < k; c++)
    if (cliques_[static_cast<size_t>(c)]->tableSize <
        cliques_[static_cast<size_t>(root)]->tableSize)
      root = c;
  std::vector<int> placed{root}, order;
  placed.reserve(static_cast<size_t>(k));
  for (size_t at = 0; at < placed.size(); at++) {
    Clique& q = *cliques_[static_cast<size_t>(placed[at])];
    for (int t = 0; t < q.childSeparatorCount; t++) {
      int s = q.separators[t];
      order.push_back(s);
      Separator& sep = *separators_[static_cast<size_t>(s)];
      if (sep.first != placed[at]) std::swap(sep.first, sep.second);
      Clique& child = *cliques_[static_cast<size_t>(sep.second)];
      placed.push_back(sep.second);
      int last = child.childSeparatorCount - 1;
      for (int j = 0; j <= last; j++)
        if (child.separators[j] == s) {
          std::swap(child.separators[j], child.separators[last]);
          break;
        }
      child.childSeparatorCount--;
      child.parentSeparator = s;
    }
  }
  // New numbering: breadth-first positions.
  std::vector<int> newClique(static_cast<size_t>(k)), newSeparator(order.size());
  for (int i = 0; i < k; i++) newClique[static_cast<size_t>(placed[static_cast<size_t>(i)])] = i;
  for (size_t i = 0; i < order.size(); i++)
    newSeparator[static_cast<size_t>(order[i])] = static_cast<int>(i);
  std::vector<std::unique_ptr<Clique>> cliques(static_cast<size_t>(k));
  std::vector<std::unique_ptr<Separator>> separators(order.size());
  for (int i = 0; i < k; i++) {
    std::unique_ptr<Clique>& q = cliques_[static_cast<size_t>(placed[static_cast<size_t>(i)])];
    q->index = i;
    for (int j = 0; j < q->separators.GetSize(); j++)
      q->separators[j] = newSeparator[static_cast<size_t>(q->separators[j])];
    if (q->parentSeparator >= 0)
      q->parentSeparator = newSeparator[static_cast<size_t>(q->parentSeparator)];
    cliques[static_cast<size_t>(i)] = std::move(q);
  }
  for (size_t i = 0; i < order.size(); i++) {
    std::unique_ptr<Separator>& s = separators_[static_cast<size_t>(order[i])];
    s->index = static_cast<int>(i);
    s->first = newClique[static_cast<size_t>(s->first)];
    s->second = newClique[static_cast<size_t>(s->second)];
    separators[i] = std::move(s);
  }
  cliques_.swap(cliques);
  separators_.swap(separators);
  for (int& h : home_) h = newClique[static_cast<size_t>(h)];
  // The parent separator's members become the clique's last members, in the
  // separator's order.
  for (auto& q : cliques_) {
    if (q->parentSeparator < 0) continue;
    const Separator& s = *separators_[static_cast<size_t>(q->parentSeparator)];
    int tail = q->memberCount - 1;
    for (int j = s.members.GetSize() - 1; j >= 0; j--, tail--) {
      int at = q->members.FindPosition(s.members[j].node);
      std::swap(q->members[at], q->members[tail]);
      std::swap(q->outcomeCounts[at], q->outcomeCounts[tail]);
    }
  }
}
