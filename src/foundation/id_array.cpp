#include "foundation/id_array.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "foundation/identifiers.h"

bool VRK_idArray::IsValidUniqueId(const char* text, int ownIndex) const {
  if (!text || !*text) return emptyAllowed_;
  if (!VRK_isValidId(text)) return false;
  int pos = FindPosition(text);
  return pos == -2 || pos == ownIndex;
}

int VRK_idArray::SetString(int index, const char* text) {
  if (!IsValidUniqueId(text, index)) return -2;
  return VRK_stringArray::SetString(index, text);
}

int VRK_idArray::Add(const char* text) {
  if (!IsValidUniqueId(text, -1)) return -2;
  return VRK_stringArray::Add(text);
}

int VRK_idArray::Insert(int index, const char* text) {
  if (!IsValidUniqueId(text, -1)) return -2;
  return VRK_stringArray::Insert(index, text);
}

void VRK_idArray::FillEmpty(int n) {
  emptyAllowed_ = true;
  if (n < 0) {
    for (int i = 0; i < GetSize(); i++) VRK_stringArray::SetString(i, "");
    return;
  }
  Flush();
  for (int i = 0; i < n; i++) Add("");
}

int VRK_idArray::MakeUniqueId(const char* base, int firstNumber, std::string& result, int ownIndex) const {
  result.assign(base && *base ? base : "x");
  // Repair through the std::string form: same rule, but the text may hold any
  // length and is never cut at an embedded byte.
  VRK_repairIdString(result);
  if (firstNumber < 0 && IsValidUniqueId(result.c_str(), ownIndex)) return 0;
  const size_t stem = result.size();
  // A negative number would put a '-' into the candidate, which can never be
  // valid, so the search effectively starts at 0.
  long long n = firstNumber < 0 ? 0 : firstNumber;
  for (;; n++) {
    result.resize(stem);
    result += std::to_string(n);
    if (IsValidUniqueId(result.c_str(), ownIndex)) return 0;
  }
}

int VRK_idArray::AddUniqueId(const char* base, int firstNumber) {
  std::string id;
  MakeUniqueId(base, firstNumber, id);
  return VRK_stringArray::Add(id.c_str());
}

int VRK_idArray::InsertUniqueId(const char* base, int firstNumber, int index) {
  std::string id;
  MakeUniqueId(base, firstNumber, id);
  return VRK_stringArray::Insert(index, id.c_str());
}

void VRK_idArray::ValidateIds() {
  const int n = GetSize();
  std::string id;
  for (int i = 0; i < n; i++) {
    if (IsValidUniqueId(Subscript(i), i)) continue;
    MakeUniqueId("id", i, id);
    VRK_stringArray::SetString(i, id.c_str());
  }
}

namespace {

// One identifier per name (names(i) for i below count). Most lists are
// identifiers already and distinct: the first pass adds them as they are
// and is done. Otherwise every identifier the list gives keeps it at its
// first place, and each other name (a repeat, or a name that is no
// identifier) gets the name made valid when no entry has it and the list
// gives it nowhere, else "x" followed by the first number from 2 on that
// holds neither. The numbers found taken stay taken (the array only grows),
// so the search for the next one starts where the last ended, and n names
// that all clash cost time in proportion to n.
template <class NameAt>
void MakeIds(int count, NameAt names, VRK_idArray& out) {
  VRK_idArray fresh;
  int i = 0;
  while (i < count && fresh.Add(names(i)) == 0) i++;
  if (i == count) {
    out.Swap(fresh);
    return;
  }
  std::unordered_set<std::string> given;
  for (int k = 0; k < count; k++)
    if (VRK_isValidId(names(k))) given.insert(names(k));
  fresh.Flush();
  long long nextNumber = 2;
  std::string scratch;
  for (int k = 0; k < count; k++) {
    const char* name = names(k);
    if (fresh.Add(name) == 0) continue;
    scratch.assign(name);
    VRK_makeValidId(scratch, 'x');
    if (given.count(scratch) == 0 && fresh.Add(scratch.c_str()) == 0) continue;
    for (;; nextNumber++) {
      scratch = "x" + std::to_string(nextNumber);
      if (given.count(scratch) == 0 && fresh.Add(scratch.c_str()) == 0) break;
    }
    nextNumber++;
  }
  out.Swap(fresh);
}

}  // namespace

void VRK_makeIdArray(const VRK_stringArray& names, VRK_idArray& out) {
  MakeIds(names.GetSize(), [&names](int i) { return names[i] != nullptr ? names[i] : ""; }, out);
}

void VRK_makeIdArray(const std::vector<std::string>& names, VRK_idArray& out) {
  MakeIds(static_cast<int>(names.size()), [&names](int i) { return names[static_cast<size_t>(i)].c_str(); }, out);
}
