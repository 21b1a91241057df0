// Construction of the clique engine's tree from one sub-network.
#include "inference/clique_engine.h"

#include <algorithm>
#include <climits>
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

// The elimination state: adjacency as ascending neighbour lists, and the
// binary min-heap of nodes keyed on (fill-in, weight).
class Eliminator {
 public:
  Eliminator(int n, const std::vector<std::vector<int>>& parents, const std::vector<int>& outcomes)
      : n_(n), outcomes_(outcomes), adjacent_(static_cast<size_t>(n)), fillIn_(static_cast<size_t>(n), 0),
        weight_(static_cast<size_t>(n), 0), heap_(static_cast<size_t>(n)), position_(static_cast<size_t>(n)),
        stamp_(static_cast<size_t>(n), 0) {
    // Moral graph: each node joined to its parents, the parents to each other.
    for (int i = 0; i < n; i++) {
      const std::vector<int>& ps = parents[static_cast<size_t>(i)];
      for (size_t a = 0; a < ps.size(); a++) {
        Link(i, ps[a]);
        for (size_t b = a + 1; b < ps.size(); b++) Link(ps[a], ps[b]);
      }
    }
    for (std::vector<int>& list : adjacent_) {
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
    }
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
  int EliminateNext(std::vector<int>& neighbours) {
    int v = heap_[0];
    size_--;
    if (size_ > 0) {
      heap_[0] = heap_[static_cast<size_t>(size_)];
      position_[static_cast<size_t>(heap_[0])] = 0;
      SiftDown(0);
    }
    neighbours = adjacent_[static_cast<size_t>(v)];
    int f = fillIn_[static_cast<size_t>(v)];
    if (f != 0 && f != kNoNeighbour)
      for (int a : neighbours) Merge(a, neighbours);
    for (int a : neighbours) {
      std::vector<int>& list = adjacent_[static_cast<size_t>(a)];
      list.erase(std::lower_bound(list.begin(), list.end(), v));
    }
    adjacent_[static_cast<size_t>(v)].clear();
    for (int u : neighbours) {
      Recompute(u);
      SiftDown(position_[static_cast<size_t>(u)]);
      SiftUp(position_[static_cast<size_t>(u)]);
    }
    return v;
  }

 private:
  void Link(int a, int b) {
    adjacent_[static_cast<size_t>(a)].push_back(b);
    adjacent_[static_cast<size_t>(b)].push_back(a);
  }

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

  // Fill-in: pairs of neighbours not adjacent; weight: the outcome counts of
  // the node and its neighbours multiplied (saturating).
  void Recompute(int u) {
    const std::vector<int>& nb = adjacent_[static_cast<size_t>(u)];
    if (nb.empty()) {
      fillIn_[static_cast<size_t>(u)] = kNoNeighbour;
      return;
    }
    ++token_;
    for (int a : nb) stamp_[static_cast<size_t>(a)] = token_;
    int64_t adjacentEnds = 0;
    for (int a : nb)
      for (int b : adjacent_[static_cast<size_t>(a)])
        if (stamp_[static_cast<size_t>(b)] == token_) adjacentEnds++;
    int64_t d = static_cast<int64_t>(nb.size());
    int64_t fill = d * (d - 1) / 2 - adjacentEnds / 2;
    fillIn_[static_cast<size_t>(u)] = fill >= kNoNeighbour ? kNoNeighbour - 1 : static_cast<int>(fill);
    int64_t w = outcomes_[static_cast<size_t>(u)];
    for (int a : nb) {
      int64_t c = outcomes_[static_cast<size_t>(a)];
      // Outcome counts fit 31 bits: below 2^32 the product cannot overflow.
      w = w >= (int64_t(1) << 32) && c > 0 && w > INT64_MAX / c ? INT64_MAX : w * c;
    }
    weight_[static_cast<size_t>(u)] = w;
  }

  bool Less(int a, int b) const {
    int fa = fillIn_[static_cast<size_t>(a)], fb = fillIn_[static_cast<size_t>(b)];
    return fa < fb || (fa == fb && weight_[static_cast<size_t>(a)] < weight_[static_cast<size_t>(b)]);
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
      if (c + 1 < size_ && Less(heap_[static_cast<size_t>(c + 1)], heap_[static_cast<size_t>(c)])) c++;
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

  int n_;
  const std::vector<int>& outcomes_;
  std::vector<std::vector<int>> adjacent_;
  std::vector<int> fillIn_;
  std::vector<int64_t> weight_;
  std::vector<int> heap_;
  std::vector<int> position_;
  int size_ = 0;
  std::vector<int> stamp_;
  int token_ = 0;
  std::vector<int> merged_;
};

// A candidate pair of cliques while the tree is joined: the number of
// members they share and their combined table size.
struct Candidate {
  int first;
  int second;
  int shared;
  int64_t weight;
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
  if (n < 2) return;
  std::vector<std::vector<int>> cliquesOf(static_cast<size_t>(n));
  {
    Eliminator eliminator(n, parents_, outcomes_);
    std::vector<int> neighbours;
    for (int step = 0; step < n - 1; step++) {
      int v = eliminator.EliminateNext(neighbours);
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
        if (contained) break;
      }
      if (contained) continue;
      neighbours.push_back(v);
      std::sort(neighbours.begin(), neighbours.end());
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
      cliques_.push_back(std::move(clique));
    }
  }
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
    cliques_.push_back(std::move(clique));
  }
}

void VRK_cliqueEngine::JoinCliques() {
  int k = static_cast<int>(cliques_.size());
  separators_.clear();
  if (k <= 1) {
    if (k == 1) cliques_[0]->childSeparatorCount = 0;
    return;
  }
  // Pairs that share a member, in the order (0,1), (0,2), ..., (1,2), ...;
  // each shared member lists the pair once, so a pair's count of entries is
  // its number of shared members.
  std::vector<std::vector<int>> cliquesOf(static_cast<size_t>(nodeCount_));
  for (int c = 0; c < k; c++) {
    const Clique& q = *cliques_[static_cast<size_t>(c)];
    for (int m = 0; m < q.memberCount; m++) cliquesOf[static_cast<size_t>(q.members[m])].push_back(c);
  }
  std::vector<int64_t> keys;
  for (const std::vector<int>& list : cliquesOf)
    for (size_t a = 0; a < list.size(); a++)
      for (size_t b = a + 1; b < list.size(); b++)
        keys.push_back(static_cast<int64_t>(list[a]) * k + list[b]);
  std::sort(keys.begin(), keys.end());
  std::vector<Candidate> candidates;
  for (size_t i = 0; i < keys.size();) {
    size_t j = i;
    while (j < keys.size() && keys[j] == keys[i]) j++;
    Candidate c;
    c.first = static_cast<int>(keys[i] / k);
    c.second = static_cast<int>(keys[i] % k);
    c.shared = static_cast<int>(j - i);
    c.weight = static_cast<int64_t>(cliques_[static_cast<size_t>(c.first)]->tableSize) +
               cliques_[static_cast<size_t>(c.second)]->tableSize;
    candidates.push_back(c);
    i = j;
  }
  // More members first, then the smaller combined table; among equals the
  // pair order above.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    if (x.shared != y.shared) return x.shared > y.shared;
    return x.weight < y.weight;
  });
  std::vector<int> root(static_cast<size_t>(k));
  std::iota(root.begin(), root.end(), 0);
  std::vector<Candidate> accepted;
  auto walk = [&](const std::vector<Candidate>& list) {
    for (const Candidate& c : list) {
      if (static_cast<int>(accepted.size()) == k - 1) return;
      int a = Find(root, c.first), b = Find(root, c.second);
      if (a == b) continue;
      root[static_cast<size_t>(a)] = b;
      accepted.push_back(c);
    }
  };
  walk(candidates);
  // Pairs without a common member come last; they are needed only when the
  // cliques do not already connect.
  if (static_cast<int>(accepted.size()) < k - 1) {
    std::vector<Candidate> disjoint;
    size_t next = 0;
    for (int a = 0; a < k; a++)
      for (int b = a + 1; b < k; b++) {
        int64_t key = static_cast<int64_t>(a) * k + b;
        while (next < keys.size() && keys[next] < key) next++;
        if (next < keys.size() && keys[next] == key) continue;
        disjoint.push_back({a, b, 0,
                            static_cast<int64_t>(cliques_[static_cast<size_t>(a)]->tableSize) +
                                cliques_[static_cast<size_t>(b)]->tableSize});
      }
    std::stable_sort(disjoint.begin(), disjoint.end(),
                     [](const Candidate& x, const Candidate& y) { return x.weight < y.weight; });
    walk(disjoint);
  }
  // The accepted pairs become the separators, their members the common
  // members in ascending order with the outcome counts of the first clique.
  for (const Candidate& c : accepted) {
    std::unique_ptr<Separator> s(new Separator());
    s->first = c.first;
    s->second = c.second;
    s->weight = c.weight;
    const Clique& a = *cliques_[static_cast<size_t>(c.first)];
    const Clique& b = *cliques_[static_cast<size_t>(c.second)];
    for (int i = 0, j = 0; i < a.memberCount && j < b.memberCount;) {
      if (a.members[i] < b.members[j]) {
        i++;
      } else if (b.members[j] < a.members[i]) {
        j++;
      } else {
        s->members.Add({a.members[i], a.outcomeCounts[i]});
        i++;
        j++;
      }
    }
    separators_.push_back(std::move(s));
  }
  for (int s = 0; s < static_cast<int>(separators_.size()); s++) {
    cliques_[static_cast<size_t>(separators_[static_cast<size_t>(s)]->first)]->separators.Add(s);
    cliques_[static_cast<size_t>(separators_[static_cast<size_t>(s)]->second)]->separators.Add(s);
  }
  for (auto& q : cliques_) q->childSeparatorCount = q->separators.GetSize();
}

void VRK_cliqueEngine::AssignFamilies(VRK_subnet*) {
  home_.assign(static_cast<size_t>(nodeCount_), -1);
  std::vector<int> bySize(cliques_.size());
  std::iota(bySize.begin(), bySize.end(), 0);
  std::stable_sort(bySize.begin(), bySize.end(), [this](int a, int b) {
    return cliques_[static_cast<size_t>(a)]->tableSize < cliques_[static_cast<size_t>(b)]->tableSize;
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
    if (home_[static_cast<size_t>(a)] < 0) throw std::logic_error("A node's family lies in no clique");
}

void VRK_cliqueEngine::OrderTree() {
  int k = static_cast<int>(cliques_.size());
  if (k < 2) return;
  int root = 0;
  for (int c = 1; c < k; c++)
    if (cliques_[static_cast<size_t>(c)]->tableSize < cliques_[static_cast<size_t>(root)]->tableSize) root = c;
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
  for (size_t i = 0; i < order.size(); i++) newSeparator[static_cast<size_t>(order[i])] = static_cast<int>(i);
  std::vector<std::unique_ptr<Clique>> cliques(static_cast<size_t>(k));
  std::vector<std::unique_ptr<Separator>> separators(order.size());
  for (int i = 0; i < k; i++) {
    std::unique_ptr<Clique>& q = cliques_[static_cast<size_t>(placed[static_cast<size_t>(i)])];
    q->index = i;
    for (int j = 0; j < q->separators.GetSize(); j++) q->separators[j] = newSeparator[static_cast<size_t>(q->separators[j])];
    if (q->parentSeparator >= 0) q->parentSeparator = newSeparator[static_cast<size_t>(q->parentSeparator)];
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
