// VRK_stringArray: ordered list of owned NUL-terminated texts (log messages,
// property values, documentation titles and paths, lists of names).
//
// Every non-null entry is a private copy made with VRK_strdup and released by
// the array; a null text is kept as a null entry. Refusals answer -2, log
// nothing and leave the array as it was. SetString, Add and Insert are virtual
// so that VRK_idArray can put its identifier rule in front of them.
//
// FindPosition on a long array looks the text up in an index of the entries
// rather than comparing it with each: the uniqueness test of every identifier
// added to an outcome list of 200,000 states would otherwise cost the square
// of that. The index is made by the first search of a long array, kept up to
// date by appending and by renaming an entry, and dropped by the changes
// that move entries (it is then made again by the next search). Short
// arrays are never indexed, so a shared constant array is never written to
// by a search.
#ifndef TARSK_FOUNDATION_STRING_ARRAY_H
#define TARSK_FOUNDATION_STRING_ARRAY_H

#include <memory>
#include <vector>

class VRK_intArray;

class VRK_stringArray {
 public:
  VRK_stringArray();
  VRK_stringArray(const VRK_stringArray& other);
  VRK_stringArray& operator=(const VRK_stringArray& other);
  // Virtual: identifier arrays are handed around and deleted as string arrays.
  virtual ~VRK_stringArray();

  // -2 when index is out of range; else the entry becomes a copy of text.
  virtual int SetString(int index, const char* text);
  // Appends a copy of text; 0.
  virtual int Add(const char* text);
  // index == size appends through the virtual Add (so a derived rule applies);
  // index outside 0..size-1 otherwise: -2; else a copy goes in before index.
  virtual int Insert(int index, const char* text);

  int GetSize() const { return static_cast<int>(items_.size()); }
  bool IsInBounds(int index) const { return index >= 0 && index < GetSize(); }
  // The entry itself (not a copy); null when out of range.
  const char* Subscript(int index) const { return IsInBounds(index) ? items_[index] : nullptr; }
  const char* operator[](int index) const { return Subscript(index); }
  // All entries in order, for writers that take (texts, count).
  const char* const* Items() const { return items_.data(); }

  // Position of the first non-null entry byte-equal to text; -2 for a null
  // text or when there is none. Constant time on average for long arrays.
  int FindPosition(const char* text) const;
  // -2 when out of range; else the entry is freed and later entries move down.
  int DeleteByIndex(int index);
  // FindPosition then DeleteByIndex; -2 when text is absent.
  int Delete(const char* text);
  void Flush();
  // Exchanges the entries with another array's (nothing is copied).
  void Swap(VRK_stringArray& other) noexcept;
  // New entry i is the old entry perm[i]; -2 when perm is not a permutation
  // of 0..size-1.
  int Permute(const VRK_intArray& perm);

 protected:
  // Places an already owned copy at position index (0..size); takes ownership
  // even when growing the list throws.
  void InsertOwned(int index, char* copy);

 private:
  class Index;
  // Arrays shorter than this are searched entry by entry.
  static constexpr int kIndexedSize = 32;

  void FreeAll();
  // Makes the index of all entries; without memory for it the array stays
  // without one and is searched entry by entry.
  void BuildIndex() const;
  void DropIndex() const;
  // The entry at index (not yet freed) is leaving; replacement (null for
  // none) takes its place. Keeps the index exact where that is cheap, else
  // drops it.
  void IndexReplace(int index, const char* replacement);

  std::vector<char*> items_;
  // Null until a search makes it, and after a change that moved entries.
  mutable std::unique_ptr<Index> index_;
};

#endif
