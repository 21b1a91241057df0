/*
 * Picks a distinct, non-empty name for each node in one pass, falling back from name to identifier
 * to a numbered form.
 */
#include "formats/other/other_format_names.h"

#include <unordered_set>

#include "network/network.h"
#include "network/node.h"

std::vector<std::string> VRK_uniqueNodeNames(const VRK_network& network) {
  std::vector<std::string> names(network.GetSlotCount());
  std::unordered_set<std::string> used;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    const char* name = node->Header().GetName();
    std::string chosen = name != nullptr ? name : "";
    if (chosen.empty() || used.count(chosen) != 0) chosen = node->GetId() != nullptr ? node->GetId() : "";
    std::string base = chosen.empty() ? std::string("Node") : chosen;
    // With "A" and "A_1" taken, a node left with "A" gets "A_2"; one with neither name nor
    // identifier starts at "Node_1".
    for (int n = 1; chosen.empty() || used.count(chosen) != 0; n++) chosen = base + "_" + std::to_string(n);
    used.insert(chosen);
    names[h] = chosen;
  }
  return names;
}
