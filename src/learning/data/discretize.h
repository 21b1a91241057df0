// Interval edges and interval numbers of one list of values, for turning a
// data-set column into a discrete one. Methods: 0 hierarchical (neighbouring
// groups of equal values merged by the closest means), 1 uniform width,
// 2 uniform count. n intervals have n - 1 edges; interval k (from 0) holds the
// values from edge k - 1 up to, but not including, edge k.
#ifndef TARSK_LEARNING_DATA_DISCRETIZE_H
#define TARSK_LEARNING_DATA_DISCRETIZE_H

#include <cstddef>
#include <vector>

enum VRK_discretizeMethod { Hierarchical = 0, UniformWidth = 1, UniformCount = 2 };

// The values of one computation: a float column's or an int column's present
// values (exactly one of the two lists is used).
struct DiscretizeInput {
  bool isFloat = true;
  std::vector<float> floats;
  std::vector<int> ints;
  size_t Size() const { return isFloat ? floats.size() : ints.size(); }
  double At(size_t i) const { return isFloat ? static_cast<double>(floats[i]) : static_cast<double>(ints[i]); }
};

// 0; -3 for fewer than two values, -19 for n < 2, -2 when the values cannot
// be split (all equal, or fewer distinct values than n for hierarchical),
// -30 for an unknown method. Appends the n - 1 edges and, when asked, one
// interval number per value in list order.
int DiscretizeValues(const DiscretizeInput& values, int method, int n, std::vector<double>* edges,
                     std::vector<int>* intervals);

// Sizes of the n groups of the hierarchical method over ascending values;
// -2 when there are fewer distinct values than n.
int MergeValueGroups(const std::vector<double>& sorted, std::vector<int>& groupSizes, int n);

#endif
