// VRK_dataset: the learning data. Columns are variables, rows are records; the
// column of a discrete variable holds 32-bit ints (state indices, or plain
// integers while the variable has no state names), that of a continuous one
// 32-bit floats. Each column is one contiguous array so that the counting
// loops of the learners reach a cell with one index computation.
//
// An optional record subset (a list of stored record indices, repetitions
// allowed) makes record i of every record-based operation mean stored record
// subset[i]; k-fold cross validation uses it, never a copy of the data.
#ifndef TARSK_LEARNING_DATA_DATASET_H
#define TARSK_LEARNING_DATA_DATASET_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "learning/data/id_index.h"

class VRK_network;
struct VRK_dataMatch;
struct VRK_dataMatchPlan;
struct VRK_datasetParseParams;
struct VRK_datasetWriteParams;

// A discretization of one variable worked out but not yet applied: its new
// column (every stored record) and state names, and the interval edges.
struct VRK_discretization {
  int variable = -1;
  std::vector<int> column;
  std::vector<std::string> stateNames;
  std::vector<double> edges;
};

struct VRK_datasetVarInfo {
  bool discrete = true;
  std::string id;
  int missingInt = -1;
  float missingFloat = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::string> stateNames;
};

class VRK_dataset {
 public:
  VRK_dataset() = default;
  VRK_dataset(const VRK_dataset& other) = default;
  VRK_dataset& operator=(const VRK_dataset& other) = default;
  // Copies of the listed variables of the source, in list order, and its
  // subset; the indices are the caller's to get right.
  VRK_dataset(const VRK_dataset& source, const std::vector<int>& variables);
  ~VRK_dataset() = default;

  void Swap(VRK_dataset& other) noexcept;
  // Replaces the content by copies of the listed variables (no subset);
  // -2 and no change when an index is out of range.
  int CopyVariables(const VRK_dataset& source, const std::vector<int>& variables);
  void Clear();

  // ---- Variables ----
  int GetNumberOfVariables() const { return static_cast<int>(vars_.size()); }
  // -32 when a non-empty identifier is already used.
  int AddVariable(const std::string& id, bool discrete, int missingInt, float missingFloat);
  int AddIntVariable(const std::string& id, int missingInt = -1) {
    return AddVariable(id, true, missingInt, std::numeric_limits<float>::quiet_NaN());
  }
  int AddFloatVariable(const std::string& id,
                       float missingFloat = std::numeric_limits<float>::quiet_NaN()) {
    return AddVariable(id, false, -1, missingFloat);
  }
  // Room for this many variables in all, so that adding them one by one
  // moves nothing.
  void ReserveVariables(int count);
  int RemoveVariable(int index);
  // Index of the first variable with exactly this identifier; -1 when none
  // and for the empty text.
  int FindVariable(const std::string& id) const;
  // The identifier of the last search by name a caller noted (NoteLookup)
  // that found nothing; empty after one that found its variable. A call
  // then given the -1 that search answered can say what was not found.
  void NoteLookup(const std::string& id, int found) { lastUnfound_ = found < 0 ? id : std::string(); }
  const std::string& GetLastUnfound() const { return lastUnfound_; }
  const std::string& GetVariableId(int index) const { return vars_[index].id; }
  bool IsDiscrete(int index) const { return vars_[index].discrete; }
  int GetMissingInt(int index) const { return vars_[index].missingInt; }
  float GetMissingFloat(int index) const { return vars_[index].missingFloat; }
  const std::vector<std::string>& GetStateNames(int index) const { return vars_[index].stateNames; }
  const VRK_datasetVarInfo& GetVarInfo(int index) const { return vars_[index]; }
  int SetVariableId(int index, const std::string& id);
  int SetStateNames(int index, const std::vector<std::string>& names);

  // ---- Records ----
  int GetNumberOfRecords() const {
    return hasSubset_ ? static_cast<int>(subset_.size()) : GetStoredRecordCount();
  }
  int GetStoredRecordCount() const { return records_; }
  void AddEmptyRecord();
  int RemoveRecord(int stored);
  void SetNumberOfRecords(int n);
  void SetRecordSubset(const std::vector<int>& records) {
    subset_ = records;
    hasSubset_ = true;
  }
  void UseAllRecords() {
    subset_.clear();
    hasSubset_ = false;
  }
  bool HasRecordSubset() const { return hasSubset_; }
  const std::vector<int>& GetRecordSubset() const { return subset_; }
  // The stored record behind a visible record.
  int StoredRecord(int record) const { return hasSubset_ ? subset_[record] : record; }
  // The line of the data file a stored record was read from (1 the
  // first); 0 when it was not read from a file, or records before it were
  // removed since.
  int LineOfRecord(int stored) const { return stored >= 0 && stored < linedRecords_ ? firstLine_ + stored : 0; }

  // ---- Cells (variable, visible record); no checks but the kind of Get ----
  int GetInt(int var, int record, int& value) const;
  int GetFloat(int var, int record, float& value) const;
  int Int(int var, int record) const { return ints_[var][StoredRecord(record)]; }
  float Float(int var, int record) const { return floats_[var][StoredRecord(record)]; }
  void SetInt(int var, int record, int value) { ints_[var][StoredRecord(record)] = value; }
  void SetFloat(int var, int record, float value) { floats_[var][StoredRecord(record)] = value; }
  bool IsMissing(int var, int record) const;
  bool IsMissingFloat(int var, int record, float code) const {
    return IsMissingFloatValue(floats_[var][StoredRecord(record)], code);
  }
  static bool IsMissingFloatValue(float cell, float code) {
    if (std::isfinite(code)) return cell == code;
    return !std::isfinite(cell);
  }
  void SetMissing(int var, int record);
  int CopyCell(const VRK_dataset& source, int sourceVar, int sourceRecord, int var, int record);

  // Whole stored columns (all stored records, the subset not applied).
  const std::vector<int>& IntColumn(int var) const { return ints_[var]; }
  const std::vector<float>& FloatColumn(int var) const { return floats_[var]; }

  // ---- Column queries over the visible records ----
  bool HasMissingData(int var) const;
  bool IsConstant(int var) const;
  int GetMinMaxInt(int var, int& low, int& high) const;
  int GetMinMaxFloat(int var, float& low, float& high) const;

  // ---- Text data files (data_file_reader.cpp, data_file_writer.cpp) ----
  // 0, or -103 with the message in *error. A failed read leaves the data set
  // as it was.
  int ReadFile(const char* path, const VRK_datasetParseParams* params, std::string* error);
  // 0, or -103 with the message in *error. The target file is replaced only
  // by a complete, flushed file.
  int WriteFile(const char* path, const VRK_datasetWriteParams* params, std::string* error) const;

  // ---- Networks (data_match.cpp) ----
  // On failure the matches made so far (the failing one last) and no
  // column changed.
  int MatchNetwork(const VRK_network& network, std::vector<VRK_dataMatch>& matches,
                   std::string& error);
  int MatchStates(int var, const VRK_network& network, int node, std::string& error);
  // MatchNetwork in two steps, for a caller that must make room for the
  // matches of its own between them: the first works the matching out and
  // changes nothing (the codes and messages of MatchNetwork; the plan then
  // holds the matches made so far), the second recodes the named columns
  // and cannot fail. Nothing may change the data set in between.
  int PlanMatch(const VRK_network& network, VRK_dataMatchPlan& plan, std::string& error) const;
  void ApplyMatch(VRK_dataMatchPlan& plan) noexcept;
  void CreateNetworkNodes(VRK_network& network);
  int FromNetworkCases(const VRK_network& network);

  // ---- Discretization (dataset_discretize.cpp) ----
  // 0; or -2, -3, -19, -30, or -42 when memory runs out, with the reason in
  // *error (when given) and the variable as it was.
  int Discretize(int var, int method, int intervals, const std::string& prefix,
                 std::vector<double>& edges, std::string* error);
  int Discretize(int var, int method, int intervals, const std::string& prefix,
                 std::vector<double>& edges);
  int Discretize(int var, int method, int intervals, const std::string& prefix);
  // Discretize in two steps, for a caller that must make room for the edges
  // of its own between them: the first works everything out and changes
  // nothing (the codes and messages of Discretize), the second puts the
  // result in place and cannot fail. Nothing may change the data set in
  // between; the plan's edges stay with it.
  int PlanDiscretize(int var, int method, int intervals, const std::string& prefix, VRK_discretization& plan,
                     std::string* error) const;
  void ApplyDiscretize(VRK_discretization& plan) noexcept;
  static void AppendSafeNumber(std::string& out, double x);

 private:
  friend class VRK_datasetReader;

  std::vector<VRK_datasetVarInfo> vars_;
  // Parallel to vars_: the int column of a discrete variable (floats_ entry
  // empty) or the float column of a continuous one (ints_ entry empty).
  std::vector<std::vector<int>> ints_;
  std::vector<std::vector<float>> floats_;
  int records_ = 0;
  // Stored records 0 to linedRecords_ - 1 were read from lines firstLine_,
  // firstLine_ + 1, ... of a data file.
  int firstLine_ = 0;
  int linedRecords_ = 0;
  bool hasSubset_ = false;
  std::vector<int> subset_;
  // The variables by non-empty identifier (the first one holding it), so
  // that finding a variable, and refusing a duplicate as a file's columns
  // are added, takes constant time whatever the number of columns.
  VRK_idIndex index_;
  std::string lastUnfound_;

  void RebuildIndex();
  VRK_idIndex::IdAt IdAt() const {
    return [this](int v) -> const std::string& { return vars_[static_cast<size_t>(v)].id; };
  }
};

#endif
