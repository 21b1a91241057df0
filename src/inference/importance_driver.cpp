// The entries of algorithm codes 7 (adaptive importance sampling), 8 (EPIS
// sampling) and 9 (loopy belief propagation): one importance-sampler engine
// per relevant sub-network, each run with the code's operation. The first
// sub-network that fails ends the update (which then puts back every value
// as it was, update_rollback.h).
#include <string>

#include "inference/clustering.h"
#include "inference/importance_sampler.h"
#include "inference/piece_evidence.h"
#include "inference/sampling_support.h"
#include "inference/subnet.h"
#include "inference/subnet_adapter.h"
#include "inference/subnet_builder.h"
#include "network/network.h"

namespace {

typedef int (VRK_importanceSampler::*RunOperation)();

// `failure`: the message of a refusal. With `messagesOnly` (loopy
// propagation, which draws no sample and makes no importance table), each
// sub-network's evidence is first checked exactly, as the pieces the wanted
// nodes depend on are: mostly by a search over the zeros of its tables,
// else by its junction tree under the default limit. A sub-network that
// neither can decide refuses the update (-42) as such a piece does: whether
// its evidence is possible is not known, and messages need not show it.
int RunOnEverySubnet(VRK_network* network, RunOperation run, const char* failure, bool messagesOnly = false) {
  network->InvalidateValues();
  network->ReseedRandGen();
  VRK_randGen* generator = network->GetRandGen();
  VRK_subnetList* list = network->BuildRelevantSubnets(VRK_subnetBuilder::kAbsorbRoots |
                                                       VRK_subnetBuilder::kImpliedEvidence);
  if (list == nullptr) return 0;
  VRK_subnetListOwner owner(list);
  if (VRK_checkDependedPiecesAtDefaultLimit(network, *list) != 0) return -42;
  // An impossible observation cut off from every other node fails the update
  // before anything is sampled, as a sub-network without a useful sample
  // would when met.
  // Loopy propagation names every impossible evidence it finds before
  // passing messages alike, the lone observation as the larger piece.
  if (VRK_reportImpossibleObservations(network, *list, messagesOnly ? VRK_kLoopyImpossible : failure)) return -5;
  for (int i = 0; i < list->GetSize(); i++) {
    if (messagesOnly) {
      std::string why;
      VRK_pieceEvidence verdict = VRK_checkPieceEvidence((*list)[i], 0, &why);
      if (verdict == VRK_pieceEvidence::kImpossible) return network->GetLogger()->Error(-5, VRK_kLoopyImpossible);
      if (verdict == VRK_pieceEvidence::kUnchecked) return network->GetLogger()->Error(-42, why.c_str());
    }
    VRK_subnetAdapter adapter((*list)[i], generator);
    int status;
    {
      VRK_importanceSampler engine;
      engine.Setup(&adapter);
      engine.Prepare(!messagesOnly);
      status = (engine.*run)();
      engine.ReleaseTables();
    }
    if (status < 0) return network->GetLogger()->Error(-5, failure);
    DeleteSubnetAt(&list, i);
  }
  return 0;
}

}  // namespace

int VRK_network::UpdateBeliefsAdaptiveImportance() {
  return RunOnEverySubnet(this, &VRK_importanceSampler::RunAdaptive, VRK_kNoUsefulSamples);
}

int VRK_network::UpdateBeliefsEpis() {
  return RunOnEverySubnet(this, &VRK_importanceSampler::RunEpis, VRK_kNoUsefulSamples);
}

int VRK_network::UpdateBeliefsLoopyPropagation() {
  // Messages passed around a loop can settle on beliefs that evidence of
  // probability 0 has none of (a contradiction that only the loop closes).
  return RunOnEverySubnet(this, &VRK_importanceSampler::RunLoopyPropagation, VRK_kNoLoopyBeliefs, true);
}
