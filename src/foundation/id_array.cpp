#include "foundation/id_array.h"

#include <cstring>
#include <string>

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

// Adds the name, else the name made valid, else "x" followed by the first
// free number from 2 on. The array only grows, so a number found taken stays
// taken: the search for the next clash starts where the last one ended
// (nextNumber), and n names that all clash cost time in proportion to n, not
// to its square, while each still gets the first free number from 2 on.
void AddRepaired(VRK_idArray& ids, const char* name, long long& nextNumber, std::string& scratch) {
  if (!name) name = "";
  if (ids.Add(name) == 0) return;
  scratch.assign(name);
  VRK_makeValidId(scratch, 'x');
  if (ids.Add(scratch.c_str()) == 0) return;
  for (;; nextNumber++) {
    scratch = "x" + std::to_string(nextNumber);
    if (ids.Add(scratch.c_str()) == 0) break;
  }
  nextNumber++;
}

}  // namespace

void VRK_makeIdArray(const VRK_stringArray& names, VRK_idArray& out) {
  VRK_idArray fresh;
  long long nextNumber = 2;
  std::string scratch;
  for (int i = 0; i < names.GetSize(); i++) AddRepaired(fresh, names[i], nextNumber, scratch);
  out.Swap(fresh);
}

void VRK_makeIdArray(const std::vector<std::string>& names, VRK_idArray& out) {
  VRK_idArray fresh;
  long long nextNumber = 2;
  std::string scratch;
  for (const std::string& name : names) AddRepaired(fresh, name.c_str(), nextNumber, scratch);
  out.Swap(fresh);
}
