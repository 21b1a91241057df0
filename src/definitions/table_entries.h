// Inserting and removing one entry of a table dimension, and moving the
// parent dimensions of a table. Definitions, values and cost tables follow
// the outcomes and parents of a node with these.
#ifndef TARSK_DEFINITIONS_TABLE_ENTRIES_H
#define TARSK_DEFINITIONS_TABLE_ENTRIES_H

class VRK_matrix;
class VRK_intArray;

// Grows dimension d by one entry at position (0 .. old size); the new
// entry's items are 0 and the later entries move up.
int VRK_insertTableEntry(VRK_matrix& table, int d, int position);

// Drops entry position of dimension d; the later entries move down.
int VRK_removeTableEntry(VRK_matrix& table, int d, int position);

// Reorders the parent dimensions of a table whose last dimension is the
// node's own (outcomes or a single utility), which stays last.
int VRK_permuteParentDimensions(VRK_matrix& table, const VRK_intArray& permutation);

#endif
