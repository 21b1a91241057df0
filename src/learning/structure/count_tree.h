// VRK_countTree: how many visible records of a discrete data set hold a
// given combination of values of a given set of variables, answered many
// times over by the learners (mutual information cell by cell; family scores
// and independence tests take whole tables through GetTable, which counts
// them straight from the records). The tree is expanded lazily: a query that reaches an
// unexpanded part expands it by one pass over the visible records; later
// queries on the same variables walk down the tree. Paths from the root
// visit variables in strictly descending index order, so queries sharing
// their highest variables share the upper tree.
//
// Memory comes from three pools of zeroed blocks that double in size. When
// the estimate (16 bytes per child-table and value-array entry) passes the
// limit in megabytes, the whole tree is dropped and the query answered again
// from an empty tree; a query that cannot be answered even from an empty tree
// throws VRK_countTreeFull, which the learners report as -42.
//
// Requirements: every counted variable is discrete, complete and holds values
// below its state count; the data set and its record subset do not change
// while the tree lives.
#ifndef TARSK_LEARNING_STRUCTURE_COUNT_TREE_H
#define TARSK_LEARNING_STRUCTURE_COUNT_TREE_H

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "learning/structure/record_table.h"

class VRK_dataset;

// A single count query does not fit the tree's memory limit: the megabytes
// the query had reached when it passed the limit, and the limit.
class VRK_countTreeFull : public std::bad_alloc {
 public:
  VRK_countTreeFull(int64_t reachedMegabytes, int64_t limitMegabytes) noexcept
      : reached_(reachedMegabytes), limit_(limitMegabytes) {}
  const char* what() const noexcept override { return "count tree memory limit"; }
  int64_t ReachedMegabytes() const noexcept { return reached_; }
  int64_t LimitMegabytes() const noexcept { return limit_; }
  // "a single count query does not fit the count memory limit: it had
  // reached <n> MB of the <m> MB allowed when it passed it"
  std::string Text() const;

 private:
  int64_t reached_, limit_;
};

class VRK_countTree {
 public:
  using Pairs = std::vector<std::pair<int, int>>;  // (variable, value)

  explicit VRK_countTree(const VRK_dataset* data);
  ~VRK_countTree();
  VRK_countTree(const VRK_countTree&) = delete;
  VRK_countTree& operator=(const VRK_countTree&) = delete;

  // Records holding every listed value; each variable at most once, any
  // order. The empty list gives the number of visible records.
  int GetCounts(const Pairs& pairs);
  // Every cell of the table of the listed variables (distinct, any order),
  // vars[i] taking radix[i] values, the first listed varying fastest: the
  // same numbers as GetCounts cell by cell. A whole table is cheaper counted
  // straight from the records (VRK_recordTable) than expanded into the tree
  // and walked cell by cell, so the tree is neither read nor grown; only
  // when a radix is below its variable's state count (values past it must
  // not be counted) are the cells taken from the tree one by one. Small
  // tables are remembered (PC tests many lists twice, once from each end of
  // an edge), up to a fixed number of cells in all, then forgotten at once;
  // with `remember` false a table is neither looked up nor kept.
  void GetTable(const std::vector<int>& vars, const std::vector<int>& radix, std::vector<int>& out,
                bool remember = true);
  int GetNumberOfRecords() const;
  int GetNumberOfVariables() const { return nvars_; }
  // States of a variable: its state names, or one more than its largest
  // value when that is larger (int columns without names).
  int GetStateCount(int var) const { return states_[var]; }
  const std::vector<int>& GetStateCounts() const { return states_; }
  int64_t GetMemoryUsage() const;
  int64_t GetMemoryLimit() const { return memoryLimit_; }
  void SetMemoryLimit(int64_t megabytes) { memoryLimit_ = megabytes; }

 private:
  struct Node {
    int count;
    int variable;
    Node*** table;  // child table: per lower variable, a value array or null
  };
  template <class T>
  struct Pool {
    std::vector<std::unique_ptr<T[]>> blocks;
    int capacity = 0;
    int used = 0;
    int64_t total = 0;
  };

  void Reset();
  void FreeBlocks();
  // The count, or -1 with *stop = the index of the first unexpanded pair.
  int Lookup(const Pairs& sorted, int* stop) const;
  void Expand(const Pairs& sorted, int a);
  int CountSorted(const Pairs& sorted);
  Node* AllocateNode(int variable);
  Node** AllocateValueArray(int var);
  Node*** AllocateChildTable(int variable);
  template <class T>
  T* Take(Pool<T>& pool, int k, bool counted);

  const VRK_dataset* data_;
  int nvars_ = 0;
  std::vector<int> states_;
  Node* root_ = nullptr;
  Pool<Node> nodes_;
  Pool<Node**> tables_;
  Pool<Node*> arrays_;
  int64_t memoryLimit_ = 2048;
  // The variables of the last expansion's walk (highest first) and the node
  // each visible record reached on each of its levels.
  std::vector<int> walkVars_;
  std::vector<std::vector<Node*>> walkNodes_;
  Pairs sortScratch_;
  VRK_recordTable records_;
  std::unordered_map<std::string, std::vector<int>> tableMemo_;
  int64_t memoCells_ = 0;
};

#endif
