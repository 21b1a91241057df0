#include "decision/shachter_solver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "decision/cooper_solver.h"
#include "decision/impossible_evidence.h"
#include "decision/merged_utility.h"
#include "decision/solver_loops.h"
#include "decision/solver_scopes.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"

using vrk_decision::RelevanceOptionsKeeper;
using vrk_decision::TypeOf;

namespace {

// The algorithm's code for evidence of probability 0.
const int kImpossibleEvidence = -43;

// Posteriors that differ by less than this share of the largest are equal:
// choices whose expected utilities tie exactly come out of the update a few
// units in the last place apart, and which of them looks larger depends on
// evidence that has nothing to do with them.
const double kTieTolerance = 1e-9;

// The last choice whose posterior equals the largest one within the
// tolerance.
int LastOfTheLargest(const VRK_matrix& posterior) {
  double largest = 0;
  for (int k = 0; k < posterior.GetSize(); k++)
    if (posterior[k] > largest) largest = posterior[k];
  int choice = 0;
  for (int k = 0; k < posterior.GetSize(); k++)
    if (posterior[k] >= largest - kTieTolerance * largest) choice = k;
  return choice;
}

}  // namespace

VRK_shachterSolver::VRK_shachterSolver() : network(nullptr) {}

int VRK_shachterSolver::Solve(VRK_network& net) {
  vrk_decision::AutoUpdateOff autoUpdate(net);
  if (int code = RefuseUnsolvable(net)) return code;
  // With every decision made there is no choice to recommend, and what is
  // left to know is the expected utility of the choices made: Cooper's
  // solver computes it, with the beliefs, where the runs below would find
  // no decision to fix.
  CollectDecisions();
  if (decisions.GetSize() == 0) {
    VRK_CooperSolver expected;
    return expected.Solve(net);
  }
  RelevanceOptionsKeeper keeper(net);
  net.SetRelevanceOptions(0);
  net.InvalidateValues();
  VRK_CooperSolver::CollectCandidates(net, candidates, &Implied());
  // The order assumed is news only for a solve that succeeds: a failed one
  // takes its arcs back, so its messages wait and go with them.
  VRK_logger orderLog;
  {
    vrk_decision::PrivateLog scope(net, orderLog);
    VRK_CooperSolver::OrderDecisions(net, candidates, &addedArcs, &Implied());
  }
  CollectDecisions();
  workingCopy = net;
  // The copy's edits below must not start updates of the copy.
  workingCopy.SetFlags(workingCopy.GetFlags() & ~VRK_network::kAutoUpdateOn);
  VRK_logger mergeLog;
  int merged = 0;
  {
    vrk_decision::PrivateLog scope(net, mergeLog);
    merged = MergeUtilityNodes();
  }
  if (merged != 0) {
    VRK_CooperSolver::RemoveOrderArcs(*network, addedArcs);
    vrk_decision::HandOver(mergeLog, net);
    return merged;
  }
  keeper.Restore();
  workingCopy.SetAutoUpdate(false);
  ConvertToChanceNodes();
  vrk_decision::KeepTheDiagramsLoopsOnly(workingCopy, net);
  workingCopy.SetFlags(workingCopy.GetFlags() | VRK_network::kRelevanceOn | VRK_network::kPropagationOn);
  workingCopy.SetRelevanceOptions(VRK_network::kOnEvidenceSet | VRK_network::kOnEvidenceCleared);
  workingCopy.InvalidateValues();
  if (int code = ChooseBestPolicy()) {
    // A failed solve leaves the network as it found it; its values are put
    // back by the caller.
    VRK_CooperSolver::RemoveOrderArcs(*network, addedArcs);
    net.InvalidateValues();
    if (evidenceImpossible) {
      vrk_decision::RefuseImpossibleEvidence(net);
    } else {
      vrk_decision::HandOver(mergeLog, net);
      vrk_decision::HandOver(runLog, net);
    }
    net.GetLogger()->Error(code, "Error when running Shachter's algorithm");
    return code;
  }
  vrk_decision::HandOver(orderLog, net);
  vrk_decision::HandOver(mergeLog, net);
  // The update reset every value; those with evidence hold it again. An
  // outcome the evidence implies is as certain, whether the network holds
  // it (relevance reasoning on) or not, as in Cooper's solver.
  const VRK_network& known = Implied();
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    VRK_nodeVal* value = net.GetNode(h)->GetValue();
    if (VRK_CooperSolver::HasEvidence(net, h)) {
      value->MarkValid();
    } else if (h != decisions[0] && VRK_CooperSolver::HasEvidence(known, h)) {
      VRK_matrix* table = value->GetMatrix();
      int outcome = known.GetNode(h)->GetValue()->GetEvidence();
      if (table == nullptr || table->GetNumberOfDimensions() != 1 || outcome < 0 || outcome >= table->GetSize())
        continue;
      table->FillWith(0.0);
      (*table)[outcome] = 1.0;
      value->MarkValid();
    }
  }
  return 0;
}

const VRK_network& VRK_shachterSolver::Implied() {
  if (network->HoldsEveryImpliedFinding()) return *network;
  if (!implied) {
    implied.reset(new VRK_network(*network));
    vrk_decision::SilentLog scope(*implied);
    implied->InvalidateSolvedValues();
    implied->DeriveImpliedFindings();
  }
  return *implied;
}

// Evidence of probability 0 is refused as such (-43) before anything else,
// as Cooper's solver refuses it: before any question of which decision it
// leaves open (whether a parent seems to lack evidence may depend on how far
// the rules got before they met the contradiction, which depends on the
// order of the nodes), before any arc of the assumed order is added, and
// whatever Bayesian algorithm the runs would use (a sampler cannot tell
// evidence of probability 0 from evidence it drew no sample of). It is asked
// once per solve.
int VRK_shachterSolver::RefuseUnsolvable(VRK_network& net) {
  network = &net;
  if (!evidenceChecked) {
    evidenceChecked = true;
    if (vrk_decision::EvidenceImpossible(net)) {
      vrk_decision::RefuseImpossibleEvidence(net);
      return net.GetLogger()->Error(kImpossibleEvidence, "Error when running Shachter's algorithm");
    }
  }
  std::string why;
  if (CheckSolvable(why)) return 0;
  return net.GetLogger()->Error(-2, why.c_str(), "Can't solve this network using best policy algorithm: ");
}

// A parent whose outcome the evidence implies through tables of 0 and 1
// entries is known as surely as an observed one, whatever the network's
// switches of relevance reasoning and propagation (which decide only whether
// the network holds the implied findings now): where a parent seems to lack
// evidence, the implied findings are worked out afresh on a copy, as Cooper's
// solver does, before the diagram is refused. A network that holds every
// implied finding already needs no copy: what it holds is the answer.
bool VRK_shachterSolver::CheckSolvable(std::string& why) {
  VRK_intArray order;
  network->GetDecisionOrder(order);
  auto known = [&](int handle) {
    return VRK_CooperSolver::HasEvidence(*network, handle) || VRK_CooperSolver::HasEvidence(Implied(), handle);
  };
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    if (TypeOf(*network, h) != VRK_nodeDef::kDecision || known(h)) continue;
    // The parents without evidence in the decision order, as the solvers
    // take them, not in the order the arcs were added.
    std::vector<int> open;
    const VRK_intArray& parents = network->GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++)
      if (!known(parents[k])) open.push_back(parents[k]);
    if (open.empty()) return true;
    std::vector<int> position(static_cast<size_t>(network->GetSlotCount()), 0);
    for (int k = 0; k < order.GetSize(); k++) position[static_cast<size_t>(order[k])] = k;
    std::sort(open.begin(), open.end(),
              [&](int a, int b) { return position[static_cast<size_t>(a)] < position[static_cast<size_t>(b)]; });
    std::string unobserved;
    int count = 0;
    for (int p : open) unobserved += std::string(count++ == 0 ? "" : ", ") + "'" + IdOf(p) + "'";
    why = "it recommends a choice for the first decision without evidence, '" + IdOf(h) +
          "', only when every node observed before it (its parents) has evidence, and " +
          (count == 1 ? "its parent " : "its parents ") + unobserved + (count == 1 ? " has" : " have") +
          " none: set " + (count == 1 ? "its" : "their") +
          " evidence, or solve with Cooper's algorithm (influence-diagram algorithm 0)";
    return false;
  }
  return true;
}

std::string VRK_shachterSolver::IdOf(int handle) const {
  const VRK_node* node = network->GetNode(handle);
  const char* id = node != nullptr ? node->GetId() : nullptr;
  return id != nullptr ? id : "";
}

void VRK_shachterSolver::CollectDecisions() {
  decisions.Flush();
  VRK_intArray order;
  network->GetDecisionOrder(order);
  std::vector<char> taken(static_cast<size_t>(network->GetSlotCount()), 0);
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    if (TypeOf(*network, h) != VRK_nodeDef::kDecision || VRK_CooperSolver::HasEvidence(Implied(), h) ||
        taken[static_cast<size_t>(h)])
      continue;
    taken[static_cast<size_t>(h)] = 1;
    decisions.Add(h);
  }
}

// The utility and MAU nodes become one utility node over what they read,
// whose table is the sum of the terminal ones (merged_utility.h).
int VRK_shachterSolver::MergeUtilityNodes() {
  vrk_decision::MergedUtility utility;
  std::string refusal;
  if (!utility.Read(workingCopy, refusal))
    return network->GetLogger()->Error(-2, refusal.c_str(),
                                       "Cannot solve this network using the best policy algorithm: ");
  const VRK_intArray& parents = utility.Inputs();
  if (parents.GetSize() > kMaxMergedParents)
    return network->GetLogger()->Error(
        -2, "Cannot solve this network using SHACHTER's algorithm. Error while merging utility nodes (too many parents)");
  mergedUtilityNode = workingCopy.AddNode(VRK_nodeDef::kUtility, nullptr);
  if (mergedUtilityNode < 0) return -2;
  for (int k = 0; k < parents.GetSize(); k++) workingCopy.AddArc(parents[k], mergedUtilityNode);
  utility.Fill(*workingCopy.GetNode(mergedUtilityNode)->GetDefinition()->GetDefinitionMatrixForChange());
  // MAU nodes first: a utility node goes without its MAU children noticing.
  for (int i = utility.Nodes().GetSize() - 1; i >= 0; i--) workingCopy.DeleteNode(utility.Nodes()[i]);
  return 0;
}

// With targets set, the algorithm computes only targets: the decisions become
// targets too, since their posteriors are what the solver reads.
void VRK_shachterSolver::ConvertToChanceNodes() {
  VRK_intArray order = workingCopy.GetPartialOrder();
  bool targets = workingCopy.GetNumberOfTargets() > 0;
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    if (TypeOf(workingCopy, h) == VRK_nodeDef::kUtility)
      VRK_CooperSolver::ConvertUtilityNode(workingCopy, h);
    else
      workingCopy.GetNode(h)->ChangeType(VRK_nodeDef::kCpt);
    if (targets && decisions.FindPosition(h) >= 0 && !workingCopy.IsTarget(h)) workingCopy.SetTarget(h, true);
  }
}

// The posterior of a choice given the evidence and the first outcome of the
// merged utility is proportional to its chance given the evidence times its
// expected normalised utility. When every configuration the evidence allows
// has the lowest utility, that outcome is impossible and all such choices
// are equally good: the choice is then the most probable one given the
// evidence alone, which is one the evidence allows.
int VRK_shachterSolver::ChooseBestPolicy() {
  // What the copy logs is the solver's: the outcome set on the merged
  // utility and the choices fixed are none of the user's (Run).
  vrk_decision::SilentLog scope(workingCopy);
  VRK_nodeVal* utility = workingCopy.GetNode(mergedUtilityNode)->GetValue();
  // The user's evidence is checked first, so that a failure names the
  // user's evidence and a later failure can only come from the utility;
  // evidence of probability 0 is refused as such also where every decision
  // is made.
  if (int status = Run()) {
    evidenceImpossible = status == kImpossibleEvidence;
    return status;
  }
  utility->SetEvidence(0);
  int choice = -1;
  for (int i = decisions.GetSize() - 1; i >= 0; i--) {
    int d = decisions[i];
    int status = Run();
    if (status == kImpossibleEvidence && utility->HasRealEvidence()) {
      utility->ClearEvidence();
      status = Run();
    }
    // A failed run leaves no posterior to choose from.
    if (status != 0) return status;
    const VRK_nodeVal* value = workingCopy.GetNode(d)->GetValue();
    if (!value->IsValid())
      return runLog.ErrorF(-2, "The belief update left no posterior of decision '%s' to choose by", IdOf(d).c_str());
    const VRK_matrix& posterior = *value->GetMatrix();
    // A choice read from a posterior that is not a number would be no
    // choice at all. The caller hands the run's log over with the refusal.
    for (int k = 0; k < posterior.GetSize(); k++)
      if (!std::isfinite(posterior[k]))
        return runLog.ErrorF(
            -5, "The belief update computed no finite number for the posterior of decision '%s', so no choice follows",
            IdOf(d).c_str());
    choice = LastOfTheLargest(posterior);
    VRK_matrix* table = nullptr;
    if (workingCopy.GetNode(d)->GetDefinition()->GetDefinitionForChange(table) == 0 && table != nullptr) {
      VRK_matrix fixed(*table);
      int rows = fixed.GetSize() / fixed.GetSizeOfDimension(fixed.GetNumberOfDimensions() - 1);
      for (int r = 0; r < rows; r++) fixed.SetRowIndicator(r, choice);
      workingCopy.GetNode(d)->GetDefinition()->SetDefinition(fixed);
    }
    workingCopy.InvalidateValues();
  }
  VRK_nodeVal* value = network->GetNode(decisions[0])->GetValue();
  VRK_matrix* table = value->GetMatrix();
  int n = network->GetNode(decisions[0])->GetDefinition()->GetNumberOfOutcomes();
  table->CleanUp();
  table->AddDimension(n);
  table->FillWith(0.0);
  (*table)[choice] = 1.0;
  value->MarkValid();
  return 0;
}

// One belief update of the working copy; its messages are kept in runLog,
// handed over only when the solve fails for a reason of its own.
int VRK_shachterSolver::Run() {
  vrk_decision::PrivateLog scope(workingCopy, runLog);
  return workingCopy.RunBNAlgorithm();
}
