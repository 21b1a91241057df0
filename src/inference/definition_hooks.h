// What the relevant sub-networks need of definition kinds whose classes live
// in other parts of the engine: equation nodes (their discretized table, the
// interval of a continuous observation, the constant flag), the fixed prior of
// a controlled CAST or DeMorgan node, and the parameters of a noisy-MAX node
// for its decomposition. Each kind answers here in one place, so the
// sub-network code does not depend on those classes.
#ifndef TARSK_INFERENCE_DEFINITION_HOOKS_H
#define TARSK_INFERENCE_DEFINITION_HOOKS_H

#include <vector>

#include "foundation/int_array.h"

class VRK_nodeDef;
class VRK_matrix;

// The parameters of a noisy-MAX definition: its parameter matrix (one row per
// parent outcome in blocks by parent, then the leak row; one column per own
// outcome), the first row of each parent's block and each parent's strength
// order (position j of the order names the parent outcome whose row is
// offset + j).
struct VRK_noisyMaxParameters {
  const VRK_matrix* parameters = nullptr;
  std::vector<int> rowOffsets;
  const std::vector<VRK_intArray>* orders = nullptr;
};

class VRK_definitionHooks {
 public:
  // An equation definition whose equation names no variable but its node.
  static bool IsConstantEquation(const VRK_nodeDef* definition);
  // The discretized table of an equation node given the current evidence;
  // null when it cannot be made.
  static const VRK_matrix* GetEquationCpt(VRK_nodeDef* definition);
  // The interval of an equation node that holds x.
  static int FindEquationInterval(const VRK_nodeDef* definition, double x);
  // The probability of the first outcome of a CAST (its baseline) or DeMorgan
  // (its prior belief) definition; false for any other kind.
  static bool GetQualitativePrior(const VRK_nodeDef* definition, double& p);
  // False when the definition is not a noisy-MAX whose parameters can be read.
  static bool GetNoisyMaxParameters(const VRK_nodeDef* definition, VRK_noisyMaxParameters& out);
  // The noisy-MAX table of `parameters` (made cumulative from the end in
  // place) into `out`: one dimension per order (its length), the columns
  // last; parent p's rows start at rowOffsets[p]. -2 when they do not fit.
  static int CombineNoisyMax(VRK_matrix& parameters, const std::vector<VRK_intArray>& orders,
                             const VRK_intArray& rowOffsets, VRK_matrix& out);
};

#endif
