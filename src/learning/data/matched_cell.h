// The outcome index a matched data-set cell stands for, as the validator and
// the instance counts read it. A discrete cell holds the index itself; a
// continuous cell counts only when it holds a whole number within the int
// range, else it gives -1, an index every node refuses, so that a float never
// becomes an arbitrary table position.
#ifndef TARSK_LEARNING_DATA_MATCHED_CELL_H
#define TARSK_LEARNING_DATA_MATCHED_CELL_H

class VRK_dataset;

// False when the cell (column, visible record) is missing; otherwise true
// with the outcome index in *outcome.
bool VRK_matchedOutcome(const VRK_dataset& data, int column, int record, int* outcome);

#endif
