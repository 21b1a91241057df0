// Exact beliefs by message passing between neighbouring nodes, for networks
// whose undirected skeleton has no cycle (algorithm code 2,
// VRK_network::UpdateBeliefsPolyTree).
//
// Every node gets one VRK_polytreeNode record holding its table, its
// evidence and the messages its neighbours sent it: a pi message from each
// parent (over the parent's outcomes) and a lambda message from each child
// (over its own outcomes). Each connected piece is solved by two sweeps over
// a spanning order from its first node in partial order: inwards (every node
// sends to the neighbour it was reached from) and outwards (every node sends
// to all others). Each message is computed exactly once, so the work is
// linear in the size of the tables, and the sweeps are loops, so a long chain
// needs no deep call stack.
//
// Virtual evidence is honoured as a likelihood over the node's outcomes (the
// message of an imaginary observed child). A controlled node is an
// intervention: it tells its parents nothing, as in the relevant
// sub-networks of the other exact algorithms. A node with evidence set from
// outside separates, as d-separation has it: its children take its outcome
// as given, whatever its probability, and its parents learn nothing from
// what lies below it, so that impossible evidence on one side fails nothing
// on the other. An outcome other evidence implies separates nothing. A node
// with no evidence at or below it (an implied outcome counts as none) tells
// its parents nothing: its message to them is flat, so that a side of
// impossible evidence does not reach the other parents through it.
#ifndef TARSK_INFERENCE_POLYTREE_H
#define TARSK_INFERENCE_POLYTREE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "inference/underflow_ledger.h"

class VRK_matrix;
class VRK_network;
class VRK_node;

// One node of the network with the messages it has received. Message arrays
// live in the owning VRK_polytree's store; the fields are offsets into it.
struct VRK_polytreeNode {
  VRK_node* node = nullptr;
  // One dimension per linked parent in parent order, own outcomes last; null
  // for a controlled node, which needs none.
  const VRK_matrix* cpt = nullptr;
  int outcomes = 0;
  int evidence = -1;
  bool controlled = false;
  // Evidence set from outside (a finding or an intervention, not implied).
  bool separates = false;
  // A finding, an intervention or likelihoods at the node or below it.
  bool evidenceBelow = false;
  std::vector<int> parents;   // record indices, in parent order
  std::vector<int> children;  // record indices, in child order
  // This node's position among each parent's children / each child's parents.
  std::vector<int> slotInParent;
  std::vector<int> slotInChild;
  std::vector<size_t> piMessages;  // one per parent, over its outcomes
  size_t lambdaMessages = 0;       // one block of `outcomes` per child
  size_t local = 0;                // evidence indicator times virtual likelihood
  size_t lambda = 0;               // scratch, over the own outcomes
  size_t pi = 0;                   // pi(x)
  // The first of its units (underflow_ledger.h): one per parent's pi
  // message, one per child's lambda message, then pi(x) and lambda scratch.
  size_t units = 0;
  // Component of the skeleton (0, 1, ...) and how this node was reached.
  int piece = -1;
  int reachedFrom = -1;  // record index, -1 for the first node of a piece
  bool reachedFromParent = false;
  int reachedSlot = -1;  // position of reachedFrom in parents or children
};

class VRK_polytree {
 public:
  explicit VRK_polytree(VRK_network* network) : network_(network) {}

  // The whole update: 0; -1 (not singly connected); -2 (a node whose table
  // does not fit its parents or evidence out of range); -3 (inconsistent arc
  // lists); -43 (a wanted node, a target or any node without targets,
  // depends on impossible evidence: its product of messages is 0, or for
  // an observed node the product of its parents' side and its own row).
  // Such nodes get the uniform table and stay invalid. Every failure is
  // logged.
  int Run();

 private:
  int BuildRecords();
  int LinkRecords();
  int SetLocalEvidence();
  void OrderPieces();
  // Both sweeps, then FormBeliefs: false where a run without units met an
  // underflow (it is then done again with them).
  bool PropagateAndForm();
  bool FormBeliefs();
  int PublishBeliefs();

  void ComputePi(int x);
  // lambda scratch = local times every child's message except `skipChild`
  // (-1: all of them); local alone for a node that separates.
  void LambdaProduct(int x, int skipChild);
  // Forms that product and answers the number of messages multiplied; with
  // `most`, also the largest unit of its steps.
  int FormLambda(int x, int skipChild, VRK_tableUnit* most);
  void SendLambdaToParent(int x, int parentSlot);
  void SendPiToChild(int x, int childSlot);

  double* At(size_t offset) { return store_.data() + offset; }

  // What the doubles lost on the way (underflow_ledger.h). Every message is
  // its true value (the sum of products Pearl's equations give, unscaled)
  // divided by 2^Unit(offset): scaling to sum 1 and bringing products into
  // range only move the unit.
  VRK_tableUnit& PiMessageUnit(const VRK_polytreeNode& r, size_t parentSlot) { return units_[r.units + parentSlot]; }
  VRK_tableUnit& LambdaMessageUnit(const VRK_polytreeNode& r, size_t childSlot) {
    return units_[r.units + r.parents.size() + childSlot];
  }
  VRK_tableUnit& PiUnit(const VRK_polytreeNode& r) { return units_[r.units + r.parents.size() + r.children.size()]; }
  VRK_tableUnit& LambdaUnit(const VRK_polytreeNode& r) {
    return units_[r.units + r.parents.size() + r.children.size() + 1];
  }
  // Scales the n entries at `offset` to sum 1 and moves their unit (when
  // given).
  void Normalise(size_t offset, int n, VRK_tableUnit* unit);
  // After work of at most `operations` results, the largest of whose units
  // is `unit`: a loss recorded if it underflowed.
  void Account(double operations, const VRK_tableUnit& unit);
  // Whether a run without units should stop, having underflowed.
  bool Underflowed();
  static constexpr int64_t kWorkBetweenLooks = 4096;
  int64_t work_ = 0;  // products formed since the flag was last read
  long double Growth() const;

  VRK_network* network_;
  std::vector<VRK_polytreeNode> records_;
  std::vector<int> recordOf_;  // by handle, -1 when none
  std::vector<int> order_;     // spanning order, pieces one after another
  int pieces_ = 0;
  std::vector<double> store_;
  bool tracking_ = false;  // whether units are kept (underflow_ledger.h)
  std::vector<VRK_tableUnit> units_;  // by VRK_polytreeNode::units, when tracking
  size_t unitCount_ = 0;
  VRK_underflowLedger ledger_;
  bool harmful_ = false;
  // What FormBeliefs found for PublishBeliefs.
  std::vector<char> impossible_;
  VRK_tableUnit least_;
  bool anyLeast_ = false;
  bool unkept_ = false;
  long double growth_ = -1;  // computed when first needed
  std::vector<double> weights_;  // per-row scratch of the table walks
  std::vector<int> coords_;
};

#endif
