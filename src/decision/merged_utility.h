// The utility an influence diagram's policies follow, as one table over the
// nodes it reads: the sum of the terminal utility and MAU nodes, each MAU
// node combining its parents' utilities with the weights or the expression
// of its decision parents' choices. A utility reaches the sum once along
// every path of MAU nodes, scaled by the weights on that path, as in the
// expected utilities Cooper's solver computes node by node.
//
// The best-policy solver merges the utility nodes into this table and takes
// expectations of it, so a MAU node counts only where applying it to the
// utilities of each configuration gives what applying it to their expected
// utilities gives: an affine combination (VRK_mau::AffineCell).
#ifndef TARSK_DECISION_MERGED_UTILITY_H
#define TARSK_DECISION_MERGED_UTILITY_H

#include <string>
#include <vector>

#include "foundation/int_array.h"
#include "network/network.h"

class VRK_matrix;

namespace vrk_decision {

class MergedUtility {
 public:
  // Reads the utility and MAU nodes of the network. False, with the reason,
  // when a MAU node is not affine in its utility parents for some choice of
  // its decision parents.
  bool Read(const VRK_network& network, std::string& refusal);
  // The nodes the table is indexed by: the parents of the utility nodes and
  // the decision parents of the MAU nodes, the nodes in topological order,
  // each node's parents in parent order, each once.
  const VRK_intArray& Inputs() const { return inputs; }
  // The utility and MAU nodes read, in topological order.
  const VRK_intArray& Nodes() const { return nodes; }
  // Writes the merged utility of every configuration of the inputs into the
  // table, which has one dimension per input in order (sized by its
  // outcomes) and a last one of size 1. A configuration in which a utility
  // that counts is the undefined marker gets the marker. Where a sum would
  // overflow, every utility is scaled by one power of two, small enough for
  // all sums to fit: the policies stay the same.
  void Fill(VRK_matrix& table) const;

 private:
  struct Node {
    bool mau = false;
    bool terminal = false;
    // Utility node: its table and, per parent, the input position.
    std::vector<double> table;
    std::vector<int> inputs;
    // MAU node: the decision parents' input positions and outcome counts,
    // the utility parents' positions among the nodes, and per decision
    // configuration the constant and the coefficients.
    std::vector<int> decisionInputs;
    std::vector<int> decisionSizes;
    std::vector<int> utilityParents;
    std::vector<double> constants;
    std::vector<std::vector<double>> coefficients;
  };

  int InputPosition(int handle);
  // Fill with every utility and MAU constant times `scale`; false when some
  // sum is not finite.
  bool FillScaled(VRK_matrix& table, double scale) const;

  VRK_intArray inputs;
  VRK_intArray nodes;
  std::vector<Node> read;
};

}  // namespace vrk_decision

#endif
