#include "decision/voi_rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "definitions/node_def.h"
#include "equations/mau_def.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The auxiliary decision the computation adds: two outcomes.
const int kAuxiliaryOutcomes = 2;
// The normalisation of the utilities onto [0, 1], the normalisation by the
// probability of the evidence, and the rescaling back: roundings every term
// passes through besides those of the nodes.
const int kFixedRoundings = 4;

}  // namespace

// A term of an expected utility is a product of one entry per node, added
// to the terms of the node's other outcomes where the node is summed out:
// at most one rounding per factor and one per outcome of each node.
void VRK_voiRounding::Prepare(VRK_network& copy) {
  int roundings = kFixedRoundings + kAuxiliaryOutcomes + 1;
  bool anyMau = false;
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
    const VRK_node* node = copy.GetNode(h);
    anyMau = anyMau || node->GetType() == VRK_nodeDef::kMau;
    if (!VRK_nodeDef::IsUtilityType(node->GetType()))
      roundings += std::max(node->GetDefinition()->GetNumberOfOutcomes(), 0) + 1;
  }
  units = roundings * DBL_EPSILON;
  std::vector<char> constant;
  CountedAlike(copy, constant);
  nonNegative = !anyMau;
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
    if (copy.GetNode(h)->GetType() != VRK_nodeDef::kUtility) continue;
    bool shifted = constant[static_cast<size_t>(h)] && Shift(copy, h);
    nonNegative = nonNegative && shifted;
  }
  totalMagnitude = nonNegative ? 0.0 : TotalMagnitude(copy);
}

// From the last utility node up: a terminal node counts once; one whose
// every child is a MAU node that weighs it alike for every choice of its
// decisions, and counts alike itself, counts alike.
void VRK_voiRounding::CountedAlike(VRK_network& copy, std::vector<char>& alike) {
  const VRK_intArray& order = copy.GetPartialOrder();
  alike.assign(static_cast<size_t>(std::max(copy.GetLastNode() + 1, 0)), 0);
  double constant;
  std::vector<double> coefficients;
  for (int i = order.GetSize() - 1; i >= 0; i--) {
    int h = order[i];
    const VRK_node* node = copy.GetNode(h);
    if (node == nullptr || !VRK_nodeDef::IsUtilityType(node->GetType())) continue;
    bool same = true;
    const VRK_intArray& children = node->Children();
    for (int c = 0; c < children.GetSize() && same; c++) {
      const VRK_node* child = copy.GetNode(children[c]);
      same = child->GetType() == VRK_nodeDef::kMau && alike[static_cast<size_t>(children[c])];
      if (!same) break;
      const VRK_mau* mau = static_cast<const VRK_mau*>(child->GetDefinition());
      VRK_intArray utilities;
      mau->GetUtilityParents(utilities);
      size_t position = static_cast<size_t>(utilities.FindPosition(h));
      double first = 0;
      for (int cell = 0; cell < MauCells(copy, *mau) && same; cell++) {
        same = mau->AffineCell(cell, constant, coefficients) && position < coefficients.size();
        if (same && cell == 0) first = coefficients[position];
        same = same && coefficients[position] == first;
      }
    }
    alike[static_cast<size_t>(h)] = same;
  }
}

int VRK_voiRounding::MauCells(const VRK_network& copy, const VRK_mau& mau) {
  VRK_intArray decisions;
  mau.GetDecisionParents(decisions);
  int cells = 1;
  for (int k = 0; k < decisions.GetSize(); k++)
    cells *= copy.GetNode(decisions[k])->GetDefinition()->GetNumberOfOutcomes();
  return cells;
}

bool VRK_voiRounding::Shift(VRK_network& copy, int handle) {
  VRK_nodeDef* definition = copy.GetNode(handle)->GetDefinition();
  const VRK_matrix* table = definition->GetDefinitionMatrix();
  if (table == nullptr) return false;
  double least = HUGE_VAL;
  for (int i = 0; i < table->GetSize(); i++)
    if ((*table)[i] != VRK_UNDEFINED_VALUE) least = std::min(least, (*table)[i]);
  if (least == HUGE_VAL || least == 0) return true;  // no utility, or nothing to take
  VRK_matrix shifted(*table);
  for (int i = 0; i < shifted.GetSize(); i++) {
    if (shifted[i] == VRK_UNDEFINED_VALUE) continue;
    shifted[i] -= least;
    if (!std::isfinite(shifted[i]) || shifted[i] == VRK_UNDEFINED_VALUE) return least > 0;
  }
  return definition->SetDefinition(shifted) == 0 || least > 0;
}

double VRK_voiRounding::TotalMagnitude(VRK_network& copy) {
  const VRK_intArray& order = copy.GetPartialOrder();
  std::vector<double> magnitude(static_cast<size_t>(std::max(copy.GetLastNode() + 1, 0)), 0.0);
  double total = 0;
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    const VRK_node* node = copy.GetNode(h);
    if (node == nullptr || !VRK_nodeDef::IsUtilityType(node->GetType())) continue;
    double& m = magnitude[static_cast<size_t>(h)];
    if (node->GetType() != VRK_nodeDef::kMau) {
      const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
      for (int k = 0; table != nullptr && k < table->GetSize(); k++)
        if ((*table)[k] != VRK_UNDEFINED_VALUE) m = std::max(m, std::fabs((*table)[k]));
    } else {
      // Per configuration of its decision parents, the constant and the
      // coefficients of its utility parents (in parent order).
      const VRK_mau* mau = static_cast<const VRK_mau*>(node->GetDefinition());
      VRK_intArray utilities;
      mau->GetUtilityParents(utilities);
      double constant;
      std::vector<double> coefficients;
      for (int cell = 0; cell < MauCells(copy, *mau); cell++) {
        if (!mau->AffineCell(cell, constant, coefficients)) return HUGE_VAL;
        double sum = std::fabs(constant);
        for (int k = 0; k < utilities.GetSize(); k++)
          sum += std::fabs(coefficients[static_cast<size_t>(k)]) * magnitude[static_cast<size_t>(utilities[k])];
        m = std::max(m, sum);
      }
    }
    if (node->Children().GetSize() == 0) total += m;
  }
  return total;
}

double VRK_voiRounding::Magnitude(double expected) const {
  if (nonNegative) return expected;
  return std::isfinite(totalMagnitude) ? totalMagnitude : std::fabs(expected);
}

// A difference within rounding of 0, of either sign, is worth nothing and
// reads 0 (not -1.4e-14). One beyond it is kept as it is, also below 0: a
// sampling algorithm's estimates give such a value, and so can findings
// below a decision, on which the expected utilities are conditioned.
double VRK_voiRounding::Value(double informed, double uninformed) const {
  const double difference = informed - uninformed;
  const double rounding = units * (Magnitude(informed) + Magnitude(uninformed));
  return std::fabs(difference) <= rounding ? 0.0 : difference;
}
