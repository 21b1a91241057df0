// The annealed explanations: the search of the inference subsystem run on a
// private copy of the network, so that the network itself never changes.
// The copy keeps the network's evidence of every kind: the answers are
// given all of it, likelihoods and interventions included.
#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/fault_text.h"
#include "foundation/memory_budget.h"
#include "inference/annealed_map_search.h"
#include "network/network.h"
#include "network/node.h"
#include "network/table_bytes.h"

namespace {

// The copy leaves out what the search does not need: documentation, the
// dynamic part, saved cases and the update listener.
const int kSearchCopyFlags = 0xFFFF;

bool HasOutcome(const VRK_network& net, int handle, int outcome) {
  const VRK_node* node = net.GetNode(handle);
  return node != nullptr && outcome >= 0 &&
         outcome < node->GetDefinition()->GetNumberOfOutcomes();
}

}  // namespace

int VRK_network::AnnealedMAP(const std::vector<std::pair<int, int>>& evidence,
                             const VRK_intArray& mapNodes, VRK_intArray& mapStates, double* score,
                             double* probEvidence, int seed, VRK_progress* progress) {
  // The search trusts its lists: a handle that names no node, or an outcome
  // the node lacks, is refused here.
  for (int i = 0; i < mapNodes.GetSize(); i++)
    if (!HasOutcome(*this, mapNodes[i], 0))
      return logger_->ErrorF(-2, "AnnealedMAP: %d is not a node with outcomes", mapNodes[i]);
  // The search sweeps its nodes in the order of its list, each step drawing
  // from the seeded generator: it takes them in the order of their
  // identifiers, so that the same nodes listed in any order, in networks
  // whose nodes were created in any order, search alike and give one answer
  // for a seed (the explanation's among them), handed back in the caller's
  // order. Handles would follow the order of creation.
  std::vector<int> place(static_cast<size_t>(mapNodes.GetSize()));
  std::iota(place.begin(), place.end(), 0);
  std::stable_sort(place.begin(), place.end(), [this, &mapNodes](int a, int b) {
    return std::strcmp(GetNode(mapNodes[a])->GetId(), GetNode(mapNodes[b])->GetId()) < 0;
  });
  VRK_intArray nodes, states, evidenceNodes, evidenceStates;
  for (int i : place) nodes.Add(mapNodes[i]);
  for (const auto& e : evidence) {
    if (!HasOutcome(*this, e.first, e.second))
      return logger_->ErrorF(-2, "AnnealedMAP: node %d has no outcome %d", e.first, e.second);
    evidenceNodes.Add(e.first);
    evidenceStates.Add(e.second);
  }
  int status = CheckProbabilityTables();
  if (status != 0) return status;
  states.SetSize(nodes.GetSize());
  states.Fill(0);
  double best = 0, pe = 0;
  try {
    VRK_network copy(*this, kSearchCopyFlags);
    copy.GetLogger()->Redirect(logger_);
    VRK_annealedMapSearch search;
    status = search.Run(copy, nodes, states, evidenceNodes, evidenceStates, best, pe, seed,
                        progress);
  } catch (const std::bad_alloc& e) {
    // The search works on a copy of the network.
    status = logger_->Error(-42, VRK_outOfMemoryText(e, "in the annealed MAP search", VRK_networkBytes(*this)).c_str());
  } catch (const std::overflow_error& e) {
    status = logger_->Error(-42, VRK_faultText(e).c_str(), "Table too large in the annealed MAP search: ");
  }
  if (status != 0) return status;
  mapStates.SetSize(states.GetSize());
  for (int i = 0; i < states.GetSize(); i++) mapStates[place[static_cast<size_t>(i)]] = states[i];
  if (score != nullptr) *score = best;
  if (probEvidence != nullptr) *probEvidence = pe;
  return 0;
}

int VRK_network::AnnealedMPE(std::vector<std::pair<int, int>>& result, double* score,
                             double* probEvidence, int seed, VRK_progress* progress) {
  // The copy holds the evidence itself: no finding need be listed.
  VRK_intArray mapNodes, mapStates;
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h))
    if (!slots_[h]->GetValue()->HasEvidence()) mapNodes.Add(h);
  int status = AnnealedMAP({}, mapNodes, mapStates, score, probEvidence, seed, progress);
  if (status != 0) return status;
  result.clear();
  for (int i = 0; i < mapNodes.GetSize(); i++) result.push_back({mapNodes[i], mapStates[i]});
  return 0;
}
