#include "decision/impossible_evidence.h"

#include <algorithm>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/id_order.h"
#include "network/network.h"
#include "network/node.h"

namespace vrk_decision {

namespace {

// Ids named before "and N more".
const size_t kListed = 8;

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); i++) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

}  // namespace

std::string ImpossibleEvidenceText(const VRK_network& network) {
  std::vector<const char*> findings, likelihoods, interventions;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    const char* id = node->GetId() != nullptr ? node->GetId() : "";
    if (value->IsControlled())
      interventions.push_back(id);
    else if (value->HasRealEvidence())
      findings.push_back(id);
    if (value->HasVirtualEvidence()) likelihoods.push_back(id);
  }
  auto byId = [](const char* a, const char* b) { return VRK_compareIds(a, b) < 0; };
  size_t left = kListed, more = 0, total = 0;
  std::vector<std::string> groups;
  auto group = [&](std::vector<const char*>& ids, const char* one, const char* many) {
    if (ids.empty()) return;
    std::sort(ids.begin(), ids.end(), byId);
    total += ids.size();
    std::string text = ids.size() == 1 ? one : many;
    size_t shown = std::min(left, ids.size());
    for (size_t i = 0; i < shown; i++) text += std::string(i > 0 ? ", " : "") + ids[i];
    left -= shown;
    more += ids.size() - shown;
    if (shown > 0) groups.push_back(text);
  };
  group(findings, "the finding on ", "the findings on ");
  group(likelihoods, "the likelihoods of ", "the likelihoods of ");
  group(interventions, "the intervention on ", "the interventions on ");
  std::string text = "The evidence is impossible whatever the decisions choose";
  if (groups.empty()) return text;
  if (more > 0) groups.push_back(std::to_string(more) + " more");
  const char* ending = total > 1 ? " have probability 0 together"
                     : likelihoods.empty() ? " has probability 0"
                                           : " have probability 0";
  return text + ": " + Join(groups) + ending;
}

int RefuseImpossibleEvidence(VRK_network& network) {
  return network.GetLogger()->Error(-43, ImpossibleEvidenceText(network).c_str());
}

bool FindPossibleConfiguration(VRK_network& network) {
  const int slots = network.GetSlotCount();
  // The nodes the evidence depends on: those with evidence of the user's
  // and their ancestors, through the arcs a belief update of the diagram
  // follows (none into a decision or a controlled node).
  std::vector<char> wanted(static_cast<size_t>(slots), 0);
  std::vector<int> stack;
  auto informs = [&](const VRK_node* node) {
    return !VRK_nodeDef::IsDecisionType(node->GetType()) && !node->GetValue()->IsControlled();
  };
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_nodeVal* value = network.GetNode(h)->GetValue();
    if (!value->HasRealEvidence() && !value->HasVirtualEvidence()) continue;
    wanted[static_cast<size_t>(h)] = 1;
    stack.push_back(h);
  }
  if (stack.empty()) return true;
  while (!stack.empty()) {
    const VRK_node* node = network.GetNode(stack.back());
    stack.pop_back();
    if (!informs(node)) continue;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      char& mark = wanted[static_cast<size_t>(parents[k])];
      if (mark) continue;
      mark = 1;
      stack.push_back(parents[k]);
    }
  }
  std::vector<int> outcome(static_cast<size_t>(slots), -1);
  std::vector<double> likelihoods;
  const VRK_intArray& order = network.GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    if (!wanted[static_cast<size_t>(h)]) continue;
    VRK_node* node = network.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    int& chosen = outcome[static_cast<size_t>(h)];
    int known = value->HasEvidence() ? value->GetEvidence() : -1;
    if (!informs(node)) {
      // A decision is a uniform choice and a controlled node takes its
      // outcome whatever its parents hold.
      chosen = known >= 0 ? known : 0;
      continue;
    }
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    const VRK_intArray& parents = node->Parents();
    if (table == nullptr || table->GetNumberOfDimensions() != parents.GetSize() + 1) return false;
    int row = 0;
    for (int k = 0; k < parents.GetSize(); k++) {
      // A parent not placed yet closes a cycle (arcs added unchecked).
      int at = outcome[static_cast<size_t>(parents[k])];
      if (at < 0) return false;
      row += table->GetStrides()[k] * at;
    }
    int n = table->GetSizeOfDimension(parents.GetSize());
    likelihoods.clear();
    if (value->HasVirtualEvidence() &&
        (value->GetVirtualEvidence(likelihoods) != 0 || static_cast<int>(likelihoods.size()) != n))
      return false;
    auto weight = [&](int o) {
      double p = (*table)[row + o];
      return likelihoods.empty() ? p : p * likelihoods[static_cast<size_t>(o)];
    };
    if (known >= 0) {
      // The user's finding, or the outcome the evidence implies (which any
      // configuration that agrees with the evidence has).
      if (known >= n || !(weight(known) > 0)) return false;
      chosen = known;
      continue;
    }
    for (int o = 0; o < n; o++)
      if (weight(o) > 0 && (chosen < 0 || weight(o) > weight(chosen))) chosen = o;
    if (chosen < 0) return false;
  }
  return true;
}

}  // namespace vrk_decision
