// Variables, records, cells and column queries of VRK_dataset.
#include "learning/data/dataset.h"

#include <algorithm>
#include <utility>

// Copies whole stored columns, not just the visible records, so the copied subset, whose entries
// are stored record indices, still points at the right cells. An index listed twice gives two
// columns with the same identifier. An empty list leaves no stored records, whatever the source
// held.
VRK_dataset::VRK_dataset(const VRK_dataset& source, const std::vector<int>& variables) {
  for (int v : variables) {
    vars_.push_back(source.vars_[v]);
    ints_.push_back(source.ints_[v]);
    floats_.push_back(source.floats_[v]);
  }
  records_ = variables.empty() ? 0 : source.records_;
  firstLine_ = source.firstLine_;
  linedRecords_ = variables.empty() ? 0 : source.linedRecords_;
  hasSubset_ = source.hasSubset_;
  subset_ = source.subset_;
  RebuildIndex();
}

// Needed whenever positions in vars_ change, since the index maps identifiers to positions.
// FindVariable runs against the partly built index, so when two columns share an identifier the
// lower position is kept and the later one is not inserted.
void VRK_dataset::RebuildIndex() {
  index_.Clear();
  index_.Reserve(vars_.size());
  for (size_t i = 0; i < vars_.size(); i++)
    if (!vars_[i].id.empty() && FindVariable(vars_[i].id) < 0) index_.Insert(vars_[i].id, static_cast<int>(i));
}

void VRK_dataset::Swap(VRK_dataset& other) noexcept {
  vars_.swap(other.vars_);
  ints_.swap(other.ints_);
  floats_.swap(other.floats_);
  std::swap(records_, other.records_);
  std::swap(firstLine_, other.firstLine_);
  std::swap(linedRecords_, other.linedRecords_);
  std::swap(hasSubset_, other.hasSubset_);
  subset_.swap(other.subset_);
  std::swap(index_, other.index_);
}

// All indices are checked before anything is built, and the copy is complete before the swap, so a
// bad index changes nothing and the source may be this same data set. Dropping the subset makes
// every stored record of the copy visible.
int VRK_dataset::CopyVariables(const VRK_dataset& source, const std::vector<int>& variables) {
  for (int v : variables)
    if (v < 0 || v >= source.GetNumberOfVariables()) return -2;
  VRK_dataset copy(source, variables);
  copy.UseAllRecords();
  Swap(copy);
  return 0;
}

void VRK_dataset::Clear() {
  vars_.clear();
  ints_.clear();
  floats_.clear();
  index_.Clear();
  records_ = 0;
  // With no lined records LineOfRecord answers 0 for every record, so firstLine_ can keep its old
  // value.
  linedRecords_ = 0;
  UseAllRecords();
}

// The new column is filled with its missing code for every stored record, so it is as long as the
// others. The vector of the other kind is added empty, which keeps vars_, ints_ and floats_
// parallel.
int VRK_dataset::AddVariable(const std::string& id, bool discrete, int missingInt, float missingFloat) {
  if (!id.empty() && FindVariable(id) >= 0) return -32;
  VRK_datasetVarInfo info;
  info.discrete = discrete;
  info.id = id;
  info.missingInt = missingInt;
  info.missingFloat = missingFloat;
  std::vector<int> intColumn;
  std::vector<float> floatColumn;
  if (discrete)
    intColumn.assign(static_cast<size_t>(records_), missingInt);
  else
    floatColumn.assign(static_cast<size_t>(records_), missingFloat);
  // Everything that may run out of memory happens before the first change.
  size_t n = vars_.size();
  // Any of the three vectors being full triggers the reserve, so the push_backs below never
  // reallocate. Room grows from 0 to 16, then 32, 64 and so on.
  if (n == vars_.capacity() || n == ints_.capacity() || n == floats_.capacity())
    ReserveVariables(std::max(16, 2 * GetNumberOfVariables()));
  if (!id.empty()) index_.Insert(id, GetNumberOfVariables());
  vars_.push_back(std::move(info));
  ints_.push_back(std::move(intColumn));
  floats_.push_back(std::move(floatColumn));
  return 0;
}

void VRK_dataset::ReserveVariables(int count) {
  if (count <= GetNumberOfVariables()) return;
  vars_.reserve(static_cast<size_t>(count));
  ints_.reserve(static_cast<size_t>(count));
  floats_.reserve(static_cast<size_t>(count));
  index_.Reserve(static_cast<size_t>(count));
}

int VRK_dataset::RemoveVariable(int index) {
  if (index < 0 || index >= GetNumberOfVariables()) return -2;
  vars_.erase(vars_.begin() + index);
  ints_.erase(ints_.begin() + index);
  floats_.erase(floats_.begin() + index);
  // AddVariable sizes a new column by records_, so once the last column is gone the count must
  // return to 0.
  if (vars_.empty()) records_ = linedRecords_ = 0;
  RebuildIndex();
  return 0;
}

int VRK_dataset::FindVariable(const std::string& id) const {
  if (id.empty()) return -1;
  return index_.Find(id, IdAt());
}

int VRK_dataset::SetVariableId(int index, const std::string& id) {
  if (index < 0 || index >= GetNumberOfVariables()) return -2;
  // This test must come before the search, which would find the variable itself and refuse its own
  // identifier as a duplicate.
  if (vars_[index].id == id) return 0;
  if (FindVariable(id) >= 0) return -32;
  // The old entry is erased while vars_ still holds the old identifier. An empty identifier is
  // never indexed, so it needs neither erasing nor inserting.
  if (!vars_[index].id.empty()) index_.Erase(vars_[index].id, index);
  vars_[index].id = id;
  if (!id.empty()) index_.Insert(id, index);
  return 0;
}

int VRK_dataset::SetStateNames(int index, const std::vector<std::string>& names) {
  if (index < 0 || index >= GetNumberOfVariables()) return -2;
  if (!vars_[index].discrete) return -4;
  // Only the names change; the cells keep their integers.
  vars_[index].stateNames = names;
  return 0;
}

void VRK_dataset::AddEmptyRecord() {
  UseAllRecords();
  if (vars_.empty()) return;
  for (size_t v = 0; v < vars_.size(); v++) {
    if (vars_[v].discrete)
      ints_[v].push_back(vars_[v].missingInt);
    else
      floats_[v].push_back(vars_[v].missingFloat);
  }
  records_++;
}

// Takes a stored index, not a visible one, and drops the subset even when it then returns -2.
int VRK_dataset::RemoveRecord(int stored) {
  UseAllRecords();
  if (stored < 0 || stored >= records_) return -2;
  for (size_t v = 0; v < vars_.size(); v++) {
    if (vars_[v].discrete)
      ints_[v].erase(ints_[v].begin() + stored);
    else
      floats_[v].erase(floats_[v].begin() + stored);
  }
  records_--;
  // Records after the removed one move down and no longer match their lines. With 10 lined
  // records, removing record 3 leaves lines for records 0 to 2 only.
  linedRecords_ = std::min(linedRecords_, stored);
  return 0;
}

// New records are filled with each column's missing code. The subset is dropped first, even when a
// negative n or the lack of variables leaves the records unchanged.
void VRK_dataset::SetNumberOfRecords(int n) {
  UseAllRecords();
  if (n < 0 || vars_.empty()) return;
  for (size_t v = 0; v < vars_.size(); v++) {
    if (vars_[v].discrete)
      ints_[v].resize(static_cast<size_t>(n), vars_[v].missingInt);
    else
      floats_[v].resize(static_cast<size_t>(n), vars_[v].missingFloat);
  }
  records_ = n;
  // Shrinking 10 lined records to 4 and growing back to 8 leaves records 4 to 7 without a line,
  // since they are new.
  linedRecords_ = std::min(linedRecords_, n);
}

int VRK_dataset::GetInt(int var, int record, int& value) const {
  if (!vars_[var].discrete) return -52;
  value = Int(var, record);
  return 0;
}

int VRK_dataset::GetFloat(int var, int record, float& value) const {
  if (vars_[var].discrete) return -52;
  value = Float(var, record);
  return 0;
}

// A finite float code matches by equality, so under the code -1 a NaN cell counts as present.
// Under a NaN or infinite code every non-finite cell is missing.
bool VRK_dataset::IsMissing(int var, int record) const {
  const VRK_datasetVarInfo& info = vars_[var];
  if (info.discrete) return Int(var, record) == info.missingInt;
  return IsMissingFloatValue(Float(var, record), info.missingFloat);
}

void VRK_dataset::SetMissing(int var, int record) {
  if (vars_[var].discrete)
    SetInt(var, record, vars_[var].missingInt);
  else
    SetFloat(var, record, vars_[var].missingFloat);
}

// Both records are visible indices, each read through its own data set's subset. The two columns
// must be of the same kind, else -4.
int VRK_dataset::CopyCell(const VRK_dataset& source, int sourceVar, int sourceRecord, int var, int record) {
  if (sourceVar < 0 || sourceRecord < 0 || var < 0 || record < 0 ||
      sourceVar >= source.GetNumberOfVariables() || var >= GetNumberOfVariables() ||
      sourceRecord >= source.GetNumberOfRecords() || record >= GetNumberOfRecords())
    return -2;
  if (source.vars_[sourceVar].discrete != vars_[var].discrete) return -4;
  // A missing cell takes the target's own code: a source cell of -1 under the code -1 becomes -9
  // where the target's code is -9.
  if (source.IsMissing(sourceVar, sourceRecord))
    SetMissing(var, record);
  else if (vars_[var].discrete)
    SetInt(var, record, source.Int(sourceVar, sourceRecord));
  else
    SetFloat(var, record, source.Float(sourceVar, sourceRecord));
  return 0;
}

bool VRK_dataset::HasMissingData(int var) const {
  int n = GetNumberOfRecords();
  for (int r = 0; r < n; r++)
    if (IsMissing(var, r)) return true;
  return false;
}

// Missing cells are skipped, so 3, missing, 3 is constant, as is a column with no present cell at
// all.
bool VRK_dataset::IsConstant(int var) const {
  int n = GetNumberOfRecords();
  bool discrete = vars_[var].discrete;
  bool seen = false;
  int firstInt = 0;
  float firstFloat = 0;
  for (int r = 0; r < n; r++) {
    if (IsMissing(var, r)) continue;
    if (!seen) {
      seen = true;
      if (discrete)
        firstInt = Int(var, r);
      else
        firstFloat = Float(var, r);
      continue;
    }
    // A present NaN (possible under a finite code) differs from every cell.
    if (discrete ? Int(var, r) != firstInt : !(Float(var, r) == firstFloat)) return false;
  }
  return true;
}

namespace {

// The smallest and largest present visible cell of a column read by `cell`;
// -3 with both at the missing code when none is present.
template <class T, class Cell>
int MinMax(const VRK_dataset& data, int var, T missing, Cell cell, T& low, T& high) {
  bool seen = false;
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    if (data.IsMissing(var, r)) continue;
    T x = cell(r);
    // The first present cell sets both bounds, whatever the caller left in them. Cells 4, 2, 7
    // give low 4, 2, 2 and high 4, 4, 7.
    if (!seen || x < low) low = x;
    if (!seen || x > high) high = x;
    seen = true;
  }
  if (seen) return 0;
  low = high = missing;
  return -3;
}

}  // namespace

// The lambda reads through Int, so the range covers the visible records only. On -52 low and high
// are left untouched.
int VRK_dataset::GetMinMaxInt(int var, int& low, int& high) const {
  if (!vars_[var].discrete) return -52;
  return MinMax(*this, var, vars_[var].missingInt, [&](int r) { return Int(var, r); }, low, high);
}

int VRK_dataset::GetMinMaxFloat(int var, float& low, float& high) const {
  if (vars_[var].discrete) return -52;
  return MinMax(*this, var, vars_[var].missingFloat, [&](int r) { return Float(var, r); }, low, high);
}
