// Algorithm codes 11 and 12: relevance decomposition. The wanted nodes are
// solved a few at a time, each set as the only targets of the network, so
// that relevance reduction keeps the junction trees small; a set whose trees
// do not fit the weight limit is split in halves until they do.
//
// What the pieces share is solved once. A junction tree answers every
// wanted node it meets (clearing its pending flag), not only its targets, so
// the decomposition first tries all wanted nodes together: every
// sub-network whose tree fits is answered whole, and only the nodes of the
// trees that do not fit are taken in groups (code 11: of
// VRK_REL_DECOMP_THRESHOLD, 32, in reverse topological order; code 12: all
// of them, halved). A group's tree covers the group's whole relevant region
// and answers every node of it still pending, so later groups take only
// nodes outside the regions already solved. Observed nodes need no
// posterior (their values are their evidence) and join no group. On a chain
// the first try answers everything with one tree, where groups of 32 solved
// one after another would each build and sum out the whole chain above
// them; on a network whose one tree is just above the limit, the groups
// fail fast (relevance reduction and triangulation only) down to one node,
// which runs without limit (one target) and answers the others too.
#include <exception>
#include <new>

#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/memory_budget.h"
#include "foundation/user_properties.h"
#include "inference/clustering.h"
#include "network/network.h"
#include "network/node.h"

namespace {

typedef VRK_smallArray<int, 32> Group;

// Notes why the update failed when the decomposition's own lists of nodes,
// of one entry per node slot of `entryBytes` bytes, did not fit.
void NoteListRefusal(VRK_network* network, int64_t entryBytes) {
  try {
    network->NoteTableRefusal(VRK_needAndLeftText("for the lists of the nodes to answer",
                                                  (network->GetLastNode() + 1) * entryBytes, ""));
  } catch (const std::bad_alloc&) {
    // The update still fails with -42, in the general words.
  }
}

int64_t Property(const VRK_network* network, const char* id, int def) {
  return network->GetUserProperties().GetIntProperty(id, def);
}

// Sets the network's targets aside (their flags into `saved`, empty when it
// has none) and clears them.
bool SetTargetsAside(VRK_network* network, VRK_pendingFlags& saved) {
  try {
    saved.Flush();
    if (network->GetNumberOfTargets() == 0) return true;
    saved.SetSize(network->GetLastNode() + 1);
    saved.Fill(0);
    for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h))
      saved[h] = network->GetNode(h)->IsTarget() ? 1 : 0;
    network->ClearAllTargets();
    return true;
  } catch (const std::bad_alloc&) {
    NoteListRefusal(network, 1);
    return false;
  }
}

void RestoreTargets(VRK_network* network, const VRK_pendingFlags& saved) {
  for (int h = 0; h < saved.GetSize(); h++)
    if (saved[h] && network->GetNode(h) != nullptr) network->SetTarget(h, true);
}

bool SolveHalves(VRK_network* network, VRK_pendingFlags& pending, const int* handles, int count,
                 int64_t limit, int* zeros);

// Tries the second half first, and the first only when the second succeeded.
bool SplitAndSolve(VRK_network* network, VRK_pendingFlags& pending, const int* handles, int count,
                   int64_t limit, int* zeros) {
  int h = count / 2;
  if (!SolveHalves(network, pending, handles + h, count - h, limit, zeros)) return false;
  return SolveHalves(network, pending, handles, h, limit, zeros);
}

bool SolveHalves(VRK_network* network, VRK_pendingFlags& pending, const int* handles, int count,
                 int64_t limit, int* zeros) {
  if (count <= 0) return true;
  bool any = false;
  for (int i = 0; i < count; i++)
    if (pending[handles[i]]) {
      network->SetTarget(handles[i], true);
      any = true;
    }
  if (!any) return true;
  bool solved = ClusterSubnets(network, pending.Items(), limit, zeros, true);
  network->ClearAllTargets();
  if (solved) return true;
  if (count == 1) return false;
  return SplitAndSolve(network, pending, handles, count, limit, zeros);
}

bool SolveGroup(VRK_network* network, VRK_pendingFlags& pending, const Group& group,
                int64_t firstLimit, int64_t halvesLimit, int* zeros) {
  int count = group.GetSize();
  // A group of one node is that node's only target: it runs without limit.
  int64_t limit = count == 1 ? kNoWeightLimit : firstLimit;
  for (int i = 0; i < count; i++) network->SetTarget(group[i], true);
  bool solved = ClusterSubnets(network, pending.Items(), limit, zeros, true);
  for (int i = 0; i < count; i++) network->SetTarget(group[i], false);
  if (solved) return true;
  if (count == 1) return false;
  return SplitAndSolve(network, pending, group.Items(), count, halvesLimit, zeros);
}

bool AnyPending(const VRK_pendingFlags& pending) {
  for (int h = 0; h < pending.GetSize(); h++)
    if (pending[h]) return true;
  return false;
}

// 0 when every piece was solved; -43 when, besides, some marginal summed to
// zero (impossible evidence), as the clustering algorithm reports it; -42
// when a piece could not be solved.
int Status(bool solved, int zeros) {
  if (!solved) return -42;
  return zeros == 0 ? 0 : -43;
}

}  // namespace

bool MarkWantedNodes(VRK_network* network, VRK_pendingFlags& pending) {
  try {
    pending.SetSize(network->GetLastNode() + 1);
    pending.Fill(0);
    bool targets = network->GetNumberOfTargets() > 0;
    for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
      const VRK_node* node = network->GetNode(h);
      pending[h] = (!targets || node->IsTarget()) && !node->GetValue()->HasEvidence() ? 1 : 0;
    }
    return true;
  } catch (const std::bad_alloc&) {
    NoteListRefusal(network, 1);
    return false;
  }
}

int DecomposeWantedNodes(VRK_network* network, VRK_pendingFlags& pending, bool triedAll, int zeros) {
  int groupSize = static_cast<int>(Property(network, "VRK_REL_DECOMP_THRESHOLD", 32));
  int64_t firstLimit = Property(network, "VRK_REL_DECOMP_THRESHOLD3", kDefaultWeightLimit);
  int64_t halvesLimit = firstLimit != kDefaultWeightLimit
                            ? firstLimit
                            : Property(network, "VRK_REL_DECOMP_THRESHOLD2", kDefaultWeightLimit);
  // The first try is the clustering's own pass, under the first-try limit:
  // with the network's targets, so that it also meets every observation that
  // makes the evidence impossible.
  if (!triedAll) ClusterSubnets(network, pending.Items(), firstLimit, &zeros, true);
  // When the first try answered every wanted node no group is left to solve.
  if (!AnyPending(pending)) return Status(true, zeros);
  VRK_pendingFlags saved;
  if (!SetTargetsAside(network, saved)) return -42;
  bool solved = true;
  try {
    VRK_intArray order(network->GetPartialOrder());
    Group group;
    for (int i = order.GetSize() - 1; i >= 0 && solved; i--) {
      if (!pending[order[i]]) continue;
      group.Add(order[i]);
      if (group.GetSize() == groupSize) {
        solved = SolveGroup(network, pending, group, firstLimit, halvesLimit, &zeros);
        group.Flush();
      }
    }
    if (solved && group.GetSize() > 0)
      solved = SolveGroup(network, pending, group, firstLimit, halvesLimit, &zeros);
  } catch (const std::bad_alloc&) {
    NoteListRefusal(network, static_cast<int64_t>(sizeof(int)));
    solved = false;
  }
  network->ClearAllTargets();
  RestoreTargets(network, saved);
  return Status(solved, zeros);
}

int VRK_network::UpdateBeliefsRelevanceDecomposition() {
  VRK_pendingFlags pending;
  if (!MarkWantedNodes(this, pending)) return -42;
  return DecomposeWantedNodes(this, pending, false, 0);
}

// All wanted nodes are tried as one group (with the network's targets, as
// the clustering algorithm does); the nodes left are halved.
int VRK_network::UpdateBeliefsRelevanceDecomposition2() {
  int64_t limit = Property(this, "VRK_REL_DECOMP_THRESHOLD2", kDefaultWeightLimit);
  VRK_pendingFlags pending, saved;
  if (!MarkWantedNodes(this, pending)) return -42;
  int zeros = 0;
  if (ClusterSubnets(this, pending.Items(), limit, &zeros, true)) return Status(true, zeros);
  if (!SetTargetsAside(this, saved)) return -42;
  bool solved;
  try {
    VRK_intArray order(GetPartialOrder());
    VRK_intArray wanted;
    for (int i = order.GetSize() - 1; i >= 0; i--)
      if (pending[order[i]]) wanted.Add(order[i]);
    int count = wanted.GetSize();
    solved = count < 2 ? SolveHalves(this, pending, wanted.Items(), count, limit, &zeros)
                       : SplitAndSolve(this, pending, wanted.Items(), count, limit, &zeros);
  } catch (const std::bad_alloc&) {
    NoteListRefusal(this, static_cast<int64_t>(sizeof(int)));
    solved = false;
  }
  ClearAllTargets();
  RestoreTargets(this, saved);
  return Status(solved, zeros);
}
