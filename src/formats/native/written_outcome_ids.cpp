/*
 * Finds names for outcomes that have none and tests whether each truth table row stands for one
 * outcome. Blank identifiers are filled in a copy the caller holds, so the definition stays
 * unchanged, and resulting states are looked up by index in the same list. The row test needs only
 * the matrix.
 */
#include "formats/native/written_outcome_ids.h"

#include <string>

#include "definitions/cpt.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"

namespace {

bool IsBlank(const char* id) { return id == nullptr || id[0] == '\0'; }

}  // namespace

// The result may point to storage, which must then outlive its use.
const VRK_idArray* VRK_writtenOutcomeIds(const VRK_nodeDef& def, VRK_idArray& storage) {
  const VRK_idArray* ids = def.GetOutcomeIds();
  if (ids == nullptr) return nullptr;
  bool blank = false;
  for (int i = 0; i < ids->GetSize() && !blank; i++) blank = IsBlank((*ids)[i]);
  if (!blank) return ids;
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(&def);
  const char* prefix = disc != nullptr ? disc->GetDefaultOutcomePrefix() : "State";
  storage = *ids;
  std::string fresh;
  // Each new identifier is stored before the next is made, so the next is made unique against it
  // too.
  for (int i = 0; i < storage.GetSize(); i++) {
    if (!IsBlank(storage[i])) continue;
    storage.MakeUniqueId(prefix, i, fresh);
    storage.SetString(i, fresh.c_str());
  }
  return &storage;
}

int VRK_writtenResultingStates(const VRK_nodeDef& def, VRK_stringArray& out) {
  const VRK_cpt* cpt = dynamic_cast<const VRK_cpt*>(&def);
  if (cpt == nullptr || def.GetType() != VRK_nodeDef::kTruthTable) return -2;
  VRK_idArray storage;
  const VRK_idArray* ids = VRK_writtenOutcomeIds(def, storage);
  VRK_intArray states;
  cpt->GetResultingStates(states);
  for (int i = 0; i < states.GetSize(); i++) out.Add(ids != nullptr ? (*ids)[states[i]] : nullptr);
  return 0;
}

std::string VRK_truthRowFault(const VRK_matrix& table, const std::string& tableName) {
  if (table.GetNumberOfDimensions() == 0) return std::string();
  const int n = table.GetSizeOfDimension(table.GetNumberOfDimensions() - 1);
  const double* items = table.GetItems().Items();
  // A row is n consecutive items of the last dimension; n > 0 keeps a zero step from looping
  // forever.
  for (int start = 0, row = 0; n > 0 && start + n <= table.GetSize(); start += n, row++) {
    int ones = 0, zeros = 0;
    for (int j = 0; j < n; j++) {
      ones += items[start + j] == 1.0;
      zeros += items[start + j] == 0.0;
    }
    // The comparison is exact: (0, 1, 0) counts 1 one and 2 zeros and passes, while a NaN counts
    // as neither and fails its row.
    if (ones == 1 && zeros == n - 1) continue;
    // A row of many outcomes is shown by its first items.
    const int shown = n <= 8 ? n : 6;
    std::string text = "row " + std::to_string(row) + " of its " + tableName + " is (";
    for (int j = 0; j < shown; j++) {
      if (j > 0) text += ", ";
      VRK_appendShortest(text, items[start + j]);
    }
    return text + (shown < n ? ", ... of " + std::to_string(n) + " items" : std::string()) + "), not one outcome";
  }
  return std::string();
}
