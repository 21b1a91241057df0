/*
 * Stores a node's probabilities as one explicit matrix with a dimension per parent, in parent
 * order, and the node's own outcomes as the last dimension. Each run of as many items as there are
 * outcomes is therefore one distribution, which the row loops rely on. Parent edits turn the
 * parent's handle into a dimension index with FindParent, so the parent must be listed at the time
 * of the call. Edits of the values report a table change, while the structural ones here only
 * return a status. The temporal functions look up another VRK_cpt and pass the work to it.
 */
#include "definitions/cpt.h"

#include "definitions/conversion_data.h"
#include "definitions/table_entries.h"
#include "foundation/double_array.h"
#include "foundation/rand_gen.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/update_scope.h"

VRK_cpt::VRK_cpt(VRK_network* network, int handle)
    : VRK_discDef(network, handle, DefaultOutcomeIds(false)) {
  network->InitUniformTable(handle, GetNumberOfOutcomes(), table_);
}

VRK_cpt::VRK_cpt(const VRK_conversionData& data) : VRK_discDef(data) {
  // A table in the record is taken as it is, without a check of its shape, so it must already
  // match the parents and outcomes. Without one the node starts uniform.
  if (data.table != nullptr)
    table_ = *data.table;
  else
    GetNetwork()->InitUniformTable(GetHandle(), GetNumberOfOutcomes(), table_);
}

VRK_cpt::VRK_cpt(const VRK_cpt& other, VRK_network* network)
    : VRK_discDef(other, network), table_(other.table_) {}

VRK_cpt::~VRK_cpt() = default;

VRK_nodeDef* VRK_cpt::Clone(VRK_network* network) const { return new VRK_cpt(*this, network); }

void VRK_cpt::FillConversionData(VRK_conversionData& data) {
  VRK_discDef::FillConversionData(data);
  // Only lends the table: tableOwned is not set here, so the record will not delete it, and this
  // definition must outlive the record's use of it.
  data.table = &table_;
}

// ---- Structural edits of the parents ---------------------------------------

int VRK_cpt::AddParent(int parent) {
  int position = FindParent(parent);
  if (position < 0) return position;
  // The count becomes the size of the new dimension; a negative one is an error code and is passed
  // on before the table is touched.
  int states = GetDefinitionOf(parent)->GetNumberOfDiscreteStates();
  if (states < 0) return states;
  // Every row is repeated for each state of the new parent.
  int status = table_.InsertDimension(position, states);
  if (status != 0) return status;
  return table_.Normalize();
}

int VRK_cpt::RemoveParent(int parent) {
  int position = FindParent(parent);
  if (position < 0) return position;
  return table_.RemoveDimension(position);
}

int VRK_cpt::AddParentOutcome(int parent, int position) {
  int d = FindParent(parent);
  if (d < 0) return d;
  // Adds one entry along the parent's dimension, which means one new row for each combination of
  // the other parents' states.
  int status = VRK_insertTableEntry(table_, d, position);
  if (status != 0) return status;
  // The rows of the new parent state start uniform.
  return table_.Normalize();
}

int VRK_cpt::RemoveParentOutcome(int parent, int position) {
  int d = FindParent(parent);
  if (d < 0) return d;
  return VRK_removeTableEntry(table_, d, position);
}

int VRK_cpt::ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) {
  return table_.ReorderDimensionEntries(FindParent(parent), permutation);
}

// Builds the result in the caller's table and leaves this definition unchanged. Entry k of from is
// the old position of new outcome k, negative for a new outcome: 0, -1, 1 puts a new outcome
// between two old ones. Its rows are filled with 0.0 and then normalized to uniform.
int VRK_cpt::RemappedParentTable(int parent, const VRK_intArray& from, VRK_matrix& table) const {
  int d = FindParent(parent);
  if (d < 0) return d;
  int status = table_.RemappedDimensionEntries(d, from, 0.0, table);
  if (status != 0) return status;
  // The rows of new parent outcomes start uniform, as AddParentOutcome
  // leaves them.
  for (int k = 0; k < from.GetSize(); k++)
    if (from[k] < 0) return table.Normalize();
  // Without a new outcome no row was zero-filled, so the old values are kept exactly and not
  // normalized.
  return 0;
}

int VRK_cpt::ChangeOrderOfParents(const VRK_intArray& permutation) {
  return VRK_permuteParentDimensions(table_, permutation);
}

// ---- The node's own outcomes -------------------------------------------------

int VRK_cpt::InsertOutcomeInTable(int position) {
  return VRK_insertTableEntry(table_, table_.GetNumberOfDimensions() - 1, position);
}

int VRK_cpt::RemoveOutcomeFromTable(int position) {
  return VRK_removeTableEntry(table_, table_.GetNumberOfDimensions() - 1, position);
}

int VRK_cpt::RemappedOutcomeTable(const VRK_intArray& from, VRK_matrix& table) const {
  // Nothing is normalized here. A new outcome gets probability 0.0 and the old ones keep their
  // values, so if an outcome is dropped the rows may sum to less than 1: 0.6, 0.3, 0.1 remapped
  // from 0, 1 gives 0.6, 0.3.
  return table_.RemappedDimensionEntries(table_.GetNumberOfDimensions() - 1, from, 0.0, table);
}

int VRK_cpt::ReorderOutcomesInTable(const VRK_intArray& permutation) {
  return table_.ReorderDimensionEntries(table_.GetNumberOfDimensions() - 1, permutation);
}

int VRK_cpt::ResetOutcomesInTable() {
  // The old probabilities are discarded. The outcome list must already be the new one, as its
  // length is passed on as the row length.
  GetNetwork()->InitUniformTable(GetHandle(), GetNumberOfOutcomes(), table_);
  return 0;
}

// ---- Whole-table edits --------------------------------------------------------

int VRK_cpt::MakeUniform() {
  VRK_updateScope scope(GetNetwork(), true);
  table_.FillWith(1.0 / GetNumberOfOutcomes());
  // Reported after the fill and inside the scope, so whoever is told finds the new values.
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

int VRK_cpt::Randomize(VRK_randGen& generator) {
  VRK_updateScope scope(GetNetwork(), true);
  int n = GetNumberOfOutcomes();
  double* items = table_.GetItems().Items();
  // Each step is one row, that is, one combination of parent states, with a distribution of its
  // own.
  for (int start = 0; start + n <= table_.GetSize(); start += n)
    generator.RandomDistribution(n, items + start);
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

// ---- Deterministic rows -------------------------------------------------------

int VRK_cpt::GetResultingStates(VRK_intArray& out) const {
  // Finds the first item equal to exactly 1.0 in each row and appends its index to the list, which
  // is not cleared first. A row without such an item yields 0: the rows 0, 1 and 0.3, 0.7 give 1
  // and 0. The result describes the table fully only when every row is deterministic.
  int n = GetNumberOfOutcomes();
  const double* items = table_.GetItems().Items();
  for (int start = 0; start + n <= table_.GetSize(); start += n) {
    int state = 0;
    for (int j = 0; j < n; j++)
      if (items[start + j] == 1.0) {
        state = j;
        break;
      }
    out.Add(state);
  }
  return 0;
}

int VRK_cpt::GetResultingStatesByName(VRK_stringArray& out) const {
  VRK_intArray states;
  GetResultingStates(states);
  for (int i = 0; i < states.GetSize(); i++) out.Add(GetOutcomeIds()->Subscript(states[i]));
  return 0;
}

int VRK_cpt::SetResultingStates(const VRK_intArray& states) {
  int n = GetNumberOfOutcomes();
  int rows = table_.GetSize() / n;
  // The count and all states are checked before the table is cleared, so a rejected call leaves it
  // unchanged. A wrong count gives -4, a state out of range -2.
  if (states.GetSize() != rows) return -4;
  for (int r = 0; r < rows; r++)
    if (states[r] < 0 || states[r] >= n) return -2;
  table_.FillWith(0.0);
  double* items = table_.GetItems().Items();
  // Row r starts at item r * n. With 3 outcomes and the states 2, 0 the items 2 and 3 become 1.0
  // and the other four stay 0.
  for (int r = 0; r < rows; r++) items[r * n + states[r]] = 1.0;
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

int VRK_cpt::SetResultingStatesByName(const VRK_stringArray& names) {
  VRK_intArray states;
  for (int i = 0; i < names.GetSize(); i++) {
    int index = GetOutcomeIds()->FindPosition(names.Subscript(i));
    // One unknown name ends the call before anything is written. It also takes precedence over a
    // wrong number of names, which is found only later by SetResultingStates.
    if (index < 0) return -2;
    states.Add(index);
  }
  return SetResultingStates(states);
}

// ---- Temporal definitions of plate nodes --------------------------------------

VRK_cpt* VRK_cpt::FindTemporalCpt(int order) const {
  // A definition of another type gives null, just as a missing one does; the setters below report
  // both as -51.
  return dynamic_cast<VRK_cpt*>(GetPlateTemporalDefinition(order));
}

const VRK_matrix* VRK_cpt::GetTemporalDefinition(int order) const {
  VRK_cpt* def = FindTemporalCpt(order);
  return def != nullptr ? def->GetExpandedDefinition() : nullptr;
}

int VRK_cpt::SetTemporalProbabilities(int order, const VRK_matrix& table) {
  VRK_cpt* def = FindTemporalCpt(order);
  if (def == nullptr) return -51;
  // The shape must match in every dimension, because the other table is laid out by its own
  // parents and not by this node's.
  if (!table.SameDimensions(def->table_)) return -4;
  def->SetDefinition(table);
  return 0;
}

int VRK_cpt::SetTemporalProbabilities(int order, const VRK_doubleArray& items) {
  VRK_cpt* def = FindTemporalCpt(order);
  if (def == nullptr) return -51;
  // A flat list has no shape, so only its length can be compared. The items must come in the
  // table's own order, row after row with the outcomes running fastest.
  if (items.GetSize() != def->table_.GetSize()) return -4;
  def->SetDefinition(items);
  return 0;
}

int VRK_cpt::GetTemporalResultingStates(int order, VRK_intArray& out) const {
  VRK_cpt* def = FindTemporalCpt(order);
  if (def == nullptr) return -51;
  // Appends to the list as GetResultingStates does, so a list that is not empty keeps its earlier
  // items.
  return def->GetResultingStates(out);
}

int VRK_cpt::SetTemporalResultingStates(int order, const VRK_intArray& states) {
  VRK_cpt* def = FindTemporalCpt(order);
  if (def == nullptr) return -51;
  // Beyond -51 the caller can get -4 or -2 from the checks there, made against the temporal
  // table's rows and outcomes.
  return def->SetResultingStates(states);
}
