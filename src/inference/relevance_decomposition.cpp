// Algorithm codes 11 and 12: relevance decomposition. The wanted nodes are
// solved a few at a time, each set as the only targets of the network, so
// that relevance reduction keeps the junction trees small; a set whose trees
// do not fit the weight limit is split in halves until they do.
//
// Code 11 takes the wanted nodes in groups of VRK_REL_DECOMP_THRESHOLD (32)
// in reverse topological order; code 12 starts from one group of all of
// them. A junction tree clears the pending flag of every node it meets and
// writes its posterior, so nodes answered by an earlier group's trees are not
// solved again.
#include <exception>
#include <new>

#include "foundation/int_array.h"
#include "foundation/user_properties.h"
#include "inference/clustering.h"
#include "network/network.h"
#include "network/node.h"

namespace {

typedef VRK_smallArray<int, 32> Group;

int64_t Property(const VRK_network* network, const char* id, int def) {
  return network->GetUserProperties().GetIntProperty(id, def);
}

// Fills the pending flags with the wanted nodes and moves the targets aside.
bool TakeWantedNodes(VRK_network* network, VRK_pendingFlags& pending, VRK_pendingFlags& saved) {
  try {
    pending.SetSize(network->GetLastNode() + 1);
    pending.Fill(0);
    saved.Flush();
    bool targets = network->GetNumberOfTargets() > 0;
    for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h))
      pending[h] = !targets || network->GetNode(h)->IsTarget() ? 1 : 0;
    if (targets) {
      saved = pending;
      network->ClearAllTargets();
    }
    return true;
  } catch (const std::bad_alloc&) {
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
  bool solved = ClusterSubnets(network, pending.Items(), limit, zeros);
  network->ClearAllTargets();
  if (solved) return true;
  if (count == 1) return false;
  return SplitAndSolve(network, pending, handles, count, limit, zeros);
}

bool SolveGroup(VRK_network* network, VRK_pendingFlags& pending, const Group& group,
                int64_t firstLimit, int64_t halvesLimit, int* zeros) {
  int count = group.GetSize();
  int64_t limit = count == 1 ? 0 : firstLimit;
  for (int i = 0; i < count; i++) network->SetTarget(group[i], true);
  bool solved = ClusterSubnets(network, pending.Items(), limit, zeros);
  for (int i = 0; i < count; i++) network->SetTarget(group[i], false);
  if (solved) return true;
  if (count == 1) return false;
  return SplitAndSolve(network, pending, group.Items(), count, halvesLimit, zeros);
}

// 0 when every piece was solved; -43 when, besides, some marginal summed to
// zero (impossible evidence), as the clustering algorithm reports it; -42
// when a piece could not be solved.
int Status(bool solved, int zeros) {
  if (!solved) return -42;
  return zeros == 0 ? 0 : -43;
}

}  // namespace

int VRK_network::UpdateBeliefsRelevanceDecomposition() {
  int groupSize = static_cast<int>(Property(this, "VRK_REL_DECOMP_THRESHOLD", 32));
  int64_t firstLimit = Property(this, "VRK_REL_DECOMP_THRESHOLD3", 0);
  int64_t halvesLimit = firstLimit != 0 ? firstLimit : Property(this, "VRK_REL_DECOMP_THRESHOLD2", 0);
  VRK_pendingFlags pending, saved;
  if (!TakeWantedNodes(this, pending, saved)) return -42;
  int zeros = 0;
  bool solved = true;
  try {
    VRK_intArray order(GetPartialOrder());
    Group group;
    for (int i = order.GetSize() - 1; i >= 0 && solved; i--) {
      if (!pending[order[i]]) continue;
      group.Add(order[i]);
      if (group.GetSize() == groupSize) {
        solved = SolveGroup(this, pending, group, firstLimit, halvesLimit, &zeros);
        group.Flush();
      }
    }
    if (solved && group.GetSize() > 0)
      solved = SolveGroup(this, pending, group, firstLimit, halvesLimit, &zeros);
  } catch (const std::bad_alloc&) {
    solved = false;
  }
  ClearAllTargets();
  RestoreTargets(this, saved);
  return Status(solved, zeros);
}

int VRK_network::UpdateBeliefsRelevanceDecomposition2() {
  int64_t limit = Property(this, "VRK_REL_DECOMP_THRESHOLD2", 0);
  VRK_pendingFlags pending, saved;
  if (!TakeWantedNodes(this, pending, saved)) return -42;
  int zeros = 0;
  bool solved;
  try {
    VRK_intArray order(GetPartialOrder());
    VRK_intArray wanted;
    for (int i = order.GetSize() - 1; i >= 0; i--)
      if (pending[order[i]]) wanted.Add(order[i]);
    solved = SolveHalves(this, pending, wanted.Items(), wanted.GetSize(), limit, &zeros);
  } catch (const std::bad_alloc&) {
    solved = false;
  }
  ClearAllTargets();
  RestoreTargets(this, saved);
  return Status(solved, zeros);
}
