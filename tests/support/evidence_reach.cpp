/*
 * Walks the arcs to find the nodes that bear on the wanted ones, then enumerates posteriors with
 * the set evidence of the others made certain. ReachedFrom's result has one entry per handle slot,
 * and EnumerateReached must get it with the same network, because it indexes it by handle. Tables
 * are rewritten in a copy only.
 */
#include "support/evidence_reach.h"

#include <gtest/gtest.h>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"

namespace tarsk_test {

bool HasSetEvidence(VRK_network& network, int handle) {
  return (network.GetNode(handle)->GetValue()->GetFlags() & VRK_nodeVal::kEvidence) != 0;
}

std::vector<char> ReachedFrom(VRK_network& network, const std::vector<int>& wanted, bool impliedIsEvidence) {
  const int evidenceFlags = VRK_nodeVal::kEvidence | VRK_nodeVal::kVirtual | (impliedIsEvidence ? VRK_nodeVal::kPropagated : 0);
  const size_t slots = static_cast<size_t>(network.GetSlotCount());
  std::vector<char> isWanted(slots, 0), barren(slots, 0), reached(slots, 0);
  for (int h : wanted) isWanted[static_cast<size_t>(h)] = 1;
  // Children come after their parents in the partial order: walked
  // backwards, a node's children are settled before it.
  const VRK_intArray& order = network.GetPartialOrder();
  // A leaf that is neither wanted nor has evidence has no child to clear drop, so it is barren.
  // With A -> B -> C, no evidence and A wanted, C is settled first, then B, and A stays.
  for (int i = order.GetSize() - 1; i >= 0; i--) {
    int h = order[i];
    bool drop = !isWanted[static_cast<size_t>(h)] && !(network.GetNode(h)->GetValue()->GetFlags() & evidenceFlags);
    const VRK_intArray& children = network.GetNode(h)->Children();
    for (int k = 0; k < children.GetSize() && drop; k++) drop = barren[static_cast<size_t>(children[k])] != 0;
    barren[static_cast<size_t>(h)] = drop;
  }
  std::vector<int> stack;
  for (int h : wanted)
    if (!reached[static_cast<size_t>(h)]) {
      // Marked when pushed, so a handle repeated in wanted enters the stack once.
      reached[static_cast<size_t>(h)] = 1;
      stack.push_back(h);
    }
  while (!stack.empty()) {
    int h = stack.back();
    stack.pop_back();
    std::vector<int> next;
    const VRK_intArray& parents = network.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++)
      if (!HasSetEvidence(network, parents[k])) next.push_back(parents[k]);
    // With A -> C <- B, A wanted and C observed, A leads to C and C to B, but not to C's children.
    if (!HasSetEvidence(network, h)) {
      const VRK_intArray& children = network.GetNode(h)->Children();
      for (int k = 0; k < children.GetSize(); k++) next.push_back(children[k]);
    }
    for (int m : next)
      if (!barren[static_cast<size_t>(m)] && !reached[static_cast<size_t>(m)]) {
        reached[static_cast<size_t>(m)] = 1;
        stack.push_back(m);
      }
  }
  return reached;
}

int EnumerateReached(VRK_network& network, const std::vector<char>& reached,
                     std::vector<std::vector<double>>& posteriors, double* probability) {
  VRK_network copy;
  copy = network;
  copy.SetRelevanceOn(false);
  copy.ClearAllPropagatedEvidence();
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
    if (reached[static_cast<size_t>(h)] || !HasSetEvidence(copy, h)) continue;
    VRK_nodeDef* def = copy.GetNode(h)->GetDefinition();
    std::vector<double> certain = TableOf(copy, h);
    const size_t outcomes = static_cast<size_t>(def->GetNumberOfOutcomes());
    const size_t observed = static_cast<size_t>(copy.GetNode(h)->GetValue()->GetEvidence());
    // The own outcome varies fastest: with 3 outcomes and outcome 1 observed, entries 1, 4, 7 and
    // so on become 1. The finding then contributes a factor of 1 under every parent configuration.
    for (size_t i = 0; i < certain.size(); i++) certain[i] = i % outcomes == observed ? 1.0 : 0.0;
    EXPECT_EQ(def->SetDefinition(certain), 0);
  }
  return EnumeratePosteriors(copy, posteriors, probability);
}

}  // namespace tarsk_test
