#include "inference/definition_hooks.h"

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/node_def.h"
#include "definitions/noisy_max.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"

// Equation definitions are not part of the engine yet: no definition is an
// equation, so none is constant, none has a discretized table and no
// observation maps to an interval. The equation nodes fill these in.
bool VRK_definitionHooks::IsConstantEquation(const VRK_nodeDef*) { return false; }

const VRK_matrix* VRK_definitionHooks::GetEquationCpt(VRK_nodeDef*) { return nullptr; }

int VRK_definitionHooks::FindEquationInterval(const VRK_nodeDef*, double) { return -1; }

bool VRK_definitionHooks::GetQualitativePrior(const VRK_nodeDef* definition, double& p) {
  if (definition->GetType() == VRK_nodeDef::kCast) {
    p = static_cast<const VRK_cast*>(definition)->GetBaseline();
    return true;
  }
  if (definition->GetType() == VRK_nodeDef::kDemorgan) {
    p = static_cast<const VRK_demorgan*>(definition)->GetPriorBelief();
    return true;
  }
  return false;
}

bool VRK_definitionHooks::GetNoisyMaxParameters(const VRK_nodeDef* definition,
                                                VRK_noisyMaxParameters& out) {
  if (definition->GetType() != VRK_nodeDef::kNoisyMax) return false;
  const VRK_noisyMAX* noisy = static_cast<const VRK_noisyMAX*>(definition);
  const std::vector<VRK_intArray>& orders = noisy->GetParentOutcomeStrengths();
  int parents = static_cast<int>(orders.size());
  const VRK_matrix& parameters = noisy->GetParameters();
  // The layout must be the one the rows and orders describe, or the blocks
  // would be read out of place.
  if (parameters.GetNumberOfDimensions() != 2 || parents != definition->GetParents().GetSize() ||
      noisy->GetParentRowOffset(parents) != parameters.GetSizeOfDimension(0) - 1)
    return false;
  out.parameters = &parameters;
  out.orders = &orders;
  out.rowOffsets.clear();
  for (int p = 0; p < parents; p++) out.rowOffsets.push_back(noisy->GetParentRowOffset(p));
  return true;
}

int VRK_definitionHooks::CombineNoisyMax(VRK_matrix& parameters, const std::vector<VRK_intArray>& orders,
                                         const VRK_intArray& rowOffsets, VRK_matrix& out) {
  parameters.MakeCumulativeFromEnd();
  return parameters.CombineNoisyMax(orders, rowOffsets, out);
}
