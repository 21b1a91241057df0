/*
 * Keeps identifier and value pairs in two parallel arrays, where position i of one belongs to
 * position i of the other. Adding is inserting at the end, and both insertion and deletion change
 * the two arrays together so that their sizes stay equal. Replacing the list checks copies first
 * and only then assigns them.
 */
#include "foundation/user_properties.h"

#include "foundation/number_text.h"

int VRK_userProperties::GetIntProperty(const char* id, int def) const {
  int pos = FindProperty(id);
  if (pos < 0) return def;
  const char* text = values_[pos];
  if (!text || !*text) return def;
  int value = 0;
  return VRK_parseInt(text, value) == 0 ? value : def;
}

int VRK_userProperties::AddProperty(const char* id, const char* value) {
  return InsertProperty(GetNumberOfProperties(), id, value);
}

int VRK_userProperties::InsertProperty(int index, const char* id, const char* value) {
  const int size = GetNumberOfProperties();
  // Decide everything before the first change, so a refusal changes nothing.
  if (index < 0 || index > size) return -2;
  int pos = FindProperty(id);
  if (pos == index) return values_.SetString(index, value);
  if (pos < 0 && !ids_.IsValidUniqueId(id, -1)) return -2;
  if (pos >= 0) {
    DeleteProperty(pos);
    // Deleting an earlier entry shifts the target down by one: with a, b, c, inserting a at 3
    // deletes position 0 and goes in at 2, giving b, c, a.
    if (pos < index) index--;
  }
  int rc = ids_.Insert(index, id);
  if (rc != 0) return rc;
  try {
    values_.Insert(index, value);
  } catch (...) {
    ids_.DeleteByIndex(index);  // keep both halves in step
    throw;
  }
  return 0;
}

int VRK_userProperties::SetId(int index, const char* id) {
  return ids_.SetString(index, id);
}

int VRK_userProperties::SetValue(int index, const char* value) {
  return values_.SetString(index, value);
}

int VRK_userProperties::DeleteProperty(int index) {
  if (!ids_.IsInBounds(index)) return -2;
  ids_.DeleteByIndex(index);
  values_.DeleteByIndex(index);
  return 0;
}

void VRK_userProperties::Flush() {
  ids_.Flush();
  values_.Flush();
}

int VRK_userProperties::Assign(const VRK_idArray& ids, const VRK_stringArray& values) {
  if (ids.GetSize() != values.GetSize()) return -2;
  VRK_idArray checked;
  for (int i = 0; i < ids.GetSize(); i++)
    if (checked.Add(ids[i]) != 0) return -2;
  // Copied before ids_ changes, so a copy that throws here leaves both members as they were.
  VRK_stringArray valuesCopy(values);
  ids_ = checked;
  values_ = valuesCopy;
  return 0;
}
