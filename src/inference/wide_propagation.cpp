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
#include "inference/underflow_ledger.h"
#include "inference/clique_engine.h"
#include "inference/stride_walk.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_node.h"
#include "inference/update_memory.h"
#include "inference/wide_kernels.h"
#include "inference/wide_product.h"
#include "inference/wide_sum.h"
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

using vrk_wide::Add;
using vrk_wide::FromDouble;
using vrk_wide::IsZero;
using vrk_wide::kStepBits;
using vrk_wide::Over;
using vrk_wide::Scaled;
using vrk_wide::Times;
using vrk_wide::ToDouble;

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
  plan->childMaps.resize(static_cast<size_t>(tree.GetSeparatorCount()));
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
    // The child's blocks of the separator's size, summed.
    const int sizes[2] = {stride, tree.GetClique(s.second).tableSize / stride};
    const int64_t childStrides[2] = {1, 0};
    plan->childMaps[static_cast<size_t>(index)].Build(sizes, childStrides, 2, 0);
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
// Every table is held as two columns (wide_entry.h), which the kernels
// (wide_kernels.h) walk four or eight entries at a time, and sums and
// products by a stride map go through wide_sum.h and wide_product.h.
class WideTree {
 public:
  using Entry = Scaled;
  using Table = vrk_wide::ColumnTable;
  // A clique's table, within the one block all of them share.
  struct Span {
    vrk_wide::Columns data;
    size_t count = 0;
    size_t size() const { return count; }
  };

  // The tables' block comes from `memory` when given (and goes back to it,
  // which keeps it for the next update when it is small enough beside the
  // ordinary update's, update_memory.h).
  WideTree(VRK_subnet* subnet, const Plan& plan, VRK_updateMemory* memory)
      : subnet_(subnet), plan_(plan), tree_(*plan.tree), memory_(memory) {}

  // The collect pass: the sum of the root's entries, the probability of the
  // sub-network's evidence.
  VRK_wideNumber Collect() {
    const int64_t entries = TableEntries(tree_);
    if (entries > kMaxWideEntries)
      throw std::overflow_error("The extended-range tables would need " + std::to_string(entries) +
                                " entries, more than " + std::to_string(kMaxWideEntries));
    // Beside the clique tables: the messages, room for the folds of a sum
    // (wide_sum.h), two tables of half the largest clique's size, room for
    // the largest node table as it is loaded and for the largest message
    // as it is distributed. All of it lives in the
    // one block, which goes back to the update memory (or the system) when
    // the pass ends: none of the pass's tables stays behind on the heap.
    int64_t largest = 0, separators = 0, separator = 1, family = 1;
    for (int c = 0; c < tree_.GetCliqueCount(); c++) largest = std::max<int64_t>(largest, tree_.GetClique(c).tableSize);
    for (int s = 0; s < tree_.GetSeparatorCount(); s++) {
      separators += SeparatorEntries(s);
      separator = std::max(separator, SeparatorEntries(s));
    }
    for (int i = 0; i < subnet_->GetSize(); i++)
      if (const VRK_matrix* potential = (*subnet_)[i]->GetPotential())
        family = std::max<int64_t>(family, potential->GetSize());
    const int64_t room = (largest + 1) / 2;
    const int64_t held = entries + separators + 2 * room + family + separator;
    // Refused before it is asked for, rather than granted and the process
    // killed while the tables are filled.
    VRK_checkBlock(held * static_cast<int64_t>(2 * sizeof(double)));
    // The mantissas of every table first, then their exponents.
    double* block = arena_.HoldDoubles(2 * static_cast<size_t>(held), memory_, VRK_updateMemory::Use::kExtended);
    vrk_wide::Columns next{block, block + held};
    auto take = [&next](int64_t count) {
      const Span span{next, static_cast<size_t>(count)};
      next = next + count;
      return span;
    };
    tables_.resize(static_cast<size_t>(tree_.GetCliqueCount()));
    for (int c = 0; c < tree_.GetCliqueCount(); c++) {
      const VRK_cliqueEngine::Clique& q = tree_.GetClique(c);
      tables_[static_cast<size_t>(q.index)] = take(q.tableSize);
    }
    messages_.resize(static_cast<size_t>(tree_.GetSeparatorCount()));
    for (int s = 0; s < tree_.GetSeparatorCount(); s++) messages_[static_cast<size_t>(s)] = take(SeparatorEntries(s));
    foldA_ = take(room).data;
    foldB_ = take(room).data;
    factors_ = take(family).data;
    fresh_ = take(separator).data;
    loaded_.assign(tables_.size(), 0);
    for (int s = tree_.GetSeparatorCount(); s-- > 0;) CollectSeparator(s);
    LoadClique(0);
    Entry total = Entry();
    vrk_wide::AddAll(total, tables_[0].data, static_cast<int64_t>(tables_[0].size()));
    return ToWide(total);
  }

  void Distribute() {
    for (int s = 0; s < tree_.GetSeparatorCount(); s++) DistributeSeparator(s);
  }

  void WriteBeliefs(const unsigned char* wanted) {
    Table marginal;
    for (int i = 0; i < subnet_->GetSize(); i++) {
      const VRK_subnetNode* record = (*subnet_)[i];
      if (record->node == nullptr || record->evidence >= 0) continue;
      if (wanted != nullptr && !wanted[i]) continue;
      const int outcomes = record->GetOutcomeCount();
      marginal.Resize(static_cast<size_t>(outcomes));
      const Span& t = tables_[static_cast<size_t>(tree_.GetClique(plan_.source[static_cast<size_t>(i)]).index)];
      SumMapped(t, plan_.marginalMaps[static_cast<size_t>(i)], marginal.Data(), marginal.size());
      Entry sum = Entry();
      for (size_t k = 0; k < marginal.size(); k++) Add(sum, marginal.Get(k));
      if (IsZero(sum)) continue;
      VRK_nodeVal* value = record->node->GetValue();
      VRK_matrix* belief = value->GetMatrix();
      belief->SetSize(outcomes);
      // A positive posterior below the smallest double reads as that
      // double, as the probability of evidence does: 0 stays impossible.
      for (int k = 0; k < outcomes; k++) {
        const Entry entry = marginal.Get(static_cast<size_t>(k));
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
      const int64_t size = potential->GetSize();
      for (int64_t k = 0; k < size; k++) factors_.Set(k, FromDouble(from[k]));
      const int observed = record->evidence;
      if (observed >= 0) {
        // The node's own dimension is the table's last.
        const int own = potential->GetNumberOfDimensions() - 1;
        const int64_t ownStride = potential->GetStrides()[own];
        const int64_t outcomes = potential->GetDimensions()[own];
        for (int64_t k = 0; k < size; k++)
          if ((k / ownStride) % outcomes != observed) factors_.Set(k, Entry());
      }
      const VRK_strideMap map = CliqueMap(q, strides_.Items());
      if (!written) {
        if (map.GetLargeCount() != static_cast<int64_t>(t.size()))
          throw std::logic_error("A family's walk does not cover its clique");
        vrk_wide::CopyByMap(t.data, map, factors_);
        written = true;
      } else {
        TimesMapped(t, map, factors_);
      }
    }
    if (!written) {
      std::fill(t.data.m, t.data.m + t.size(), 1.0);
      std::fill(t.data.e, t.data.e + t.size(), 0.0);
    }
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
      if (k != observed) t.data.Set(e, Entry());
    });
  }

  int64_t SeparatorEntries(int index) const {
    const VRK_cliqueEngine::Separator& s = tree_.GetSeparator(index);
    int64_t m = 1;
    for (int j = 0; j < s.members.GetSize(); j++) m *= s.members[j].outcomes;
    return m;
  }

  void CollectSeparator(int index) {
    const VRK_cliqueEngine::Separator& s = tree_.GetSeparator(index);
    LoadClique(s.second);
    LoadClique(s.first);
    const Span& child = tables_[static_cast<size_t>(s.second)];
    const Span& message = messages_[static_cast<size_t>(index)];
    std::fill(message.data.m, message.data.m + message.size(), 0.0);
    std::fill(message.data.e, message.data.e + message.size(), vrk_wide::kZeroStep);
    vrk_wide::SumByMap(child.data, plan_.childMaps[static_cast<size_t>(index)], message.data, foldA_, foldB_);
    TimesMapped(tables_[static_cast<size_t>(s.first)], plan_.separatorMaps[static_cast<size_t>(index)],
                message.data);
  }

  void DistributeSeparator(int index) {
    const VRK_cliqueEngine::Separator& s = tree_.GetSeparator(index);
    const Span& message = messages_[static_cast<size_t>(index)];
    const size_t m = message.size();
    SumMapped(tables_[static_cast<size_t>(s.first)], plan_.separatorMaps[static_cast<size_t>(index)], fresh_, m);
    vrk_wide::OverEach(fresh_, message.data, static_cast<int64_t>(m));
    const Span& child = tables_[static_cast<size_t>(s.second)];
    // The separator is the child's trailing block.
    vrk_wide::TimesRepeated(child.data, fresh_, static_cast<int64_t>(m), static_cast<int64_t>(child.size() / m));
  }

  // t[i] = t[i] x small[p] for every entry i of t, p being the position the
  // map gives it.
  void TimesMapped(const Span& t, const VRK_strideMap& map, vrk_wide::ConstColumns small) {
    vrk_wide::TimesByMap(t.data, map, small, pattern_);
  }

  // small[k] = the sum of the large entries the map takes to k, for the
  // `count` entries of small.
  void SumMapped(const Span& large, const VRK_strideMap& map, vrk_wide::Columns small, size_t count) {
    std::fill(small.m, small.m + count, 0.0);
    std::fill(small.e, small.e + count, vrk_wide::kZeroStep);
    vrk_wide::SumByMap(large.data, map, small, foldA_, foldB_);
  }

  VRK_subnet* subnet_;
  const Plan& plan_;
  const VRK_cliqueEngine& tree_;
  VRK_updateMemory* memory_;
  VRK_heldBlock arena_;
  std::vector<Span> tables_;
  std::vector<Span> messages_;
  std::vector<char> loaded_;
  // Room for a message as it is distributed, the size of the largest.
  vrk_wide::Columns fresh_;
  Table pattern_;
  // Room for the folds of a sum, each of half the largest clique's size.
  vrk_wide::Columns foldA_, foldB_;
  VRK_intArray strides_;
  // Room for the node table being loaded, the size of the largest.
  vrk_wide::Columns factors_;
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
  void Drop() { entries_.clear(); }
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
  int status = 0;
  bool underflowed = false, overflowed = false, stopped = false;
  // The doubles' update; with `mayStop`, a junction tree stops at the first
  // answer its loss is shown to harm, as that answer is the extended
  // range's whatever the rest would read.
  auto doubles = [&](bool mayStop) {
    try {
      VRK_redirectKeeper keeper(logger);
      logger.SetRedirect(&held);
      VRK_underflowWatch watch;
      VRK_earlyHarmStop early(mayStop);
      status = update();
      underflowed = watch.Underflowed();
      overflowed = watch.LeftRangeUpwards();
      stopped = early.Taken();
    } catch (...) {
      held.PassOn(logger);
      throw;
    }
  };
  doubles(true);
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
  if (stopped) {
    // What follows weighs the doubles' whole answer and their own words
    // against the extended range's refusal: they are made again in full.
    held.Drop();
    doubles(false);
    if (!underflowed || (status != 0 && status != -43)) {
      held.PassOn(logger);
      return status;
    }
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
