// The discretization of discrete definitions: interval bounds (one more than
// outcomes) or point values (one per outcome). It gives the outcomes numbers
// for means, standard deviations and numeric evidence.
#include <algorithm>
#include <cmath>
#include <limits>

#include "definitions/disc_def.h"
#include "foundation/discretized_stats.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "network/network.h"

namespace {

// Bounds in order (NaN bounds are out of order too), with no three equal in
// a row: an interval of width zero is a point, but three equal bounds would
// make an empty outcome.
bool ValidBounds(const double* bounds, int count) {
  for (int k = 0; k + 1 < count; k++) {
    if (!(bounds[k] <= bounds[k + 1])) return false;
    if (k > 0 && bounds[k] == bounds[k + 1] && bounds[k - 1] == bounds[k]) return false;
  }
  return true;
}

}  // namespace

// The stored numbers are read as intervals only when they are valid bounds:
// point values left from an earlier outcome count are not (they may be in
// any order), and could be written but never read back.
bool VRK_discDef::HasIntervals() const {
  return discretization_ != nullptr && discretization_->GetSize() == GetNumberOfOutcomes() + 1 &&
         ValidBounds(discretization_->Items(), discretization_->GetSize());
}

bool VRK_discDef::HasPointValues() const {
  return discretization_ != nullptr && discretization_->GetSize() == GetNumberOfOutcomes();
}

int VRK_discDef::StoreIntervals(const double* bounds, int count, bool clearIds) {
  if (count < 3) return -2;
  if (clearIds && NeedsOutcomeIds()) return -51;
  // Checked before the outcome count changes: a refusal leaves the node as it was.
  if (!ValidBounds(bounds, count)) return -4;
  if (count != GetNumberOfOutcomes() + 1) {
    int status = SetNumberOfOutcomes(count - 1);
    if (status != 0) return status;
  }
  VRK_doubleArray* copy = new VRK_doubleArray();
  for (int k = 0; k < count; k++) copy->Add(bounds[k]);
  delete discretization_;
  discretization_ = copy;
  if (clearIds) OutcomeIds().FillEmpty(-1);
  NoteDiscretizationChanged();
  return 0;
}

int VRK_discDef::SetIntervals(const VRK_doubleArray& bounds, bool clearIds) {
  return StoreIntervals(bounds.Items(), bounds.GetSize(), clearIds);
}

int VRK_discDef::SetIntervals(const std::vector<double>& bounds, bool clearIds) {
  return StoreIntervals(bounds.data(), static_cast<int>(bounds.size()), clearIds);
}

int VRK_discDef::RemoveIntervals() {
  if (!HasIntervals()) return -3;
  delete discretization_;
  discretization_ = nullptr;
  if (OutcomeIds().IsEmptyAllowed()) RestoreDefaultOutcomeIds();
  NoteDiscretizationChanged();
  return 0;
}

void VRK_discDef::NoteDiscretizationChanged() {
  // Outcomes known only by their intervals get default identifiers when the
  // intervals go: blank identifiers without intervals are no outcome list.
  const char* first = OutcomeIds().Subscript(0);
  if (OutcomeIds().IsEmptyAllowed() && first != nullptr && first[0] == '\0' && !HasIntervals())
    RestoreDefaultOutcomeIds();
  if (VRK_network* net = GetNetwork()) net->NotifyDiscretizationChanged(GetHandle());
}

void VRK_discDef::RestoreDefaultOutcomeIds() {
  VRK_idArray& ids = OutcomeIds();
  int count = ids.GetSize();
  ids.Flush();
  for (int i = 0; i < count; i++) ids.AddUniqueId(GetDefaultOutcomePrefix(), i);
}

int VRK_discDef::GetIntervals(VRK_doubleArray& out) const {
  if (!HasIntervals()) return -3;
  out = *discretization_;
  return 0;
}

int VRK_discDef::GetIntervals(std::vector<double>& out) const {
  if (!HasIntervals()) return -3;
  out.assign(discretization_->Items(), discretization_->Items() + discretization_->GetSize());
  return 0;
}

int VRK_discDef::GetInterval(int index, double& lower, double& upper) const {
  if (!HasIntervals()) return -3;
  if (index < 0 || index >= GetNumberOfOutcomes()) return -2;
  lower = (*discretization_)[index];
  upper = (*discretization_)[index + 1];
  return 0;
}

int VRK_discDef::SetPointValues(const VRK_doubleArray& values) {
  if (values.GetSize() != GetNumberOfOutcomes()) return -2;
  VRK_doubleArray* copy = new VRK_doubleArray(values);
  delete discretization_;
  discretization_ = copy;
  NoteDiscretizationChanged();
  return 0;
}

int VRK_discDef::SetPointValues(const std::vector<double>& values) {
  VRK_doubleArray array;
  for (double v : values) array.Add(v);
  return SetPointValues(array);
}

int VRK_discDef::RemovePointValues() {
  if (!HasPointValues()) return -3;
  delete discretization_;
  discretization_ = nullptr;
  NoteDiscretizationChanged();
  return 0;
}

int VRK_discDef::GetPointValues(VRK_doubleArray& out) const {
  if (!HasPointValues()) return -3;
  out = *discretization_;
  return 0;
}

int VRK_discDef::GetPointValues(std::vector<double>& out) const {
  if (!HasPointValues()) return -3;
  out.assign(discretization_->Items(), discretization_->Items() + discretization_->GetSize());
  return 0;
}

int VRK_discDef::GetPointValue(int index, double& value) const {
  if (!HasPointValues()) return -3;
  if (index < 0 || index >= GetNumberOfOutcomes()) return -2;
  value = (*discretization_)[index];
  return 0;
}

double VRK_discDef::GetOutcomeValue(int index) const {
  if (index < 0 || index >= GetNumberOfOutcomes()) return std::numeric_limits<double>::quiet_NaN();
  if (HasPointValues()) return (*discretization_)[index];
  return index;
}

int VRK_discDef::FindPointValue(double x) const {
  if (!HasPointValues()) return -3;
  for (int i = 0; i < discretization_->GetSize(); i++)
    if ((*discretization_)[i] == x) return i;
  return -3;
}

int VRK_discDef::FindInterval(double x) const {
  if (!HasIntervals()) return -3;
  return VRK_findInterval(discretization_->Items(), discretization_->GetSize(), x);
}

int VRK_discDef::GetMeanOf(const VRK_matrix& probabilities, double& mean) const {
  int n = GetNumberOfOutcomes();
  if (probabilities.GetSize() != n) return -2;
  const double* p = probabilities.GetItems().Items();
  if (HasIntervals()) {
    mean = VRK_discretizedMean(n, discretization_->Items(), p);
    return 0;
  }
  if (!HasPointValues()) return -3;
  double sum = 0;
  for (int i = 0; i < n; i++) sum += (*discretization_)[i] * p[i];
  mean = sum;
  return 0;
}

int VRK_discDef::GetStdDevOf(const VRK_matrix& probabilities, double& stdDev) const {
  int n = GetNumberOfOutcomes();
  if (probabilities.GetSize() != n) return -2;
  const double* p = probabilities.GetItems().Items();
  if (HasIntervals()) {
    stdDev = VRK_discretizedStdDev(n, discretization_->Items(), p);
    return 0;
  }
  if (!HasPointValues()) return -3;
  double s1 = 0, s2 = 0;
  for (int i = 0; i < n; i++) {
    double v = (*discretization_)[i];
    s1 += v * p[i];
    s2 += v * v * p[i];
  }
  // Rounding can leave a tiny negative variance for a point mass.
  stdDev = std::sqrt(std::max(0.0, s2 - s1 * s1));
  return 0;
}
