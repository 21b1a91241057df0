/*
 * Keeps a table of utilities that starts as a single cell holding 0 and maps its values linearly
 * from one range to another. Callers fill the table through the matrix the class hands out;
 * Rescale then takes its extremes, widens them with the given range and overwrites the cells. A
 * second call therefore starts from the results of the first.
 */
#include "definitions/expected_utility.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_text.h"
#include "foundation/range_fraction.h"

VRK_expectedUtility::VRK_expectedUtility(VRK_network* network, int handle)
    : VRK_nodeVal(network, handle) {
  table_.AddDimension(1);
  table_.FillWith(0.0);
}

VRK_expectedUtility::VRK_expectedUtility(const VRK_savedEvidence& saved) : VRK_nodeVal(saved) {
  table_.AddDimension(1);
  table_.FillWith(0.0);
}

VRK_expectedUtility::VRK_expectedUtility(const VRK_expectedUtility& other, VRK_network* network)
    : VRK_nodeVal(other, network), table_(other.table_) {}

VRK_expectedUtility::~VRK_expectedUtility() = default;

VRK_nodeVal* VRK_expectedUtility::Clone(VRK_network* network) const {
  return new VRK_expectedUtility(*this, network);
}

void VRK_expectedUtility::ClearIndexingParents() {
  VRK_nodeVal::ClearIndexingParents();
  // The one-cell table is rebuilt after the cleanup because GetMinValue and GetMaxValue read the
  // first cell without checking the size.
  table_.CleanUp();
  table_.AddDimension(1);
  table_.FillWith(0.0);
}

double VRK_expectedUtility::GetMinValue() const {
  const double* items = table_.GetItems().Items();
  double least = items[0];
  for (int i = 1; i < table_.GetSize(); i++) least = std::min(least, items[i]);
  return least;
}

double VRK_expectedUtility::GetMaxValue() const {
  const double* items = table_.GetItems().Items();
  double most = items[0];
  for (int i = 1; i < table_.GetSize(); i++) most = std::max(most, items[i]);
  return most;
}

int VRK_expectedUtility::Rescale(double a, double b, double c, double d) {
  double lo = GetMinValue(), hi = GetMaxValue();
  // Equal a and b add nothing to the source range, which is then the table's own extremes.
  if (a != b) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  }
  double* items = table_.GetItems().Items();
  // A source range of zero width would make the scale below divide by zero.
  if (hi == lo || c == d) {
    // Cells without a value (configurations that never happen) keep the
    // marker here too.
    for (int i = 0; i < table_.GetSize(); i++)
      if (items[i] != VRK_UNDEFINED_VALUE) items[i] = d;
    return 0;
  }
  if (c == lo && d == hi) return 0;
  double scale = (d - c) / (hi - lo);
  if (std::isinf(scale)) {
    // Ends such as -1e308 and 1e308, whose distance is beyond the largest
    // double: each value is the weighted mean of the ends, which never
    // overflows.
    const VRK_rangeFraction fraction(lo, hi);
    for (int i = 0; i < table_.GetSize(); i++)
      if (items[i] != VRK_UNDEFINED_VALUE) {
        const double f = fraction(items[i]);
        items[i] = f * d + (1 - f) * c;
      }
    return 0;
  }
  // With lo 0, hi 1, c -50 and d 150 the scale is 200, so a cell of 0.25 becomes 0.
  for (int i = 0; i < table_.GetSize(); i++)
    if (items[i] != VRK_UNDEFINED_VALUE) items[i] = (items[i] - lo) * scale + c;
  return 0;
}
