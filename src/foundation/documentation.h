// VRK_documentation: the (title, path) documentation links of a network, node
// or outcome. Neither half is checked; a bad index answers -2.
#ifndef TARSK_FOUNDATION_DOCUMENTATION_H
#define TARSK_FOUNDATION_DOCUMENTATION_H

#include "foundation/string_array.h"

class VRK_documentation {
 public:
  int GetSize() const { return titles_.GetSize(); }
  // Title and path of link index; null when out of range.
  const char* GetTitle(int index) const { return titles_[index]; }
  const char* GetPath(int index) const { return paths_[index]; }
  const VRK_stringArray& GetTitles() const { return titles_; }
  const VRK_stringArray& GetPaths() const { return paths_; }

  int Add(const char* title, const char* path) { return Insert(GetSize(), title, path); }
  // The link goes in before index; index == size appends; -2 otherwise.
  int Insert(int index, const char* title, const char* path);
  int SetTitle(int index, const char* title) { return titles_.SetString(index, title); }
  int SetPath(int index, const char* path) { return paths_.SetString(index, path); }
  int Delete(int index);
  // Position of the first link with that title, -2 when absent.
  int FindTitle(const char* title) const { return titles_.FindPosition(title); }
  void Flush();

 private:
  VRK_stringArray titles_;
  VRK_stringArray paths_;
};

#endif
