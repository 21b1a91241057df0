// Checks of candidate parameters of a canonical definition before they are
// used. The setters store any matrix of the right shape; these checks say
// whether it holds probability distributions, keeps the fixed rows fixed and,
// in the Henrion form, stays consistent with the leak. They change nothing
// and log nothing; the verdict is a status, a message and the position of
// the first fault.
#include <cmath>
#include <string>

#include "definitions/ci_def.h"
#include "definitions/probability_rows.h"

namespace {

const double kSumTolerance = kProbabilitySumTolerance;

int Fault(int status, const char* text, int j, int r, std::string& message, int& column, int& row) {
  message = text;
  column = j;
  row = r;
  return status;
}

}  // namespace

int VRK_ciDef::ValidateParameters(const VRK_matrix& candidate, std::string& message, int& column,
                                  int& row) const {
  column = -1;
  row = -1;
  if (!candidate.SameDimensions(parameters_) || parameters_.GetNumberOfDimensions() != 2) {
    message = "Invalid dimensions";
    return -2;
  }
  int c = parameters_.GetSizeOfDimension(1);
  int rows = candidate.GetSize() / c;
  for (int r = 0; r < rows; r++) {
    const double* items = candidate.GetItems().Items() + static_cast<size_t>(r) * c;
    if (items[0] < 0) return Fault(-4, "Negative probabilitys", 0, r, message, column, row);
    double sum = items[0];
    for (int j = 0; j < c; j++) {
      if (IsDistinguishedItem(candidate, r * c + j) && items[j] != (j < c - 1 ? 0.0 : 1.0))
        return Fault(-4, "Constraints violated", j, r, message, column, row);
      if (j + 1 < c) {
        sum += items[j + 1];
        if (items[j + 1] < 0)
          return Fault(-4, "Negative probabilitys", j + 1, r, message, column, row);
      }
    }
    if (!(std::fabs(sum - 1.0) <= kSumTolerance))
      return Fault(-4, "Probabilities don't sum up to 1", 0, r, message, column, row);
  }
  message = "OK";
  return 0;
}

int VRK_ciDef::ValidateHenrionParameters(const VRK_matrix& candidate, std::string& message,
                                         int& column, int& row, bool& leak) const {
  leak = false;
  int status = ValidateParameters(candidate, message, column, row);
  if (status != 0) return status;
  // The candidate itself stays as given: the test runs on a cumulated copy.
  VRK_matrix cumulated(candidate);
  cumulated.MakeCumulativeFromEnd();
  int c = cumulated.GetSizeOfDimension(1);
  int rows = cumulated.GetSize() / c;
  const double* leakRow = cumulated.GetItems().Items() + static_cast<size_t>(rows - 1) * c;
  for (int r = 0; r < rows; r++) {
    for (int j = 0; j < c; j++) {
      int index = r * c + j;
      if (cumulated[index] > leakRow[j] + kSumTolerance && !IsDistinguishedItem(cumulated, index)) {
        leak = true;
        return Fault(-4, "Leak inconsistent", j, r, message, column, row);
      }
    }
  }
  return 0;
}

int VRK_ciDef::CheckHenrionProbabilities(const VRK_matrix& henrion, std::string& message, int* badRow,
                                         std::string* faultOut) const {
  const char* id = GetNodeId();
  std::string node = std::string("Node '") + (id != nullptr ? id : "") + "'";
  if (!henrion.SameDimensions(parameters_) || parameters_.GetNumberOfDimensions() != 2) {
    message = node + ": its parameters in Henrion form have other dimensions than its parameters";
    return -2;
  }
  std::string fault;
  int row = FindBadProbabilityRow(henrion, fault);
  if (row < 0) {
    std::string verdict;
    int column = -1;
    bool leak = false;
    if (ValidateHenrionParameters(henrion, verdict, column, row, leak) == 0) return 0;
    // The rows are distributions, so what is left is a fixed row or the leak.
    fault = leak ? "puts more probability on outcome " + std::to_string(column) +
                       " and those after it than the leak row does, which no parameters can give"
                 : "must be 0, ..., 0, 1: it stands for the parent's distinguished outcome";
  }
  message = node + ": row " + std::to_string(row) + " of its parameters in Henrion form " + fault;
  if (badRow != nullptr) *badRow = row;
  if (faultOut != nullptr) *faultOut = fault;
  return -4;
}
