// Which findings of a dynamic network contradict one another, for the
// refusal of an update whose evidence is impossible. Without relevance
// reasoning the findings were taken unchecked, and the update's own words
// name only the family where every entry became 0, which may lie slices
// away from the findings that caused it.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/id_array.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "network/id_order.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A finding of an outcome in the unrolled network: its copy and outcome,
// the dynamic network's node it copies and the slice (-1 outside the plate).
struct Finding {
  int copy;
  int outcome;
  int node;
  int slice;
};

// Enters the findings listed by `use` (all when empty), then `last`: the
// status of the last one entered (0 when all were taken).
int EnterAll(VRK_network& probe, const std::vector<Finding>& findings, const std::vector<bool>& use, size_t last) {
  probe.ClearAllEvidence();
  for (size_t k = 0; k < last; k++) {
    if (!use.empty() && !use[k]) continue;
    const int status = probe.GetNode(findings[k].copy)->GetValue()->SetEvidence(findings[k].outcome);
    if (status != 0) return status;
  }
  return probe.GetNode(findings[last].copy)->GetValue()->SetEvidence(findings[last].outcome);
}

// Beyond this many findings before the one refused, the search for the few
// it contradicts (a pass per finding, each entering them all) is left out.
constexpr size_t kLargestSearch = 48;

}  // namespace

std::string VRK_dbnImpl::NameContradictingFindings() {
  std::string out;
  try {
    VRK_logger sink;
    VRK_redirectKeeper keep(*owner_->GetLogger());
    owner_->GetLogger()->Redirect(&sink);
    VRK_logCapture::Muted muted;
    VRK_network probe;
    std::vector<int> map;
    if (Unroll(probe, map) != 0) return out;
    probe.GetLogger()->Redirect(nullptr);
    const int n = sliceCount_ > 0 ? static_cast<int>(map.size()) / sliceCount_ : 0;
    // Each slice copy's place in `map`, the slice times n plus the node's.
    std::unordered_map<int, size_t> place;
    for (size_t p = map.size(); p-- > 0;) place[map[p]] = p;
    // The findings of outcomes the copy holds.
    std::vector<Finding> findings;
    for (int u = probe.GetFirstNode(); u >= 0; u = probe.GetNextNode(u)) {
      const VRK_nodeVal* value = probe.GetNode(u)->GetValue();
      const int flags = value->EvidenceFlags();
      if (!(flags & VRK_nodeVal::kEvidence) || value->HasPropagatedEvidence() || value->IsControlled() ||
          value->GetType() == VRK_nodeVal::kEquationEvaluation || value->GetEvidence() < 0)
        continue;
      int node = u, slice = -1;
      const auto at = place.find(u);
      if (at != place.end()) {
        node = map[at->second % static_cast<size_t>(n)];
        slice = static_cast<int>(at->second / static_cast<size_t>(n));
      }
      findings.push_back({u, value->GetEvidence(), node, slice});
    }
    // The copy's handles follow the order the nodes were made in, which
    // differs between networks built or read differently: the findings are
    // taken in the order of time (the nodes before the plate, each slice's
    // copies, the terminal nodes) and, within one time, of identifiers
    // (network/id_order.h), so
    // that one set of findings is searched and named alike however the
    // network came to be.
    auto rank = [&](const Finding& f) {
      if (f.slice >= 0) return 1;
      return owner_->GetNode(f.node)->GetTemporalType() == VRK_node::kTerminal ? 2 : 0;
    };
    std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) {
      if (rank(a) != rank(b)) return rank(a) < rank(b);
      if (a.slice != b.slice) return a.slice < b.slice;
      return VRK_compareIds(owner_->GetNode(a.node)->GetId(), owner_->GetNode(b.node)->GetId()) < 0;
    });
    // Relevance reasoning refuses the first finding the others contradict
    // under the propagation rules.
    probe.SetPropagationOn(true);
    probe.SetRelevanceOptions(probe.GetRelevanceOptions() | VRK_network::kOnEvidenceSet);
    probe.ClearAllEvidence();
    probe.SetRelevanceOn(true);
    size_t refused = findings.size();
    for (size_t k = 0; k < findings.size() && refused == findings.size(); k++)
      if (probe.GetNode(findings[k].copy)->GetValue()->SetEvidence(findings[k].outcome) != 0) refused = k;
    if (refused == findings.size()) return out;
    // The findings before it that it needs to be refused: each left out in
    // turn, and kept out where the refusal stands without it.
    std::vector<bool> use(refused, true);
    const bool searched = refused <= kLargestSearch;
    if (searched)
      for (size_t k = 0; k < refused; k++) {
        use[k] = false;
        if (EnterAll(probe, findings, use, refused) != -26) use[k] = true;
      }
    auto describe = [&](const Finding& f) {
      const VRK_node* owner = owner_->GetNode(f.node);
      const VRK_idArray* ids = owner->GetDefinition()->GetOutcomeIds();
      std::string text = std::string("'") + owner->GetId() + "' = ";
      if (ids != nullptr && f.outcome < ids->GetSize() && *(*ids)[f.outcome] != '\0')
        text += std::string("'") + (*ids)[f.outcome] + "'";
      else
        text += "outcome " + std::to_string(f.outcome);
      if (f.slice >= 0) text += " in slice " + std::to_string(f.slice);
      return text;
    };
    std::vector<std::string> named;
    for (size_t k = 0; k < refused; k++)
      if (searched && use[k]) named.push_back(describe(findings[k]));
    named.push_back(describe(findings[refused]));
    if (named.size() == 1) {
      out = "the finding " + named[0] + " is impossible";
      if (!searched) out += " with the " + std::to_string(refused) + " findings before it";
      return out;
    }
    out = "the findings ";
    for (size_t k = 0; k < named.size(); k++)
      out += (k == 0 ? "" : k + 1 == named.size() ? " and " : ", ") + named[k];
    out += " contradict one another";
    return out;
  } catch (const std::bad_alloc&) {
    // Only the refusal's words are at stake: it stands without them.
    return std::string();
  }
}
