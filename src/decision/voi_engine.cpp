#include "decision/voi_engine.h"

#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/node.h"

int VRK_voiEngine::Compute(VRK_valueOfInfo& req) {
  request = &req;
  VRK_network* source = req.GetNetwork();
  if (source == nullptr) return -2;
  // The copy leaves out the update listener: the solves of the copy are no
  // updates of the caller's network.
  workingCopy.Copy(*source, VRK_network::kCopyNoListener);
  // The expected utilities of the auxiliary decision come from Cooper's
  // solver whatever the network selects: the best-policy solver gives no
  // expected utilities.
  workingCopy.SetDefaultIDAlgorithm(0);
  if (FindUtilityNode() < 0)
    return source->GetLogger()->Error(-2, "Value of information can't be computed without utility nodes");
  AddAuxiliaryDecision(req.GetPointOfView());
  if (int status = Solve(withoutInformation)) return status;
  const VRK_intArray& observed = req.GetNodes();
  for (int i = 0; i < observed.GetSize(); i++) workingCopy.AddArc(observed[i], req.GetDecision());
  if (int status = Solve(withInformation)) return status;
  if (!withInformation.SameDimensions(withoutInformation)) return -2;
  for (int i = 0; i < withInformation.GetSize(); i++) withInformation[i] -= withoutInformation[i];
  withInformation.RemoveLastEntry(withInformation.GetNumberOfDimensions() - 1);
  req.SetResult(workingCopy.GetNode(auxiliaryDecision)->GetValue()->GetIndexingParents(), withInformation);
  return 0;
}

int VRK_voiEngine::FindUtilityNode() {
  utilityNode = -1;
  for (int h = workingCopy.GetFirstNode(); h >= 0; h = workingCopy.GetNextNode(h))
    if (workingCopy.GetNode(h)->GetType() == VRK_nodeDef::kUtility) return utilityNode = h;
  return -1;
}

void VRK_voiEngine::AddAuxiliaryDecision(int pointOfView) {
  auxiliaryDecision = workingCopy.AddNode(VRK_nodeDef::kDecision, nullptr);
  const VRK_intArray& actions = request->GetActions();
  int position = actions.FindPosition(pointOfView);
  if (position > 0) workingCopy.AddArc(actions[position - 1], auxiliaryDecision);
  workingCopy.AddArc(auxiliaryDecision, pointOfView);
  workingCopy.AddArc(auxiliaryDecision, utilityNode);
}

// A failed solve leaves no expected utilities to compare: it fails the call.
int VRK_voiEngine::Solve(VRK_matrix& table) {
  if (int status = workingCopy.UpdateBeliefs()) return status;
  const VRK_nodeVal* value = workingCopy.GetNode(auxiliaryDecision)->GetValue();
  if (!value->IsValid()) return -2;
  table = *value->GetMatrix();
  return 0;
}
