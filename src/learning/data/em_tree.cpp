// The junction tree of VRK_emTree: the moral graph triangulated by minimum
// fill-in, one clique per eliminated node (the node and its neighbours at
// that moment), each clique's parent being the clique of the first node
// eliminated after it among its other members (a clique that a child holds
// whole is merged into that child). A record's evidence restricts every
// clique to the entries where its observed members take their outcomes;
// collection towards the roots gives the probability of the evidence,
// distribution back the posterior of every family. Messages are scaled to
// sum 1 on the way in, so that long records of unlikely values do not
// underflow.
#include "learning/data/em_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Bounds the quadratic adjacency table and the elimination, which scans all pairs of remaining
// nodes at each step and so costs at least on the order of n cubed.
constexpr int kMaxVariables = 600;

}  // namespace

// Reads one digit of the mixed-radix entry number. With cards 2 and 3 the strides are 3 and 1, so
// entry 5 gives states 5 / 3 % 2 = 1 and 5 / 1 % 3 = 2.
int VRK_emTree::StateOf(const Clique& c, int member, int entry) const {
  return (entry / c.strides[static_cast<size_t>(member)]) % cards_[static_cast<size_t>(c.members[static_cast<size_t>(member)])];
}

// Sets up only the structure: cliques, index maps and buffers. No probability is read here, so
// Load must run before Count. A false return can leave the members half filled, and then neither
// may be called.
bool VRK_emTree::Build(VRK_network& net, size_t maxEntries) {
  handleOf_.clear();
  // Handles can have gaps, so the work is done on dense positions; -1 marks a slot without a node.
  positionOf_.assign(static_cast<size_t>(net.GetSlotCount()), -1);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    positionOf_[static_cast<size_t>(h)] = static_cast<int>(handleOf_.size());
    handleOf_.push_back(h);
  }
  int n = static_cast<int>(handleOf_.size());
  if (n > kMaxVariables) return false;
  cards_.assign(static_cast<size_t>(n), 0);
  for (int v = 0; v < n; v++) {
    const VRK_matrix* table = net.GetNode(handleOf_[static_cast<size_t>(v)])->GetDefinition()->GetExpandedDefinition();
    if (table == nullptr || table->GetNumberOfDimensions() < 1) return false;
    // The node's own outcomes are the last dimension of its table, after its parents.
    cards_[static_cast<size_t>(v)] = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
    if (cards_[static_cast<size_t>(v)] < 1) return false;
  }
  // Moral graph.
  std::vector<std::vector<char>> adjacent(static_cast<size_t>(n), std::vector<char>(static_cast<size_t>(n), 0));
  auto link = [&](int a, int b) {
    if (a == b) return;
    adjacent[static_cast<size_t>(a)][static_cast<size_t>(b)] = 1;
    adjacent[static_cast<size_t>(b)][static_cast<size_t>(a)] = 1;
  };
  // Holds the parents in the order of the table's dimensions, then the node itself, so that index
  // k in a family is dimension k of the table. The toFamily maps below rely on this.
  std::vector<std::vector<int>> family(static_cast<size_t>(n));
  for (int v = 0; v < n; v++) {
    const VRK_node* node = net.GetNode(handleOf_[static_cast<size_t>(v)]);
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    const VRK_intArray& parents = node->Parents();
    // A table whose dimensions do not match the parent list one to one would make the family maps
    // index it wrongly, so such a network is refused.
    if (table->GetNumberOfDimensions() != parents.GetSize() + 1) return false;
    for (int k = 0; k < parents.GetSize(); k++) {
      int p = positionOf_[static_cast<size_t>(parents[k])];
      if (p < 0 || table->GetSizeOfDimension(k) != cards_[static_cast<size_t>(p)]) return false;
      family[static_cast<size_t>(v)].push_back(p);
    }
    family[static_cast<size_t>(v)].push_back(v);
    // Linking the whole family pairwise, parents with each other too, ensures that some clique
    // will hold it complete.
    for (size_t i = 0; i < family[static_cast<size_t>(v)].size(); i++)
      for (size_t j = 0; j < i; j++) link(family[static_cast<size_t>(v)][i], family[static_cast<size_t>(v)][j]);
  }
  // Elimination by minimum fill-in (then smallest clique table, then
  // position).
  std::vector<int> step(static_cast<size_t>(n), -1);
  // Members of the clique made at each step, in ascending position because they are gathered by a
  // rising scan.
  std::vector<std::vector<int>> eliminated(static_cast<size_t>(n));
  size_t total = 0;
  for (int s = 0; s < n; s++) {
    int best = -1;
    long long bestFill = 0;
    double bestWeight = 0;
    for (int v = 0; v < n; v++) {
      if (step[static_cast<size_t>(v)] >= 0) continue;
      std::vector<int> around;
      // Kept as a double because the product of many cards could overflow an integer; it is
      // compared with maxEntries before being cast.
      double weight = cards_[static_cast<size_t>(v)];
      for (int u = 0; u < n; u++)
        if (step[static_cast<size_t>(u)] < 0 && adjacent[static_cast<size_t>(v)][static_cast<size_t>(u)]) {
          around.push_back(u);
          weight *= cards_[static_cast<size_t>(u)];
        }
      // Counts the links missing between the remaining neighbours: with neighbours a, b, c and
      // only a-b linked, the fill is 2.
      long long fill = 0;
      for (size_t i = 0; i < around.size(); i++)
        for (size_t j = 0; j < i; j++)
          if (!adjacent[static_cast<size_t>(around[i])][static_cast<size_t>(around[j])]) fill++;
      // The strict comparisons leave a full tie with the lowest position, so the same structure
      // gives the same tree each time.
      if (best < 0 || fill < bestFill || (fill == bestFill && weight < bestWeight)) {
        best = v;
        bestFill = fill;
        bestWeight = weight;
      }
    }
    std::vector<int> members;
    for (int u = 0; u < n; u++)
      if (u == best || (step[static_cast<size_t>(u)] < 0 && adjacent[static_cast<size_t>(best)][static_cast<size_t>(u)]))
        members.push_back(u);
    if (bestWeight > static_cast<double>(maxEntries)) return false;
    // The total is taken before cliques are merged, so it is an upper bound on the entries finally
    // stored.
    total += static_cast<size_t>(bestWeight);
    if (total > maxEntries) return false;
    // The neighbours of the eliminated node become linked to each other. This puts all other
    // members of this clique into the clique of whichever of them goes next, which is what makes
    // that one a valid parent.
    for (size_t i = 0; i < members.size(); i++)
      for (size_t j = 0; j < i; j++) link(members[i], members[j]);
    step[static_cast<size_t>(best)] = s;
    eliminated[static_cast<size_t>(s)] = members;
  }
  // Cliques in elimination order: each one's parent comes later.
  std::vector<int> order(static_cast<size_t>(n));
  for (int v = 0; v < n; v++) order[static_cast<size_t>(step[static_cast<size_t>(v)])] = v;
  cliques_.assign(static_cast<size_t>(n), Clique());
  for (int s = 0; s < n; s++) {
    Clique& c = cliques_[static_cast<size_t>(s)];
    c.members = eliminated[static_cast<size_t>(s)];
    // Count keeps its odometer in fixed arrays of kMostMembers, so a larger clique would write
    // past them.
    if (c.members.size() > static_cast<size_t>(Clique::kMostMembers)) return false;
    c.strides.assign(c.members.size(), 1);
    c.size = 1;
    // The last member varies fastest: cards 2, 3, 2 give strides 6, 2, 1 and size 12.
    for (size_t k = c.members.size(); k-- > 0;) {
      c.strides[k] = c.size;
      c.size *= cards_[static_cast<size_t>(c.members[k])];
    }
    // The other members were all still in the graph at step s, so their steps are greater than s
    // and the parent has a higher number. A clique with no other member keeps first at n and
    // becomes a root.
    int first = n;
    for (int u : c.members)
      if (u != order[static_cast<size_t>(s)]) first = std::min(first, step[static_cast<size_t>(u)]);
    c.parent = first < n ? first : -1;
  }
  // A clique that a child holds whole adds nothing: the child takes its
  // place (its parent, its other children and its families).
  std::vector<int> mergedInto(static_cast<size_t>(n), -1);
  for (int s = 0; s < n; s++) {
    Clique& c = cliques_[static_cast<size_t>(s)];
    for (int w = 0; w < s; w++) {
      Clique& child = cliques_[static_cast<size_t>(w)];
      if (mergedInto[static_cast<size_t>(w)] >= 0 || child.parent != s) continue;
      // Apart from its own eliminated node, a child's members all lie in its original parent, so
      // one member more than the parent means that it can hold the parent whole.
      if (child.members.size() != c.members.size() + 1) continue;
      bool holds = true;
      for (int u : c.members)
        holds = holds && std::find(child.members.begin(), child.members.end(), u) != child.members.end();
      if (!holds) continue;
      mergedInto[static_cast<size_t>(s)] = w;
      // The remaining children of s move to w, which has all the members they shared with s.
      // Numbers no longer follow the tree afterwards: if 0 and 1 are children of 2 and 2 merges
      // into 0, clique 1 gets the lower-numbered parent 0.
      for (int u = 0; u < n; u++)
        if (u != w && mergedInto[static_cast<size_t>(u)] < 0 && cliques_[static_cast<size_t>(u)].parent == s)
          cliques_[static_cast<size_t>(u)].parent = w;
      child.parent = c.parent;
      break;
    }
  }
  // Children before parents, each tree after the other.
  order_.clear();
  std::vector<std::vector<int>> children(static_cast<size_t>(n));
  for (int s = 0; s < n; s++)
    if (mergedInto[static_cast<size_t>(s)] < 0 && cliques_[static_cast<size_t>(s)].parent >= 0)
      children[static_cast<size_t>(cliques_[static_cast<size_t>(s)].parent)].push_back(s);
  for (int s = 0; s < n; s++) {
    if (mergedInto[static_cast<size_t>(s)] >= 0 || cliques_[static_cast<size_t>(s)].parent >= 0) continue;
    // A postorder walk with its own stack of clique and next child index. It is needed because
    // merging may leave a child with a higher number than its parent, so counting upwards would
    // not visit children first.
    std::vector<std::pair<int, size_t>> stack{{s, 0}};
    while (!stack.empty()) {
      auto& top = stack.back();
      const std::vector<int>& below = children[static_cast<size_t>(top.first)];
      if (top.second < below.size()) {
        int next = below[top.second++];
        stack.push_back({next, 0});
        continue;
      }
      // The root is kept so that Count can gather the message scales of each separate tree on
      // their own.
      cliques_[static_cast<size_t>(top.first)].root = s;
      order_.push_back(top.first);
      stack.pop_back();
    }
  }
  // Only cliques in order_ get room in the shared arrays; merged ones have no entries of their
  // own.
  size_t offset = 0, separatorOffset = 0;
  for (int s : order_) {
    Clique& c = cliques_[static_cast<size_t>(s)];
    c.offset = offset;
    offset += static_cast<size_t>(c.size);
  }
  // Separator maps: the members a clique shares with its parent.
  for (int s : order_) {
    Clique& c = cliques_[static_cast<size_t>(s)];
    if (c.parent < 0) continue;
    const Clique& p = cliques_[static_cast<size_t>(c.parent)];
    // For each shared member, its index in the child, its index in the parent and its card. One
    // set of strides serves both maps, so entries of child and parent that agree on the shared
    // members get the same separator index.
    std::vector<int> inChild, inParent, sizes;
    for (size_t k = 0; k < c.members.size(); k++) {
      size_t at = static_cast<size_t>(std::find(p.members.begin(), p.members.end(), c.members[k]) - p.members.begin());
      if (at == p.members.size()) continue;
      inChild.push_back(static_cast<int>(k));
      inParent.push_back(static_cast<int>(at));
      sizes.push_back(cards_[static_cast<size_t>(c.members[k])]);
    }
    std::vector<int> strides(sizes.size(), 1);
    c.separatorSize = 1;
    for (size_t k = sizes.size(); k-- > 0;) {
      strides[k] = c.separatorSize;
      c.separatorSize *= sizes[k];
    }
    c.separatorOffset = separatorOffset;
    separatorOffset += static_cast<size_t>(c.separatorSize);
    c.toSeparator.assign(static_cast<size_t>(c.size), 0);
    for (int e = 0; e < c.size; e++)
      for (size_t k = 0; k < inChild.size(); k++) c.toSeparator[static_cast<size_t>(e)] += StateOf(c, inChild[k], e) * strides[k];
    c.fromParent.assign(static_cast<size_t>(p.size), 0);
    for (int e = 0; e < p.size; e++)
      for (size_t k = 0; k < inParent.size(); k++) c.fromParent[static_cast<size_t>(e)] += StateOf(p, inParent[k], e) * strides[k];
  }
  // Families: in the clique of their first eliminated member.
  families_.clear();
  for (int v = 0; v < n; v++) {
    const std::vector<int>& f = family[static_cast<size_t>(v)];
    int first = n;
    // When the first member of the family was eliminated, the others were still its neighbours, so
    // its clique holds them all. If that clique was merged, the chain of mergedInto leads to one
    // that is stored and still has those members.
    for (int u : f) first = std::min(first, step[static_cast<size_t>(u)]);
    while (mergedInto[static_cast<size_t>(first)] >= 0) first = mergedInto[static_cast<size_t>(first)];
    Family fam;
    fam.handle = handleOf_[static_cast<size_t>(v)];
    fam.clique = first;
    const Clique& c = cliques_[static_cast<size_t>(first)];
    const VRK_matrix* table = net.GetNode(fam.handle)->GetDefinition()->GetExpandedDefinition();
    // Maps a clique entry to the entry of the node's table with the same family states, using the
    // table's own strides. Load reads probabilities through it and Count writes counts through it.
    fam.toFamily.assign(static_cast<size_t>(c.size), 0);
    for (size_t k = 0; k < f.size(); k++) {
      size_t at = static_cast<size_t>(std::find(c.members.begin(), c.members.end(), f[k]) - c.members.begin());
      if (at >= c.members.size()) return false;
      for (int e = 0; e < c.size; e++)
        fam.toFamily[static_cast<size_t>(e)] += StateOf(c, static_cast<int>(at), e) * table->GetStrides()[static_cast<int>(k)];
    }
    families_.push_back(std::move(fam));
  }
  initial_.assign(offset, 1.0);
  work_.assign(offset, 0.0);
  separators_.assign(std::max<size_t>(separatorOffset, 1), 0.0);
  size_t largest = 1;
  for (const Clique& c : cliques_) largest = std::max(largest, static_cast<size_t>(c.separatorSize));
  // Holds one new separator at a time during distribution, so the largest separator is enough.
  fresh_.assign(largest, 0.0);
  return true;
}

// Refills the tables after parameters change, without building again. The network must have the
// handles, parents and table dimensions that Build saw, since the maps are used unchecked.
void VRK_emTree::Load(VRK_network& net) {
  // Without the reset to 1 a second Load would multiply the new tables onto the old ones.
  std::fill(initial_.begin(), initial_.end(), 1.0);
  for (const Family& f : families_) {
    const VRK_matrix* table = net.GetNode(f.handle)->GetDefinition()->GetExpandedDefinition();
    const double* items = table->GetItems().Items();
    const Clique& c = cliques_[static_cast<size_t>(f.clique)];
    double* t = initial_.data() + c.offset;
    // Each family is multiplied into exactly one clique, so the product of the stored cliques is
    // the joint distribution.
    for (int e = 0; e < c.size; e++) t[e] *= items[f.toFamily[static_cast<size_t>(e)]];
  }
}

// Evidence and counts are indexed by handle: -1 means unobserved, a null table means that the node
// is not counted. Adds weight times the posterior of each counted family and sets the natural log
// of the evidence's probability. On false, for evidence of probability zero, no count has been
// touched, and logProbability must not be used.
bool VRK_emTree::Count(const std::vector<int>& evidence, const std::vector<VRK_matrix*>& counts, double weight,
                       double& logProbability) {
  // Entering a variable's evidence in every clique that holds it leaves the
  // joint as it is (the indicator is its own square), so each clique is
  // worked only over the entries where its observed members take their
  // observed outcomes: a few, when most of a record is observed.
  std::vector<int>& at = entries_;
  // The entry lists of all cliques lie back to back here; first and count mark out each clique's
  // part.
  at.clear();
  int free[Clique::kMostMembers];
  for (int i : order_) {
    Clique& c = cliques_[static_cast<size_t>(i)];
    c.first = at.size();
    int base = 0, freeCount = 0;
    for (size_t k = 0; k < c.members.size(); k++) {
      int h = handleOf_[static_cast<size_t>(c.members[k])];
      int e = static_cast<size_t>(h) < evidence.size() ? evidence[static_cast<size_t>(h)] : -1;
      // An outcome outside the variable's range is treated as unobserved.
      if (e >= 0 && e < cards_[static_cast<size_t>(c.members[k])])
        base += e * c.strides[k];
      else
        free[freeCount++] = static_cast<int>(k);
    }
    // Odometer over the free members, the last fastest.
    int state[Clique::kMostMembers] = {0};
    // With strides 6, 2, 1, cards 2, 3, 2 and the middle member observed at 1, base is 2 and the
    // entries are 2, 3, 8, 9. With all members observed the loop adds base once and stops.
    for (;;) {
      int entry = base;
      for (int f = 0; f < freeCount; f++) entry += state[f] * c.strides[static_cast<size_t>(free[f])];
      at.push_back(entry);
      int f = freeCount - 1;
      while (f >= 0 && ++state[f] == cards_[static_cast<size_t>(c.members[static_cast<size_t>(free[f])])]) state[f--] = 0;
      if (f < 0) break;
    }
    c.count = at.size() - c.first;
  }
  double* w = work_.data();
  for (int i : order_) {
    const Clique& c = cliques_[static_cast<size_t>(i)];
    const int* list = at.data() + c.first;
    // Only the listed entries are refreshed; the others still hold values from earlier records, so
    // the loops below must go through the lists and never over a whole clique.
    for (size_t j = 0; j < c.count; j++) w[c.offset + static_cast<size_t>(list[j])] = initial_[c.offset + static_cast<size_t>(list[j])];
  }
  // Collection, children first; each message scaled to sum 1.
  std::vector<double>& logScale = logScale_;
  logScale.assign(cliques_.size(), 0.0);
  for (int i : order_) {
    const Clique& c = cliques_[static_cast<size_t>(i)];
    if (c.parent < 0) continue;
    double* sep = separators_.data() + c.separatorOffset;
    std::fill(sep, sep + c.separatorSize, 0.0);
    const double* t = w + c.offset;
    const int* list = at.data() + c.first;
    for (size_t j = 0; j < c.count; j++) sep[c.toSeparator[static_cast<size_t>(list[j])]] += t[list[j]];
    double sum = 0;
    for (int k = 0; k < c.separatorSize; k++) sum += sep[k];
    // No mass left means that the evidence is impossible. Written this way the test also stops on
    // NaN.
    if (!(sum > 0)) return false;
    for (int k = 0; k < c.separatorSize; k++) sep[k] /= sum;
    // The factor divided out is kept as a log: a message 0.02, 0.06 is sent as 0.25, 0.75 and adds
    // log 0.08 to its root.
    logScale[static_cast<size_t>(c.root)] += std::log(sum);
    const Clique& p = cliques_[static_cast<size_t>(c.parent)];
    double* pt = w + p.offset;
    const int* plist = at.data() + p.first;
    for (size_t j = 0; j < p.count; j++) pt[plist[j]] *= sep[c.fromParent[static_cast<size_t>(plist[j])]];
  }
  logProbability = 0;
  for (int i : order_) {
    const Clique& c = cliques_[static_cast<size_t>(i)];
    if (c.parent >= 0) continue;
    double sum = 0;
    const int* list = at.data() + c.first;
    for (size_t j = 0; j < c.count; j++) sum += w[c.offset + static_cast<size_t>(list[j])];
    if (!(sum > 0)) return false;
    // Separate trees are independent, so their probabilities multiply and their logs add. Here i
    // is itself the root under which the scales were gathered.
    logProbability += std::log(sum) + logScale[static_cast<size_t>(i)];
  }
  // Distribution, parents first.
  for (size_t i = order_.size(); i-- > 0;) {
    const Clique& c = cliques_[static_cast<size_t>(order_[i])];
    if (c.parent < 0) continue;
    const Clique& p = cliques_[static_cast<size_t>(c.parent)];
    double* fresh = fresh_.data();
    std::fill(fresh, fresh + c.separatorSize, 0.0);
    const double* pt = w + p.offset;
    const int* plist = at.data() + p.first;
    // The parent comes earlier in this reversed walk, so it already includes what lies above it.
    for (size_t j = 0; j < p.count; j++) fresh[c.fromParent[static_cast<size_t>(plist[j])]] += pt[plist[j]];
    const double* old = separators_.data() + c.separatorOffset;
    // The parent already contains the child's own message, and dividing by it keeps that evidence
    // from counting twice. Where the old value is 0 the parent's entries were multiplied by 0 as
    // well, so 0 stands in for 0 / 0.
    for (int k = 0; k < c.separatorSize; k++) fresh[k] = old[k] > 0 ? fresh[k] / old[k] : 0.0;
    double* t = w + c.offset;
    const int* list = at.data() + c.first;
    for (size_t j = 0; j < c.count; j++) t[list[j]] *= fresh[c.toSeparator[static_cast<size_t>(list[j])]];
  }
  // Every clique is now proportional to the posterior of its members.
  std::vector<double>& sums = sums_;
  // -1 marks a sum not yet computed; families that share a clique then reuse it.
  sums.assign(cliques_.size(), -1.0);
  for (const Family& f : families_) {
    // The target must have the dimensions of the node's table in the loaded network, as toFamily
    // indexes it unchecked. Several nodes may share one target, as slice copies of a plate node
    // do, so counts are added and never assigned.
    VRK_matrix* target = static_cast<size_t>(f.handle) < counts.size() ? counts[static_cast<size_t>(f.handle)] : nullptr;
    if (target == nullptr) continue;
    const Clique& c = cliques_[static_cast<size_t>(f.clique)];
    const double* t = w + c.offset;
    const int* list = at.data() + c.first;
    double& sum = sums[static_cast<size_t>(f.clique)];
    if (sum < 0) {
      sum = 0;
      for (size_t j = 0; j < c.count; j++) sum += t[list[j]];
    }
    if (!(sum > 0)) continue;
    // Dividing by the clique's sum removes whatever scale the messages left: entries 0.1 and 0.3
    // with weight 1 add 0.25 and 0.75.
    double scale = weight / sum;
    double* out = target->GetItems().Items();
    // Clique entries that differ only in members outside the family fall on the same table entry,
    // so this addition also sums those members out.
    for (size_t j = 0; j < c.count; j++) out[f.toFamily[static_cast<size_t>(list[j])]] += t[list[j]] * scale;
  }
  return true;
}
