// VRK_cliqueEngine: the second clustering engine (algorithm code 10). One
// engine solves one relevant sub-network (VRK_subnet) of two or more nodes
// within one belief update:
//  - construction (clique_engine.cpp): a moral graph, a greedy elimination
//    order (fewest fill-in edges, then the smallest new clique), the maximal
//    cliques it produces, a junction tree over them read off the elimination
//    (a maximum spanning tree by separator size), rebuilt so that each
//    clique hangs from the smallest clique holding its separator, a
//    breadth-first order from the clique with the smallest table, every
//    clique's members
//    arranged so that those of its parent separator come last, and the
//    clique that receives each node's table;
//  - propagation (clique_engine_propagation.cpp): the tables loaded, the
//    evidence cut out of the finished tables, one collect and one distribute
//    pass, and each posterior read from the smallest table holding its node.
//
// Because a parent separator is the trailing block of its child clique's
// dimensions, projecting a child onto its separator is a fold modulo the
// separator's size and extending back is a cyclic multiply; the parent side
// keeps a map from each of its entries to a separator entry.
//
// Nodes are addressed by their position in the sub-network, 0 .. n-1.
#ifndef TARSK_INFERENCE_CLIQUE_ENGINE_H
#define TARSK_INFERENCE_CLIQUE_ENGINE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/small_array.h"
#include "inference/underflow_ledger.h"

class VRK_subnet;

class VRK_cliqueEngine {
 public:
  struct SeparatorMember {
    int node;
    int outcomes;
  };

  struct Clique {
    int index = 0;  // position in the clique order
    int memberCount = 0;
    VRK_intArray members;        // ascending when formed; see OrderTree
    VRK_intArray outcomeCounts;  // parallel to members
    int tableSize = 1;
    VRK_intArray coordinates;
    VRK_matrix potential;  // one dimension per member, last fastest
    // -1 when formed; then the separators touching it; after OrderTree the
    // separators to its children, which lead its separator list.
    int childSeparatorCount = -1;
    VRK_smallArray<int, 8> separators;  // separator indices
    int parentSeparator = -1;           // -1 for the root
  };

  struct Separator {
    VRK_matrix potential;  // one dimension per member
    VRK_smallArray<SeparatorMember, 4> members;
    int index = -1;  // position in the separator order once ordered
    // When joined: the sum of the two cliques' table sizes. From loading
    // on: the separator's own table size (1 without members).
    int64_t weight = 0;
    // Per member, its position among the parent clique's members.
    VRK_intArray parentPositions;
    // Per entry of the parent clique's table, the separator entry it
    // projects to (filled by the collect pass).
    std::vector<int> indexMap;
    int first = -1;   // clique index; the parent once ordered
    int second = -1;  // the child once ordered
  };

  // Builds the tree and loads the tables; the sub-network must have at least
  // two nodes. Exhausted memory throws std::bad_alloc; a table of more than
  // 2147483647 entries throws std::overflow_error.
  explicit VRK_cliqueEngine(VRK_subnet* subnet);
  // The tree alone, no table loaded: for a propagation of its own over the
  // same cliques (see wide_propagation.h). With `smallestWeight` the
  // elimination takes the node of the smallest clique first (after those
  // that add no edge), fill-in deciding ties, as the junction tree's
  // default criterion does: on networks such as link or munin its tables
  // are many times smaller than those of the fewest fill-in edges.
  struct TreeOnly {
    bool smallestWeight = false;
  };
  VRK_cliqueEngine(VRK_subnet* subnet, TreeOnly tree) : smallestWeight_(tree.smallestWeight) { BuildTree(subnet); }
  ~VRK_cliqueEngine();
  VRK_cliqueEngine(const VRK_cliqueEngine&) = delete;
  VRK_cliqueEngine& operator=(const VRK_cliqueEngine&) = delete;

  // Evidence, propagation and the posteriors of the nodes without evidence.
  // Runs once per engine. Answers the number of nodes whose marginal summed
  // to zero (evidence impossible within the sub-network): each is logged
  // with -43 and its value is left untouched and invalid.
  int Run(VRK_subnet* subnet);

  // ---- Construction ---------------------------------------------------------
  void BuildTree(VRK_subnet* subnet);
  void FindCliques(VRK_subnet* subnet);
  void JoinCliques();
  void AssignFamilies(VRK_subnet* subnet);
  void OrderTree();

  // ---- Propagation ----------------------------------------------------------
  void LoadPotentials(VRK_subnet* subnet);
  // The strides that walk node i's table (its own dimension last, after its
  // parents') along the dimensions of its home clique, as loaded before the
  // evidence is entered. A table whose dimensions do not match the node's
  // parents throws std::runtime_error.
  void FamilyStrides(int i, const VRK_matrix& table, VRK_intArray& strides) const;
  void EnterEvidence(VRK_subnet* subnet);
  void Propagate();
  int WritePosteriors(VRK_subnet* subnet);

  // ---- Inspection -----------------------------------------------------------
  int GetCliqueCount() const { return static_cast<int>(cliques_.size()); }
  int GetSeparatorCount() const { return static_cast<int>(separators_.size()); }
  const Clique& GetClique(int i) const { return *cliques_[static_cast<size_t>(i)]; }
  const Separator& GetSeparator(int i) const { return *separators_[static_cast<size_t>(i)]; }
  int GetNodeCount() const { return nodeCount_; }
  // Clique index holding node i's table.
  int GetHome(int node) const { return home_[static_cast<size_t>(node)]; }
  // Separator s + 1, or the complement of clique c, -(c + 1); 0 for a node
  // with evidence.
  int GetMarginalSource(int node) const { return marginalSource_[node]; }

 private:
  void Rehang();
  void Collect(Separator& s);
  void Distribute(Separator& s);
  void ChooseMarginalSources(VRK_subnet* subnet);

  // What the doubles lost on the way (underflow_ledger.h): every clique and
  // separator table holds its true values divided by its unit (messages are
  // scaled by their sums, not by powers of two, so a unit is no whole power).
  void AccountLoad();
  void NoteMessage(const Separator& s, double sum);
  void NoteProduct(const Separator& s, int shift);
  void NoteRatio(const Separator& s, int shift);
  void Account(long double operations, const VRK_tableUnit& unit);
  void Keeps(const double* entries, int count, const VRK_tableUnit& unit);
  long double Growth(VRK_subnet* subnet) const;
  VRK_underflowLedger ledger_;
  std::vector<VRK_tableUnit> cliqueUnits_;
  std::vector<VRK_tableUnit> separatorUnits_;
  std::vector<double> messageTotals_;  // per separator: its child's collected total
  long double growth_ = -1;  // VRK_potentialGrowth of the sub-network, once asked
  bool harmful_ = false;

  std::vector<std::unique_ptr<Clique>> cliques_;
  std::vector<std::unique_ptr<Separator>> separators_;
  int nodeCount_ = 0;
  std::vector<int> home_;
  VRK_intArray marginalSource_;
  // Parent list and outcome count of each node, read once from the sub-network.
  std::vector<std::vector<int>> parents_;
  std::vector<int> outcomes_;
  // What the elimination leaves for joining the tree: the nodes in
  // elimination order (the one never eliminated last), each node's
  // neighbours when it was eliminated, the clique it formed (-1 when its
  // candidate lay in an earlier clique) and a clique holding its candidate.
  struct Elimination {
    std::vector<int> order;
    std::vector<int> neighbourStart;  // n + 1 offsets into neighbours
    std::vector<int> neighbours;
    std::vector<int> formed;
    std::vector<int> containing;
  };
  Elimination elimination_;
  bool smallestWeight_ = false;
  bool ran_ = false;
};

#endif
