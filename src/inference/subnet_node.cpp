/*
 * Keeps the evidence, probability table and links of the records that make up a working
 * sub-network, and the memory they live in. A table has one dimension per parent, in the order of
 * the parent list, and the record's own outcomes last; the absorbing and summing methods find a
 * dimension by the parent's place in that list. They leave the links alone, so the caller must
 * remove the parent right afterwards. A record either borrows its table or owns a changed copy.
 * Records are placed in a pool that deletes itself when its last live record is destroyed.
 */
#include "inference/subnet_node.h"

#include <cstdlib>
#include <new>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/definition_hooks.h"
#include "network/node.h"

namespace {

template <class List>
void RemoveEntry(List& list, const VRK_subnetNode* record) {
  for (int i = 0; i < list.GetSize(); i++)
    if (list[i] == record) {
      // The loop ends with the first match, so one call undoes one link.
      list.Delete(i);
      return;
    }
}

// The value's table made one-dimensional over n outcomes.
double* BeliefTable(VRK_nodeVal* value, int n) {
  VRK_matrix* table = value->GetMatrix();
  table->SetSize(n);
  return table->GetItems().Items();
}

}  // namespace

VRK_subnetNode::~VRK_subnetNode() { ReleasePotential(); }

// Caches the size of the last dimension, so it has to run after every change of the table,
// including changes made in place.
void VRK_subnetNode::CountOutcomes() {
  int d = potential_ != nullptr ? potential_->GetNumberOfDimensions() : 0;
  outcomes_ = d > 0 ? potential_->GetSizeOfDimension(d - 1) : 0;
}

void VRK_subnetNode::ReadEvidence(bool implied) {
  if (node == nullptr) return;
  const VRK_nodeVal* value = node->GetValue();
  int flags = value->GetFlags();
  bool real = (flags & VRK_nodeVal::kEvidence) != 0;
  bool propagated = (flags & VRK_nodeVal::kPropagated) != 0;
  // Propagated evidence counts only when the caller asked for implied evidence; evidence set from
  // outside counts in both cases.
  if (!real && !(propagated && implied)) return;
  // An equation node holds a real number as evidence, which is turned into the index of the
  // interval it falls in. When the number can't be read, evidence keeps its former state.
  if (value->GetType() == VRK_nodeVal::kEquationEvaluation) {
    double x = 0;
    if (value->GetContEvidence(x) == 0)
      evidence = VRK_definitionHooks::FindEquationInterval(node->GetDefinition(), x);
    return;
  }
  int e = value->GetEvidence();
  evidence = e >= 0 ? e : -1;
}

// Answers -2 and changes nothing when the outcome is out of range. Otherwise the node's value
// becomes certain: outcome 1 of 3 gives 0, 1, 0.
int VRK_subnetNode::SetEvidenceState(int outcome) {
  int n = GetOutcomeCount();
  if (outcome < 0 || outcome >= n) return -2;
  evidence = outcome;
  if (node != nullptr) {
    VRK_nodeVal* value = node->GetValue();
    double* items = BeliefTable(value, n);
    for (int i = 0; i < n; i++) items[i] = i == outcome ? 1.0 : 0.0;
    value->MarkValid();
  }
  return 0;
}

// Copies just the first n items, so the table is a posterior only once every parent dimension is
// gone.
void VRK_subnetNode::StorePotentialAsBelief() {
  if (node == nullptr || potential_ == nullptr) return;
  int n = GetOutcomeCount();
  const double* from = potential_->GetItems().Items();
  VRK_nodeVal* value = node->GetValue();
  double* items = BeliefTable(value, n);
  for (int i = 0; i < n; i++) items[i] = from[i];
  value->MarkValid();
}

// Keeps only the part of the table that agrees with the parent's observed outcome. With parents of
// 2 and 3 outcomes and 2 of its own, a table of 12 items shrinks to 4 when the second parent is
// absorbed. Does nothing if the parent is not linked or not observed.
void VRK_subnetNode::AbsorbParentEvidence(const VRK_subnetNode* parent) {
  int d = FindParent(parent);
  if (d < 0 || potential_ == nullptr || parent->evidence < 0) return;
  if (potentialKind == kOwned) {
    owned_->FixDimension(d, parent->evidence);
    CountOutcomes();
    return;
  }
  // A borrowed table is not the record's to change, so the slice goes into a new matrix that the
  // record then owns.
  const VRK_matrix* source = definitionTable;
  if (source == nullptr && node != nullptr) source = node->GetDefinition()->GetExpandedDefinition();
  if (source == nullptr) source = potential_;
  std::unique_ptr<VRK_matrix> slice(new VRK_matrix());
  source->Slice(d, parent->evidence, *slice);
  SetOwnedPotential(std::move(slice));
}

void VRK_subnetNode::SumOutParent(const VRK_subnetNode* root) {
  int d = FindParent(root);
  if (d < 0 || potential_ == nullptr) return;
  int n = potential_->GetSizeOfDimension(d);
  VRK_doubleArray weights;
  weights.SetSize(n);
  const VRK_matrix* rootTable = root->GetPotential();
  // The root's table serves as weights only if the root has no parents and the table covers its n
  // outcomes; otherwise each outcome weighs 1. With a root of 0.3 and 0.7 and child entries of 0.9
  // and 0.2, the summed entry is 0.27 + 0.14 = 0.41.
  bool weighted = root->parents.GetSize() == 0 && rootTable != nullptr && rootTable->GetSize() >= n;
  for (int i = 0; i < n; i++) weights[i] = weighted ? rootTable->GetItem(i) : 1.0;
  if (potentialKind == kOwned) {
    owned_->MarginalizeDimension(d, weights);
    CountOutcomes();
    return;
  }
  std::unique_ptr<VRK_matrix> sum(new VRK_matrix());
  potential_->Marginalize(d, weights, *sum);
  SetOwnedPotential(std::move(sum));
}

// The items with the parent's coordinate at parentOutcome and the own (last)
// coordinate at ownOutcome lie in blocks of the parent's dimension: one run
// of stride(d) items per block, of which every n-th (n own outcomes) counts.
// Walked directly, most calls end at the first item.
bool VRK_subnetNode::IsSliceConstant(const VRK_subnetNode* parent, int parentOutcome,
                                     int ownOutcome, double value) const {
  int d = FindParent(parent);
  int n = outcomes_;
  // The last dimension holds the record's own outcomes, so d has to lie before it to be a
  // parent's.
  if (d < 0 || potential_ == nullptr || d >= potential_->GetNumberOfDimensions() - 1) return false;
  if (parentOutcome < 0 || parentOutcome >= potential_->GetSizeOfDimension(d) || ownOutcome < 0 ||
      ownOutcome >= n)
    return false;
  const double* items = potential_->GetItems().Items();
  int size = potential_->GetSize();
  int stride = potential_->GetStrides()[d];
  int block = stride * potential_->GetSizeOfDimension(d);
  // For sizes 2, 3, 2 and the first parent, stride is 6 and block 12: parent outcome 1 with own
  // outcome 0 reads items 6, 8 and 10. For the second parent, stride is 2 and block 6: outcome 2
  // with own outcome 1 reads items 5 and 11.
  for (int start = parentOutcome * stride + ownOutcome; start < size; start += block)
    for (int k = 0; k < stride; k += n)
      if (!(items[start + k] == value)) return false;
  return true;
}

int VRK_subnetNode::OnlyOutcomeLeft(const VRK_subnetNode* parent, int parentOutcome) const {
  int d = FindParent(parent);
  if (d < 0 || potential_ == nullptr || outcomes_ < 1 || d >= potential_->GetNumberOfDimensions() - 1) return -1;
  if (parentOutcome < 0 || parentOutcome >= potential_->GetSizeOfDimension(d)) return -1;
  VRK_intArray pattern;
  pattern.SetSize(potential_->GetNumberOfDimensions());
  // -1 leaves a dimension free; only the given parent's is pinned, so an outcome counts as
  // possible if some combination of the other parents allows it.
  pattern.Fill(-1);
  pattern[d] = parentOutcome;
  int only = -1;
  int count = potential_->CountNonZeroInLast(pattern, only);
  if (count == 0) return 0;
  return count == 1 ? only : -1;
}

void VRK_subnetNode::MakeIndicatorPotential() {
  int n = GetOutcomeCount();
  VRK_intArray sizes;
  for (int i = 0; i < parents.GetSize(); i++) sizes.Add(parents[i]->GetOutcomeCount());
  sizes.Add(n);
  std::unique_ptr<VRK_matrix> table(new VRK_matrix());
  table->Setup(sizes.Items(), sizes.GetSize());
  // Only a record without parents gets its observed outcome marked; with parents, the table just
  // takes its shape from them.
  if (evidence >= 0 && parents.GetSize() == 0 && evidence < n) (*table)[evidence] = 1.0;
  SetOwnedPotential(std::move(table));
}

// Frees the previous owned table first, so the new one must be a separate matrix, already
// computed. definitionTable is left as it was and still points to the borrowed original.
void VRK_subnetNode::SetOwnedPotential(std::unique_ptr<VRK_matrix> table) {
  ReleasePotential();
  owned_ = table.release();
  potential_ = owned_;
  potentialKind = kOwned;
  CountOutcomes();
}

void VRK_subnetNode::SetSharedPotential(const VRK_matrix* table) {
  ReleasePotential();
  potential_ = table;
  definitionTable = table;
  potentialKind = table != nullptr ? kShared : kNoPotential;
  CountOutcomes();
}

void VRK_subnetNode::ReleasePotential() {
  // owned_ is null while the table is borrowed, so a borrowed table is never deleted here.
  delete owned_;
  owned_ = nullptr;
  potential_ = nullptr;
  potentialKind = kNoPotential;
  outcomes_ = 0;
}

// Adds the parent at the end of the list, so its dimension must come after those of the earlier
// parents and just before the record's own.
void VRK_subnetNode::LinkParent(VRK_subnetNode* parent) {
  parents.Add(parent);
  parent->children.Add(this);
}

void VRK_subnetNode::RemoveParent(const VRK_subnetNode* parent) { RemoveEntry(parents, parent); }

void VRK_subnetNode::RemoveChild(const VRK_subnetNode* child) { RemoveEntry(children, child); }

int VRK_subnetNode::FindParent(const VRK_subnetNode* parent) const {
  for (int i = 0; i < parents.GetSize(); i++)
    if (parents[i] == parent) return i;
  return -1;
}

// Removes the links on both sides but leaves the neighbours' tables alone; a child's table keeps
// the dimension of the parent it lost.
void VRK_subnetNode::Unlink() {
  for (int i = 0; i < parents.GetSize(); i++) parents[i]->RemoveChild(this);
  for (int i = 0; i < children.GetSize(); i++) children[i]->RemoveParent(this);
  parents.Flush();
  children.Flush();
}

namespace {

// Drops the entries of records being unlinked, keeping the order of the rest.
template <class List>
void DropLeaving(List& list) {
  int kept = 0;
  for (int i = 0; i < list.GetSize(); i++)
    if (list[i]->unlinkState != 1) list[kept++] = list[i];
  list.SetSize(kept);
}

}  // namespace

void VRK_subnetNode::UnlinkAll(const std::vector<VRK_subnetNode*>& records) {
  size_t links = 0;
  for (const VRK_subnetNode* r : records)
    links += static_cast<size_t>(r->parents.GetSize()) + static_cast<size_t>(r->children.GetSize());
  // Made before any record is touched, so that running out of memory here
  // leaves every link as it was.
  std::vector<VRK_subnetNode*> neighbours;
  // The link count is an upper bound on the neighbours, so push_back below cannot reallocate and
  // throw halfway through.
  neighbours.reserve(links);
  // State 1 marks a leaving record and 2 a neighbour already noted, so each neighbour's lists are
  // filtered once however many links it loses. States must be 0 on entry and are 0 again at the
  // end.
  for (VRK_subnetNode* r : records) r->unlinkState = 1;
  auto note = [&neighbours](VRK_subnetNode* n) {
    if (n->unlinkState != 0) return;
    n->unlinkState = 2;
    neighbours.push_back(n);
  };
  for (VRK_subnetNode* r : records) {
    for (int i = 0; i < r->parents.GetSize(); i++) note(r->parents[i]);
    for (int i = 0; i < r->children.GetSize(); i++) note(r->children[i]);
  }
  for (VRK_subnetNode* n : neighbours) {
    DropLeaving(n->parents);
    DropLeaving(n->children);
    n->unlinkState = 0;
  }
  for (VRK_subnetNode* r : records) {
    r->parents.Flush();
    r->children.Flush();
    r->unlinkState = 0;
  }
}

// ---- Pool -------------------------------------------------------------------

VRK_subnetPool::VRK_subnetPool(int capacity) : capacity_(capacity) {
  // Room for at least one record is requested, because malloc may answer null for 0 bytes, which
  // would be taken for lack of memory.
  size_t bytes = sizeof(VRK_subnetNode) * static_cast<size_t>(capacity > 0 ? capacity : 1);
  block_ = std::malloc(bytes);
  if (block_ == nullptr) throw std::bad_alloc();
}

VRK_subnetPool::~VRK_subnetPool() { std::free(block_); }

VRK_subnetPool* VRK_subnetPool::Create(int capacity) { return new VRK_subnetPool(capacity); }

VRK_subnetNode* VRK_subnetPool::MakeRecord(VRK_node* node) {
  if (used_ >= capacity_) throw std::bad_alloc();
  void* at = static_cast<VRK_subnetNode*>(block_) + used_;
  VRK_subnetNode* record = new (at) VRK_subnetNode(node, this);
  // Counted only after construction, so a constructor that throws leaves the slot free. used_
  // never goes down: slots of destroyed records are not reused.
  used_++;
  live_++;
  return record;
}

void VRK_subnetPool::ReleaseIfUnused() {
  if (live_ == 0) delete this;
}

void VRK_subnetPool::Destroy(VRK_subnetNode* record) {
  // The pool pointer is read before the destructor ends the record's life. Destroying the last
  // live record deletes the pool even if slots remain, so no record may be requested from it
  // afterwards.
  VRK_subnetPool* pool = record->pool;
  record->~VRK_subnetNode();
  if (--pool->live_ == 0) delete pool;
}
