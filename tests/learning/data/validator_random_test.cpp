// The validator's test run on random networks and records against
// enumeration of the joint: each class value recorded gets the posterior of
// its class node given the record's other values, and the confusion matrix
// counts the most probable outcome; a record whose values the network makes
// impossible is left out of every result. Whatever the network's switches
// and state: every exact algorithm code, relevance reasoning on or off,
// evidence of every kind and targets set on it (the run takes none of them
// and leaves them as they were), its nodes created in a shuffled order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "learning/data/dataset.h"
#include "learning/data/validator.h"
#include "network/network.h"
#include "network/node.h"
#include "support/data_rows.h"
#include "support/dependence_oracle.h"
#include "support/evidence_model.h"
#include "support/network_plan.h"
#include "support/random_changes.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace validator_random_test {

namespace {

using tarsk_test::EvidenceModel;

TEST(ValidatorRandom, TestRunAgainstEnumerationWhateverTheNetworksSwitches) {
  int evaluated = 0, leftOut = 0, relevanceOff = 0, withEvidence = 0, reordered = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 1103515245u + 12345u);
    auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    VRK_network net;
    int n = 3 + pick(4);
    // A random network created in a shuffled order, its arcs added afterwards.
    tarsk_test::NetworkPlan plan = tarsk_test::RandomPlan(rng, n, 2, 4, "v");
    std::vector<int> handles = tarsk_test::BuildFromPlan(net, plan, tarsk_test::ShuffledOrder(plan, rng));
    // The records: forward samples with cells missing, and now and then a
    // value drawn at random, which the network may rule out.
    std::vector<std::vector<int>> rows;
    std::vector<std::string> ids;
    for (int i = 0; i < n; i++) ids.push_back("v" + std::to_string(i));
    for (int r = 0; r < 12; r++) {
      std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
      std::vector<int> row;
      for (int i = 0; i < n; i++) {
        int h = handles[static_cast<size_t>(i)];
        int k = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
        int v = sample[static_cast<size_t>(h)];
        if (pick(5) == 0) v = pick(k);
        row.push_back(pick(4) == 0 ? -1 : v);
      }
      rows.push_back(row);
    }
    VRK_dataset data = tarsk_test::DataOfRows(ids, rows);
    // The switches and state of the caller's network.
    const unsigned kExact[] = {0, 10, 11, 12, 2};
    unsigned code = kExact[pick(5)];
    if (code == 2 && net.IsSinglyConnected() != 1) code = 0;
    net.SetDefaultBNAlgorithm(code);
    if (pick(2) == 0) {
      net.SetRelevanceOn(false);
      relevanceOff++;
    }
    for (int h : handles) {
      int k = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      int kind = pick(8);
      if (kind == 0) net.GetNode(h)->GetValue()->SetEvidence(pick(k));
      if (kind == 1) net.GetNode(h)->GetValue()->SetVirtualEvidence(std::vector<double>(static_cast<size_t>(k), 0.5));
      if (kind == 2) net.GetNode(h)->GetValue()->ControlValue(pick(k));
      if (kind == 3) net.SetTarget(h, true);
    }
    bool anyEvidence = false;
    for (int h : handles) anyEvidence = anyEvidence || net.GetNode(h)->GetValue()->HasEvidence();
    withEvidence += anyEvidence ? 1 : 0;
    // One or two class nodes.
    std::vector<int> classes = {pick(n)};
    if (pick(2) == 0 && n > 1) {
      int other = pick(n);
      if (other != classes[0]) classes.push_back(other);
    }
    const std::string before = tarsk_test::NetworkStateText(net);
    VRK_validator validator(net, data, tarsk_test::MatchInOrder(handles));
    for (int c : classes) ASSERT_EQ(validator.AddClassNode(handles[static_cast<size_t>(c)]), 0);
    ASSERT_EQ(validator.Test(nullptr), 0);
    std::string label = "seed " + std::to_string(seed) + " code " + std::to_string(code) +
                        (net.IsRelevanceOn() ? "" : " relevance off");
    EXPECT_EQ(tarsk_test::NetworkStateText(net), before) << label << ": the run changed the network";

    // The network's tables without its evidence, for the enumeration.
    EvidenceModel bare = tarsk_test::ModelOfNetwork(net);
    for (tarsk_test::ModelNode& m : bare.nodes) {
      m.evidence = -1;
      m.controlled = false;
      m.likelihoods.clear();
      m.target = false;
    }
    std::vector<std::vector<std::vector<int>>> counts(classes.size());
    for (size_t k = 0; k < classes.size(); k++) {
      int outcomes = net.GetNode(handles[static_cast<size_t>(classes[k])])->GetDefinition()->GetNumberOfOutcomes();
      counts[k].assign(static_cast<size_t>(outcomes), std::vector<int>(static_cast<size_t>(outcomes), 0));
    }
    for (size_t r = 0; r < rows.size(); r++) {
      EvidenceModel model = bare;
      for (int i = 0; i < n; i++) {
        bool isClass = std::find(classes.begin(), classes.end(), i) != classes.end();
        if (!isClass && rows[r][static_cast<size_t>(i)] >= 0)
          model.At(handles[static_cast<size_t>(i)]).evidence = rows[r][static_cast<size_t>(i)];
      }
      std::vector<std::vector<double>> posteriors;
      double pe = model.Enumerate(posteriors);
      std::string where = label + " record " + std::to_string(r);
      for (size_t k = 0; k < classes.size(); k++) {
        int h = handles[static_cast<size_t>(classes[k])];
        int recorded = rows[r][static_cast<size_t>(classes[k])];
        std::vector<double> got;
        ASSERT_EQ(validator.GetPosteriors(h, static_cast<int>(r), got), 0);
        // Not evaluated: no class value, or values the network rules out
        // (also where the class node depends on none of those that do).
        if (recorded < 0 || pe == 0) {
          EXPECT_EQ(got, std::vector<double>(got.size(), -1.0)) << where << " class " << classes[k];
          leftOut += pe == 0 ? 1 : 0;
          continue;
        }
        const std::vector<double>& exact = posteriors[static_cast<size_t>(h)];
        ASSERT_EQ(got.size(), exact.size()) << where;
        for (size_t j = 0; j < exact.size(); j++) EXPECT_NEAR(got[j], exact[j], 1e-9) << where << " outcome " << j;
        int predicted = validator.GetPredictedOutcome(h, static_cast<int>(r));
        ASSERT_GE(predicted, 0) << where;
        EXPECT_NEAR(exact[static_cast<size_t>(predicted)], *std::max_element(exact.begin(), exact.end()), 1e-9)
            << where;
        counts[k][static_cast<size_t>(recorded)][static_cast<size_t>(predicted)]++;
        evaluated++;
      }
    }
    for (size_t k = 0; k < classes.size(); k++) {
      std::vector<std::vector<int>> matrix;
      ASSERT_EQ(validator.GetConfusionMatrix(handles[static_cast<size_t>(classes[k])], matrix), 0);
      EXPECT_EQ(matrix, counts[k]) << label << " class " << classes[k];
    }
    // The same run with the class nodes added the other way round: the
    // same answers for each of them, bit for bit.
    if (classes.size() > 1) {
      VRK_validator reversed(net, data, tarsk_test::MatchInOrder(handles));
      for (auto c = classes.rbegin(); c != classes.rend(); ++c)
        ASSERT_EQ(reversed.AddClassNode(handles[static_cast<size_t>(*c)]), 0);
      ASSERT_EQ(reversed.Test(nullptr), 0);
      EXPECT_EQ(reversed.GetSkippedRecordCount(), validator.GetSkippedRecordCount()) << label;
      for (int c : classes) {
        const int h = handles[static_cast<size_t>(c)];
        const std::string where = label + " class " + std::to_string(c) + " added the other way round";
        for (size_t r = 0; r < rows.size(); r++) {
          std::vector<double> got, want;
          ASSERT_EQ(reversed.GetPosteriors(h, static_cast<int>(r), got), 0);
          ASSERT_EQ(validator.GetPosteriors(h, static_cast<int>(r), want), 0);
          EXPECT_EQ(got, want) << where << " record " << r;
          EXPECT_EQ(reversed.GetPredictedOutcome(h, static_cast<int>(r)),
                    validator.GetPredictedOutcome(h, static_cast<int>(r)))
              << where << " record " << r;
        }
        std::vector<std::vector<int>> got, want;
        ASSERT_EQ(reversed.GetConfusionMatrix(h, got), 0);
        ASSERT_EQ(validator.GetConfusionMatrix(h, want), 0);
        EXPECT_EQ(got, want) << where;
        for (int o = 0; o < static_cast<int>(want.size()); o++) {
          double a = -5, b = -5;
          EXPECT_EQ(reversed.GetAccuracy(h, o, a), validator.GetAccuracy(h, o, b)) << where;
          // NaN where no record has the outcome.
          EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << where << " accuracy of outcome " << o;
        }
      }
      reordered++;
    }
    if (::testing::Test::HasFailure()) return;
  }
  // The draws reach what they are for.
  EXPECT_GT(evaluated, 200);
  EXPECT_GT(leftOut, 10);
  EXPECT_GT(relevanceOff, 15);
  EXPECT_GT(withEvidence, 15);
  EXPECT_GT(reordered, 10);
  if (tarsk_test::Seeds(60).size() > 60)
    std::printf("[ counts   ] %d class values evaluated, %d left out, %d runs with relevance off, %d with evidence, "
                "%d asked again with the class nodes the other way round\n",
                evaluated, leftOut, relevanceOff, withEvidence, reordered);
}

}  // namespace

}  // namespace validator_random_test
