// The outcome identifiers the writers put in a file. Outcomes known only by
// their intervals have blank identifiers in the engine, which no text format
// can list: every writer names them as the engine itself would, so that the
// file reads back with every outcome.
#ifndef TARSK_FORMATS_NATIVE_WRITTEN_OUTCOME_IDS_H
#define TARSK_FORMATS_NATIVE_WRITTEN_OUTCOME_IDS_H

class VRK_idArray;
class VRK_nodeDef;
class VRK_stringArray;

// The definition's outcome identifiers, with the engine's default identifier
// in place of each blank one: the definition's prefix ("State", "Choice")
// and the outcome's number, made unique among the others. The definition's
// own list when none is blank, else storage, filled; null for a definition
// without outcome identifiers.
const VRK_idArray* VRK_writtenOutcomeIds(const VRK_nodeDef& def, VRK_idArray& storage);

// The truth table's resulting states by name, one per column, named as
// VRK_writtenOutcomeIds names the outcomes; 0, or -2 for a definition that
// is no truth table.
int VRK_writtenResultingStates(const VRK_nodeDef& def, VRK_stringArray& out);

#endif
