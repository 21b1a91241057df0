// VRK_CooperSolver: Cooper's influence-diagram algorithm (influence-diagram
// code 0, the default), made and destroyed around one solve.
//
// The solver turns the diagram into a Bayesian network in a private working
// copy (utility nodes become two-outcome chance nodes whose first outcome has
// the normalised utility as its probability, decisions become uniform chance
// roots) and instantiates, one combination after another, the outcomes of the
// scenario nodes: the decisions and the chance nodes observed before a
// decision on which the expected utility depends, directly or through what a
// later observation is likely to show. One run of the network's
// Bayesian-network algorithm per combination gives the beliefs and expected
// utilities indexed by the scenario nodes each value depends on; a backward
// induction over the utility node's table gives every scenario decision its
// policy (expected utility per choice and earlier scenario). Combinations
// that are impossible given the evidence keep the undefined marker.
// Evidence that is impossible whatever the decisions choose is refused
// before any of this (impossible_evidence.h), and the arcs of the order the
// solve assumes between decisions are added for good only when it succeeds.
//
// The cost stays in proportion to the scenario table: a utility node whose
// parents are all known in a complete scenario is read from its table
// (utility_lookup.h) rather than carried through every run, and the last
// scenario decisions on which no node of the working copy depends then
// share one run for all their choices (FindFreeTail).
//
// The candidate and decision-order rules are shared with the best-policy
// solver, which is why they are static members here.
#ifndef TARSK_DECISION_COOPER_SOLVER_H
#define TARSK_DECISION_COOPER_SOLVER_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "decision/utility_lookup.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "network/network.h"

class VRK_matrix;
class VRK_nodeVal;

class VRK_CooperSolver {
 public:
  VRK_CooperSolver();
  // Takes back the MAU node a failed solve may have left in the network.
  virtual ~VRK_CooperSolver();
  VRK_CooperSolver(const VRK_CooperSolver&) = delete;
  VRK_CooperSolver& operator=(const VRK_CooperSolver&) = delete;

  // Solves the network in place: 0 or a negative code.
  int Solve(VRK_network& network);

  // The nodes without evidence that are decisions or have a decision child,
  // in decision order, each once; the evidence is read in `evidence` when
  // given (a copy of the network with the same handles).
  static void CollectCandidates(VRK_network& network, VRK_intArray& candidates,
                                const VRK_network* evidence = nullptr);
  // The end (one past) of the segment of candidates that starts at `start`:
  // up to and including the next decision, or up to the end of the list;
  // `start` itself when nothing follows.
  static int SegmentEnd(VRK_network& network, const VRK_intArray& candidates, int start);
  // Adds the arcs of the assumed temporal order between consecutive
  // decisions that nothing links yet (no arc, no candidate between them
  // adjacent to the first, no chance node with evidence observed after the
  // first and before the second), logging each; the arcs stay. Each arc added is
  // appended to `added` when given. The evidence is read in `evidence` when
  // given, as in CollectCandidates.
  static void OrderDecisions(VRK_network& network, const VRK_intArray& candidates,
                             std::vector<std::pair<int, int>>* added = nullptr,
                             const VRK_network* evidence = nullptr);
  // Takes back the arcs OrderDecisions added (last first) and empties the
  // list, as a failed solve leaves the network: no relevance pass runs and
  // nothing is logged, the network's relevance options kept.
  static void RemoveOrderArcs(VRK_network& network, std::vector<std::pair<int, int>>& added);
  // Turns a utility node into a two-outcome chance node whose first outcome
  // has the normalised utility of each parent configuration as probability.
  static void ConvertUtilityNode(VRK_network& network, int handle);
  // Whether the value has real or propagated evidence.
  static bool HasEvidence(const VRK_network& network, int handle);

 protected:
  // Hooks called at fixed points of a solve; they do nothing here. A run
  // that is not `marginalOnly` has every scenario node instantiated but
  // those of the free tail.
  virtual void OnWorkingCopyReady() {}
  virtual void OnBeforeEvaluation(bool marginalOnly) {}
  virtual void OnAfterEvaluation(bool marginalOnly) {}

  const VRK_network& WorkingCopy() const { return workingCopy; }
  const VRK_intArray& ScenarioNodes() const { return scenarioNodes; }

 private:
  int PrepareUtilityNode();
  // Ends a failed solve with the status, announced unless its own message
  // says all.
  int Fail(int status, bool announce = true);
  void CutControlledNodes();
  // The copy's MAU nodes as weights (see the definition).
  void KeepMauParents();
  // False when the evidence contradicts itself under the rules.
  bool FindImpliedFindings();
  void ObserveImpliedFindings();
  void CollectUtilityNodes(const VRK_network& from);
  void LikelihoodsAsChildren();
  // 0, or -42 logged when the tables the scenario nodes index do not fit.
  int FindIndexingParents();
  bool ScenarioTablesFit(std::string& refusal) const;
  void CutInformationArcs();
  void FindScenarioNodes();
  bool GrowScenarioNodes();
  void IndexValues();
  void SetIndexingParents(int h, const VRK_intArray& parents);
  bool Affects(int h, int d);
  // Whether the candidate is a decision parent of a MAU node.
  bool DecidesAMauNode(int d) const;
  // Whether h is a MAU node with s as a parent or as an indexing parent of
  // a parent's value.
  bool MauDependsOn(int h, int s) const;
  // Per node of the list, whether Affects(node, d).
  void AffectedBy(int d, const VRK_intArray& nodes, std::vector<char>& out);
  void SetQuietly(int d);
  void ReleaseQuietly(int d);
  void InstantiateOnly(const VRK_intArray& nodes);
  void RemoveMauNodes();
  void ConvertWorkingCopy();
  void FindFreeTail();
  int EvaluateScenario(bool marginalOnly);
  int EvaluateScenarios(int depth);
  void StoreTail(int depth);
  void ReleaseFrom(int depth);
  bool SetScenarioOutcome(int x, int outcome);
  void PrepareScenarioPositions();
  void ForwardRunLog(const VRK_logger& log);
  void StoreValue(int h);
  void StoreIndexedValues();
  void StoreUnindexedValues();
  void RescaleExpectedUtilities();
  void ComputeMauValues();
  size_t ScenarioIndex(const VRK_intArray& states) const;
  void UndefineUnevaluated(int h) const;
  void ComputePolicies();
  static void MaximizeOverDimension(VRK_matrix& m, int dimension);
  static void ExpectOverLastDimension(VRK_matrix& m, const VRK_matrix& beliefs, const VRK_intArray& map);
  void ValidateValues();
  static void WriteIndicator(VRK_nodeVal& value, int evidence);
  // The outcome the evidence implies for the node, -1 for none.
  int ImpliedOutcome(int h) const;
  void InvalidateDecisions();
  bool IsScenarioNode(int h) const;

  VRK_network* network;
  VRK_network workingCopy;
  VRK_intArray utilityNodes;
  VRK_intArray scenarioNodes;
  VRK_intArray scenarioStates;
  VRK_intArray candidates;
  // (handle, outcome) of every finding the evidence implies, by handle, held
  // in the working copy as an observation.
  std::vector<std::pair<int, int>> impliedFindings;
  // The arcs of the assumed order added to the network, taken back when the
  // solve fails, and the messages that name them, logged when it succeeds.
  std::vector<std::pair<int, int>> addedArcs;
  VRK_logger orderLog;
  int utilityNode = -1;
  bool addedUtilityNode = false;
  bool utilitiesSpecified = true;

  // Bookkeeping of the enumeration, set up once before it so that a scenario
  // costs no allocation beyond the tables it fills: per node handle, the
  // positions of its value's indexing parents among the scenario nodes; the
  // nodes with and without indexing parents in topological order; one
  // coordinate buffer; the number of complete scenarios evaluated.
  std::vector<VRK_intArray> scenarioPositions;
  VRK_intArray indexedNodes;
  VRK_intArray unindexedNodes;
  // The utility nodes read from their tables (utility_lookup.h), out of the
  // working copy: per node handle, the index of its lookup or -1; those
  // indexed by scenario nodes.
  std::vector<VRK_utilityLookup> lookups;
  std::vector<int> lookupOf;
  VRK_intArray lookedUpIndexed;
  // The first position of the free tail of the scenario nodes
  // (FindFreeTail): their count when there is none.
  int freeFrom = 0;
  VRK_intArray coordinates;
  long long evaluatedScenarios = 0;
  // Per node handle, whether the enumeration wrote the value (it is valid
  // once the solve ends: cells of configurations that were not evaluated
  // keep the undefined marker).
  std::vector<char> written;
  // Per configuration of the scenario nodes (ScenarioIndex), whether it was
  // evaluated: the others were impossible given the evidence.
  std::vector<char> evaluated;
  // What the algorithm logged in the run under way, kept from the call's
  // capture: a run that found its configuration impossible only means that
  // the configuration's cells keep the undefined marker, and says nothing;
  // when no configuration at all could be evaluated, the solve names the
  // user's evidence instead (impossible_evidence.h). The messages of other
  // runs are handed over.
  VRK_logger runLog;
  bool impossibleSeen = false;
  // Whether the check before the solve proved the evidence possible.
  bool evidencePossible = false;
};

#endif
