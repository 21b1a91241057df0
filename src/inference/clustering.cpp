// Algorithm code 0: one junction tree per relevant sub-network within the
// clique-weight limit of the network property VRK_CLUSTERING_INITIAL_THRESHOLD,
// falling back to relevance decomposition when a tree does not fit.
#include "inference/clustering.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/memory_budget.h"
#include "inference/update_memory.h"
#include "foundation/user_properties.h"
#include "inference/jointree.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_jointree_adapter.h"
#include "inference/triangulator.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const int kJointreeMode = VRK_subnetBuilder::kAbsorbRoots | VRK_subnetBuilder::kImpliedEvidence |
                          VRK_subnetBuilder::kDecomposeNoisyMax;

// Blocks the network keeps from its last update are reused by this one, so
// they count as memory the tree already has.
int64_t KeptByNetwork(VRK_network* network) {
  VRK_updateMemory* memory = network->GetUpdateMemory();
  return memory != nullptr ? static_cast<int64_t>(memory->KeptBytes()) : 0;
}

// Whether the tree fits the clique-weight limit and the memory the system
// can still give; its tables are allocated only after this. The limit is on
// the entries of all clique tables, rebuilt or not (they are the work of the
// update). The memory is what the update really keeps (see
// VRK_jointree::EstimateMemory): its stored clique tables, separators,
// messages and merged potentials; the cliques of 2^17 entries or more are
// rebuilt block by block and never stored. An unlimited triangulation fails
// the limit exactly when a limited one with the same criterion would, so the
// tree is triangulated once and then held against the limit. A refusal is
// noted with the size needed.
bool TreeFits(VRK_network* network, VRK_jointree& tree, int64_t limit) {
  const int64_t weight = tree.GetTotalWeight();
  const int64_t effective = VRK_triangulator::EffectiveLimit(limit);
  tree.BuildCliques();
  const VRK_jointree::MemoryNeed need = tree.EstimateMemory();
  const int64_t bytes = need.Bytes();
  std::string message;
  if (weight > effective) {
    message = "The junction tree needs " + std::to_string(weight) + " table entries (" + VRK_byteText(bytes) +
              "), more than the clique-weight limit of " + std::to_string(effective);
    network->NoteTableRefusal(message);
    return false;
  }
  if (need.rebuiltEntries > VRK_jointree::kMaxRebuiltEntries) {
    network->NoteTableRefusal("The junction tree would rebuild " + std::to_string(need.rebuiltEntries) +
                              " table entries, more than an update goes through (" +
                              std::to_string(VRK_jointree::kMaxRebuiltEntries) + ")");
    return false;
  }
  if (bytes < kCheckedBlockBytes ||
      VRK_fitsInMemory(bytes, "The junction tree", &message, KeptByNetwork(network)))
    return true;
  message += " (" + std::to_string(weight) + " table entries)";
  network->NoteTableRefusal(message);
  return false;
}

bool SolveSubnet(VRK_network* network, VRK_subnet* subnet, unsigned char* pending, int64_t limit,
                 int* zeroCount) {
  if (subnet->GetSize() == 1) {
    VRK_subnetNode* record = (*subnet)[0];
    record->StorePotentialAsBelief();
    if (pending != nullptr && record->node != nullptr) pending[record->node->GetHandle()] = 0;
    return true;
  }
  VRK_subnetJointreeAdapter adapter(subnet, zeroCount);
  std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter);
  if (!tree || !TreeFits(network, *tree, limit)) return false;
  return tree->Propagate(pending);
}

}  // namespace

// An observed node cut off from every other node by the evidence, whose
// observation has probability 0, makes the evidence impossible just as a
// marginal that sums to zero does; the junction trees never see it, so it is
// reported here in the same words.
void ReportImpossibleObservations(VRK_network* network, const VRK_subnetList& list, int* zeroCount) {
  const VRK_intArray& impossible = list.ImpossibleObservations();
  for (int i = 0; i < impossible.GetSize(); i++) {
    const VRK_node* node = network->GetNode(impossible[i]);
    const char* id = node != nullptr ? node->GetId() : nullptr;
    if (id != nullptr && id[0] != '\0')
      network->GetLogger()->ErrorF(-43, "All potential entries are zeros for node %s", id);
    else
      network->GetLogger()->ErrorF(-43, "All potential entries are zeros for node with handle %d",
                                   impossible[i]);
    if (zeroCount != nullptr) ++*zeroCount;
  }
}

std::unique_ptr<VRK_jointree> TriangulateSubnet(VRK_subnetJointreeAdapter& adapter) {
  std::unique_ptr<VRK_jointree> tree(new VRK_jointree(&adapter));
  if (adapter.HasHeuristicProperty()) {
    if (!tree->Triangulate(-1)) tree.reset();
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
  if (!ok) tree.reset();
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
  if (!TryBuildRelevantSubnets(&list, network, kJointreeMode)) return false;
  if (list == nullptr) return true;
  VRK_subnetListOwner owner(list);
  ReportImpossibleObservations(network, *list, zeroCount);
  if (pending != nullptr) ClearObservedFlags(*list, pending);
  if (network->GetNumberOfTargets() == 1) limit = -1;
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
      network->NoteTableRefusal(std::string("The junction tree could not be built: ") + e.what());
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
  int64_t limit = GetUserProperties().GetIntProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", 0);
  bool fallback = GetNumberOfTargets() != 1 &&
                  GetUserProperties().FindProperty("VRK_REL_DECOMP_DISABLE_FALLBACK") < 0;
  if (!fallback) return ClusterSubnets(this, nullptr, limit, &zeros) ? (zeros == 0 ? 0 : -43) : -42;
  VRK_pendingFlags pending;
  if (!MarkWantedNodes(this, pending)) return -42;
  if (ClusterSubnets(this, pending.Items(), limit, &zeros, true)) return zeros == 0 ? 0 : -43;
  return DecomposeWantedNodes(this, pending, true, zeros);
}
