// A node whose type changes to noisy-MAX keeps the behaviour of its old table
// as closely as a noisy-MAX can: the parameters are fitted to the table by a
// deterministic greedy search over single parameters with a halving step.
#include <limits>
#include <vector>

#include "definitions/conversion_data.h"
#include "definitions/noisy_max.h"

VRK_noisyMAX::VRK_noisyMAX(const VRK_conversionData& data) : VRK_ciDef(data) {
  for (int p = 0; p < GetNumberOfParents(); p++) {
    VRK_intArray order;
    order.SetIdentity(GetParentOutcomeCount(p));
    strengths_.push_back(order);
  }
  if (data.table != nullptr) {
    Cpt() = *data.table;
    FitParametersToCpt();
  } else {
    // Uniform rows in the fixed places would make a parent in its
    // distinguished state act as a cause.
    FixDistinguishedRows();
  }
}

bool VRK_noisyMAX::CptFitsOrders() const {
  const VRK_matrix& target = GetCpt();
  int parents = static_cast<int>(strengths_.size());
  if (target.GetNumberOfDimensions() != parents + 1) return false;
  for (int p = 0; p < parents; p++)
    if (strengths_[p].GetSize() < 1 || target.GetSizeOfDimension(p) != strengths_[p].GetSize())
      return false;
  return target.GetSizeOfDimension(parents) == GetNumberOfOutcomes();
}

void VRK_noisyMAX::FitParametersToCpt() { FitParameters(1.0 / GetNumberOfOutcomes(), 1e-4); }

double VRK_noisyMAX::FitError(VRK_matrix& scratch, VRK_matrix& expanded) const {
  // The expansion works on a copy, so that no trial leaves rounding behind.
  scratch = GetParameters();
  if (ComputeCpt(scratch, expanded) != 0) return std::numeric_limits<double>::infinity();
  const VRK_matrix& target = GetCpt();
  double sum = 0;
  for (int i = 0; i < target.GetSize(); i++) {
    double d = expanded[i] - target[i];
    sum += d * d;
  }
  return sum;
}

void VRK_noisyMAX::MoveItem(int index, double delta) {
  VRK_matrix& parameters = Parameters();
  int m = parameters.GetSizeOfDimension(1);
  double* row = parameters.GetItems().Items() + static_cast<size_t>(index / m) * m;
  int j = index % m;
  double v = row[j];
  double h = m > 1 ? 1.0 / (m - 1) : 0.0;
  // The other items give up (or take) delta in proportion to their size, or
  // evenly when the item held the whole row. Their share is measured by
  // what they hold, not by 1 - v: after many moves rounding leaves the two
  // apart, and a row whose other items hold nothing while v is a hair
  // below 1 would otherwise gain delta outright and stop summing to 1.
  double rest = 0;
  for (int k = 0; k < m; k++)
    if (k != j) rest += row[k];
  for (int k = 0; k < m; k++) {
    if (k == j) continue;
    double moved = rest > 0 ? row[k] - row[k] * delta / rest : row[k] - delta * h;
    row[k] = moved > 0 ? moved : 0.0;
  }
  row[j] = v + delta;
}

// Rounding in the moves may leave a row a hair off a distribution; the
// parameters a node keeps must be one, as they are validated on use.
void VRK_noisyMAX::NormalizeFreeRows() {
  VRK_matrix& parameters = Parameters();
  int m = parameters.GetSizeOfDimension(1);
  std::vector<int> free;
  GetFreeRows(free);
  for (int r : free) {
    double* row = parameters.GetItems().Items() + static_cast<size_t>(r) * m;
    double sum = 0;
    for (int k = 0; k < m; k++) {
      if (!(row[k] > 0)) row[k] = 0.0;
      if (row[k] > 1) row[k] = 1.0;
      sum += row[k];
    }
    if (sum > 0) {
      for (int k = 0; k < m; k++) row[k] /= sum;
    } else {
      // Nothing left to scale: the row causes nothing.
      for (int k = 0; k < m; k++) row[k] = k == m - 1 ? 1.0 : 0.0;
    }
  }
}

double VRK_noisyMAX::TrialError(int index, double step) {
  VRK_matrix& parameters = Parameters();
  int m = parameters.GetSizeOfDimension(1);
  double* row = parameters.GetItems().Items() + static_cast<size_t>(index / m) * m;
  std::vector<double> saved(row, row + m);
  MoveItem(index, step);
  VRK_matrix scratch, expanded;
  double error = FitError(scratch, expanded);
  for (int k = 0; k < m; k++) row[k] = saved[k];
  return error;
}

double VRK_noisyMAX::FitParameters(double initialStep, double finalStep, double cellBudget) {
  InvalidateCpt();
  if (!CptFitsOrders()) {
    FixDistinguishedRows();
    return 0;
  }
  const VRK_matrix& target = GetCpt();
  int parents = static_cast<int>(strengths_.size());
  int m = GetNumberOfOutcomes();

  // Every row starts deterministic on the last outcome.
  int rows = 1;
  for (int p = 0; p < parents; p++) rows += target.GetSizeOfDimension(p);
  int sizes[2] = {rows, m};
  VRK_matrix& parameters = Parameters();
  parameters.Setup(sizes, 2);
  for (int r = 0; r < rows; r++) SetDeterministicRow(r, -1);

  // Start values: a parent's free row is the table's row with that parent at
  // the outcome and every other parent at its first outcome; the leak row is
  // the table's row with every parent at its last outcome.
  VRK_intArray offsets;
  GetRowOffsets(offsets);
  VRK_intArray coordinates;
  coordinates.SetSize(parents + 1);
  for (int p = 0; p < parents; p++) {
    int length = strengths_[p].GetSize();
    for (int j = 0; j + 1 < length; j++) {
      coordinates.Fill(0);
      coordinates[p] = j;
      parameters.CopyItems(target, target.CoordinatesToIndex(coordinates), (offsets[p] + j) * m, m);
    }
  }
  parameters.CopyItems(target, target.GetSize() - m, (rows - 1) * m, m);

  std::vector<int> free;
  GetFreeRows(free);
  VRK_matrix scratch, expanded;
  // Each trial expands the whole table, and a large table with many free
  // items may take many rounds of small moves: the search stops, keeping
  // the best parameters so far, once its trials have expanded cellBudget
  // cells, so a type change on a large node answers in a moment. The bound
  // is held before every expansion, not after a round: one round of a table
  // of millions of cells with a hundred free items is itself hundreds of
  // times the bound.
  const double cellsPerTrial = static_cast<double>(target.GetSize());
  double cellsSpent = 0;
  auto affordable = [&] {
    if (cellsSpent + cellsPerTrial > cellBudget) return false;
    cellsSpent += cellsPerTrial;
    return true;
  };
  if (!affordable()) {
    NormalizeFreeRows();
    return cellsSpent;
  }
  // The error of the parameters as they stand; after a move it is the error
  // of the trial that chose it, which computed the same parameters.
  double step = initialStep, best = FitError(scratch, expanded);
  bool exhausted = false;
  while (step > finalStep && best > 0 && !exhausted) {
    int bestIndex = -1;
    double bestDelta = 0;
    for (size_t k = 0; k < free.size() && !exhausted; k++) {
      for (int j = 0; j < m && !exhausted; j++) {
        int i = free[k] * m + j;
        double v = parameters[i];
        for (double delta : {step, -step}) {
          if (delta > 0 ? v + delta > 1 : v + delta < 0) continue;
          if (!affordable()) {
            exhausted = true;
            break;
          }
          double e = TrialError(i, delta);
          if (e < best) {
            best = e;
            bestIndex = i;
            bestDelta = delta;
          }
        }
      }
    }
    // A round cut short still takes the best move it found.
    if (bestIndex >= 0)
      MoveItem(bestIndex, bestDelta);
    else if (!exhausted)
      step *= 0.5;
  }
  NormalizeFreeRows();
  return cellsSpent;
}
