/*
 * Copies interventions in a single pass with no undoing: after a refusal, the values entered
 * before it stay in the target.
 */
#include "network/controlled_values.h"

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

int VRK_enterControlledValues(const VRK_network& from, VRK_network& to, int* failed) {
  for (int h = from.GetFirstNode(); h >= 0; h = from.GetNextNode(h)) {
    const VRK_nodeVal* source = from.GetNode(h)->GetValue();
    VRK_node* target = to.GetNode(h);
    // Ordinary evidence in the source is passed over too.
    if (!source->IsControlled() || target == nullptr) continue;
    int status = target->GetValue()->ControlValue(source->GetEvidence());
    if (status == 0) continue;
    if (failed != nullptr) *failed = h;
    return status;
  }
  return 0;
}
