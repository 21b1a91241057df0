#include "inference/definition_hooks.h"

#include <algorithm>

#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"

// Equation nodes are seen as discrete nodes over their intervals: their
// discretized table given the current evidence, the interval of an observed
// value, and the constant flag that cuts them off from their children.
bool VRK_definitionHooks::IsConstantEquation(const VRK_nodeDef* definition) {
  if (definition == nullptr || definition->GetType() != VRK_nodeDef::kEquation) return false;
  return static_cast<const VRK_equation*>(definition)->GetEquation().IsConstant();
}

const VRK_matrix* VRK_definitionHooks::GetEquationCpt(VRK_nodeDef* definition) {
  if (definition == nullptr || definition->GetType() != VRK_nodeDef::kEquation) return nullptr;
  return static_cast<VRK_equation*>(definition)->GetDiscretizedCpt();
}

int VRK_definitionHooks::FindEquationInterval(const VRK_nodeDef* definition, double x) {
  if (definition == nullptr || definition->GetType() != VRK_nodeDef::kEquation) return -1;
  // The node's table is built over its intervals right after its evidence is
  // read, so a node without intervals gets them now.
  definition->GetNumberOfDiscreteStates();
  return static_cast<const VRK_equation*>(definition)->FindInterval(x);
}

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
