// The probability of the current evidence by junction trees: the product of
// the normalising constants of the trees over the relevant sub-networks and
// of the table entries of observed nodes that lie in no sub-network (observed
// roots, and observed nodes whose parents are all observed). The caller makes
// the parents of the observed nodes the targets, so every other observed node
// shares a sub-network with its parents.
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/positive_product.h"
#include "foundation/underflow_watch.h"
#include "inference/clustering.h"
#include "inference/jointree.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_jointree_adapter.h"
#include "inference/wide_propagation.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The node's table entry at its parents' observed outcomes and its own; -1
// when some parent is not observed or the table does not fit.
double ObservedEntry(VRK_network* network, VRK_node* node) {
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  const VRK_intArray& parents = node->Parents();
  if (table == nullptr || table->GetNumberOfDimensions() != parents.GetSize() + 1) return -1;
  VRK_intArray coordinates;
  for (int k = 0; k < parents.GetSize(); k++)
    coordinates.Add(network->GetNode(parents[k])->GetValue()->GetEvidence());
  coordinates.Add(node->GetValue()->GetEvidence());
  if (!table->IsValidCoordinates(coordinates)) return -1;
  return table->GetItemAt(coordinates);
}

double OutsideFactor(VRK_network* network, VRK_node* node) {
  // A controlled value is set, not observed: it contributes no factor.
  if (node->GetValue()->IsControlled()) return 1;
  double p = ObservedEntry(network, node);
  if (p < 0) return -1;
  const VRK_intArray& parents = node->Parents();
  for (int k = 0; k < parents.GetSize(); k++) {
    VRK_node* parent = network->GetNode(parents[k]);
    if (!parent->GetValue()->HasPropagatedEvidence()) continue;
    bool fixed = true;
    const VRK_intArray& grand = parent->Parents();
    for (int g = 0; g < grand.GetSize() && fixed; g++)
      fixed = network->GetNode(grand[g])->GetValue()->HasEvidence();
    if (!fixed) continue;
    double q = ObservedEntry(network, parent);
    if (q < 0) return -1;
    p = VRK_positiveProduct(p, q);
  }
  return p;
}

// What the sub-network's constant is divided by: the sums of the
// likelihoods its virtual observations hold as they were set rather than
// scaled to sum 1 (VRK_nodeVal::GetPropagatedLikelihoods), 1 for none.
long double LikelihoodDivisor(VRK_network* network, const VRK_subnet* subnet) {
  long double divisor = 1;
  std::vector<double> likelihoods;
  for (int k = 0; k < subnet->GetSize(); k++) {
    const VRK_subnetNode* record = (*subnet)[k];
    if (record->node != nullptr || record->observes < 0 || network->GetNode(record->observes) == nullptr) continue;
    double sum = 1;
    if (network->GetNode(record->observes)->GetValue()->GetPropagatedLikelihoods(likelihoods, sum) == 0 && sum > 0)
      divisor *= sum;
  }
  return divisor;
}

// `wide`: each sub-network in extended range (VRK_propagateWide), its roots
// not summed into their children.
double JointreeEvidenceProbability(VRK_network* network, bool wide) {
  VRK_subnetList* list = nullptr;
  if (!TryBuildRelevantSubnets(&list, network, wide ? 0 : VRK_subnetBuilder::kAbsorbRoots)) return -1.0;
  // Nothing to observe in a network without nodes: the empty evidence is certain.
  if (list == nullptr) return 1.0;
  double p = 1.0;
  try {
    VRK_smallArray<unsigned char, 8> outside;
    outside.SetSize(network->GetLastNode() + 1);
    outside.Fill(0);
    for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h))
      if (network->GetNode(h)->GetValue()->GetFlags() & VRK_nodeVal::kEvidence) outside[h] = 1;
    for (int i = 0; i < list->GetSize() && p >= 0; i++) {
      VRK_subnet* subnet = (*list)[i];
      for (int k = 0; k < subnet->GetSize(); k++)
        if ((*subnet)[k]->node != nullptr) outside[(*subnet)[k]->node->GetHandle()] = 0;
      const long double divisor = LikelihoodDivisor(network, subnet);
      if (wide) {
        VRK_wideNumber w = VRK_propagateWide(subnet, false, nullptr, network->GetUpdateMemory());
        if (w.mantissa > 0) {
          int shift = 0;
          w.mantissa = std::frexp(w.mantissa / divisor, &shift);
          w.exponent += shift;
        }
        const double q = w.ToPositiveDouble();
        p = VRK_positiveProduct(p, q > 1.0 ? 1.0 : q);
      } else if (subnet->GetSize() == 1) {
        (*subnet)[0]->StorePotentialAsBelief();
      } else {
        VRK_subnetJointreeAdapter adapter(subnet, nullptr);
        std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter);
        double q = tree ? tree->CollectProbability() : -1.0;
        if (q > 0) q = static_cast<double>(q / divisor);
        // The tree's constant is a sum of products of probabilities, at most
        // 1, but summed in floating point over many cliques it comes out a
        // few units in the last place above 1 on some networks without
        // evidence (1 + 2^-52 on child): a probability is held to 1.
        if (q > 1.0) q = 1.0;
        p = q < 0 ? q : VRK_positiveProduct(p, q);
      }
      DeleteSubnetAt(&list, i);
    }
    for (int h = 0; h < outside.GetSize() && p >= 0; h++) {
      if (!outside[h]) continue;
      double q = OutsideFactor(network, network->GetNode(h));
      p = q < 0 ? -1.0 : VRK_positiveProduct(p, q);
    }
  } catch (const std::exception&) {
    p = -1.0;
  }
  DeleteSubnetList(&list);
  return p;
}

}  // namespace

double VRK_evidenceProbabilityWide(VRK_network* network) { return JointreeEvidenceProbability(network, true); }

// A product of small entries can underflow in the trees' doubles while the
// evidence is possible, or lose digits in a subnormal result, and a quotient
// by a subnormal sum can overflow: a computation that left the range of
// doubles is done again in extended range, which decides; where its tables
// do not fit, the doubles' result stands only if it is positive and met no
// infinity or NaN.
int VRK_network::ProbabilityOfEvidenceJointree(double& prob) {
  bool underflowed, overflowed;
  {
    VRK_underflowWatch watch;
    prob = JointreeEvidenceProbability(this, false);
    underflowed = watch.Underflowed();
    overflowed = watch.LeftRangeUpwards();
  }
  if (underflowed && prob >= 0) {
    const double wide = JointreeEvidenceProbability(this, true);
    // Where the extended range does not fit, a 0 of the doubles' may be a
    // loss and a result that met an infinity or NaN is none: no answer.
    if (wide >= 0)
      prob = wide;
    else if (prob == 0 || overflowed || !std::isfinite(prob))
      prob = -1;
  }
  return prob >= 0 ? 0 : -42;
}
