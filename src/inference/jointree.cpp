#include "inference/jointree.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/positive_product.h"
#include "foundation/scale_by_sum.h"
#include "inference/jointree_adapter.h"
#include "inference/stride_map.h"
#include "inference/triangulator.h"

namespace {

// Messages are rescaled once their total leaves [2^-64, 2^64].
const int kRescaleExponent = 64;
// A clique scaled up before its product keeps every partial product of its
// entries at most 2^1023, below the largest double (Prescale).
const int kLargestProduct = 1023;

// A clique table from this many entries (16 MB) on is far larger than the
// caches: the collection writes it without reading it into them first.
const int64_t kStreamEntries = int64_t{1} << 21;

size_t At(int i) { return static_cast<size_t>(i); }

// The power of two a table of this total is brought back by: 0 while the
// total lies within [2^-64, 2^64] (or is 0 or not finite).
int OutOfRange(double total) {
  if (!(total > 0) || !std::isfinite(total)) return 0;
  int exponent;
  std::frexp(total, &exponent);
  return exponent >= -kRescaleExponent && exponent <= kRescaleExponent ? 0 : exponent;
}

// The two factors whose product is 2^-exponent, each representable.
std::pair<double, double> TwoSteps(int exponent) {
  return {std::ldexp(1.0, -exponent / 2), std::ldexp(1.0, -exponent - (-exponent / 2))};
}

}  // namespace

namespace {
std::atomic<int64_t> defaultRebuildFrom{VRK_jointree::kRebuildEntries};
}

void VRK_jointree::SetDefaultRebuildFrom(int64_t entries) { defaultRebuildFrom = entries; }
int64_t VRK_jointree::DefaultRebuildFrom() { return defaultRebuildFrom; }

VRK_jointree::VRK_jointree(VRK_jointreeAdapter* adapter)
    : adapter_(adapter), rebuildFrom_(defaultRebuildFrom) {}

VRK_jointree::~VRK_jointree() { FreeTables(); }

const VRK_clique* VRK_jointree::GetClique(int i) const {
  if (i < 0 || i >= store_.Count()) return nullptr;
  return list_.empty() ? store_.At(i) : list_[At(i)];
}

// ---- Reading the sub-network ------------------------------------------------

// Copies what the tree needs once, refusing a description that would make it
// read outside a table: a node without outcomes, evidence out of range, a
// parent that is missing, repeated or the node itself, or a potential whose
// shape does not match the family.
bool VRK_jointree::ReadSubnet() {
  n_ = adapter_->GetNodeCount();
  if (n_ < 0) return false;
  size_t n = At(n_);
  outcomes_.assign(n, 0);
  evidence_.assign(n, -1);
  states_.assign(n, 0);
  parentStart_.assign(n + 1, 0);
  parents_.clear();
  potentials_.assign(n, nullptr);
  position_.assign(n, -1);
  for (int i = 0; i < n_; i++) {
    int outcomes = adapter_->GetOutcomeCount(i);
    if (outcomes < 1) return false;
    int evidence = adapter_->GetEvidence(i);
    if (evidence >= outcomes) return false;
    outcomes_[At(i)] = outcomes;
    evidence_[At(i)] = evidence < 0 ? -1 : evidence;
    states_[At(i)] = evidence < 0 ? outcomes : 1;
  }
  VRK_intArray ps;
  for (int i = 0; i < n_; i++) {
    ps.Flush();
    adapter_->GetParents(i, ps);
    for (int k = 0; k < ps.GetSize(); k++) {
      int p = ps[k];
      if (p < 0 || p >= n_ || p == i || position_[At(p)] >= 0) return false;
      position_[At(p)] = k;
      parents_.push_back(p);
    }
    for (int k = 0; k < ps.GetSize(); k++) position_[At(ps[k])] = -1;
    parentStart_[At(i) + 1] = static_cast<int>(parents_.size());
  }
  for (int i = 0; i < n_; i++) {
    const VRK_matrix* pot = adapter_->GetPotential(i);
    potentials_[At(i)] = pot;
    if (pot == nullptr) continue;
    int count = parentStart_[At(i) + 1] - parentStart_[At(i)];
    if (pot->GetNumberOfDimensions() != count + 1) return false;
    const int* dims = pot->GetDimensions().Items();
    int64_t entries = 1;
    for (int k = 0; k <= count; k++) {
      int node = k < count ? parents_[At(parentStart_[At(i)] + k)] : i;
      if (dims[k] != outcomes_[At(node)]) return false;
      entries *= dims[k];
    }
    if (entries != pot->GetSize()) return false;
  }
  return true;
}

// ---- Construction -------------------------------------------------------------

bool VRK_jointree::Triangulate(int64_t limit) {
  list_.clear();
  preorder_.clear();
  collectOrder_.clear();
  root_ = nullptr;
  totalWeight_ = 0;
  triangulated_ = false;
  built_ = false;
  store_.Clear();
  failure_ = VRK_triangulator::kNone;
  failedNode_ = -1;
  if (!ReadSubnet()) {
    failure_ = -1;
    return false;
  }
  VRK_triangulator triangulator(n_, states_.data(), parentStart_.data(), parents_.data(),
                                &store_);
  bool ok = triangulator.Triangulate(limit, adapter_->GetTriangulationHeuristic());
  totalWeight_ = triangulator.GetTotalWeight();
  triangulated_ = ok;
  failure_ = triangulator.GetFailure();
  failedNode_ = triangulator.GetFailedNode();
  failedLimit_ = triangulator.GetLimit();
  return ok;
}

std::string VRK_jointree::LargestCliqueText() const {
  const VRK_clique* largest = nullptr;
  for (int i = 0; i < store_.Count(); i++)
    if (largest == nullptr || store_.At(i)->weight > largest->weight) largest = store_.At(i);
  if (largest == nullptr) return std::string();
  const int shown = std::min(largest->memberCount, 8);
  std::string nodes;
  for (int k = 0; k < shown; k++) {
    const char* id = adapter_->GetIdentifier(largest->members[k]);
    nodes += k == 0 ? "" : k + 1 == shown && shown == largest->memberCount ? " and " : ", ";
    nodes += id != nullptr && id[0] != '\0' ? "'" + std::string(id) + "'" : "an auxiliary node";
  }
  if (shown < largest->memberCount) nodes += " and " + std::to_string(largest->memberCount - shown) + " more";
  return "its largest clique, of the nodes " + nodes + ", has " + std::to_string(largest->weight) + " table entries";
}

namespace {

// The elimination criteria the network property VRK_TRIANG_HEUR names.
const char* const kCriteriaText =
    "1 smallest clique table, 2 fewest fill-in edges, 3 smallest clique table and then fewest fill-in edges; the "
    "negative values break ties the other way";

// What a user can do about a clique larger than a tree holds, whatever
// the tree is for: another criterion.
std::string TooLargeAdvice() {
  return std::string(". Another elimination criterion may make smaller cliques (the network property VRK_TRIANG_HEUR: ") +
         kCriteriaText + ")";
}

}  // namespace

bool VRK_jointree::FailedForMembers() const { return failure_ == VRK_triangulator::kTooManyMembers; }

std::string VRK_jointree::TriangulationFailure(const std::string& criteriaTried) const {
  std::string node = "a node";
  if (failedNode_ >= 0 && failedNode_ < n_) {
    const char* id = adapter_->GetIdentifier(failedNode_);
    node = id != nullptr && id[0] != '\0' ? "node '" + std::string(id) + "'" : "an auxiliary node";
  }
  std::string text = "The junction tree could not be built: ";
  switch (failure_) {
    case VRK_triangulator::kNone:
      return std::string();
    case VRK_triangulator::kUnknownCriterion:
      return text + "the network property VRK_TRIANG_HEUR is " +
             std::to_string(adapter_->GetTriangulationHeuristic()) +
             ", which names no elimination criterion (" + std::string(kCriteriaText) + ")";
    case VRK_triangulator::kWeightOverflow:
      return text + "the clique of " + node + " would have more table entries than 64-bit arithmetic can count";
    case VRK_triangulator::kTooManyMembers: {
      const int heuristic = adapter_->GetTriangulationHeuristic();
      return text + "eliminating " + node + " would make a clique of more than " +
             std::to_string(VRK_clique::kMaxMembers) + " nodes, the most a clique holds, under " +
             (criteriaTried.empty() ? "elimination criterion " + std::to_string(heuristic == 0 ? 1 : heuristic)
                                    : criteriaTried) +
             TooLargeAdvice();
    }
    case VRK_triangulator::kOverLimit:
      if (failedLimit_ >= VRK_triangulator::EffectiveLimit(-1))
        return text + "its cliques would need more than " + std::to_string(failedLimit_) +
               " table entries in all, more than can be counted";
      return text + "its cliques need more than " + std::to_string(failedLimit_) +
             " table entries, the clique-weight limit";
    default:
      return text + "its sub-network is inconsistent";
  }
}

void VRK_jointree::BuildCliques() {
  if (built_) return;
  int count = store_.Count();
  list_.clear();
  // Cliques of a failed triangulation are not linked: nothing to build, and
  // every later step finds no clique.
  if (count == 0 || !triangulated_) return;
  root_ = store_.At(count - 1);
  for (int c = 0; c < count; c++) {
    list_.push_back(store_.At(c));
    store_.At(c)->assignedCount = 0;
  }
  std::stable_sort(list_.begin(), list_.end(), [](const VRK_clique* a, const VRK_clique* b) {
    if (a->weight != b->weight) return a->weight < b->weight;
    return a->memberCount < b->memberCount;
  });
  for (int r = 0; r < count; r++) list_[At(r)]->rank = r;

  // Cliques holding each node, to find the first that holds its family.
  std::vector<int> start(At(n_) + 1, 0);
  for (const VRK_clique* c : list_)
    for (int k = 0; k < c->memberCount; k++) start[At(c->members[k]) + 1]++;
  for (int i = 0; i < n_; i++) start[At(i) + 1] += start[At(i)];
  std::vector<VRK_clique*> holders(At(start[At(n_)]));
  std::vector<int> next(start.begin(), start.end() - 1);
  for (VRK_clique* c : list_)
    for (int k = 0; k < c->memberCount; k++) holders[At(next[At(c->members[k])]++)] = c;
  std::vector<VRK_clique*> home(At(n_), nullptr);
  for (int i = 0; i < n_; i++) {
    const int* ps = parents_.data() + parentStart_[At(i)];
    int pc = parentStart_[At(i) + 1] - parentStart_[At(i)];
    // Holders are listed in list order, so the first that fits is the one.
    for (int h = start[At(i)]; h < start[At(i) + 1]; h++)
      if (holders[At(h)]->HoldsFamily(i, ps, pc)) {
        home[At(i)] = holders[At(h)];
        break;
      }
    if (home[At(i)] != nullptr) home[At(i)]->assignedCount++;
  }
  for (VRK_clique* c : list_) {
    c->assigned = store_.Pool().Allocate(c->assignedCount);
    c->assignedCount = 0;
  }
  for (int i = 0; i < n_; i++)
    if (VRK_clique* c = home[At(i)]) c->assigned[c->assignedCount++] = i;
  MakeOrders();
  built_ = true;
}

// Preorder (root first, children in order) drives distribution; collection
// needs every child's subtree before the child, children in order, which is
// the reverse of a preorder that takes the children last to first.
void VRK_jointree::MakeOrders() {
  preorder_.clear();
  collectOrder_.clear();
  if (root_ == nullptr) return;
  std::vector<VRK_clique*> stack, children;
  stack.push_back(root_);
  while (!stack.empty()) {
    VRK_clique* c = stack.back();
    stack.pop_back();
    preorder_.push_back(c);
    children.clear();
    for (VRK_clique* k = c->firstChild; k != nullptr; k = k->nextSibling) children.push_back(k);
    for (size_t k = children.size(); k-- > 0;) stack.push_back(children[k]);
  }
  stack.push_back(root_);
  while (!stack.empty()) {
    VRK_clique* c = stack.back();
    stack.pop_back();
    collectOrder_.push_back(c);
    for (VRK_clique* k = c->firstChild; k != nullptr; k = k->nextSibling) stack.push_back(k);
  }
  std::reverse(collectOrder_.begin(), collectOrder_.end());
}

// ---- Table layout -----------------------------------------------------------

void VRK_jointree::PlanTables() {
  // Unobserved separator entries of every clique, to pick each clique's
  // largest child.
  int count = store_.Count();
  std::vector<int64_t> separatorEntries(At(count), 1);
  for (int q = 0; q < count; q++) {
    const VRK_clique* c = store_.At(q);
    int64_t e = 1;
    for (int k = 0; k < c->separatorCount; k++)
      if (evidence_[At(c->separator[k])] < 0) e *= outcomes_[At(c->separator[k])];
    separatorEntries[At(q)] = e;
  }
  for (VRK_clique* c : preorder_) MakeTableOrder(*c, separatorEntries);

  // Stride lists, then table sizes.
  size_t strideCount = 0;
  for (VRK_clique* c : preorder_)
    if (c->parent != nullptr) strideCount += At(c->tableCount + c->parent->tableCount);
  separatorStrides_.assign(std::max<size_t>(strideCount, 1), 0);
  int64_t* next = separatorStrides_.data();
  tableEntries_ = 0;
  for (VRK_clique* c : preorder_) {
    int sizes[VRK_clique::kMaxMembers];
    TableSizes(*c, sizes);
    int64_t entries = VRK_cliquePotential::CountEntries(sizes, c->tableCount);
    int64_t separator = 0;
    c->toSeparator = c->parentToSeparator = nullptr;
    if (c->parent != nullptr) {
      for (int k = 0; k < c->separatorTableCount; k++)
        sizes[k] = outcomes_[At(c->separatorTable[k])];
      separator = VRK_cliquePotential::CountEntries(sizes, c->separatorTableCount);
      c->toSeparator = next;
      SeparatorStrides(*c, *c, next);
      next += c->tableCount;
      c->parentToSeparator = next;
      SeparatorStrides(*c->parent, *c, next);
      next += c->parent->tableCount;
    }
    c->tableSize = entries;
    c->separatorTableSize = separator;
    if (__builtin_add_overflow(tableEntries_, entries, &tableEntries_) ||
        __builtin_add_overflow(tableEntries_, separator, &tableEntries_))
      throw std::bad_alloc();
  }
  // The children's new messages of one clique, the most any clique needs.
  freshEntries_ = 0;
  for (VRK_clique* c : preorder_) {
    int64_t children = 0;
    for (const VRK_clique* k = c->firstChild; k != nullptr; k = k->nextSibling)
      children += k->separatorTableSize;
    freshEntries_ = std::max(freshEntries_, children);
  }

  // Each unobserved node's marginal is summed from the smallest table that
  // holds it: the first clique in list order that has it (the smallest
  // clique), or a smaller separator table, whose new marginal the
  // distribution computes anyway.
  std::vector<int64_t> best(At(n_), INT64_MAX);
  std::vector<int> bestClique(At(n_), -1);
  for (const VRK_clique* c : list_) {
    int64_t size = c->tableSize;
    for (int k = 0; k < c->tableCount; k++) {
      int node = c->table[k];
      if (bestClique[At(node)] < 0) {  // its first clique in list order
        best[At(node)] = size;
        bestClique[At(node)] = -2 - c->rank;
      }
    }
  }
  for (const VRK_clique* c : preorder_) {
    if (c->parent == nullptr) continue;
    int64_t size = c->separatorTableSize;
    for (int k = 0; k < c->separatorTableCount; k++) {
      int node = c->separatorTable[k];
      if (size < best[At(node)]) {
        best[At(node)] = size;
        bestClique[At(node)] = c->index;
      }
    }
  }
  homeStart_.assign(list_.size() + 1, 0);
  separatorHomeStart_.assign(At(count) + 1, 0);
  for (int i = 0; i < n_; i++) {
    int b = bestClique[At(i)];
    if (b <= -2) homeStart_[At(-2 - b) + 1]++;
    if (b >= 0) separatorHomeStart_[At(b) + 1]++;
  }
  for (size_t r = 0; r < list_.size(); r++) homeStart_[r + 1] += homeStart_[r];
  for (int q = 0; q < count; q++) separatorHomeStart_[At(q) + 1] += separatorHomeStart_[At(q)];
  homeNodes_.assign(At(homeStart_.back()), 0);
  separatorHomeNodes_.assign(At(separatorHomeStart_.back()), 0);
  {
    std::vector<int> nextHome(homeStart_.begin(), homeStart_.end() - 1);
    std::vector<int> nextSeparator(separatorHomeStart_.begin(), separatorHomeStart_.end() - 1);
    for (int i = 0; i < n_; i++) {
      int b = bestClique[At(i)];
      if (b <= -2) homeNodes_[At(nextHome[At(-2 - b)]++)] = i;
      if (b >= 0) separatorHomeNodes_[At(nextSeparator[At(b)]++)] = i;
    }
  }
  marginalAt_.assign(At(n_) + 1, 0);
  for (int i = 0; i < n_; i++) marginalAt_[At(i) + 1] = marginalAt_[At(i)] + outcomes_[At(i)];
  selected_.assign(At(n_), 0);
  gathered_.assign(At(n_), 0);
}

// Table order of a clique: the members its largest child shares with it and
// not with the parent first (fastest), then the members it shares with
// neither, then the parent separator in the order the parent's table has it.
void VRK_jointree::MakeTableOrder(VRK_clique& c, const std::vector<int64_t>& separatorEntries) {
  c.tableCount = 0;
  c.separatorTableCount = 0;
  int unobserved = 0;
  for (int k = 0; k < c.memberCount; k++)
    if (evidence_[At(c.members[k])] < 0) unobserved++;
  if (c.table == nullptr) c.table = store_.Pool().Allocate(std::max(unobserved, 1));
  // position_ marks: 1 parent separator, 2 heir separator, 3 both.
  if (c.parent != nullptr) {
    if (c.separatorTable == nullptr)
      c.separatorTable = store_.Pool().Allocate(std::max(c.separatorCount, 1));
    for (int k = 0; k < c.parent->tableCount; k++) {
      int node = c.parent->table[k];
      if (std::binary_search(c.separator, c.separator + c.separatorCount, node)) {
        c.separatorTable[c.separatorTableCount++] = node;
        position_[At(node)] = 1;
      }
    }
  }
  const VRK_clique* heir = nullptr;
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling)
    if (heir == nullptr || separatorEntries[At(k->index)] > separatorEntries[At(heir->index)])
      heir = k;
  if (heir != nullptr)
    for (int k = 0; k < heir->separatorCount; k++) {
      int node = heir->separator[k];
      if (evidence_[At(node)] < 0) position_[At(node)] = position_[At(node)] < 0 ? 2 : 3;
    }
  for (int k = 0; k < c.memberCount; k++) {
    int node = c.members[k];
    if (evidence_[At(node)] < 0 && position_[At(node)] == 2) c.table[c.tableCount++] = node;
  }
  for (int k = 0; k < c.memberCount; k++) {
    int node = c.members[k];
    if (evidence_[At(node)] < 0 && position_[At(node)] < 0) c.table[c.tableCount++] = node;
  }
  for (int k = 0; k < c.separatorTableCount; k++) c.table[c.tableCount++] = c.separatorTable[k];
  for (int k = 0; k < c.memberCount; k++) position_[At(c.members[k])] = -1;
  for (int k = 0; k < c.separatorTableCount; k++) position_[At(c.separatorTable[k])] = -1;
  if (heir != nullptr)
    for (int k = 0; k < heir->separatorCount; k++) position_[At(heir->separator[k])] = -1;
}

// Steps in c's separator table along every dimension of `large`'s table.
void VRK_jointree::SeparatorStrides(const VRK_clique& large, const VRK_clique& c,
                                    int64_t* strides) const {
  int64_t step = 1;
  for (int j = 0; j < c.separatorTableCount; j++) {
    int node = c.separatorTable[j];
    for (int k = 0; k < large.tableCount; k++)
      if (large.table[k] == node) strides[k] = step;
    step *= outcomes_[At(node)];
  }
}

void VRK_jointree::TableSizes(const VRK_clique& c, int* sizes) const {
  for (int k = 0; k < c.tableCount; k++) sizes[k] = outcomes_[At(c.table[k])];
}

// Gives a clique (and its separator) owned tables of the planned sizes.
void VRK_jointree::SizeTables(VRK_clique& c) {
  int sizes[VRK_clique::kMaxMembers];
  if (!c.potential.IsSized()) {
    TableSizes(c, sizes);
    c.potential.SetDimensions(sizes, c.tableCount);
    c.filled = false;
  }
  if (c.parent != nullptr && !c.separatorPotential.IsSized()) {
    for (int k = 0; k < c.separatorTableCount; k++) sizes[k] = outcomes_[At(c.separatorTable[k])];
    c.separatorPotential.SetDimensions(sizes, c.separatorTableCount);
  }
}

// ---- Tables -----------------------------------------------------------------

// The tree is held to the memory its update keeps (EstimateMemory): the
// stored tables, not the rebuilt ones, which never exist whole. A caller
// that keeps every table (SetRebuildFrom(-1)) is held to all of them. The
// check comes before anything is laid out, so a tree whose entries cannot
// even be counted is refused with the size it needs.
void VRK_jointree::CheckMemory() {
  refusal_.clear();
  MemoryNeed estimate = EstimateMemory();
  if (estimate.rebuiltEntries > kMaxRebuiltEntries) {
    refusal_ = "The junction tree would rebuild " + std::to_string(estimate.rebuiltEntries) +
               " table entries, more than an update goes through (" + std::to_string(kMaxRebuiltEntries) + "); " +
               LargestCliqueText();
    throw VRK_memoryRefusal(refusal_);
  }
  int64_t need = estimate.Bytes();
  if (need < kCheckedBlockBytes) return;
  VRK_updateMemory* memory = adapter_->GetTableMemory();
  int64_t held = memory != nullptr ? static_cast<int64_t>(memory->KeptBytes()) : 0;
  std::string message;
  if (VRK_fitsInMemory(need, "The junction tree", &message, held)) return;
  // The memory counts the tables the update keeps (the larger cliques are
  // rebuilt, not kept), so it is not the entries times 8 bytes: both are given.
  const int64_t messages = estimate.separatorEntries + estimate.freshEntries + estimate.unionEntries;
  refusal_ = message + "; the update would keep " + std::to_string(estimate.storedEntries) + " of the tree's " +
             std::to_string(totalWeight_) + " clique table entries and " + std::to_string(messages) +
             " entries of messages and merged tables, 8 bytes each";
  std::string largest = LargestCliqueText();
  if (!largest.empty()) refusal_ += "; " + largest;
  throw VRK_memoryRefusal(refusal_);
}

void VRK_jointree::InitCliques() {
  CheckMemory();
  PlanTables();
  arena_.Reset();
  fresh_ = nullptr;
  rebuilt_.assign(At(store_.Count()), 0);
  scales_.assign(2 * At(store_.Count()), 1.0);
  if (!ledger_.Active()) prescales_.assign(At(store_.Count()), 1.0);
  noStrides_.assign(VRK_clique::kMaxMembers, 0);
  int64_t stored = tableEntries_;
  for (VRK_clique* c : list_)
    if (rebuildFrom_ >= 0 && c->tableSize >= rebuildFrom_) {
      rebuilt_[At(c->index)] = 1;
      stored -= c->tableSize;
    }
  int64_t entries;
  if (__builtin_add_overflow(stored, freshEntries_, &entries) ||
      entries > static_cast<int64_t>(INT64_MAX / sizeof(double)))
    throw std::bad_alloc();
  // The tables are written before they are read (a clique table is built
  // whole, a separator table cleared before its message is summed), so the
  // block's old contents do not matter.
  double* next = arena_.HoldDoubles(static_cast<size_t>(std::max<int64_t>(entries, 1)),
                                    adapter_->GetTableMemory());
  fresh_ = next + stored;
  for (VRK_clique* c : list_) {
    if (Rebuilt(*c)) {
      c->potential.Free();
    } else {
      c->potential.Attach(next, c->tableSize);
      next += c->tableSize;
    }
    c->filled = false;
    if (c->parent != nullptr) {
      c->separatorPotential.Attach(next, c->separatorTableSize);
      next += c->separatorTableSize;
    }
  }
  scaleExponent_ = 0;
}

// Steps in a family potential (last dimension fastest) along every dimension
// of the clique table; observed family members are fixed at their outcomes
// through the returned start.
int64_t VRK_jointree::FamilyStrides(const VRK_clique& c, int node, int64_t* strides) {
  const VRK_matrix* pot = potentials_[At(node)];
  const int* matrixStrides = pot->GetStrides().Items();
  const int* ps = parents_.data() + parentStart_[At(node)];
  int count = parentStart_[At(node) + 1] - parentStart_[At(node)];
  int64_t start = 0;
  for (int f = 0; f <= count; f++) {
    int member = f < count ? ps[f] : node;
    position_[At(member)] = f;
    if (evidence_[At(member)] >= 0)
      start += static_cast<int64_t>(evidence_[At(member)]) * matrixStrides[f];
  }
  for (int k = 0; k < c.tableCount; k++) {
    int f = position_[At(c.table[k])];
    strides[k] = f >= 0 ? matrixStrides[f] : 0;
  }
  for (int f = 0; f <= count; f++) position_[At(f < count ? ps[f] : node)] = -1;
  return start;
}

void VRK_jointree::EnsureFilled(VRK_clique& c) {
  if (c.filled) return;
  c.potential.Fill(1.0);
  c.filled = true;
}

// A message whose total drifts far from 1 is brought back by a power of two,
// and so is the clique that sent it, so the two stay consistent for the
// division on the way back. Power-of-two scaling is exact: it changes no
// marginal and no ratio; the tables then hold the true values times
// 2^-scaleExponent_.
int64_t VRK_jointree::Rescale(VRK_clique& c) {
  const int exponent = OutOfRange(c.separatorPotential.Sum());
  if (exponent == 0) return 0;
  const auto [first, second] = TwoSteps(exponent);
  c.separatorPotential.Scale(first);
  c.separatorPotential.Scale(second);
  if (Rebuilt(c)) {
    scales_[2 * At(c.index)] = first;
    scales_[2 * At(c.index) + 1] = second;
  } else {
    c.potential.Scale(first);
    c.potential.Scale(second);
  }
  scaleExponent_ += exponent;
  return exponent;
}

// The clique table becomes the product of its assigned potentials (restricted
// to the observed outcomes) and its children's messages, all ones without
// any; in the same pass its own message is summed into the separator table.
void VRK_jointree::CollectClique(VRK_clique& c) {
  ledger_.StretchStarts();
  int sizes[VRK_clique::kMaxMembers];
  TableSizes(c, sizes);
  bool rebuilt = Rebuilt(c);
  // A rebuilt clique without a parent has nothing to send; the
  // distribution builds its product, in the units noted here.
  if (rebuilt && c.parent == nullptr) {
    if (ledger_.Active()) NoteUnits(c, 0);
    return;
  }
  CliqueFactors(c, sizes);
  VRK_walkTarget message{nullptr, c.toSeparator, 0};
  int targets = 0;
  if (c.parent != nullptr) {
    c.separatorPotential.Fill(0.0);
    message.values = c.separatorPotential.Values();
    targets = 1;
  }
  VRK_tableWalk::Store store = VRK_tableWalk::kStore;
  if (rebuilt)
    store = VRK_tableWalk::kDiscard;
  else if (c.potential.Size() >= kStreamEntries)
    store = VRK_tableWalk::kStream;
  walk_.Run(rebuilt ? nullptr : c.potential.Values(), sizes, c.tableCount, factors_.data(),
            static_cast<int>(factors_.size()), false, &message, targets, store);
  if (ledger_.Active() && Prescale(c)) {
    CliqueFactors(c, sizes);
    if (c.parent != nullptr) c.separatorPotential.Fill(0.0);
    walk_.Run(rebuilt ? nullptr : c.potential.Values(), sizes, c.tableCount, factors_.data(),
              static_cast<int>(factors_.size()), false, &message, targets, store);
  }
  c.filled = !rebuilt;
  int64_t rescaled = c.parent != nullptr ? Rescale(c) : 0;
  if (ledger_.Active()) AccountCollect(c, sizes, rescaled);
}

// The units of a collected table: its children's messages hold the true
// values times 2^-e for their own e, so a product of some of them is in the
// sum of theirs (at most the sum of the positive ones), and the clique with
// its message is in the sum of all of them plus what its rescaling took out.
// An underflow here is charged at the highest of those units, once for
// every factor of every entry, the merged potentials and the rescaling's two
// steps included.
void VRK_jointree::NoteUnits(const VRK_clique& c, int64_t rescaled) {
  int64_t children = 0, positive = 0;
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling) {
    int64_t e = messageExponent_[At(k->index)];
    children += e;
    positive += std::max<int64_t>(e, 0);
  }
  int shift = 0;
  std::frexp(prescales_[At(c.index)], &shift);
  shift -= 1;  // the prescale is 2^shift exactly
  const int64_t own = children + rescaled - shift;
  messageExponent_[At(c.index)] = own;
  productExponent_[At(c.index)] = std::max(positive - shift, own);
}

void VRK_jointree::AccountCollect(const VRK_clique& c, const int* sizes, int64_t rescaled) {
  NoteUnits(c, rescaled);
  if (!VRK_underflowLedger::Raised()) return;
  const long double entries = static_cast<long double>(VRK_cliquePotential::CountEntries(sizes, c.tableCount));
  const long double operations =
      entries * (static_cast<long double>(factors_.size()) + c.memberCount + 3) +
      2.0L * static_cast<long double>(c.separatorPotential.Size());
  if (!ledger_.Account(operations, productExponent_[At(c.index)])) return;
  // A subnormal message entry is a divisor whose relative error is not small.
  const double* message = c.separatorPotential.Values();
  for (int64_t j = 0; message != nullptr && j < c.separatorPotential.Size(); j++)
    if (message[j] > 0 && message[j] < DBL_MIN) {
      ledger_.MarkUnbounded();
      break;
    }
}

// The factors whose product is the clique's collected table: its assigned
// potentials (restricted to the observed outcomes; merged when that pays)
// and its children's messages.
void VRK_jointree::CliqueFactors(const VRK_clique& c, const int* sizes) {
  size_t dims = At(c.tableCount);
  strideWork_.resize(std::max<size_t>(At(c.assignedCount + 2) * dims, 1));
  factors_.clear();
  // A clique scaled up before its product (Prescale) takes the power of two
  // first, so that no partial product underflows at the old units.
  if (At(c.index) < prescales_.size() && prescales_[At(c.index)] != 1.0)
    factors_.push_back(VRK_walkFactor{&prescales_[At(c.index)], noStrides_.data(), 0});
  for (int a = 0; a < c.assignedCount; a++) {
    int node = c.assigned[a];
    const VRK_matrix* pot = potentials_[At(node)];
    if (pot == nullptr) continue;
    int64_t* strides = strideWork_.data() + factors_.size() * dims;
    int64_t start = FamilyStrides(c, node, strides);
    factors_.push_back(VRK_walkFactor{pot->GetItems().Items(), strides, start});
  }
  MergePotentials(c, sizes);
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling)
    factors_.push_back(VRK_walkFactor{k->separatorPotential.Values(), k->parentToSeparator, 0});
}

// Several potentials whose families together span much less than the clique
// are first multiplied over the union of their families, so the clique pass
// reads one small table instead of each potential.
void VRK_jointree::MergePotentials(const VRK_clique& c, const int* sizes) {
  size_t count = factors_.size();
  if (count < 2) return;
  int unionDims[VRK_clique::kMaxMembers];
  int unionSizes[VRK_clique::kMaxMembers];
  int used = 0;
  int64_t entries = 1;
  for (int k = 0; k < c.tableCount; k++) {
    bool inFamily = false;
    for (size_t f = 0; f < count && !inFamily; f++) inFamily = factors_[f].strides[k] != 0;
    if (!inFamily) continue;
    unionDims[used] = k;
    unionSizes[used++] = sizes[k];
    entries *= sizes[k];
  }
  int64_t tableSize = 1;
  for (int k = 0; k < c.tableCount; k++) tableSize *= sizes[k];
  if (entries * 4 > tableSize) return;
  // The union table's own strides for each potential, then the product.
  size_t dims = At(c.tableCount);
  unionStrides_.resize(count * At(used) + dims);
  unionFactors_.clear();
  for (size_t f = 0; f < count; f++) {
    int64_t* strides = unionStrides_.data() + f * At(used);
    for (int u = 0; u < used; u++) strides[u] = factors_[f].strides[unionDims[u]];
    unionFactors_.push_back(VRK_walkFactor{factors_[f].values, strides, factors_[f].start});
  }
  // The walk writes every entry, so the old contents do not matter.
  double* unionTable = unionTable_.Doubles();
  if (unionCapacity_ < entries) {
    unionTable = unionTable_.HoldDoubles(static_cast<size_t>(entries), adapter_->GetTableMemory());
    unionCapacity_ = entries;
  }
  walk_.Run(unionTable, unionSizes, used, unionFactors_.data(),
            static_cast<int>(count), false, nullptr, 0);
  int64_t* strides = unionStrides_.data() + count * At(used);
  int64_t step = 1;
  int u = 0;
  for (int k = 0; k < c.tableCount; k++) {
    strides[k] = 0;
    if (u < used && unionDims[u] == k) {
      strides[k] = step;
      step *= unionSizes[u++];
    }
  }
  factors_.clear();
  factors_.push_back(VRK_walkFactor{unionTable, strides, 0});
}

void VRK_jointree::CollectEvidence() {
  for (VRK_clique* c : collectOrder_) CollectClique(*c);
  RescaleRoot();
}

// The root's table is brought near a total of 1 too, as the messages are.
// The calibrated tables all take its units, so each answer is then stored
// near its own size: a posterior of 1e-199 under evidence of probability
// 1e-199 would otherwise be stored as their product, below the doubles. A
// rebuilt root has no table to sum and keeps its units.
void VRK_jointree::RescaleRoot() {
  if (root_ == nullptr || Rebuilt(*root_) || !root_->filled) return;
  ledger_.StretchStarts();
  const int exponent = OutOfRange(root_->potential.Sum());
  if (exponent == 0) return;
  const auto [first, second] = TwoSteps(exponent);
  root_->potential.Scale(first);
  root_->potential.Scale(second);
  scaleExponent_ += exponent;
  if (ledger_.Active()) ledger_.Account(2.0L * static_cast<long double>(root_->potential.Size()), scaleExponent_);
}

// The clique absorbs its parent's ratio (left in its separator table), and
// in the same pass produces its children's new separator marginals and the
// marginals of its chosen nodes. Each child's separator table then receives
// its own ratio: new / old, 0 where the old message was 0.
void VRK_jointree::DistributeClique(VRK_clique& c) {
  ledger_.StretchStarts();
  int sizes[VRK_clique::kMaxMembers];
  TableSizes(c, sizes);
  bool rebuilt = Rebuilt(c);
  VRK_walkFactor ratio{nullptr, c.toSeparator, 0};
  int factorCount = 0;
  if (rebuilt) {
    // The collected table again, in the same order of products as when it
    // was stored (then rescaled), so the entries match it to the last bit;
    // the children's messages are still in their separators.
    CliqueFactors(c, sizes);
    for (int k = 0; k < 2; k++)
      if (scales_[2 * At(c.index) + At(k)] != 1.0)
        factors_.push_back(
            VRK_walkFactor{&scales_[2 * At(c.index) + At(k)], noStrides_.data(), 0});
  } else {
    factors_.clear();
  }
  if (c.parent != nullptr) {
    ratio.values = c.separatorPotential.Values();
    factors_.push_back(ratio);
  }
  factorCount = static_cast<int>(factors_.size());
  size_t freshSize = 0;
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling)
    freshSize += static_cast<size_t>(k->separatorPotential.Size());
  std::fill(fresh_, fresh_ + freshSize, 0.0);  // the walk adds into it
  size_t dims = At(c.tableCount);
  int homeBegin = homeStart_[At(c.rank)], homeEnd = homeStart_[At(c.rank) + 1];
  // Not in strideWork_: the rebuilt clique's factors use that.
  homeStrides_.assign(std::max<size_t>(At(homeEnd - homeBegin) * dims, 1), 0);
  targets_.clear();
  double* fresh = fresh_;
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling) {
    targets_.push_back(VRK_walkTarget{fresh, k->parentToSeparator, 0});
    fresh += k->separatorPotential.Size();
  }
  for (int h = homeBegin; h < homeEnd; h++) {
    int node = homeNodes_[At(h)];
    if (!selected_[At(node)]) continue;
    int64_t* strides = homeStrides_.data() + At(h - homeBegin) * dims;
    for (int k = 0; k < c.tableCount; k++)
      if (c.table[k] == node) strides[k] = 1;
    double* marginal = marginals_.data() + marginalAt_[At(node)];
    for (int j = 0; j < outcomes_[At(node)]; j++) marginal[j] = 0.0;
    targets_.push_back(VRK_walkTarget{marginal, strides, 0});
    gathered_[At(node)] = 1;
  }
  if (rebuilt) {
    if (!targets_.empty())
      walk_.Run(nullptr, sizes, c.tableCount, factors_.data(), factorCount, false, targets_.data(),
                static_cast<int>(targets_.size()), VRK_tableWalk::kDiscard);
  } else if (factorCount > 0 || !targets_.empty()) {
    walk_.Run(c.potential.Values(), sizes, c.tableCount, factors_.data(), factorCount, true,
              targets_.data(), static_cast<int>(targets_.size()));
  }
  fresh = fresh_;
  for (VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling) {
    double* old = k->separatorPotential.Values();
    int64_t size = k->separatorPotential.Size();
    for (int h = separatorHomeStart_[At(k->index)]; h < separatorHomeStart_[At(k->index) + 1]; h++) {
      int node = separatorHomeNodes_[At(h)];
      if (!selected_[At(node)]) continue;
      double* marginal = marginals_.data() + marginalAt_[At(node)];
      for (int j = 0; j < outcomes_[At(node)]; j++) marginal[j] = 0.0;
      VRK_strideMap map;
      map.BuildSubset(k->separatorTable, k->separatorTableCount, &node, 1, outcomes_.data());
      VRK_strideSum(fresh, size, marginal, map);
      gathered_[At(node)] = 1;
    }
    // Division by a safe stand-in keeps the loop free of branches.
    for (int64_t j = 0; j < size; j++) {
      double o = old[j];
      double q = fresh[j] / (o != 0 ? o : 1.0);
      old[j] = o != 0 ? q : 0.0;
    }
    fresh += size;
  }
  if (ledger_.Active()) AccountDistribute(c, sizes, factorCount);
}

// The calibrated tables hold the true values times 2^-scaleExponent_ (a
// rebuilt clique's factors are first multiplied in their collected units).
// A ratio that underflows errs by at most 2^-1074 of its units, which the
// child's entries under it, summing to the old message (at most 2^64 once
// rescaled), carry into the calibrated units: 2^65 per ratio table covers it.
void VRK_jointree::AccountDistribute(const VRK_clique& c, const int* sizes, int factorCount) {
  if (!VRK_underflowLedger::Raised()) return;
  const long double entries = static_cast<long double>(VRK_cliquePotential::CountEntries(sizes, c.tableCount));
  long double operations = entries * (static_cast<long double>(factorCount) + c.memberCount + 3);
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling)
    operations += 2.0L * static_cast<long double>(k->separatorPotential.Size()) + 0x1p65L;
  int64_t unit = scaleExponent_;
  if (Rebuilt(c)) unit = std::max(unit, productExponent_[At(c.index)]);
  ledger_.Account(operations, unit);
}

// A collection that underflowed in a table whose entries all lie far below
// its units (the largest entry of its message, or of the root's table, under
// 2^-64) lost entries that its own size could have kept: the clique is
// scaled up by a power of two before its product and built again, once.
// The power taken in joins the tables' exponent like any rescaling. True
// when the clique is to be built again.
//
// The power is the first factor of each entry's product, so it must leave
// room for the others: a partial product is at most the power times the
// largest entry of every factor above 1 (a likelihood's potential, or a
// child's message, rescaled to a total of up to 2^64; several children
// multiply theirs), and the power is held to keep that at most 2^1023.
bool VRK_jointree::Prescale(VRK_clique& c) {
  if (prescales_[At(c.index)] != 1.0 || !VRK_underflowLedger::Raised()) return false;
  const VRK_cliquePotential& table = c.parent != nullptr ? c.separatorPotential : c.potential;
  if (c.parent == nullptr && Rebuilt(c)) return false;
  double largest = 0;
  const double* values = table.Values();
  for (int64_t j = 0; values != nullptr && j < table.Size(); j++) largest = std::max(largest, values[j]);
  int exponent = 0;
  std::frexp(largest, &exponent);
  if (!(largest > 0) || !std::isfinite(largest) || exponent >= -kRescaleExponent) return false;
  const int shift = std::min(-exponent, kLargestProduct - FactorGrowth(c));
  if (shift <= 0) return false;
  prescales_[At(c.index)] = std::ldexp(1.0, shift);
  scaleExponent_ -= shift;
  std::feclearexcept(FE_UNDERFLOW);
  return true;
}

// The powers of two by which the factors of the clique's product (its
// assigned potentials and its children's messages) can take an entry's
// partial product above the prescale: for each, the least power at or
// above its largest entry, where that is above 1; a factor that is not
// finite counts as the whole range.
int VRK_jointree::FactorGrowth(const VRK_clique& c) const {
  int growth = 0;
  auto add = [&growth](const double* values, int64_t count) {
    double largest = 0;
    for (int64_t j = 0; values != nullptr && j < count; j++) largest = std::max(largest, values[j]);
    if (!(largest <= DBL_MAX)) {
      growth += kLargestProduct;
    } else if (largest > 1) {
      int exponent = 0;
      const double fraction = std::frexp(largest, &exponent);  // largest < 2^exponent
      growth += fraction == 0.5 ? exponent - 1 : exponent;
    }
  };
  for (int a = 0; a < c.assignedCount; a++) {
    const VRK_matrix* pot = potentials_[At(c.assigned[a])];
    if (pot != nullptr) add(pot->GetItems().Items(), pot->GetSize());
  }
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling)
    add(k->separatorPotential.Values(), k->separatorPotential.Size());
  return std::min(growth, kLargestProduct);
}

void VRK_jointree::StartLedger() {
  ledger_.Start();
  prescales_.assign(At(store_.Count()), 1.0);
  if (noStrides_.empty()) noStrides_.assign(VRK_clique::kMaxMembers, 0);
  messageExponent_.assign(At(store_.Count()), 0);
  productExponent_.assign(At(store_.Count()), 0);
  answerFloor_ = -1;
  harmful_ = false;
  stopped_ = false;
  growth_ = -1;
}

bool VRK_jointree::Keeps(const double* entries, int64_t count, bool divided) {
  // A divisor without a bound only matters to answers read after the
  // division; a collection's sum divides by nothing.
  if (divided && ledger_.Unbounded()) {
    harmful_ = true;
    return false;
  }
  if (growth_ < 0) growth_ = VRK_potentialGrowth(potentials_, states_);
  if (answerFloor_ < 0) answerFloor_ = ledger_.KeepFloor(scaleExponent_, growth_);
  if (VRK_underflowLedger::AllAbove(entries, count, answerFloor_)) return true;
  harmful_ = true;
  return false;
}

bool VRK_jointree::GatheredFeelLoss(const VRK_clique& c) {
  if (ledger_.Unbounded()) return true;
  if (growth_ < 0) growth_ = VRK_potentialGrowth(potentials_, states_);
  // Not answerFloor_: more losses may come, and the answers read at the end
  // are weighed against all of them.
  const long double floor = ledger_.KeepFloor(scaleExponent_, growth_);
  auto feels = [&](int node) {
    if (!selected_[At(node)] || evidence_[At(node)] >= 0 || adapter_->GetHandle(node) < 0) return false;
    const double* marginal = marginals_.data() + marginalAt_[At(node)];
    return !VRK_underflowLedger::AllAbove(marginal, outcomes_[At(node)], floor);
  };
  for (int h = homeStart_[At(c.rank)]; h < homeStart_[At(c.rank) + 1]; h++)
    if (feels(homeNodes_[At(h)])) return true;
  for (const VRK_clique* k = c.firstChild; k != nullptr; k = k->nextSibling)
    for (int h = separatorHomeStart_[At(k->index)]; h < separatorHomeStart_[At(k->index) + 1]; h++)
      if (feels(separatorHomeNodes_[At(h)])) return true;
  return false;
}

void VRK_jointree::DistributeEvidence() {
  size_t need = marginalAt_.empty() ? 0 : static_cast<size_t>(marginalAt_.back());
  if (marginals_.size() != need) marginals_.assign(need, 0.0);
  // A tree that rebuilds cliques may fail its extraction, which the caller
  // must see as before: it always runs to the end.
  const bool mayStop = ledger_.Active() && VRK_earlyHarmStop::Allowed() &&
                       std::none_of(rebuilt_.begin(), rebuilt_.end(), [](char r) { return r != 0; });
  for (VRK_clique* c : preorder_) {
    DistributeClique(*c);
    if (mayStop && ledger_.Lost() && GatheredFeelLoss(*c)) {
      harmful_ = true;
      stopped_ = true;
      VRK_earlyHarmStop::NoteTaken();
      return;
    }
  }
}

void VRK_jointree::ClearPending(unsigned char* pending) const {
  if (pending == nullptr) return;
  for (int i = 0; i < n_; i++) {
    const int handle = adapter_->GetHandle(i);
    if (handle >= 0 && evidence_[At(i)] < 0) pending[handle] = 0;
  }
}

void VRK_jointree::SelectMarginals(const unsigned char* pending) {
  for (int i = 0; i < n_ && At(i) < selected_.size(); i++) {
    int handle = adapter_->GetHandle(i);
    selected_[At(i)] = handle >= 0 && (adapter_->IsWanted(i) || (pending != nullptr && pending[handle] != 0));
  }
}

// ---- Results ----------------------------------------------------------------

double VRK_jointree::NodeMarginal(VRK_clique& c, int node, double* out) {
  int outcomes = outcomes_[At(node)];
  if (gathered_.size() > At(node) && gathered_[At(node)]) {
    const double* marginal = marginals_.data() + marginalAt_[At(node)];
    for (int j = 0; j < outcomes; j++) out[j] = marginal[j];
  } else {
    for (int j = 0; j < outcomes; j++) out[j] = 0.0;
    EnsureFilled(c);
    VRK_strideMap map;
    map.BuildSubset(c.table, c.tableCount, &node, 1, outcomes_.data());
    VRK_strideSum(c.potential.Values(), c.potential.Size(), out, map);
  }
  double sum = 0;
  for (int j = 0; j < outcomes; j++) sum += out[j];
  return sum;
}

bool VRK_jointree::ExtractMarginals(unsigned char* pending) {
  int withHandle = 0;
  for (int i = 0; i < n_; i++)
    if (adapter_->GetHandle(i) >= 0) withHandle++;
  std::vector<char> seen(At(n_), 0);
  std::vector<double> marginal;
  int counted = 0;
  for (VRK_clique* c : list_) {
    for (int k = 0; k < c->memberCount; k++) {
      int node = c->members[k];
      if (evidence_[At(node)] >= 0 || seen[At(node)]) continue;
      seen[At(node)] = 1;
      int handle = adapter_->GetHandle(node);
      if (handle < 0) continue;
      bool flagged = false;
      if (pending != nullptr) {
        flagged = pending[handle] != 0;
        pending[handle] = 0;
      }
      if (adapter_->IsWanted(node) || flagged) {
        int outcomes = outcomes_[At(node)];
        // A rebuilt clique has no table to take a marginal from afterwards.
        if (!gathered_[At(node)] && Rebuilt(*c)) return false;
        marginal.resize(At(outcomes));
        double sum = NodeMarginal(*c, node, marginal.data());
        if (ledger_.Active() && ledger_.Lost()) Keeps(marginal.data(), outcomes, true);
        if (outcomes < 1 || sum == 0) {
          adapter_->ReportZeroPotential(node);
        } else {
          double* belief = adapter_->GetBeliefTable(node);
          if (belief != nullptr) {
            VRK_scaleBySum(marginal.data(), belief, outcomes, sum);
            adapter_->SetBeliefValid(node);
          }
        }
      }
      if (++counted == withHandle) return true;
    }
  }
  return true;
}

bool VRK_jointree::AddPosterior(const int* nodes, const int* strides, int count,
                                double* target) {
  if (count <= 0 || count > VRK_clique::kMaxMembers) return false;
  for (int k = 0; k < count; k++)
    if (nodes[k] < 0 || nodes[k] >= n_ || evidence_[At(nodes[k])] >= 0) return false;
  for (VRK_clique* c : list_) {
    if (!c->ContainsAll(nodes, count)) continue;
    if (Rebuilt(*c)) return false;  // no calibrated table
    int64_t entries = 1;
    for (int k = 0; k < count; k++) entries *= outcomes_[At(nodes[k])];
    std::vector<double> joint(static_cast<size_t>(entries), 0.0);
    EnsureFilled(*c);
    VRK_strideMap map;
    map.BuildSubset(c->table, c->tableCount, nodes, count, outcomes_.data());
    VRK_strideSum(c->potential.Values(), c->potential.Size(), joint.data(), map);
    double sum = 0;
    for (double v : joint) sum += v;
    if (sum == 0) return true;
    if (sum <= 0x1p-1024) {
      // A sum that small has no finite reciprocal: the joint is brought up
      // by an exact power of two first.
      for (double& v : joint) v *= 0x1p600;
      sum *= 0x1p600;
    }
    int sizes[VRK_clique::kMaxMembers];
    int64_t targetStrides[VRK_clique::kMaxMembers];
    for (int k = 0; k < count; k++) {
      sizes[k] = outcomes_[At(nodes[k])];
      targetStrides[k] = strides[k];
    }
    map.Build(sizes, targetStrides, count, 0);
    VRK_strideAddScaled(joint.data(), entries, target, map, 1.0 / sum);
    return true;
  }
  return false;
}

void VRK_jointree::FreeTables() {
  for (int q = store_.Count(); q-- > 0;) {
    VRK_clique* c = store_.At(q);
    c->separatorPotential.Free();
    c->potential.Free();
    c->filled = false;
  }
  arena_.Reset();
  fresh_ = nullptr;
  rebuilt_.clear();
  unionTable_.Reset();
  unionCapacity_ = 0;
  std::vector<double>().swap(marginals_);
  std::fill(gathered_.begin(), gathered_.end(), 0);
}

// ---- Drivers ----------------------------------------------------------------

bool VRK_jointree::Compile(unsigned char* pending, int64_t limit) {
  try {
    Triangulate(limit);
  } catch (const std::bad_alloc&) {
    triangulated_ = false;
  }
  return Propagate(pending);
}

bool VRK_jointree::Propagate(unsigned char* pending) {
  bool ok = triangulated_, refused = false;
  std::string detail;
  StartLedger();
  try {
    if (ok) {
      BuildCliques();
      InitCliques();
      CollectEvidence();
      SelectMarginals(pending);
      DistributeEvidence();
      if (stopped_)
        ClearPending(pending);
      else
        ok = ExtractMarginals(pending);
    }
  } catch (const std::bad_alloc& e) {
    ok = false;
    // InitCliques has said what the tree needs when it refused it; memory
    // refused later (the estimate fitted, the system then gave less) is
    // reported here with the tree's whole need.
    refused = refusal_.empty();
    if (refused && dynamic_cast<const VRK_memoryRefusal*>(&e) != nullptr) detail = e.what();
  }
  // A loss some answer could feel, or a run without a verdict, is left for
  // the caller's watch to answer in extended range.
  ledger_.Finish(harmful_ || !ok);
  FreeTables();
  if (refused) {
    try {
      refusal_ = VRK_needAndLeftText("while updating beliefs in a junction tree", EstimateMemory().Bytes(), detail);
    } catch (const std::bad_alloc&) {
      refusal_.clear();
    }
  }
  return ok;
}

double VRK_jointree::ProbabilityOfEvidence() {
  try {
    Triangulate(-1);
  } catch (const std::bad_alloc&) {
    triangulated_ = false;
  }
  return CollectProbability();
}

double VRK_jointree::CollectProbability(bool* zero) {
  double answer = -1.0;
  if (zero != nullptr) *zero = false;
  try {
    if (triangulated_) {
      BuildCliques();
      PlanTables();
      rebuilt_.clear();  // every table is built, one subtree at a time
      scaleExponent_ = 0;
      StartLedger();
      // Children before parents, the last child first. A clique's table
      // exists only while it is built and sends its message; the messages
      // wait in the separator tables until the parent is built.
      for (size_t k = preorder_.size(); k-- > 0;) {
        VRK_clique* c = preorder_[k];
        SizeTables(*c);
        CollectClique(*c);
        for (VRK_clique* child = c->firstChild; child != nullptr; child = child->nextSibling)
          child->separatorPotential.Free();
        if (c != root_) c->potential.Free();
      }
      if (root_ == nullptr) {
        answer = 1.0;
      } else {
        int64_t exponent = std::max<int64_t>(std::min<int64_t>(scaleExponent_, 1 << 20), -(1 << 20));
        double sum = root_->potential.Sum();
        if (zero != nullptr) *zero = sum == 0;
        answer = VRK_keepPositive(sum, std::ldexp(sum, static_cast<int>(exponent)));
        // Collection divides by nothing, so a subnormal message bounds
        // like any other loss: only the sum is judged.
        if (ledger_.Active() && ledger_.Lost()) Keeps(&sum, 1, false);
      }
    }
  } catch (const std::bad_alloc&) {
    answer = -1.0;
  }
  ledger_.Finish(harmful_ || answer < 0);
  FreeTables();
  return answer;
}
