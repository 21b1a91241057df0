// VRK_subnetNode: one node of a relevant sub-network (VRK_subnet): the network
// node it stands for (none for the auxiliary nodes of a decomposed noisy-MAX
// and for virtual-evidence nodes), its observed outcome, a working mark, and
// its factor (potential) with the parent and child records it links to.
//
// The potential has one dimension per entry of `parents`, in that order, and
// the node's own outcomes last. It is either shared (a definition's own table,
// never modified) or owned (made when the record must change its table: a
// slice at a parent's evidence, a parent summed out, an indicator).
//
// VRK_subnetPool: the records of one build come from one block; the block
// goes when its last record is destroyed, whichever sub-network owns it.
#ifndef TARSK_INFERENCE_SUBNET_NODE_H
#define TARSK_INFERENCE_SUBNET_NODE_H

#include <memory>
#include <vector>

#include "foundation/small_array.h"

class VRK_node;
class VRK_matrix;
class VRK_subnet;
class VRK_subnetPool;

class VRK_subnetNode {
 public:
  // Working marks.
  static constexpr int kImpliedDone = 2;
  static constexpr int kAbsorbed = 10;
  static constexpr int kPlaced = 16;
  static constexpr int kIrrelevant = 20;
  // Kinds of potential.
  static constexpr int kNoPotential = 0;
  static constexpr int kOwned = 1;
  static constexpr int kShared = 2;

  typedef VRK_smallArray<VRK_subnetNode*, 8> ParentList;
  typedef VRK_smallArray<VRK_subnetNode*, 16> ChildList;

  VRK_subnetNode(VRK_node* node, VRK_subnetPool* pool) : node(node), pool(pool) {}
  ~VRK_subnetNode();
  VRK_subnetNode(const VRK_subnetNode&) = delete;
  VRK_subnetNode& operator=(const VRK_subnetNode&) = delete;

  VRK_node* node;
  int evidence = -1;
  int mark = 0;
  int potentialKind = kNoPotential;
  const VRK_matrix* definitionTable = nullptr;
  VRK_subnet* owner = nullptr;
  VRK_subnetPool* pool;
  ParentList parents;
  ChildList children;
  // Position in the owner's record array when an adapter last numbered it.
  int position = -1;
  // For the record of a node's virtual evidence: that node's handle.
  int observes = -1;
  // The wanted nodes' answer rests on the record's evidence (see
  // VRK_subnetBuilder::MarkDependedOn).
  bool dependedOn = false;
  // Work space of PruneBarren: the children not found barren yet, -1 once
  // the record itself is.
  int liveChildren = 0;
  // Work space of UnlinkAll: 1 for a record being unlinked, 2 for one whose
  // lists lose some of them.
  int unlinkState = 0;

  // The factor, null without one.
  const VRK_matrix* GetPotential() const { return potential_; }
  // Size of the last dimension of the potential (0 without one).
  int GetOutcomeCount() const { return outcomes_; }

  // Takes the node's evidence (value flags 1 or 4; propagated-only evidence
  // only when `implied`); an equation node's continuous evidence is mapped to
  // its interval.
  void ReadEvidence(bool implied);
  // -2 for an outcome outside [0, outcome count). Otherwise records it and,
  // for a network node, makes the value 1.0 at the outcome, 0 elsewhere, and
  // valid.
  int SetEvidenceState(int outcome);
  // Copies the potential (a single node's table) into the node's value and
  // marks it valid.
  void StorePotentialAsBelief();
  // Fixes the parent's dimension at the parent's evidence.
  void AbsorbParentEvidence(const VRK_subnetNode* parent);
  // Sums the root's dimension out, weighted by the root's own table.
  void SumOutParent(const VRK_subnetNode* root);
  // Whether every item with the parent at parentOutcome and this node at
  // ownOutcome equals value exactly.
  bool IsSliceConstant(const VRK_subnetNode* parent, int parentOutcome, int ownOutcome,
                       double value) const;
  // The outcome the parent at parentOutcome leaves this node alone, every
  // other outcome having probability exactly 0 there; -1 when it leaves
  // several (or the parent is none of this node's). Found in one pass over
  // the items with the parent at parentOutcome. Where every outcome has
  // probability 0 (rows that are no distribution), the first.
  int OnlyOutcomeLeft(const VRK_subnetNode* parent, int parentOutcome) const;
  // A new owned table over the current parents and own outcomes; with
  // evidence and no parents it is 1.0 at the evidence outcome.
  void MakeIndicatorPotential();
  // Takes ownership of the table.
  void SetOwnedPotential(std::unique_ptr<VRK_matrix> table);
  // Uses a definition's table without copying it.
  void SetSharedPotential(const VRK_matrix* table);

  // ---- Reduction steps (explicit stacks, the order of a recursion) --------
  // A network node that is a target, or any network node when the network
  // has no targets.
  bool IsWanted(bool hasTargets) const;
  // Evidence given from outside: a finding or an intervention set on the
  // node, or the record of a virtual observation; not a finding that other
  // evidence implies (propagated evidence, or one the build derived).
  bool HasSetEvidence() const;
  // A record that is not wanted, has no children and no evidence (with
  // `setEvidenceOnly`, none set from outside: an implied finding does not
  // keep it) is barren: it is marked 20 and unlinked from its parents, which
  // are then tested the same way. Summing a barren record out leaves every
  // other record's distribution as it was. Removes every barren record of
  // the list, the remaining records keeping their links in their order.
  typedef VRK_smallArray<VRK_subnetNode*, 8> RecordList;
  static void PruneBarren(RecordList& records, bool hasTargets, bool setEvidenceOnly);
  // From an observed record: children that the observation makes certain
  // get that outcome as evidence; parents left with one possible outcome get
  // it. Each newly observed record propagates in turn.
  void PropagateImpliedEvidence();
  // A root without evidence that is not wanted and has one child is summed
  // into the child (marked 10); the child may then be such a root.
  void AbsorbIntoChild(bool hasTargets);

  // Arc bookkeeping; removals keep the order of the remaining entries.
  void LinkParent(VRK_subnetNode* parent);  // appends both ends
  void RemoveParent(const VRK_subnetNode* parent);
  void RemoveChild(const VRK_subnetNode* child);
  int FindParent(const VRK_subnetNode* parent) const;
  // Unlinks the record from all its parents and children.
  void Unlink();
  // Unlinks every record of the list from all its parents and children: the
  // lists of each record left linked to one of them are compacted once, in
  // their order (a record losing n children one Unlink at a time would move
  // its list n times).
  static void UnlinkAll(const std::vector<VRK_subnetNode*>& records);

 private:
  void ReleasePotential();

  // Keeps outcomes_ in step with a new potential.
  void CountOutcomes();

  const VRK_matrix* potential_ = nullptr;
  VRK_matrix* owned_ = nullptr;
  int outcomes_ = 0;
};

class VRK_subnetPool {
 public:
  // A pool with room for `capacity` records; throws std::bad_alloc.
  static VRK_subnetPool* Create(int capacity);
  // A new record from the block; the pool must have room.
  VRK_subnetNode* MakeRecord(VRK_node* node);
  // Destroys a record of this pool; the last one frees the pool.
  static void Destroy(VRK_subnetNode* record);
  // Frees a pool from which no record was made (or all were destroyed).
  void ReleaseIfUnused();
  int GetCapacity() const { return capacity_; }
  int GetUsed() const { return used_; }
  int GetLiveCount() const { return live_; }

 private:
  explicit VRK_subnetPool(int capacity);
  ~VRK_subnetPool();

  int capacity_;
  int used_ = 0;
  int live_ = 0;
  void* block_ = nullptr;
};

#endif
