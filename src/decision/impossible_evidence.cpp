/*
 * Turns evidence that cannot occur into one readable refusal. A single pass over the nodes sorts
 * what the user set into findings, likelihoods and interventions, and each group is put in
 * identifier order before being joined into a sentence. The verdict itself comes from the
 * inference check, separately from the text, so the message builder takes the impossibility as
 * given.
 */
#include "decision/impossible_evidence.h"

#include <algorithm>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "inference/evidence_possibility.h"
#include "network/id_order.h"
#include "network/network.h"
#include "network/node.h"

namespace vrk_decision {

namespace {

// Ids named before "and N more".
const size_t kListed = 8;

// Commas separate the items except before the last, which gets " and ": a, b, c gives "a, b and
// c", and a single item stands alone.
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
    // A controlled node counts as an intervention only, even if it also has real evidence. Virtual
    // evidence is tested separately, so one node can appear in two groups.
    if (value->IsControlled())
      interventions.push_back(id);
    else if (value->HasRealEvidence())
      findings.push_back(id);
    if (value->HasVirtualEvidence()) likelihoods.push_back(id);
  }
  auto byId = [](const char* a, const char* b) { return VRK_compareIds(a, b) < 0; };
  size_t left = kListed, more = 0, total = 0;
  std::vector<std::string> groups;
  // The groups share one allowance of kListed ids: with 6 findings and 4 likelihoods, all 6 and
  // then 2 are named, and "2 more" closes the list.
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

bool EvidenceImpossible(VRK_network& network, bool* possible) {
  VRK_pieceEvidence verdict = VRK_checkNetworkEvidence(network);
  // An undecided check leaves both answers false, so a false return alone does not prove the
  // evidence possible.
  if (possible != nullptr) *possible = verdict == VRK_pieceEvidence::kPossible;
  return verdict == VRK_pieceEvidence::kImpossible;
}

}  // namespace vrk_decision
