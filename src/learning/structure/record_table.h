// VRK_recordTable: the whole contingency table of a few discrete variables
// over the visible records of a data set, counted straight from the stored
// columns: a pass per variable folds each record's values into its cell
// index, the last one adding the records up per cell as it goes. A learner that needs
// every cell of a family at once (a family score, an independence test)
// pays a few sequential passes instead of one tree level per variable and a
// walk per cell.
//
// Requirements: every listed variable is discrete and complete, each value
// lies in 0 .. radix - 1 of its variable, the product of the radices fits an
// int, and the data set does not change while a count runs.
#ifndef TARSK_LEARNING_STRUCTURE_RECORD_TABLE_H
#define TARSK_LEARNING_STRUCTURE_RECORD_TABLE_H

#include <vector>

class VRK_dataset;

class VRK_recordTable {
 public:
  explicit VRK_recordTable(const VRK_dataset* data) : data_(data) {}

  // out[c] = records holding value v_i of vars[i] for every i, where
  // c = v_0 + radix_0 (v_1 + radix_1 (v_2 + ...)): the first variable
  // varies fastest. No variables: one cell, the number of visible records.
  void Count(const std::vector<int>& vars, const std::vector<int>& radix, std::vector<int>& out);

 private:
  const VRK_dataset* data_;
  std::vector<const int*> columns_;  // the listed columns, visible records only
  std::vector<int> gathered_;        // visible cells under a record subset
  std::vector<int> cell_;            // the slower variables' part of each cell
  std::vector<int> partial_;         // interleaved partial tables of small counts
};

#endif
