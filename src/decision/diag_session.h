// VRK_diagNetwork: a diagnosis session over a network whose nodes carry
// diagnosis roles. Nodes of diagnosis type 0 carry faults (fault-flagged
// outcomes; for equation nodes the regions beyond the nominal bounds), ranked
// nodes of type 1 without evidence are the unperformed tests. The session
// keeps the faults, the pursued faults and the unperformed tests, computes
// fault beliefs and has its test ranker (test_ranker.h) rate the unperformed
// tests against the pursued faults.
//
// The session refers to its network without owning it (the network must
// outlive it) and switches the network's automatic updating off for its
// lifetime. Fault beliefs and rankings read the network as it is at the
// call: the ranker's working copies (and, for a network with equation
// nodes, the discretized copy a nested session diagnoses, diag_nested.cpp)
// are taken again before a use whenever the network changed since they were
// taken (its model stamp or its properties moved), so that the
// probabilities of the faults and the ranking of the tests come from one
// set of tables; the evidence is carried into them at every use.
//
// The answers are given the observations made: a call that computes from
// the evidence refuses with the update's -43 when the observations made,
// or what it asks for besides (the faults; the rated tests, their cost
// parents and those of the test groups not yet started whose cost they are
// charged), rest on impossible evidence, as the network's update with those
// nodes as targets judges it. A refused call leaves the network's values,
// targets and properties and the session's last results as they were.
#ifndef TARSK_DECISION_DIAG_SESSION_H
#define TARSK_DECISION_DIAG_SESSION_H

#include <memory>
#include <string>
#include <vector>

#include "decision/copy_freshness.h"
#include "decision/diag_types.h"
#include "foundation/int_array.h"

class VRK_network;
class VRK_diagRanker;
class VRK_logger;
class VRK_node;

class VRK_diagNetwork {
 public:
  explicit VRK_diagNetwork(VRK_network* network);
  ~VRK_diagNetwork();
  VRK_diagNetwork(const VRK_diagNetwork&) = delete;
  VRK_diagNetwork& operator=(const VRK_diagNetwork&) = delete;

  VRK_network* GetNetwork() const { return network_; }
  // A session that outlives its network (a caller that frees objects in any
  // order) notices in its destructor and leaves the freed network alone.

  // ---- Algorithm codes and options -------------------------------------------
  int SetSingleFaultAlgorithm(unsigned code);  // 0, -2 for a code of another kind
  unsigned GetSingleFaultAlgorithm() const { return singleCode_; }
  int SetMultiFaultAlgorithm(unsigned code);
  unsigned GetMultiFaultAlgorithm() const { return multiCode_; }
  bool dSep = false;
  bool negativeCostRanksFirst = false;
  bool ratePerformedObservations = false;

  // ---- Faults ------------------------------------------------------------------
  int GetNumberOfFaults() const { return static_cast<int>(faults_.size()); }
  const VRK_diagFault& GetFault(int index) const { return faults_[static_cast<size_t>(index)]; }
  const std::vector<VRK_diagFault>& GetFaults() const { return faults_; }
  bool IsValidFaultIndex(int index) const { return index >= 0 && index < GetNumberOfFaults(); }
  int FindFault(int node, int outcome) const;
  // 0; -2 for an invalid index; -4 when the fault node's value is not valid.
  int GetFaultProbability(int index, double& probability) const;
  // What FindMostLikelyFault answers when there is no fault to pick, and
  // when the fault beliefs cannot be computed. The update's own status may
  // be any code, -2 among them, so it is not handed on: a caller tells "no
  // faults" from "no beliefs" by these two alone.
  static constexpr int kNoFaults = -2;
  static constexpr int kFaultBeliefsFailed = -1;
  // The most probable fault (ties keep the lower index); kNoFaults without
  // faults. Fault beliefs are brought up to date first when some fault
  // value is stale; when they cannot be computed kFaultBeliefsFailed is
  // returned and GetFaultBeliefStatus gives the update's status and why:
  // no fault is picked from tables that hold nothing.
  int FindMostLikelyFault();
  // Updates the fault beliefs and fills the list; 0, or the status of a
  // failed update with the list left empty.
  int GetFaultsByProbability(std::vector<VRK_diagFaultProbability>& out, bool strict, double low, double high);
  int GetFaultsByProbability(std::vector<VRK_diagFaultProbability>& out, bool strict) {
    return GetFaultsByProbability(out, strict, 0.0, 1.0);
  }
  int GetFaultsByProbability(std::vector<VRK_diagFaultProbability>& out, double low, double high) {
    return GetFaultsByProbability(out, false, low, high);
  }
  // Why the observations made are impossible, when the last refusal of a
  // fault-belief update or a ranking was -43 and an observation is to blame
  // (diag_impossible_observations.cpp): one line per observation that the
  // others leave probability 0, naming it, its outcome and the rows of its
  // table that rule it out, and saying to release it; empty otherwise.
  const std::string& GetImpossibleObservationsText() const { return impossibleObservations_; }

  // The status of the last fault-belief update (0 before the first), with
  // the messages it logged when it failed (after the text above). Every fault probability depends
  // on it: the bindings refuse to hand out results while it is not 0.
  int GetFaultBeliefStatus(std::string& why) const {
    why = beliefFailure_;
    return beliefStatus_;
  }

  // ---- Pursued faults ----------------------------------------------------------
  int SetPursuedFault(int index);
  int SetPursuedFaults(const VRK_intArray& indices);
  int AddPursuedFault(int index);
  int RemovePursuedFault(int index);
  int GetPursuedFault() const;  // the index when exactly one is pursued, else -2
  const VRK_intArray& GetPursuedFaults() const { return pursued_; }

  // ---- Observations --------------------------------------------------------------
  const VRK_intArray& GetUnperformedObservations() const { return unperformed_; }
  bool MandatoriesInstantiated() const;
  // Evidence on an observation (diagnosis type 1); -51, logged with the
  // node's role, for a node of another type, and -51 for an outcome given
  // to an equation node or a number to another; -4 for the outcome other
  // evidence implies already; else the status of the node's SetEvidence
  // (-26, logged, for an outcome that contradicts what other evidence
  // implies).
  int InstantiateObservation(int node, int outcome);
  int InstantiateObservation(int node, double value);
  // Puts a ranked observation back on the unperformed list (once: a node
  // already listed is not listed again).
  int ReleaseObservation(int node);

  // ---- Beliefs and ranking -------------------------------------------------------
  // Updates the posterior of every fault node given the observations made,
  // which are targets of the update too (the d-separation option plays no
  // part: it only skips tests in rankings); the update's status, also kept
  // for GetFaultBeliefStatus. A failed update leaves the values as they were.
  int UpdateFaultBeliefs();
  // Ranks the unperformed tests: 0, or -2 (nothing pursued, a mandatory
  // observation without evidence, a code of the wrong kind), -4 (a weight
  // of costs that is no finite number of 0 or more, a table that holds no
  // distribution), each logged with its reason, or the ranker's status (the
  // status of its first copy's update, -43 for impossible evidence). A
  // refusal keeps the last results.
  int Update(unsigned code);
  int UpdateTestStrengths();
  // The fault beliefs and then, when they are computed, the ranking, both
  // from one taking of the network (the discretized copy is built once for
  // the two); the first failing status, which leaves the values as they
  // were before the call.
  int UpdateFaultBeliefsAndTests();
  // Clears all evidence of the network, collects the faults and the tests
  // again and sets the default observations; the faults pursued stay
  // pursued, under their new indices, where they are still faults of the
  // same nodes (a fault outcome followed to its new place when the node's
  // outcomes were reordered). Always 0.
  int Restart();
  const std::vector<VRK_diagTestResult>& GetTestResults() const { return testResults_; }
  const std::vector<VRK_diagTestResult>& GetPerformedResults() const { return performedResults_; }
  const std::vector<double>& GetResultValues() const { return resultValues_; }

  // ---- Alpha values (network properties) ------------------------------------------
  double GetAlphaValue();
  double GetMaxAlphaValue();
  void SetAlphaValues(double alpha, double maxAlpha);

  // ---- What the ranker's adapter writes --------------------------------------------
  void AddTestResult(const VRK_diagTestResult& row) { testResults_.push_back(row); }
  void AddPerformedResult(const VRK_diagTestResult& row) { performedResults_.push_back(row); }
  void AppendResultValues(const double* values, int n);
  int GetResultValueCount() const { return static_cast<int>(resultValues_.size()); }
  void GetTestGroups(VRK_intArray& groups, VRK_intArray& members) const;

  // ---- Networks with equation nodes (diag_nested.cpp) --------------------------------
  // The nested node's outcomes that make up the equation fault (node, side).
  void GetEquationFaultOutcomes(int node, int side, VRK_intArray& out) const;
  VRK_network* GetNestedNetwork() const { return nestedNetwork_; }
  VRK_diagNetwork* GetNestedSession() const { return nestedSession_; }

  // Whether the nodes the session holds as faults and as unperformed tests
  // are still those it collected (none deleted, read anew or put in another's
  // place, no outcome added or removed, no fault outcome moved by a
  // reordering or replaced, none unmarked as a fault nor its node made
  // other than a target): 0, or -2 with why naming the first that is not.
  // A session whose network changed so must be restarted; otherwise a
  // fault index would silently name another node or outcome, or a fault
  // the network no longer has.
  int CheckNetworkUnchanged(std::string& why) const;

 private:
  // What CheckNetworkUnchanged compares with, taken whenever the faults and
  // tests are collected.
  struct HeldNode {
    int handle;
    unsigned long long identity;
    std::string id;
    int outcomes;
  };
  void RememberHeldNodes();
  static std::string Mismatch(const std::string& id, const char* change);
  // Whether the network still marks the fault as one (its node a target,
  // the outcome marked; an equation node's bound still finite).
  bool IsStillFault(const VRK_diagFault& fault) const;
  // "outcome 'x'", or the side of an equation node's nominal bounds.
  std::string FaultText(const VRK_diagFault& fault) const;
  void CollectFaults();
  void InstantiateDefaultObservations();
  void CollectUnperformedObservations();
  void ClearResultRows();
  // 0 for an observation node, else -51 logged naming the node's role.
  int CheckObservationNode(const VRK_node* n) const;
  int ComputeFaultBeliefs();
  // The probability of a fault from its node's value table (no validity check).
  double ReadFaultProbability(const VRK_diagFault& fault) const;
  bool IsPursued(int index) const { return pursued_.FindPosition(index) >= 0; }
  double ReadDiagProperty(const char* id, double defaultValue);
  // 0, or -4 logged when the network's weight of costs is negative or not a
  // number (the property is not added when absent). A text that is no
  // number at all ("0,5"), read as 0, is warned of (code 0, naming it).
  int CheckAlphaValue() const;
  // -4 naming the node when a cost table the ranking reads (a test's or a
  // test group's) holds NaN or an infinity.
  int CheckCostTables() const;

  // Whether the network holds an equation node now.
  bool HasEquationNodes() const;
  // The text of GetImpossibleObservationsText, worked out on a private copy
  // of the network; the trials log nothing.
  std::string ExplainImpossibleObservations() const;
  // Notes the reason of a refusal of the status: the impossible
  // observations for -43, none for any other.
  void NoteRefusal(int status);
  // Takes the network as it is now for a fault-belief update (or, with
  // forRanking, a ranking): a network with equation nodes gets its nested
  // network and session built afresh when it changed since they were built;
  // any other has the nested ones dropped and, for a ranking, its ranker's
  // working copies taken afresh when it changed since they were taken.
  void FollowNetwork(bool forRanking);
  // Update without its promise that a refusal keeps the last results.
  int Rank(unsigned code);
  // The last step of a ranking: -5, with a message naming the test, when a
  // result row or result value is not a finite number (diag_score_check.cpp).
  int RefuseNonFiniteScores();

  // 0, or -4 logged into `logger` with the message naming the node and the
  // row, when a table the ranking reads holds no distribution (the ranker's
  // copies, or those of the nested session's ranker).
  int CheckRankingTables(VRK_logger* logger);

  // Nested session (diag_nested.cpp).
  void RebuildNested();
  void DropNested();
  void CopyEvidenceToNested();
  void MapPursuedFaultsToNested();
  int UpdateNestedFaultBeliefs();
  int UpdateNested(unsigned code);

  VRK_network* network_;
  std::weak_ptr<const void> networkAlive_;
  VRK_diagRanker* ranker_ = nullptr;
  VRK_intArray unperformed_;
  std::vector<VRK_diagTestResult> testResults_;
  std::vector<VRK_diagTestResult> performedResults_;
  std::vector<VRK_diagFault> faults_;
  // Per fault, the serial of its outcome (VRK_discDef::GetOutcomeSerial), 0
  // for an equation node's fault.
  std::vector<unsigned long long> faultSerials_;
  std::vector<HeldNode> held_;
  VRK_intArray pursued_;
  std::vector<double> resultValues_;
  unsigned singleCode_ = VRK_diagCodes::kDefaultSingle;
  unsigned multiCode_ = VRK_diagCodes::kDefaultMulti;
  bool savedAutoUpdate_ = false;
  int beliefStatus_ = 0;
  std::string beliefFailure_;
  std::string impossibleObservations_;
  VRK_network* nestedNetwork_ = nullptr;
  VRK_diagNetwork* nestedSession_ = nullptr;
  // The network as it was when the nested network was built from it.
  VRK_copyFreshness nestedTaken_;
  // The seed of the nested network's discretization while the network's own
  // seed is 0 (the clock): drawn once per session, so that rebuilding the
  // nested network from an unchanged network gives the same tables.
  int nestedSeed_ = 0;
  // While set, FollowNetwork keeps what it took last: the network cannot
  // change within UpdateFaultBeliefsAndTests.
  bool holdTaken_ = false;
};

#endif
