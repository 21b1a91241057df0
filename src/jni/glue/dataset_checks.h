// Argument checks of the tarsk.learning.DataSet cell accessors: each throws
// with a message that says what is wrong and returns nothing.
#ifndef TARSK_JNI_GLUE_DATASET_CHECKS_H
#define TARSK_JNI_GLUE_DATASET_CHECKS_H

#include <string>

class VRK_dataset;

// "Negative variable index", "Invalid variable index <i>, valid range is
// 0..<n-1>" or "DataSet object has no variables"; an index of -1 after a
// findVariable that found nothing also names what it looked for
// (UnfoundLookupText).
void CheckDatasetVariable(const VRK_dataset& data, int variable);
// Empty, unless the index is -1 and the last findVariable on the data set
// found nothing (and its identifier names no variable yet): then
// " (findVariable answered -1 for 'smoker', which names no variable ...)",
// with the variable whose identifier differs from it only in case, when
// there is one.
std::string UnfoundLookupText(const VRK_dataset& data, int variable);
// The variable, then "Negative record index", "Invalid record index <r>,
// valid range is 0..<n-1>" or "DataSet object has no records" (records as
// visible through the record subset).
void CheckDatasetCell(const VRK_dataset& data, int variable, int record);
// "Variable '<id>' is discrete" under a float accessor, "... is continuous"
// under an int accessor.
void CheckDatasetVariableKind(const VRK_dataset& data, int variable, bool discreteWanted);

#endif
