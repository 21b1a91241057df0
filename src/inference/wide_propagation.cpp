#include "inference/wide_propagation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "definitions/lazy_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/underflow_watch.h"
#include "inference/clique_engine.h"
#include "inference/stride_walk.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_node.h"
#include "inference/update_memory.h"
#include "inference/wide_tree_shelf.h"
#include "network/network.h"
#include "network/node.h"

void VRK_wideNumber::Multiply(const VRK_wideNumber& other) {
  mantissa *= other.mantissa;
  exponent += other.exponent;
  if (mantissa == 0) {
    exponent = 0;
    return;
  }
  int shift = 0;
  mantissa = std::frexp(mantissa, &shift);
  exponent += shift;
}

double VRK_wideNumber::ToPositiveDouble() const {
  if (!(mantissa > 0)) return 0;
  if (exponent > DBL_MAX_EXP) return std::numeric_limits<double>::infinity();
  if (exponent < DBL_MIN_EXP - DBL_MANT_DIG - 2) return std::numeric_limits<double>::denorm_min();
  double value = static_cast<double>(std::ldexp(mantissa, static_cast<int>(exponent)));
  return value > 0 ? value : std::numeric_limits<double>::denorm_min();
}

namespace {

// A nonnegative number as m x 2^(512 e), each entry with its own exponent:
// m is 0 or lies within [2^-256, 2^256), so that the product or quotient of
// two mantissas never leaves the range of normal doubles, and e takes what
// the mantissa cannot hold. No product of such numbers underflows. The
// exponent counts steps of 2^512 rather than single powers of two: two
// entries of one table mostly share a step, and a sum of entries one step
// apart aligns them by one exact product, where single powers would need a
// scaling by an arbitrary power of two in every sum (a library call, most of
// this pass's time). Entries two or more steps apart differ by more than
// 2^512, and the smaller vanishes beside the larger as it would in a
// double's sum.
//
// A zero carries the exponent kZeroStep, far below any number's (a product
// of doubles' worth of steps never comes near it), so that a sum takes the
// larger exponent without asking which entry is zero, and no operation
// branches on its operands: the entries of one table can lie many steps
// apart, and a branch on their steps would be mispredicted at every turn.
constexpr int64_t kZeroStep = -(int64_t{1} << 40);

struct Scaled {
  double m = 0;
  int64_t e = kZeroStep;
};

constexpr double kLow = 0x1p-256, kHigh = 0x1p256, kStepDown = 0x1p-512, kStepUp = 0x1p512;
constexpr int kStepBits = 512;

// The factor that brings a mantissa back within [2^-256, 2^256), by one
// plus the steps it moves the exponent (a table rather than a choice, which
// the compiler could make a branch).
constexpr double kSettle[3] = {kStepUp, 1.0, kStepDown};

// Brings a product, quotient or sum, m x 2^(512 e), back within
// [2^-256, 2^256): each of them lies within a step of it. A zero keeps a
// zero's exponent.
inline Scaled Settled(double m, int64_t e) {
  const int shift = static_cast<int>(m >= kHigh) - static_cast<int>(m < kLow);
  return Scaled{m * kSettle[1 + shift], std::max(e + shift, kZeroStep)};
}

inline Scaled FromDouble(double v) {
  Scaled x;
  if (!(v > 0)) return x;
  int shift = 0;
  const double f = std::frexp(v, &shift);
  // The step that leaves the mantissa within [2^-256, 2^256): its power of
  // two, shift - 512 step, within [-255, 256].
  const int step = (shift + 255 + 4 * kStepBits) / kStepBits - 4;
  x.m = std::ldexp(f, shift - step * kStepBits);
  x.e = step;
  return x;
}

inline Scaled Times(const Scaled& a, const Scaled& b) { return Settled(a.m * b.m, a.e + b.e); }

// a / b for a positive b.
inline Scaled Over(const Scaled& a, const Scaled& b) { return Settled(a.m / b.m, a.e - b.e); }

// What an entry a given number of steps below the sum's exponent keeps of
// its mantissa: all of it, a step's worth, or nothing from two steps on.
constexpr double kAlign[3] = {1.0, kStepDown, 0.0};

inline void Add(Scaled& sum, const Scaled& x) {
  const int64_t e = std::max(sum.e, x.e);
  const double m = sum.m * kAlign[std::min<int64_t>(e - sum.e, 2)] + x.m * kAlign[std::min<int64_t>(e - x.e, 2)];
  // The term of the larger exponent keeps its whole mantissa: the sum
  // can only have grown past the range.
  const int high = static_cast<int>(m >= kHigh);
  sum.m = m * kSettle[1 + high];
  sum.e = e + high;
}

inline bool IsZero(const Scaled& x) { return x.m == 0; }

// The nearest double (0 below the smallest one).
inline double ToDouble(const Scaled& x) {
  if (x.m == 0) return 0;
  if (x.e > 8) return std::numeric_limits<double>::infinity();
  if (x.e < -8) return 0;
  return std::ldexp(x.m, static_cast<int>(x.e) * kStepBits);
}

VRK_wideNumber ToWide(const Scaled& x) {
  VRK_wideNumber w;
  w.mantissa = x.m;
  w.exponent = x.m == 0 ? 0 : x.e * kStepBits;
  w.Multiply(VRK_wideNumber());  // normalised
  return w;
}

// Tables of more entries than this per node make a second elimination worth
// trying.
constexpr int64_t kTreeEntriesPerNode = 256;

// The entries of the tree's clique tables.
int64_t TableEntries(const VRK_cliqueEngine& tree) {
  int64_t entries = 0;
  for (int c = 0; c < tree.GetCliqueCount(); c++) entries += tree.GetClique(c).tableSize;
  return entries;
}

using Plan = VRK_wideTreeShelf::Plan;

// The map that walks a clique's table (members last fastest) with the given
// stride of each member in a smaller table.
VRK_strideMap CliqueMap(const VRK_cliqueEngine::Clique& q, const int* strides) {
  const int count = q.memberCount;
  std::vector<int> sizes(static_cast<size_t>(count));
  std::vector<int64_t> small(static_cast<size_t>(count));
  // The map takes its dimensions first fastest.
  for (int d = 0; d < count; d++) {
    sizes[static_cast<size_t>(d)] = q.outcomeCounts[count - 1 - d];
    small[static_cast<size_t>(d)] = strides[count - 1 - d];
  }
  VRK_strideMap map;
  map.Build(sizes.data(), small.data(), count, 0);
  return map;
}

// Of the eliminations by the smallest clique and by the fewest fill-in
// edges, the one of the smaller tables: either can be many times the
// other's (link and munin favour the first, layered networks of
// overlapping families the second). The second is built only where the
// first's tables are large beside the sub-network (there a propagation
// costs far more than building a tree) and within kMaxWideEntries: where
// the first is beyond it, the pass is not run at all, as a propagation of
// tens of millions of entries would take seconds (link's fewest fill-in
// tree holds 41 million where its smallest cliques' would hold 170).
std::unique_ptr<VRK_cliqueEngine> ChooseTree(VRK_subnet* subnet) {
  std::unique_ptr<VRK_cliqueEngine> tree(new VRK_cliqueEngine(subnet, VRK_cliqueEngine::TreeOnly{true}));
  const int64_t entries = TableEntries(*tree);
  if (entries > kTreeEntriesPerNode * subnet->GetSize() && entries <= kMaxWideEntries) {
    std::unique_ptr<VRK_cliqueEngine> fewestFillIns(new VRK_cliqueEngine(subnet, VRK_cliqueEngine::TreeOnly{false}));
    if (TableEntries(*fewestFillIns) < TableEntries(*tree)) tree.swap(fewestFillIns);
  }
  return tree;
}

std::unique_ptr<Plan> MakePlan(VRK_subnet* subnet) {
  std::unique_ptr<Plan> plan(new Plan());
  plan->tree = ChooseTree(subnet);
  const VRK_cliqueEngine& tree = *plan->tree;
  // Each separator's members are its child's last members; in the parent
  // they may lie anywhere.
  std::vector<int> strides;
  plan->separatorMaps.resize(static_cast<size_t>(tree.GetSeparatorCount()));
  for (int index = 0; index < tree.GetSeparatorCount(); index++) {
    const VRK_cliqueEngine::Separator& s = tree.GetSeparator(index);
    const VRK_cliqueEngine::Clique& parent = tree.GetClique(s.first);
    strides.assign(static_cast<size_t>(parent.memberCount), 0);
    int stride = 1;
    for (int j = s.members.GetSize() - 1; j >= 0; j--) {
      strides[static_cast<size_t>(parent.members.FindPosition(s.members[j].node))] = stride;
      stride *= s.members[j].outcomes;
    }
    plan->separatorMaps[static_cast<size_t>(index)] = CliqueMap(parent, strides.data());
  }
  // Each posterior is read from the smallest clique holding its node.
  const int n = subnet->GetSize();
  plan->source.assign(static_cast<size_t>(n), -1);
  for (int c = 0; c < tree.GetCliqueCount(); c++) {
    const VRK_cliqueEngine::Clique& q = tree.GetClique(c);
    for (int m = 0; m < q.memberCount; m++) {
      int& best = plan->source[static_cast<size_t>(q.members[m])];
      if (best < 0 || q.tableSize < tree.GetClique(best).tableSize) best = c;
    }
  }
  plan->homed.assign(static_cast<size_t>(tree.GetCliqueCount()), std::vector<int>());
  for (int i = 0; i < n; i++) plan->homed[static_cast<size_t>(tree.GetHome(i))].push_back(i);
  plan->marginalMaps.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    int& c = plan->source[static_cast<size_t>(i)];
    if (c < 0) c = tree.GetHome(i);
    const VRK_cliqueEngine::Clique& q = tree.GetClique(c);
    strides.assign(static_cast<size_t>(q.memberCount), 0);
    strides[static_cast<size_t>(q.members.FindPosition(i))] = 1;
    plan->marginalMaps[static_cast<size_t>(i)] = CliqueMap(q, strides.data());
  }
  return plan;
}

// A clique engine's tree of a sub-network, propagated with entries that each
// carry their own power of two (Scaled): no product of any size underflows.
// The evidence is not cut out of the cliques but entered as zeros of an
// observed node's other outcomes, in its own table before that is loaded.
class WideTree {
 public:
  using Entry = Scaled;
  using Table = std::vector<Entry>;
  // A clique's table, within the one block all of them share.
  struct Span {
    Entry* data = nullptr;
    size_t count = 0;
    Entry& operator[](size_t i) const { return data[i]; }
    size_t size() const { return count; }
    Entry* begin() const { return data; }
    Entry* end() const { return data + count; }
  };

  // The tables' block comes from `memory` when given (and goes back to it),
  // so that the next update finds its pages in memory.
  WideTree(VRK_subnet* subnet, const Plan& plan, VRK_updateMemory* memory)
      : subnet_(subnet), plan_(plan), tree_(*plan.tree), memory_(memory) {}

  // The collect pass: the sum of the root's entries, the probability of the
  // sub-network's evidence.
  VRK_wideNumber Collect() {
    const int64_t entries = TableEntries(tree_);
    if (entries > kMaxWideEntries)
      throw std::overflow_error("The extended-range tables would need " + std::to_string(entries) +
                                " entries, more than " + std::to_string(kMaxWideEntries));
    // Refused before it is asked for, rather than granted and the process
    // killed while the tables are filled.
    VRK_checkBlock(entries * static_cast<int64_t>(sizeof(Entry)));
    static_assert(sizeof(Entry) == 2 * sizeof(double) && alignof(Entry) <= alignof(double),
                  "an entry takes the room of two doubles");
    Entry* next = reinterpret_cast<Entry*>(arena_.HoldDoubles(2 * static_cast<size_t>(entries), memory_));
    tables_.resize(static_cast<size_t>(tree_.GetCliqueCount()));
    for (int c = 0; c < tree_.GetCliqueCount(); c++) {
      const VRK_cliqueEngine::Clique& q = tree_.GetClique(c);
      tables_[static_cast<size_t>(q.index)] = Span{next, static_cast<size_t>(q.tableSize)};
      next += q.tableSize;
    }
    loaded_.assign(tables_.size(), 0);
    messages_.resize(static_cast<size_t>(tree_.GetSeparatorCount()));
    for (int s = tree_.GetSeparatorCount(); s-- > 0;) CollectSeparator(s);
    LoadClique(0);
    Entry total = Entry();
    for (const Entry& v : tables_[0]) Add(total, v);
    return ToWide(total);
  }

  void Distribute() {
    for (int s = 0; s < tree_.GetSeparatorCount(); s++) DistributeSeparator(s);
  }

  void WriteBeliefs(const unsigned char* wanted) {
    std::vector<Entry> marginal;
    for (int i = 0; i < subnet_->GetSize(); i++) {
      const VRK_subnetNode* record = (*subnet_)[i];
      if (record->node == nullptr || record->evidence >= 0) continue;
      if (wanted != nullptr && !wanted[i]) continue;
      const int outcomes = record->GetOutcomeCount();
      marginal.resize(static_cast<size_t>(outcomes));
      const Span& t = tables_[static_cast<size_t>(tree_.GetClique(plan_.source[static_cast<size_t>(i)]).index)];
      SumMapped(t, plan_.marginalMaps[static_cast<size_t>(i)], marginal);
      Entry sum = Entry();
      for (const Entry& v : marginal) Add(sum, v);
      if (IsZero(sum)) continue;
      VRK_nodeVal* value = record->node->GetValue();
      VRK_matrix* belief = value->GetMatrix();
      belief->SetSize(outcomes);
      // A positive posterior below the smallest double reads as that
      // double, as the probability of evidence does: 0 stays impossible.
      for (int k = 0; k < outcomes; k++) {
        const Entry& entry = marginal[static_cast<size_t>(k)];
        const double p = ToDouble(Over(entry, sum));
        (*belief)[k] = p == 0 && entry.m != 0 ? std::numeric_limits<double>::denorm_min() : p;
      }
      value->MarkValid();
    }
  }

 private:
  // Clique c's table, made when first used (while it is at hand in the
  // cache): the tables of the nodes it receives multiplied together, an
  // observed node's other outcomes made zeros in its own table first; the
  // first is written rather than multiplied into ones (its walk covers the
  // clique). Findings of nodes without a table go last.
  void LoadClique(int c) {
    const VRK_cliqueEngine::Clique& q = tree_.GetClique(c);
    const Span& t = tables_[static_cast<size_t>(q.index)];
    if (loaded_[static_cast<size_t>(q.index)]) return;
    loaded_[static_cast<size_t>(q.index)] = 1;
    bool written = false;
    const std::vector<int>& homed = plan_.homed[static_cast<size_t>(c)];
    for (int i : homed) {
      const VRK_subnetNode* record = (*subnet_)[i];
      const VRK_matrix* potential = record->GetPotential();
      if (potential == nullptr) continue;
      tree_.FamilyStrides(i, *potential, strides_);
      const double* from = potential->GetItems().Items();
      factors_.resize(static_cast<size_t>(potential->GetSize()));
      for (size_t k = 0; k < factors_.size(); k++) factors_[k] = FromDouble(from[k]);
      const int observed = record->evidence;
      if (observed >= 0) {
        // The node's own dimension is the table's last.
        const int own = potential->GetNumberOfDimensions() - 1;
        const size_t ownStride = static_cast<size_t>(potential->GetStrides()[own]);
        const size_t outcomes = static_cast<size_t>(potential->GetDimensions()[own]);
        for (size_t k = 0; k < factors_.size(); k++)
          if ((k / ownStride) % outcomes != static_cast<size_t>(observed)) factors_[k] = Entry();
      }
      const VRK_strideMap map = CliqueMap(q, strides_.Items());
      if (!written) {
        if (map.GetLargeCount() != static_cast<int64_t>(t.size()))
          throw std::logic_error("A family's walk does not cover its clique");
        VRK_walkMapped(map, [&](int64_t e, int64_t k) {
          new (&t[static_cast<size_t>(e)]) Entry(factors_[static_cast<size_t>(k)]);
        });
        written = true;
      } else {
        VRK_walkMapped(map, [&](int64_t e, int64_t k) {
          t[static_cast<size_t>(e)] = Times(t[static_cast<size_t>(e)], factors_[static_cast<size_t>(k)]);
        });
      }
    }
    if (!written) std::uninitialized_fill(t.begin(), t.end(), Scaled{1.0, 0});
    for (int i : homed) {
      const VRK_subnetNode* record = (*subnet_)[i];
      if (record->GetPotential() == nullptr && record->evidence >= 0) EnterFinding(i, q, record->evidence, t);
    }
  }

  // The finding of a node without a table, as zeros in its home clique.
  void EnterFinding(int i, const VRK_cliqueEngine::Clique& q, int observed, const Span& t) {
    std::vector<int> indicator(static_cast<size_t>(q.memberCount), 0);
    indicator[static_cast<size_t>(q.members.FindPosition(i))] = 1;
    VRK_walkMapped(CliqueMap(q, indicator.data()), [&](int64_t e, int64_t k) {
      if (k != observed) t[static_cast<size_t>(e)] = Entry();
    });
  }

  void CollectSeparator(int index) {
    const VRK_cliqueEngine::Separator& s = tree_.GetSeparator(index);
    int m = 1;
    for (int j = 0; j < s.members.GetSize(); j++) m *= s.members[j].outcomes;
    LoadClique(s.second);
    LoadClique(s.first);
    const Span& child = tables_[static_cast<size_t>(s.second)];
    Table& message = messages_[static_cast<size_t>(index)];
    message.resize(static_cast<size_t>(m));
    // The separator is the child's trailing block: a fold by blocks of m.
    const size_t width = static_cast<size_t>(m);
    const size_t lanes = LanesFor(child.size(), width);
    lanes_.assign(lanes * width, Entry());
    for (size_t j = 0, block = 0; j < child.size(); j += width, block++) {
      Entry* lane = lanes_.data() + (block % lanes) * width;
      for (size_t k = 0; k < width; k++) Add(lane[k], child[j + k]);
    }
    CombineLanes(lanes, message);
    const Span& p = tables_[static_cast<size_t>(s.first)];
    VRK_walkMapped(plan_.separatorMaps[static_cast<size_t>(index)], [&](int64_t i, int64_t k) {
      p[static_cast<size_t>(i)] = Times(p[static_cast<size_t>(i)], message[static_cast<size_t>(k)]);
    });
  }

  void DistributeSeparator(int index) {
    const VRK_cliqueEngine::Separator& s = tree_.GetSeparator(index);
    const Table& message = messages_[static_cast<size_t>(index)];
    const size_t m = message.size();
    Table fresh(m);
    SumMapped(tables_[static_cast<size_t>(s.first)], plan_.separatorMaps[static_cast<size_t>(index)], fresh);
    for (size_t k = 0; k < m; k++)
      fresh[k] = IsZero(message[k]) ? Entry() : Over(fresh[k], message[k]);
    const Span& child = tables_[static_cast<size_t>(s.second)];
    for (size_t j = 0; j < child.size(); j += m)
      for (size_t k = 0; k < m; k++) child[j + k] = Times(child[j + k], fresh[k]);
  }

  // Sums of extended entries go to up to kLanes partial sums in turn, so
  // that one entry's sum does not wait on the one before: consecutive
  // entries of a walk often fall on one small entry, and each sum is a
  // chain of steps. Where each small entry takes only a few large ones, the
  // chains are short and partial sums would only add work.
  static constexpr size_t kLanes = 4;
  static size_t LanesFor(size_t large, size_t small) {
    return small > 0 && large / small >= 2 * kLanes ? kLanes : 1;
  }

  // small[k] = the sum of the large entries the map takes to k.
  void SumMapped(const Span& large, const VRK_strideMap& map, Table& small) {
    const size_t m = small.size();
    const size_t lanes = LanesFor(large.size(), m);
    lanes_.assign(lanes * m, Entry());
    if (lanes == 1) {
      VRK_walkMapped(map, [&](int64_t i, int64_t k) {
        Add(lanes_[static_cast<size_t>(k)], large[static_cast<size_t>(i)]);
      });
    } else {
      VRK_walkMapped(map, [&](int64_t i, int64_t k) {
        Add(lanes_[static_cast<size_t>(i) % kLanes * m + static_cast<size_t>(k)], large[static_cast<size_t>(i)]);
      });
    }
    CombineLanes(lanes, small);
  }

  void CombineLanes(size_t lanes, Table& small) const {
    const size_t m = small.size();
    for (size_t k = 0; k < m; k++) {
      small[k] = lanes_[k];
      for (size_t lane = 1; lane < lanes; lane++) Add(small[k], lanes_[lane * m + k]);
    }
  }

  VRK_subnet* subnet_;
  const Plan& plan_;
  const VRK_cliqueEngine& tree_;
  VRK_updateMemory* memory_;
  VRK_heldBlock arena_;
  std::vector<Span> tables_;
  std::vector<Table> messages_;
  std::vector<char> loaded_;
  Table lanes_;
  VRK_intArray strides_;
  std::vector<Entry> factors_;
};

// One propagation of the tree: the probability of its evidence in `total`,
// and with `writeBeliefs` the posteriors where the evidence is possible.
void PropagateTree(VRK_subnet* subnet, const Plan& plan, VRK_updateMemory* memory, bool writeBeliefs,
                   const unsigned char* wanted, VRK_wideNumber& total) {
  WideTree wide(subnet, plan, memory);
  total = wide.Collect();
  if (writeBeliefs && total.mantissa > 0) {
    wide.Distribute();
    wide.WriteBeliefs(wanted);
  }
}

// A sub-network of one node: its table at the evidence, or its table as it
// stands (a root's prior) for its posterior.
VRK_wideNumber PropagateSingle(VRK_subnetNode* record, bool writeBeliefs, const unsigned char* wanted) {
  const VRK_matrix* potential = record->GetPotential();
  if (potential == nullptr) return VRK_wideNumber();
  const double* items = potential->GetItems().Items();
  int n = record->GetOutcomeCount();
  Scaled total;
  if (record->evidence >= 0) {
    if (record->evidence < potential->GetSize()) total = FromDouble(items[record->evidence]);
  } else {
    for (int k = 0; k < n && k < potential->GetSize(); k++) Add(total, FromDouble(items[k]));
    if (writeBeliefs && (wanted == nullptr || wanted[0])) record->StorePotentialAsBelief();
  }
  return ToWide(total);
}

// What a propagation in extended range may throw for want of room: memory
// refused, or tables beyond kMaxWideEntries or beyond what the engine's
// tables can count.
template <class F>
auto WithinRoom(F f, decltype(f()) noRoom) -> decltype(f()) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return noRoom;
  } catch (const std::overflow_error&) {
    return noRoom;
  }
}

}  // namespace

VRK_wideNumber VRK_propagateWide(VRK_subnet* subnet, bool writeBeliefs, const unsigned char* wanted,
                                 VRK_updateMemory* memory) {
  if (subnet->GetSize() == 1) return PropagateSingle((*subnet)[0], writeBeliefs, wanted);
  VRK_wideTreeShelf* shelf = memory != nullptr ? memory->GetWideTrees() : nullptr;
  std::vector<int> key;
  const Plan* plan = nullptr;
  if (shelf != nullptr) {
    VRK_wideTreeShelf::KeyOf(subnet, key);
    plan = shelf->Find(key);
  }
  std::unique_ptr<Plan> made;
  if (plan == nullptr) {
    made = MakePlan(subnet);
    plan = shelf != nullptr ? shelf->Keep(std::move(key), std::move(made)) : made.get();
  }
  VRK_wideNumber total;
  PropagateTree(subnet, *plan, memory, writeBeliefs, wanted, total);
  return total;
}

int VRK_pieceIsPossibleInWideRange(VRK_subnet* piece) {
  return WithinRoom([piece] { return VRK_propagateWide(piece, false, nullptr).mantissa > 0 ? 1 : 0; }, -1);
}

namespace {

// The node an impossible sub-network is reported under: its observed node
// of the smallest handle (-1 for none).
int ObservedNode(const VRK_subnet* subnet) {
  int named = -1;
  for (int k = 0; k < subnet->GetSize(); k++) {
    const VRK_subnetNode* r = (*subnet)[k];
    if (r->evidence < 0) continue;
    const int handle = r->node != nullptr ? r->node->GetHandle() : r->observes;
    if (handle >= 0 && (named < 0 || handle < named)) named = handle;
  }
  return named;
}

}  // namespace

int VRK_updateBeliefsWide(VRK_network* network, int* impossibleAt) {
  if (impossibleAt != nullptr) *impossibleAt = -1;
  VRK_subnetList* list = nullptr;
  if (!TryBuildRelevantSubnets(&list, network, VRK_subnetBuilder::kImpliedEvidence)) return -42;
  if (list == nullptr) return 0;
  VRK_subnetListOwner owner(list);
  if (list->ImpossibleObservations().GetSize() > 0) {
    if (impossibleAt != nullptr) *impossibleAt = list->ImpossibleObservations()[0];
    return -43;
  }
  const bool hasTargets = network->GetNumberOfTargets() > 0;
  VRK_updateMemory* memory = network->GetUpdateMemory();
  return WithinRoom(
      [&] {
        for (int i = 0; i < list->GetCheckCount(); i++) {
          VRK_subnet* piece = list->GetToCheck(i);
          if (!(VRK_propagateWide(piece, false, nullptr, memory).mantissa > 0)) {
            if (impossibleAt != nullptr) *impossibleAt = ObservedNode(piece);
            return -43;
          }
        }
        std::vector<unsigned char> wanted;
        for (int i = 0; i < list->GetSize(); i++) {
          VRK_subnet* subnet = (*list)[i];
          wanted.assign(static_cast<size_t>(subnet->GetSize()), 0);
          for (int k = 0; k < subnet->GetSize(); k++)
            wanted[static_cast<size_t>(k)] = (*subnet)[k]->IsWanted(hasTargets);
          if (!(VRK_propagateWide(subnet, true, wanted.data(), memory).mantissa > 0)) {
            if (impossibleAt != nullptr) *impossibleAt = ObservedNode(subnet);
            return -43;
          }
          DeleteSubnetAt(&list, i);
        }
        return 0;
      },
      -42);
}

namespace {

// Keeps what an update logs, to be passed on only when its answer stands.
class HeldEntries : public VRK_loggerRedirect {
 public:
  void Log(int code, const char* text) override { entries_.emplace_back(code, text); }
  VRK_loggerRedirect* Clone() const override { return new HeldEntries(*this); }
  void PassOn(VRK_logger& logger) {
    // Noted for this thread's captures when first logged.
    VRK_logCapture::Muted muted;
    for (const auto& entry : entries_) logger.Log(entry.first, entry.second.c_str());
    entries_.clear();
  }

 private:
  std::vector<std::pair<int, std::string>> entries_;
};

}  // namespace

int VRK_exactUpdateAnsweringUnderflow(VRK_network* network, const std::function<int()>& update) {
  VRK_logger& logger = *network->GetLogger();
  HeldEntries held;
  int status;
  bool underflowed, overflowed;
  try {
    VRK_redirectKeeper keeper(logger);
    logger.SetRedirect(&held);
    VRK_underflowWatch watch;
    status = update();
    underflowed = watch.Underflowed();
    overflowed = watch.LeftRangeUpwards();
  } catch (...) {
    held.PassOn(logger);
    throw;
  }
  // Without underflow the doubles' zeros are the inputs' own zeros and
  // their positive entries kept every digit a double holds: the answer,
  // an impossible evidence included, is exact as it stands.
  if (!underflowed || (status != 0 && status != -43)) {
    held.PassOn(logger);
    return status;
  }
  int impossibleAt = -1;
  const int wide = VRK_updateBeliefsWide(network, &impossibleAt);
  if (wide == 0) {
    // A refusal of the doubles is not passed on; what an answer logged is.
    if (status == 0) held.PassOn(logger);
    return 0;
  }
  if (wide == -43) {
    held.PassOn(logger);
    if (status == -43) return status;
    // The extended range found no positive entry where the doubles kept
    // one: it decides.
    VRK_node* node = impossibleAt >= 0 ? network->GetNode(impossibleAt) : nullptr;
    return node != nullptr ? logger.ErrorF(-43, "All potential entries are zeros for node %s", node->GetId())
                           : logger.Error(-43, "All potential entries are zeros: the evidence is impossible");
  }
  // The tables do not fit in extended range. The doubles' answer stands
  // where they only lost entries below the smallest double; a -43 of theirs
  // may be such a loss and an answer that met an infinity or NaN is none:
  // neither is given as the network's.
  if (status == 0 && !overflowed) {
    held.PassOn(logger);
    return 0;
  }
  return logger.Error(-42, status == -43
                               ? "The evidence could not be decided: its probability fell below the smallest double "
                                 "in the update, and the extended-range tables that would decide it do not fit"
                               : "The beliefs could not be computed: the update's products left the range of "
                                 "doubles, and the extended-range tables that would answer it do not fit");
}
