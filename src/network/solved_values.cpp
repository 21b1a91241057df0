// The values an influence-diagram solve writes are indexed by scenario nodes
// (decisions and the observations made before them): beliefs and expected
// utilities given each configuration of those nodes. They answer to changes
// the ordinary relevance walk cannot see, and to the indexing nodes' own
// outcomes.
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

void VRK_network::InvalidateSolvedValues() {
  if (!solvedValues_) return;
  solvedValues_ = false;
  MarkValuesStale(false);
}

// Only solves index values: a network never solved pays nothing here, and
// one whose indexed values are all gone stops looking (deleting every node
// of a solved diagram costs one pass per node until then).
void VRK_network::DropValuesIndexedBy(int handle) {
  if (!indexedValues_) return;
  bool indexed = false;
  for (VRK_node* node : slots_) {
    if (node == nullptr) continue;
    VRK_nodeVal* value = node->GetValue();
    const VRK_intArray& parents = value->GetIndexingParents();
    // A value with evidence holds one cell per outcome and no indexing
    // parents.
    if (!value->HasEvidence() && parents.FindPosition(handle) >= 0) {
      value->ClearIndexingParents();
      value->MarkInvalid();
    }
    indexed = indexed || parents.GetSize() > 0;
  }
  indexedValues_ = indexed;
}
