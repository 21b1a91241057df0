// VRK_triangulator: eliminates the nodes of a sub-network's moral graph one
// at a time and makes one clique per elimination step. Simplicial nodes go
// first, in index order; otherwise the node the criterion prefers. It gives up
// when the clique tables together would exceed the weight limit, or a clique
// would have more than 30 members.
//
// The graph is sparse (neighbour lists, incrementally maintained weights and
// fill-in counts, a priority queue for the criterion, a bit set of simplicial
// nodes), so large unrolled networks triangulate in near-linear time; the
// elimination order is the one a full scan of the nodes would give.
#ifndef TARSK_INFERENCE_TRIANGULATOR_H
#define TARSK_INFERENCE_TRIANGULATOR_H

#include <cstdint>
#include <vector>

class VRK_clique;
class VRK_cliqueStore;

class VRK_triangulator {
 public:
  // The weight limit a caller's argument stands for: 0 the default of
  // 268435456, -1 no practical limit (2^60 - 1), anything else itself.
  static int64_t EffectiveLimit(int64_t limit);

  // The graph of n nodes: states[i] is node i's outcome count, 1 for an
  // observed node; its parents are parents[parentStart[i] .. parentStart[i+1]).
  // The arrays must outlive the triangulator; cliques go into `cliques`.
  VRK_triangulator(int nodeCount, const int* states, const int* parentStart, const int* parents,
                   VRK_cliqueStore* cliques);

  // Criterion (the VRK_TRIANG_HEUR property; 0 means 1): |c| = 1 smallest
  // weight, 2 fewest fill-in edges then smallest weight, 3 smallest weight
  // then fewest fill-in edges; ties go to the smaller index when c > 0, the
  // larger when c < 0; any other magnitude fails once a choice is needed.
  // True with every clique linked to its parent; false leaves the cliques made
  // so far.
  bool Triangulate(int64_t limit, int criterion);
  int64_t GetTotalWeight() const { return totalWeight_; }

  // Why the last Triangulate answered false (kNone after a success), and the
  // node whose elimination failed (-1 when none is to blame).
  enum Failure { kNone, kUnknownCriterion, kWeightOverflow, kTooManyMembers, kOverLimit };
  Failure GetFailure() const { return failure_; }
  int GetFailedNode() const { return failedNode_; }
  int64_t GetLimit() const { return limit_; }

 private:
  void BuildGraph();
  bool EliminateAll();
  // Notes why the triangulation fails; false.
  bool Fail(Failure failure, int node);
  bool EliminateSimplicial();
  bool MakeClique(int v, int64_t weight);
  void AddFillIn(int v);
  void AddEdge(int a, int b);  // N(a) must be marked with the current epoch
  void RemoveNode(int v);      // N(v) must be complete
  void LinkCliques();
  int64_t ComputeWeight(int v) const;
  void Touch(int v);
  void FlushTouched();
  void NewEpoch();
  int NextSimplicial(int from) const;
  void SetSimplicial(int v, bool on);

  // Priority queue of the eligible nodes (alive, weight not overflowed).
  struct HeapEntry {
    int64_t first, second;  // the criterion's keys when the node was filed
    int tie;                // node, or -node when the scan runs downwards
    int node;
  };
  void KeyOf(int v, HeapEntry& e) const;
  static bool Before(const HeapEntry& a, const HeapEntry& b);
  void HeapPush(const HeapEntry& e);
  void HeapPop();
  void HeapRefresh(int v);
  int HeapPick();  // the criterion's node, -1 when none is eligible

  int n_;
  const int* states_;
  const int* parentStart_;
  const int* parents_;
  VRK_cliqueStore* cliques_;

  int64_t limit_ = 0;
  int criterion_ = 1;
  int kind_ = 1;  // |criterion|
  bool useHeap_ = false;
  int64_t totalWeight_ = 0;
  int eliminatedCount_ = 0;
  Failure failure_ = kNone;
  int failedNode_ = -1;

  std::vector<std::vector<int>> adjacent_;
  std::vector<int64_t> weight_;  // 0: the product does not fit 64 bits
  std::vector<int64_t> fill_;    // non-adjacent pairs among the neighbours
  std::vector<char> eliminated_;
  std::vector<uint64_t> simplicial_;       // one bit per node
  std::vector<uint64_t> simplicialWords_;  // one bit per non-empty word of simplicial_
  std::vector<HeapEntry> heap_;
  std::vector<HeapEntry> filed_;  // per node its best entry in the heap (node -1: none)
  std::vector<unsigned> mark_;
  unsigned epoch_ = 0;
  std::vector<unsigned> touchMark_;
  unsigned touchEpoch_ = 1;
  std::vector<int> touched_;
  bool tracking_ = false;
  std::vector<int> scratch_;
};

#endif
