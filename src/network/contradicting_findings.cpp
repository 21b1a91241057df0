#include "network/contradicting_findings.h"

#include <algorithm>
#include <new>
#include <vector>

#include "definitions/node_val.h"
#include "dynamic/slice_finding_search.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "network/id_order.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const char kAllZeros[] = "All potential entries are zeros";

}  // namespace

std::string VRK_nameContradictingFindings(VRK_network& network) {
  try {
    VRK_logger sink;
    VRK_redirectKeeper keep(*network.GetLogger());
    network.GetLogger()->Redirect(&sink);
    VRK_logCapture::Muted muted;
    VRK_network probe(network);
    probe.GetLogger()->Redirect(nullptr);
    // In the order of identifiers, so that one set of findings is named
    // alike however the network came to be built or read.
    std::vector<VRK_sliceFinding> findings;
    for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
      const VRK_nodeVal* value = network.GetNode(h)->GetValue();
      if (VRK_sliceFindingSearch::IsSetFinding(*value)) findings.push_back({h, value->GetEvidence(), h, -1});
    }
    std::stable_sort(findings.begin(), findings.end(), [&](const VRK_sliceFinding& a, const VRK_sliceFinding& b) {
      return VRK_compareIds(network.GetNode(a.node)->GetId(), network.GetNode(b.node)->GetId()) < 0;
    });
    const std::vector<int> noSlices;
    const VRK_sliceFindingSearch search(network, noSlices, 0);
    bool searched = true;
    size_t before = 0;
    const std::vector<std::string> named = search.NameRefused(probe, findings, searched, before);
    if (named.empty()) return std::string();
    if (named.size() > 1) return "the findings " + VRK_sliceFindingSearch::Join(named) + " contradict one another";
    std::string text = "the finding " + named[0] + " has probability 0";
    if (!searched) text += " with the " + std::to_string(before) + " findings before it";
    return text;
  } catch (const std::bad_alloc&) {
    // Only the refusal's words are at stake: it stands without them.
    return std::string();
  }
}

int VRK_updateNamingFindings(VRK_network& network, const std::function<int()>& update) {
  VRK_logger said;
  // What the update said, logged as it was, but for the findings the last
  // refusal of impossible evidence gains; also when the update throws.
  auto sayAgain = [&](const std::string& named) {
    int last = -1;
    for (int k = 0; k < said.GetNumberOfErrors(); k++)
      if (said.GetError(k) == -43) last = k;
    for (int k = 0; k < said.GetNumberOfErrors(); k++) {
      std::string text = said.GetErrorMessage(k);
      if (k == last && !named.empty() && text.rfind(kAllZeros, 0) == 0)
        text += ", so the evidence is impossible: " + named;
      network.GetLogger()->Log(said.GetError(k), text.c_str());
    }
  };
  int status;
  try {
    VRK_redirectKeeper keep(*network.GetLogger());
    network.GetLogger()->Redirect(&said);
    VRK_logCapture::Muted muted;
    status = update();
  } catch (...) {
    sayAgain(std::string());
    throw;
  }
  sayAgain(status == -43 ? VRK_nameContradictingFindings(network) : std::string());
  return status;
}
