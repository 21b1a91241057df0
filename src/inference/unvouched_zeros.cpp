#include "inference/unvouched_zeros.h"

#include <cfenv>
#include <limits>

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/underflow_watch.h"
#include "inference/piece_evidence.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_node.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The exception flags as they were, whatever the checks raise: a check
// underflows as any propagation may, and says nothing about the answer.
class KeptFlags {
 public:
  KeptFlags() : flags_(std::fetestexcept(VRK_underflowWatch::kWatched)) {}
  ~KeptFlags() {
    std::feclearexcept(VRK_underflowWatch::kWatched);
    if (flags_ != 0) std::feraiseexcept(flags_);
  }
  KeptFlags(const KeptFlags&) = delete;
  KeptFlags& operator=(const KeptFlags&) = delete;

 private:
  int flags_;
};

}  // namespace

VRK_unvouchedZeros VRK_settleUnvouchedZeros(VRK_network* network) {
  VRK_unvouchedZeros result;
  KeptFlags kept;
  VRK_subnetList* list = nullptr;
  // The sub-networks the extended range would have answered: every root
  // kept, so that a piece's evidence is its tables' own.
  if (!TryBuildRelevantSubnets(&list, network, VRK_subnetBuilder::kImpliedEvidence, &result.why)) {
    result.decided = false;
    return result;
  }
  if (list == nullptr) return result;
  VRK_subnetListOwner owner(list);
  const bool hasTargets = network->GetNumberOfTargets() > 0;
  for (int i = 0; i < list->GetSize(); i++) {
    VRK_subnet* subnet = (*list)[i];
    // A sub-network of one node is answered from its own table, exactly.
    if (subnet->GetSize() < 2) continue;
    for (int k = 0; k < subnet->GetSize(); k++) {
      VRK_subnetNode* record = (*subnet)[k];
      if (record->node == nullptr || record->evidence >= 0 || !record->IsWanted(hasTargets)) continue;
      VRK_nodeVal* value = record->node->GetValue();
      VRK_matrix* belief = value->GetMatrix();
      if (!value->IsValid() || belief == nullptr) continue;
      for (int j = 0; j < belief->GetSize() && j < record->GetOutcomeCount(); j++) {
        if ((*belief)[j] != 0) continue;
        record->evidence = j;
        const VRK_pieceEvidence verdict = VRK_checkPieceEvidence(subnet, 0, &result.why);
        record->evidence = -1;
        if (verdict == VRK_pieceEvidence::kPossible) {
          (*belief)[j] = std::numeric_limits<double>::denorm_min();
          result.raised++;
        } else if (verdict == VRK_pieceEvidence::kImpossible) {
          result.impossible++;
        } else {
          result.decided = false;
          result.node = record->node->GetHandle();
          result.outcome = j;
          return result;
        }
      }
    }
    DeleteSubnetAt(&list, i);
  }
  result.why.clear();
  return result;
}
