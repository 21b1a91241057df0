#include "network/case_library.h"

// Until cases can be stored there is no evidence for a structural edit to
// follow; the notifications are where the cases will be told.
void VRK_caseLibrary::OnNodeDeleted(int) {}
void VRK_caseLibrary::OnTypeChanged(int, int) {}
void VRK_caseLibrary::OnTemporalTypeChanged(int, int) {}
void VRK_caseLibrary::OnOutcomeAdded(int, int) {}
void VRK_caseLibrary::OnOutcomeRemoved(int, int) {}
void VRK_caseLibrary::OnOutcomesReordered(int, const VRK_intArray&) {}
