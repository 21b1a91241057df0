// VRK_jointree: exact posterior marginals of one sub-network by junction-tree
// propagation. The tree triangulates the sub-network's moral graph
// (VRK_triangulator), orders the cliques by table size and gives every node's
// potential to the first clique that holds its family, builds the clique
// tables from the potentials restricted to the observed outcomes, passes
// messages to the root and back (dividing by the previous separator message)
// and writes the normalised marginal of every wanted node through the adapter.
//
// Internals that differ from a textbook tree, all invisible in the results:
// - a clique is built from its potentials and its children's messages and
//   sends its own message in one pass over its table; on the way back it takes
//   its parent's ratio and produces its children's messages and its nodes'
//   marginals in one more pass (VRK_tableWalk);
// - a clique table's dimensions are ordered so that its separator is the
//   slowest block and its largest child's separator the fastest;
// - all tables live in one block, and nothing is allocated per message; the
//   block comes from the memory the network keeps between updates (see
//   VRK_updateMemory), so a repeated update faults no page in again;
// - a message whose total drifts far from 1 is rescaled, with its clique, by
//   a power of two (exact), the exponent kept aside, so long chains of
//   evidence do not underflow to zero;
// - the root's table is rescaled the same way once collected, and a clique
//   whose product underflowed while its entries all lay far below its units
//   is scaled up by a power of two before its product and built again;
// - an underflow is charged to the clique where it happened, in that
//   table's units, and the processor's flag is left raised only where the
//   bound on what it took reaches an answer (underflow_ledger.h), so the
//   caller pays extended range only then;
// - a separator whose members are all observed still carries the scalar
//   total, so the probability of evidence counts every part of the tree;
// - traversals use explicit orders instead of recursion.
#ifndef TARSK_INFERENCE_JOINTREE_H
#define TARSK_INFERENCE_JOINTREE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inference/clique.h"
#include "inference/table_walk.h"
#include "inference/underflow_ledger.h"
#include "inference/update_memory.h"

class VRK_jointreeAdapter;
class VRK_matrix;
class VRK_network;
struct VRK_countTableRef;

class VRK_jointree {
 public:
  explicit VRK_jointree(VRK_jointreeAdapter* adapter);
  ~VRK_jointree();
  VRK_jointree(const VRK_jointree&) = delete;
  VRK_jointree& operator=(const VRK_jointree&) = delete;

  // Triangulates under the weight limit (0: 268435456, -1: none), propagates
  // and writes the posterior of every clique member that is wanted or whose
  // pending flag (indexed by network handle; may be null) is set, clearing the
  // flag of every member met. False when the tree does not fit the limit or
  // memory ran out (values written before stay written); tables are freed in
  // every case.
  bool Compile(unsigned char* pending, int64_t limit);
  // Probability of the sub-network's evidence, collecting towards the root
  // while freeing every subtree's tables as soon as its message is absorbed.
  // -1.0 when the tree cannot be built or memory runs out.
  double ProbabilityOfEvidence();

  // ---- The steps, for callers that use the calibrated tables ---------------
  // Reads the sub-network and triangulates; false on failure (including a
  // sub-network the adapter describes inconsistently).
  bool Triangulate(int64_t limit);
  // Why the last Triangulate failed, in words that name the node or the
  // setting at fault ("The junction tree could not be built: ..."); empty
  // after a success. A clique of more members than a tree holds names the
  // elimination criteria tried (`criteriaTried`, by default the adapter's)
  // and what else to use.
  std::string TriangulationFailure(const std::string& criteriaTried = std::string()) const;
  // Whether the last Triangulate failed for a clique of more members than a
  // tree holds.
  bool FailedForMembers() const;
  // After a successful Triangulate: "its largest clique, of the nodes 'A',
  // 'B' and 'C', has 27 table entries" (at most eight nodes named), so that
  // a refusal says where the size comes from.
  std::string LargestCliqueText() const;
  // The rest of Compile, on the tree of the last Triangulate (so a caller
  // that triangulated to compare trees does not triangulate again): false
  // when that triangulation failed or memory ran out.
  bool Propagate(unsigned char* pending);
  // The rest of ProbabilityOfEvidence, on the tree of the last Triangulate:
  // -1.0 when that triangulation failed or memory ran out. `zero` (may be
  // null) tells whether the evidence has probability 0 exactly, which the
  // answer cannot: a possible probability below the smallest double reads 0.
  double CollectProbability(bool* zero = nullptr);
  // After a successful Triangulate: the last clique becomes the root, the
  // cliques are ordered by ascending weight (then member count) and every node
  // is assigned to the first clique that holds its family. Once per
  // triangulation: a second call does nothing.
  void BuildCliques();
  // Sizes every clique and separator table (the collection fills them).
  // Throws std::bad_alloc; a VRK_memoryRefusal, its text also kept in
  // MemoryRefusal(), when the tree needs more memory than the system can
  // still give or would rebuild more entries than an update goes through.
  void InitCliques();
  // Why the last InitCliques refused the tree (empty when it did not), so
  // that a caller of Propagate, which answers false, can say why.
  const std::string& MemoryRefusal() const { return refusal_; }
  // Cliques of at least `entries` entries get no table of their own: the
  // collection and the distribution build their entries again, block by
  // block, from the clique's potentials and messages, and only feed the
  // messages and the marginals gathered on the way. A tree whose large
  // tables are never written to memory needs a small fraction of the memory
  // and none of the memory traffic; the marginals come out the same to the
  // last bit. Such cliques have no calibrated table afterwards: a caller
  // that reads clique tables (AddPosterior, the root's sum) first asks for
  // every clique to be kept (-1). Takes effect at the next InitCliques.
  void SetRebuildFrom(int64_t entries) { rebuildFrom_ = entries; }
  // What new trees start with: 2^17 entries (1 MB) unless set otherwise for
  // the whole process (tests that watch the stored tables use -1).
  static constexpr int64_t kRebuildEntries = int64_t{1} << 17;
  // Rebuilding saves the memory, not the work: a tree whose rebuilt cliques
  // add up to more than this many entries (2^36, some minutes of passes) is
  // refused like one beyond memory, whatever the weight limit, rather than
  // run for hours.
  static constexpr int64_t kMaxRebuiltEntries = int64_t{1} << 36;
  static void SetDefaultRebuildFrom(int64_t entries);
  static int64_t DefaultRebuildFrom();
  void CollectEvidence();
  // Marginals of the nodes chosen with SelectMarginals are gathered on the
  // way; ExtractMarginals computes any other it needs.
  void DistributeEvidence();
  // Chooses the nodes whose marginals the distribution gathers: those with a
  // handle that are wanted or whose pending flag is set.
  void SelectMarginals(const unsigned char* pending);
  // False when a marginal it needs was not gathered and its clique has no
  // table to take it from (never, when the nodes chosen have not changed).
  bool ExtractMarginals(unsigned char* pending);
  void FreeTables();

  // On calibrated tables: finds the first clique (in list order) that holds
  // all `count` nodes, none of them observed, and adds their normalised joint
  // posterior into `target`: the entry for outcomes (c0, ..., c(count-1))
  // goes to target[sum ck * strides[k]]. Nothing is added when the posterior
  // sums to zero. False when no clique holds them all.
  bool AddPosterior(const int* nodes, const int* strides, int count, double* target);

  // ---- Expected family counts (parameter learning; expected_counts.cpp) -----
  // Compiles the tree under the weight limit (zero-extended: 0 means the
  // default of 268435456) and adds, for every node whose bit in `done` is
  // clear, the posterior of its family's unobserved members into its count
  // table tables[refs[h].slot][refs[h].element], at the slice its observed
  // members fix; the bit of every node counted is set. No value is written.
  // When `probability` is given it receives the probability of the
  // sub-network's evidence (the collected root's sum). False when the tree
  // does not fit (nothing added). Exhausted memory throws.
  bool CollectExpectedCounts(uint32_t limit, VRK_network* network,
                             const std::vector<VRK_countTableRef>& refs,
                             std::vector<std::vector<VRK_matrix*>>& tables, std::vector<bool>& done,
                             double* probability = nullptr);
  // The counting step on calibrated tables.
  void AddExpectedCounts(VRK_network* network, const std::vector<VRK_countTableRef>& refs,
                         std::vector<std::vector<VRK_matrix*>>& tables, std::vector<bool>& done);

  // ---- Memory ---------------------------------------------------------------
  // What an update of this tree holds at its peak, after BuildCliques and
  // before InitCliques (see jointree_memory.cpp for the rule): the clique
  // tables it stores (those below the rebuild size, or all of them after
  // SetRebuildFrom(-1)), every separator table, the children's new messages
  // of the clique that has the most, the merged potentials of one clique,
  // and the per-node and per-clique bookkeeping.
  struct MemoryNeed {
    int64_t storedEntries = 0;     // clique tables kept whole
    int64_t rebuiltEntries = 0;    // clique tables built again block by block, never stored
    int64_t separatorEntries = 0;  // separator tables (messages and their ratios)
    int64_t freshEntries = 0;      // new messages of one clique's children
    int64_t unionEntries = 0;      // the largest product of one clique's potentials
    int64_t bookkeepingBytes = 0;  // node and clique records, orders, marginals
    // All of it in bytes, saturating at INT64_MAX.
    int64_t Bytes() const;
  };
  MemoryNeed EstimateMemory() const;
  // Whether BuildCliques has run on the last triangulation, so that
  // EstimateMemory can be asked (a caller that ran out of memory saying what
  // the tree needed).
  bool HasCliques() const { return built_; }

  // ---- Inspection ----------------------------------------------------------
  // Cliques in list order after BuildCliques, in creation order before.
  int GetCliqueCount() const { return store_.Count(); }
  const VRK_clique* GetClique(int i) const;
  const VRK_clique* GetRoot() const { return root_; }
  int64_t GetTotalWeight() const { return totalWeight_; }
  // Entries of all clique and separator tables (after InitCliques).
  int64_t GetTableEntryCount() const { return tableEntries_; }
  VRK_jointreeAdapter* GetAdapter() const { return adapter_; }

 private:
  bool ReadSubnet();
  void MakeOrders();
  void PlanTables();
  void MakeTableOrder(VRK_clique& c, const std::vector<int64_t>& separatorEntries);
  void SeparatorStrides(const VRK_clique& large, const VRK_clique& c, int64_t* strides) const;
  void TableSizes(const VRK_clique& c, int* sizes) const;
  void SizeTables(VRK_clique& c);
  void CheckMemory();
  int64_t FamilyStrides(const VRK_clique& c, int node, int64_t* strides);
  void EnsureFilled(VRK_clique& c);
  void CollectClique(VRK_clique& c);
  // Whether the clique has no stored table (built again block by block when used);
  // false before the tables are planned.
  bool Rebuilt(const VRK_clique& c) const {
    size_t i = static_cast<size_t>(c.index);
    return i < rebuilt_.size() && rebuilt_[i] != 0;
  }
  void CliqueFactors(const VRK_clique& c, const int* sizes);
  void MergePotentials(const VRK_clique& c, const int* sizes);
  void DistributeClique(VRK_clique& c);
  // Returns the power of two taken out (0 when none).
  int64_t Rescale(VRK_clique& c);
  void RescaleRoot();
  bool Prescale(VRK_clique& c);
  int FactorGrowth(const VRK_clique& c) const;
  // What an underflow in the clique's collection or distribution could
  // cost (underflow_ledger.h), recorded when the ledger runs.
  void AccountCollect(const VRK_clique& c, const int* sizes, int64_t rescaled);
  // The units of the clique's collected table and message, and the highest
  // of its partial products, from its children's and its own scaling.
  void NoteUnits(const VRK_clique& c, int64_t rescaled);
  void AccountDistribute(const VRK_clique& c, const int* sizes, int factorCount);
  // Starts the ledger's run, sized for this tree's cliques.
  void StartLedger();
  // Whether the entries of an answer stored in the calibrated units are all
  // beyond what the run's underflows could have moved (`divided`: read after
  // the distribution divided by the collected messages); false marks the
  // run's loss as one an answer can feel.
  bool Keeps(const double* entries, int64_t count, bool divided);
  // Whether an answer the clique's distribution gathered already reads
  // below the floor of the losses recorded so far (a verdict of harm that
  // no later loss can undo).
  bool GatheredFeelLoss(const VRK_clique& c);
  // After a run stopped early: its answers are left to the extended range,
  // so its nodes are no longer pending for a smaller tree.
  void ClearPending(unsigned char* pending) const;
  double NodeMarginal(VRK_clique& c, int node, double* out);

  VRK_jointreeAdapter* adapter_;
  int n_ = 0;
  std::vector<int> outcomes_;
  std::vector<int> evidence_;
  std::vector<int> states_;  // outcome count, 1 when observed
  std::vector<int> parentStart_;
  std::vector<int> parents_;
  std::vector<const VRK_matrix*> potentials_;

  VRK_cliqueStore store_;
  std::vector<VRK_clique*> list_;          // ascending weight, then member count
  std::vector<VRK_clique*> preorder_;      // root first, children in order
  std::vector<VRK_clique*> collectOrder_;  // children before parents, children in order
  VRK_clique* root_ = nullptr;
  int64_t totalWeight_ = 0;
  bool triangulated_ = false;
  int failure_ = 0;      // VRK_triangulator::Failure of the last Triangulate; -1 unreadable sub-network
  int failedNode_ = -1;  // the sub-network node whose elimination failed
  int64_t failedLimit_ = 0;
  bool built_ = false;  // BuildCliques has run on this triangulation
  std::string refusal_;  // why the last InitCliques refused the tree

  VRK_heldBlock arena_;
  int64_t tableEntries_ = 0;
  // After the tables in the block: room for the new messages of the largest
  // family of children, which the distribution builds before dividing.
  int64_t freshEntries_ = 0;
  double* fresh_ = nullptr;
  int64_t scaleExponent_ = 0;  // the tables hold the true values times 2^-exponent
  // What underflowed in a run of Propagate or CollectProbability, and in
  // which units: per clique index, the power of two a collected table and
  // its message hold the true values at (true = stored times 2^it), and the
  // highest unit a partial product of its factors had.
  VRK_underflowLedger ledger_;
  std::vector<int64_t> messageExponent_;
  std::vector<int64_t> productExponent_;
  long double answerFloor_ = -1;  // computed once per run, -1 before
  bool harmful_ = false;          // an answer read below the floor
  bool stopped_ = false;          // the distribution stopped at the first harm
  long double growth_ = -1;       // VRK_potentialGrowth of the run, -1 before
  int64_t rebuildFrom_;        // cliques from this many entries on are rebuilt (-1: none)
  std::vector<char> rebuilt_;  // per clique index: has no table, rebuilt where needed
  // Per clique index: the two powers of two its rescaling applied (1 and 1
  // when none), which a rebuilt clique applies again.
  std::vector<double> scales_;
  std::vector<int64_t> noStrides_;  // a factor that is one number
  // Per clique index: the power of two its product starts with (1 unless a
  // run of the ledger found its entries far below their units).
  std::vector<double> prescales_;
  std::vector<int> position_;  // per node scratch, -1 when unused
  std::vector<int64_t> separatorStrides_;  // storage of every clique's stride lists

  // Marginals gathered during the distribution, by node.
  std::vector<int> homeStart_;   // per clique rank: its nodes in homeNodes_
  std::vector<int> homeNodes_;   // nodes whose marginal comes from that clique
  std::vector<int> separatorHomeStart_;  // per clique index: nodes summed from its separator
  std::vector<int> separatorHomeNodes_;
  std::vector<char> selected_;   // gather this node's marginal
  std::vector<char> gathered_;   // its marginal has been gathered
  std::vector<int64_t> marginalAt_;
  std::vector<double> marginals_;

  // Scratch of the walks, reused.
  VRK_tableWalk walk_;
  std::vector<VRK_walkFactor> factors_;
  std::vector<VRK_walkTarget> targets_;
  std::vector<int64_t> strideWork_;
  std::vector<int64_t> homeStrides_;
  std::vector<VRK_walkFactor> unionFactors_;
  std::vector<int64_t> unionStrides_;
  VRK_heldBlock unionTable_;  // the product of a clique's potentials, when merged
  int64_t unionCapacity_ = 0;
};

#endif
