// Argument checks of the tarsk.learning.DataSet cell accessors: each throws
// with a message that says what is wrong and returns nothing.
#ifndef TARSK_JNI_GLUE_DATASET_CHECKS_H
#define TARSK_JNI_GLUE_DATASET_CHECKS_H

class VRK_dataset;

// "Negative variable index", "Invalid variable index <i>, valid range is
// 0..<n-1>" or "DataSet object has no variables".
void CheckDatasetVariable(const VRK_dataset& data, int variable);
// The variable, then "Negative record index", "Invalid record index <r>,
// valid range is 0..<n-1>" or "DataSet object has no records" (records as
// visible through the record subset).
void CheckDatasetCell(const VRK_dataset& data, int variable, int record);
// "Variable '<id>' is discrete" under a float accessor, "... is continuous"
// under an int accessor.
void CheckDatasetVariableKind(const VRK_dataset& data, int variable, bool discreteWanted);

#endif
