/*
 * Refuses bad variable and record indices, and variables of the wrong kind, with messages meant
 * for the Java caller. The checks build on one another: the cell check runs the variable check
 * first, and that one first asks whether a -1 stems from a failed identifier lookup. They only
 * read the data set.
 */
#include "jni/glue/dataset_checks.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "learning/data/dataset.h"

namespace {

// An index of `count` variables or records ("variable", "variables").
void CheckIndex(int index, int count, const char* one, const char* many) {
  if (index < 0) throw std::runtime_error(std::string("Negative ") + one + " index");
  if (index < count) return;
  // Reached only with an index of 0 or more. An empty set has no range to quote, as 0..count - 1
  // would read 0..-1; with 3 variables, index 5 is told 0..2.
  if (count == 0) throw std::runtime_error(std::string("DataSet object has no ") + many);
  throw std::runtime_error(std::string("Invalid ") + one + " index " + std::to_string(index) +
                           ", valid range is 0.." + std::to_string(count - 1));
}

}  // namespace

std::string UnfoundLookupText(const VRK_dataset& data, int variable) {
  const std::string& id = data.GetLastUnfound();
  // (A variable given that identifier since then is no longer missing.)
  if (variable != -1 || id.empty() || data.FindVariable(id) >= 0) return std::string();
  auto lower = [](std::string text) {
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::string text = " (findVariable answered -1 for '" + id +
                     "', which names no variable of the data set: identifiers are compared exactly";
  std::string wanted = lower(id);
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    if (lower(data.GetVariableId(v)) == wanted)
      return text + "; variable " + std::to_string(v) + " is '" + data.GetVariableId(v) + "')";
  return text + ")";
}

void CheckDatasetVariable(const VRK_dataset& data, int variable) {
  // Asked before CheckIndex, which would refuse the same -1 without naming the identifier.
  std::string unfound = UnfoundLookupText(data, variable);
  if (!unfound.empty()) throw std::runtime_error("Negative variable index" + unfound);
  CheckIndex(variable, data.GetNumberOfVariables(), "variable", "variables");
}

void CheckDatasetCell(const VRK_dataset& data, int variable, int record) {
  CheckDatasetVariable(data, variable);
  CheckIndex(record, data.GetNumberOfRecords(), "record", "records");
}

void CheckDatasetVariableKind(const VRK_dataset& data, int variable, bool discreteWanted) {
  // No range check is made here, so CheckDatasetVariable has to come first.
  bool discrete = data.IsDiscrete(variable);
  if (discrete == discreteWanted) return;
  throw std::invalid_argument("Variable '" + data.GetVariableId(variable) + "' is " +
                              (discrete ? "discrete" : "continuous"));
}
