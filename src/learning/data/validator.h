// VRK_validator: how well a network predicts chosen class nodes of a data
// set. For each record the record's other matched values become evidence,
// the class nodes' posteriors are computed and stored, and the most probable
// outcome is counted against the recorded one in a confusion matrix per
// class node. Test uses the network's parameters as they are; KFold relearns
// them with EM on the records outside each fold; LeaveOneOut is KFold with
// one record per fold. Every run works on private copies of the network.
//
// The validator refers to the network and the data set without owning them;
// its destructor touches neither, so it may outlive them unused. A record is
// named by its visible index in the data set (through the record subset).
#ifndef TARSK_LEARNING_DATA_VALIDATOR_H
#define TARSK_LEARNING_DATA_VALIDATOR_H

#include <string>
#include <utility>
#include <vector>

#include "learning/data/data_match.h"

class VRK_dataset;
class VRK_network;
class VRK_progress;
struct VRK_em;

class VRK_validator {
 public:
  typedef std::pair<double, double> Point;

  VRK_validator(VRK_network& network, VRK_dataset& data, const std::vector<VRK_dataMatch>& matching,
                const std::vector<int>* fixedNodes = nullptr);

  // -2 for a handle that names no node, -32 for a class node already added,
  // -30 for a node without a matched column; else appended, 0. Every refusal
  // of this class logs why in the network's Logger.
  int AddClassNode(int handle);
  const std::vector<int>& GetClassNodes() const { return classNodes; }
  // The network whose Logger receives the run's messages.
  VRK_network& GetNetwork() const { return network_; }

  // ---- Runs: 0, -3 without class nodes, -1 for a data set without
  // records, -99 when cancelled. A run first checks its request: the matching must name live nodes and existing
  // columns (-2), every class node must have outcomes (-51) and be matched
  // to discrete columns only (-52). Records that fail (evidence the network
  // makes impossible, a class value that names no outcome) are left
  // unevaluated and out of every result, the counts and the curves alike;
  // the run goes on, and at its end logs how many it left out (code 0).
  int Test(VRK_progress* progress);
  // k between 2 and n / 2, or k = n (-1 otherwise); seed >= 0 shuffles the
  // records first (0 from the clock), a negative seed keeps their order. The
  // caller's record subset is the one in place afterwards; the failing code
  // of an EM run is passed on.
  int KFold(const VRK_em& em, int k, int seed, VRK_progress* progress);
  int LeaveOneOut(const VRK_em& em, VRK_progress* progress);
  // Records the last run could not evaluate.
  int GetSkippedRecordCount() const { return skipped_; }

  // ---- Results of the last run.
  // Rows: recorded outcome, columns: predicted outcome. -2 for no class
  // node, -4 when the last run did not cover it.
  int GetConfusionMatrix(int handle, std::vector<std::vector<int>>& out) const;
  // Cell [o][o] over the sum of row o (NaN for an outcome never recorded);
  // -2 for no class node, -4 without results for the node or outcome.
  int GetAccuracy(int handle, int outcome, double& out) const;
  // A copy of the data set extended by the results: a "class" column of the
  // predicted class node when there are several, then per class node its
  // posterior columns and its predicted column, each name made unique.
  void GetResultDataSet(VRK_dataset& out) const;
  // -2 for no class node or a record outside the results.
  int GetPosteriors(int handle, int record, std::vector<double>& out) const;
  // The predicted outcome (-1 for a record not evaluated); -2 as above.
  int GetPredictedOutcome(int handle, int record) const;
  // The class node whose prediction is the most probable; -2 when none.
  int GetPredictedClassNode(int record) const;
  // The fold the last k-fold run gave the record; -2 without one.
  int GetFold(int record) const;
  // The sum over the records of the log-probability of their matched values.
  int CalcLogLikelihood(double& out, VRK_progress* progress);
  // Results from posterior columns "<node>_<outcome>" of the data set instead
  // of inference; -2 when a column is missing.
  int TestFromPosteriorColumns();

  // ---- Curves of one outcome of one class node over the records the last
  // run evaluated, the records the counts use (validator_curves.cpp). -30 for
  // no class node, -2 for a node without a matched column, -3 when no record
  // has a posterior.
  int SortRecordsByPosterior(int handle, int outcome, int& position, int& column, int& first,
                             std::vector<int>& order) const;
  // From (1, 1) to (0, 0) by falling threshold; thresholds[i] is the lowest
  // posterior called positive at points[i].
  int GetROC(int handle, int outcome, std::vector<Point>& points, std::vector<double>& thresholds,
             double& area) const;
  // Two points per bin (at most one bin per evaluated record) at the bin's
  // observed frequency, and the Hosmer-Lemeshow statistic; -4 for fewer
  // than 1 bin.
  int GetCalibrationCurveB(int handle, int outcome, int bins, std::vector<Point>& points,
                           double& statistic) const;
  // One point per group of equal posteriors: the frequency over the groups
  // within the window on either side; -4 for a negative window.
  int GetCalibrationCurveMA(int handle, int outcome, int window, std::vector<Point>& points) const;

 private:
  int CheckRequest();
  // -1, logged, for a data set without records: a run over none would
  // answer empty results as if it had validated.
  int RefuseNoRecords() const;
  int ResetResults();
  // Logs why a result of the node cannot be read and returns the code: -2 or
  // -30 it is no class node, -4 the last run did not cover it, -3 no record
  // of it was evaluated, -2 from the curves it has no column.
  int RefuseResult(int handle, int code) const;
  // Logs how many records the run left out, when any.
  void ReportSkipped(const char* run) const;
  int EvaluateRecord(VRK_network& work, int record);
  bool ReportFold(VRK_progress* progress, int fold, int k, const char* text) const;
  static int LogRecordError(VRK_network& work, int record, int code, const char* text);
  // Class position of a handle, -1 when it is no class node.
  int FindClassNode(int handle) const;
  // Class position with results of the last run: -2 no class node, -4 none.
  int ResultPosition(int handle) const;
  // The stored posterior, -1.0 outside the results.
  double Posterior(int position, int record, int outcome) const;
  int PredictOutcome(int position, int record) const;
  int PredictClassNode(int record) const;
  // The column of the first matching entry of the node, -1 when none.
  int ColumnOf(int handle) const;
  // The recorded outcome of a record in a column, -1 when missing.
  int RecordedOutcome(int column, int record) const;

  VRK_network& network_;
  VRK_dataset& data_;
  std::vector<VRK_dataMatch> matching_;
  // The nodes the matching and the class nodes named when they were given,
  // by identity and identifier: a run refuses a network in which another
  // node has taken one's handle (deleted, replaced, or the network read
  // anew), which the handles alone would silently accept.
  struct NamedNode {
    unsigned long long identity;
    std::string id;
  };
  NamedNode NameOf(int handle) const;
  int CheckSameNode(int handle, const NamedNode& named, const char* role);
  std::vector<NamedNode> matchedNodes_;
  std::vector<NamedNode> classNamed_;
  std::vector<int> fixedNodes;
  std::vector<int> classNodes;
  // Per class position of the last run: the outcome count and the column of
  // its first posterior in a row.
  std::vector<int> outcomeCounts;
  std::vector<int> posteriorOffsets;
  std::vector<int> folds;
  int rowWidth = 0;
  int rows = 0;  // records covered by the posterior table
  int skipped_ = 0;  // records of the last run that could not be evaluated
  std::vector<double> posteriors;
  std::vector<std::vector<std::vector<int>>> confusionMatrices;
};

#endif
