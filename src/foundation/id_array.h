// VRK_idArray: a VRK_stringArray whose entries are valid identifiers, unique
// within the array (outcome identifiers, property identifiers, lists of
// names). While the empty-allowed flag is set, any number of empty or null
// entries may stand beside them. Every refusal answers -2 and changes nothing.
#ifndef TARSK_FOUNDATION_ID_ARRAY_H
#define TARSK_FOUNDATION_ID_ARRAY_H

#include <string>
#include <utility>
#include <vector>

#include "foundation/string_array.h"

class VRK_idArray : public VRK_stringArray {
 public:
  VRK_idArray() = default;
  // Entries and the empty-allowed flag are taken over without a check.
  VRK_idArray(const VRK_idArray& other) = default;
  VRK_idArray& operator=(const VRK_idArray& other) = default;

  int SetString(int index, const char* text) override;
  int Add(const char* text) override;
  int Insert(int index, const char* text) override;

  // A null or empty text: the empty-allowed flag. Otherwise a valid
  // identifier held by no entry but the one at ownIndex (-1: text is not in
  // the array yet).
  bool IsValidUniqueId(const char* text, int ownIndex) const;
  bool IsEmptyAllowed() const { return emptyAllowed_; }
  // Exchanges the entries and the empty-allowed flag (nothing is copied).
  void Swap(VRK_idArray& other) noexcept {
    VRK_stringArray::Swap(other);
    std::swap(emptyAllowed_, other.emptyAllowed_);
  }

  // Allows empty entries; n < 0 blanks every entry (size kept), n >= 0
  // replaces the contents by n empty entries.
  void FillEmpty(int n);

  // result receives an identifier no entry holds: the base ("x" when null or
  // empty) repaired by VRK_repairIdInPlace, alone when firstNumber < 0 and it
  // is free, else followed by the first number from firstNumber on (from 0 on
  // for a negative first number) that makes it free. An identifier held only
  // by the entry at ownIndex counts as free (-1: none is exempt), for a new
  // identifier of that entry. Returns 0.
  int MakeUniqueId(const char* base, int firstNumber, std::string& result, int ownIndex = -1) const;
  int AddUniqueId(const char* base, int firstNumber);
  int InsertUniqueId(const char* base, int firstNumber, int index);
  // Replaces each entry that breaks the rule (invalid, or equal to an earlier
  // entry) by a fresh "id<position>"-based identifier.
  void ValidateIds();

 private:
  bool emptyAllowed_ = false;
};

// Fills out with one identifier per name, in order. A name that is an
// identifier keeps it where the list gives it first; any other name (a
// repeat, or no identifier) gets the name made valid with VRK_makeValidId
// (fill 'x') when no entry has it and the list gives it nowhere, else "x"
// followed by the first number from 2 on that neither holds: ("a" "a" "x2")
// becomes (a, x3, x2), ("1" "x1" "1") (x2, x1, x3).
void VRK_makeIdArray(const VRK_stringArray& names, VRK_idArray& out);
void VRK_makeIdArray(const std::vector<std::string>& names, VRK_idArray& out);

#endif
