/*
 * Turns the findings held by an unrolled network into records tied to the dynamic network's nodes,
 * and narrows a refusal down to the findings behind it. Collect supplies the ordered list;
 * NameRefused replays it on a probe network up to the first refusal, has Needed try leaving out
 * the earlier ones through Refused, and puts the rest into words with Describe. The probe loses
 * the evidence it came with, and relevance reasoning stays on in it afterwards.
 */
#include "dynamic/slice_finding_search.h"

#include <algorithm>
#include <unordered_map>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "network/id_order.h"
#include "network/network.h"
#include "network/node.h"

VRK_sliceFindingSearch::VRK_sliceFindingSearch(const VRK_network& owner, const std::vector<int>& map, int slices)
    : owner_(owner), map_(map), slices_(slices) {}

std::vector<VRK_sliceFinding> VRK_sliceFindingSearch::Collect(const VRK_network& unrolled) const {
  std::vector<VRK_sliceFinding> findings;
  const size_t n = slices_ > 0 ? map_.size() / static_cast<size_t>(slices_) : 0;
  if (n == 0) return findings;
  // Each slice copy's place in the map, the slice times n plus the node's.
  std::unordered_map<int, size_t> place;
  // Filling from the end lets the lowest place win if a handle stands in the map more than once.
  for (size_t p = map_.size(); p-- > 0;) place[map_[p]] = p;
  for (int u = unrolled.GetFirstNode(); u >= 0; u = unrolled.GetNextNode(u)) {
    const VRK_nodeVal* value = unrolled.GetNode(u)->GetValue();
    if (!IsSetFinding(*value)) continue;
    // The first n map entries serve as the dynamic network's own handles: with n = 3, place 7
    // gives node map_[1] and slice 2. A copy that is not in the map keeps its own handle as the
    // node.
    int node = u, slice = -1;
    const auto at = place.find(u);
    if (at != place.end()) {
      node = map_[at->second % n];
      slice = static_cast<int>(at->second / n);
    }
    findings.push_back({u, value->GetEvidence(), node, slice});
  }
  // The copy's handles follow the order the nodes were made in, which
  // differs between networks built or read differently.
  auto rank = [&](const VRK_sliceFinding& f) {
    if (f.slice >= 0) return 1;
    return owner_.GetNode(f.node)->GetTemporalType() == VRK_node::kTerminal ? 2 : 0;
  };
  std::stable_sort(findings.begin(), findings.end(), [&](const VRK_sliceFinding& a, const VRK_sliceFinding& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (a.slice != b.slice) return a.slice < b.slice;
    return VRK_compareIds(owner_.GetNode(a.node)->GetId(), owner_.GetNode(b.node)->GetId()) < 0;
  });
  return findings;
}

bool VRK_sliceFindingSearch::IsSetFinding(const VRK_nodeVal& value) {
  return (value.EvidenceFlags() & VRK_nodeVal::kEvidence) && !value.HasPropagatedEvidence() && !value.IsControlled() &&
         value.GetType() != VRK_nodeVal::kEquationEvaluation && value.GetEvidence() >= 0;
}

std::vector<std::string> VRK_sliceFindingSearch::NameRefused(VRK_network& probe,
                                                             const std::vector<VRK_sliceFinding>& findings,
                                                             bool& searched, size_t& before) const {
  // Relevance reasoning refuses the first finding the others contradict
  // under the propagation rules.
  probe.SetPropagationOn(true);
  probe.SetRelevanceOptions(probe.GetRelevanceOptions() | VRK_network::kOnEvidenceSet);
  probe.ClearAllEvidence();
  probe.SetRelevanceOn(true);
  // The list's size stands for "none refused" and keeps the loop going; the first nonzero status
  // ends it.
  size_t refused = findings.size();
  for (size_t k = 0; k < findings.size() && refused == findings.size(); k++)
    if (probe.GetNode(findings[k].copy)->GetValue()->SetEvidence(findings[k].outcome) != 0) refused = k;
  std::vector<std::string> named;
  if (refused == findings.size()) return named;
  // The findings before it that it needs to be refused.
  const std::vector<bool> use = Needed(probe, findings, refused);
  // Needed returns an empty list both when nothing came before the refusal and when too much did;
  // refused == 0 tells the two apart.
  searched = refused == 0 || !use.empty();
  before = refused;
  for (size_t k = 0; k < use.size(); k++)
    if (use[k]) named.push_back(Describe(findings[k]));
  named.push_back(Describe(findings[refused]));
  return named;
}

bool VRK_sliceFindingSearch::Refused(VRK_network& probe, const std::vector<VRK_sliceFinding>& findings,
                                     const std::vector<bool>& use, size_t last) {
  probe.ClearAllEvidence();
  for (size_t k = 0; k < last; k++) {
    if (!use.empty() && !use[k]) continue;
    const int status = probe.GetNode(findings[k].copy)->GetValue()->SetEvidence(findings[k].outcome);
    // A failure before the last finding ends the replay too, and counts as a refusal only if it is
    // -26.
    if (status != 0) return status == -26;
  }
  return probe.GetNode(findings[last].copy)->GetValue()->SetEvidence(findings[last].outcome) == -26;
}

std::vector<bool> VRK_sliceFindingSearch::Needed(VRK_network& probe, const std::vector<VRK_sliceFinding>& findings,
                                                 size_t last) {
  // At the limit of 48 there are 48 passes that each set at most 48 findings, so at most 2304
  // settings.
  if (last > kLargestSearch) return std::vector<bool>();
  std::vector<bool> use(last, true);
  // A finding dropped in one pass stays out of the later ones. With three earlier findings of
  // which just the third clashes with the last, use ends as false, false, true. The result depends
  // on the order and need not be the smallest possible set.
  for (size_t k = 0; k < last; k++) {
    use[k] = false;
    if (!Refused(probe, findings, use, last)) use[k] = true;
  }
  return use;
}

std::string VRK_sliceFindingSearch::Describe(const VRK_sliceFinding& finding) const {
  const VRK_node* node = owner_.GetNode(finding.node);
  const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
  std::string text = std::string("'") + node->GetId() + "' = ";
  if (ids != nullptr && finding.outcome < ids->GetSize() && *(*ids)[finding.outcome] != '\0')
    text += std::string("'") + (*ids)[finding.outcome] + "'";
  else
    text += "outcome " + std::to_string(finding.outcome);
  if (finding.slice >= 0) text += " in slice " + std::to_string(finding.slice);
  return text;
}

std::string VRK_sliceFindingSearch::Join(const std::vector<std::string>& items) {
  std::string out;
  for (size_t k = 0; k < items.size(); k++)
    out += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
  return out;
}
