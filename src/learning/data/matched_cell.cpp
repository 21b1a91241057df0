/*
 * Turns one data-set cell into an outcome index, leaving *outcome untouched when the cell is
 * missing.
 */
#include "learning/data/matched_cell.h"

#include <cmath>

#include "learning/data/dataset.h"

bool VRK_matchedOutcome(const VRK_dataset& data, int column, int record, int* outcome) {
  if (data.IsMissing(column, record)) return false;
  if (data.IsDiscrete(column)) {
    *outcome = data.Int(column, record);
    return true;
  }
  // A value of 3.0 gives 3; 2.5 gives -1, as does NaN, which equals nothing.
  double value = data.Float(column, record);
  *outcome = value == std::floor(value) && value >= -2147483648.0 && value <= 2147483647.0
                 ? static_cast<int>(value)
                 : -1;
  return true;
}
