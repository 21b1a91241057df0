#include "formats/native/held_content.h"

#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/node.h"

bool VRK_hasObservationCosts(const VRK_node& node) {
  if (node.GetCostParents().GetSize() > 0) return true;
  const VRK_doubleArray& items = node.GetCost().GetItems();
  for (int i = 0; i < items.GetSize(); i++)
    if (!(items[i] == 0)) return true;
  return false;
}

const char* VRK_unheldContent(const VRK_node& node, const VRK_heldContent& held) {
  // Anchor and terminal nodes too: they join the plate's first and last
  // slices, which an ordinary network written in their place would not.
  if (!held.temporal && node.GetTemporalType() != 0) return "temporal nodes";
  if (held.diagnosis) return nullptr;
  if (node.GetDiagType() == VRK_node::kDiagTarget) return "diagnosis targets";
  if (node.GetDiagType() == VRK_node::kDiagObservation) return "diagnosis observations";
  if (VRK_hasObservationCosts(node)) return "observation costs";
  return nullptr;
}
