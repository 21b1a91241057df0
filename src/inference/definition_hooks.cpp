#include "inference/definition_hooks.h"

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/node_def.h"
#include "definitions/noisy_max.h"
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
