#include "jni/glue/dataset_checks.h"

#include <stdexcept>
#include <string>

#include "learning/data/dataset.h"

void CheckDatasetVariable(const VRK_dataset& data, int variable) {
  if (variable < 0) throw std::runtime_error("Negative variable index");
  int count = data.GetNumberOfVariables();
  if (variable < count) return;
  if (count == 0) throw std::runtime_error("DataSet object has no variables");
  throw std::runtime_error("Invalid variable index " + std::to_string(variable) + ", valid range is 0.." +
                           std::to_string(count - 1));
}

void CheckDatasetCell(const VRK_dataset& data, int variable, int record) {
  CheckDatasetVariable(data, variable);
  if (record < 0) throw std::runtime_error("Negative record index");
  int count = data.GetNumberOfRecords();
  if (record < count) return;
  if (count == 0) throw std::runtime_error("DataSet object has no records");
  throw std::runtime_error("Invalid record index " + std::to_string(record) + ", valid range is 0.." +
                           std::to_string(count - 1));
}

void CheckDatasetVariableKind(const VRK_dataset& data, int variable, bool discreteWanted) {
  bool discrete = data.IsDiscrete(variable);
  if (discrete == discreteWanted) return;
  throw std::invalid_argument("Variable '" + data.GetVariableId(variable) + "' is " +
                              (discrete ? "discrete" : "continuous"));
}
