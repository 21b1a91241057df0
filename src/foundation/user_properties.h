// VRK_userProperties: the (identifier, value) list of a network or node,
// where the engine's reserved property names also live. Identifiers are valid
// and unique; values are any text. Refusals answer -2 and change nothing.
#ifndef TARSK_FOUNDATION_USER_PROPERTIES_H
#define TARSK_FOUNDATION_USER_PROPERTIES_H

#include "foundation/id_array.h"
#include "foundation/string_array.h"

class VRK_userProperties {
 public:
  int GetNumberOfProperties() const { return ids_.GetSize(); }
  // Identifier and value of entry index; null when out of range.
  const char* GetId(int index) const { return ids_[index]; }
  const char* GetValue(int index) const { return values_[index]; }
  const VRK_idArray& GetIds() const { return ids_; }
  const VRK_stringArray& GetValues() const { return values_; }

  // Position of the property, -2 when absent.
  int FindProperty(const char* id) const { return ids_.FindPosition(id); }
  // The value read as a whole decimal int; def when the property is absent or
  // its value is not such a text (the empty text included).
  int GetIntProperty(const char* id, int def) const;

  // Inserts at the end; a property of the same id is removed first, so it
  // moves to the end with the new value.
  int AddProperty(const char* id, const char* value);
  // When id is already at index only its value changes; when it is elsewhere
  // that entry is removed first (index follows when it lay before). Then the
  // pair goes in at index. -2 for an invalid id or an index outside 0..size.
  int InsertProperty(int index, const char* id, const char* value);
  // -2 for a bad index or an id that is invalid or held by another entry.
  int SetId(int index, const char* id);
  int SetValue(int index, const char* value);
  int DeleteProperty(int index);
  void Flush();

  // Replaces the whole list. -2 (nothing changes) when the arrays differ in
  // size or an identifier is invalid, empty or repeated.
  int Assign(const VRK_idArray& ids, const VRK_stringArray& values);

 private:
  VRK_idArray ids_;
  VRK_stringArray values_;
};

#endif
