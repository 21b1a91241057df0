#include "foundation/string_array.h"

#include <cstring>
#include <memory>

#include "foundation/int_array.h"
#include "foundation/text_copy.h"

VRK_stringArray::VRK_stringArray(const VRK_stringArray& other) {
  items_.reserve(other.items_.size());
  try {
    for (const char* s : other.items_) InsertOwned(GetSize(), VRK_strdup(s));
  } catch (...) {
    FreeAll();  // the destructor does not run for a half-built array
    throw;
  }
}

VRK_stringArray& VRK_stringArray::operator=(const VRK_stringArray& other) {
  if (this == &other) return *this;
  // Build the copy first so that running out of memory leaves this array intact.
  VRK_stringArray copy(other);
  items_.swap(copy.items_);
  return *this;
}

VRK_stringArray::~VRK_stringArray() { FreeAll(); }

void VRK_stringArray::FreeAll() {
  for (char* s : items_) delete[] s;
  items_.clear();
}

void VRK_stringArray::InsertOwned(int index, char* copy) {
  std::unique_ptr<char[]> guard(copy);
  items_.insert(items_.begin() + index, copy);
  guard.release();
}

int VRK_stringArray::SetString(int index, const char* text) {
  if (!IsInBounds(index)) return -2;
  char* copy = VRK_strdup(text);
  delete[] items_[index];
  items_[index] = copy;
  return 0;
}

int VRK_stringArray::Add(const char* text) {
  InsertOwned(GetSize(), VRK_strdup(text));
  return 0;
}

int VRK_stringArray::Insert(int index, const char* text) {
  if (index == GetSize()) return Add(text);
  if (!IsInBounds(index)) return -2;
  InsertOwned(index, VRK_strdup(text));
  return 0;
}

int VRK_stringArray::FindPosition(const char* text) const {
  if (!text) return -2;
  for (int i = 0; i < GetSize(); i++)
    if (items_[i] && std::strcmp(items_[i], text) == 0) return i;
  return -2;
}

int VRK_stringArray::DeleteByIndex(int index) {
  if (!IsInBounds(index)) return -2;
  delete[] items_[index];
  items_.erase(items_.begin() + index);
  return 0;
}

int VRK_stringArray::Delete(const char* text) {
  int pos = FindPosition(text);
  if (pos < 0) return -2;
  return DeleteByIndex(pos);
}

void VRK_stringArray::Flush() { FreeAll(); }

int VRK_stringArray::Permute(const VRK_intArray& perm) {
  if (perm.GetSize() != GetSize() || !perm.IsPermutation()) return -2;
  std::vector<char*> moved(items_.size());
  for (int i = 0; i < GetSize(); i++) moved[i] = items_[perm[i]];
  items_.swap(moved);
  return 0;
}
