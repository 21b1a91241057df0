// The validator's runs: confusion matrices and accuracy against hand counts,
// the fold split and shuffle of k-fold runs, relearning without the fold's
// records, the caller's record subset, the result data set and its column
// names, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "foundation/rand_gen.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/validator.h"
#include "network/network.h"
#include "network/node.h"
#include "support/data_rows.h"
#include "support/network_builder.h"
#include "support/progress_recorder.h"

namespace validator_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DataOfRows;
using tarsk_test::MatchInOrder;
typedef std::vector<std::vector<int>> Matrix;

// C -> E, both with three outcomes: E = e_j makes c_j the most probable
// class: P(C | e0) ~ (0.4, 0.03, 0.02), P(C | e1) ~ (0.05, 0.24, 0.02),
// P(C | e2) ~ (0.05, 0.03, 0.16); without E the prior (0.5, 0.3, 0.2).
struct Classifier {
  Classifier() {
    c = AddCpt(net, "C", 3, {}, {0.5, 0.3, 0.2});
    e = AddCpt(net, "E", 3, {c}, {0.8, 0.1, 0.1, 0.1, 0.8, 0.1, 0.1, 0.1, 0.8});
  }
  VRK_network net;
  int c, e;
};

// Records (C, E), -1 missing. Predictions: r0 0, r1 0, r2 1, r3 1, r4 0,
// r5 2, r6 0 (prior), r7 not evaluated (no class value). Class c2 is never
// recorded.
TEST(Validator, ConfusionMatrixAndAccuracyByHand) {
  Classifier fx;
  VRK_dataset data = DataOfRows({"C", "E"}, {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 2}, {1, -1}, {-1, 0}});
  VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e}));
  ASSERT_EQ(validator.AddClassNode(fx.c), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  Matrix matrix;
  ASSERT_EQ(validator.GetConfusionMatrix(fx.c, matrix), 0);
  EXPECT_EQ(matrix, (Matrix{{2, 1, 1}, {2, 1, 0}, {0, 0, 0}}));
  double accuracy[3];
  for (int o = 0; o < 3; o++) ASSERT_EQ(validator.GetAccuracy(fx.c, o, accuracy[o]), 0);
  EXPECT_DOUBLE_EQ(accuracy[0], 0.5);
  EXPECT_DOUBLE_EQ(accuracy[1], 1.0 / 3);
  EXPECT_TRUE(std::isnan(accuracy[2]));
  std::vector<double> posterior;
  ASSERT_EQ(validator.GetPosteriors(fx.c, 2, posterior), 0);
  ASSERT_EQ(posterior.size(), 3u);
  EXPECT_NEAR(posterior[0], 0.05 / 0.31, 1e-12);
  EXPECT_NEAR(posterior[1], 0.24 / 0.31, 1e-12);
  ASSERT_EQ(validator.GetPosteriors(fx.c, 7, posterior), 0);
  EXPECT_EQ(posterior, (std::vector<double>{-1, -1, -1}));
  EXPECT_EQ(validator.GetPredictedOutcome(fx.c, 5), 2);
  EXPECT_EQ(validator.GetPredictedOutcome(fx.c, 7), -1);
  EXPECT_EQ(validator.GetPredictedClassNode(7), -2);
  EXPECT_EQ(validator.GetPredictedClassNode(0), fx.c);
  // Test leaves the caller's network alone and never assigns folds.
  EXPECT_EQ(fx.net.GetNumberOfTargets(), 0);
  EXPECT_FALSE(fx.net.GetNode(fx.e)->GetValue()->HasEvidence());
  EXPECT_EQ(validator.GetFold(0), -2);
}

// The log-likelihood sums the log-probability of each record's present
// values: P(c0, e0) = 0.5 * 0.8, P(c1, e1) = 0.3 * 0.8, P(c2) = 0.2. A
// refused value ends the sum with its code.
TEST(Validator, LogLikelihood) {
  Classifier fx;
  VRK_dataset data = DataOfRows({"C", "E"}, {{0, 0}, {1, 1}, {2, -1}});
  VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e}));
  double logLikelihood = 1;
  ASSERT_EQ(validator.CalcLogLikelihood(logLikelihood, nullptr), 0);
  EXPECT_NEAR(logLikelihood, std::log(0.4) + std::log(0.24) + std::log(0.2), 1e-12);
  VRK_dataset bad = DataOfRows({"C", "E"}, {{0, 0}, {1, 4}});
  VRK_validator refused(fx.net, bad, MatchInOrder({fx.c, fx.e}));
  EXPECT_EQ(refused.CalcLogLikelihood(logLikelihood, nullptr), -2);
  // A table row that is no distribution (0.8 + 0.1 + 0.3) is refused by
  // the probability of the evidence with its own code, named for the
  // record, never as memory that ran out.
  fx.net.GetNode(fx.e)->GetDefinition()->SetDefinition(std::vector<double>{0.8, 0.1, 0.3, 0.1, 0.8, 0.1, 0.1, 0.1, 0.8});
  VRK_validator undefined(fx.net, data, MatchInOrder({fx.c, fx.e}));
  EXPECT_EQ(undefined.CalcLogLikelihood(logLikelihood, nullptr), -4);
  std::string message = fx.net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(message.rfind("Can't instantiate data record #0; error -4 during the probability of the evidence", 0), 0u)
      << message;
}

// Equal largest posteriors predict the first of them, and the "class"
// column names the earlier of two class nodes whose top posteriors tie.
TEST(Validator, TiesGoToTheFirst) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {}, {0.5, 0.5});
  VRK_dataset data = DataOfRows({"A", "B"}, {{1, 1}});
  VRK_validator validator(net, data, MatchInOrder({a, b}));
  ASSERT_EQ(validator.AddClassNode(b), 0);
  ASSERT_EQ(validator.AddClassNode(a), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  EXPECT_EQ(validator.GetPredictedOutcome(a, 0), 0);
  EXPECT_EQ(validator.GetPredictedClassNode(0), b);
  Matrix matrix;
  ASSERT_EQ(validator.GetConfusionMatrix(a, matrix), 0);
  EXPECT_EQ(matrix, (Matrix{{0, 0}, {1, 0}}));
}

// A record whose evidence is refused (outcome 7 of E) is logged in the
// caller's Logger and left unevaluated; a class value outside the node's
// outcomes cannot index the confusion matrix and is refused the same way.
TEST(Validator, RefusedRecordsAreLoggedAndSkipped) {
  Classifier fx;
  VRK_dataset data = DataOfRows({"C", "E"}, {{0, 0}, {1, 7}, {5, 1}});
  VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e}));
  ASSERT_EQ(validator.AddClassNode(fx.c), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  Matrix matrix;
  ASSERT_EQ(validator.GetConfusionMatrix(fx.c, matrix), 0);
  EXPECT_EQ(matrix, (Matrix{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
  VRK_network::Logger* log = fx.net.GetLogger();
  ASSERT_EQ(log->GetNumberOfErrors(), 3);
  EXPECT_STREQ(log->GetErrorMessage(0), "Can't instantiate data record #1; error -2 during SetEvidence(7) on node E");
  EXPECT_STREQ(log->GetErrorMessage(1), "Can't instantiate data record #2; error -2 during outcome check on node C");
  // The run says how many it left out, as a note (code 0).
  EXPECT_EQ(log->GetError(2), 0);
  EXPECT_STREQ(log->GetErrorMessage(2),
               "The test left out 2 of 3 records that could not be evaluated (evidence the network makes impossible, "
               "or a class value that names no outcome): they count in no result, neither the confusion matrices and "
               "accuracies nor the ROC and calibration curves");
  EXPECT_EQ(validator.GetSkippedRecordCount(), 2);
  EXPECT_EQ(validator.GetPredictedOutcome(fx.c, 1), -1);
}

// A record the network rules out is left out even where the class node
// depends on none of its values: A (0.5, 0.5) -> B (1, 0 | 0.5, 0.5), C
// (0.3, 0.7) apart, the class. The record (A, B, C) = (0, 1, 0) is
// impossible; with relevance reasoning on B = 1 is refused when set, with it
// off the update must find it, though C alone would be answered. The other
// record, (1, 1, 1), counts: C is predicted c1.
TEST(Validator, ARecordTheNetworkRulesOutIsLeftOutWhateverTheRelevanceSwitch) {
  for (bool relevance : {true, false}) {
    SCOPED_TRACE(relevance ? "relevance on" : "relevance off");
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int b = AddCpt(net, "B", 2, {a}, {1, 0, 0.5, 0.5});
    int c = AddCpt(net, "C", 2, {}, {0.3, 0.7});
    net.SetRelevanceOn(relevance);
    VRK_dataset data = DataOfRows({"A", "B", "C"}, {{0, 1, 0}, {1, 1, 1}});
    VRK_validator validator(net, data, MatchInOrder({a, b, c}));
    ASSERT_EQ(validator.AddClassNode(c), 0);
    ASSERT_EQ(validator.Test(nullptr), 0);
    EXPECT_EQ(validator.GetSkippedRecordCount(), 1);
    EXPECT_EQ(validator.GetPredictedOutcome(c, 0), -1);
    Matrix matrix;
    ASSERT_EQ(validator.GetConfusionMatrix(c, matrix), 0);
    EXPECT_EQ(matrix, (Matrix{{0, 0}, {0, 1}}));
  }
}

// A row with an exact 1 beside a tiny entry is no certainty: A (0.5, 0.5)
// -> B with B | A = 0 = (1 - 1e-20, 1e-20), stored as (1.0, 1e-20), and
// B | A = 1 = (0.5, 0.5); A -> C (0.9, 0.1 | 0.2, 0.8). Every record is
// possible (A = 0 with B = 1 has probability 5e-21) and counts: C given
// A = 0 is (0.9, 0.1) whatever B is, given A = 1 (0.2, 0.8), so the records
// (A, B, C) = (0, 1, 0), (0, 0, 0), (1, 1, 1) are all predicted right.
TEST(Validator, RecordsOfTinyProbabilityCount) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {a}, {1 - 1e-20, 1e-20, 0.5, 0.5});
  int c = AddCpt(net, "C", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  VRK_dataset data = DataOfRows({"A", "B", "C"}, {{0, 1, 0}, {0, 0, 0}, {1, 1, 1}});
  VRK_validator validator(net, data, MatchInOrder({a, b, c}));
  ASSERT_EQ(validator.AddClassNode(c), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  Matrix matrix;
  ASSERT_EQ(validator.GetConfusionMatrix(c, matrix), 0);
  EXPECT_EQ(matrix, (Matrix{{2, 0}, {0, 1}}));
  EXPECT_EQ(validator.GetSkippedRecordCount(), 0);
  std::vector<double> posterior;
  ASSERT_EQ(validator.GetPosteriors(c, 0, posterior), 0);
  ASSERT_EQ(posterior.size(), 2u);
  EXPECT_NEAR(posterior[0], 0.9, 1e-15);
}

// A node that took the handle of a matched or class node (the old one
// deleted, or the network read anew) is not silently validated in its place.
TEST(Validator, RunsRefuseNodesThatTookAnotherNodesHandle) {
  for (bool classNode : {false, true}) {
    Classifier fx;
    int a = AddCpt(fx.net, "A", 3, {}, {0.2, 0.3, 0.5});
    VRK_dataset data = DataOfRows({"C", "E", "A"}, {{0, 0, 1}, {1, 1, 2}, {0, 1, 0}});
    VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e, a}));
    ASSERT_EQ(validator.AddClassNode(classNode ? a : fx.c), 0);
    ASSERT_EQ(validator.Test(nullptr), 0);
    // A node of the same outcome count takes A's handle: its states fit the column.
    ASSERT_EQ(fx.net.DeleteNode(a), 0);
    ASSERT_EQ(AddCpt(fx.net, "Z", 3, {}, {0.2, 0.3, 0.5}), a);
    EXPECT_EQ(validator.Test(nullptr), -2) << classNode;
    EXPECT_STREQ(fx.net.GetLogger()->GetLastErrorMessage(),
                 "The matched node 'A' is no longer in the network (deleted, replaced or read anew since it was "
                 "given to the validator); make the validator anew");
    VRK_validator fresh(fx.net, data, MatchInOrder({fx.c, fx.e, a}));
    ASSERT_EQ(fresh.AddClassNode(a), 0);
    EXPECT_EQ(fresh.Test(nullptr), 0) << classNode;
  }
}

TEST(Validator, Refusals) {
  Classifier fx;
  int unmatched = AddCpt(fx.net, "U", 2);
  VRK_dataset data = DataOfRows({"C", "E"}, {{0, 0}, {1, 1}, {0, 1}});
  VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e}));
  Matrix matrix;
  double accuracy;
  // Each refusal logs why, in the terms of the node and the run.
  auto refused = [&](int status, int code, const std::string& message) {
    EXPECT_EQ(status, code) << message;
    EXPECT_EQ(fx.net.GetLogger()->GetLastErrorMessage(), message);
  };
  refused(validator.Test(nullptr), -3, "No class nodes specified");
  refused(validator.AddClassNode(-1), -2, "Handle -1 names no node of the network");
  refused(validator.AddClassNode(99), -2, "Handle 99 names no node of the network");
  refused(validator.AddClassNode(unmatched), -30,
          "Node 'U' has no column in the validator's matching, so its predictions cannot be compared with the data: "
          "match it to a column when the validator is made");
  ASSERT_EQ(validator.AddClassNode(fx.c), 0);
  refused(validator.AddClassNode(fx.c), -32, "Node 'C' is a class node already");
  const std::string noClassNode =
      "Node 'E' is no class node of this validator: add it (addClassNode) and run a validation";
  refused(validator.GetConfusionMatrix(fx.e, matrix), -2, noClassNode);
  refused(validator.GetAccuracy(fx.e, 0, accuracy), -2, noClassNode);
  // Results exist only for the class nodes of the last run.
  refused(validator.GetAccuracy(fx.c, 0, accuracy), -4,
          "No validation has run yet: run one (test, kFold or leaveOneOut) first");
  ASSERT_EQ(validator.Test(nullptr), 0);
  ASSERT_EQ(validator.AddClassNode(fx.e), 0);
  const std::string addedLater =
      "Node 'E' became a class node after the last validation run, which has no results for it: run the validation "
      "again";
  refused(validator.GetAccuracy(fx.e, 0, accuracy), -4, addedLater);
  refused(validator.GetConfusionMatrix(fx.e, matrix), -4, addedLater);
  std::vector<double> posterior;
  EXPECT_EQ(validator.GetPosteriors(fx.c, 3, posterior), -2);
  // A k-fold run needs 2 <= k <= n / 2 or k = n: with 3 records only 3.
  VRK_em em;
  for (int k : {-1, 0, 1, 2})
    refused(
        validator.KFold(em, k, -1, nullptr), -1,
        "Invalid fold count " + std::to_string(k) + ": with 3 records only leave-one-out (a count of 3) can be run");
  // A matched node deleted since the validator was made is refused before
  // any record is read, and so is a deleted class node.
  ASSERT_EQ(fx.net.DeleteNode(fx.e), 0);
  refused(validator.Test(nullptr), -2,
          "The validator's entry 1 of the matching names node handle 1, which is no node of the network: the "
          "matching was made for another network, or names a node deleted since; match the data set to this "
          "network (matchNetwork of the data set)");
  VRK_validator classGone(fx.net, data, MatchInOrder({fx.c}));
  ASSERT_EQ(classGone.AddClassNode(fx.c), 0);
  ASSERT_EQ(fx.net.DeleteNode(fx.c), 0);
  EXPECT_EQ(classGone.Test(nullptr), -2);
}

// A continuous class column holds no outcome indices: the run is refused
// before any record is read.
TEST(Validator, ContinuousClassColumnIsRefused) {
  Classifier fx;
  VRK_dataset data;
  data.AddFloatVariable("C");
  data.AddIntVariable("E");
  data.SetNumberOfRecords(2);
  data.SetFloat(0, 0, 1.0f);
  data.SetFloat(0, 1, 2.5f);
  VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e}));
  ASSERT_EQ(validator.AddClassNode(fx.c), 0);
  EXPECT_EQ(validator.Test(nullptr), -52);
  EXPECT_STREQ(fx.net.GetLogger()->GetLastErrorMessage(),
               "Class node 'C' is matched to the continuous column 'C'; class columns must be discrete");
}

// The folds of 10 records and k = 3 are records 0-2, 3-5 and 6-9 of the
// order; a seed shuffles the order by exchanging P[i] with P[UniformInt(i +
// 1)] for i = 1..n-1.
TEST(Validator, FoldBoundariesAndShuffle) {
  VRK_network net;
  int c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
  std::vector<std::vector<int>> rows;
  for (int r = 0; r < 10; r++) rows.push_back({r % 2});
  VRK_dataset data = DataOfRows({"C"}, rows);
  VRK_validator validator(net, data, MatchInOrder({c}));
  ASSERT_EQ(validator.AddClassNode(c), 0);
  VRK_em em;
  em.seed = 3;
  ASSERT_EQ(validator.KFold(em, 3, -1, nullptr), 0);
  std::vector<int> folds;
  for (int r = 0; r < 10; r++) folds.push_back(validator.GetFold(r));
  EXPECT_EQ(folds, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));

  ASSERT_EQ(validator.KFold(em, 3, 17, nullptr), 0);
  std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  VRK_randGen random(17);
  for (int i = 1; i < 10; i++) std::swap(order[i], order[random.UniformInt(i + 1)]);
  const int foldOfPosition[10] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
  for (int i = 0; i < 10; i++) EXPECT_EQ(validator.GetFold(order[i]), foldOfPosition[i]) << "position " << i;
}

// Leave-one-out relearns C's prior from the other records alone. Visible
// records C = 0, 0, 0, 0, 1, 1: each 0 is predicted from the others' (3/5,
// 2/5), each 1 from (4/5, 1/5). The visible records sit behind a subset of
// stored records 1 1 0 0 0 0 1 1, so training on stored rather than visible
// indices would count the wrong records; afterwards the caller's subset is in
// place again.
TEST(Validator, LeaveOneOutLearnsWithoutTheRecordThroughTheCallersSubset) {
  VRK_network net;
  int c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
  VRK_dataset data = DataOfRows({"C"}, {{1}, {1}, {0}, {0}, {0}, {0}, {1}, {1}});
  const std::vector<int> subset = {2, 3, 4, 5, 6, 7};
  data.SetRecordSubset(subset);
  VRK_validator validator(net, data, MatchInOrder({c}));
  ASSERT_EQ(validator.AddClassNode(c), 0);
  VRK_em em;
  em.seed = 5;
  tarsk_test::ProgressRecorder progress;
  ASSERT_EQ(validator.LeaveOneOut(em, &progress), 0);
  Matrix matrix;
  ASSERT_EQ(validator.GetConfusionMatrix(c, matrix), 0);
  EXPECT_EQ(matrix, (Matrix{{4, 0}, {2, 0}}));
  std::vector<double> posterior;
  ASSERT_EQ(validator.GetPosteriors(c, 1, posterior), 0);
  EXPECT_NEAR(posterior[0], 0.6, 1e-9);
  ASSERT_EQ(validator.GetPosteriors(c, 5, posterior), 0);
  EXPECT_NEAR(posterior[0], 0.8, 1e-9);
  ASSERT_TRUE(data.HasRecordSubset());
  EXPECT_EQ(data.GetRecordSubset(), subset);
  for (int r = 0; r < 6; r++) EXPECT_EQ(validator.GetFold(r), r);
  // The caller's network keeps its parameters.
  EXPECT_EQ(tarsk_test::TableOf(net, c), (std::vector<double>{0.5, 0.5}));
  ASSERT_FALSE(progress.ticks.empty());
  EXPECT_EQ(progress.ticks.back(), (std::pair<std::string, double>{"<null>", 100.0}));
  bool sawFold = false;
  for (const auto& tick : progress.ticks) sawFold |= tick.first == "Fold 2 of 6: testing...";
  EXPECT_TRUE(sawFold);
  // Without a subset none is left behind.
  data.UseAllRecords();
  ASSERT_EQ(validator.KFold(em, 3, -1, nullptr), 0);
  EXPECT_FALSE(data.HasRecordSubset());
}

// Cross validation learns each fold with EM, which refuses a training
// record impossible under the tables it starts from (here the network's own,
// where E | C = c0 is (1, 0) and record 2 holds c0, e1); the record is named
// by its index in the data set, and the network and the data set's records
// stay as they were.
TEST(Validator, CrossValidationRefusesAnImpossibleTrainingRecord) {
  VRK_network net;
  int c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
  int e = AddCpt(net, "E", 2, {c}, {1, 0, 0.3, 0.7});
  VRK_dataset data = DataOfRows({"C", "E"}, {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 0}, {1, -1}});
  VRK_validator validator(net, data, MatchInOrder({c, e}));
  ASSERT_EQ(validator.AddClassNode(c), 0);
  VRK_em em;
  em.SetRandomizeParameters(false);
  net.GetLogger()->Flush();
  EXPECT_EQ(validator.KFold(em, 3, -1, nullptr), -43);
  bool named = false;
  for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
    named |= std::string(net.GetLogger()->GetErrorMessage(i)).rfind("EM: record 2 is impossible", 0) == 0;
  EXPECT_TRUE(named);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "EM failed during cross validation");
  EXPECT_EQ(tarsk_test::TableOf(net, e), (std::vector<double>{1, 0, 0.3, 0.7}));
  EXPECT_FALSE(data.HasRecordSubset());
}

TEST(Validator, ProgressAndCancellation) {
  Classifier fx;
  VRK_dataset empty = DataOfRows({"C", "E"}, {});
  VRK_validator none(fx.net, empty, MatchInOrder({fx.c, fx.e}));
  ASSERT_EQ(none.AddClassNode(fx.c), 0);
  // No records, nothing to validate: refused before any tick.
  tarsk_test::ProgressRecorder progress;
  EXPECT_EQ(none.Test(&progress), -1);
  EXPECT_TRUE(progress.ticks.empty());

  VRK_dataset data = DataOfRows({"C", "E"}, {{0, 0}, {1, 1}, {0, 1}, {1, 0}});
  VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e}));
  ASSERT_EQ(validator.AddClassNode(fx.c), 0);
  tarsk_test::ProgressRecorder cancel(3);
  EXPECT_EQ(validator.Test(&cancel), -99);
  EXPECT_EQ(cancel.ticks.size(), 3u);
  EXPECT_DOUBLE_EQ(cancel.ticks[1].second, 25.0);
  // The records before the cancellation keep their results.
  EXPECT_EQ(validator.GetPredictedOutcome(fx.c, 1), 1);
  EXPECT_EQ(validator.GetPredictedOutcome(fx.c, 2), -1);
  VRK_em em;
  data.SetRecordSubset({3, 2, 1, 0});
  tarsk_test::ProgressRecorder cancelFold(2);
  EXPECT_EQ(validator.KFold(em, 2, -1, &cancelFold), -99);
  EXPECT_EQ(data.GetRecordSubset(), (std::vector<int>{3, 2, 1, 0}));
}

// Both nodes are class nodes, so no record has evidence: C predicts c0 at
// 0.5, E its marginal maximum e0 at 0.45. The "class" column names the more
// confident of them (C, position 0) unless C's value is missing; a record
// without either class value has no prediction at all.
TEST(Validator, ResultDataSetAndColumnNameClashes) {
  Classifier fx;
  VRK_dataset data = DataOfRows({"C", "E", "class", "class_1", "C_predicted"},
                                {{0, 1, 0, 0, 0}, {-1, 2, 0, 0, 0}, {-1, -1, 0, 0, 0}});
  VRK_validator validator(fx.net, data, MatchInOrder({fx.c, fx.e}));
  ASSERT_EQ(validator.AddClassNode(fx.c), 0);
  ASSERT_EQ(validator.AddClassNode(fx.e), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  VRK_dataset out;
  validator.GetResultDataSet(out);
  std::vector<std::string> names;
  for (int v = 0; v < out.GetNumberOfVariables(); v++) names.push_back(out.GetVariableId(v));
  EXPECT_EQ(names, (std::vector<std::string>{"C", "E", "class", "class_1", "C_predicted", "class_2", "C_State0",
                                             "C_State1", "C_State2", "C_predicted_1", "E_State0", "E_State1",
                                             "E_State2", "E_predicted"}));
  EXPECT_EQ(out.GetStateNames(5), (std::vector<std::string>{"C", "E"}));
  EXPECT_EQ(out.GetStateNames(9), (std::vector<std::string>{"State0", "State1", "State2"}));
  EXPECT_FALSE(out.IsDiscrete(6));
  EXPECT_EQ(out.Int(5, 0), 0);
  EXPECT_EQ(out.Int(5, 1), 1);
  EXPECT_TRUE(out.IsMissing(5, 2));
  EXPECT_FLOAT_EQ(out.Float(6, 0), 0.5f);
  EXPECT_EQ(out.Int(9, 0), 0);
  EXPECT_TRUE(out.IsMissing(6, 1));
  EXPECT_TRUE(out.IsMissing(9, 1));
  EXPECT_FLOAT_EQ(out.Float(10, 1), 0.45f);
  EXPECT_EQ(out.Int(13, 1), 0);
  EXPECT_EQ(out.GetNumberOfRecords(), 3);

  // One class node: no "class" column.
  VRK_validator single(fx.net, data, MatchInOrder({fx.c, fx.e}));
  ASSERT_EQ(single.AddClassNode(fx.e), 0);
  ASSERT_EQ(single.Test(nullptr), 0);
  single.GetResultDataSet(out);
  EXPECT_EQ(out.GetNumberOfVariables(), 5 + 4);
  EXPECT_EQ(out.GetVariableId(5), "E_State0");
}

}  // namespace

namespace {

// A matching made before an outcome of a node was deleted no longer says
// what the named cells mean: the validator and EM refuse it instead of
// counting against the wrong outcomes (the confusion matrix came out all
// zeros, without a word).
TEST(Validator, MatchingThatNoLongerFitsIsRefused) {
  Classifier fx;
  VRK_dataset data = DataOfRows({"C", "E"}, {{0, 0}, {1, 1}, {2, 2}, {0, 1}});
  std::vector<std::string> outcomes;
  const VRK_idArray* ids = fx.net.GetNode(fx.c)->GetDefinition()->GetOutcomeIds();
  for (int i = 0; i < ids->GetSize(); i++) outcomes.push_back((*ids)[i]);
  ASSERT_EQ(data.SetStateNames(0, outcomes), 0);
  std::vector<VRK_dataMatch> matching = MatchInOrder({fx.c, fx.e});
  VRK_validator validator(fx.net, data, matching);
  ASSERT_EQ(validator.AddClassNode(fx.c), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  ASSERT_EQ(fx.net.GetNode(fx.c)->GetDefinition()->RemoveOutcome(1), 0);
  const std::string message = "Column 'C' no longer fits node 'C': its 3 states are not the node's 2 outcomes "
                              "(changed since the matching, or matched to another network); match the data set to "
                              "the network again";
  EXPECT_EQ(validator.Test(nullptr), -2);
  EXPECT_EQ(fx.net.GetLogger()->GetLastErrorMessage(), message);
  VRK_em em;
  EXPECT_EQ(em.Learn(data, fx.net, matching, {}, nullptr, nullptr), -2);
  EXPECT_EQ(fx.net.GetLogger()->GetLastErrorMessage(), "EM: " + message);
}

}  // namespace

}  // namespace validator_test
