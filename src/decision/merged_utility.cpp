/*
 * Flattens a network of utility and MAU nodes into one table over the parents that index them.
 * Read must succeed first: it copies tables and affine weights out of the network and fixes the
 * order of the inputs. The caller then sizes a table by those inputs, and Fill evaluates the
 * copied nodes for each configuration without going back to the network.
 */
#include "decision/merged_utility.h"

#include <cmath>

#include "definitions/node_def.h"
#include "equations/mau_def.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/node.h"

namespace vrk_decision {

// The position returned is also the dimension of the merged table, so a handle shared by several
// nodes gets one dimension, placed where it was first met.
int MergedUtility::InputPosition(int handle) {
  int position = inputs.FindPosition(handle);
  if (position >= 0) return position;
  inputs.Add(handle);
  return inputs.GetSize() - 1;
}

bool MergedUtility::Read(const VRK_network& network, std::string& refusal) {
  inputs.Flush();
  nodes.Flush();
  read.clear();
  VRK_network& net = const_cast<VRK_network&>(network);
  // Topological order puts a MAU node's utility parents before it, so FindPosition can locate them
  // here and FillScaled can evaluate all nodes in one forward pass.
  const VRK_intArray& order = net.GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    const VRK_node* node = net.GetNode(order[i]);
    if (node != nullptr && VRK_nodeDef::IsUtilityType(node->GetType())) nodes.Add(order[i]);
  }
  for (int i = 0; i < nodes.GetSize(); i++) {
    const VRK_node* node = net.GetNode(nodes[i]);
    const VRK_intArray& parents = node->Parents();
    Node entry;
    // A utility with children reaches the sum only through them; adding it directly as well would
    // count it twice.
    entry.terminal = node->Children().GetSize() == 0;
    if (node->GetType() != VRK_nodeDef::kMau) {
      const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
      for (int k = 0; table != nullptr && k < table->GetSize(); k++) entry.table.push_back((*table)[k]);
      for (int k = 0; k < parents.GetSize(); k++) entry.inputs.push_back(InputPosition(parents[k]));
      read.push_back(entry);
      continue;
    }
    entry.mau = true;
    const VRK_mau* mau = static_cast<const VRK_mau*>(node->GetDefinition());
    // Starting at 1 gives a MAU node without decision parents a single cell of weights.
    int configurations = 1;
    for (int k = 0; k < parents.GetSize(); k++) {
      const VRK_node* parent = net.GetNode(parents[k]);
      if (parent->GetType() == VRK_nodeDef::kDecision) {
        int outcomes = parent->GetDefinition()->GetNumberOfOutcomes();
        entry.decisionInputs.push_back(InputPosition(parents[k]));
        entry.decisionSizes.push_back(outcomes);
        configurations *= outcomes;
      } else {
        entry.utilityParents.push_back(nodes.FindPosition(parents[k]));
      }
    }
    entry.constants.resize(static_cast<size_t>(configurations));
    entry.coefficients.resize(static_cast<size_t>(configurations));
    for (int c = 0; c < configurations; c++) {
      if (mau->AffineCell(c, entry.constants[static_cast<size_t>(c)], entry.coefficients[static_cast<size_t>(c)]))
        continue;
      const char* id = node->GetId();
      refusal = std::string("MAU node '") + (id != nullptr ? id : "") +
                "' combines its utility parents by an expression that is no sum of them scaled by constants, so no "
                "table of utilities gives the expected utility it computes: solve the network with Cooper's "
                "algorithm (influence-diagram algorithm 0)";
      return false;
    }
    read.push_back(entry);
  }
  return true;
}

// Each pass rewrites the table from the unscaled copies. Scales run from 1 down to 2^-960, at most
// 16 passes, and the last one stands even if a sum is still not finite.
void MergedUtility::Fill(VRK_matrix& table) const {
  // Utilities near the largest double may sum beyond it, each of them
  // finite. The best policy is the same for utilities all scaled by one
  // positive factor: they are scaled by powers of two until every sum fits.
  for (double scale = 1.0; !FillScaled(table, scale) && scale > 0x1p-960;) scale *= 0x1p-64;
}

bool MergedUtility::FillScaled(VRK_matrix& table, double scale) const {
  bool finite = true;
  VRK_intArray at;
  at.SetSize(table.GetNumberOfDimensions());
  at.Fill(0);
  std::vector<double> values(read.size(), 0.0);
  int index = 0;
  do {
    double sum = 0;
    bool undefined = false;
    for (size_t i = 0; i < read.size(); i++) {
      const Node& n = read[i];
      double value = 0;
      if (!n.mau) {
        // The row is a mixed-radix number with the last parent fastest: sizes 2 and 3 at outcomes
        // 1 and 2 give 1 * 3 + 2 = 5.
        size_t row = 0;
        for (size_t k = 0; k < n.inputs.size(); k++)
          row = row * static_cast<size_t>(table.GetSizeOfDimension(n.inputs[k])) + static_cast<size_t>(at[n.inputs[k]]);
        value = row < n.table.size() ? n.table[row] : 0.0;
        // The undefined marker is recognised by exact equality, so scaling it would turn it into
        // an ordinary utility.
        if (value != VRK_UNDEFINED_VALUE) value *= scale;
      } else {
        size_t cell = 0;
        for (size_t k = 0; k < n.decisionInputs.size(); k++)
          cell = cell * static_cast<size_t>(n.decisionSizes[k]) + static_cast<size_t>(at[n.decisionInputs[k]]);
        const std::vector<double>& a = n.coefficients[cell];
        // Only the constant is scaled here, since the parents' values already carry the factor:
        // constant 4, coefficient 3 and parent 10 give 4s + 3 * 10s = 34s.
        value = n.constants[cell] * scale;
        for (size_t k = 0; k < n.utilityParents.size() && value != VRK_UNDEFINED_VALUE; k++) {
          double u = values[static_cast<size_t>(n.utilityParents[k])];
          value = u == VRK_UNDEFINED_VALUE ? u : value + a[k] * u;
        }
      }
      values[i] = value;
      if (!n.terminal) continue;
      if (value == VRK_UNDEFINED_VALUE) undefined = true;
      sum += value;
    }
    // A configuration that gets the marker discards its sum, so an overflow there must not force
    // another scaling.
    if (!undefined && !std::isfinite(sum)) finite = false;
    table[index++] = undefined ? VRK_UNDEFINED_VALUE : sum;
  } while (table.NextCoordinates(at) == 0);
  return finite;
}

}  // namespace vrk_decision
