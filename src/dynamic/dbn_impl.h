// VRK_dbnImpl: the dynamic-network part of a network: the temporal plate, temporal arcs,
// temporal definitions and equations, per-slice evidence and unrolling.
//
// The network owns at most one part, made on the first temporal request, and
// tells it about every structural edit that can touch temporal data.
//
// Temporal definitions of non-equation plate nodes live in a private
// definition network: one node per (child, order) holding that order's
// table, and "proxy" nodes standing for the owner nodes that are its
// parents. The definition network's own arc and outcome operations then keep
// the tables' dimensions right, exactly as for ordinary nodes. The parents of
// the definition of order k of child c are: c's contemporal and plate
// parents (in c's parent order), then the temporal parents of every lower
// order, then those of order k, each group in the order its arcs came.
//
// Temporal equations of plate equation nodes are kept per node as
// VRK_temporalEquations (temporal_equations.h).
#ifndef TARSK_DYNAMIC_DBN_IMPL_H
#define TARSK_DYNAMIC_DBN_IMPL_H

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dynamic/temporal_evidence_entry.h"

class VRK_network;
class VRK_nodeDef;
class VRK_equation;
class VRK_nodeEquation;
class VRK_extFunctionContainer;
class VRK_intArray;
class VRK_doubleArray;
class VRK_randGen;
class VRK_temporalEquations;
class VRK_sliceCheck;

class VRK_dbnImpl {
 public:
  // Temporal types.
  static constexpr int kContemporal = 0;
  static constexpr int kAnchor = 1;
  static constexpr int kTerminal = 2;
  static constexpr int kPlate = 3;

  explicit VRK_dbnImpl(VRK_network* network);
  VRK_dbnImpl(const VRK_dbnImpl& other, VRK_network* network);
  VRK_dbnImpl(const VRK_dbnImpl&) = delete;
  VRK_dbnImpl& operator=(const VRK_dbnImpl&) = delete;
  ~VRK_dbnImpl();

  int GetSliceCount() const { return sliceCount_; }
  // -4 for count <= 0; else drops the evidence of slices >= count.
  int SetSliceCount(int count);
  // Largest order of any temporal definition or equation; -1 without any.
  int GetMaxTemporalOrder() const;
  // 0 when the change of the node's stored type to type is allowed (temporal
  // data already adjusted); -2 forbidden, -4 unknown type, each logged with
  // the reason (the neighbour in the way).
  int SetNodeTemporalType(int handle, int type);
  // The temporal type with its article, as messages say it: "a plate", "an
  // anchor", "a contemporal", "a terminal".
  static const char* TemporalTypeWithArticle(int type);
  void SetPlateLayout(const int rect[4], int leftWidth, int rightWidth);
  void GetPlateLayout(int rect[4], int& leftWidth, int& rightWidth) const;

  // Structural notifications from the network.
  void OnNodeDeleted(int handle);
  void OnNodeIdChanged(const char* oldId, const char* newId);
  int OnArcAdded(int parent, int child);
  void OnArcRemovedFromDefinitions(int parent, int child);
  void OnArcRemoved(int parent, int child);
  // The node's definition type was `oldType`; its new value is in place.
  void OnNodeTypeChanged(int handle, int oldType);
  void OnOutcomeAdded(int handle, int position);
  void OnOutcomeRemoved(int handle, int position);
  void OnOutcomesReordered(int handle, const VRK_intArray& permutation);
  void OnDiscretizationChanged(int handle);

  // ---- Temporal arcs and definitions -------------------------------------
  // -2 for order <= 0, bad handles, non-plate ends or an existing arc; -51
  // when the child's definition refuses the parent (nothing changes). Each
  // refusal is logged with its reason; so are those of RemoveTemporalArc (an
  // arc that is not there among them).
  int AddTemporalArc(int parent, int child, int order);
  int RemoveTemporalArc(int parent, int child, int order);
  int TemporalArcExists(int parent, int child, int order) const;
  int GetTemporalOrders(int handle, VRK_intArray& orders) const;
  int GetTemporalParents(int handle, int order, VRK_intArray& parents) const;
  int GetTemporalParentPosition(int parent, int child, int order) const;
  int GetTemporalChildren(int handle, std::vector<std::pair<int, int>>& children) const;
  // (parent, lag) of the node's copy in a slice whose applicable order is
  // order; definition gets the definition-network handle (-1 when none).
  int GetUnrolledParents(int handle, int order, std::vector<std::pair<int, int>>& parents,
                         int* definition = nullptr) const;
  int GetMaxNodeTemporalOrder(int handle) const;
  VRK_nodeDef* GetTemporalDefinition(int handle, int order) const;
  int MakeUniformTemporalDefinitions(int handle);
  int RandomizeTemporalDefinitions(int handle, VRK_randGen& generator);
  bool HasTemporalArcs(int handle) const;
  const VRK_network& GetDefinitionNetwork() const { return *defNet_; }

  // ---- Temporal equations of plate equation nodes ------------------------
  int SetTemporalEquations(VRK_equation* definition, const std::vector<std::string>& texts,
                           int* failingIndex, int* errorPosition, std::string* errorMessage);
  // Validates only; id, when given, stands for the node's identifier.
  bool ValidateTemporalEquations(const VRK_equation* definition,
                                 const std::vector<std::string>& texts, int* failingIndex,
                                 int* errorPosition, std::string* errorMessage,
                                 const char* id) const;
  // Appends the node's (equation, order) pairs; -3 when it has none.
  int GetTemporalEquations(const VRK_equation* definition,
                           std::vector<std::pair<VRK_nodeEquation*, int>>& out) const;
  bool HasTemporalEquations(const VRK_equation* definition) const;
  bool AreTemporalEquationsDeterministic(const VRK_equation* definition) const;
  int CheckTemporalExtFunctions(const VRK_equation* definition,
                                const VRK_extFunctionContainer* functions, int* errorPosition,
                                std::string* errorMessage) const;
  void PatchTemporalExtFunctions(VRK_equation* definition,
                                 const VRK_extFunctionContainer* functions);
  const VRK_temporalEquations* FindTemporalEquations(int handle) const;
  // After the node's own equation was replaced by an unsubscripted text (a
  // setter, EM's fit): with temporal equations beside it, the equation of
  // slice 0 gets its subscripts (x{0} = ...), so that the list reads, writes
  // and reads back as one.
  void KeepSliceZeroEquationSubscripted(VRK_equation* definition);

  // ---- Evidence of plate nodes in slices after the first -----------------
  int GetTemporalEvidence(int handle, int slice) const;
  int GetTemporalContEvidence(int handle, int slice, double& value) const;
  // The likelihoods scaled to sum 1, as the node's own read back in slice 0.
  int GetTemporalVirtualEvidence(int handle, int slice, std::vector<double>& out) const;
  // The likelihoods as set and as scaled.
  int GetTemporalLikelihoods(int handle, int slice, VRK_likelihoodPair& out) const;
  int GetTemporalEvidenceKind(int handle, int slice) const;
  bool IsTemporalEvidence(int handle, int slice) const { return GetTemporalEvidenceKind(handle, slice) != 0; }
  bool IsTemporalStateEvidence(int handle, int slice) const { return GetTemporalEvidenceKind(handle, slice) == 1; }
  bool IsTemporalContEvidence(int handle, int slice) const { return GetTemporalEvidenceKind(handle, slice) == 2; }
  bool IsTemporalVirtualEvidence(int handle, int slice) const {
    return GetTemporalEvidenceKind(handle, slice) == 3;
  }
  bool HasTemporalEvidence(int handle) const;
  bool HasLaterSliceEvidence() const { return !evidence_.empty(); }
  // A finding of an outcome (or of a number, for a node with intervals) of
  // a plate node in a slice, or of a node outside the plate (slice 0: an
  // anchor, a contemporal or a terminal node, whose one copy keeps its
  // handle), is refused as a finding of an ordinary network is, whatever
  // the order of the findings: while relevance reasoning and
  // evidence propagation are on, -26 (logged, naming the node and the
  // slice) where the findings of every slice with it leave some family of
  // the unrolled network with probability 0 under the propagation rules.
  // It is tested on an unrolled network kept between findings
  // (slice_check.h); without an entry of 0 in any table nothing can be
  // refused and nothing is tested. 0 when it is no such contradiction, or
  // the check is off.
  int CheckSliceFinding(int handle, int slice, int outcome, const double* number);
  bool ChecksSliceFindings() const;
  int SetTemporalEvidence(int handle, int slice, int outcome);
  int SetTemporalContEvidence(int handle, int slice, double value);
  int SetTemporalVirtualEvidence(int handle, int slice, const std::vector<double>& likelihoods);
  // Puts back likelihoods read with GetTemporalLikelihoods, both forms as
  // they were.
  int SetTemporalLikelihoods(int handle, int slice, const VRK_likelihoodPair& likelihoods);
  int ClearTemporalEvidence(int handle, int slice);
  void ClearNodeTemporalEvidence(int handle);
  void ClearAllTemporalEvidence() {
    evidence_.clear();
    laterEvidenceVersion_++;
  }
  const std::map<std::pair<int, int>, VRK_temporalEvidence>& GetAllTemporalEvidence() const {
    return evidence_;
  }

  // ---- Unrolling -------------------------------------------------------------
  // Replaces target's content by the unrolled network; nodeMap entry
  // s * n + i is the copy of plate node i (ascending handles) in slice s.
  // 0, or the first failing operation's code (target then holds a partial
  // network the caller must not use).
  int Unroll(VRK_network& target, std::vector<int>& nodeMap);
  // Updates through an unrolled copy; the owner's values change only on
  // success. What the copy's update logs names the dynamic network's nodes
  // and slices (NameSliceCopies).
  int UpdateBeliefs();
  // The text, said by the network Unroll gave with `map`, with every slice
  // copy of a later slice named as the node in its slice: 'X_1' becomes
  // 'X' in slice 1, and X_1 becomes X in slice 1.
  std::string NameSliceCopies(const VRK_network& unrolled, const std::vector<int>& map, std::string text) const;
  // For an update refused -43: the findings of outcomes, of any slice, that
  // contradict one another under the propagation rules, as text ("the
  // findings 'X' = 'a' in slice 0 and 'X' = 'b' in slice 1 contradict one
  // another"); empty where the rules find no contradiction among them.
  std::string NameContradictingFindings();
  // For a finding refused as it is set (the copy `copy` of node `handle` in
  // `slice`, -1 outside the plate, refused its outcome in `unrolled`, the
  // network Unroll gave with `map`) where the other findings imply another
  // outcome: the findings that do ("the finding 'X' = 'a' in slice 0
  // implies", "the findings ... imply"); empty where none is found. Takes
  // the evidence of `unrolled` apart.
  std::string NameImplyingFindings(VRK_network& unrolled, const std::vector<int>& map, int handle, int slice,
                                   int copy, int outcome);
  // The check the update runs on every table it reads, before unrolling:
  // the owner's own tables and each temporal table, named as the node's
  // table of its order ("Node 'X': row 1 of its probability table for order
  // 1 holds a NaN entry") rather than after a slice copy of the unrolled
  // network. 0, or -4 logged.
  int CheckTables();

 private:
  friend class VRK_dbnUnroller;

  bool IsPlate(int handle) const;
  int TypeOf(int handle) const;
  // The node's identifier in quotes, for messages.
  std::string NodeText(int handle) const;
  // -2 logged for a temporal arc whose order or ends are wrong ("add" or
  // "delete"), 0 when both ends are plate nodes and the order is 1 or more.
  int CheckTemporalArcEnds(const char* verb, int parent, int child, int order) const;
  bool IsEquationNode(int handle) const;
  bool IsProxiedType(int handle) const;
  int CountProxiedParents(int child) const;
  int GetOwnerNode(int defHandle) const;
  std::vector<int> DefinitionNodesOf(int handle, bool proxiesFirst) const;
  int GetOwnParentsStart(int child, int order) const;
  int FindDefinition(int child, int order) const;
  int AddNodeCopy(VRK_network& target, const VRK_network& source, int node, const char* id,
                  bool copyOutcomeIds) const;
  int AddDefinitionNode(int ownerNode);
  int GetOrCreateTemporalDefinition(int child, int order, int* status);
  int AddDefinitionParent(int ownerNode, int defNode, int position);
  void PruneTemporalDefinitions(int removedParent);
  void DeleteDefNode(int defNode);
  void LeaveChildDefinitions(int handle);
  void JoinChildDefinitions(int handle);
  // Equation side.
  void RemoveTemporalEquationArc(int parent, int child, int lag);
  // Removes the parent's references of the lag from the child's temporal
  // equations, logging every equation changed.
  void RemoveEquationParent(int parent, int child, int lag);
  // Logs, in the owner's Logger, what removing the parent did to one of the
  // child's equations (after is empty when the equation went).
  void LogEquationRewrite(int parent, int child, const std::string& before, const std::string& after) const;
  void MakeEquationOrderZero(int handle);
  void OnParentMovedIntoPlate(int handle);
  VRK_equation* EquationOf(int handle) const;
  // Applies the edit to each of the node's later-slice entries, dropping
  // those it answers false for; the slices it changed are told to the
  // owner's relevance reasoning when some evidence went.
  void EditNodeEvidence(int handle, const std::function<bool(VRK_temporalEvidence&)>& edit);

  VRK_network* owner_;
  std::unique_ptr<VRK_network> defNet_;
  std::map<int, int> proxyOf_;
  std::set<std::pair<int, int>> proxies_;
  std::map<std::pair<int, int>, int> definitions_;
  std::map<int, std::unique_ptr<VRK_temporalEquations>> equations_;
  std::map<std::pair<int, int>, VRK_temporalEvidence> evidence_;
  // Grows with every change of evidence_: the slice check's copy holds the
  // evidence of the version it was told.
  unsigned long long laterEvidenceVersion_ = 0;
  int sliceCount_ = 10;
  mutable int maxOrder_ = -1;  // -1: to be computed again
  int plateRect_[4] = {320, 170, 600, 300};
  int plateLeftWidth_ = 120;
  int plateRightWidth_ = 120;
  std::unique_ptr<VRK_nodeEquation> scratchEquation_;
  // The unrolled network findings are tested on, kept between findings
  // (slice_check.h); never copied.
  std::unique_ptr<VRK_sliceCheck> sliceCheck_;
  // Whether a table, own or temporal, holds an entry of 0, as found for the
  // model stamps (owner's, definition network's) beside it.
  bool zeroScanKnown_ = false;
  bool zeroScanAny_ = false;
  std::pair<unsigned long long, unsigned long long> zeroScanStamps_{0, 0};
};

#endif
