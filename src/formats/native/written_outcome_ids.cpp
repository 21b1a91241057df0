#include "formats/native/written_outcome_ids.h"

#include <string>

#include "definitions/cpt.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"

namespace {

bool IsBlank(const char* id) { return id == nullptr || id[0] == '\0'; }

}  // namespace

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
