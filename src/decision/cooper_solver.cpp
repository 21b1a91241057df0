#include "decision/cooper_solver.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <string>

#include "decision/impossible_evidence.h"
#include "decision/solver_loops.h"
#include "decision/solver_scopes.h"
#include "definitions/expected_utility.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/utility.h"
#include "equations/mau_def.h"
#include "equations/mau_value.h"
#include "foundation/id_array.h"
#include "foundation/log_capture.h"
#include "foundation/matrix.h"
#include "foundation/matrix_cursor.h"
#include "foundation/memory_budget.h"
#include "foundation/number_text.h"
#include "network/node.h"

using vrk_decision::TypeOf;

namespace {

// The algorithm's code for evidence of probability 0.
const int kImpossible = -43;

using LogInto = vrk_decision::PrivateLog;

}  // namespace

VRK_CooperSolver::VRK_CooperSolver() : network(nullptr) {}

VRK_CooperSolver::~VRK_CooperSolver() {
  if (!addedUtilityNode || network == nullptr) return;
  vrk_decision::QuietEdits quiet(*network);
  network->DeleteNode(utilityNode);
}

bool VRK_CooperSolver::HasEvidence(const VRK_network& net, int handle) {
  const VRK_node* node = net.GetNode(handle);
  return node != nullptr && node->GetValue()->HasEvidence();
}

// ---- Candidates and the assumed order of decisions ---------------------------

void VRK_CooperSolver::CollectCandidates(VRK_network& net, VRK_intArray& out, const VRK_network* evidence) {
  out.Flush();
  VRK_intArray order;
  net.GetDecisionOrder(order);
  // The order names each node once, unless arcs added unchecked closed a
  // cycle through a decision.
  std::vector<char> taken(static_cast<size_t>(net.GetSlotCount()), 0);
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    if (HasEvidence(evidence != nullptr ? *evidence : net, h) || taken[static_cast<size_t>(h)]) continue;
    bool take = VRK_nodeDef::IsDecisionType(TypeOf(net, h));
    const VRK_intArray& children = net.GetNode(h)->Children();
    for (int k = 0; k < children.GetSize() && !take; k++)
      take = TypeOf(net, children[k]) == VRK_nodeDef::kDecision;
    if (!take) continue;
    taken[static_cast<size_t>(h)] = 1;
    out.Add(h);
  }
}

int VRK_CooperSolver::SegmentEnd(VRK_network& net, const VRK_intArray& list, int start) {
  int end = start;
  while (end < list.GetSize() && !VRK_nodeDef::IsDecisionType(TypeOf(net, list[end]))) end++;
  return end < list.GetSize() ? end + 1 : end;
}

void VRK_CooperSolver::OrderDecisions(VRK_network& net, const VRK_intArray& list,
                                      std::vector<std::pair<int, int>>* added, const VRK_network* evidence) {
  // A chance node with evidence that is a child of a and a parent of b is
  // observed after a is made and before b: it orders the two already. It is
  // no candidate (it has evidence), so the segment does not show it. (A
  // decision made between them is no observation: the order it gave is
  // open again once it is released, so the arc is assumed.)
  auto observedBetween = [&](int a, int b) {
    const VRK_intArray& children = net.GetNode(a)->Children();
    const VRK_intArray& parents = net.GetNode(b)->Parents();
    for (int k = 0; k < children.GetSize(); k++) {
      int x = children[k];
      if (parents.FindPosition(x) >= 0 && !VRK_nodeDef::IsDecisionType(TypeOf(net, x)) &&
          (HasEvidence(net, x) || (evidence != nullptr && HasEvidence(*evidence, x))))
        return true;
    }
    return false;
  };
  int end = SegmentEnd(net, list, 0);
  if (end == 0) return;
  int a = list[end - 1];
  for (;;) {
    int begin = end;
    end = SegmentEnd(net, list, begin);
    if (end == begin) return;
    int b = list[end - 1];
    // The order is one of decisions: observations after the last decision
    // without evidence (made before a decision the user has made) are no
    // decision to put after it, and an arc to one would make the decision a
    // cause of what is observed.
    if (!VRK_nodeDef::IsDecisionType(TypeOf(net, b))) return;
    bool adjacent = false;
    for (int i = begin; i < end && !adjacent; i++) adjacent = net.AreAdjacent(a, list[i]);
    if (!adjacent && !observedBetween(a, b)) {
      int status;
      {
        vrk_decision::QuietEdits quiet(net);
        status = net.AddArc(a, b);
      }
      if (status == 0 && added != nullptr) added->push_back({a, b});
      net.GetLogger()->ErrorF(-2, "Temporal order assumed: node [%s] before node [%s]",
                              net.GetNode(a)->GetId(), net.GetNode(b)->GetId());
    }
    a = b;
  }
}

void VRK_CooperSolver::RemoveOrderArcs(VRK_network& net, std::vector<std::pair<int, int>>& added) {
  vrk_decision::RelevanceOptionsKeeper relevance(net);
  vrk_decision::QuietEdits quiet(net);
  net.SetRelevanceOptions(0);
  for (auto arc = added.rbegin(); arc != added.rend(); ++arc) net.RemoveArc(arc->first, arc->second);
  added.clear();
}

void VRK_CooperSolver::ConvertUtilityNode(VRK_network& net, int handle) {
  VRK_node* node = net.GetNode(handle);
  VRK_utility* utility = static_cast<VRK_utility*>(node->GetDefinition());
  utility->NormalizeUtilities();
  VRK_matrix kept(*utility->GetDefinitionMatrix());
  node->ChangeType(VRK_nodeDef::kCpt);
  VRK_matrix* table = nullptr;
  if (node->GetDefinition()->GetDefinitionForChange(table) != 0 || table == nullptr ||
      table->GetSize() != 2 * kept.GetSize())
    return;
  for (int row = 0; row < kept.GetSize(); row++) {
    (*table)[2 * row] = kept[row];
    (*table)[2 * row + 1] = 1.0 - kept[row];
  }
}

// ---- Solve ----------------------------------------------------------------------

int VRK_CooperSolver::Solve(VRK_network& net) {
  vrk_decision::AutoUpdateOff autoUpdate(net);
  network = &net;
  // Evidence of probability 0 is refused before anything else: before the
  // node that sums several utilities or an arc of the assumed order is
  // added, and whatever Bayesian algorithm the runs would use (a sampler
  // cannot tell evidence of probability 0 from evidence it drew no sample
  // of, and every scenario would be tried first).
  if (vrk_decision::EvidenceImpossible(net, &evidencePossible)) return Fail(kImpossible);
  if (int code = PrepareUtilityNode()) {
    net.GetLogger()->Error(code, "Utilities not specified. Policies cannot be evaluated");
    utilitiesSpecified = false;
  }
  vrk_decision::RelevanceOptionsKeeper relevance(net);
  net.SetRelevanceOptions(0);

  workingCopy = net;
  // The copy takes the note that the network's values are a solve's, which
  // the first relevance pass in it would act on by taking every value away:
  // the first candidate tested would look as if the utility depended on it.
  workingCopy.InvalidateSolvedValues();
  workingCopy.GetLogger()->Redirect(net.GetLogger());
  KeepMauParents();
  CutControlledNodes();
  // Findings that contradict one another under the rules are impossible
  // together, however the decisions choose: no configuration need be tried.
  if (!FindImpliedFindings()) return Fail(kImpossible);
  CollectCandidates(net, candidates, &workingCopy);
  {
    // The order assumed is news only for a solve that succeeds: a failed
    // one takes its arcs back.
    vrk_decision::PrivateLog scope(net, orderLog);
    OrderDecisions(net, candidates, &addedArcs, &workingCopy);
  }
  // The relevance options of the copy are 0: the arcs change nothing else.
  for (const auto& arc : addedArcs) workingCopy.AddArc(arc.first, arc.second);
  relevance.Restore();
  workingCopy.SetFlags(workingCopy.GetFlags() & ~VRK_network::kAutoUpdateOn);
  LikelihoodsAsChildren();
  ObserveImpliedFindings();
  for (int h = workingCopy.GetFirstNode(); h >= 0; h = workingCopy.GetNextNode(h)) {
    VRK_nodeVal* value = workingCopy.GetNode(h)->GetValue();
    if (!value->HasEvidence()) continue;
    VRK_matrix* table = value->GetMatrix();
    int evidence = value->GetEvidence();
    table->FillWith(0.0);
    if (evidence >= 0 && evidence < table->GetSize()) (*table)[evidence] = 1.0;
    value->MarkValid();
  }

  // The refusal of tables that do not fit says all there is.
  if (int code = FindIndexingParents()) return Fail(code, false);
  RemoveMauNodes();
  ConvertWorkingCopy();
  // Utility nodes kept apart and the arcs into decisions may close loops
  // the diagram's belief part has not (solver_loops.h).
  vrk_decision::KeepTheDiagramsLoopsOnly(workingCopy, net);

  workingCopy.SetFlags(workingCopy.GetFlags() | VRK_network::kRelevanceOn | VRK_network::kPropagationOn);
  workingCopy.SetRelevanceOptions(VRK_network::kOnEvidenceSet | VRK_network::kOnEvidenceCleared);
  workingCopy.InvalidateValues();

  PrepareScenarioPositions();
  evaluatedScenarios = 0;
  size_t configurations = 1;
  for (int k = 0; k < scenarioNodes.GetSize(); k++)
    configurations *= static_cast<size_t>(workingCopy.GetNode(scenarioNodes[k])->GetDefinition()->GetNumberOfOutcomes());
  evaluated.assign(configurations, 0);
  impossibleSeen = false;
  int status = EvaluateScenarios(0);
  // A decision as first scenario node hides the failure of every scenario
  // below it: a solve in which no complete scenario was evaluated failed,
  // because every configuration was impossible (-43) or rejected (-5).
  if (status == 0 && evaluatedScenarios == 0) status = impossibleSeen ? kImpossible : -5;
  // Evidence shown possible is no -43, however many configurations were
  // impossible: the others were rejected by a sampler that drew no sample
  // agreeing with them, or the runs lost what the evidence leaves to
  // numbers a double cannot hold. The refusal says so: the runs' own words
  // went with the configurations they found impossible.
  if (status == kImpossible && evidencePossible) {
    status = network->GetLogger()->Error(
        -5,
        "No configuration of the decisions and the observations made before them could be evaluated: the belief "
        "update found each one it tried impossible, although the evidence is possible");
  }
  if (status != 0) return Fail(status);

  RescaleExpectedUtilities();
  ComputeMauValues();
  if (utilitiesSpecified) ComputePolicies();
  if (addedUtilityNode) {
    {
      vrk_decision::QuietEdits quiet(net);
      net.DeleteNode(utilityNode);
    }
    addedUtilityNode = false;
    // Deleting a node is a change after which the solved values would go
    // stale: the note that they answer to later changes is taken again.
    net.NoteSolvedValues();
  }
  ValidateValues();
  if (!utilitiesSpecified) InvalidateDecisions();
  if (net.IsValidHandle(utilityNode)) net.GetNode(utilityNode)->GetValue()->MarkValid();
  vrk_decision::HandOver(orderLog, net);
  return 0;
}

// A solve that fails leaves the network as it found it: the arcs of the
// assumed order go again (the values are put back by the caller). Evidence
// of probability 0 is said once, naming the evidence the user set: the runs
// that found it impossible complained about the scenario they tried, which
// the user never set.
int VRK_CooperSolver::Fail(int status, bool announce) {
  RemoveOrderArcs(*network, addedArcs);
  network->InvalidateValues();
  if (status == kImpossible) vrk_decision::RefuseImpossibleEvidence(*network);
  if (announce) network->GetLogger()->Error(status, "Error when running Cooper's algorithm");
  return status;
}

// What the solve knows is worked out in the working copy as the user's own
// evidence says it, whatever the network's switches of relevance reasoning
// and deterministic propagation are.
//
// A controlled node is set from outside and tells its causes nothing: the
// arcs into it go, as in the diagram drawn without them, so that neither the
// dependency tests nor the runs link its parents through it.
void VRK_CooperSolver::CutControlledNodes() {
  VRK_intArray all;
  workingCopy.GetAllNodes(all);
  for (int i = 0; i < all.GetSize(); i++) {
    VRK_node* node = workingCopy.GetNode(all[i]);
    if (!node->GetValue()->IsControlled()) continue;
    VRK_intArray parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) workingCopy.RemoveArc(parents[k], all[i]);
  }
}

// The MAU nodes of the copy link the utilities they combine to the utility
// node for the dependency tests, and nothing in the copy evaluates them
// (their values are computed in the network, from its definitions). The
// decisions become chance nodes there, which takes their arcs into MAU
// nodes away; a MAU node of expressions that loses its decision parents
// keeps one expression and the parents it names, which would cut a utility
// named only in another cell off the utility node. In weights mode every
// utility parent stays.
void VRK_CooperSolver::KeepMauParents() {
  for (int h = workingCopy.GetFirstNode(); h >= 0; h = workingCopy.GetNextNode(h)) {
    VRK_node* node = workingCopy.GetNode(h);
    if (node->GetType() == VRK_nodeDef::kMau)
      static_cast<VRK_mau*>(node->GetDefinition())->SetExpressionMatrix(nullptr, nullptr);
  }
}

// A finding that the findings imply through tables of 0 and 1 entries is
// known as surely as an observation: it is derived afresh from the hard
// evidence (likelihoods imply nothing, as in the network), so that the node
// is no candidate, the same with relevance reasoning on or off.
bool VRK_CooperSolver::FindImpliedFindings() {
  impliedFindings.clear();
  {
    vrk_decision::SilentLog capture(workingCopy);
    workingCopy.DeriveImpliedFindings();
  }
  // Derived afresh, the findings fail to be complete only where the rules
  // met a contradiction.
  if (!workingCopy.HoldsEveryImpliedFinding()) return false;
  for (int h = workingCopy.GetFirstNode(); h >= 0; h = workingCopy.GetNextNode(h)) {
    const VRK_nodeVal* value = workingCopy.GetNode(h)->GetValue();
    if (value->HasPropagatedEvidence()) impliedFindings.push_back({h, value->GetEvidence()});
  }
  return true;
}

// The implied findings are held as observations from here on: a node that
// no change of the copy can take them from blocks or opens the paths through
// it as an observed node does, in the dependency tests and in the runs.
// Their likelihoods went to a child of their own before; a node whose
// likelihoods stayed keeps them beside what is implied.
void VRK_CooperSolver::ObserveImpliedFindings() {
  vrk_decision::SilentLog capture(workingCopy);
  for (const auto& finding : impliedFindings) {
    VRK_nodeVal* value = workingCopy.GetNode(finding.first)->GetValue();
    if (value->HasRealEvidence() || value->HasVirtualEvidence()) continue;
    value->SetEvidence(finding.second);
  }
}

// Likelihoods on a node go when the node gets an outcome, as every scenario
// node does in turn: in the working copy each node's likelihoods become a
// child observed in its first outcome, with the likelihoods (scaled to at
// most 1) as the chance of that outcome. The beliefs and expected utilities
// are the same, and the likelihoods count in every scenario.
void VRK_CooperSolver::LikelihoodsAsChildren() {
  VRK_intArray all;
  workingCopy.GetAllNodes(all);
  std::vector<double> likelihoods;
  for (int i = 0; i < all.GetSize(); i++) {
    int x = all[i];
    VRK_nodeVal* value = workingCopy.GetNode(x)->GetValue();
    if (!value->HasVirtualEvidence() || value->GetVirtualEvidence(likelihoods) != 0 || likelihoods.empty()) continue;
    double most = *std::max_element(likelihoods.begin(), likelihoods.end());
    if (!(most > 0)) continue;
    const char* own = workingCopy.GetNode(x)->GetId();
    std::string id = std::string(own != nullptr ? own : "") + "_likelihoods";
    int child = workingCopy.AddNode(VRK_nodeDef::kCpt, id.c_str());
    if (child < 0) child = workingCopy.AddNode(VRK_nodeDef::kCpt, nullptr);
    if (child < 0 || workingCopy.AddArc(x, child) != 0) continue;
    // A run that finds the likelihoods impossible names them as the
    // caller's, never by the node made for them.
    workingCopy.GetNode(child)->SetMessageName(std::string("likelihoods of ") + (own != nullptr ? own : ""));
    std::vector<double> table;
    for (double l : likelihoods) {
      table.push_back(l / most);
      table.push_back(1 - l / most);
    }
    // A child that cannot be observed (the node's own evidence gets no
    // likelihood) goes again: the node is then no scenario node, and its
    // likelihoods, left in place, make every run fail as they should.
    int status = workingCopy.GetNode(child)->GetDefinition()->SetDefinition(table);
    if (status == 0) {
      vrk_decision::SilentLog capture(workingCopy);
      status = workingCopy.GetNode(child)->GetValue()->SetEvidence(0);
    }
    if (status != 0) {
      workingCopy.DeleteNode(child);
      continue;
    }
    value->ClearVirtualEvidence();
  }
}

void VRK_CooperSolver::CollectUtilityNodes(const VRK_network& from) {
  utilityNodes.Flush();
  const VRK_intArray& order = const_cast<VRK_network&>(from).GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++)
    if (VRK_nodeDef::IsUtilityType(TypeOf(from, order[i]))) utilityNodes.Add(order[i]);
}

int VRK_CooperSolver::PrepareUtilityNode() {
  utilityNode = -1;
  CollectUtilityNodes(*network);
  if (utilityNodes.GetSize() == 0) return -2;
  VRK_intArray terminal;
  for (int i = 0; i < utilityNodes.GetSize(); i++)
    if (network->GetNode(utilityNodes[i])->Children().GetSize() == 0) terminal.Add(utilityNodes[i]);
  if (terminal.GetSize() == 1) {
    utilityNode = terminal[0];
    return 0;
  }
  vrk_decision::QuietEdits quiet(*network);
  int mau = network->AddNode(VRK_nodeDef::kMau, nullptr);
  if (mau < 0) return mau;
  utilityNode = mau;
  addedUtilityNode = true;
  utilityNodes.Add(mau);
  for (int i = 0; i < terminal.GetSize(); i++) network->AddArc(terminal[i], mau);
  return 0;
}

// ---- Indexing parents -------------------------------------------------------------
//
// A value is indexed by the scenario nodes it depends on when it is computed:
// the utility and every other node in the complete scenarios, with every
// scenario node instantiated and every other candidate left free; a chance
// scenario node in its marginal run, with the scenario nodes before it
// instantiated and itself and those after it free. Each dependency test is
// run with exactly that evidence. A candidate instantiated in a test but free
// in the runs would block the paths through it, and a value would miss a
// scenario node it depends on (a node below an observation made only for a
// decision the utility ignores).
//
// The tests run on the working copy with the decisions' informational arcs
// cut, as the conversion cuts them: a decision is a root of the network the
// runs see, and those arcs carry no influence to find.

void VRK_CooperSolver::SetQuietly(int d) {
  vrk_decision::RelevanceOptionsKeeper options(workingCopy);
  workingCopy.SetRelevanceOptions(workingCopy.GetRelevanceOptions() & ~VRK_network::kOnEvidenceSet);
  workingCopy.GetNode(d)->GetValue()->SetEvidence(0);
}

void VRK_CooperSolver::ReleaseQuietly(int d) {
  if (!HasEvidence(workingCopy, d)) return;
  vrk_decision::RelevanceOptionsKeeper options(workingCopy);
  workingCopy.SetRelevanceOptions(workingCopy.GetRelevanceOptions() & ~VRK_network::kOnEvidenceCleared);
  workingCopy.GetNode(d)->GetValue()->ClearEvidence();
}

// Affects for every node of the list at once: the walk that releasing d
// starts marks every value it reaches, whatever the others hold.
void VRK_CooperSolver::AffectedBy(int d, const VRK_intArray& nodes, std::vector<char>& out) {
  bool instantiated = HasEvidence(workingCopy, d);
  if (!instantiated) SetQuietly(d);
  for (int i = 0; i < nodes.GetSize(); i++) workingCopy.GetNode(nodes[i])->GetValue()->MarkValid();
  workingCopy.GetNode(d)->GetValue()->ClearEvidence();
  out.assign(static_cast<size_t>(nodes.GetSize()), 0);
  for (int i = 0; i < nodes.GetSize(); i++)
    out[static_cast<size_t>(i)] = !workingCopy.GetNode(nodes[i])->GetValue()->IsValid();
  if (instantiated) SetQuietly(d);
}

// Exactly the given candidates instantiated, the others free.
void VRK_CooperSolver::InstantiateOnly(const VRK_intArray& nodes) {
  for (int i = 0; i < candidates.GetSize(); i++) {
    int d = candidates[i];
    bool wanted = nodes.FindPosition(d) >= 0;
    if (wanted && !HasEvidence(workingCopy, d)) SetQuietly(d);
    if (!wanted) ReleaseQuietly(d);
  }
}

// Whether the relevance reasoning of the working copy finds h's value
// affected by releasing d, with everything else as it is; d is left as it
// was (instantiated or free) without a relevance reaction.
bool VRK_CooperSolver::Affects(int h, int d) {
  bool instantiated = HasEvidence(workingCopy, d);
  if (!instantiated) SetQuietly(d);
  VRK_nodeVal* value = workingCopy.GetNode(h)->GetValue();
  value->MarkValid();
  workingCopy.GetNode(d)->GetValue()->ClearEvidence();
  bool affected = !value->IsValid();
  if (instantiated) SetQuietly(d);
  return affected;
}

// Every decision's, also one the user has made: its evidence would
// otherwise join the nodes observed before it as a collider does. The
// decisions become the uniform chance roots the runs see before the tests:
// the relevance reasoning stops at a decision reached from below (a choice
// is no effect of what follows it), but a decision that is no scenario node
// is free in the runs, and what is seen below it tells of it.
void VRK_CooperSolver::CutInformationArcs() {
  VRK_intArray all;
  workingCopy.GetAllNodes(all);
  for (int i = 0; i < all.GetSize(); i++) {
    int d = all[i];
    if (TypeOf(workingCopy, d) != VRK_nodeDef::kDecision) continue;
    VRK_intArray parents = workingCopy.GetNode(d)->Parents();
    for (int k = 0; k < parents.GetSize(); k++) workingCopy.RemoveArc(parents[k], d);
    workingCopy.GetNode(d)->ChangeType(VRK_nodeDef::kCpt);
  }
}

void VRK_CooperSolver::SetIndexingParents(int h, const VRK_intArray& parents) {
  VRK_nodeVal* value = network->GetNode(h)->GetValue();
  value->ClearIndexingParents();
  for (int k = 0; k < parents.GetSize(); k++) value->AddIndexingParent(parents[k]);
  value->GetMatrix()->FillWith(VRK_UNDEFINED_VALUE);
}

int VRK_CooperSolver::FindIndexingParents() {
  int saved = workingCopy.GetRelevanceOptions();
  workingCopy.SetRelevanceOptions(0);
  CutInformationArcs();
  std::string refusal;
  bool fits;
  {
    // The tests only look at the structure: a first outcome the evidence
    // rules out is no conflict to report, and no propagation may refuse it.
    vrk_decision::SilentLog capture(workingCopy);
    workingCopy.SetFlags(workingCopy.GetFlags() & ~VRK_network::kPropagationOn);
    for (int i = 0; i < candidates.GetSize(); i++) workingCopy.GetNode(candidates[i])->GetValue()->SetEvidence(0);
    workingCopy.SetAutoUpdate(false);
    workingCopy.SetFlags(workingCopy.GetFlags() | VRK_network::kRelevanceOn);
    workingCopy.SetRelevanceOptions(VRK_network::kOnEvidenceSet | VRK_network::kOnEvidenceCleared);
    FindScenarioNodes();
    fits = ScenarioTablesFit(refusal);
    if (fits) IndexValues();
    workingCopy.SetRelevanceOptions(saved);
    scenarioStates.SetSize(scenarioNodes.GetSize());
    scenarioStates.Fill(0);
    for (int i = 0; i < candidates.GetSize(); i++) workingCopy.GetNode(candidates[i])->GetValue()->ClearEvidence();
  }
  return fits ? 0 : network->GetLogger()->Error(-42, refusal.c_str());
}

// The enumeration keeps a flag per configuration of the scenario nodes, the
// utility's expected utility per configuration and each scenario decision's
// policy over the configurations up to it: counted before any of them is
// laid out, without overflow, and held to the memory the system can give and
// to the cells one table can index. The beliefs indexed by fewer scenario
// nodes come on top.
bool VRK_CooperSolver::ScenarioTablesFit(std::string& refusal) const {
  const int64_t kSaturated = INT64_MAX / 16;
  int64_t configurations = 1;
  int64_t bytes = 0;
  for (int k = 0; k < scenarioNodes.GetSize(); k++) {
    int64_t outcomes = std::max(workingCopy.GetNode(scenarioNodes[k])->GetDefinition()->GetNumberOfOutcomes(), 1);
    configurations = configurations > kSaturated / outcomes ? kSaturated : configurations * outcomes;
    if (TypeOf(*network, scenarioNodes[k]) == VRK_nodeDef::kDecision)
      bytes = std::min(kSaturated, bytes + 8 * configurations);
  }
  bytes = std::min(kSaturated, bytes + 9 * configurations);
  bool indexable = configurations <= INT_MAX;
  std::string what = "Cooper's algorithm: the table of ";
  what += configurations >= kSaturated ? "more than " + std::to_string(kSaturated) : std::to_string(configurations);
  what += " configurations of the scenario nodes (";
  const int kListed = 8;
  for (int k = 0; k < scenarioNodes.GetSize() && k < kListed; k++) {
    const char* id = network->GetNode(scenarioNodes[k])->GetId();
    what += std::string(k > 0 ? ", " : "") + (id != nullptr ? id : "");
  }
  if (scenarioNodes.GetSize() > kListed) what += " and " + std::to_string(scenarioNodes.GetSize() - kListed) + " more";
  what += ") and the policies over them";
  if (indexable && bytes < kCheckedBlockBytes) return true;
  if (indexable && VRK_fitsInMemory(bytes, what.c_str(), &refusal)) return true;
  if (!indexable) {
    const std::string left = VRK_roomText(VRK_roomLeft());
    refusal = what + " needs " + (bytes >= kSaturated ? "more than " : "") + VRK_byteText(bytes) +
              ", more cells than one table can index (" + std::to_string(INT_MAX) + ")";
    if (!left.empty()) refusal += ", and only " + left;
  }
  return false;
}

// The candidates the utility depends on with every candidate instantiated,
// then every candidate on which the utility, or a chance scenario node's
// distribution given the scenario nodes before it, depends once only the
// scenario nodes are instantiated: a decision that acts on the utility only
// through an observation made before a later decision is a scenario node
// too, or it would get no policy. In candidate order.
void VRK_CooperSolver::FindScenarioNodes() {
  scenarioNodes.Flush();
  if (utilityNode < 0) return;
  for (int i = 0; i < candidates.GetSize(); i++)
    if (DecidesAMauNode(candidates[i]) || Affects(utilityNode, candidates[i])) scenarioNodes.Add(candidates[i]);
  while (GrowScenarioNodes()) {
  }
}

// A MAU node's weights or expression for each choice of a decision parent
// make the utility depend on that choice as a decision parent of a utility
// node does; every MAU node feeds the utility node, which sums the terminal
// ones. The relevance reasoning sees only what the choice does to chance
// and utility nodes.
bool VRK_CooperSolver::DecidesAMauNode(int d) const {
  if (TypeOf(*network, d) != VRK_nodeDef::kDecision) return false;
  const VRK_intArray& children = network->GetNode(d)->Children();
  for (int k = 0; k < children.GetSize(); k++)
    if (TypeOf(*network, children[k]) == VRK_nodeDef::kMau) return true;
  return false;
}

bool VRK_CooperSolver::GrowScenarioNodes() {
  VRK_intArray found;
  InstantiateOnly(scenarioNodes);
  for (int i = 0; i < candidates.GetSize(); i++) {
    int c = candidates[i];
    if (scenarioNodes.FindPosition(c) < 0 && Affects(utilityNode, c)) found.Add(c);
  }
  // The scenario nodes from the last: each is free with everything after
  // it, when the earlier candidates are tested on it. A free decision is a
  // uniform chance node; when its posterior depends on an earlier
  // observation, evidence below the decision rules its choices in or out
  // (or weighs them) differently after each outcome of that observation,
  // and the best choice may change with it.
  for (int s = scenarioNodes.GetSize() - 1; s >= 0; s--) {
    int x = scenarioNodes[s];
    ReleaseQuietly(x);
    for (int i = 0; i < candidates.GetSize() && candidates[i] != x; i++) {
      int c = candidates[i];
      if (scenarioNodes.FindPosition(c) < 0 && found.FindPosition(c) < 0 && Affects(x, c)) found.Add(c);
    }
  }
  if (found.GetSize() == 0) return false;
  VRK_intArray grown;
  for (int i = 0; i < candidates.GetSize(); i++)
    if (scenarioNodes.FindPosition(candidates[i]) >= 0 || found.FindPosition(candidates[i]) >= 0)
      grown.Add(candidates[i]);
  scenarioNodes = grown;
  return true;
}

// Fills every table that the enumeration writes with the undefined marker,
// indexed as the runs that compute it see the scenario nodes. The utility
// node is indexed by every scenario node: the backward induction takes one
// dimension of its table per scenario node. A decision's policy is indexed
// by every scenario node before it.
void VRK_CooperSolver::IndexValues() {
  InstantiateOnly(scenarioNodes);
  if (utilityNode >= 0) SetIndexingParents(utilityNode, scenarioNodes);
  VRK_intArray parents;
  VRK_intArray topological = workingCopy.GetPartialOrder();
  VRK_intArray indexed;
  for (int i = 0; i < topological.GetSize(); i++) {
    int h = topological[i];
    if (h == utilityNode || network->GetNode(h) == nullptr || HasEvidence(workingCopy, h) || HasEvidence(*network, h))
      continue;
    indexed.Add(h);
  }
  // One release of each scenario node tells every value it affects: a walk
  // per node and scenario node would cost the network's size times over.
  std::vector<std::vector<char>> affected(static_cast<size_t>(scenarioNodes.GetSize()));
  for (int k = 0; k < scenarioNodes.GetSize(); k++)
    AffectedBy(scenarioNodes[k], indexed, affected[static_cast<size_t>(k)]);
  for (int i = 0; i < indexed.GetSize(); i++) {
    int h = indexed[i];
    parents.Flush();
    if (TypeOf(*network, h) != VRK_nodeDef::kDecision)
      for (int k = 0; k < scenarioNodes.GetSize(); k++)
        if (affected[static_cast<size_t>(k)][static_cast<size_t>(i)] || MauDependsOn(h, scenarioNodes[k]))
          parents.Add(scenarioNodes[k]);
    SetIndexingParents(h, parents);
  }
  for (int s = scenarioNodes.GetSize() - 1; s >= 0; s--) {
    int x = scenarioNodes[s];
    ReleaseQuietly(x);
    parents.Flush();
    bool decision = TypeOf(*network, x) == VRK_nodeDef::kDecision;
    for (int k = 0; k < s; k++)
      if (decision || Affects(x, scenarioNodes[k])) parents.Add(scenarioNodes[k]);
    SetIndexingParents(x, parents);
  }
}

// A MAU node's value is computed from its parents' values and its
// decision parents' choices: it is indexed by all of them.
bool VRK_CooperSolver::MauDependsOn(int h, int s) const {
  if (TypeOf(*network, h) != VRK_nodeDef::kMau) return false;
  const VRK_intArray& parents = network->GetNode(h)->Parents();
  for (int k = 0; k < parents.GetSize(); k++) {
    if (parents[k] == s) return true;
    if (network->GetNode(parents[k])->GetValue()->GetIndexingParents().FindPosition(s) >= 0) return true;
  }
  return false;
}

void VRK_CooperSolver::RemoveMauNodes() {
  VRK_intArray all;
  workingCopy.GetAllNodes(all);
  for (int i = 0; i < all.GetSize(); i++)
    if (TypeOf(workingCopy, all[i]) == VRK_nodeDef::kMau) workingCopy.DeleteNode(all[i]);
}

// With targets set, the algorithm computes only targets. The caller's targets
// say which values the caller wants; the solver also reads the converted
// utility nodes and decisions and the beliefs of the chance scenario nodes
// (summed out when the earlier decisions are valued), so those are targets of
// the working copy too, whatever the caller named. So are the nodes with
// evidence: a run tells an impossible scenario by failing, and a target run
// would weigh only the evidence its targets depend on, which a node observed
// in the working copy (an implied finding among them) cuts off above it.
void VRK_CooperSolver::ConvertWorkingCopy() {
  VRK_intArray order = workingCopy.GetPartialOrder();
  bool targets = network->GetNumberOfTargets() > 0;
  lookups.clear();
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    // The decisions are chance nodes already (CutInformationArcs).
    if (TypeOf(workingCopy, h) == VRK_nodeDef::kUtility) {
      ConvertUtilityNode(workingCopy, h);
      VRK_utilityLookup lookup;
      if (lookup.Take(workingCopy, h, scenarioNodes)) {
        lookups.push_back(lookup);
        workingCopy.DeleteNode(h);
        continue;
      }
    } else if (TypeOf(*network, h) != VRK_nodeDef::kDecision && !IsScenarioNode(h) &&
               !workingCopy.GetNode(h)->GetValue()->HasEvidence()) {
      continue;
    }
    if (targets && !workingCopy.IsTarget(h)) workingCopy.SetTarget(h, true);
  }
  FindFreeTail();
  OnWorkingCopyReady();
}

// The scenario decisions at the end of the order that nothing in the copy
// depends on any more (uniform roots whose utility children are looked up):
// neither the beliefs nor whether a configuration is possible change with
// their choices, so one run serves every configuration of them.
void VRK_CooperSolver::FindFreeTail() {
  freeFrom = scenarioNodes.GetSize();
  while (freeFrom > 0) {
    int x = scenarioNodes[freeFrom - 1];
    const VRK_node* node = workingCopy.GetNode(x);
    if (TypeOf(*network, x) != VRK_nodeDef::kDecision || node->Children().GetSize() > 0 ||
        node->Parents().GetSize() > 0)
      break;
    freeFrom--;
  }
}

// ---- The enumeration ------------------------------------------------------------

bool VRK_CooperSolver::IsScenarioNode(int h) const { return scenarioNodes.FindPosition(h) >= 0; }

void VRK_CooperSolver::PrepareScenarioPositions() {
  scenarioPositions.assign(static_cast<size_t>(network->GetSlotCount()), VRK_intArray());
  lookupOf.assign(static_cast<size_t>(network->GetSlotCount()), -1);
  indexedNodes.Flush();
  unindexedNodes.Flush();
  lookedUpIndexed.Flush();
  int most = 0;
  auto place = [&](int h, VRK_intArray& indexed) {
    const VRK_intArray& parents = network->GetNode(h)->GetValue()->GetIndexingParents();
    VRK_intArray& positions = scenarioPositions[static_cast<size_t>(h)];
    for (int k = 0; k < parents.GetSize(); k++) positions.Add(scenarioNodes.FindPosition(parents[k]));
    if (parents.GetSize() > most) most = parents.GetSize();
    (parents.GetSize() > 0 ? indexed : unindexedNodes).Add(h);
  };
  const VRK_intArray& order = workingCopy.GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++)
    if (network->GetNode(order[i]) != nullptr) place(order[i], indexedNodes);
  for (size_t i = 0; i < lookups.size(); i++) {
    lookupOf[static_cast<size_t>(lookups[i].Handle())] = static_cast<int>(i);
    place(lookups[i].Handle(), lookedUpIndexed);
  }
  coordinates.Reserve(most + 1);
  written.assign(static_cast<size_t>(network->GetSlotCount()), 0);
}

// A run that finds its evidence impossible (-43) means that the scenario
// instantiated so far has probability 0 given the evidence: its cells keep
// the undefined marker and the enumeration goes on, and its messages go
// nowhere. Any other run hands its messages over.
int VRK_CooperSolver::EvaluateScenario(bool marginalOnly) {
  OnBeforeEvaluation(marginalOnly);
  int status;
  {
    LogInto capture(workingCopy, runLog);
    status = workingCopy.RunBNAlgorithm();
  }
  OnAfterEvaluation(marginalOnly);
  if (status == kImpossible)
    impossibleSeen = true;
  else
    ForwardRunLog(runLog);
  return status;
}

void VRK_CooperSolver::ForwardRunLog(const VRK_logger& log) { vrk_decision::HandOver(log, *network); }

int VRK_CooperSolver::EvaluateScenarios(int depth) {
  if (depth == freeFrom) {
    // Every scenario node before the free tail holds an outcome; the nodes
    // of the tail are free, which no value sees (FindFreeTail).
    ReleaseFrom(depth);
    int status = EvaluateScenario(false);
    if (status == -5) {
      VRK_logger* log = network->GetLogger();
      log->Error(-5, "The following scenario could not be evaluated:");
      for (int i = 0; i < depth; i++) {
        const VRK_node* node = network->GetNode(scenarioNodes[i]);
        const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
        const char* outcome = ids != nullptr ? ids->Subscript(scenarioStates[i]) : nullptr;
        log->ErrorF(-5, "%s = %s", node->GetId(), outcome != nullptr ? outcome : "");
      }
      return -5;
    }
    if (status == 0) {
      // The values indexed by no scenario node are the same in every
      // scenario: the first one evaluated gives them.
      if (evaluatedScenarios == 0) StoreUnindexedValues();
      StoreIndexedValues();
      StoreTail(depth);
    }
    return status;
  }
  int x = scenarioNodes[depth];
  int outcomes = workingCopy.GetNode(x)->GetDefinition()->GetNumberOfOutcomes();
  for (int i = 0; i < outcomes; i++) {
    // The scenario nodes below still hold the outcomes of the previous
    // branch: with them the evidence could rule out an outcome of x that
    // other outcomes below allow.
    ReleaseFrom(depth + 1);
    if (!SetScenarioOutcome(x, i)) continue;
    scenarioStates[depth] = i;
    int status = EvaluateScenarios(depth + 1);
    if (status != 0 && status != -5 && status != kImpossible) return status;
  }
  if (TypeOf(*network, x) == VRK_nodeDef::kDecision) return 0;
  // x's belief is given the scenario nodes before it only: the decisions
  // after it count as uniform chance nodes, not as the last choice tried.
  ReleaseFrom(depth);
  int status = EvaluateScenario(true);
  if (status == 0) StoreValue(x);
  // Below the first scenario node an impossible marginal run means that the
  // scenario above is impossible, and the caller passes it over; at the top
  // it means that the evidence is.
  return status;
}

// Every configuration of the free tail from `depth` on, with the scenario
// before it as it stands: each is evaluated, and each utility read from its
// table gets its cell.
void VRK_CooperSolver::StoreTail(int depth) {
  int n = scenarioNodes.GetSize();
  for (int k = depth; k < n; k++) scenarioStates[k] = 0;
  for (;;) {
    evaluatedScenarios++;
    evaluated[ScenarioIndex(scenarioStates)] = 1;
    for (int i = 0; i < lookedUpIndexed.GetSize(); i++) StoreValue(lookedUpIndexed[i]);
    int k = n - 1;
    while (k >= depth &&
           ++scenarioStates[k] == workingCopy.GetNode(scenarioNodes[k])->GetDefinition()->GetNumberOfOutcomes())
      scenarioStates[k--] = 0;
    if (k < depth) return;
  }
}

// What is left instantiated may be impossible on its own (the outcome above
// changes next): a conflict found on the way is no news.
void VRK_CooperSolver::ReleaseFrom(int depth) {
  vrk_decision::SilentLog capture(workingCopy);
  for (int k = depth; k < scenarioNodes.GetSize(); k++) {
    VRK_nodeVal* value = workingCopy.GetNode(scenarioNodes[k])->GetValue();
    if (value->HasRealEvidence()) value->ClearEvidence();
  }
}

// Instantiates x; a refusal (the evidence rules the outcome out) says no
// more than an impossible run does.
bool VRK_CooperSolver::SetScenarioOutcome(int x, int outcome) {
  int status;
  {
    LogInto capture(workingCopy, runLog);
    status = workingCopy.GetNode(x)->GetValue()->SetEvidence(outcome);
  }
  if (status == 0) return true;
  impossibleSeen = true;
  return false;
}

void VRK_CooperSolver::StoreValue(int h) {
  VRK_nodeVal* target = network->GetNode(h)->GetValue();
  int lookup = lookupOf[static_cast<size_t>(h)];
  if (lookup >= 0) {
    const VRK_intArray& positions = scenarioPositions[static_cast<size_t>(h)];
    coordinates.SetSize(positions.GetSize() + 1);
    for (int k = 0; k < positions.GetSize(); k++) coordinates[k] = scenarioStates[positions[k]];
    coordinates[positions.GetSize()] = 0;
    target->GetMatrix()->SubscriptAt(coordinates) = lookups[static_cast<size_t>(lookup)].At(scenarioStates);
    written[static_cast<size_t>(h)] = 1;
    return;
  }
  const VRK_node* source = workingCopy.GetNode(h);
  // An instantiated scenario node holds its scenario, not its belief: its
  // marginal run gives that. (Evidence that the scenario implies through
  // deterministic tables is the node's belief in that scenario.)
  if (source == nullptr || target->IsValid() || !source->GetValue()->IsValid() ||
      source->GetValue()->HasRealEvidence())
    return;
  // With targets the runs compute the targets only; another node is valid
  // in a run only where that scenario implies its outcome, and taken from
  // those runs alone its table would read valid with the undefined marker in
  // the scenarios that imply nothing.
  if (workingCopy.GetNumberOfTargets() > 0 && workingCopy.IsTarget(h) != 1) return;
  int type = target->GetType();
  if (type != VRK_nodeVal::kBeliefVector && type != VRK_nodeVal::kExpectedUtility) return;
  const VRK_intArray& positions = scenarioPositions[static_cast<size_t>(h)];
  coordinates.SetSize(positions.GetSize() + 1);
  for (int k = 0; k < positions.GetSize(); k++) coordinates[k] = scenarioStates[positions[k]];
  VRK_matrix* table = target->GetMatrix();
  const VRK_matrix* beliefs = source->GetValue()->GetMatrix();
  int last = positions.GetSize();
  written[static_cast<size_t>(h)] = 1;
  if (type == VRK_nodeVal::kExpectedUtility) {
    coordinates[last] = 0;
    table->SubscriptAt(coordinates) = (*beliefs)[0];
    return;
  }
  int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
  if (n > beliefs->GetSize()) n = beliefs->GetSize();
  for (int i = 0; i < n; i++) {
    coordinates[last] = i;
    table->SubscriptAt(coordinates) = (*beliefs)[i];
  }
}

void VRK_CooperSolver::StoreIndexedValues() {
  for (int i = 0; i < indexedNodes.GetSize(); i++) StoreValue(indexedNodes[i]);
}

void VRK_CooperSolver::StoreUnindexedValues() {
  for (int i = 0; i < unindexedNodes.GetSize(); i++) StoreValue(unindexedNodes[i]);
}

// ---- Results ------------------------------------------------------------------------

void VRK_CooperSolver::RescaleExpectedUtilities() {
  CollectUtilityNodes(*network);
  for (int i = 0; i < utilityNodes.GetSize(); i++) {
    VRK_node* node = network->GetNode(utilityNodes[i]);
    if (node->GetType() != VRK_nodeDef::kUtility) continue;
    const VRK_utility* utility = static_cast<const VRK_utility*>(node->GetDefinition());
    VRK_expectedUtility* value = static_cast<VRK_expectedUtility*>(node->GetValue());
    value->Rescale(0.0, 1.0, utility->GetMinUtility(), utility->GetMaxUtility());
    value->MarkValid();
  }
}

void VRK_CooperSolver::ComputeMauValues() {
  CollectUtilityNodes(*network);
  for (int i = 0; i < utilityNodes.GetSize(); i++) {
    VRK_node* node = network->GetNode(utilityNodes[i]);
    if (node->GetType() != VRK_nodeDef::kMau) continue;
    static_cast<VRK_mauExpectedUtility*>(node->GetValue())->Compute();
    UndefineUnevaluated(utilityNodes[i]);
    node->GetValue()->MarkValid();
  }
}

// Row-major over the scenario nodes, the first outermost.
size_t VRK_CooperSolver::ScenarioIndex(const VRK_intArray& states) const {
  size_t index = 0;
  for (int k = 0; k < scenarioNodes.GetSize(); k++)
    index = index * static_cast<size_t>(workingCopy.GetNode(scenarioNodes[k])->GetDefinition()->GetNumberOfOutcomes()) +
            static_cast<size_t>(states[k]);
  return index;
}

// A MAU node's value, a sum of utilities each indexed by the scenario nodes
// it depends on, has a number in every cell although some configurations
// never happened: a cell that no evaluated configuration of the scenario
// nodes projects onto holds the undefined marker, as the cells of the other
// values do, and takes no part in the induction.
void VRK_CooperSolver::UndefineUnevaluated(int h) const {
  VRK_matrix& table = *network->GetNode(h)->GetValue()->GetMatrix();
  const VRK_intArray& parents = network->GetNode(h)->GetValue()->GetIndexingParents();
  int n = scenarioNodes.GetSize();
  if (table.GetNumberOfDimensions() != parents.GetSize() + 1) return;
  VRK_intArray positions;
  for (int k = 0; k < parents.GetSize(); k++) {
    positions.Add(scenarioNodes.FindPosition(parents[k]));
    if (positions[k] < 0) return;
  }
  std::vector<char> reached(static_cast<size_t>(table.GetSize()), 0);
  VRK_intArray states, at;
  states.SetSize(n);
  states.Fill(0);
  at.SetSize(parents.GetSize() + 1);
  at.Fill(0);
  for (size_t index = 0; index < evaluated.size(); index++) {
    if (evaluated[index]) {
      for (int k = 0; k < parents.GetSize(); k++) at[k] = states[positions[k]];
      reached[static_cast<size_t>(table.CoordinatesToIndex(at))] = 1;
    }
    for (int k = n - 1; k >= 0; k--) {
      if (++states[k] < workingCopy.GetNode(scenarioNodes[k])->GetDefinition()->GetNumberOfOutcomes()) break;
      states[k] = 0;
    }
  }
  for (int cell = 0; cell < table.GetSize(); cell++)
    if (!reached[static_cast<size_t>(cell)]) table[cell] = VRK_UNDEFINED_VALUE;
}

void VRK_CooperSolver::MaximizeOverDimension(VRK_matrix& m, int dimension) {
  // Cells of scenarios that were never evaluated hold the undefined marker;
  // they are no choice and take no part in the maximum.
  VRK_matrixCursor cursor(m);
  cursor.LockDimension(dimension);
  cursor.GoFirst();
  cursor.SyncIndex(m);
  int n = m.GetSizeOfDimension(dimension);
  int stride = m.GetStrides()[dimension];
  do {
    int start = cursor.GetIndex();
    double best = -DBL_MAX;
    bool any = false;
    for (int j = 0; j < n; j++) {
      double item = m[start + j * stride];
      if (item == VRK_UNDEFINED_VALUE) continue;
      if (!any || item > best) best = item;
      any = true;
    }
    if (!any) best = VRK_UNDEFINED_VALUE;
    for (int j = 0; j < n; j++) m[start + j * stride] = best;
  } while (cursor.Next(m) == 0);
}

void VRK_CooperSolver::ComputePolicies() {
  if (!network->IsValidHandle(utilityNode)) return;
  VRK_matrix m(*network->GetNode(utilityNode)->GetValue()->GetMatrix());
  m.RemoveDimension(m.GetNumberOfDimensions() - 1);
  const VRK_intArray& utilityParents = network->GetNode(utilityNode)->GetValue()->GetIndexingParents();
  for (int s = scenarioNodes.GetSize() - 1; s >= 0; s--) {
    int x = scenarioNodes[s];
    int last = m.GetNumberOfDimensions() - 1;
    if (last < 0) break;
    VRK_nodeVal* value = network->GetNode(x)->GetValue();
    if (TypeOf(*network, x) == VRK_nodeDef::kDecision) {
      // The policy is indexed by every scenario node before the decision,
      // the dimensions of the working table.
      if (value->GetIndexingParents().GetSize() != s) {
        value->ClearIndexingParents();
        for (int k = 0; k < s; k++) value->AddIndexingParent(scenarioNodes[k]);
      }
      *value->GetMatrix() = m;
      value->MarkValid();
      written[static_cast<size_t>(x)] = 1;
      MaximizeOverDimension(m, last);
      m.RemoveDimension(last);
      continue;
    }
    // Any discrete chance node is summed out with its beliefs, whatever
    // its definition type: every scenario dimension must go before the
    // decisions before it are maximised.
    const VRK_intArray& parents = value->GetIndexingParents();
    VRK_intArray map;
    for (int k = 0; k < parents.GetSize(); k++) map.Add(utilityParents.FindPosition(parents[k]));
    map.Add(last);
    ExpectOverLastDimension(m, *value->GetMatrix(), map);
  }
}

// Sums the last dimension of m out, weighting each cell by the belief the
// map finds for it (map: per dimension of the beliefs, the dimension of m it
// follows). Undefined cells are honoured: an outcome of belief 0 adds
// nothing whatever its cell holds, and a sum that needs an undefined cell or
// an undefined belief (a configuration above that was impossible) is
// undefined itself. Beliefs of another shape leave only the dimension
// removed.
void VRK_CooperSolver::ExpectOverLastDimension(VRK_matrix& m, const VRK_matrix& beliefs, const VRK_intArray& map) {
  int last = m.GetNumberOfDimensions() - 1;
  bool fits = map.GetSize() == beliefs.GetNumberOfDimensions();
  for (int i = 0; i < map.GetSize() && fits; i++)
    fits = map[i] >= 0 && map[i] <= last && beliefs.GetSizeOfDimension(i) == m.GetSizeOfDimension(map[i]);
  if (last <= 0) {  // the sum over the only dimension leaves no table
    m.CleanUp();
    return;
  }
  if (!fits) {
    m.RemoveDimension(last);
    return;
  }
  VRK_matrix sums(m);
  sums.RemoveDimension(last);
  int n = m.GetSizeOfDimension(last);
  VRK_intArray at, from;
  at.SetSize(last + 1);
  from.SetSize(map.GetSize());
  for (int cell = 0; cell < sums.GetSize(); cell++) {
    sums.IndexToCoordinates(cell, at);
    at.SetSize(last + 1);
    double sum = 0;
    bool undefined = false;
    for (int j = 0; j < n && !undefined; j++) {
      at[last] = j;
      for (int i = 0; i < map.GetSize(); i++) from[i] = at[map[i]];
      double p = beliefs.GetItemAt(from);
      double u = m.GetItemAt(at);
      if (p == VRK_UNDEFINED_VALUE || (u == VRK_UNDEFINED_VALUE && p != 0)) undefined = true;
      if (p != 0 && !undefined) sum += u * p;
    }
    sums[cell] = undefined ? VRK_UNDEFINED_VALUE : sum;
  }
  m = sums;
}

// A value the enumeration wrote is valid, whatever the last run left in the
// working copy: that run may have found its configuration impossible. So is
// the value of a node whose outcome the evidence sets or implies; not one
// that only the last scenario implied, which says nothing of the others.
void VRK_CooperSolver::ValidateValues() {
  const VRK_intArray& order = workingCopy.GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    VRK_node* node = network->GetNode(h);
    if (node == nullptr) continue;  // a node of the working copy only
    bool set = node->GetValue()->HasEvidence() || ImpliedOutcome(h) >= 0;
    if (!set && !written[static_cast<size_t>(h)]) continue;
    // A decision the utility does not depend on gets no policy: its table
    // holds nothing worth reading, so it stays invalid.
    if (VRK_nodeDef::IsDecisionType(node->GetType()) && !node->GetValue()->HasEvidence() && !IsScenarioNode(h))
      continue;
    // A finding implied but not held in the network (relevance reasoning
    // off) is as certain as one held.
    VRK_nodeVal* value = node->GetValue();
    int known = value->HasEvidence() ? value->GetEvidence() : ImpliedOutcome(h);
    if (known >= 0 && value->GetIndexingParents().GetSize() == 0) WriteIndicator(*value, known);
    value->MarkValid();
  }
}

int VRK_CooperSolver::ImpliedOutcome(int h) const {
  auto at = std::lower_bound(impliedFindings.begin(), impliedFindings.end(), std::make_pair(h, INT_MIN));
  return at != impliedFindings.end() && at->first == h ? at->second : -1;
}

// The value of a node the evidence fixes, real or implied, is that outcome
// for certain, not a belief the algorithm rounded.
void VRK_CooperSolver::WriteIndicator(VRK_nodeVal& value, int evidence) {
  VRK_matrix* table = value.GetMatrix();
  if (table == nullptr || table->GetNumberOfDimensions() != 1 || evidence < 0 || evidence >= table->GetSize()) return;
  table->FillWith(0.0);
  (*table)[evidence] = 1.0;
}

void VRK_CooperSolver::InvalidateDecisions() {
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h))
    if (VRK_nodeDef::IsDecisionType(TypeOf(*network, h))) network->GetNode(h)->GetValue()->MarkInvalid();
}
