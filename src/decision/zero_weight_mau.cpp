/*
 * Walks every node of the network and logs one warning for each MAU node whose weight table holds
 * nothing but zeros. It only reads the definitions, so the network's numbers stay as they are.
 */
#include "decision/zero_weight_mau.h"

#include <string>

#include "definitions/node_def.h"
#include "equations/mau_def.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

void VRK_warnZeroWeightMauNodes(VRK_network& network) {
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    if (node->GetType() != VRK_nodeDef::kMau) continue;
    const VRK_mau* mau = static_cast<const VRK_mau*>(node->GetDefinition());
    VRK_intArray utilities;
    mau->GetUtilityParents(utilities);
    const VRK_matrix* weights = mau->GetDefinitionMatrix();
    // An expression leaves no plain weights to judge, and an empty table would pass the loop below
    // as all 0 without holding a weight.
    if (mau->GetExpressionMatrix() != nullptr || utilities.GetSize() == 0 || weights == nullptr ||
        weights->GetSize() == 0)
      continue;
    bool zero = true;
    // Stops at the first weight other than 0: 0, 0.3, 0 ends after two entries, with no warning.
    for (int i = 0; i < weights->GetSize() && zero; i++) zero = (*weights)[i] == 0;
    if (!zero) continue;
    const std::string text = std::string("Warning: every weight of multi-attribute utility node '") +
                             node->GetMessageName() +
                             "' is 0: it is worth 0 whatever its utility parents are worth, and adds nothing to "
                             "the expected utility of any choice (give it the weights of its parents)";
    network.GetLogger()->Log(0, text.c_str());
  }
}
