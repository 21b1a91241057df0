/*
 * Checks a clique triangulator by running it beside a slow elimination written out here, and
 * against cliques worked out by hand on small graphs. A graph travels as state counts and parent
 * lists. ReferenceElimination joins each family into a complete set and Run eliminates nodes,
 * recording cliques; Triangulate flattens the same lists for the engine and copies its cliques
 * into the same RefClique form. ExpectSameAsReference compares the two position by position, so
 * the order in which cliques are made matters as much as their contents. Two tests go through
 * VRK_jointree instead, for the member limit and the assignment of families.
 */
#include "inference/triangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "inference/clique.h"
#include "inference/jointree.h"
#include "support/table_subnet.h"
#include "support/seed_count.h"

namespace triangulator_test {

namespace {

// ---- A literal, quadratic elimination to compare against ---------------------
// Adjacency matrix, neighbour lists in insertion order, cached weights that
// are multiplied and divided, full scans for simplicial nodes and for the
// criterion: the slow textbook form of the same elimination.
struct RefClique {
  int64_t weight;
  // Both are sorted before the clique is stored, which std::includes in Run relies on. The
  // separator holds the members that still have neighbours outside the clique.
  std::vector<int> members, separator;
  // Index into the clique list; Run sets it only after a complete elimination, and the last clique
  // keeps -1.
  int parent = -1;
};

// Edges change only in Connect and Eliminate, which keep matrix, neighbour lists and cached
// weights in step. Run consumes the graph and does not reset cliques or total_, so an object
// serves for one run. State counts must be at least 1, because Eliminate divides by them.
class ReferenceElimination {
 public:
  ReferenceElimination(const std::vector<int>& states, const std::vector<std::vector<int>>& parents)
      : n_(static_cast<int>(states.size())), states_(states) {
    adj_.assign(static_cast<size_t>(n_), std::vector<char>(static_cast<size_t>(n_), 0));
    nb_.assign(static_cast<size_t>(n_), {});
    // A node's weight is its own state count times those of its neighbours; it starts without
    // neighbours and Connect multiplies the rest in.
    weight_.assign(states.begin(), states.end());
    elim_.assign(static_cast<size_t>(n_), 0);
    for (int i = 0; i < n_; i++) {
      const std::vector<int>& ps = parents[static_cast<size_t>(i)];
      // The adjacency test keeps an edge from being entered twice: a second entry would multiply
      // the weight again and outlive the single removal in Eliminate.
      for (int p : ps)
        if (!Adj(i, p)) Connect(i, p);
      // Parents of a common child are joined to each other, so that some clique can hold the whole
      // family.
      for (size_t a = 0; a < ps.size(); a++)
        for (size_t b = a + 1; b < ps.size(); b++)
          if (!Adj(ps[a], ps[b])) Connect(ps[a], ps[b]);
    }
  }

  bool Run(int64_t limit, int criterion) {
    limit_ = limit == 0 ? 268435456 : limit == -1 ? (int64_t(1) << 60) - 1 : limit;
    if (criterion == 0) criterion = 1;
    int done = 0;
    auto count = [&]() {
      done = 0;
      for (char e : elim_) done += e;
      return done;
    };
    while (count() < n_) {
      // Simplicial nodes go first, as they need no new edges. Their total is held against the
      // limit at once only if they finish the graph; otherwise an overrun shows after the next
      // chosen clique. The number of cliques in a failed run depends on this.
      if (!Simplicial()) return false;
      if (count() == n_) {
        if (total_ > limit_) return false;
        break;
      }
      int kind = std::abs(criterion);
      // Tested only once a choice is due, so a graph made of simplicial eliminations alone
      // succeeds under any criterion.
      if (kind < 1 || kind > 3) return false;
      int best = -1;
      int64_t bestW = 0, bestF = 0;
      for (int s = 0; s < n_; s++) {
        // The sign sets the scan direction. The comparisons below are strict, so among equals the
        // first node scanned wins: the lowest index for a positive criterion, the highest for a
        // negative one.
        int v = criterion > 0 ? s : n_ - 1 - s;
        if (elim_[static_cast<size_t>(v)]) continue;
        int64_t w = Weight(v);
        // A weight of 0 means the product does not fit 64 bits; such a node is no candidate, and
        // the run fails if no other is left.
        if (w == 0) continue;
        int64_t f = kind == 1 ? 0 : FillIn(v);
        bool better = best < 0;
        if (!better && kind == 1) better = w < bestW;
        // Kind 2 puts the fewest new edges first and breaks ties by weight; kind 3 does the
        // reverse.
        if (!better && kind == 2) better = f < bestF || (f == bestF && w < bestW);
        if (!better && kind == 3) better = w < bestW || (w == bestW && f < bestF);
        if (better) {
          best = v;
          bestW = w;
          bestF = f;
        }
      }
      if (best < 0) return false;
      std::vector<int> nbs = nb_[static_cast<size_t>(best)];
      // MakeClique expects the neighbours to be joined pairwise. These edges run between
      // neighbours only, so the weight found in the scan still holds for the chosen node.
      for (size_t a = 0; a < nbs.size(); a++)
        for (size_t b = a + 1; b < nbs.size(); b++)
          if (!Adj(nbs[a], nbs[b])) Connect(nbs[a], nbs[b]);
      if (!MakeClique(best, bestW)) return false;
      if (total_ > limit_) return false;
    }
    for (size_t c = 0; c + 1 < cliques.size(); c++) {
      const std::vector<int>& sep = cliques[c].separator;
      // The parent is the first later clique that contains the separator. An empty separator is
      // contained in any clique, so separate components are linked into one tree through the next
      // clique.
      for (size_t d = c + 1; d < cliques.size(); d++) {
        const std::vector<int>& m = cliques[d].members;
        if (std::includes(m.begin(), m.end(), sep.begin(), sep.end())) {
          cliques[c].parent = static_cast<int>(d);
          break;
        }
      }
    }
    return true;
  }

  std::vector<RefClique> cliques;
  int64_t total_ = 0;

 private:
  bool Adj(int a, int b) const { return adj_[static_cast<size_t>(a)][static_cast<size_t>(b)] != 0; }
  // Returns 0 on overflow, and 0 stays 0 in further products, so one overflow marks the whole
  // weight as unknown.
  static int64_t Mul(int64_t w, int s) {
    int64_t r;
    if (w == 0 || __builtin_mul_overflow(w, static_cast<int64_t>(s), &r)) return 0;
    return r;
  }
  void Connect(int a, int b) {
    adj_[static_cast<size_t>(a)][static_cast<size_t>(b)] = adj_[static_cast<size_t>(b)][static_cast<size_t>(a)] = 1;
    nb_[static_cast<size_t>(a)].push_back(b);
    nb_[static_cast<size_t>(b)].push_back(a);
    weight_[static_cast<size_t>(a)] = Mul(weight_[static_cast<size_t>(a)], states_[static_cast<size_t>(b)]);
    weight_[static_cast<size_t>(b)] = Mul(weight_[static_cast<size_t>(b)], states_[static_cast<size_t>(a)]);
  }
  int64_t Weight(int v) {
    // A cached 0 is worked out afresh, since neighbours eliminated meanwhile may have brought the
    // product back into range.
    if (weight_[static_cast<size_t>(v)] != 0) return weight_[static_cast<size_t>(v)];
    int64_t w = states_[static_cast<size_t>(v)];
    const std::vector<int>& l = nb_[static_cast<size_t>(v)];
    for (size_t k = l.size(); k-- > 0;) {
      w = Mul(w, states_[static_cast<size_t>(l[k])]);
      if (w == 0) return 0;
    }
    return weight_[static_cast<size_t>(v)] = w;
  }
  // Counts the pairs of neighbours not yet joined; 0 means the node is simplicial, which includes
  // a node without neighbours.
  int64_t FillIn(int v) const {
    const std::vector<int>& l = nb_[static_cast<size_t>(v)];
    int64_t f = 0;
    for (size_t a = 0; a < l.size(); a++)
      for (size_t b = a + 1; b < l.size(); b++) f += !Adj(l[a], l[b]);
    return f;
  }
  void Eliminate(int v) {
    for (int u : nb_[static_cast<size_t>(v)]) {
      // Removal moves the last entry into the gap, so lists do not keep pure insertion order after
      // an elimination.
      std::vector<int>& l = nb_[static_cast<size_t>(u)];
      *std::find(l.begin(), l.end(), v) = l.back();
      l.pop_back();
      adj_[static_cast<size_t>(u)][static_cast<size_t>(v)] = adj_[static_cast<size_t>(v)][static_cast<size_t>(u)] = 0;
      // The division is exact because the cached product contains this factor: 24 = 2 * 3 * 4
      // becomes 12 when a two-state neighbour goes. An overflowed 0 stays 0.
      weight_[static_cast<size_t>(u)] /= states_[static_cast<size_t>(v)];
    }
    nb_[static_cast<size_t>(v)].clear();
    elim_[static_cast<size_t>(v)] = 1;
  }
  // Requires v's neighbours to be joined pairwise. Eliminates v along with every neighbour that
  // has no link outside the clique; the others form the separator.
  bool MakeClique(int v, int64_t w) {
    RefClique c;
    c.weight = w;
    c.members.push_back(v);
    // Copied because Eliminate clears v's own list.
    std::vector<int> saved = nb_[static_cast<size_t>(v)];
    int d = static_cast<int>(saved.size());
    Eliminate(v);
    // The number of clique members still in the graph that each remaining member is linked to. A
    // neighbour with exactly this degree has no link elsewhere and can go too, which lowers the
    // count by one for the rest.
    int r = d - 1;
    bool ok = true;
    for (int k = d - 1; k >= 0; k--) {
      // Thirty members are allowed; this is reached only when a 31st is waiting. The clique is
      // still stored, so failed runs count it as well.
      if (c.members.size() == 30) {
        ok = false;
        break;
      }
      int u = saved[static_cast<size_t>(k)];
      c.members.push_back(u);
      if (static_cast<int>(nb_[static_cast<size_t>(u)].size()) == r) {
        Eliminate(u);
        r--;
      } else {
        c.separator.push_back(u);
      }
    }
    std::sort(c.members.begin(), c.members.end());
    std::sort(c.separator.begin(), c.separator.end());
    cliques.push_back(c);
    // The sum saturates instead of wrapping, so a huge total still exceeds the limit.
    if (__builtin_add_overflow(total_, w, &total_)) total_ = INT64_MAX;
    return ok;
  }
  bool Simplicial() {
    bool any;
    // An elimination can make a node earlier in the scan simplicial, so passes repeat until one
    // finds nothing.
    do {
      any = false;
      for (int i = 0; i < n_; i++) {
        if (elim_[static_cast<size_t>(i)] || FillIn(i) != 0) continue;
        int64_t w = Weight(i);
        if (w == 0 || !MakeClique(i, w)) return false;
        any = true;
      }
    } while (any);
    return true;
  }

  int n_;
  std::vector<int> states_;
  std::vector<std::vector<char>> adj_;
  std::vector<std::vector<int>> nb_;
  // Products over the node and its current neighbours; 0 stands for one that overflowed.
  std::vector<int64_t> weight_;
  std::vector<char> elim_;
  int64_t limit_ = 0;
};

// ---- Running the engine's triangulator -------------------------------------------

struct Graph {
  std::vector<int> states;
  std::vector<std::vector<int>> parents;
};

struct Result {
  bool ok;
  int64_t total;
  std::vector<RefClique> cliques;
};

Result Triangulate(const Graph& g, int64_t limit, int criterion) {
  // Node i's parents lie in flat from start[i] up to start[i + 1]. The chain 0 -> 1 -> 2 gives
  // start {0, 0, 1, 2} and flat {0, 1}.
  std::vector<int> start{0}, flat;
  for (const auto& ps : g.parents) {
    flat.insert(flat.end(), ps.begin(), ps.end());
    start.push_back(static_cast<int>(flat.size()));
  }
  VRK_cliqueStore store;
  VRK_triangulator t(static_cast<int>(g.states.size()), g.states.data(), start.data(), flat.data(), &store);
  Result r;
  r.ok = t.Triangulate(limit, criterion);
  r.total = t.GetTotalWeight();
  // Cliques are copied out, parent pointers as indices, because the store ends with this function.
  for (int c = 0; c < store.Count(); c++) {
    const VRK_clique* q = store.At(c);
    RefClique rc;
    rc.weight = q->weight;
    rc.members.assign(q->members, q->members + q->memberCount);
    rc.separator.assign(q->separator, q->separator + q->separatorCount);
    rc.parent = q->parent != nullptr ? q->parent->index : -1;
    r.cliques.push_back(rc);
  }
  return r;
}

Graph RandomGraph(std::mt19937& rng, int n, int maxParents, int maxStates) {
  Graph g;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), rng);
  g.states.resize(static_cast<size_t>(n));
  g.parents.resize(static_cast<size_t>(n));
  for (int t = 0; t < n; t++) {
    int v = order[static_cast<size_t>(t)];
    g.states[static_cast<size_t>(v)] = std::uniform_int_distribution<int>(1, maxStates)(rng);
    int k = std::uniform_int_distribution<int>(0, std::min(t, maxParents))(rng);
    // Parents come only from nodes earlier in the shuffled order, so the graph has no cycle
    // although node numbers follow no topological order.
    std::vector<int> earlier(order.begin(), order.begin() + t);
    std::shuffle(earlier.begin(), earlier.end(), rng);
    g.parents[static_cast<size_t>(v)].assign(earlier.begin(), earlier.begin() + k);
  }
  return g;
}

Graph Grid(int rows, int cols, int states) {
  Graph g;
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) {
      std::vector<int> ps;
      // Nodes are numbered row by row, and the parents are the neighbours above and to the left.
      if (r > 0) ps.push_back((r - 1) * cols + c);
      if (c > 0) ps.push_back(r * cols + c - 1);
      g.states.push_back(states);
      g.parents.push_back(ps);
    }
  return g;
}

void ExpectSameAsReference(const Graph& g, int64_t limit, int criterion, const std::string& label) {
  ReferenceElimination ref(g.states, g.parents);
  bool refOk = ref.Run(limit, criterion);
  Result r = Triangulate(g, limit, criterion);
  ASSERT_EQ(r.ok, refOk) << label;
  ASSERT_EQ(r.cliques.size(), ref.cliques.size()) << label;
  // A failed run is compared by its status and number of cliques only; its total and parents are
  // not final.
  if (!refOk) return;
  ASSERT_EQ(r.total, ref.total_) << label;
  for (size_t c = 0; c < r.cliques.size(); c++) {
    ASSERT_EQ(r.cliques[c].weight, ref.cliques[c].weight) << label << " clique " << c;
    ASSERT_EQ(r.cliques[c].members, ref.cliques[c].members) << label << " clique " << c;
    ASSERT_EQ(r.cliques[c].separator, ref.cliques[c].separator) << label << " clique " << c;
    ASSERT_EQ(r.cliques[c].parent, ref.cliques[c].parent) << label << " clique " << c;
  }
}

// ---- Tests -------------------------------------------------------------------

TEST(Triangulator, SameCliquesAsTheLiteralEliminationForEveryCriterion) {
  const int criteria[] = {0, 1, -1, 2, -2, 3, -3, 4, -5};
  for (int seed : tarsk_test::Seeds(150)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    int n = 2 + seed % 45;
    Graph g = RandomGraph(rng, n, 1 + seed % 5, 4);
    for (int criterion : criteria) {
      std::string label = "seed " + std::to_string(seed) + " criterion " + std::to_string(criterion);
      ExpectSameAsReference(g, -1, criterion, label);
      // A limit that cuts the elimination somewhere along the way.
      ReferenceElimination full(g.states, g.parents);
      // A total of 1 would halve to 0, which Run reads as the default limit of 2^28.
      if (full.Run(-1, criterion) && full.total_ > 1)
        ExpectSameAsReference(g, full.total_ / 2, criterion, label + " half limit");
    }
  }
  for (int criterion : criteria) {
    ExpectSameAsReference(Grid(25, 30, 2), -1, criterion, "grid");
    ExpectSameAsReference(Grid(9, 9, 3), -1, criterion, "ternary grid");
  }
}

// A -> B -> C: A is simplicial and goes first with clique {A, B}; B's clique
// {B, C} takes C along. The limit is met exactly or missed by one.
TEST(Triangulator, ChainMakesTwoCliquesUnderTheLimit) {
  Graph g{{2, 3, 4}, {{}, {0}, {1}}};
  // The weights are 2 * 3 = 6 and 3 * 4 = 12, so 18 is just enough.
  Result r = Triangulate(g, 18, 1);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.cliques.size(), 2u);
  EXPECT_EQ(r.cliques[0].members, (std::vector<int>{0, 1}));
  EXPECT_EQ(r.cliques[0].separator, (std::vector<int>{1}));
  EXPECT_EQ(r.cliques[0].weight, 6);
  EXPECT_EQ(r.cliques[0].parent, 1);
  EXPECT_EQ(r.cliques[1].members, (std::vector<int>{1, 2}));
  EXPECT_TRUE(r.cliques[1].separator.empty());
  EXPECT_EQ(r.cliques[1].weight, 12);
  EXPECT_EQ(r.cliques[1].parent, -1);
  EXPECT_EQ(r.total, 18);
  EXPECT_FALSE(Triangulate(g, 17, 1).ok);
  // An observed node counts 1 in every weight.
  Graph observed{{2, 1, 4}, {{}, {0}, {1}}};
  Result o = Triangulate(observed, 6, 1);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.total, 2 + 4);
}

TEST(Triangulator, LimitZeroAndMinusOne) {
  EXPECT_EQ(VRK_triangulator::EffectiveLimit(0), 268435456);
  EXPECT_EQ(VRK_triangulator::EffectiveLimit(-1), 1152921504606846975);
  EXPECT_EQ(VRK_triangulator::EffectiveLimit(77), 77);
  Graph exact{{1 << 14, 1 << 14}, {{}, {0}}};  // one clique of 2^28
  EXPECT_TRUE(Triangulate(exact, 0, 1).ok);
  Graph over{{1 << 14, (1 << 14) + 1}, {{}, {0}}};
  // 2^14 * (2^14 + 1) is 2^28 + 2^14, just above the default limit.
  EXPECT_FALSE(Triangulate(over, 0, 1).ok);
  EXPECT_TRUE(Triangulate(over, -1, 1).ok);
  // A clique whose weight does not fit 64 bits fails whatever the limit.
  Graph huge{{1 << 21, 1 << 21, 1 << 21}, {{}, {0}, {0, 1}}};
  // The three nodes are joined pairwise and weigh 2^63, one more than a signed 64-bit integer
  // holds.
  EXPECT_FALSE(Triangulate(huge, -1, 1).ok);
}

// 0 -> 1 -> 2 -> 3 -> 4 and 0 -> 4: 4 is simplicial, then the chordless cycle
// 0-1-2-3 of equal weights: criterion 1 eliminates 0 first, -1 eliminates 3.
TEST(Triangulator, TiesGoToTheFirstNodeInScanDirection) {
  Graph g{{2, 2, 2, 2, 2}, {{}, {0}, {1}, {2}, {3, 0}}};
  Result up = Triangulate(g, 0, 1);
  ASSERT_TRUE(up.ok);
  ASSERT_EQ(up.cliques.size(), 3u);
  EXPECT_EQ(up.cliques[0].members, (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(up.cliques[1].members, (std::vector<int>{0, 1, 3}));
  // Eliminating 0 joins its neighbours 1 and 3, which leaves the triangle 1-2-3 for the last
  // clique.
  EXPECT_EQ(up.cliques[1].separator, (std::vector<int>{1, 3}));
  EXPECT_EQ(up.cliques[2].members, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(up.cliques[0].parent, 1);
  EXPECT_EQ(up.cliques[1].parent, 2);
  Result down = Triangulate(g, 0, -1);
  ASSERT_TRUE(down.ok);
  ASSERT_EQ(down.cliques.size(), 3u);
  // From the other end 3 goes first and joins 0 and 2, leaving 0-1-2.
  EXPECT_EQ(down.cliques[1].members, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(down.cliques[2].members, (std::vector<int>{0, 1, 2}));
}

TEST(Triangulator, UnknownCriterionFailsOnlyWhenAChoiceIsNeeded) {
  Graph loop{{2, 2, 2, 2, 2}, {{}, {0}, {1}, {2}, {3, 0}}};
  Graph chain{{2, 2, 2}, {{}, {0}, {1}}};
  for (int criterion : {4, -5, 17}) {
    EXPECT_FALSE(Triangulate(loop, 0, criterion).ok) << criterion;
    // A chain is used up by simplicial eliminations, so the criterion is never consulted.
    EXPECT_TRUE(Triangulate(chain, 0, criterion).ok) << criterion;
  }
}

// A family of 31 nodes makes a clique of 31 members whatever the limit; 30
// members are allowed. (Single-outcome parents keep the tables tiny.)
TEST(Triangulator, ThirtyMembersAtMost) {
  for (int parents : {29, 30}) {
    TableSubnet net;
    std::vector<int> ps;
    // Only the first two parents have two outcomes, so the child's table has 2 * 2 rows of 2
    // entries however many parents there are.
    for (int k = 0; k < parents; k++) ps.push_back(net.Add(k < 2 ? 2 : 1, {}, {}));
    net.Node(0).potential.SetItemsFromVector({0.25, 0.75});
    net.Node(1).potential.SetItemsFromVector({0.5, 0.5});
    for (int k = 2; k < parents; k++) net.Node(k).potential.SetItemsFromVector({1.0});
    int child = net.Add(2, ps, {0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6});
    VRK_jointree tree(&net);
    bool ok = tree.Compile(nullptr, -1);
    EXPECT_EQ(ok, parents == 29) << parents;
    if (ok) {
      EXPECT_NEAR(net.Node(child).belief[0],
                  0.25 * 0.5 * (0.1 + 0.2) + 0.75 * 0.5 * (0.3 + 0.4), 1e-15);
    }
  }
}

// Node indices are not limited to 16 bits and long or wide graphs stay fast.
TEST(Triangulator, LargeSparseGraphs) {
  Graph chain;
  // Above 32767, the largest signed 16-bit index. The reference is not run here, as its matrix
  // would take n * n bytes, 3.6 GB.
  const int n = 60000;
  for (int i = 0; i < n; i++) {
    chain.states.push_back(2);
    chain.parents.push_back(i == 0 ? std::vector<int>{} : std::vector<int>{i - 1});
  }
  Result r = Triangulate(chain, 0, 1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.cliques.size(), static_cast<size_t>(n - 1));
  // Each of the n - 1 links makes a clique of 2 * 2 entries, and the last one takes both remaining
  // nodes.
  EXPECT_EQ(r.total, int64_t(4) * (n - 1));
  EXPECT_TRUE(Triangulate(Grid(6000, 5, 2), 0, 2).ok);
  // A wide grid needs cliques far above 30 members.
  EXPECT_FALSE(Triangulate(Grid(160, 160, 2), -1, 2).ok);
}

// After BuildCliques the list is ordered by weight, and a node whose family
// lies in two cliques goes to the lighter one even when it was made later.
TEST(Triangulator, FamiliesGoToTheLightestClique) {
  TableSubnet net;
  int b = net.Add(2, {}, {0.5, 0.5}, "B");
  int a = net.Add(5, {b}, std::vector<double>(10, 0.2), "A");
  int c = net.Add(2, {b}, {0.3, 0.7, 0.6, 0.4}, "C");
  net.Node(a).parents = {b};
  VRK_jointree tree(&net);
  ASSERT_TRUE(tree.Triangulate(0));
  ASSERT_EQ(tree.GetCliqueCount(), 2);
  EXPECT_EQ(tree.GetClique(0)->weight, 10);  // {B, A}, made first
  tree.BuildCliques();
  // Sorting by weight changes positions: the clique of 10 moves from 0 to 1, so indices taken
  // before BuildCliques no longer hold.
  const VRK_clique* light = tree.GetClique(0);
  const VRK_clique* heavy = tree.GetClique(1);
  EXPECT_EQ(light->weight, 4);
  EXPECT_EQ(heavy->weight, 10);
  EXPECT_EQ(tree.GetRoot(), light);
  ASSERT_EQ(light->assignedCount, 2);
  // B has no parents, so its family is B alone and fits both cliques; the families of A and C fit
  // only one each.
  EXPECT_EQ(light->assigned[0], b);
  EXPECT_EQ(light->assigned[1], c);
  ASSERT_EQ(heavy->assignedCount, 1);
  EXPECT_EQ(heavy->assigned[0], a);
}

}  // namespace

}  // namespace triangulator_test
