#include "jni/glue/dataset_checks.h"

#include <stdexcept>
#include <string>

#include "learning/data/dataset.h"

namespace {

// An index of `count` variables or records ("variable", "variables").
void CheckIndex(int index, int count, const char* one, const char* many) {
  if (index < 0) throw std::runtime_error(std::string("Negative ") + one + " index");
  if (index < count) return;
  if (count == 0) throw std::runtime_error(std::string("DataSet object has no ") + many);
  throw std::runtime_error(std::string("Invalid ") + one + " index " + std::to_string(index) +
                           ", valid range is 0.." + std::to_string(count - 1));
}

}  // namespace

void CheckDatasetVariable(const VRK_dataset& data, int variable) {
  CheckIndex(variable, data.GetNumberOfVariables(), "variable", "variables");
}

void CheckDatasetCell(const VRK_dataset& data, int variable, int record) {
  CheckDatasetVariable(data, variable);
  CheckIndex(record, data.GetNumberOfRecords(), "record", "records");
}

void CheckDatasetVariableKind(const VRK_dataset& data, int variable, bool discreteWanted) {
  bool discrete = data.IsDiscrete(variable);
  if (discrete == discreteWanted) return;
  throw std::invalid_argument("Variable '" + data.GetVariableId(variable) + "' is " +
                              (discrete ? "discrete" : "continuous"));
}
