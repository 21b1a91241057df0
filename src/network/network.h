// VRK_network: one Bayesian network or influence diagram. It owns its nodes
// (addressed by stable handles), its submodel set, case library and Logger,
// keeps the graph, the targets and the algorithm settings, drives relevance
// reasoning through update scopes and dispatches belief updates to the
// algorithm its settings select.
//
// Reads settle the network: relevance reasoning that changes owe is done
// when its result is needed, so reading a value's validity (IsValid,
// GetFlags and GetValidityWord of a value, although const) may mark other
// values stale first. Even reads of one network, and of the values of its
// nodes, must therefore come from one thread at a time.
//
// The implementation is split by concept: network_core.cpp (life cycle,
// identifiers, targets), network_nodes.cpp (adding and deleting nodes),
// network_arcs.cpp, network_orders.cpp (graph queries and orders),
// relevance_passes.cpp (what each change owes), relevance_walk.cpp (the
// walk that marks values stale), relevance_notes.cpp (the reasoning owed),
// relevance_switch.cpp (changes relevance reasoning did not see),
// undo_journal.cpp (refused changes taken back), evidence_network_wide.cpp,
// evidence_propagation.cpp, belief_dispatch.cpp, network_settings.cpp and
// network_notify.cpp (what the owned parts are told); node_id_index.cpp
// holds the map from identifiers to handles behind FindNode.
#ifndef TARSK_NETWORK_NETWORK_H
#define TARSK_NETWORK_NETWORK_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/documentation.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/user_properties.h"
#include "network/algorithm_settings.h"
#include "network/bn_algorithm.h"
#include "network/certain_tables.h"
#include "network/evidence_ancestors.h"
#include "network/implied_support.h"
#include "network/node_id_index.h"
#include "network/pending_relevance.h"
#include "network/undo_journal.h"
#include "network/exact_answer_memo.h"
#include "network/visit_stamps.h"

class VRK_network;
class VRK_node;
class VRK_nodeDef;
class VRK_nodeVal;
class VRK_header;
class VRK_matrix;
class VRK_stringArray;
class VRK_randGen;
class VRK_submodelSet;
class VRK_caseLibrary;
class VRK_case;
class VRK_dbnImpl;
class VRK_extFunctionContainer;
class VRK_valueOfInfo;
class VRK_subnetList;
class VRK_progress;
class VRK_instanceCounts;
class VRK_fileFormat;
class VRK_updateMemory;
struct VRK_cliqueJoint;
class VRK_dataset;
struct VRK_dataMatch;
struct VRK_layoutOptions;

// Told the status of every finished VRK_network::UpdateBeliefs.
class VRK_updateListener {
 public:
  virtual ~VRK_updateListener() = default;
  virtual void BeliefsUpdated(VRK_network* network, int status) = 0;
};

// Chooses the handle of a node about to be created: the handle of an empty
// slot, or a negative code that refuses the creation.
class VRK_nodeHandleAllocator {
 public:
  virtual ~VRK_nodeHandleAllocator() = default;
  virtual int AllocateHandle(VRK_network* network, int typeCode, const char* id) = 0;
};

// An algorithm put in place of the engine's own for one Bayesian-network code
// of one network (VRK_network::SetAlgorithmOverride). Tests install reference
// algorithms through it.
class VRK_beliefAlgorithm {
 public:
  virtual ~VRK_beliefAlgorithm() = default;
  virtual int UpdateBeliefs(VRK_network& network) = 0;
  // In place of the junction trees' probability of the current evidence,
  // when put in place of code 0: 0 and the probability, or -1 in prob when
  // the algorithm does not compute it.
  virtual int ProbabilityOfEvidence(VRK_network& network, double& prob) {
    prob = -1;
    return -1;
  }
};

// Makes the speaker of a format code in place of the engine's own, for one
// network (VRK_network::SetSpeakerFactory); tests inject fake speakers through
// it. A null answer falls back to the engine's speaker of that code.
class VRK_speakerFactory {
 public:
  virtual ~VRK_speakerFactory() = default;
  virtual VRK_fileFormat* MakeSpeaker(VRK_network* network, int format) = 0;
};

class VRK_network {
 public:
  typedef VRK_logger Logger;

  // Flags word bits.
  static constexpr int kRelevanceOn = 1;
  static constexpr int kPropagationOn = 2;
  static constexpr int kAutoUpdateOn = 8;
  // Read flags.
  static constexpr int kReading = 1;
  static constexpr int kNoCycleTest = 2;
  static constexpr int kNoIdTest = 4;
  // Relevance options: the events that start relevance reasoning.
  static constexpr int kOnArcAdded = 1;
  static constexpr int kOnArcRemoved = 2;
  static constexpr int kOnEvidenceSet = 4;
  static constexpr int kOnEvidenceCleared = 8;
  static constexpr int kOnOutcomesChanged = 64;
  static constexpr int kOnTableChanged = 128;
  static constexpr int kOnEquationChanged = 256;
  static constexpr int kDefaultRelevanceOptions = 463;
  // Number of Bayesian-network algorithm codes (0 to 12, bn_algorithm.h).
  static constexpr int kBNAlgorithmCount = VRK_bnAlgorithm::kCount;

  // Copy flags: the parts a copy leaves out.
  static constexpr int kCopyNoDocumentation = 1;
  static constexpr int kCopyNoDynamicPart = 2;
  static constexpr int kCopyNoCases = 4;
  static constexpr int kCopyNoListener = 8;
  // File format codes.
  static constexpr int kFormatErgo = 1;
  static constexpr int kFormatNetica = 2;
  static constexpr int kFormatMsbn = 3;
  static constexpr int kFormatVrk = 4;
  static constexpr int kFormatHugin = 5;
  static constexpr int kFormatXmlbif = 6;
  static constexpr int kFormatKi = 7;
  static constexpr int kFormatXvrk = 8;

  VRK_network();
  ~VRK_network();
  // A network built as a copy of the source (network_copy.cpp).
  VRK_network(const VRK_network& source, int copyFlags = 0);
  // Copy with flags 0; assigning a network to itself changes nothing.
  VRK_network& operator=(const VRK_network& source);

  // Lives exactly as long as this network object (copies get their own):
  // objects that refer to the network without owning it, such as diagnosis
  // sessions held by a garbage-collected language, keep a weak reference to
  // it and can tell that the network is gone before touching it.
  std::weak_ptr<const void> GetLifeToken() const { return lifeToken_; }

  // ---- Core -------------------------------------------------------------
  Logger* GetLogger() const { return logger_; }
  // Identifier, name and comment of the network: the main submodel's header.
  VRK_header& Header();
  const VRK_header& Header() const;
  VRK_userProperties& GetUserProperties() { return userProperties_; }
  const VRK_userProperties& GetUserProperties() const { return userProperties_; }
  VRK_documentation& GetDocumentation() { return documentation_; }
  const VRK_documentation& GetDocumentation() const { return documentation_; }
  VRK_submodelSet* GetSubmodelSet() const { return submodels_; }
  VRK_caseLibrary* GetCaseLibrary() const { return cases_; }
  // "TARSK 2.4.0@070aab1774fd ", replacing the text.
  static void GetLibraryBuild(std::string& out);

  // ---- Copying and clearing (network_copy.cpp) ---------------------------
  // Replaces this network's content by a copy of the source: same handles,
  // identifiers, arcs, definitions, values (evidence and validity), settings,
  // submodels, cases, hooks and per-network algorithm overrides; the copy
  // flags leave parts out. Copying a network onto itself changes nothing.
  void Copy(const VRK_network& source, int copyFlags);
  // Returns the network to the state its constructor leaves (a new Logger
  // too), keeping the EPIS parameters, the annealed-MAP tuning and the
  // per-network algorithm overrides and speaker factory.
  void CleanUp();

  // ---- Files (file_dispatch.cpp) ----------------------------------------
  // A new speaker (the caller owns it) for the format code, or for the file
  // name's extension when *format is 0 (the code found is written back, -2
  // when none fits); null with -2 logged as "Unknown File Format: " followed
  // by the name or code at fault and the extensions that name a format.
  VRK_fileFormat* GetFileFormat(const char* fileName, int* format);
  // Read a whole network; a read that fails leaves the network exactly as it
  // was before, with the messages of the failure added to its Logger.
  int ReadFile(const char* fileName, int format = 0, void* extension = nullptr);
  int WriteFile(const char* fileName, int format = 0, void* extension = nullptr);
  // The native XML format from and into a text in memory.
  int ReadString(const char* text, void* extension = nullptr);
  int WriteString(std::string& out, void* extension = nullptr);
  // Empties the network (keeping its Logger, hooks and overrides) and enters
  // the read state; returns the relevance options to restore.
  int PrepareForRead(VRK_fileFormat& speaker);
  // Ends the read state: read flags 0 and the given relevance options.
  void FinishRead(int relevanceOptions);
  void SetSpeakerFactory(VRK_speakerFactory* factory) { speakerFactory_ = factory; }
  VRK_speakerFactory* GetSpeakerFactory() const { return speakerFactory_; }

  // ---- Nodes ------------------------------------------------------------
  int AddNode(int typeCode, const char* id);
  int DeleteNode(int handle);
  int DeleteAllNodes();
  int FindNode(const char* id) const;
  bool IdExists(const char* id, int ignoreHandle) const;
  // Accepts or refuses the rename of a node before its header stores it.
  int SetNodeId(int handle, const char* oldId, const char* newId);
  void GenerateNodeId(std::string& out, int start) const;

  int GetNumberOfNodes() const { return liveNodes_; }
  int GetSlotCount() const { return static_cast<int>(slots_.size()); }
  bool IsValidHandle(int handle) const {
    return handle >= 0 && handle < static_cast<int>(slots_.size()) && slots_[handle] != nullptr;
  }
  // The node of a handle, null when the handle names no node.
  VRK_node* GetNode(int handle) const { return IsValidHandle(handle) ? slots_[handle] : nullptr; }
  int GetFirstNode() const;
  int GetNextNode(int handle) const;
  int GetLastNode() const;
  int GetAllNodes(VRK_intArray& out) const;
  int GetAllNodeIds(VRK_stringArray& out) const;

  // ---- Targets ----------------------------------------------------------
  int SetTarget(int handle, bool on);
  int IsTarget(int handle) const;
  int ClearAllTargets();
  int GetNumberOfTargets() const { return targetCount_; }

  // ---- Words and hooks --------------------------------------------------
  int GetFlags() const { return flags_; }
  void SetFlags(int flags) { flags_ = flags; }
  bool IsRelevanceOn() const { return (flags_ & kRelevanceOn) != 0; }
  // Switches relevance reasoning. While it is off, changes mark no value
  // stale (values read without an update may be stale) and derive no
  // evidence; a change that may take an implied outcome away drops the
  // propagated findings, so that an update answers for the evidence as it
  // is. Switching it back on after such changes derives the propagated
  // findings afresh and takes every value without evidence for stale.
  void SetRelevanceOn(bool on);
  // The words as a snapshot kept them, with its record of changes that
  // relevance reasoning did not see: nothing is derived or marked.
  void RestoreSettings(int flags, int relevanceOptions, bool missedChanges);
  bool HasMissedChanges() const { return missedChanges_; }
  bool IsPropagationOn() const { return (flags_ & kPropagationOn) != 0; }
  void SetPropagationOn(bool on) {
    flags_ = on ? (flags_ | kPropagationOn) : (flags_ & ~kPropagationOn);
  }
  bool IsAutoUpdateOn() const { return (flags_ & kAutoUpdateOn) != 0; }
  int GetRelevanceOptions() const { return relevanceOptions_; }
  void SetRelevanceOptions(int options) { relevanceOptions_ = options; }
  int GetReadFlags() const { return readFlags_; }
  void SetReadFlags(int flags) { readFlags_ = flags; }
  // FinishRead(options); the status is not needed.
  void FinishRead(int status, int options) { FinishRead(options); }
  void SetNodeHandleAllocator(VRK_nodeHandleAllocator* hook) { allocator_ = hook; }
  VRK_nodeHandleAllocator* GetNodeHandleAllocator() const { return allocator_; }

  // ---- Arcs -------------------------------------------------------------
  // Layer 1 is the observation-cost layer; every other layer means ordinary arcs.
  int AddArc(int parent, int child, int layer = 0);
  int RemoveArc(int parent, int child, int layer = 0);
  int ValidateArc(int parent, int child);
  int AddParentArcs(int child, const VRK_intArray& parents);
  int RemoveAllArcs();
  int PermuteParents(int handle, const VRK_intArray& permutation);
  int AddCostArc(int parent, int child);
  int RemoveCostArc(int parent, int child);
  // The node's property "DIAG_TESTGROUPCOST" is "True" in any case.
  bool IsTestGroupCost(int handle) const;
  // Replaces out by the nodes reached from the node along cost children, in
  // handle order (the node itself only when a cost cycle leads back); -2 for
  // a bad handle.
  int GetCostDescendants(int handle, VRK_intArray& out);

  // ---- Graph queries and orders -----------------------------------------
  bool AreAdjacent(int a, int b) const;
  // Logs why ValidateArc refused the arc with that code; returns the code.
  int ArcRefused(int parent, int child, int status);
  int GetAncestors(int handle, VRK_intArray& out);
  int GetDescendants(int handle, VRK_intArray& out);
  // Whether the test holds for some descendant of the node (not the node
  // itself); the search stops at the first.
  bool AnyDescendant(int handle, bool (*test)(const VRK_node&));
  // Visits the nodes reached from the start along parent lists (up) or child
  // lists, each once, until the visitor answers true; true when it did.
  bool VisitReachable(int start, bool up, bool (*visit)(const VRK_node&, void*), void* context);
  int IsSinglyConnected();
  int IsAcyclic();
  // Whether the arc parent -> child leaves the graph acyclic: the answer of
  // IsAcyclic on the graph with the arc, found by a search from the child
  // that looks no further than the nodes it reaches.
  int ArcKeepsAcyclic(int parent, int child);
  int GetMaxNumberOfParents() const;
  void MarkConnectedComponent(int handle);
  // Sets mark 0x8 on every node reached along observation-cost children.
  void MarkCostDescendants(int handle);
  // Every node once, each after its parents. On a graph with a directed
  // cycle (possible after a read without the cycle test) the cycle is broken
  // where the walk meets it and CheckPartialOrder answers -11.
  const VRK_intArray& GetPartialOrder();
  // 0 when the cached order is a true topological order, -11 when the graph
  // has a directed cycle (logged once per computation of the order).
  int CheckPartialOrder();
  // Also frees the update memory: a new structure needs new table sizes.
  void InvalidatePartialOrder() {
    NoteModelChange();
    orderValid_ = false;
    evidenceAncestors_.Forget();
    if (updateMemory_ != nullptr) ReleaseUpdateMemory();
  }
  int SortByPartialOrder(VRK_intArray& list);
  int GetDecisionOrder(VRK_intArray& out);
  int SortByDecisionOrder(VRK_intArray& list);
  // Every node, each after its parents, and of the nodes whose parents are
  // placed the one of the smallest identifier (numbers as numbers) next: an
  // order that only the arcs and the identifiers set, the same however the
  // network was built or read. -11 when arcs added unchecked close a cycle
  // (its nodes then follow in the topological order).
  int GetIdentifierOrder(VRK_intArray& out);
  int GetCostOrder(VRK_intArray& out);
  int SortByCostOrder(VRK_intArray& list);
  // The name other parts of the engine use for the order along cost arcs.
  int SortByTopologicalOrder(VRK_intArray& list) { return SortByCostOrder(list); }
  int CountGraphLevels();
  // Clears the given mark bits on every node.
  void ClearMarks(int bits);

  // ---- Relevance reasoning and evidence ---------------------------------
  int RelevanceOnArcAdded(int child);
  int RelevanceOnArcRemoved(int child);
  int RelevanceOnEvidenceSet(int handle);
  int RelevanceOnEvidenceCleared(int handle);
  int RelevanceOnDefinitionChange(int handle, int kind);
  int InvalidateValuesIfRelevance();
  int RelevanceOnVirtualEvidenceCleared();
  int OnValueControlled() { return 0; }
  // A value was set by intervention: the propagated findings are derived
  // afresh with the node cut off from its causes and every other value
  // without evidence is stale. 0.
  int RelevanceOnIntervention(int handle);
  // The node's finding has just replaced an intervention: the node follows
  // its causes again, so evidence around it that the intervention kept
  // apart may now contradict itself, the finding among it. The findings
  // are derived afresh (with relevance reasoning and propagation on); -26
  // when that meets a contradiction, as setting the same findings afresh
  // would be refused, else 0.
  int RelevanceOnControlReplaced(int handle);
  // The intervention on the node is about to be lifted (its evidence
  // cleared, or replaced): the implied findings are then derived afresh,
  // not only around the node (implied_after_clearing.cpp).
  void OnInterventionLifting() { impliedSupport_.SetComplete(false); }
  // The node's intervention was just lifted to make way for a finding:
  // -26, logged, when the other evidence contradicts itself without it (the
  // refusal puts the intervention back), else 0; with relevance reasoning
  // or propagation off, 0.
  int RelevanceOnControlLifted(int handle);
  // The contradiction of a node at an outcome its table rules out, its
  // evidence coordinates given (the last one the outcome): "ERROR:
  // conflicting evidence: outcome [x] of node [X] is impossible: the table of
  // node [X] gives it probability 0", alone (a node without parents), in
  // every row, or where its parents with evidence are at their outcomes,
  // which are named; an implied outcome and implied parents say so.
  std::string RuledOutOutcomeText(int handle, const VRK_intArray& coordinates) const;
  // Where the node's parents with evidence are at their outcomes, named as
  // the reason above names them (" where A = a0, B = b1"), or " in every
  // row, whatever its parents" when none has evidence; "" for a node
  // without parents.
  std::string ParentEvidenceText(int handle, const VRK_intArray& coordinates) const;
  // Evidence of a plate node in a slice after the first changed: every
  // value without evidence, and every plate node's, is stale. 0.
  int RelevanceOnTemporalEvidence(int handle);
  // The temporal structure around the node changed (its temporal type, a
  // temporal arc at it): every value connected to it is stale, as above. 0.
  int RelevanceOnTemporalChange(int handle);
  // The network that keeps the temporal definitions of a dynamic network
  // tells that network of every change of theirs (a table of a later slice
  // changes the values of all slices).
  void SetTemporalOwner(VRK_network* owner) { temporalOwner_ = owner; }
  int OnControlledValueCleared() { return 0; }
  // Propagated evidence changed by anything but the propagation itself: what
  // the implied findings rest on is no longer known.
  int OnPropagatedEvidenceSet(int) {
    if (impliedEdits_ == 0) impliedSupport_.SetComplete(false);
    return 0;
  }
  int OnPropagatedEvidenceCleared(int) {
    if (impliedEdits_ == 0) impliedSupport_.SetComplete(false);
    return 0;
  }
  int UpdateRelevance(int handle);
  // Runs deterministic propagation from the node with a fresh visited set.
  int PropagateEvidence(int handle);
  // Whether that propagation would give or contradict an outcome at its
  // first step; nothing changes and nothing is logged.
  bool PropagationWouldAct(int handle);
  // Derives the propagated evidence afresh from the evidence now set, as
  // relevance reasoning with deterministic propagation would, whatever the
  // two switches say (they stay as they are). 0.
  int DeriveImpliedFindings();
  // Whether the propagated evidence the network holds is all the rules
  // derive from the evidence now set (DeriveImpliedFindings would find no
  // more); false when that is not known.
  bool HoldsEveryImpliedFinding() const { return impliedSupport_.Complete(); }
  int InvalidateValues();
  int InvalidateOtherValues(int handle);
  // Marks stale every value without evidence but the one of `except`, and
  // with `plates` every plate node's too (its value holds every slice, its
  // evidence only the first).
  void MarkValuesStale(bool plates, int except = -1);
  void InvalidateDecisionValues();
  // ---- Values an influence-diagram solve wrote (solved_values.cpp) --------
  // A solve has just written values indexed by scenario nodes.
  void NoteSolvedValues() { solvedValues_ = indexedValues_ = true; }
  // Whether the values are those of the last solve, no change since.
  bool HasSolvedValues() const { return solvedValues_; }
  // Whether some value may be indexed by scenario nodes.
  bool HasIndexedValues() const { return indexedValues_; }
  // A solve that failed puts back the two notes with the values it reset.
  void PutBackSolvedNotes(bool solved, bool indexed) {
    solvedValues_ = solved;
    indexedValues_ = indexed;
  }
  // After a change, marks invalid every value the last solve wrote (every
  // value without evidence). The walks of relevance reasoning treat the
  // scenario nodes as unobserved, but a solved value is a belief or an
  // expected utility given them: a change the walk does not reach can alter
  // it (the parent of an observation below it), evidence on a scenario node
  // changes which nodes index it, a new arc into a decision makes new
  // scenario nodes, and a decision is indexed by what was seen before every
  // earlier decision, connected to it or not.
  void InvalidateSolvedValues();
  // Every value indexed by the node loses its indexing parents and becomes
  // invalid: the node's outcomes changed or the node goes, and the table no
  // longer fits.
  void DropValuesIndexedBy(int handle);
  int ClearAllPropagatedEvidence();
  int GetEvidenceNodes(VRK_intArray& out) const;
  void MarkAncestors(int handle);
  // The outcome of each parent's evidence, -1 for none, then the given
  // outcome (-1: the node's own evidence). A plate parent's evidence is of
  // slice 0 and says nothing of a terminal child, which follows the last.
  int GetEvidenceCoordinates(int handle, int outcome, VRK_intArray& out) const;
  // Whether the parent's evidence is about the same slice as the child's:
  // not for a plate parent of a terminal node when there are several
  // slices. Deterministic propagation does not cross such an arc.
  bool SharesEvidenceSlice(const VRK_node& parent, const VRK_node& child) const;
  int ClearAllEvidence();
  int ClearAllDecisions();
  int IsThereAnyEvidence() const;
  int IsThereAnyDecision() const;
  // The relevance reasoning owed for changes not walked yet (see
  // pending_relevance.h) is done now; what reads or sets validity calls
  // this first. It allocates, but never throws: when memory runs out it
  // takes every value for stale instead.
  void SettleRelevance() {
    if (pending_.Any()) RunPendingRelevance(nullptr);
  }
  bool HasPendingRelevance() const { return pending_.Any(); }
  // How many entries the relevance bookkeeping holds for changes it has not
  // settled yet: the notes of the walks owed, the nodes whose propagation is
  // to be decided again and the nodes given implied outcomes. Findings set
  // and cleared over and over with nothing read in between leave it within
  // a few times the network's size.
  size_t RelevanceBookkeepingSize() const {
    return pending_.Size() + certainTables_.PendingSize() + propagated_.size();
  }
  // Relevance reasoning notes changes and walks them together when their
  // result is needed (on, the default) or walks each change at once (off).
  // The values made stale are the same either way; tests compare the two.
  void SetRelevanceBatching(bool on) {
    if (!on) SettleRelevance();
    batchRelevance_ = on;
  }
  bool IsRelevanceBatching() const { return batchRelevance_; }
  // Refused changes (undo_journal.h): a value about to change lets the
  // open journal keep its state; a value about to be deleted is forgotten.
  void JournalValue(VRK_nodeVal& value, bool full) {
    if (journal_.Open()) journal_.Save(value, full);
  }
  void ValueGoing(const VRK_nodeVal* value) {
    if (journal_.Open()) journal_.Forget(value);
  }

  // Update-scope bookkeeping (VRK_updateScope).
  bool IsBeliefUpdateRunning() const { return updateRunning_; }
  int GetScopeNesting() const { return nesting_; }

  // ---- Belief update ----------------------------------------------------
  int UpdateBeliefs();
  int UpdateDispatch();
  // The last step of every update that succeeded: -5, with a message naming
  // the node and the entry, when a valid value holds a number that is not
  // finite (a posterior, expected utility or policy value, an equation
  // node's discretized probabilities or the mean of its samples); the
  // caller then puts the values back. With `wantedOnly` and targets set,
  // only the targets and the nodes with evidence are looked at, since the
  // others go back. One pass over the values' entries.
  int RefuseNonFiniteAnswers(bool wantedOnly);
  int RunBNAlgorithm();
  // Refuses (-4, with a message naming the node and the row) a network
  // whose probability tables do not all hold distributions, or whose
  // utilities are not all finite: no algorithm or solver may answer from
  // them. Tables found sound are not scanned again until they change.
  int CheckProbabilityTables() { return CheckProbabilityTables(logger_); }
  // The same check with its refusal logged into `logger`: that of the
  // network whose caller looks, when this one is a private copy.
  int CheckProbabilityTables(Logger* logger);
  // The same check without logging: 0, or -4 with the message.
  int FindBadTable(std::string& message);
  // Why a junction tree of the running update was refused (the size it
  // needs against the clique-weight limit or the memory available). An
  // update that fails with -42 and has logged nothing else logs it.
  void NoteTableRefusal(const std::string& text) { tableRefusal_ = text; }
  int SolveInfluenceDiagram();
  void ResetValuesForSolving();
  int IsInfluenceDiagram() const;
  int SetAutoUpdate(bool on);
  void SetUpdateListener(VRK_updateListener* listener) { listener_ = listener; }
  VRK_updateListener* GetUpdateListener() const { return listener_; }
  // Puts an algorithm in place of the engine's own for one code of this
  // network (null restores the engine's); -2 for a code outside 0 to 12.
  int SetAlgorithmOverride(int code, VRK_beliefAlgorithm* algorithm);

  // The algorithms of the Bayesian-network codes (the inference subsystem).
  int UpdateBeliefsClustering();
  int UpdateBeliefsLogicSampling();
  int UpdateBeliefsPolyTree();
  int UpdateBeliefsLikelihoodWeighting();
  int UpdateBeliefsSelfImportance();
  int UpdateBeliefsBackwardSampling();
  int UpdateBeliefsAdaptiveImportance();
  int UpdateBeliefsEpis();
  int UpdateBeliefsLoopyPropagation();
  int UpdateBeliefsCliqueEngine();
  int UpdateBeliefsRelevanceDecomposition();
  int UpdateBeliefsRelevanceDecomposition2();
  // Probability of the current evidence by junction trees; -1 in prob when it
  // cannot be computed.
  int ProbabilityOfEvidenceJointree(double& prob);
  // The relevant part of the network as independent sub-networks (owned by
  // the caller); null when there is no live node. Mode bits: 1 absorb
  // non-wanted roots, 2 implied evidence, 4 noisy-MAX decomposition.
  VRK_subnetList* BuildRelevantSubnets(int mode);

  int ValueOfInfoUpdate(VRK_valueOfInfo& request);
  bool CalcProbEvidence(double& prob);

  // ---- Algorithm settings -----------------------------------------------
  void SetDefaultBNAlgorithm(unsigned code) {
    if (code < static_cast<unsigned>(kBNAlgorithmCount)) bnAlgorithm_ = static_cast<int>(code);
    NoteModelChange();
  }
  int GetDefaultBNAlgorithm() const { return bnAlgorithm_; }
  void SetDefaultIDAlgorithm(unsigned code) {
    if (code <= 1) idAlgorithm_ = static_cast<int>(code);
    NoteModelChange();
  }
  int GetDefaultIDAlgorithm() const { return idAlgorithm_; }
  int SetNumberOfSamples(int count);
  int GetNumberOfSamples() const { return sampleCount_; }
  int SetNumberOfDiscretizationSamples(int count);
  int GetNumberOfDiscretizationSamples() const { return discSampleCount_; }
  void SetRandSeed(int seed) {
    randSeed_ = seed;
    NoteModelChange();
  }
  int GetRandSeed() const { return randSeed_; }
  void SetZeroAvoidance(bool on) {
    zeroAvoidance_ = on;
    NoteModelChange();
  }
  bool GetZeroAvoidance() const { return zeroAvoidance_; }
  void SetOutlierRejection(bool on) {
    outlierRejection_ = on;
    NoteModelChange();
  }
  bool GetOutlierRejection() const { return outlierRejection_; }
  void SetNoisyDecomposition(bool on) {
    noisyDecomposition_ = on;
    NoteModelChange();
  }
  bool GetNoisyDecomposition() const { return noisyDecomposition_; }
  void SetNoisyDecompositionLimit(int limit) {
    noisyDecompositionLimit_ = limit;
    NoteModelChange();
  }
  int GetNoisyDecompositionLimit() const { return noisyDecompositionLimit_; }
  int SetEpisParams(const VRK_episParams& params);
  const VRK_episParams& GetEpisParams() const { return episParams_; }
  int SetAnnealedMapTuning(const VRK_annealedMapTuning& tuning);
  const VRK_annealedMapTuning& GetAnnealedMapTuning() const { return tuning_; }
  VRK_randGen* GetRandGen();
  void ReseedRandGen();

  // ---- Memory kept between belief updates (network_update_memory.cpp) ----
  // The table blocks the junction trees of this network's updates keep for
  // the next update, made on first use; null when even that fails (the trees
  // then allocate for themselves). A copy of the network starts with none.
  VRK_updateMemory* GetUpdateMemory();
  // Frees the kept blocks now; the next update allocates afresh.
  void ReleaseUpdateMemory();

  // ---- Clique joint probabilities ---------------------------------------
  void KeepCliqueJoints(bool keep);
  void ClearCliqueJoints();
  // The kept list, null unless KeepCliqueJoints(true) was called; the
  // inference appends to it (the network owns every entry's table).
  std::vector<VRK_cliqueJoint>* GetCliqueJoints() const { return cliqueJoints_; }
  int GetCliqueJointsOfNode(int handle, std::vector<VRK_cliqueJoint>& out) const;

  // ---- Model stamp --------------------------------------------------------
  // Grows with every change of what the network computes with besides its
  // evidence: nodes and their identifiers, arcs and cost arcs, definitions
  // and outcomes, node types, costs, diagnosis roles and fault outcomes,
  // algorithm settings and overrides, user-defined functions, and each
  // replacement of the whole content (a copy onto it, a read, CleanUp). An
  // object that keeps a private copy of the network takes a new copy only
  // when the stamp moved. Evidence, targets and values are left out (such
  // objects carry the evidence over at every use), and so are the user
  // properties, which callers change through a reference.
  unsigned long long GetModelStamp() const { return modelStamp_; }
  void NoteModelChange() { ++modelStamp_; }

  // ---- Bookkeeping that keeps the hot paths fast -------------------------
  // Called by a node header about to store a new identifier for the node of
  // the handle (the rename was accepted by SetNodeId), and again with the
  // texts swapped when storing it failed: the identifier index follows.
  void NodeIdChanging(int handle, const char* oldId, const char* newId) noexcept;
  // Called by a value whose flag word is about to change its evidence bits
  // (VRK_evidenceChange brackets the changes that relevance reasoning
  // accounts for itself; any other finishes the reasoning owed first).
  void EvidenceFlagsChanging(int handle, int oldFlags, int newFlags);
  // The bookkeeping alone, for a value made with evidence (a copy).
  void CountEvidence(int handle, int oldFlags, int newFlags);
  // Bracket of one evidence change of a value (VRK_evidenceChange); the
  // event is the relevance option that governs it, 0 for virtual evidence.
  void BeginEvidenceChange(int event, int handle);
  void EndEvidenceChange();
  // A node's table or its parents are about to change (or it was added or
  // deleted): deterministic propagation looks at its table again.
  void TableMayChange(int handle);
  // The same for every node.
  void AllTablesMayChange();
  // Called before a new arc changes the graph: the walks owed that the arc
  // could lead further than they went are done first.
  void BeforeArcAdded(int parent, int child);
  // Called before an arc is removed: notes the walks its removal owes and
  // answers true when that stays exact; false when the caller must finish
  // the walks owed and walk the removal at once.
  bool NoteArcRemoval(int parent, int child);
  // Called after the arc of a noted removal is gone, for its child.
  void AfterNotedArcRemoval(int child);

  // ---- Owned parts and what they are told -------------------------------
  // Makes the dynamic-network part when there is none, and answers it.
  // Only what gives the network a temporal structure makes one: a
  // question, or a change that is refused, leaves a network without a part
  // without one (OnDynamicPart); they read FindDbnImpl.
  VRK_dbnImpl* MakeDbnImpl();
  // The dynamic-network part, null when none was made. A network with a
  // plate node has one.
  VRK_dbnImpl* FindDbnImpl() const { return dbn_; }
  int GetTemporalType(int handle) const;
  int GetNumberOfSlices() const;
  VRK_extFunctionContainer* GetExtFunctionContainer() const { return extFunctions_; }
  void NotifyTypeChanged(int handle, int oldType);
  void NotifyOutcomeAdded(int handle, int position);
  void NotifyOutcomeRemoved(int handle, int position);
  void NotifyOutcomesReordered(int handle, const VRK_intArray& permutation);
  void NotifyDiscretizationChanged(int handle);
  // Sizes the matrix to one dimension per parent of the node (its number of
  // discrete states) and a last dimension of n, every item 1/n; -2 when a
  // parent has no discrete states (the matrix is then one-dimensional).
  int InitUniformTable(int handle, int n, VRK_matrix& matrix) const;

  // ---- Node marginalization and arc reversal (network_marginalize.cpp) ---
  // Removes the node, giving its children tables over new parents so that
  // the joint distribution of the other nodes stays; -11 when no acyclic
  // plan exists, -99 when the progress callback cancels; -2 when a child set
  // by intervention would become a parent of another child (the last child
  // of the plan may be set so). A refusal, also one of the updates that
  // compute the new tables, leaves every value as the caller could read it.
  int MarginalizeNode(int handle, VRK_progress* progress);
  // Turns the arc parent -> child between two CPT nodes around, both nodes
  // taking the union of their parents; -2 (also when either end is set by
  // intervention), -51 (not CPT nodes) or -11.
  int ReverseArc(int parent, int child);
  // The table of P(node | parents) computed by one belief update per
  // configuration of the parents (their outcomes in table order, the node's
  // outcomes last).
  int CalcNewCpt(int handle, const VRK_intArray& parents, VRK_matrix& table,
                 VRK_progress* progress, int done, int total);

  // ---- Probability of evidence and queries (network_prob_evidence.cpp,
  // network_annealed.cpp, network_confidence.cpp) ---------------------------
  // 0 and the probability of the evidence now set; -51 for networks with
  // equation, utility, decision or MAU nodes; -4 for a table that holds no
  // distribution; -42 when it cannot be computed. Evidence, targets and settings stay as they were.
  int ProbEvidence(double* probability, bool chainRuleOnly);
  // The product over the evidence in partial order of its probability given
  // the evidence before it; false (probability -1) when it failed.
  bool ProbEvidenceByChainRule(double* probability);
  // A new table over the nodes appended to the kept list of clique joint
  // probabilities (which owns it); null without the list or for a node
  // without outcomes.
  VRK_matrix* JointProbabilityMatrix(const VRK_intArray& handles);
  // The most probable explanation of every node without evidence (a finding,
  // an intervention or an implied outcome), as (handle, outcome) pairs in
  // handle order, found on a private copy, given all the network's evidence.
  int AnnealedMPE(std::vector<std::pair<int, int>>& result, double* score, double* probEvidence,
                  int seed, VRK_progress* progress);
  // The most probable outcomes of the MAP nodes given all the network's
  // evidence (likelihoods and interventions included) and the (handle,
  // outcome) findings listed besides, found on a private copy; -43 for
  // evidence of probability 0; the outputs change only on success.
  int AnnealedMAP(const std::vector<std::pair<int, int>>& evidence, const VRK_intArray& mapNodes,
                  VRK_intArray& mapStates, double* score, double* probEvidence, int seed,
                  VRK_progress* progress);
  // Per requested node one (lower, upper) pair per outcome: the ranks of the
  // posteriors over numSamples resamplings of the parameters weighted by the
  // instance counts.
  int CalcConfidenceIntervals(const VRK_intArray& nodes, const VRK_instanceCounts& counts,
                              int numSamples,
                              std::vector<std::vector<std::pair<double, double>>>& intervals,
                              double confidence);
  // Turns every equation node into a CPT over its discretization; switches
  // relevance reasoning off for good.
  void DiscretizeEquationNodes();

  // ---- Automatic layout (network_layout.cpp) -----------------------------
  void AutoLayout(const VRK_layoutOptions* options);
  // The boxes AutoLayout would give the nodes, by handle (the slots without
  // a node hold an empty box), leaving the network as it is. A box keeps the
  // node's own size unless the options fix one.
  struct LayoutBox {
    int centerX = 0, centerY = 0, width = 0, height = 0;
  };
  std::vector<LayoutBox> ComputeAutoLayout(const VRK_layoutOptions* options) const;
  int LayoutAroundNode(int centre);

  // ---- Forwarders to the owned parts (network_forwarders.cpp) ------------
  // The saved cases, as the case library answers: a new case (null for an
  // empty or used name), a case by index or name (null when none), an index
  // by name (-1 when none), deletion (-2 for a bad index) and the tracking
  // switch that learning turns off on its working copies.
  VRK_case* AddCase(const char* name);
  VRK_case* GetCase(int index);
  const VRK_case* GetCase(int index) const;
  VRK_case* FindCaseByName(const char* name);
  const VRK_case* FindCaseByName(const char* name) const;
  int FindCase(const char* name) const;
  int DeleteCase(int index);
  void ClearCases();
  int GetNumberOfCases() const;
  void SetCaseTracking(bool on);
  bool GetCaseTracking() const;
  int UnrollNetwork(VRK_network& target, std::vector<int>& nodeMap);
  int SetNumberOfSlices(int count);
  int GetMaxTemporalOrder() const;
  int GetMaxNodeTemporalOrder(int handle);
  int TemporalArcExists(int parent, int child, int order);
  int AddTemporalArc(int parent, int child, int order);
  int RemoveTemporalArc(int parent, int child, int order);
  int GetTemporalOrders(int handle, VRK_intArray& orders);
  int GetTemporalParents(int handle, int order, VRK_intArray& parents);
  int GetTemporalParentPosition(int parent, int child, int order);
  int GetTemporalChildren(int handle, std::vector<std::pair<int, int>>& children);
  int GetUnrolledParents(int handle, int order, std::vector<std::pair<int, int>>& parents);
  int GetUnrolledParents(int handle, std::vector<std::pair<int, int>>& parents);
  int IsDynamic() const;
  int SetTemporalType(int handle, int type);
  // Runs the call on the dynamic-network part. A network without one answers
  // as one whose part is new: the call runs on a part made for it, which the
  // network takes only when `keep` and the call answered 0, so that a
  // question, or a change the part refuses, leaves the network without a
  // part (its slice count 0, its largest temporal order 0) and unchanged.
  int OnDynamicPart(const std::function<int(VRK_dbnImpl&)>& call, bool keep);
  // User-defined functions: the texts of the installed ones; a container
  // parsed from texts that every node accepts (null with the failing index,
  // error position and message otherwise); installing such a container.
  void GetExtFunctions(std::vector<std::string>& texts, bool includeRandom) const;
  VRK_extFunctionContainer* ParseExtFunctions(const std::vector<std::string>& texts,
                                              int* failingIndex, int* errorPosition,
                                              std::string* message);
  int SetExtFunctions(const std::vector<std::string>& texts, int* failingIndex,
                      int* errorPosition, std::string* message);
  // New parameters for the listed nodes (every node when null); -2, with
  // nothing changed, when the list names no node.
  int UniformizeParameters(const VRK_intArray* handles);
  int RandomizeParameters(VRK_randGen* generator, const VRK_intArray* handles);
  // Whether the child's tables depend on the parent (within tolerance).
  int IsArcRelevant(int parent, int child, bool& relevant, double tolerance);
  int IsTemporalArcRelevant(int parent, int child, int order, bool& relevant, double tolerance);

  // ---- Parameter learning (learning/data) ----
  // Every CPT from the counts of complete data with a Dirichlet prior of
  // `ess` times the old table (smoothing instead when ess is 0); the
  // log-likelihood of the records under the new tables into *score.
  int EstimateParameters(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, double* score,
                         double ess);
  // Adds every family's expected counts under the current evidence to
  // counts[handle] (shaped like the node's table); 0, -42 or -43 (also
  // for impossible evidence), the counts as they were on a refusal.
  int AccumulateExpectedCounts(int relevance, std::vector<VRK_matrix>& counts);
  // Noisy-MAX nodes replaced by CPT nodes for learning, and back.
  int DecomposeNoisyMax(int handle);
  int DecomposeNoisyMaxDirect(int handle);
  int DecomposeNoisyMaxLadder(int handle);
  int RecomposeNoisyMax(int handle);
  int RecomposeNoisyMaxDirect(int handle);
  int RecomposeNoisyMaxLadder(int handle);

 private:
  std::shared_ptr<const char> lifeToken_ = std::make_shared<const char>(0);
  friend class VRK_updateScope;
  friend class VRK_undoScope;
  friend class VRK_relevanceSuspender;
  friend class VRK_evidencePropagation;

  void ConstructBody();
  // Deletes every node and owned part and nulls their pointers.
  void DestroyContent();
  // The copy of Copy, run once the old content is gone.
  void CopyContent(const VRK_network& source, int copyFlags);
  // Runs one read with the speaker; a failure puts the network back as it was.
  int GuardedRead(VRK_fileFormat& speaker, int (*read)(VRK_fileFormat&, const char*),
                  const char* argument);
  int ChooseHandle(int typeCode, const char* id);
  bool IsDecisionNode(int handle) const;

  // Fields, in the order their defaults are listed for the network.
  std::vector<VRK_node*> slots_;
  int liveNodes_ = 0;
  int targetCount_ = 0;
  int bnAlgorithm_ = 0;
  int idAlgorithm_ = 0;
  int randSeed_ = 0;
  int sampleCount_ = 10000;
  int discSampleCount_ = 10000;
  bool zeroAvoidance_ = true;
  bool outlierRejection_ = false;
  bool noisyDecomposition_ = false;
  int noisyDecompositionLimit_ = 4;
  int flags_ = kRelevanceOn | kPropagationOn;
  int relevanceOptions_ = kDefaultRelevanceOptions;
  int readFlags_ = 0;
  bool updateRunning_ = false;
  std::string tableRefusal_;
  int nesting_ = 0;
  bool orderValid_ = false;
  VRK_intArray order_;
  VRK_userProperties userProperties_;
  VRK_documentation documentation_;
  VRK_episParams episParams_;
  VRK_annealedMapTuning tuning_;
  VRK_submodelSet* submodels_ = nullptr;
  VRK_randGen* randGen_ = nullptr;
  VRK_caseLibrary* cases_ = nullptr;
  VRK_dbnImpl* dbn_ = nullptr;
  std::vector<VRK_cliqueJoint>* cliqueJoints_ = nullptr;
  VRK_extFunctionContainer* extFunctions_ = nullptr;
  VRK_updateListener* listener_ = nullptr;
  VRK_nodeHandleAllocator* allocator_ = nullptr;
  Logger* logger_ = nullptr;

  // The order computed last met a directed cycle.
  bool orderHasCycle_ = false;
  VRK_beliefAlgorithm* overrides_[kBNAlgorithmCount] = {};
  VRK_speakerFactory* speakerFactory_ = nullptr;
  VRK_updateMemory* updateMemory_ = nullptr;
  // See GetModelStamp.
  unsigned long long modelStamp_ = 0;
  // What the last exact update answered (RunBNAlgorithm); a copy starts
  // without it.
  VRK_exactAnswerMemo exactMemo_;

  // ---- Bookkeeping that keeps the hot paths fast -------------------------
  // The identifier index, searched in place of the slots (see FindNode);
  // rebuilt by the first lookup after it was dropped.
  mutable VRK_nodeIdIndex idIndex_;
  // Every slot below this one holds a node.
  int firstFree_ = 0;
  // True only when no node's value has evidence of any kind.
  bool evidenceFree_ = true;
  // Arcs were added without the cycle test, so the graph may hold a cycle.
  bool mayHaveCycle_ = false;
  VRK_visitStamps reachStamps_;
  VRK_visitStamps relevanceStamps_;
  // The index, rebuilt first when it was dropped; null when it cannot be
  // had (memory exhausted), and the slots are searched instead.
  const VRK_nodeIdIndex* ValidIdIndex() const;
  void IndexNode(int handle) noexcept;
  void UnindexNode(int handle) noexcept;
  // Whether the target is reached from the start along child lists.
  bool ReachesAlongChildren(int start, int target);
  // ---- Relevance reasoning owed (relevance_notes.cpp, relevance_walk.cpp,
  // relevance_passes.cpp) ------------------------------------------------
  VRK_pendingRelevance pending_;
  // Depth of the open VRK_evidenceChange brackets.
  int evidenceChanges_ = 0;
  // Every handle whose value gained propagated evidence since the list was
  // last emptied (some may have lost it again).
  std::vector<int> propagated_;
  // While set, every evidence change appends (handle, old flags).
  std::vector<std::pair<int, int>>* flagLog_ = nullptr;
  VRK_certainTables certainTables_;
  // The family each implied finding was derived through, and whether the
  // propagated evidence is all the evidence implies (implied_support.h).
  VRK_impliedSupport impliedSupport_;
  // Depth of the propagation's own changes of propagated evidence.
  int impliedEdits_ = 0;
  // The size of the list of propagated nodes when it was last compacted.
  size_t propagatedKept_ = 0;
  VRK_evidenceAncestors evidenceAncestors_;
  // Whether the network has decision or utility nodes; -1 unknown.
  int influenceDiagram_ = -1;
  // Whether some node has a temporal type other than contemporal; -1 unknown.
  int dynamic_ = -1;
  VRK_network* temporalOwner_ = nullptr;
  // Whether some value written by an influence-diagram solve may still be
  // valid, and whether some value may have indexing parents (a copy takes
  // the source's).
  bool solvedValues_ = false;
  bool indexedValues_ = false;
  VRK_visitStamps propagationStamps_;
  // The nodes observed or ancestors of evidence at some moment since the
  // notes began, once a removed arc needed them (pending_relevance.h).
  VRK_visitStamps history_;
  bool batchRelevance_ = true;
  // Changes relevance reasoning did not see (switched off, or its option
  // clear) since it last ran over the whole network.
  bool missedChanges_ = false;
  VRK_undoJournal journal_;
  void BeginUndo() {
    journal_.Begin(pending_, missedChanges_, solvedValues_);
    impliedSupport_.BeginUndo();
  }
  void EndUndo(bool refused) {
    journal_.End(*this, refused, pending_, history_, missedChanges_, solvedValues_);
    impliedSupport_.EndUndo(refused);
  }
  // Notes a change relevance reasoning does not see; when it may take an
  // implied outcome away, the propagated findings go. 0.
  int MissedChange(bool findingsMayGo);
  // Propagated findings derived afresh, and every value without evidence
  // (and every plate node's) stale.
  void RepairMissedChanges();
  void InvalidateStaleValues();
  void AfterBulkTableChange();
  // Every value connected to the nodes through ordinary or temporal arcs
  // that has no evidence, and every plate node's among them, is stale.
  void InvalidateConnected(const std::vector<int>& starts);
  void StartEvidenceHistory();
  void AddToEvidenceHistory(int handle);
  bool InEvidenceHistory(int handle);
  // Walks the notes, seeing the nodes of the overrides (per handle, -1 for
  // none) with those evidence flags.
  void RunPendingRelevance(const std::vector<int>* overrides) noexcept;
  // Walks the notes once they hold a few times as many entries as the
  // network has nodes: changes repeated with nothing read in between would
  // otherwise make them grow without bound.
  void BoundRelevanceNotes();
  void WalkOwed(const VRK_pendingRelevance& work, const std::vector<int>* overrides);
  // Memory ran out half way through relevance reasoning: every value without
  // real evidence (every decision's and plate node's too) is stale, the
  // propagated evidence goes and the bookkeeping is found afresh.
  void TakeAllForStale() noexcept;
  // Runs a step of relevance reasoning; when memory runs out on the way it
  // takes every value for stale and answers outOfMemory (relevance_guard.h).
  template <class Step>
  int Guarded(int outOfMemory, Step step);
  // A pass from the node that may refuse its change: Guarded, and when
  // memory runs out, or a table is too large, it answers -42 and logs what
  // the pass reads (the tables of the node's children, and with `ownTable`
  // its own) in the words of `context` (relevance_passes.cpp).
  template <class Pass>
  int RefusablePass(int handle, bool ownTable, const char* context, Pass pass);
  // Whether the change of the event (at the node, when one is given) can
  // join the walks owed.
  bool CanDeferRelevance(int event, int handle = -1);
  // Whether a finding on the node would make a decision an ancestor of
  // evidence: walks do not climb through it (pending_relevance.h).
  bool FindingReachesDecision(int handle);
  // The same for clearing the node's finding (a decision would stop being
  // an ancestor of evidence) and for a new arc; true when memory runs out
  // finding out.
  bool ClearingDropsDecision(int handle);
  // Whether the pass of a finding cleared now derives again only what the
  // finding reached, the implied findings held being all the evidence
  // implies (RederiveAfterClearing).
  bool ClearingRederivesLocally() const;
  bool ArcReachesDecision(int parent, int child);
  bool AnyPropagatedEvidence();
  bool IsInfluenceDiagramCached();
  // Whether some node is outside the contemporal part (a temporal plate).
  // The walk follows neither temporal arcs nor evidence of later slices, and
  // a plate node's value holds every slice: in such a network every change
  // makes stale all it is connected to.
  bool IsDynamicCached();
  // A slice change (option kOnEvidenceSet or kOnTableChanged) noted for the
  // walk: what the node is connected to goes stale. 0, or -2 for no node.
  int NoteSliceChange(int handle, int option);
  // Calls visit with the other end of each temporal arc at the node.
  void VisitTemporalNeighbours(int handle, const std::function<void(int)>& visit) const;
  // A node of the old type went or one of the new type came (-1: none).
  void NoteNodeType(int oldType, int newType);
  // (handle, outcome) of every node with propagated evidence, by handle.
  std::vector<std::pair<int, int>> ImpliedOutcomes();
  // The passes that derive propagated evidence afresh (relevance_passes.cpp):
  // walked at once; a table, the outcomes or a new arc of the node; its
  // finding cleared; an arc into it removed, its walk noted before.
  enum PassKind { kImmediatePass, kRedefinitionPass, kClearedPass, kRemovalPass };
  int RelevancePass(int handle, PassKind kind, int event);
  // The pass of a finding set on the node: refusals, propagation, the walk.
  int FindingPass(int handle);
  // Propagated evidence derived afresh from the evidence nodes, in handle
  // order, sharing one visited set; the closure is known complete after it
  // unless a contradiction cut a run short.
  void DeriveImpliedEvidence();
  // Propagation from the node within the visited set begun last; with
  // `met`, the message of a contradiction goes there instead of the log.
  int PropagateEvidenceFrom(int handle, std::vector<std::string>* met = nullptr);
  // Logs the first of the contradictions a derivation met (their messages)
  // that the derivations before it since the evidence held none did not
  // (implied_support.h).
  void LogNewContradiction(std::vector<std::string> met);
  // The finding of the node was cleared and the closure was complete: the
  // implied findings that rested on it go, and the families around them and
  // the node are tested again (implied_after_clearing.cpp). `before` and
  // `after` receive (handle, outcome) of the implied findings among the
  // nodes this may change, by handle, as they were and as they are.
  void RederiveAfterClearing(int handle, std::vector<std::pair<int, int>>& before,
                             std::vector<std::pair<int, int>>& after);
  // The propagation rules of each family (named by its child) tested again
  // within a fresh visited set, and propagation on from every node they give
  // evidence to: 0 or the code of a contradiction, whose message goes to
  // `met`.
  int PropagateInFamilies(const std::vector<int>& families, std::vector<std::string>* met);
  // Whether, with no propagated evidence held, propagation could derive or
  // contradict something once the node is set from outside.
  bool InterventionWouldImply(int handle);
  // Drops the entries of the list of propagated nodes that lost their
  // evidence, once they outnumber the others.
  void CompactPropagatedList();
  // Drops what the network knows of its content that a change of the
  // whole content (copy, clean-up, read) makes stale.
  void ForgetContentBookkeeping();
};

#endif
