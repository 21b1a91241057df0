// The outcome identifiers the writers put in a file. Outcomes known only by
// their intervals have blank identifiers in the engine, which no text format
// can list: every writer names them as the engine itself would, so that the
// file reads back with every outcome.
#ifndef TARSK_FORMATS_NATIVE_WRITTEN_OUTCOME_IDS_H
#define TARSK_FORMATS_NATIVE_WRITTEN_OUTCOME_IDS_H

#include <string>

class VRK_idArray;
class VRK_matrix;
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

// The native formats name one outcome per row of a truth table; a row that
// is not one outcome (one item 1.0, the others 0.0), which the generic
// table setters and other tools' files may leave in a truth table, would be
// written as another row. Empty when every row of the table is one
// outcome, else what a refusal says of the first other row: "row 2 of its
// <tableName> is (0.5, 0.5), not one outcome".
std::string VRK_truthRowFault(const VRK_matrix& table, const std::string& tableName);

#endif
