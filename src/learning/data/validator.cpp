// The validator's runs: the request check, the result tables, the evaluation
// of one record, Test, KFold and LeaveOneOut, the log-likelihood and results
// taken from posterior columns.
#include "learning/data/validator.h"

#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/progress.h"
#include "foundation/rand_gen.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/matched_cell.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A value outside the node's outcomes is the record's fault: the record's
// message says so, without the engine's refusal logged before it.
int SetRecordEvidence(VRK_node* node, int v) {
  // The range test applies only where the definition reports outcomes; for other nodes the value
  // goes straight to SetEvidence.
  int n = node->GetDefinition()->GetNumberOfOutcomes();
  if (n > 0 && (v < 0 || v >= n)) return -2;
  return node->GetValue()->SetEvidence(v);
}

}  // namespace

VRK_validator::VRK_validator(VRK_network& network, VRK_dataset& data, const std::vector<VRK_dataMatch>& matching,
                             const std::vector<int>* fixed)
    : network_(network), data_(data), matching_(matching) {
  if (fixed != nullptr) fixedNodes = *fixed;
  // `matchedNodes_` runs parallel to `matching_`: entry i holds the identity and id the handle had
  // at construction, which CheckRequest compares with what the handle names later.
  for (const VRK_dataMatch& m : matching_) matchedNodes_.push_back(NameOf(m.node));
}

VRK_validator::NamedNode VRK_validator::NameOf(int handle) const {
  const VRK_node* node = network_.GetNode(handle);
  // Identity 0 marks a handle that named no node; CheckSameNode passes such an entry and leaves
  // the refusal to the other checks.
  if (node == nullptr) return {0, std::string()};
  return {node->GetIdentity(), node->GetId() != nullptr ? node->GetId() : ""};
}

int VRK_validator::CheckSameNode(int handle, const NamedNode& named, const char* role) {
  // The identity is compared and not the handle, since the same handle may by now name another
  // node. The stored id is used in the message because the original node may be gone.
  if (named.identity == 0 || NameOf(handle).identity == named.identity) return 0;
  return network_.GetLogger()->ErrorF(-2,
                                      "The %s '%s' is no longer in the network (deleted, replaced or read anew "
                                      "since it was given to the validator); make the validator anew",
                                      role, named.id.c_str());
}

int VRK_validator::FindClassNode(int handle) const {
  // The position returned here is the common index into `confusionMatrices`, `outcomeCounts` and
  // `posteriorOffsets`, so the order of `classNodes` fixes the layout of the results.
  for (size_t p = 0; p < classNodes.size(); p++)
    if (classNodes[p] == handle) return static_cast<int>(p);
  return -1;
}

int VRK_validator::ColumnOf(int handle) const {
  // When a node is matched more than once, the first match gives its column.
  for (const VRK_dataMatch& m : matching_)
    if (m.node == handle) return m.column;
  return -1;
}

// Adding a class node does not touch the results of an earlier run. Until the next run the new
// position lies past the end of `confusionMatrices`, which ResultPosition reports as -4.
int VRK_validator::AddClassNode(int handle) {
  VRK_network::Logger* log = network_.GetLogger();
  if (!network_.IsValidHandle(handle)) return log->ErrorF(-2, "Handle %d names no node of the network", handle);
  const char* id = network_.GetNode(handle)->GetId();
  if (FindClassNode(handle) >= 0) return log->ErrorF(-32, "Node '%s' is a class node already", id);
  if (ColumnOf(handle) < 0)
    return log->ErrorF(-30,
                       "Node '%s' has no column in the validator's matching, so its predictions cannot be compared "
                       "with the data: match it to a column when the validator is made",
                       id);
  // Both lists grow together, as CheckRequest reads `classNodes` and `classNamed_` with one index.
  classNodes.push_back(handle);
  classNamed_.push_back(NameOf(handle));
  return 0;
}

// What the evaluation reads without checks: matched nodes and columns that
// exist, class nodes with outcomes, and class columns of outcome indices (a
// continuous column holds no outcomes to count).
int VRK_validator::CheckRequest() {
  VRK_network::Logger* log = network_.GetLogger();
  if (classNodes.empty()) return log->Error(-3, "No class nodes specified");
  if (int refused = RefuseNoRecords()) return refused;
  std::string bad = VRK_badMatchText(data_, network_, matching_);
  if (!bad.empty()) return log->ErrorF(-2, "The validator's %s", bad.c_str());
  for (size_t i = 0; i < matching_.size(); i++) {
    // Identity is checked before the fit of node and column, so a replaced node is reported as
    // replaced and not as a mismatch.
    int status = CheckSameNode(matching_[i].node, matchedNodes_[i], "matched node");
    if (status != 0) return status;
  }
  for (size_t i = 0; i < classNodes.size(); i++) {
    int status = CheckSameNode(classNodes[i], classNamed_[i], "class node");
    if (status != 0) return status;
  }
  for (const VRK_dataMatch& m : matching_) {
    std::string why;
    if (!VRK_matchStillFits(data_, network_, m, &why)) return log->Error(-2, why.c_str());
  }
  for (int h : classNodes) {
    const VRK_node* node = network_.GetNode(h);
    // This also catches a class node whose recorded identity is 0, which CheckSameNode lets
    // through.
    if (node == nullptr) return log->ErrorF(-2, "Class node handle %d names no node", h);
    if (node->GetDefinition()->GetNumberOfOutcomes() < 1)
      return log->ErrorF(-51, "Class node '%s' has no outcomes", node->GetId());
    for (const VRK_dataMatch& m : matching_)
      if (m.node == h && !data_.IsDiscrete(m.column))
        return log->ErrorF(-52, "Class node '%s' is matched to the continuous column '%s'; class columns must be discrete",
                           node->GetId(), data_.GetVariableId(m.column).c_str());
  }
  return 0;
}

int VRK_validator::ResetResults() {
  // The request is checked before anything is cleared, so a refused run leaves the previous
  // results readable.
  int status = CheckRequest();
  if (status != 0) return status;
  skipped_ = 0;
  confusionMatrices.clear();
  outcomeCounts.clear();
  posteriorOffsets.clear();
  rowWidth = 0;
  for (int h : classNodes) {
    int c = network_.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    // The first index is the recorded outcome, the second the predicted one.
    confusionMatrices.emplace_back(static_cast<size_t>(c), std::vector<int>(static_cast<size_t>(c), 0));
    outcomeCounts.push_back(c);
    // Each record's posteriors form one flat row, class node after class node. Class nodes of 2
    // and 3 outcomes get offsets 0 and 2 and a row width of 5, so outcome 1 of the second node in
    // record 4 lies at 4 * 5 + 2 + 1 = 23.
    posteriorOffsets.push_back(rowWidth);
    rowWidth += c;
  }
  rows = data_.GetNumberOfRecords();
  // -1 marks a posterior that was never computed; PredictOutcome finds no prediction in a row that
  // still holds it.
  posteriors.assign(static_cast<size_t>(rows) * static_cast<size_t>(rowWidth), -1.0);
  return 0;
}

int VRK_validator::RecordedOutcome(int column, int record) const {
  int v;
  // -1 stands for a missing value.
  return VRK_matchedOutcome(data_, column, record, &v) ? v : -1;
}

double VRK_validator::Posterior(int position, int record, int outcome) const {
  // The bounds are those of the last run, not of the network as it is now, because the array was
  // laid out from them.
  if (position < 0 || position >= static_cast<int>(outcomeCounts.size()) || record < 0 || record >= rows ||
      outcome < 0 || outcome >= outcomeCounts[static_cast<size_t>(position)])
    return -1.0;
  return posteriors[static_cast<size_t>(record) * static_cast<size_t>(rowWidth) +
                    static_cast<size_t>(posteriorOffsets[static_cast<size_t>(position)] + outcome)];
}

int VRK_validator::PredictOutcome(int position, int record) const {
  if (position < 0 || position >= static_cast<int>(outcomeCounts.size())) return -1;
  int best = -1;
  // Starting at -1 with a strict comparison passes over entries never filled in and over NaN. Ties
  // go to the lower outcome: 0.4, 0.4 and 0.2 predict outcome 0.
  double top = -1.0;
  for (int j = 0; j < outcomeCounts[static_cast<size_t>(position)]; j++) {
    double p = Posterior(position, record, j);
    if (p > top) {
      top = p;
      best = j;
    }
  }
  return best;
}

// Picks the class node whose own predicted outcome has the highest posterior. With best posteriors
// of 0.6 and 0.9 the second node wins, and on a tie the earlier one.
int VRK_validator::PredictClassNode(int record) const {
  int best = -1;
  double top = -0.5;
  for (int p = 0; p < static_cast<int>(outcomeCounts.size()); p++) {
    int o = PredictOutcome(p, record);
    // A node without a prediction takes no part, so the result is -1 when none has one.
    if (o < 0) continue;
    double q = Posterior(p, record, o);
    if (q > top) {
      top = q;
      best = p;
    }
  }
  return best;
}

// `record` is the zero-based position among the visible records. The message goes to the logger of
// `work`, which the runs redirect to the caller's, so the redirection must precede the first
// record.
int VRK_validator::LogRecordError(VRK_network& work, int record, int code, const char* text) {
  std::string message = "Can't instantiate data record #" + std::to_string(record) + "; error " +
                        std::to_string(code) + " during " + text;
  return work.GetLogger()->Error(code, message.c_str());
}

// Works in two passes: the first sets evidence and targets, then one update runs, then the second
// reads the class nodes' beliefs. `posteriors` and `confusionMatrices` must have been sized by
// ResetResults for the current class nodes.
int VRK_validator::EvaluateRecord(VRK_network& work, int record) {
  // `work` is reused from record to record, so the previous record's evidence and targets have to
  // go first.
  work.ClearAllEvidence();
  work.ClearAllTargets();
  for (const VRK_dataMatch& m : matching_) {
    int v;
    // A missing value gives no evidence, and a class node without a recorded value is neither made
    // a target nor scored for this record.
    if (!VRK_matchedOutcome(data_, m.column, record, &v)) continue;
    VRK_node* node = work.GetNode(m.node);
    int position = FindClassNode(m.node);
    // The recorded outcome of a class node is never entered as evidence; otherwise the network
    // would be told the answer it is tested on. This holds for all class nodes at once, so none
    // helps to predict another.
    if (position >= 0) {
      // The recorded outcome indexes the confusion matrix below.
      if (v < 0 || v >= outcomeCounts[static_cast<size_t>(position)])
        return LogRecordError(work, record, -2, (std::string("outcome check on node ") + node->GetId()).c_str());
      // A node matched twice is already a target by its second match.
      if (work.IsTarget(m.node)) continue;
      int status = work.SetTarget(m.node, true);
      if (status != 0)
        return LogRecordError(work, record, status, (std::string("SetTarget on node ") + node->GetId()).c_str());
      continue;
    }
    int status = SetRecordEvidence(node, v);
    if (status != 0)
      return LogRecordError(
          work, record, status,
          ("SetEvidence(" + std::to_string(v) + ") on node " + std::string(node->GetId())).c_str());
    // A record whose values the network rules out is left out, also where
    // the class nodes depend on none of the values that rule it out (an
    // update with targets answers those) and relevance reasoning, being
    // off, did not refuse the value when it was set: a node with evidence
    // as target makes the update weigh that evidence.
    if (!work.IsTarget(m.node)) {
      status = work.SetTarget(m.node, true);
      if (status != 0)
        return LogRecordError(work, record, status, (std::string("SetTarget on node ") + node->GetId()).c_str());
    }
  }
  int status = work.UpdateBeliefs();
  if (status != 0) return LogRecordError(work, record, status, "UpdateBeliefs");
  for (const VRK_dataMatch& m : matching_) {
    int position = FindClassNode(m.node), v;
    if (position < 0 || !VRK_matchedOutcome(data_, m.column, record, &v)) continue;
    const VRK_node* node = work.GetNode(m.node);
    const VRK_nodeVal* value = node->GetValue();
    if (!value->IsValid())
      return LogRecordError(work, record, -2, (std::string("value validity check on node ") + node->GetId()).c_str());
    const VRK_matrix* beliefs = value->GetMatrix();
    int c = outcomeCounts[static_cast<size_t>(position)];
    // Start of this node's slice within the record's row.
    double* row = posteriors.data() + static_cast<size_t>(record) * static_cast<size_t>(rowWidth) +
                  posteriorOffsets[static_cast<size_t>(position)];
    // When there is no belief matrix the slice keeps its -1 entries, and the record then gets no
    // prediction for this node.
    for (int j = 0; j < c && beliefs != nullptr && j < beliefs->GetSize(); j++) row[j] = beliefs->GetItem(j);
    // Beliefs that are all NaN predict nothing and are not counted.
    int predicted = PredictOutcome(position, record);
    if (predicted >= 0) confusionMatrices[static_cast<size_t>(position)][static_cast<size_t>(v)][static_cast<size_t>(predicted)]++;
  }
  return 0;
}

// Evaluates the network as it stands on every visible record, without learning.
int VRK_validator::Test(VRK_progress* progress) {
  int status = ResetResults();
  if (status != 0) return status;
  // Evidence and targets are set on this separate network and not on the caller's.
  VRK_network work(network_, 0);
  // Record errors reach the caller's Logger.
  work.GetLogger()->Redirect(network_.GetLogger());
  // EvaluateRecord asks for its own update once all the evidence of a record is in.
  work.SetAutoUpdate(false);
  int n = rows;
  for (int r = 0; r < n; r++) {
    // Cancelling returns -99 and keeps what was counted so far; records not reached still hold -1
    // posteriors.
    if (progress != nullptr && !progress->Tick(nullptr, r * (100.0 / n))) return -99;
    // A record that fails is counted and passed over; it does not end the run.
    if (EvaluateRecord(work, r) != 0) skipped_++;
  }
  ReportSkipped("The test");
  if (progress != nullptr && !progress->Tick(nullptr, 100.0)) return -99;
  return 0;
}

void VRK_validator::ReportSkipped(const char* run) const {
  if (skipped_ == 0) return;
  std::string text = std::string(run) + " left out " + std::to_string(skipped_) + " of " + std::to_string(rows) +
                     " records that could not be evaluated (evidence the network makes impossible, or a class value "
                     "that names no outcome): they count in no result, neither the confusion matrices and "
                     "accuracies nor the ROC and calibration curves";
  network_.GetLogger()->Log(0, text.c_str());
}

bool VRK_validator::ReportFold(VRK_progress* progress, int fold, int k, const char* text) const {
  if (progress == nullptr) return true;
  // Folds are numbered from 0 inside and from 1 in the message: with 5 folds, fold 1 reads "Fold 2
  // of 5" at 20 percent.
  std::string message = "Fold " + std::to_string(fold + 1) + " of " + std::to_string(k) + ": " + text;
  return progress->Tick(message.c_str(), fold * 100.0 / k);
}

namespace {


// Puts the caller's record subset back when a k-fold run ends, however it
// ends.
class SubsetRestorer {
 public:
  // `had_` is kept apart from the list because an empty subset is not the same as no subset: the
  // one shows no records, the other all of them.
  explicit SubsetRestorer(VRK_dataset& data)
      : data_(data), had_(data.HasRecordSubset()), subset_(data.GetRecordSubset()) {}
  // KFold also calls Restore itself after each training; the destructor covers the returns in
  // between, and restoring twice does no harm as the saved state is not consumed.
  ~SubsetRestorer() { Restore(); }
  void Restore() {
    if (had_)
      data_.SetRecordSubset(subset_);
    else
      data_.UseAllRecords();
  }
  // The stored record behind a record visible to the caller.
  int Stored(int record) const { return had_ ? subset_[static_cast<size_t>(record)] : record; }

 private:
  // Held by reference, so the data set must outlive the restorer.
  VRK_dataset& data_;
  bool had_;
  std::vector<int> subset_;
};

}  // namespace

int VRK_validator::RefuseNoRecords() const {
  // Tells an empty subset from an empty data set, since the caller mends them differently.
  if (data_.GetNumberOfRecords() > 0) return 0;
  std::string what = data_.HasRecordSubset() ? "its record subset is empty" : "none is stored";
  return network_.GetLogger()->Error(
      -1, ("The data set has no records (" + what + "): there is nothing to validate the network on").c_str());
}

int VRK_validator::KFold(const VRK_em& em, int k, int seed, VRK_progress* progress) {
  int n = data_.GetNumberOfRecords();
  // Before the fold count, which no count of folds can meet without records.
  if (n == 0) return CheckRequest();
  // Below leave-one-out each fold must hold at least two records. With 10 records, counts of 2 to
  // 5 and of 10 are accepted, while 7 is refused. With fewer than 4 records n / 2 is at most 1, so
  // only k == n remains.
  if (k != n && (k <= 1 || k > n / 2)) {
    if (n < 4)
      return network_.GetLogger()->ErrorF(
          -1, "Invalid fold count %d: with %d records only leave-one-out (a count of %d) can be run", k, n, n);
    return network_.GetLogger()->ErrorF(
        -1, "Invalid fold count %d: with %d records the count lies between 2 and %d, or is %d (leave-one-out)", k, n,
        n / 2, n);
  }
  int status = ResetResults();
  if (status != 0) return status;
  folds.resize(static_cast<size_t>(n), -1);
  std::vector<int> order(static_cast<size_t>(n));
  // `order` maps a position in the fold layout to a visible record; without a shuffle the folds
  // are consecutive stretches of the data.
  for (int i = 0; i < n; i++) order[static_cast<size_t>(i)] = i;
  // A negative seed keeps the data order. In leave-one-out each fold is a single record, so
  // shuffling would change only the order in which they are tested.
  if (seed >= 0 && k != n) {
    VRK_randGen random(seed);
    // Fisher-Yates run upwards: position i trades places with one of the i + 1 positions up to and
    // including itself.
    for (int i = 1; i < n; i++) {
      int j = static_cast<int>(random.UniformInt(static_cast<uint32_t>(i + 1)));
      if (j != i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
  }
  // Folds are taken over the records the caller sees; the training subsets
  // name the stored records behind them.
  SubsetRestorer subset(data_);
  std::vector<int> training;
  for (int g = 0; g < k; g++) {
    if (!ReportFold(progress, g, k, "training...")) return -99;
    // Fold g covers positions `start` to `end` - 1. Since one fold's end is the next one's start,
    // the folds cover every record once and differ in size by at most one: 10 records in 3 folds
    // give 0-2, 3-5 and 6-9. The product is taken in long long because g * n can exceed an int.
    int start = static_cast<int>(static_cast<long long>(g) * n / k);
    int end = static_cast<int>(static_cast<long long>(g + 1) * n / k);
    training.clear();
    for (int i = 0; i < n; i++)
      if (i < start || i >= end) training.push_back(subset.Stored(order[static_cast<size_t>(i)]));
    // Replaces the caller's subset while EM learns, which is why the stored records were listed
    // and not the visible ones.
    data_.SetRecordSubset(training);
    // Each fold starts anew from the caller's network, so nothing learned in one fold, whose
    // training data include other folds' test records, reaches the next.
    VRK_network work(network_, 0);
    work.SetAutoUpdate(false);
    // Why EM refuses (the record it cannot learn from, say) belongs in the
    // caller's log, before the refusal of the run.
    work.GetLogger()->Redirect(network_.GetLogger());
    status = em.Learn(data_, work, matching_, fixedNodes, nullptr, progress);
    // Must come before the testing: EvaluateRecord takes positions in the caller's view, and under
    // the training subset the same numbers would name other records.
    subset.Restore();
    // A cancelled run is passed on as it is, without logging a failure.
    if (status == -99) return -99;
    if (status != 0) return network_.GetLogger()->Error(status, "EM failed during cross validation");
    if (!ReportFold(progress, g, k, "testing...")) return -99;
    for (int i = start; i < end; i++) {
      // Ticks for every record, so that testing a large fold can be cancelled too.
      if (progress != nullptr && !progress->Tick(nullptr, -1.0)) return -99;
      int r = order[static_cast<size_t>(i)];
      // Indexed by visible record and not by position in `order`; a record that then fails to
      // evaluate still has its fold.
      folds[static_cast<size_t>(r)] = g;
      if (EvaluateRecord(work, r) != 0) skipped_++;
    }
  }
  ReportSkipped(k == n ? "Leave-one-out" : "The cross validation");
  if (progress != nullptr && !progress->Tick(nullptr, 100.0)) return -99;
  return 0;
}

int VRK_validator::LeaveOneOut(const VRK_em& em, VRK_progress* progress) {
  // One fold per record, in data order. Without records the count is 0, and KFold answers with the
  // refusal of CheckRequest.
  return KFold(em, data_.GetNumberOfRecords(), -1, progress);
}

// Two refusals are kept apart: -2 for a node that is no class node, -4 for one that the last run
// has no results for.
int VRK_validator::ResultPosition(int handle) const {
  int p = FindClassNode(handle);
  if (p < 0) return -2;
  return p < static_cast<int>(confusionMatrices.size()) ? p : -4;
}

int VRK_validator::RefuseResult(int handle, int code) const {
  // The node may no longer exist, in which case the message falls back to its handle.
  const VRK_node* node = network_.GetNode(handle);
  std::string id = node != nullptr && node->GetId() != nullptr ? "'" + std::string(node->GetId()) + "'"
                                                                : std::to_string(handle);
  VRK_network::Logger* log = network_.GetLogger();
  // The cause is worked out anew from the current state, from the most basic to the most specific,
  // while `code` is passed on unchanged. The code alone would not do: -4 covers both no run at all
  // and a class node added after the last one.
  int position = FindClassNode(handle);
  if (position < 0)
    return log->ErrorF(code, "Node %s is no class node of this validator: add it (addClassNode) and run a validation",
                       id.c_str());
  if (confusionMatrices.empty())
    return log->Error(code, "No validation has run yet: run one (test, kFold or leaveOneOut) first");
  if (position >= static_cast<int>(confusionMatrices.size()))
    return log->ErrorF(code,
                       "Node %s became a class node after the last validation run, which has no results for it: "
                       "run the validation again",
                       id.c_str());
  if (code == -3)
    return log->ErrorF(code,
                       "The last validation run evaluated no record with a recorded value of node %s, so there is "
                       "no curve to draw",
                       id.c_str());
  return log->ErrorF(code, "Node %s has no column in the validator's matching", id.c_str());
}

int VRK_validator::GetConfusionMatrix(int handle, std::vector<std::vector<int>>& out) const {
  // `out` is left as it was when the result is refused.
  int p = ResultPosition(handle);
  if (p < 0) return RefuseResult(handle, p);
  out = confusionMatrices[static_cast<size_t>(p)];
  return 0;
}

int VRK_validator::GetAccuracy(int handle, int outcome, double& out) const {
  int p = ResultPosition(handle);
  if (p < 0) return RefuseResult(handle, p);
  const std::vector<std::vector<int>>& matrix = confusionMatrices[static_cast<size_t>(p)];
  // Checked against the matrix of the last run, since the node's number of outcomes may have
  // changed afterwards.
  if (outcome < 0 || outcome >= static_cast<int>(matrix.size()))
    return network_.GetLogger()->ErrorF(-4, "The last validation run counted %d outcomes of node '%s', not outcome %d",
                                        static_cast<int>(matrix.size()), network_.GetNode(handle)->GetId(), outcome);
  const std::vector<int>& row = matrix[static_cast<size_t>(outcome)];
  double sum = 0;
  for (int x : row) sum += x;
  // The share of records with this recorded outcome that were predicted correctly: a row of 8 and
  // 2 gives 0.8 for outcome 0. The sum is a double, so an outcome that no counted record had
  // yields 0 / 0, a NaN, and not an integer division by zero.
  out = row[static_cast<size_t>(outcome)] / sum;
  return 0;
}

int VRK_validator::GetPosteriors(int handle, int record, std::vector<double>& out) const {
  // Unlike GetConfusionMatrix and GetAccuracy, this answers every refusal with a plain -2 and logs
  // nothing.
  int p = ResultPosition(handle);
  if (p < 0 || record < 0 || record >= rows) return -2;
  out.clear();
  // A record that was not evaluated yields -1 for each outcome.
  for (int j = 0; j < outcomeCounts[static_cast<size_t>(p)]; j++) out.push_back(Posterior(p, record, j));
  return 0;
}

int VRK_validator::GetPredictedOutcome(int handle, int record) const {
  int p = ResultPosition(handle);
  if (p < 0 || record < 0 || record >= rows) return -2;
  // May itself be -1, for a valid record without a prediction, as opposed to the -2 above.
  return PredictOutcome(p, record);
}

int VRK_validator::GetPredictedClassNode(int record) const {
  int p = PredictClassNode(record);
  // Turns the position into a node handle. A record out of range also ends in -2, as Posterior
  // answers -1 for it and no node is chosen.
  return p >= 0 ? classNodes[static_cast<size_t>(p)] : -2;
}

int VRK_validator::GetFold(int record) const {
  // Folds exist only once KFold has got past its checks; before that the answer is -2.
  if (folds.empty() || record < 0 || record >= static_cast<int>(folds.size())) return -2;
  return folds[static_cast<size_t>(record)];
}

// Adds up the log probability of each record's recorded values. It leaves the result tables alone
// and needs no class nodes, so only the matching is checked.
int VRK_validator::CalcLogLikelihood(double& out, VRK_progress* progress) {
  out = 0;
  std::string bad = VRK_badMatchText(data_, network_, matching_);
  if (!bad.empty()) return network_.GetLogger()->ErrorF(-2, "The validator's %s", bad.c_str());
  VRK_network work(network_, 0);
  // Record errors reach the caller's Logger.
  work.GetLogger()->Redirect(network_.GetLogger());
  int n = data_.GetNumberOfRecords();
  for (int r = 0; r < n; r++) {
    if (progress != nullptr && !progress->Tick(nullptr, r * (100.0 / n))) return -99;
    work.ClearAllEvidence();
    // Class nodes are entered as evidence here like any other, in contrast to EvaluateRecord.
    for (const VRK_dataMatch& m : matching_) {
      int v;
      if (!VRK_matchedOutcome(data_, m.column, r, &v)) continue;
      VRK_node* node = work.GetNode(m.node);
      int status = SetRecordEvidence(node, v);
      // The first record that fails ends the calculation, where Test would pass over it; `out`
      // then holds the sum of the records before it.
      if (status != 0)
        return LogRecordError(work, r, status,
                              ("SetEvidence(" + std::to_string(v) + ") on node " + std::string(node->GetId())).c_str());
    }
    double probability = 0;
    // The probability's own code (memory, impossible evidence, a table
    // that is no distribution) after its own message.
    int status = work.ProbEvidence(&probability, false);
    if (status != 0) return LogRecordError(work, r, status, "the probability of the evidence");
    // Natural logs: records of probability 0.5 and 0.25 add -0.693 and -1.386, together about
    // -2.079.
    out += std::log(probability);
  }
  return 0;
}

// Fills the same tables as Test, but reads the posteriors from columns of the data set and runs no
// inference.
int VRK_validator::TestFromPosteriorColumns() {
  int status = ResetResults();
  if (status != 0) return status;
  // The column of each outcome of each class node, in row order.
  std::vector<int> columns;
  for (int h : classNodes) {
    const VRK_node* node = network_.GetNode(h);
    const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
    for (int j = 0; j < node->GetDefinition()->GetNumberOfOutcomes(); j++) {
      // The column's name is the node id, an underscore and the outcome id: outcome High of node
      // Risk is read from Risk_High.
      int column = data_.FindVariable(std::string(node->GetId()) + "_" + (*ids)[j]);
      // Each outcome needs a continuous column. The tables have been reset by now, so a refusal
      // leaves them empty of counts.
      if (column < 0 || data_.IsDiscrete(column)) return -2;
      columns.push_back(column);
    }
  }
  for (int r = 0; r < rows; r++) {
    double* row = posteriors.data() + static_cast<size_t>(r) * static_cast<size_t>(rowWidth);
    // `columns` was filled in the order of `classNodes` and their outcomes, which is the row
    // layout of ResetResults, so entry i belongs at row[i].
    for (int i = 0; i < rowWidth; i++) row[i] = data_.Float(columns[static_cast<size_t>(i)], r);
    for (size_t p = 0; p < classNodes.size(); p++) {
      int column = ColumnOf(classNodes[p]);
      if (column < 0) return -2;
      int v = RecordedOutcome(column, r), predicted = PredictOutcome(static_cast<int>(p), r);
      // A record with a missing or out-of-range recorded value keeps its posteriors but is not
      // counted in the matrix, nor in `skipped_`.
      if (v >= 0 && v < outcomeCounts[p] && predicted >= 0)
        confusionMatrices[p][static_cast<size_t>(v)][static_cast<size_t>(predicted)]++;
    }
  }
  return 0;
}
