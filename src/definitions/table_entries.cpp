/*
 * Changes tables through the matrix's own operations and passes on the first nonzero status.
 * Inserting and removing each take two steps, so a failed second step leaves the first one done.
 */
#include "definitions/table_entries.h"

#include "foundation/int_array.h"
#include "foundation/matrix.h"

int VRK_insertTableEntry(VRK_matrix& table, int d, int position) {
  int status = table.AppendEntry(d);
  if (status != 0) return status;
  // The appended entry is already the zero entry at the end.
  if (position == table.GetSizeOfDimension(d) - 1) return 0;
  return table.InsertEntry(d, position, 0.0);
}

int VRK_removeTableEntry(VRK_matrix& table, int d, int position) {
  int status = table.RemoveEntry(d, position);
  if (status != 0) return status;
  return table.RemoveLastEntry(d);
}

int VRK_permuteParentDimensions(VRK_matrix& table, const VRK_intArray& permutation) {
  VRK_intArray dimensions(permutation);
  // Two parents permuted as 1, 0 give 1, 0, 2.
  dimensions.Add(permutation.GetSize());
  return table.PermuteDimensions(dimensions);
}
