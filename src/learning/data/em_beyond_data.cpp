/*
 * Finds the nodes whose tables the matched data cannot inform, and words the log message about
 * them. The search starts at the nodes whose columns hold a value and walks up through ordinary
 * and temporal parents, marking each node it reaches in an array indexed by node handle. Fixed
 * nodes are marked last, and whatever is still unmarked is the result, which the logging function
 * takes as its list.
 */
#include "learning/data/em_beyond_data.h"

#include <string>

#include "foundation/int_array.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/matched_cell.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Stops at the first record with a value, so only a column without one is read to its end.
bool HoldsAValue(const VRK_dataset& data, int column) {
  int v;
  for (int r = 0; r < data.GetNumberOfRecords(); r++)
    if (VRK_matchedOutcome(data, column, r, &v)) return true;
  return false;
}

}  // namespace

std::vector<int> VRK_emNodesBeyondData(const VRK_dataset& data, VRK_network& network,
                                       const std::vector<VRK_dataMatch>& matches, const std::vector<int>& fixed) {
  std::vector<char> bears(static_cast<size_t>(network.GetSlotCount()), 0);
  std::vector<int> open;
  for (const VRK_dataMatch& m : matches)
    if (network.IsValidHandle(m.node) && !bears[static_cast<size_t>(m.node)] && HoldsAValue(data, m.column)) {
      bears[static_cast<size_t>(m.node)] = 1;
      open.push_back(m.node);
    }
  auto reach = [&](const VRK_intArray& parents) {
    for (int k = 0; k < parents.GetSize(); k++) {
      int p = parents[k];
      if (p < 0 || static_cast<size_t>(p) >= bears.size() || bears[static_cast<size_t>(p)]) continue;
      // Marking before pushing puts a node on the stack at most once, which bounds the walk even
      // where temporal arcs lead back to a node already seen.
      bears[static_cast<size_t>(p)] = 1;
      open.push_back(p);
    }
  };
  while (!open.empty()) {
    int h = open.back();
    open.pop_back();
    reach(network.GetNode(h)->Parents());
    if (network.GetTemporalType(h) != VRK_node::kPlate) continue;
    VRK_intArray orders, parents;
    network.GetTemporalOrders(h, orders);
    for (int k = 0; k < orders.GetSize(); k++) {
      parents.Flush();
      network.GetTemporalParents(h, orders[k], parents);
      reach(parents);
    }
  }
  // Done after the walk, so that a fixed node without data does not make its parents count as
  // informed.
  for (int h : fixed)
    if (h >= 0 && static_cast<size_t>(h) < bears.size()) bears[static_cast<size_t>(h)] = 1;
  std::vector<int> beyond;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    if (!bears[static_cast<size_t>(h)]) beyond.push_back(h);
  return beyond;
}

void VRK_emLogNodesBeyondData(VRK_network& network, const std::vector<int>& nodes) {
  if (nodes.empty()) return;
  // A wide network may leave hundreds out: the line names the first ones.
  const size_t kShown = 10;
  std::string names;
  for (size_t i = 0; i < nodes.size() && i < kShown; i++)
    names += std::string(i > 0 ? ", '" : "'") + network.GetNode(nodes[i])->GetId() + "'";
  // Twelve nodes give the count 12, ten quoted names and then the dots.
  if (nodes.size() > kShown) names += ", ...";
  bool one = nodes.size() == 1;
  std::string text = "EM: " + std::string(one ? "node " : std::to_string(nodes.size()) + " nodes ") + names +
                     (one ? " has" : " have") +
                     " no value in the data and no node below with one: nothing in the data bears on " +
                     (one ? "its table, which it keeps" : "their tables, which they keep") +
                     " (a column for it, or for a node below it, lets EM learn it)";
  network.GetLogger()->Log(0, text.c_str());
}
