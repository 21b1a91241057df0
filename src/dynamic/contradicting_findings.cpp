// Which findings of a dynamic network contradict one another, for the
// refusal of an update whose evidence is impossible. Without relevance
// reasoning the findings were taken unchecked, and the update's own words
// name only the family where every entry became 0, which may lie slices
// away from the findings that caused it.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/id_array.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A finding of an outcome in the unrolled network: its copy and outcome.
struct Finding {
  int copy;
  int outcome;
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
    // The findings of outcomes the copy holds, in the order of time: the
    // nodes before the plate, each slice's copies, the terminal nodes.
    std::vector<Finding> findings;
    for (int u = probe.GetFirstNode(); u >= 0; u = probe.GetNextNode(u)) {
      const VRK_nodeVal* value = probe.GetNode(u)->GetValue();
      const int flags = value->EvidenceFlags();
      if (!(flags & VRK_nodeVal::kEvidence) || value->HasPropagatedEvidence() || value->IsControlled() ||
          value->GetType() == VRK_nodeVal::kEquationEvaluation || value->GetEvidence() < 0)
        continue;
      findings.push_back({u, value->GetEvidence()});
    }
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
    // The copy's slice, and the node it copies.
    auto describe = [&](const Finding& f) {
      int node = f.copy, slice = -1;
      for (size_t p = 0; p < map.size(); p++)
        if (map[p] == f.copy) {
          node = map[p % static_cast<size_t>(n)];
          slice = static_cast<int>(p / static_cast<size_t>(n));
          break;
        }
      const VRK_node* owner = owner_->GetNode(node);
      const VRK_idArray* ids = owner->GetDefinition()->GetOutcomeIds();
      std::string text = std::string("'") + owner->GetId() + "' = ";
      if (ids != nullptr && f.outcome < ids->GetSize() && *(*ids)[f.outcome] != '\0')
        text += std::string("'") + (*ids)[f.outcome] + "'";
      else
        text += "outcome " + std::to_string(f.outcome);
      if (slice >= 0) text += " in slice " + std::to_string(slice);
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
