// Algorithm code 0: one junction tree per relevant sub-network within the
// clique-weight limit of the network property VRK_CLUSTERING_INITIAL_THRESHOLD,
// falling back to relevance decomposition when a tree does not fit.
#include "inference/clustering.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/fault_text.h"
#include "foundation/memory_budget.h"
#include "foundation/user_properties.h"
#include "inference/jointree.h"
#include "inference/piece_evidence.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_jointree_adapter.h"
#include "inference/triangulator.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const int kJointreeMode = VRK_subnetBuilder::kAbsorbRoots | VRK_subnetBuilder::kImpliedEvidence |
                          VRK_subnetBuilder::kDecomposeNoisyMax;

bool TreeFits(VRK_network* network, VRK_jointree& tree, int64_t limit) {
  std::string why;
  if (VRK_treeFitsLimit(tree, limit, &why)) return true;
  network->NoteTableRefusal(why);
  return false;
}

void ReportZeroNode(VRK_network* network, int handle, int* zeroCount) {
  const VRK_node* node = network->GetNode(handle);
  const char* id = node != nullptr ? node->GetMessageName() : nullptr;
  if (id != nullptr && id[0] != '\0')
    network->GetLogger()->ErrorF(-43, "All potential entries are zeros for node %s", id);
  else
    network->GetLogger()->ErrorF(-43, "All potential entries are zeros for node with handle %d", handle);
  if (zeroCount != nullptr) ++*zeroCount;
}

// The first node of the sub-network that needs a posterior (wanted or
// flagged, without evidence), or null.
const VRK_subnetNode* FirstOpen(const VRK_subnet* subnet, const unsigned char* pending, bool hasTargets) {
  for (int i = 0; i < subnet->GetSize(); i++) {
    const VRK_subnetNode* r = (*subnet)[i];
    if (r->node == nullptr || r->evidence >= 0) continue;
    if (r->IsWanted(hasTargets) || (pending != nullptr && pending[r->node->GetHandle()] != 0)) return r;
  }
  return nullptr;
}

bool SolveSubnet(VRK_network* network, VRK_subnet* subnet, unsigned char* pending, int64_t limit,
                 int* zeroCount) {
  if (subnet->GetSize() == 1) {
    VRK_subnetNode* record = (*subnet)[0];
    record->StorePotentialAsBelief();
    if (pending != nullptr && record->node != nullptr) pending[record->node->GetHandle()] = 0;
    return true;
  }
  // Every target of the piece is observed: no posterior is wanted, and a
  // tree would never sum the piece's evidence, which must still be possible
  // (the target shows its outcome only when it is).
  bool hasTargets = network->GetNumberOfTargets() > 0;
  if (FirstOpen(subnet, pending, hasTargets) == nullptr) {
    std::string why;
    VRK_pieceEvidence verdict = VRK_checkPieceEvidence(subnet, limit, &why);
    if (verdict == VRK_pieceEvidence::kUnchecked) {
      network->NoteTableRefusal(why);
      return false;
    }
    if (verdict == VRK_pieceEvidence::kImpossible) {
      // Named after its first target, else its first node.
      int named = -1;
      for (int i = 0; i < subnet->GetSize(); i++) {
        const VRK_subnetNode* r = (*subnet)[i];
        if (r->node == nullptr) continue;
        if (named < 0 || r->IsWanted(hasTargets)) named = r->node->GetHandle();
        if (r->IsWanted(hasTargets)) break;
      }
      ReportZeroNode(network, named, zeroCount);
    }
    return true;
  }
  VRK_subnetJointreeAdapter adapter(subnet, zeroCount);
  std::string failure;
  std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter, &failure);
  if (!tree) {
    network->NoteTableRefusal(failure);
    return false;
  }
  if (!TreeFits(network, *tree, limit)) return false;
  if (tree->Propagate(pending)) return true;
  if (!tree->MemoryRefusal().empty()) network->NoteTableRefusal(tree->MemoryRefusal());
  return false;
}

}  // namespace

// An unlimited triangulation fails the limit exactly when a limited one with
// the same criterion would, so a tree is triangulated once and then held
// against the limit. Whether the memory the update keeps is there (see
// VRK_jointree::EstimateMemory), and the limit on rebuilt entries, are
// checked where the tables are laid out (VRK_jointree::InitCliques), before
// any is allocated.
bool VRK_treeFitsLimit(const VRK_jointree& tree, int64_t limit, std::string* why) {
  const int64_t weight = tree.GetTotalWeight();
  const int64_t effective = VRK_triangulator::EffectiveLimit(limit);
  if (weight <= effective) return true;
  const int64_t bytes = weight > INT64_MAX / 8 ? INT64_MAX : weight * 8;
  if (why != nullptr)
    *why = "The junction tree needs " + std::to_string(weight) + " clique table entries (" + VRK_byteText(bytes) +
           " at 8 bytes each), more than the clique-weight limit of " + std::to_string(effective) + "; " +
           tree.LargestCliqueText();
  return false;
}

// An observed node cut off from every other node by the evidence, whose
// observation has probability 0, makes the evidence impossible just as a
// marginal that sums to zero does; the junction trees never see it, so it is
// reported here in the same words.
void ReportImpossibleObservations(VRK_network* network, const VRK_subnetList& list, int* zeroCount) {
  const VRK_intArray& impossible = list.ImpossibleObservations();
  for (int i = 0; i < impossible.GetSize(); i++) ReportZeroNode(network, impossible[i], zeroCount);
}

namespace {

// A belief update refused for a clique of too many nodes may still be made
// by an algorithm that builds no junction tree.
std::string BeliefUpdateFailure(const VRK_jointree& tree, const std::string& criteriaTried = std::string()) {
  std::string why = tree.TriangulationFailure(criteriaTried);
  if (tree.FailedForMembers())
    why += "; or update with a sampling algorithm (1 logic sampling, 3 and 5 likelihood weighting, 4 "
           "self-importance, 6 backward sampling, 7 adaptive importance, 8 EPIS) or loopy propagation (9), which "
           "make no cliques";
  return why;
}

}  // namespace

std::unique_ptr<VRK_jointree> TriangulateSubnet(VRK_subnetJointreeAdapter& adapter, std::string* failure) {
  std::unique_ptr<VRK_jointree> tree(new VRK_jointree(&adapter));
  auto failed = [&](const VRK_jointree& why) {
    if (failure != nullptr) *failure = BeliefUpdateFailure(why);
    return nullptr;
  };
  if (adapter.HasHeuristicProperty()) {
    if (!tree->Triangulate(-1)) return failed(*tree);
    return tree;
  }
  adapter.SetTriangulationHeuristic(1);
  bool ok = tree->Triangulate(-1);
  int64_t worth = std::max<int64_t>(kCompareCriteriaAbove, kCompareEntriesPerNode * adapter.GetNodeCount());
  if (ok && tree->GetTotalWeight() <= worth) return tree;
  // The second tree is taken only when its tables are at least a factor
  // kFillInGain smaller; under that limit its triangulation gives up as soon
  // as it cannot be.
  adapter.SetTriangulationHeuristic(2);
  std::unique_ptr<VRK_jointree> byFillIn(new VRK_jointree(&adapter));
  int64_t needed = ok ? std::max<int64_t>(1, static_cast<int64_t>(tree->GetTotalWeight() / kFillInGain)) : -1;
  if (byFillIn->Triangulate(needed)) return byFillIn;
  adapter.SetTriangulationHeuristic(1);
  if (!ok) {
    // Both criteria failed, the second without a limit of its own.
    if (failure != nullptr) *failure = BeliefUpdateFailure(*tree, "elimination criteria 1 and 2, both tried");
    return nullptr;
  }
  return tree;
}

namespace {

// The observed nodes of the sub-networks need no posterior: their values
// hold their evidence (the build wrote those it derived).
void ClearObservedFlags(const VRK_subnetList& list, unsigned char* pending) {
  for (int i = 0; i < list.GetSize(); i++) {
    const VRK_subnet* subnet = list[i];
    for (int k = 0; subnet != nullptr && k < subnet->GetSize(); k++) {
      const VRK_subnetNode* record = (*subnet)[k];
      if (record->evidence >= 0 && record->node != nullptr) pending[record->node->GetHandle()] = 0;
    }
  }
}

}  // namespace

bool ClusterSubnets(VRK_network* network, unsigned char* pending, int64_t limit, int* zeroCount,
                    bool keepGoing) {
  VRK_subnetList* list = nullptr;
  std::string why;
  if (!TryBuildRelevantSubnets(&list, network, kJointreeMode, &why)) {
    network->NoteTableRefusal(why);
    return false;
  }
  if (list == nullptr) return true;
  VRK_subnetListOwner owner(list);
  // A question about one node is asked as narrowly as it can be: no smaller
  // piece would answer it, so its tree runs whatever its weight, held back
  // only by the memory the update can have (checked where the tables are laid
  // out). The relevance decomposition answers the hardest networks this way,
  // one node at a time.
  if (network->GetNumberOfTargets() == 1) limit = kNoWeightLimit;
  // Before any tree: a piece to check that does not fit fails the call as a
  // tree of the wanted nodes would, with nothing answered, so that a caller
  // that goes on with smaller groups of them checks it again.
  if (!VRK_checkDependedPieces(*list, limit, &why)) {
    network->NoteTableRefusal(why);
    return false;
  }
  ReportImpossibleObservations(network, *list, zeroCount);
  if (pending != nullptr) ClearObservedFlags(*list, pending);
  bool all = true;
  for (int i = 0; i < list->GetSize(); i++) {
    bool solved;
    // Tables that do not fit in memory, or whose size cannot be counted,
    // make the tree fail like one over the weight limit.
    try {
      solved = SolveSubnet(network, (*list)[i], pending, limit, zeroCount);
    } catch (const std::bad_alloc& e) {
      network->NoteTableRefusal(VRK_outOfMemoryText(e, "while building a junction tree"));
      solved = false;
    } catch (const std::exception& e) {
      network->NoteTableRefusal("The junction tree could not be built: " + VRK_faultText(e));
      solved = false;
    }
    DeleteSubnetAt(&list, i);
    if (!solved) {
      if (!keepGoing) return false;
      all = false;
    }
  }
  return all;
}

// When a tree does not fit and the fallback is open, the trees that did fit
// have answered their nodes: the relevance decomposition goes on with the
// nodes left (their flags), not with the whole network again.
int VRK_network::UpdateBeliefsClustering() {
  int zeros = 0;
  int64_t limit = GetUserProperties().GetIntProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", kDefaultWeightLimit);
  bool fallback = GetNumberOfTargets() != 1 &&
                  GetUserProperties().FindProperty("VRK_REL_DECOMP_DISABLE_FALLBACK") < 0;
  if (!fallback) return ClusterSubnets(this, nullptr, limit, &zeros) ? (zeros == 0 ? 0 : -43) : -42;
  VRK_pendingFlags pending;
  if (!MarkWantedNodes(this, pending)) return -42;
  if (ClusterSubnets(this, pending.Items(), limit, &zeros, true)) return zeros == 0 ? 0 : -43;
  return DecomposeWantedNodes(this, pending, true, zeros);
}
