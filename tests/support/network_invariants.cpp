/*
 * Walks the slots of a network and tests each live node's links, tables and evidence, then the
 * network's own counts, its partial order and its saved cases. The helpers return an empty string
 * when they find nothing wrong and a description otherwise, and the walk ends at the first
 * description. The order of the tests matters: handle lists are tested before their entries are
 * used to reach other nodes, so a stale handle ends in a message and not in a null dereference.
 */
#include "support/network_invariants.h"

#include <set>
#include <sstream>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/identifiers.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_test {

namespace {

// Copes with an empty slot and with a missing identifier, because the caller builds this prefix
// before it has tested the identifier. A full result reads: node 4 'x' (type 18).
std::string Describe(const VRK_network& network, int handle) {
  const VRK_node* node = network.GetNode(handle);
  std::ostringstream out;
  out << "node " << handle;
  if (node != nullptr && node->GetId() != nullptr) out << " '" << node->GetId() << "'";
  if (node != nullptr) out << " (type " << node->GetType() << ")";
  return out.str();
}

std::string Dims(const VRK_matrix& m) {
  std::ostringstream out;
  out << "[";
  for (int d = 0; d < m.GetNumberOfDimensions(); d++) out << (d ? "," : "") << m.GetSizeOfDimension(d);
  out << "]";
  return out.str();
}

// Whether the list holds each of its entries once and only live nodes other
// than self.
std::string CheckHandleList(const VRK_network& network, const VRK_intArray& list, int self, const char* what) {
  std::set<int> seen;
  for (int i = 0; i < list.GetSize(); i++) {
    int h = list[i];
    if (!network.IsValidHandle(h)) return std::string(what) + " list names the free handle " + std::to_string(h);
    if (h == self) return std::string(what) + " list names the node itself";
    // insert answers false in second when the handle is already in the set, which is how a
    // repeated entry shows.
    if (!seen.insert(h).second) return std::string(what) + " list names " + std::to_string(h) + " twice";
  }
  return std::string();
}

int Count(const VRK_intArray& list, int h) {
  int n = 0;
  // Each comparison adds 0 or 1. The callers demand exactly 1, so a missing back link and a
  // doubled one are both caught.
  for (int i = 0; i < list.GetSize(); i++) n += list[i] == h;
  return n;
}

// The number of states a parent contributes to its children's tables, -1
// when it contributes none (equation parents without discretization).
int ParentStates(const VRK_network& network, int parent) {
  int n = network.GetNode(parent)->GetDefinition()->GetNumberOfDiscreteStates();
  return n > 0 ? n : -1;
}

// Works out the shape the table should have from the parents' state counts and the node's
// outcomes, then compares. With parents of 2 and 3 states and 2 outcomes, a probability or truth
// table must be [2,3,2], a utility table [2,3,1] and canonical parameters [6,2], as 1 + 2 + 3
// gives 6 rows.
std::string CheckTable(VRK_network& network, VRK_node& node) {
  VRK_nodeDef* def = node.GetDefinition();
  int type = def->GetType();
  const VRK_intArray& parents = node.Parents();
  std::vector<int> expected;
  for (int i = 0; i < parents.GetSize(); i++) {
    int n = ParentStates(network, parents[i]);
    if (n < 0) return std::string();  // shapes over continuous parents are not checked here
    expected.push_back(n);
  }
  int outcomes = def->GetNumberOfOutcomes();
  const VRK_matrix* table = def->GetDefinitionMatrix();
  switch (type) {
    case VRK_nodeDef::kCpt:
    case VRK_nodeDef::kTruthTable:
      expected.push_back(outcomes);
      break;
    case VRK_nodeDef::kUtility:
      expected.push_back(1);
      break;
    case VRK_nodeDef::kNoisyMax:
    case VRK_nodeDef::kNoisyAdder: {
      int rows = 1;
      for (int n : expected) rows += n;
      expected = {rows, outcomes};
      break;
    }
    default:
      return std::string();
  }
  // Only types with an expected shape get this far; the others have already passed, so they may go
  // without a table.
  if (table == nullptr) return "has no table";
  bool same = table->GetNumberOfDimensions() == static_cast<int>(expected.size());
  // Having same in the condition stops at the first mismatch, and when the dimension counts differ
  // it keeps the loop from asking for a dimension the table lacks.
  for (size_t d = 0; same && d < expected.size(); d++) same = table->GetSizeOfDimension(static_cast<int>(d)) == expected[d];
  if (!same) {
    std::ostringstream out;
    out << "table of shape " << Dims(*table) << ", expected [";
    for (size_t d = 0; d < expected.size(); d++) out << (d ? "," : "") << expected[d];
    out << "]";
    return out.str();
  }
  // The product is kept in a type wider than int because it grows with each parent's state count.
  long long items = 1;
  for (int n : expected) items *= n;
  if (table->GetSize() != items) return "table holds " + std::to_string(table->GetSize()) + " items";
  return std::string();
}

}  // namespace

std::string CheckNetworkInvariants(VRK_network& network) {
  int live = 0;
  int targets = 0;
  std::set<std::string> ids;
  for (int h = 0; h < network.GetSlotCount(); h++) {
    VRK_node* node = network.GetNode(h);
    if (node == nullptr) continue;
    live++;
    std::string where = Describe(network, h) + ": ";
    if (node->GetHandle() != h) return where + "knows handle " + std::to_string(node->GetHandle());
    if (node->GetNetwork() != &network) return where + "belongs to another network";
    VRK_nodeDef* def = node->GetDefinition();
    VRK_nodeVal* val = node->GetValue();
    if (def == nullptr || val == nullptr) return where + "lacks its definition or value";
    if (def->GetHandle() != h || def->GetNetwork() != &network) return where + "definition of another node";
    if (val->GetHandle() != h || val->GetNetwork() != &network) return where + "value of another node";
    const char* id = node->GetId();
    // The null test has to come before the insertion below, which builds a std::string from the
    // pointer.
    if (id == nullptr || !VRK_isValidId(id)) return where + "invalid identifier";
    if (!ids.insert(id).second) return where + "identifier used twice";
    if (node->IsTarget()) targets++;

    // Each further list is examined only while no problem has been found. All four must pass
    // before the loops below, which dereference the node behind each entry.
    std::string problem = CheckHandleList(network, node->Parents(), h, "parent");
    if (problem.empty()) problem = CheckHandleList(network, node->Children(), h, "child");
    if (problem.empty()) problem = CheckHandleList(network, node->GetCostParents(), h, "cost parent");
    if (problem.empty()) problem = CheckHandleList(network, node->GetCostChildren(), h, "cost child");
    if (!problem.empty()) return where + problem;
    // An arc is recorded at both ends, so it is followed both ways: this loop finds a parent that
    // does not know the node, the next one a child that does not. The neighbour may sit in a slot
    // not yet visited, so its list can still hold duplicates here.
    for (int i = 0; i < node->Parents().GetSize(); i++)
      if (Count(network.GetNode(node->Parents()[i])->Children(), h) != 1)
        return where + "parent " + std::to_string(node->Parents()[i]) + " does not list it as child";
    for (int i = 0; i < node->Children().GetSize(); i++)
      if (Count(network.GetNode(node->Children()[i])->Parents(), h) != 1)
        return where + "child " + std::to_string(node->Children()[i]) + " does not list it as parent";
    for (int i = 0; i < node->GetCostParents().GetSize(); i++)
      if (Count(network.GetNode(node->GetCostParents()[i])->GetCostChildren(), h) != 1)
        return where + "cost parent " + std::to_string(node->GetCostParents()[i]) + " does not list it";
    for (int i = 0; i < node->GetCostChildren().GetSize(); i++)
      if (Count(network.GetNode(node->GetCostChildren()[i])->GetCostParents(), h) != 1)
        return where + "cost child " + std::to_string(node->GetCostChildren()[i]) + " does not list it";

    const VRK_intArray& costParents = node->GetCostParents();
    if (costParents.GetSize() > 0 || node->GetCostChildren().GetSize() > 0) {
      if (def->GetNumberOfOutcomes() < 2) return where + "has cost arcs without outcomes";
      const VRK_matrix& cost = node->GetCost();
      // The dimension count is compared first, so the last dimension is read only when it exists.
      // Cost parents of 2 and 3 outcomes call for [2,3,1]; a node with cost children only needs a
      // single dimension of size 1.
      bool fits = cost.GetNumberOfDimensions() == costParents.GetSize() + 1 &&
                  cost.GetSizeOfDimension(costParents.GetSize()) == 1;
      for (int i = 0; fits && i < costParents.GetSize(); i++)
        fits = cost.GetSizeOfDimension(i) == network.GetNode(costParents[i])->GetDefinition()->GetNumberOfOutcomes();
      if (!fits) return where + "cost table of shape " + Dims(cost) + " over " + std::to_string(costParents.GetSize()) + " cost parents";
    }

    int outcomes = def->GetNumberOfOutcomes();
    // A definition with outcome identifiers is taken as discrete; one without them may have fewer
    // than two outcomes.
    if (def->GetOutcomeIds() != nullptr && outcomes < 2) return where + std::to_string(outcomes) + " outcomes";
    problem = CheckTable(network, *node);
    if (!problem.empty()) return where + problem;

    if (val->HasEvidence() && def->GetOutcomeIds() != nullptr) {
      int e = val->GetEvidence();
      if (e < 0 || e >= outcomes) return where + "evidence " + std::to_string(e) + " outside its outcomes";
    }
    if (val->HasVirtualEvidence()) {
      std::vector<double> likelihoods;
      // The length is compared only when the read answers 0; otherwise the vector says nothing
      // about the node.
      if (val->GetVirtualEvidence(likelihoods) == 0 && static_cast<int>(likelihoods.size()) != outcomes)
        return where + "virtual evidence of " + std::to_string(likelihoods.size()) + " likelihoods";
    }
  }
  // The counters the network keeps are compared with the totals counted from the slots, which is
  // possible only once the walk has finished.
  if (live != network.GetNumberOfNodes())
    return std::to_string(live) + " live nodes, the network counts " + std::to_string(network.GetNumberOfNodes());
  if (targets != network.GetNumberOfTargets())
    return std::to_string(targets) + " targets, the network counts " + std::to_string(network.GetNumberOfTargets());

  const VRK_intArray& order = network.GetPartialOrder();
  std::set<int> ordered;
  for (int i = 0; i < order.GetSize(); i++)
    if (!network.IsValidHandle(order[i]) || !ordered.insert(order[i]).second)
      return "the partial order names " + std::to_string(order[i]) + " wrongly";
  // The entries are valid and distinct by now, so a set as large as the number of live nodes
  // leaves none of them out.
  if (static_cast<int>(ordered.size()) != live) return "the partial order misses nodes";

  for (int c = 0; c < network.GetNumberOfCases(); c++) {
    const VRK_case* saved = network.GetCase(c);
    for (int k = 0; k < saved->GetNumberOfEvidenceNodes(); k++) {
      int h = saved->GetEvidenceNode(k);
      if (!network.IsValidHandle(h)) return "case '" + saved->GetName() + "' names the free handle " + std::to_string(h);
      int node = -1, state = -1;
      // The state is tested only when the entry can be read. The handle was tested above, so its
      // node can be reached for the outcome count.
      if (saved->GetEvidence(k, node, state) == 0) {
        int outcomes = network.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
        if (state < 0 || state >= outcomes)
          return "case '" + saved->GetName() + "' holds state " + std::to_string(state) + " of " + Describe(network, h);
      }
    }
    for (int t = 0; t < saved->GetNumberOfTargets(); t++)
      if (!network.IsValidHandle(saved->GetTarget(t)))
        return "case '" + saved->GetName() + "' targets a free handle";
  }
  return std::string();
}

}  // namespace tarsk_test
