// A finding cleared while the propagated evidence is all that the evidence
// implies (implied_support.h): only what the finding reached is derived
// again.
//
// The implied findings that rested on the cleared finding, directly or
// through one another, are those whose family holds the node or one of them
// (a family holds a node when the node is its child or one of its parents).
// They go. Every other implied finding was derived from members of its
// family that keep their evidence, so it still follows. Only the families
// that hold the node or one of the findings gone lost evidence: testing them
// again, and propagating on from every finding that gives, derives exactly
// what still follows, as deriving everything afresh would, at the cost of
// what the cleared finding reached.
//
// A controlled node set free is no finding cleared: its table comes back as
// a rule, which may contradict the evidence left. Where propagation meets
// such a contradiction, and so what it derived by then and what it logs,
// depends on where it starts; setting a node free therefore derives
// everything afresh, from the evidence nodes in handle order, as every
// other derivation does (VRK_network::OnInterventionLifting).
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// (handle, outcome) of the listed nodes that hold propagated evidence, by
// handle, each once.
std::vector<std::pair<int, int>> ImpliedAmong(VRK_network& net, std::vector<int> nodes) {
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  std::vector<std::pair<int, int>> implied;
  for (int h : nodes) {
    const VRK_node* node = net.GetNode(h);
    if (node != nullptr && node->GetValue()->HasPropagatedEvidence()) implied.push_back({h, node->GetValue()->GetEvidence()});
  }
  return implied;
}

}  // namespace

void VRK_network::RederiveAfterClearing(int handle, std::vector<std::pair<int, int>>& before,
                                        std::vector<std::pair<int, int>>& after) {
  // The node, then every implied finding resting on a node already taken.
  std::vector<int> reached = {handle};
  propagationStamps_.Begin(GetSlotCount());
  propagationStamps_.FirstVisit(handle);
  auto takeRestingOn = [&](int family) {
    const VRK_node* child = GetNode(family);
    if (child == nullptr) return;
    auto take = [&](int member) {
      if (propagationStamps_.Visited(member)) return;
      if (!slots_[member]->GetValue()->HasPropagatedEvidence() || impliedSupport_.FamilyOf(member) != family) return;
      propagationStamps_.FirstVisit(member);
      reached.push_back(member);
    };
    take(family);
    for (int k = 0; k < child->Parents().GetSize(); k++) take(child->Parents()[k]);
  };
  for (size_t i = 0; i < reached.size(); i++) {
    const VRK_node* node = GetNode(reached[i]);
    if (node == nullptr) continue;
    takeRestingOn(reached[i]);
    for (int k = 0; k < node->Children().GetSize(); k++) takeRestingOn(node->Children()[k]);
  }

  // The families holding one of them, each once.
  std::vector<int> families;
  propagationStamps_.Begin(GetSlotCount());
  for (int h : reached) {
    const VRK_node* node = GetNode(h);
    if (node == nullptr) continue;
    if (propagationStamps_.FirstVisit(h)) families.push_back(h);
    for (int k = 0; k < node->Children().GetSize(); k++)
      if (propagationStamps_.FirstVisit(node->Children()[k])) families.push_back(node->Children()[k]);
  }

  before = ImpliedAmong(*this, reached);
  impliedEdits_++;
  for (size_t i = 1; i < reached.size(); i++) slots_[reached[i]]->GetValue()->ClearPropagatedEvidence();
  impliedEdits_--;
  // Every node that gains propagated evidence is appended to the list.
  size_t listed = propagated_.size();
  std::vector<std::string> met;
  int status = PropagateInFamilies(families, &met);
  std::vector<int> changing = reached;
  changing.insert(changing.end(), propagated_.begin() + static_cast<std::ptrdiff_t>(listed), propagated_.end());
  after = ImpliedAmong(*this, changing);
  // Less evidence contradicts nothing the evidence before did not; should
  // it all the same, the evidence left contradicts itself.
  if (status != 0) {
    impliedSupport_.SetContradicted();
    LogNewContradiction(std::move(met));
  }
  CompactPropagatedList();
}

void VRK_network::CompactPropagatedList() {
  if (propagated_.size() < 64 || propagated_.size() < 2 * propagatedKept_) return;
  propagationStamps_.Begin(GetSlotCount());
  std::vector<int> kept;
  for (int h : propagated_)
    if (IsValidHandle(h) && slots_[h]->GetValue()->HasPropagatedEvidence() && propagationStamps_.FirstVisitGrowing(h))
      kept.push_back(h);
  propagated_.swap(kept);
  propagatedKept_ = propagated_.size();
}
