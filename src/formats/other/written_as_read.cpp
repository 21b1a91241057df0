/*
 * Settles the network identifier and node centres on which the XMLBIF reader and writer have to
 * agree. The identifier search learns what is taken only through its callback, so the nodes must
 * exist before it runs. For centres, the one-place test chooses between copying stored positions
 * and computing a layout.
 */
#include "formats/other/written_as_read.h"

#include "foundation/screen_info.h"
#include "network/layout_options.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "network/submodel_set.h"

std::string VRK_networkIdBesideNodes(const std::string& id,
                                     const std::function<bool(const std::string&)>& heldByNode) {
  if (!heldByNode(id)) return id;
  // The first try has no number: with "asia" and "asia_net" both held, n = 1 gives "asia_net1".
  // The loop ends only when heldByNode answers false.
  for (int n = 0;; n++) {
    std::string other = id + "_net" + (n > 0 ? std::to_string(n) : std::string());
    if (!heldByNode(other)) return other;
  }
}

bool VRK_allAtOnePlace(const VRK_network& network) {
  // This also covers the empty network, which has no first node to compare with.
  if (network.GetNumberOfNodes() < 2) return false;
  const int first = network.GetFirstNode();
  const VRK_screenInfo& a = network.GetNode(first)->Header().GetScreenInfo();
  for (int h = network.GetNextNode(first); h >= 0; h = network.GetNextNode(h)) {
    const VRK_screenInfo& b = network.GetNode(h)->Header().GetScreenInfo();
    if (b.centerX != a.centerX || b.centerY != a.centerY) return false;
  }
  return true;
}

std::vector<std::pair<int, int>> VRK_writtenCentres(const VRK_network& network) {
  // Handles index this directly, so it is sized by slots, not by the node count, which gaps would
  // make too small.
  std::vector<std::pair<int, int>> centres(static_cast<size_t>(network.GetSlotCount()), {0, 0});
  if (!VRK_allAtOnePlace(network)) {
    for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
      const VRK_screenInfo& screen = network.GetNode(h)->Header().GetScreenInfo();
      centres[static_cast<size_t>(h)] = {screen.centerX, screen.centerY};
    }
    return centres;
  }
  // The places the reader's layout gives a file without positions: boxes
  // of the size the file gives them (none has a size of its own), and never
  // of none, which would leave every node at one place again.
  const VRK_screenInfo& defaults = network.GetSubmodelSet()->NodeDefaults();
  VRK_layoutOptions options;
  options.fixedNodeSize = true;
  // Width and height fall back separately, so one usable default is kept.
  options.nodeWidth = defaults.width > 0 ? defaults.width : VRK_submodelSet::kDefaultNodeWidth;
  options.nodeHeight = defaults.height > 0 ? defaults.height : VRK_submodelSet::kDefaultNodeHeight;
  const std::vector<VRK_network::LayoutBox> boxes = network.ComputeAutoLayout(&options);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    centres[static_cast<size_t>(h)] = {boxes[static_cast<size_t>(h)].centerX, boxes[static_cast<size_t>(h)].centerY};
  return centres;
}
