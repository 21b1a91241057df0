// The Henrion form of noisy parameters: each free parent row combined with
// the leak, that is the node's distribution when that parent outcome is the
// only cause at work besides the leak. The stored (leak-free) rows and the
// Henrion rows are related through their sums from the end: a Henrion sum is
// the stored sum times the leak's.
#include "definitions/ci_def.h"

namespace {

// Applies f(row sums, leak sums, columns) to every row that is neither the
// leak row nor a fixed row of the cumulated matrix.
template <class F>
void ForEachFreeRow(const VRK_ciDef& def, VRK_matrix& cumulated, F f) {
  int columns = cumulated.GetSizeOfDimension(1);
  int rows = cumulated.GetSizeOfDimension(0);
  double* items = cumulated.GetItems().Items();
  const double* leak = items + static_cast<size_t>(rows - 1) * columns;
  for (int r = 0; r + 1 < rows; r++) {
    if (def.IsDistinguishedItem(cumulated, r * columns)) continue;
    f(items + static_cast<size_t>(r) * columns, leak, columns);
  }
}

}  // namespace

int VRK_ciDef::GetHenrionProbabilities(VRK_matrix& out) const {
  out = parameters_;
  if (out.GetNumberOfDimensions() != 2) return 0;
  out.MakeCumulativeFromEnd();
  ForEachFreeRow(*this, out, [](double* row, const double* leak, int n) {
    for (int k = 0; k < n; k++) row[k] *= leak[k];
  });
  out.UndoCumulativeFromEnd();
  return 0;
}

int VRK_ciDef::SetHenrionProbabilities(const VRK_matrix& henrion) {
  if (!henrion.SameDimensions(parameters_) || parameters_.GetNumberOfDimensions() != 2) return -2;
  int columns = parameters_.GetSizeOfDimension(1);
  int rows = parameters_.GetSizeOfDimension(0);
  // The stored fixed rows must hold what a fixed row holds.
  for (int r = 0; r < rows; r++) {
    if (!IsDistinguishedItem(parameters_, r * columns)) continue;
    for (int k = 0; k < columns; k++)
      if (parameters_[r * columns + k] != (k == columns - 1 ? 1.0 : 0.0)) return -2;
  }
  VRK_matrix cumulated(henrion);
  cumulated.MakeCumulativeFromEnd();
  ForEachFreeRow(*this, cumulated, [](double* row, const double* leak, int n) {
    for (int k = 0; k < n; k++) row[k] = leak[k] != 0.0 ? row[k] / leak[k] : 0.0;
  });
  cumulated.UndoCumulativeFromEnd();
  InvalidateCpt();
  parameters_.CopyFrom(cumulated);
  NotifyParametersChanged();
  return 0;
}

int VRK_ciDef::GetHenrionParameters(VRK_doubleArray& out) const {
  VRK_matrix henrion;
  GetHenrionProbabilities(henrion);
  out.Flush();
  for (int i = 0; i < henrion.GetSize(); i++)
    if (!IsDistinguishedItem(henrion, i)) out.Add(henrion[i]);
  return 0;
}

int VRK_ciDef::SetHenrionParameters(const VRK_doubleArray& values) {
  if (parameters_.GetNumberOfDimensions() != 2) return -2;
  int columns = parameters_.GetSizeOfDimension(1);
  int rows = parameters_.GetSizeOfDimension(0);
  if (values.GetSize() != columns * (rows - GetNumberOfParents())) return -2;
  VRK_matrix henrion;
  GetHenrionProbabilities(henrion);
  int next = 0;
  for (int i = 0; i < henrion.GetSize() && next < values.GetSize(); i++)
    if (!IsDistinguishedItem(henrion, i)) henrion[i] = values[next++];
  return SetHenrionProbabilities(henrion);
}
