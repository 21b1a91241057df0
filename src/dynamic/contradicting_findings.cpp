// Which findings of a dynamic network contradict one another, for the
// refusal of an update whose evidence is impossible. Without relevance
// reasoning the findings were taken unchecked, and the update's own words
// name only the family where every entry became 0, which may lie slices
// away from the findings that caused it.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dynamic/dbn_impl.h"
#include "dynamic/slice_finding_search.h"
#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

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
    // Without a plate node there are no slice copies to place and no
    // update of the dynamic part that could be refused: nothing to name.
    if (sliceCount_ <= 0 || map.empty()) return out;
    const VRK_sliceFindingSearch search(*owner_, map, sliceCount_);
    const std::vector<VRK_sliceFinding> findings = search.Collect(probe);
    bool searched = true;
    size_t before = 0;
    const std::vector<std::string> named = search.NameRefused(probe, findings, searched, before);
    if (named.empty()) return out;
    if (named.size() == 1) {
      out = "the finding " + named[0] + " is impossible";
      if (!searched) out += " with the " + std::to_string(before) + " findings before it";
      return out;
    }
    return "the findings " + VRK_sliceFindingSearch::Join(named) + " contradict one another";
  } catch (const std::bad_alloc&) {
    // Only the refusal's words are at stake: it stands without them.
    return std::string();
  }
}

std::string VRK_dbnImpl::NameImplyingFindings(VRK_network& unrolled, const std::vector<int>& map, int handle,
                                              int slice, int copy, int outcome) {
  try {
    if (sliceCount_ <= 0 || map.empty()) return std::string();
    const VRK_sliceFindingSearch search(*owner_, map, sliceCount_);
    std::vector<VRK_sliceFinding> findings = search.Collect(unrolled);
    const size_t last = findings.size();
    findings.push_back({copy, outcome, handle, slice});
    std::vector<bool> use = VRK_sliceFindingSearch::Needed(unrolled, findings, last);
    if (use.empty() && last > 0) {
      // Too many to search them all: the findings of the node itself come
      // first, the nearest slices first (a temporal arc carries an outcome
      // from one slice to the next), then the others by distance; the
      // first that implies the outcome alone is named.
      std::vector<size_t> order(last);
      for (size_t k = 0; k < last; k++) order[k] = k;
      auto distance = [&](const VRK_sliceFinding& f) {
        return std::abs((f.slice < 0 ? 0 : f.slice) - (slice < 0 ? 0 : slice)) + (f.node == handle ? 0 : sliceCount_);
      };
      std::stable_sort(order.begin(), order.end(),
                       [&](size_t a, size_t b) { return distance(findings[a]) < distance(findings[b]); });
      std::vector<bool> alone(last, false);
      for (size_t t = 0; t < order.size() && t < VRK_sliceFindingSearch::kLargestSearch; t++) {
        alone[order[t]] = true;
        if (VRK_sliceFindingSearch::Refused(unrolled, findings, alone, last)) {
          use = alone;
          break;
        }
        alone[order[t]] = false;
      }
    }
    std::vector<std::string> named;
    for (size_t k = 0; k < use.size(); k++)
      if (use[k]) named.push_back(search.Describe(findings[k]));
    if (named.empty()) return std::string();
    return (named.size() == 1 ? "the finding " : "the findings ") + VRK_sliceFindingSearch::Join(named) +
           (named.size() == 1 ? " implies" : " imply");
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}
