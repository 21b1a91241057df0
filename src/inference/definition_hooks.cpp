#include "inference/definition_hooks.h"

#include <algorithm>

#include "definitions/node_def.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"

// Equation definitions are not part of the engine yet: no definition is an
// equation, so none is constant, none has a discretized table and no
// observation maps to an interval. The equation nodes fill these in.
bool VRK_definitionHooks::IsConstantEquation(const VRK_nodeDef*) { return false; }

const VRK_matrix* VRK_definitionHooks::GetEquationCpt(VRK_nodeDef*) { return nullptr; }

int VRK_definitionHooks::FindEquationInterval(const VRK_nodeDef*, double) { return -1; }

// The qualitative and canonical definitions answer once they exist.
bool VRK_definitionHooks::GetQualitativePrior(const VRK_nodeDef*, double&) { return false; }

bool VRK_definitionHooks::GetNoisyMaxParameters(const VRK_nodeDef*, VRK_noisyMaxParameters&) {
  return false;
}

void VRK_definitionHooks::CombineNoisyMax(VRK_matrix& parameters,
                                          const std::vector<const VRK_intArray*>& orders,
                                          const std::vector<int>& rowOffsets, VRK_matrix& out) {
  int rows = parameters.GetSizeOfDimension(0);
  int m = parameters.GetSizeOfDimension(1);
  double* c = parameters.GetItems().Items();
  // Every row summed from its end, clamped at 0: C(k) is the chance that the
  // cause alone leaves the node at outcome k or above.
  for (int r = 0; r < rows; r++) {
    double* row = c + r * m;
    for (int k = m - 2; k >= 0; k--) row[k] = std::max(0.0, row[k] + row[k + 1]);
  }
  int count = static_cast<int>(orders.size());
  VRK_intArray sizes;
  for (int p = 0; p < count; p++) sizes.Add(orders[static_cast<size_t>(p)]->GetSize());
  sizes.Add(m);
  out.Setup(sizes.Items(), sizes.GetSize());
  const double* leak = c + (rows - 1) * m;
  VRK_intArray position;
  position.SetSize(count);
  position.Fill(0);
  double* cell = out.GetItems().Items();
  std::vector<double> q(static_cast<size_t>(m));
  for (int at = 0; at < out.GetSize(); at += m) {
    for (int k = 0; k < m; k++) q[static_cast<size_t>(k)] = leak[k];
    for (int p = 0; p < count; p++) {
      const double* row = c + (rowOffsets[static_cast<size_t>(p)] + position[p]) * m;
      for (int k = 0; k < m; k++) q[static_cast<size_t>(k)] *= row[k];
    }
    for (int k = 0; k + 1 < m; k++)
      cell[at + k] = std::max(0.0, q[static_cast<size_t>(k)] - q[static_cast<size_t>(k + 1)]);
    cell[at + m - 1] = q[static_cast<size_t>(m - 1)];
    for (int p = count - 1; p >= 0; p--) {
      if (++position[p] < sizes[p]) break;
      position[p] = 0;
    }
  }
  // Positions to outcomes: outcome o takes the slice of the position that
  // names it.
  for (int p = 0; p < count; p++) {
    const VRK_intArray& order = *orders[static_cast<size_t>(p)];
    if (order.IsIdentity()) continue;
    VRK_intArray inverse;
    inverse.SetSize(order.GetSize());
    for (int j = 0; j < order.GetSize(); j++) inverse[order[j]] = j;
    out.ReorderDimensionEntries(p, inverse);
  }
}
