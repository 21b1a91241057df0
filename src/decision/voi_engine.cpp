#include "decision/voi_engine.h"

#include <algorithm>
#include <string>

#include "decision/value_of_info.h"
#include "decision/zero_weight_mau.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/identifiers.h"
#include "foundation/log_capture.h"
#include "foundation/number_text.h"
#include "network/node.h"

int VRK_voiEngine::Compute(VRK_valueOfInfo& req) {
  request = &req;
  VRK_network* source = req.GetNetwork();
  if (source == nullptr) return -2;
  req.DropDeletedNodes();
  // Refused as a belief update refuses it, in the caller's own Logger.
  if (int status = source->CheckProbabilityTables()) return status;
  // The copy leaves out the update listener: the solves of the copy are no
  // updates of the caller's network.
  workingCopy.Copy(*source, VRK_network::kCopyNoListener);
  // What the solves log concerns the copy and its auxiliary decision; it
  // stays there and reaches the caller only when the computation fails.
  workingCopy.GetLogger()->SetRedirect(nullptr);
  workingCopy.GetLogger()->Flush();
  workingCopy.SetAutoUpdate(false);
  // The expected utilities of the auxiliary decision come from Cooper's
  // solver whatever the network selects: the best-policy solver gives none.
  workingCopy.SetDefaultIDAlgorithm(0);
  // The constants of the utilities go before the solves carry them
  // through every sum (voi_rounding.h).
  rounding.Prepare(workingCopy);
  if (FindUtilityNode() < 0)
    return source->GetLogger()->Error(-2, "Value of information can't be computed without utility nodes");
  // Without a decision the observations go nowhere, and every value would
  // be 0 whatever they are worth (also when the decision was deleted).
  if (req.GetDecision() < 0 || req.GetPointOfView() < 0)
    return source->GetLogger()->Error(-2, "Value of information needs a decision and a point of view");
  if (int status = CheckObservedNodes(*source)) return status;
  // The solves' words stay with the copy: what the caller's diagram holds
  // that is worth a warning is said here.
  VRK_warnZeroWeightMauNodes(*source);
  int status;
  {
    // The copy's messages are not the caller's: a capture of the call sees
    // only those ForwardMessages hands over, once each and without the
    // auxiliary decision.
    VRK_logCapture::Forwarding unseen;
    status = Run();
  }
  if (status != 0) ForwardMessages(*source);
  return status;
}

// An observation is valued by an arc from it to the decision. For the
// decision itself or a node below it that arc would close a cycle and is
// not added, and the value would be 0 whatever the node is worth: refused.
int VRK_voiEngine::CheckObservedNodes(VRK_network& source) {
  VRK_intArray below;
  if (source.GetDescendants(request->GetDecision(), below) != 0) return -2;
  below.Add(request->GetDecision());
  const VRK_intArray& observed = request->GetNodes();
  for (int i = 0; i < observed.GetSize(); i++) {
    if (below.FindPosition(observed[i]) < 0) continue;
    const char* id = source.GetNode(observed[i])->GetId();
    const char* decision = source.GetNode(request->GetDecision())->GetId();
    return source.GetLogger()->ErrorF(
        -2,
        "Node '%s' cannot be observed before decision '%s': it is the decision or lies below it, and an arc from it "
        "to the decision would close a cycle",
        id != nullptr ? id : "", decision != nullptr ? decision : "");
  }
  return 0;
}

int VRK_voiEngine::Run() {
  VRK_valueOfInfo& req = *request;
  AddAuxiliaryDecision(req.GetPointOfView());
  if (int status = Solve(withoutIndexing, withoutInformation)) return status;
  const VRK_intArray& observed = req.GetNodes();
  for (int i = 0; i < observed.GetSize(); i++) workingCopy.AddArc(observed[i], req.GetDecision());
  if (int status = Solve(withIndexing, withInformation)) return status;
  if (int status = Difference()) return status;
  req.SetResult(resultIndexing, result);
  return 0;
}

namespace {

// Whether the text holds the identifier as a word of its own.
bool Names(const std::string& text, const std::string& id) {
  for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 1)) {
    bool before = at > 0 && VRK_isIdChar(text[at - 1], false);
    bool after = at + id.size() < text.size() && VRK_isIdChar(text[at + id.size()], false);
    if (!before && !after) return true;
  }
  return false;
}

}  // namespace

void VRK_voiEngine::ForwardMessages(VRK_network& source) {
  const VRK_logger* log = workingCopy.GetLogger();
  const VRK_node* auxiliary = workingCopy.GetNode(auxiliaryDecision);
  std::string id = auxiliary != nullptr && auxiliary->GetId() != nullptr ? auxiliary->GetId() : "";
  for (int i = 0; i < log->GetNumberOfErrors(); i++) {
    std::string text = log->GetErrorMessage(i);
    if (!id.empty() && Names(text, id)) continue;
    source.GetLogger()->Log(log->GetError(i), text.c_str());
  }
}

int VRK_voiEngine::FindUtilityNode() {
  utilityNode = -1;
  for (int h = workingCopy.GetFirstNode(); h >= 0; h = workingCopy.GetNextNode(h))
    if (workingCopy.GetNode(h)->GetType() == VRK_nodeDef::kUtility) return utilityNode = h;
  return -1;
}

// The auxiliary decision is made just before the point of view: after
// every node before it in the actions (arcs from those since the last
// decision before it, and from that decision, whose own information it then
// inherits) and before the decision at or after it (an arc into that
// decision, which says only that the auxiliary choice is known there). An arc
// into the point of view itself would do the same for an observation with a
// table, but would make the auxiliary decision a cause of a noisy-MAX or
// other canonical node, and closes a cycle when the point of view is an
// ancestor of an earlier observation. None of these arcs can close a cycle:
// each runs from a node before the decision in the decision order, which
// holds no descendant of that decision. The decisions of the actions that no
// path orders get arcs in the order the request took, so that the auxiliary
// decision cannot move any of them to its other side.
void VRK_voiEngine::AddAuxiliaryDecision(int pointOfView) {
  const VRK_intArray& actions = request->GetActions();
  int previous = -1;
  VRK_intArray descendants;
  for (int k = 0; k < actions.GetSize(); k++) {
    int h = actions[k];
    if (!workingCopy.IsValidHandle(h) || !VRK_nodeDef::IsDecisionType(workingCopy.GetNode(h)->GetType())) continue;
    if (previous >= 0 && workingCopy.GetDescendants(previous, descendants) == 0 &&
        descendants.FindPosition(h) < 0)
      workingCopy.AddArc(previous, h);
    previous = h;
  }
  auxiliaryDecision = workingCopy.AddNode(VRK_nodeDef::kDecision, nullptr);
  int position = actions.FindPosition(pointOfView);
  for (int k = position - 1; k >= 0; k--) {
    workingCopy.AddArc(actions[k], auxiliaryDecision);
    if (VRK_nodeDef::IsDecisionType(workingCopy.GetNode(actions[k])->GetType())) break;
  }
  for (int k = std::max(position, 0); k < actions.GetSize(); k++)
    if (VRK_nodeDef::IsDecisionType(workingCopy.GetNode(actions[k])->GetType())) {
      workingCopy.AddArc(auxiliaryDecision, actions[k]);
      break;
    }
  workingCopy.AddArc(auxiliaryDecision, utilityNode);
}

// A failed solve leaves no expected utilities to compare: it fails the call.
int VRK_voiEngine::Solve(VRK_intArray& indexing, VRK_matrix& table) {
  if (int status = workingCopy.UpdateBeliefs()) return status;
  const VRK_nodeVal* value = workingCopy.GetNode(auxiliaryDecision)->GetValue();
  if (!value->IsValid()) return -2;
  indexing = value->GetIndexingParents();
  table = *value->GetMatrix();
  return 0;
}

// The result is indexed by what is known at the point of view without the
// observations (and by anything more the informed solve is indexed by). The
// informed solve may be indexed by fewer nodes: an observation made at the
// decision can make an earlier one irrelevant to the utility, although the
// expected utility at the point of view still depends on it. Those nodes are
// then set as evidence, one configuration after another, and the diagram is
// solved again for each.
int VRK_voiEngine::Difference() {
  resultIndexing = withoutIndexing;
  for (int i = 0; i < withIndexing.GetSize(); i++)
    if (resultIndexing.FindPosition(withIndexing[i]) < 0) resultIndexing.Add(withIndexing[i]);
  VRK_intArray sizes, missing;
  for (int i = 0; i < resultIndexing.GetSize(); i++) {
    int h = resultIndexing[i];
    sizes.Add(workingCopy.GetNode(h)->GetDefinition()->GetNumberOfOutcomes());
    if (withIndexing.FindPosition(h) < 0) missing.Add(h);
  }
  sizes.Add(1);
  result.Setup(sizes.Items(), sizes.GetSize());
  result.FillWith(VRK_UNDEFINED_VALUE);
  if (missing.GetSize() == 0) return InformedValues(missing, missing);
  VRK_intArray states;
  states.SetSize(missing.GetSize());
  states.Fill(0);
  for (;;) {
    bool possible = true;
    for (int i = 0; i < missing.GetSize() && possible; i++)
      possible = workingCopy.GetNode(missing[i])->GetValue()->SetEvidence(states[i]) == 0;
    if (possible && Solve(withIndexing, withInformation) == 0) {
      if (int status = InformedValues(missing, states)) return status;
    }
    for (int i = 0; i < missing.GetSize(); i++) workingCopy.GetNode(missing[i])->GetValue()->ClearEvidence();
    int k = missing.GetSize() - 1;
    while (k >= 0 && ++states[k] == workingCopy.GetNode(missing[k])->GetDefinition()->GetNumberOfOutcomes())
      states[k--] = 0;
    if (k < 0) return 0;
  }
}

// Fills the result cells that agree with the missing nodes' states from the
// informed table; cells undefined in either table stay undefined.
int VRK_voiEngine::InformedValues(const VRK_intArray& missing, const VRK_intArray& missingStates) {
  VRK_intArray withPositions, withoutPositions, missingPositions;
  for (int i = 0; i < withIndexing.GetSize(); i++) {
    int position = resultIndexing.FindPosition(withIndexing[i]);
    if (position < 0) return -2;
    withPositions.Add(position);
  }
  for (int i = 0; i < withoutIndexing.GetSize(); i++) withoutPositions.Add(resultIndexing.FindPosition(withoutIndexing[i]));
  for (int i = 0; i < missing.GetSize(); i++) missingPositions.Add(resultIndexing.FindPosition(missing[i]));
  VRK_intArray coordinates, with, without;
  coordinates.SetSize(result.GetNumberOfDimensions());
  coordinates.Fill(0);
  with.SetSize(withIndexing.GetSize() + 1);
  without.SetSize(withoutIndexing.GetSize() + 1);
  int index = 0;
  do {
    bool agrees = true;
    for (int i = 0; i < missing.GetSize() && agrees; i++) agrees = coordinates[missingPositions[i]] == missingStates[i];
    if (agrees) {
      for (int i = 0; i < withPositions.GetSize(); i++) with[i] = coordinates[withPositions[i]];
      for (int i = 0; i < withoutPositions.GetSize(); i++) without[i] = coordinates[withoutPositions[i]];
      with[withPositions.GetSize()] = 0;
      without[withoutPositions.GetSize()] = 0;
      double informed = withInformation.GetItemAt(with);
      double uninformed = withoutInformation.GetItemAt(without);
      if (informed != VRK_UNDEFINED_VALUE && uninformed != VRK_UNDEFINED_VALUE)
        result[index] = rounding.Value(informed, uninformed);
    }
    index++;
  } while (result.NextCoordinates(coordinates) == 0);
  return 0;
}
