// VRK_diagRanker: rates the unperformed tests of a diagnosis session by how
// much their outcomes are expected to change the pursued faults, weighed
// against their observation costs. It works on two private copies of the
// session's network, taken again before a ranking whenever the network has
// changed since they were taken (Follow), so that a ranking reads the
// tables, costs and tests the network has at that moment, the very tables
// the session's fault beliefs come from; the session's evidence is carried
// into them at every ranking. The first copy holds the session's evidence
// and gives the priors of faults and test outcomes, the second receives each
// hypothetical test outcome in turn and gives the posteriors. The
// single-fault rankings live in test_ranker.cpp, the multi-fault ones in
// multi_fault_ranking.cpp.
//
// A ranking asks the first copy for the pursued faults, the rated tests,
// their cost parents (and those of the groups they are charged) and the
// observations made. When the evidence those
// depend on is impossible (the rule of VRK_network::UpdateBeliefs with them
// as targets), the ranking refuses with the update's status and stores
// nothing: no test is rated from probabilities that do not exist.
//
// Every measure charges a test the same cost: its expected cost given the
// session's evidence (test_costs.cpp), plus the cost of its test groups not
// yet started. The cost parents asked for are those of the rated tests and
// of the groups whose cost a rated test is charged (ChargedGroups).
//
// Result values of a rated test t with n outcomes and K pursued fault
// outcomes, from the count C before it: [C, C+n) P(t = i); then n*K
// posteriors, outcome-major; then the n per-outcome measures.
#ifndef TARSK_DECISION_TEST_RANKER_H
#define TARSK_DECISION_TEST_RANKER_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "decision/copy_freshness.h"
#include "decision/diag_types.h"
#include "foundation/int_array.h"
#include "network/network.h"

class VRK_matrix;

class VRK_diagRanker {
 public:
  // Takes ownership of the adapter; the working copies are empty until the
  // first Follow.
  explicit VRK_diagRanker(VRK_diagSessionAdapter* adapter);
  ~VRK_diagRanker();
  VRK_diagRanker(const VRK_diagRanker&) = delete;
  VRK_diagRanker& operator=(const VRK_diagRanker&) = delete;

  // Copies the session's network, as it is now, into both working copies,
  // unless it has not changed since they were taken. The session calls it
  // before every ranking: copies kept from an earlier moment would rank with
  // tables the fault beliefs no longer use.
  void Follow();

  // Makes every observation of the session (a node of diagnosis type 1)
  // that holds a finding or likelihoods a target of `into`, which has the
  // session network's handles: an answer given the observations made must
  // have them possible, also where no fault depends on them. An outcome
  // that other evidence implies is no observation made: it says nothing of
  // its own.
  static void TargetObservationsMade(const VRK_network& session, VRK_network& into);

  // 0, or -4 logged into `logger` with the message naming the node and the
  // row, when a table the rankings read (those of the copies) holds no
  // distribution.
  int CheckTables(VRK_logger* logger) { return first_.CheckProbabilityTables(logger); }

  int RankSingleFault(unsigned code);
  int RankSameNodeFaults();
  int ComputeTestStrengths(int faultNode, const std::vector<int>& outcomes, unsigned code);

  int RankByDistance(unsigned code);
  int RankByMarginalMeasure(unsigned code);
  int RankByIndependentEntropy(unsigned code);
  int RankByJointEntropy(unsigned code);

 private:
  struct FaultNode {
    int node;
    int outcomeCount;
    std::vector<int> pursued;  // pursued outcomes, in pursued order
  };

  void CopySessionNetwork();
  // The session's evidence into the copy: findings and likelihoods,
  // interventions as interventions. Where `withImplied`, an outcome other
  // evidence implies is set as a finding too (the copy derives none itself);
  // without it the copy sees the evidence as the session network's own
  // update judges it, an implied outcome cutting nothing.
  void CopyEvidence(VRK_network& copy, bool withImplied);
  void PrepareCopies();
  // Updates the first copy, the session's evidence in it, with the pursued
  // fault nodes, the rated tests, their cost parents (and those of the extra
  // nodes) and the observations made as targets; the update's status.
  int UpdateFirstCopy(const std::vector<int>& faultNodes, const VRK_intArray& extra);
  void DropUnavailableTests();
  void MarkTestsNotBelow(const std::vector<int>& faultNodes);
  // Observation costs (test_costs.cpp). Makes the cost parents of the rated
  // tests (and of the extra nodes) targets of the first copy.
  void TargetCostParents(const VRK_intArray& extra);
  // The cost parents of the node without evidence in the second copy.
  std::vector<int> OpenCostParents(int node);
  // For every rated test and extra node, the joint posterior of its cost
  // parents without evidence, given the session's evidence; after the first
  // copy's update, while the second copy holds the session's evidence only.
  // 0, or the status (logged) of an update the joint needed that failed.
  int ComputeOpenParentJoints(const VRK_intArray& extra);
  struct OpenJoint {
    std::vector<int> sizes;
    std::vector<double> p;  // last parent fastest
  };
  int ChainRuleJoint(const std::vector<int>& open, OpenJoint& joint, std::vector<int>& config, double weight);
  // Texts for messages: a node's identifier, a list of them quoted, and the
  // evidence of a configuration of open parents.
  std::string NodeText(int node) const;
  std::string NodeList(const std::vector<int>& nodes) const;
  std::string ConfigText(const std::vector<int>& open, const std::vector<int>& config) const;
  // A cost entry as it is charged: below 0 it is 0 (unless negative costs
  // rank first).
  double CostEntry(double item) const;
  // The node's expected cost from the cost table: cost parents with evidence
  // in `evidence` fix their coordinate, the others weigh theirs by their
  // joint posterior; entries not available are left out. VRK_NOT_AVAILABLE
  // when every entry with weight is.
  double GetTestCost(int node, VRK_network& evidence, const VRK_matrix& cost);
  // Every rated test's cost, test groups' costs included (the groups of
  // GetTestGroups); ChargedCost hands it out. After the first copy's update,
  // while the second copy holds the session's evidence only, which it holds
  // again afterwards. 0, or the status of ComputeOpenParentJoints.
  int ChargeTestCosts(const VRK_intArray& groups);
  // Per test group of the list, whether it is started: a test among its
  // cost descendants is performed in the session (an outcome the other
  // findings only imply performs no test).
  std::map<int, bool> StartedGroups(const VRK_intArray& groups);
  // The groups of the list whose cost some rated test is charged: not
  // started, and reached from a rated test along cost arcs through groups
  // not started. Only their cost parents are asked for: a started group
  // charges nothing, so what its cost depends on plays no part.
  VRK_intArray ChargedGroups(const VRK_intArray& groups);
  double ChargedCost(int node) const;
  bool IsPerformedTest(int node);
  void StoreTestResult(int node, int posteriorsAt, int probabilitiesAt, int outcomeMeasuresAt,
                       bool strengthGiven, double strength, double cost);
  void StoreSkippedTest(int marker);
  void StorePerformedResult(int node, double a, double b);
  void StoreMeasuredTest(int node, double a, double b);

  // Evidence operations on a copy that do nothing for a node whose value
  // takes no evidence.
  static void SetEvidence(VRK_network& copy, int node, int outcome);
  static void ClearEvidence(VRK_network& copy, int node);
  // Gives the node in the second copy back the evidence the session holds
  // on it (a finding or implied outcome, likelihoods, an intervention).
  void PutBackEvidence(int node);
  // The node's value table in the copy (null when none).
  static const double* Beliefs(VRK_network& copy, int node);
  int OutcomeCount(int node) const;

  // Multi-fault machinery. PrepareMultiFault answers the first copy's update.
  int PrepareMultiFault();
  std::vector<double> PursuedProbabilities(VRK_network& copy);
  double MarginalMeasure(unsigned code, VRK_network& copy);
  std::vector<FaultNode> GroupFaultsByNode(bool sorted);
  double IndependentFaultEntropy(VRK_network& copy, const std::vector<FaultNode>& nodes, int mode);
  void ComputeFaultJoint(const std::vector<FaultNode>& nodes, int testNode, int testOutcome,
                         int retracted, VRK_matrix& joint);
  void JointLevel(const std::vector<FaultNode>& nodes, int level, std::vector<int>& fixed,
                  int testNode, int testOutcome, int retracted, VRK_matrix& joint);
  // Whether the second copy's update succeeded.
  bool RebuildSecondCopy(const std::vector<FaultNode>& nodes, const std::vector<int>& fixed,
                         int testNode, int testOutcome, int retracted);
  static std::vector<int> SelectJointEntries(const VRK_matrix& joint,
                                             const std::vector<FaultNode>& nodes, int mode);
  // Calls rate(test, q) for every rated test of the list in order, q its
  // outcome probabilities in the first copy, and stores a marker row for
  // each of the others.
  void ForEachTest(const std::function<void(int test, const std::vector<double>& q)>& rate);
  // Rates every test of the list with per-outcome result values: for each
  // outcome i the second copy gets t = i and is updated, posteriors(updated)
  // gives the pursued posteriors to store and measure(those posteriors) the
  // outcome's measure; strength(q, posteriors of all outcomes, measures)
  // gives the row's strength.
  void StoreRatedTests(bool strengthGiven, const std::function<std::vector<double>(bool updated)>& posteriors,
                       const std::function<double(const std::vector<double>&)>& measure,
                       const std::function<double(const std::vector<double>& q, const std::vector<double>& posteriors,
                                                  const std::vector<double>& measures)>& strength);
  // Rates every performed test by measure(updated) after its evidence is
  // taken back in the second copy (and put back afterwards).
  void StorePerformedRatings(const std::function<double(bool updated)>& measure);
  void StoreExpectedChanges(double m0, const std::function<double(int test, int outcome)>& after);
  void StorePerformedChanges(double m0, const std::function<double(int performed)>& without);
  // The handles of the first copy's performed tests, in handle order.
  std::vector<int> PerformedTests();

  VRK_diagSessionAdapter* adapter_;
  VRK_network first_;
  VRK_network second_;
  VRK_copyFreshness taken_;
  VRK_intArray tests_;
  std::map<int, std::vector<int>> openParents_;
  std::map<std::vector<int>, OpenJoint> openJoints_;
  std::map<int, double> costs_;
};

#endif
